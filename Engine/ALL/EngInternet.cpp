/*
 * Forwards the blocking read and the connection query unchanged to the Linux implementation, and
 * builds the error texts itself.
 */
#include "EngInternet.h"

#include <cstdio>

#include "EngInternet_LINUX.h"

char EngInternetConnectAndReadURL(const char* url, char* buffer, EngUInt32 size, EngUInt32* length,
                                  char* error_text, const char* error_prefix, int timeout_seconds, char unused) {
  return EngInternetConnectAndReadURL_LINUX(url, buffer, size, length, error_text, error_prefix, timeout_seconds,
                                            unused);
}

char EngInternetIsConnected() { return EngInternetIsConnected_LINUX(); }

// A null text counts as empty, so the prefix "News" with no text gives "News - ". Without a
// prefix, the text stands alone with no separator.
void EngInternetSetErrorText(char* error_text, const char* prefix, const char* text) {
  if (!error_text) return;
  if (!text) text = "";
  // Bounded: a long prefix is cut, never written past the caller's room.
  if (prefix && prefix[0])
    snprintf(error_text, ENG_INTERNET_ERROR_TEXT_SIZE, "%s - %s", prefix, text);
  else
    snprintf(error_text, ENG_INTERNET_ERROR_TEXT_SIZE, "%s", text);
}
