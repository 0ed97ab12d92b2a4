// A string held in its 8-bit (ISO-8859-1) and wide forms. Conversion is
// byte by byte: a byte's value is its code point, and a wide character
// above 255 becomes '?'.
#ifndef ENG_UNICODE_H
#define ENG_UNICODE_H

#include <cstddef>
#include <cwchar>
#include <string>

#include "EngTypes.h"

class EngUnicode {
 public:
  EngUnicode(const char* text, char no_conversion);
  EngUnicode(const wchar_t* text, char unused);
  ~EngUnicode();

  const char* GetAsciiString(char allow_null, char complain);
  const char* GetString(char allow_null, char complain);
  const wchar_t* GetUnicodeString(char allow_null, char complain);

 private:
  char owns_wide;
  char owns_narrow;
  wchar_t* wide_copy;
  char* narrow_copy;
  char no_conversion;
  const wchar_t* given_wide;
  const char* given_narrow;
};

char EngUnicodeConvertAnsiStrToUnicode(const char* src, wchar_t* dst, unsigned len);
char EngUnicodeConvertUnicodeStrToAnsi(const wchar_t* src, char* dst, unsigned len);

// `length` bytes of ISO-8859-1 text (zero bytes included) as UTF-8.
std::string EngUnicodeLatin1ToUtf8(const char* text, size_t length);

#endif
