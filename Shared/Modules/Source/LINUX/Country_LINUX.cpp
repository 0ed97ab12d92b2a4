/*
 * Finds the user's locale identifier in the environment, going through the variables in the order
 * of precedence that POSIX gives them.
 */
#include "Country_LINUX.h"

#include <cstdlib>
#include <cstring>

#include "EngDebug.h"

char CountryGetLocaleIdentifier_LINUX(char* out, size_t size) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  // The variables in the order in which they decide the messages' locale.
  static const char* const kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* variable : kVariables) {
    const char* value = getenv(variable);
    if (!value || !value[0]) continue;
    size_t length = strlen(value);
    if (length >= size) {
      DebugErrorAlt(ENG_FUNC, "Locale identifier too long");
      return 0;
    }
    // The extra byte takes the NUL along; the length check above leaves room for it.
    memcpy(out, value, length + 1);
    return 1;
  }
  return 0;
}
