// A string held in its 8-bit and wide forms.
//
// Text inside the engine is ISO-8859-1, so the conversion is byte by byte: a
// byte's value is its code point, and a wide character outside 0-255 becomes
// '?'. (The C library's multibyte conversion in the "C" locale knows only
// ASCII and would refuse every accented letter.)
#include "EngUnicode.h"

#include <cstring>
#include <cwchar>

#include "EngDebug.h"
#include "EngMisc.h"

namespace {

// Converts between single bytes and wide characters, for whole strings held by an EngUnicode
// object and for plain buffers. An object built from one form makes its copy of the other form in
// the constructor, and the getters then just choose between the given pointer and that copy. The
// given text is not copied, so 8-bit text must outlive an object that hands it back. Bytes pass
// through unsigned char first, because a signed char would turn 0xE9 into a negative value.
inline wchar_t WideFromByte(char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); }

inline char ByteFromWide(wchar_t w) {
  return (w >= 0 && w <= 255) ? static_cast<char>(static_cast<unsigned char>(w)) : '?';
}

}  // namespace

EngUnicode::EngUnicode(const char* text, char no_conversion_wanted)
    : owns_wide(0),
      owns_narrow(0),
      wide_copy(nullptr),
      narrow_copy(nullptr),
      no_conversion(0),
      given_wide(nullptr),
      given_narrow(text) {
  // Without conversion there is no wide copy, so GetUnicodeString then gives null or an empty
  // text.
  if (no_conversion_wanted) {
    no_conversion = 1;
    return;
  }
  if (!text || !text[0]) return;
  size_t len = strlen(text);
  wide_copy = static_cast<wchar_t*>(EngMalloc((len + 2) * sizeof(wchar_t), "EngUnicode", 0));
  if (!wide_copy) {
    DebugErrorAlt(ENG_FUNC, "No memory (A2U)");
    return;
  }
  owns_wide = 1;
  for (size_t i = 0; i < len; i++) wide_copy[i] = WideFromByte(text[i]);
  wide_copy[len] = 0;
  wide_copy[len + 1] = 0;
}

EngUnicode::EngUnicode(const wchar_t* text, char unused)
    : owns_wide(0),
      owns_narrow(0),
      wide_copy(nullptr),
      narrow_copy(nullptr),
      no_conversion(0),
      given_wide(text),
      given_narrow(nullptr) {
  if (unused) DebugErrorAlt(ENG_FUNC, "Should never be called with only flag set");
  if (!text || !text[0]) return;
  size_t len = wcslen(text);
  narrow_copy = static_cast<char*>(EngMalloc(len * 2 + 4, "EngUnicode", 0));
  if (!narrow_copy) {
    DebugErrorAlt(ENG_FUNC, "No memory (U2A)");
    return;
  }
  owns_narrow = 1;
  for (size_t i = 0; i < len; i++) narrow_copy[i] = ByteFromWide(text[i]);
  narrow_copy[len] = 0;
}

EngUnicode::~EngUnicode() {
  // Only the copies made by the constructors are freed; the given pointers still belong to the
  // caller.
  if (owns_wide) EngFree(wide_copy, 0, "EngUnicode");
  if (owns_narrow) EngFree(narrow_copy, 0, "EngUnicode");
  wide_copy = nullptr;
  narrow_copy = nullptr;
}

const char* EngUnicode::GetAsciiString(char allow_null, char complain) {
  const char* s;
  // An empty given text counts as no string, and is reported if asked, except with no_conversion,
  // where it is returned as it is.
  if (no_conversion)
    s = given_narrow;
  else
    s = (given_narrow && given_narrow[0]) ? given_narrow : narrow_copy;
  if (s) return s;
  if (allow_null) return nullptr;
  if (complain) DebugErrorAlt(ENG_FUNC, no_conversion ? "No string (NCN)" : "No string");
  return "";
}

const char* EngUnicode::GetString(char allow_null, char complain) { return GetAsciiString(allow_null, complain); }

const wchar_t* EngUnicode::GetUnicodeString(char allow_null, char complain) {
  if (wide_copy) return wide_copy;
  if (allow_null) return nullptr;
  if (complain) DebugErrorAlt(ENG_FUNC, "No string");
  return L"";
}

char EngUnicodeConvertAnsiStrToUnicode(const char* src, wchar_t* dst, unsigned len) {
  if (!src || !dst || len == 0) return 0;
  for (unsigned i = 0; i < len; i++) {
    dst[i] = WideFromByte(src[i]);
    if (!src[i]) break;
  }
  // Cuts a text that is too long: with len 4, "abcdef" fills four places and the last becomes the
  // terminator, leaving "abc".
  dst[len - 1] = 0;
  return 1;
}

char EngUnicodeConvertUnicodeStrToAnsi(const wchar_t* src, char* dst, unsigned len) {
  if (!src || !dst || len == 0) return 0;
  for (unsigned i = 0; i < len; i++) {
    dst[i] = ByteFromWide(src[i]);
    if (!src[i]) break;
  }
  // The same cut as above, with len counted in bytes.
  dst[len - 1] = 0;
  return 1;
}

std::string EngUnicodeLatin1ToUtf8(const char* text, size_t length) {
  std::string out;
  if (!text) return out;
  // Room for one accented letter in eight; a text with more makes the string grow.
  out.reserve(length + length / 8);
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Two bytes are enough up to 0xFF: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}
