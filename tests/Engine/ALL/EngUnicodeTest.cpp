// Strings held in their 8-bit (ISO-8859-1) and wide forms.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "EngUnicode.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::StderrOf;

namespace {

TEST(EngUnicode, EightBitTextBecomesWideByteForByte) {
  const char text[] = "caf\xE9 \xFF\xA0\x80!";
  // Each byte becomes the code point of the same value, so 0x80 gives U+0080. Bytes above 0x7F
  // must be widened as unsigned, or a signed char would turn them negative.
  EngUnicode u(text, 0);
  EXPECT_EQ(std::wstring(u.GetUnicodeString(0, 1)), std::wstring(L"caf\u00e9 \u00ff\u00a0\u0080!"));
  // Compares pointers, not characters: the object hands back the caller's own array, which must
  // therefore outlive it.
  EXPECT_EQ(u.GetAsciiString(0, 1), text);  // the given text itself
  EXPECT_EQ(u.GetString(0, 1), text);
}

TEST(EngUnicode, WideTextBecomesEightBitWithQuestionMarksAbove255) {
  const wchar_t text[] = L"na\u00efve \u00e9\u20ac\u0100\U0001F600.";
  EngUnicode u(text, 0);
  // The euro sign, U+0100 and U+1F600 each give one question mark. The last is a single element
  // only where wchar_t has 32 bits, as on Linux.
  EXPECT_STREQ(u.GetAsciiString(0, 1), "na\xEFve \xE9???.");
  EXPECT_EQ(u.GetUnicodeString(1, 0), nullptr);  // no wide copy is made from wide text
}

TEST(EngUnicode, EveryByteRoundTrips) {
  std::string all;
  // Starts at 1 because a zero byte would end the string.
  for (int b = 1; b < 256; b++) all.push_back(static_cast<char>(b));
  EngUnicode to_wide(all.c_str(), 0);
  const wchar_t* wide = to_wide.GetUnicodeString(0, 1);
  ASSERT_EQ(wcslen(wide), 255u);
  for (int i = 0; i < 255; i++) EXPECT_EQ(static_cast<int>(wide[i]), i + 1);
  EngUnicode back(wide, 0);
  EXPECT_EQ(std::string(back.GetAsciiString(0, 1)), all);
}

TEST(EngUnicode, NoConversionKeepsOnlyTheGivenText) {
  const char text[] = "\xE9t\xE9";
  EngUnicode u(text, 1);
  EXPECT_EQ(u.GetAsciiString(0, 1), text);
  EXPECT_EQ(u.GetUnicodeString(1, 0), nullptr);

  // The cast picks the 8-bit constructor; a bare nullptr would fit the wide one equally well.
  EngUnicode none(static_cast<const char*>(nullptr), 1);
  EXPECT_EQ(none.GetAsciiString(1, 1), nullptr);
  const char* got = nullptr;
  std::string log = StderrOf([&] { got = none.GetAsciiString(0, 1); });
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got, "");
  EXPECT_TRUE(Has(log, "No string (NCN)")) << log;
}

TEST(EngUnicode, MissingStringsGiveNullOrEmptyText) {
  EngUnicode empty("", 0);
  // A first argument of 1 asks for null when the text is missing; with 0 the caller gets an empty
  // string it can read without a check.
  EXPECT_EQ(empty.GetUnicodeString(1, 1), nullptr);
  EXPECT_EQ(empty.GetAsciiString(1, 1), nullptr);

  const wchar_t* wide = nullptr;
  const char* narrow = nullptr;
  std::string log = StderrOf([&] {
    wide = empty.GetUnicodeString(0, 1);
    narrow = empty.GetAsciiString(0, 1);
  });
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(wide[0], L'\0');
  EXPECT_STREQ(narrow, "");
  EXPECT_TRUE(Has(log, "No string")) << log;
  EXPECT_FALSE(Has(log, "No string (NCN)")) << log;

  log = StderrOf([&] {
    // A second argument of 0 gives the same empty texts but prints nothing.
    EXPECT_STREQ(empty.GetAsciiString(0, 0), "");
    EXPECT_EQ(empty.GetUnicodeString(0, 0)[0], L'\0');
  });
  EXPECT_EQ(log, "");
}

TEST(EngUnicode, WideConstructorWithFlagComplainsButStillConverts) {
  std::string log = StderrOf([] {
    // The flag is reported but not obeyed: the 8-bit form is still made.
    EngUnicode u(L"ok", 1);
    EXPECT_STREQ(u.GetAsciiString(0, 0), "ok");
  });
  EXPECT_TRUE(Has(log, "Should never be called with only flag set")) << log;
}

TEST(EngUnicodeConvert, AnsiToUnicodeIsBoundedAndTerminated) {
  struct Case {
    const char* src;
    unsigned len;
    std::wstring expected;
  };
  const Case cases[] = {
      {"h\xE9llo", 10, L"h\u00e9llo"},
      {"h\xE9llo", 6, L"h\u00e9llo"},
      {"h\xE9llo", 4, L"h\u00e9l"},  // the last slot is always the terminator
      {"h\xE9llo", 1, L""},
      {"", 4, L""},
  };
  for (const Case& c : cases) {
    wchar_t dst[12];
    // The filler shows any write past `len`. With five characters, a length of 6 just fits the
    // text and its terminator, while 4 keeps three characters.
    wmemset(dst, L'#', 12);
    ASSERT_EQ(EngUnicodeConvertAnsiStrToUnicode(c.src, dst, c.len), 1) << c.src << " " << c.len;
    EXPECT_EQ(std::wstring(dst), c.expected) << c.src << " " << c.len;
    for (unsigned i = c.len; i < 12; i++) EXPECT_EQ(dst[i], L'#') << "beyond len at " << i;
  }
  wchar_t dst[4];
  EXPECT_EQ(EngUnicodeConvertAnsiStrToUnicode(nullptr, dst, 4), 0);
  EXPECT_EQ(EngUnicodeConvertAnsiStrToUnicode("a", nullptr, 4), 0);
  // A length of 0 has no room even for the terminator, so the call is refused.
  EXPECT_EQ(EngUnicodeConvertAnsiStrToUnicode("a", dst, 0), 0);
}

TEST(EngUnicodeConvert, UnicodeToAnsiIsBoundedAndTerminated) {
  struct Case {
    const wchar_t* src;
    unsigned len;
    std::string expected;
  };
  const Case cases[] = {
      {L"\u00c0 la \u20ac", 10, "\xC0 la ?"},
      {L"\u00c0 la \u20ac", 4, "\xC0 l"},
      {L"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char dst[12];
    memset(dst, '#', sizeof(dst));
    // The length counts the terminator here too: 4 keeps three characters, and 1 leaves an empty
    // string.
    ASSERT_EQ(EngUnicodeConvertUnicodeStrToAnsi(c.src, dst, c.len), 1);
    EXPECT_EQ(std::string(dst), c.expected) << c.len;
    for (unsigned i = c.len; i < sizeof(dst); i++) EXPECT_EQ(dst[i], '#') << "beyond len at " << i;
  }
  char dst[4];
  EXPECT_EQ(EngUnicodeConvertUnicodeStrToAnsi(nullptr, dst, 4), 0);
  EXPECT_EQ(EngUnicodeConvertUnicodeStrToAnsi(L"a", nullptr, 4), 0);
  EXPECT_EQ(EngUnicodeConvertUnicodeStrToAnsi(L"a", dst, 0), 0);
}

}  // namespace
