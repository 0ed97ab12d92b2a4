// The Linux half of the countries: the user's locale identifier.
#ifndef COUNTRY_LINUX_H
#define COUNTRY_LINUX_H

#include <cstddef>

// Room for a locale identifier of up to 255 characters.
#define COUNTRY_LOCALE_IDENTIFIER_SIZE 256

// The identifier of the user's locale: the first non-empty one of the
// environment's LC_ALL, LC_MESSAGES and LANG ("en_GB.UTF-8"). 1 with the
// identifier in `out`; 0 with `out` empty when none is set or when it is too
// long for `size` (logged).
char CountryGetLocaleIdentifier_LINUX(char* out, size_t size);

#endif
