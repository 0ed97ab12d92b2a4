// Tagged memory, bounded strings, string searches, four-character codes,
// colours and version texts.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "EngMisc.h"
#include "TestSupport.h"

// Allocation-failure tests ask for impossible sizes; under AddressSanitizer
// that must give null, as it does with the plain allocator, not abort.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  // The sanitizer runtime finds this function by its name at startup. That takes C linkage and a
  // symbol that stays in the binary, although nothing here calls it.
  return "allocator_may_return_null=1";
}

using testsupport::Has;
using testsupport::StderrOf;

namespace {

// Large enough that no allocator can provide it, but not a compile-time
// constant the compiler could complain about.
size_t ImpossibleSize() {
  // Reading through volatile hides the value from the optimiser, so the request reaches the
  // allocator at run time. Half of SIZE_MAX is 2^63 - 1 bytes where size_t has 64 bits.
  volatile size_t size = SIZE_MAX / 2;
  return size;
}

// ---- Memory -------------------------------------------------------------------

TEST(EngMemory, MallocZeroFillsWhenAskedAndFreesQuietly) {
  // The allocation and both frees run inside the capture, so the empty log at the end covers all
  // three calls. An ASSERT in here leaves just the lambda, not the test.
  std::string log = StderrOf([] {
    unsigned char* block = static_cast<unsigned char*>(EngMalloc(64, "Test", 1));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; i++) EXPECT_EQ(block[i], 0) << i;
    EngFree(block, 1, "Test");
    EngFree(nullptr, 0, "Test");  // ignored without the complain flag
  });
  EXPECT_EQ(log, "");
}

TEST(EngMemory, FailuresAreReportedUnderTheTagOrOwnSignature) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*run)();
    const char* text;
    const char* absent;  // the tagged form of the text must not appear without a tag
  };
  // Static because a lambda without captures can still reach a static local, while an ordinary
  // local would not compile there.
  static void* kept = nullptr;
  const Case cases[] = {
      {"malloc zero, tag", [] { EXPECT_EQ(EngMalloc(0, "LoadLogs", 0), nullptr); }, "EngMalloc: Zero size", nullptr},
      {"malloc zero, no tag", [] { EXPECT_EQ(EngMalloc(0, nullptr, 0), nullptr); }, "Zero size", "EngMalloc: "},
      {"malloc no memory, tag", [] { EXPECT_EQ(EngMalloc(ImpossibleSize(), "LoadLogs", 1), nullptr); },
       "EngMalloc: No memory", nullptr},
      {"realloc zero, tag",
       [] {
         // A refused resize must not release the block. It is still owned here after the null
         // result, and the row frees it itself.
         kept = EngMalloc(8, "T", 0);
         EXPECT_EQ(EngRealloc(kept, 0, "LoadLogs"), nullptr);
         EngFree(kept, 1, "T");
       },
       "EngRealloc: Zero size", nullptr},
      {"realloc null, tag", [] { EXPECT_EQ(EngRealloc(nullptr, 8, "LoadLogs"), nullptr); },
       "EngRealloc: No old memory pointer", nullptr},
      {"realloc null, no tag", [] { EXPECT_EQ(EngRealloc(nullptr, 8, nullptr), nullptr); }, "No old memory pointer",
       "EngRealloc: "},
      {"free null, complain, tag", [] { EngFree(nullptr, 1, "LoadLogs"); }, "EngFree: Zero size", nullptr},
      {"free null, complain, no tag", [] { EngFree(nullptr, 1, nullptr); }, "Zero size", "EngFree: "},
  };
  for (const Case& c : cases) {
    std::string log = StderrOf(c.run);
    EXPECT_TRUE(Has(log, c.text)) << c.name << ": " << log;
    // The untagged text is part of the tagged one: "Zero size" also occurs in "EngMalloc: Zero
    // size". Finding the text alone can't tell the two forms apart, so the untagged rows also
    // demand that the prefix is missing.
    if (c.absent) {
      EXPECT_FALSE(Has(log, c.absent)) << c.name << ": " << log;
    }
  }
}

TEST(EngMemory, ReallocKeepsContentsAndKeepsOldBlockOnFailure) {
  char* block = static_cast<char*>(EngMalloc(4, "T", 0));
  ASSERT_NE(block, nullptr);
  // Three letters and the terminator fill the 4-byte block exactly, so a resize that lost the last
  // byte would show in the string comparison.
  memcpy(block, "abc", 4);
  // Growing may move the block, so the returned pointer has to replace the old one, which must not
  // be used again after a success.
  block = static_cast<char*>(EngRealloc(block, 4096, "T"));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "abc");

  // The result is compared but not stored in block: overwriting it with null would lose the one
  // pointer to memory that still has to be freed.
  std::string log = StderrOf([&] { EXPECT_EQ(EngRealloc(block, ImpossibleSize(), "T"), nullptr); });
  EXPECT_TRUE(Has(log, "EngRealloc: No memory")) << log;
  EXPECT_STREQ(block, "abc");  // still valid and still ours
  EngFree(block, 1, "T");
}

TEST(EngMemory, MallocStringFromString) {
  char* copy = EngMallocStringFromString("hello", 1, "T");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "hello");
  EngFree(copy, 1, "T");

  // An empty source still gives an allocated string that must be freed. Null is thus kept for a
  // null source or a failure.
  copy = EngMallocStringFromString("", 0, "T");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "");
  EngFree(copy, 1, "T");

  // With flag 0 a null source gives null and must write nothing. For flag 1 just the null result
  // is checked.
  std::string log = StderrOf([] { EXPECT_EQ(EngMallocStringFromString(nullptr, 0, "T"), nullptr); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(EngMallocStringFromString(nullptr, 1, "T"), nullptr);
}

TEST(EngMemory, ZeroAndCopyRefuseBadParameters) {
  // Neither array has a terminator, so the checks below build strings of an explicit length
  // instead of using EXPECT_STREQ.
  char a[4] = {'a', 'b', 'c', 'd'};
  char b[4] = {'w', 'x', 'y', 'z'};
  // Each of these five calls has a null pointer or a zero size and must leave the array as it was;
  // one check after them covers the lot.
  EngCopyMemory(a, b, 0);
  EngCopyMemory(nullptr, b, 4);
  EngCopyMemory(a, nullptr, 4);
  EngZeroMemory(nullptr, 4);
  EngZeroMemory(a, 0);
  EXPECT_EQ(std::string(a, 4), "abcd");

  // Copying 3 of the 4 bytes gives "wxyd": the surviving 'd' shows that the copy stops at the
  // size. Zeroing 2 bytes then leaves "yd" in the same way.
  EngCopyMemory(a, b, 3);
  EXPECT_EQ(std::string(a, 4), "wxyd");
  EngZeroMemory(a, 2);
  // The length is passed because the literal begins with zero bytes; without it the expected
  // string would be empty.
  EXPECT_EQ(std::string(a, 4), std::string("\0\0yd", 4));
}

// ---- Bounded copy ---------------------------------------------------------------

TEST(EngSafeStrcpy, CopiesBoundedZeroFillsAndNeverTouchesBeyondSize) {
  struct Case {
    const char* src;
    size_t size;
    std::string expected;  // the first `size` bytes of the buffer afterwards
  };
  // The size counts the terminator. Size 4 leaves room for "abc" and a zero, and size 8 holds the
  // six letters and two zeros. A null source fills the range with zeros just as an empty one does.
  // The lengths given to std::string keep those zeros in the expected value.
  const Case cases[] = {
      {"abcdef", 4, std::string("abc\0", 4)},
      {"abcdef", 7, std::string("abcdef\0", 7)},
      {"abcdef", 8, std::string("abcdef\0\0", 8)},
      {"ab", 6, std::string("ab\0\0\0\0", 6)},
      {"abcdef", 1, std::string("\0", 1)},
      {"", 5, std::string(5, '\0')},
      {nullptr, 5, std::string(5, '\0')},
      {"abcdef", 0, ""},  // no room at all: nothing is written
  };
  for (const Case& c : cases) {
    char buffer[12];
    // A filler that is neither zero nor part of a source text makes written bytes distinguishable
    // from untouched ones.
    memset(buffer, '#', sizeof(buffer));
    // The destination comes back even when the source is null or the size is 0.
    EXPECT_EQ(EngSafeStrcpy(buffer, c.src, c.size), buffer);
    EXPECT_EQ(std::string(buffer, c.size), c.expected) << (c.src ? c.src : "(null)") << " / " << c.size;
    // The largest size is 8 of 12 bytes, so at least four canaries stand behind the range in each
    // row.
    for (size_t i = c.size; i < sizeof(buffer); i++)
      EXPECT_EQ(buffer[i], '#') << "canary at " << i << " for size " << c.size;
  }
}

TEST(EngSafeStrcpy, NullDestinationIsReported) {
  std::string log = StderrOf([] { EXPECT_EQ(EngSafeStrcpy(nullptr, "abc", 4), nullptr); });
  EXPECT_TRUE(Has(log, "No string")) << log;
}

// ---- Searches ------------------------------------------------------------------

TEST(EngStrStr, FindsFirstOccurrenceHonouringWholeWordAndCase) {
  struct Case {
    const char* text;
    const char* search;
    char whole_word;
    bool ignore_case;
    int expected;  // offset, or -1 for null
  };
  // With whole_word set, a match counts if a blank, a tab, a line end or the end of the text
  // follows it. In "cats cat\tx" the match at 0 is followed by 's' and is passed over, and the
  // search goes on to the one at 5, which a tab follows.
  const Case cases[] = {
      {"the cat", "cat", 0, false, 4},
      {"catalog", "cat", 0, false, 0},
      {"catalog cat", "cat", 1, false, 8},  // first is followed by a letter, second ends the text
      {"catalog", "cat", 1, false, -1},
      {"cats cat\tx", "cat", 1, false, 5},
      {"cat\n", "cat", 1, false, 0},
      {"cat\r\n", "cat", 1, false, 0},
      {"cat dog", "cat", 1, false, 0},
      {"concat", "cat", 1, false, 3},  // the character before is not looked at
      {"ab", "abc", 0, false, -1},
      {"The CAT sat", "cat", 0, false, -1},
      {"The CAT sat", "cat", 0, true, 4},
      {"xCATs CaT", "cat", 1, true, 6},
      {"caf\xC9", "\xE9", 0, true, -1},  // only ASCII letters fold
      {"caf\xE9", "\xE9", 0, true, 3},
  };
  for (const Case& c : cases) {
    const char* found = c.ignore_case ? EngStrIStr(c.text, c.search, c.whole_word)
                                      : EngStrStr(c.text, c.search, c.whole_word);
    // Comparing offsets instead of pointers makes a failing row print a readable position.
    int offset = found ? static_cast<int>(found - c.text) : -1;
    // The cast prints the flag as 0 or 1; a char would go to the output as a control character.
    EXPECT_EQ(offset, c.expected) << "[" << c.text << "] [" << c.search << "] whole " << int(c.whole_word)
                                  << " icase " << c.ignore_case;
  }
}

TEST(EngStrStr, ModifiableFormsPointIntoTheGivenText) {
  // A writable array picks the form that returns a modifiable pointer, so the write through found
  // below changes this very text.
  char text[] = "one two two";
  char* found = EngStrStr(text, "two", 1);
  ASSERT_EQ(found, text + 4);
  found[0] = 'T';
  EXPECT_STREQ(text, "one Two two");
  // The text now reads "one Two two", and ignoring case must still find the changed word at offset
  // 4.
  EXPECT_EQ(EngStrIStr(text, "TWO", 1), text + 4);
}

TEST(EngStrStr, BadParametersAreReportedEmptyTextIsNot) {
  struct Case {
    const char* text;
    const char* search;
  };
  // A null text, a null search and an empty search are caller errors that give null and a message.
  // An empty text is an ordinary search without a match and gives null in silence.
  const Case bad[] = {{nullptr, "a"}, {"abc", nullptr}, {"abc", ""}};
  for (const Case& c : bad) {
    std::string log = StderrOf([&] {
      EXPECT_EQ(EngStrStr(c.text, c.search, 0), nullptr);
      EXPECT_EQ(EngStrIStr(c.text, c.search, 1), nullptr);
    });
    EXPECT_TRUE(Has(log, "Invalid parameters")) << log;
  }
  std::string log = StderrOf([] {
    EXPECT_EQ(EngStrStr("", "a", 0), nullptr);
    EXPECT_EQ(EngStrIStr("", "a", 0), nullptr);
  });
  EXPECT_EQ(log, "");
}

TEST(EngAnsiStrnicmp, ComparesFoldingAsciiCase) {
  struct Case {
    const char* a;
    const char* b;
    size_t n;
    int expected;
  };
  // The result is exactly -1, 0 or 1, not just some value with the right sign. Letters fold to
  // lower case: 'A' becomes 0x61, so '[' at 0x5B sorts before it, whereas folding to upper case
  // would turn that order round. A null on either side gives -1, so swapping the arguments does
  // not swap the sign there.
  const Case cases[] = {
      {"Hello", "hELLO", 5, 0},
      {"abc", "abd", 3, -1},
      {"abd", "ABC", 3, 1},
      {"abc", "abd", 2, 0},
      {"ab", "abc", 10, -1},  // stops after the shorter text's terminator
      {"abc", "ab", 10, 1},
      {"same", "SAME", 99, 0},
      {"x", "y", 0, 0},
      {nullptr, "a", 1, -1},
      {"a", nullptr, 1, -1},
      {"[", "A", 1, -1},  // '[' (0x5B) sorts after 'A' but before the folded 'a'
  };
  for (const Case& c : cases)
    EXPECT_EQ(EngAnsiStrnicmp(c.a, c.b, c.n), c.expected) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
}

TEST(EngReturnSafeString, NullBecomesNone) {
  EXPECT_STREQ(EngReturnSafeString(nullptr), "(none)");
  const char* s = "x";
  // The pointers are compared, not the texts: a text that is not null is handed back itself,
  // without a copy.
  EXPECT_EQ(EngReturnSafeString(s), s);
}

// ---- EngMisc string helpers ---------------------------------------------------

TEST(EngMiscStrings, AlphaNumericChecksHonourTheirFlags) {
  EXPECT_EQ(EngMiscIsStringAlphaNumeric("Abc123", 0, 0, 0, 0), 1);
  EXPECT_EQ(EngMiscIsStringAlphaNumeric("Abc 123", 0, 0, 0, 0), 0);
  // The first flag admits the blank. One character that no set flag admits is enough to refuse the
  // whole text, as the row above shows.
  EXPECT_EQ(EngMiscIsStringAlphaNumeric("Abc 123", 1, 0, 0, 0), 1);
  EXPECT_EQ(EngMiscIsStringAlphaNumeric("1.5,-2", 0, 1, 1, 1), 1);
  // Same text with just the last flag cleared, which is enough to refuse it.
  EXPECT_EQ(EngMiscIsStringAlphaNumeric("1.5,-2", 0, 1, 1, 0), 0);
  EXPECT_EQ(EngMiscIsStringAlphaNumeric("caf\xE9", 1, 1, 1, 1), 0);  // ASCII only
  // An empty text is refused even with all flags set, so a result of 1 implies at least one
  // character.
  EXPECT_EQ(EngMiscIsStringAlphaNumeric("", 1, 1, 1, 1), 0);
  EXPECT_EQ(EngMiscIsStringAlphaNumeric(nullptr, 1, 1, 1, 1), 0);
  EXPECT_EQ(EngMiscIsCharAlphaNumeric('_', 1, 1, 1, 1), 0);
}

TEST(EngMiscStrings, TrimmingLineEndsAndBlanks) {
  // These texts are arrays because the trimming is done in place, which a string literal would not
  // allow. All four trailing characters go, not just one line end.
  char a[] = "line\r\n\r\n";
  EXPECT_EQ(EngMiscRemoveAnyCarriageReturnsFromEndOfString(a), 1);
  EXPECT_STREQ(a, "line");
  char b[] = "\n";
  EXPECT_EQ(EngMiscRemoveAnyCarriageReturnsFromEndOfString(b), 1);
  EXPECT_STREQ(b, "");
  char empty[] = "";
  EXPECT_EQ(EngMiscRemoveAnyCarriageReturnsFromEndOfString(empty), 0);
  EXPECT_EQ(EngMiscRemoveAnyCarriageReturnsFromEndOfString(nullptr), 0);

  // Blanks and tabs go from both ends, while the blank between the words stays.
  char c[] = " \t two words \t ";
  EXPECT_EQ(EngMiscRemoveAnySpacesFromStartOrEndOfString(c), 1);
  EXPECT_STREQ(c, "two words");
  // With nothing but blanks the whole text is removed and the result is 1. The empty text further
  // down gives 0, though both end up empty.
  char d[] = " \t  ";
  EXPECT_EQ(EngMiscRemoveAnySpacesFromStartOrEndOfString(d), 1);
  EXPECT_STREQ(d, "");
  EXPECT_EQ(EngMiscRemoveAnySpacesFromStartOrEndOfString(empty), 0);
}

TEST(EngMiscStrings, Searches) {
  const char* text = "Hello World";
  EXPECT_EQ(EngMiscStrIStr(text, "WORLD"), text + 6);
  // Unlike strstr, which gives the start of the text for an empty search, this gives null.
  EXPECT_EQ(EngMiscStrIStr(text, ""), nullptr);
  EXPECT_EQ(EngMiscStrIStr(text, "xyz"), nullptr);

  // The last argument chooses between the start of the match and the place just behind it: "lo"
  // starts at 3 and is 2 long, so 1 gives offset 5.
  EXPECT_EQ(EngMiscMatchStringInString(text, "lo", 0), text + 3);
  EXPECT_EQ(EngMiscMatchStringInString(text, "lo", 1), text + 5);
  EXPECT_EQ(EngMiscMatchStringInString(text, "xyz", 0), nullptr);
  EXPECT_EQ(EngMiscMatchStringInString("", "lo", 0), nullptr);
  EXPECT_EQ(EngMiscMatchStringInString(text, "", 0), nullptr);

  EXPECT_EQ(EngMiscGetFirstOccurenceOfCharacterInString(text, 'o'), 4);
  EXPECT_EQ(EngMiscGetFirstOccurenceOfCharacterInString(text, 'z'), -1);
  EXPECT_EQ(EngMiscGetFirstOccurenceOfCharacterInString("", 'z'), -1);
  EXPECT_EQ(EngMiscGetFirstOccurenceOfCharacterInString(nullptr, 'z'), -1);
}

TEST(EngMiscStrings, StringInBetweenStrings) {
  struct Case {
    const char* text;
    const char* start;
    const char* end;
    const char* expected;  // null: none
  };
  // The end text is looked for behind the start text, and the first one found there closes the
  // result. "[]" gives an empty string, not null, so a caller can tell empty contents from missing
  // markers.
  const Case cases[] = {
      {"<a>inside</a> <a>second</a>", "<a>", "</a>", "inside"},
      {"key=[value]", "[", "]", "value"},  // end text closing the whole string counts
      {"[]", "[", "]", ""},
      {"no start here]", "[", "]", nullptr},
      {"[no end", "[", "]", nullptr},
      {"] before [", "[", "]", nullptr},  // the end must follow the start
      {"", "[", "]", nullptr},
      {"[x]", "", "]", nullptr},
      {"[x]", "[", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    char* got = EngMiscGetStringInBetweenStrings(c.text, c.start, c.end);
    if (!c.expected) {
      EXPECT_EQ(got, nullptr) << c.text;
    } else {
      ASSERT_NE(got, nullptr) << c.text;
      EXPECT_STREQ(got, c.expected);
    }
    // The result is an allocation that the caller must free. With flag 0 a null is ignored, so the
    // same call serves the rows without a result.
    EngFree(got, 0, "T");
  }
}

TEST(EngMiscStrings, RemoveFirstOccurrenceInPlace) {
  struct Case {
    const char* text;
    const char* remove;
    const char* add;
    char result;
    const char* expected;
    bool too_long;
  };
  // The added text must not be longer than the removed one. "three" has 5 characters against 3 for
  // "two", so it is reported and left out, but the removal still happens: the result is 1 and two
  // blanks remain side by side. A null addition simply removes.
  const Case cases[] = {
      {"one two one", "one", nullptr, 1, " two one", false},
      {"one two one", "two", "2", 1, "one 2 one", false},
      {"one two one", "two", "TWO", 1, "one TWO one", false},
      {"one two one", "two", "three", 1, "one  one", true},
      {"one two one", "six", "6", 0, "one two one", false},
  };
  for (const Case& c : cases) {
    char buffer[32];
    strcpy(buffer, c.text);
    // Starts at 2, which no row expects, so a result that was not set would be noticed.
    char result = 2;
    std::string log =
        StderrOf([&] { result = EngMiscRemoveFirstOccurenceOfStringFromString(buffer, c.remove, c.add); });
    EXPECT_EQ(result, c.result) << c.remove;
    EXPECT_STREQ(buffer, c.expected);
    // Checked in both directions: the rows where the addition fits must not log the message.
    EXPECT_EQ(Has(log, "str_to_add too long."), c.too_long) << log;
  }
}

TEST(EngMiscStrings, ReplaceOnceMakesANewString) {
  struct Case {
    const char* text;
    const char* find;
    const char* replace;
    char case_sensitive;
    char whole_word;
    const char* expected;  // null: none
  };
  // In "%ds %d" the first "%d" is followed by 's' and fails the whole-word test, so the one at
  // offset 4 is replaced. An empty replacement is valid and may leave an empty string, whereas an
  // empty search text or a null replacement gives null.
  const Case cases[] = {
      {"Hello NAME, bye NAME", "NAME", "Anna", 1, 0, "Hello Anna, bye NAME"},
      {"Hello name", "NAME", "Anna", 1, 0, nullptr},
      {"Hello name", "NAME", "Anna", 0, 0, "Hello Anna"},
      {"%ds %d", "%d", "7", 1, 1, "%ds 7"},
      {"abc", "abc", "", 1, 0, ""},
      {"", "a", "b", 1, 0, nullptr},
      {nullptr, "a", "b", 1, 0, nullptr},
      {"abc", "", "b", 1, 0, nullptr},
      {"abc", "a", nullptr, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    char* got = EngMiscGetStringAfterReplacingStringInStringOnce(c.text, c.find, c.replace, c.case_sensitive,
                                                                 c.whole_word);
    if (!c.expected) {
      EXPECT_EQ(got, nullptr) << (c.text ? c.text : "(null)");
    } else {
      ASSERT_NE(got, nullptr) << c.text;
      EXPECT_STREQ(got, c.expected);
      // Even so, the result must be separate memory, because it is freed below while the source is
      // a literal.
      EXPECT_NE(got, c.text);
    }
    EngFree(got, 0, "T");
  }
}

TEST(EngMiscStrings, UpperCaseAndIntegerText) {
  // The last byte lies outside ASCII and must come through unchanged.
  char s[] = "mixed Case 12 \xE9";
  EngMiscMakeStringUpperCase(s);
  EXPECT_STREQ(s, "MIXED CASE 12 \xE9");
  EngMiscMakeStringUpperCase(nullptr);

  // The smallest int is written as a subtraction because 2147483648 by itself does not fit an int.
  EXPECT_STREQ(EngMiscGetStringFromInt32(-2147483647 - 1), "-2147483648");
  const char* first = EngMiscGetStringFromInt32(42);
  EXPECT_STREQ(first, "42");
  // The second call overwrites the text that first points to, so a caller that needs a number for
  // longer must copy it before the next call.
  EXPECT_EQ(EngMiscGetStringFromInt32(7), first);  // one shared buffer
  EXPECT_STREQ(first, "7");
}

TEST(EngMiscStrings, VersionTexts) {
  struct Case {
    float version;
    const char* expected;
  };
  // The version is rounded to hundredths, and the thousandths left over form a third part that is
  // dropped when it is zero. 2.421 gives 242 hundredths and 1 left over. 3.999 rounds up to 400
  // hundredths, which leaves 3.999 - 4.00, so the third part is -1.
  const Case cases[] = {
      {2.42f, "2.42"},
      {2.4f, "2.40"},
      {1.0f, "1.00"},
      {0.0f, "0.00"},
      {1.05f, "1.05"},
      {10.5f, "10.50"},
      {2.421f, "2.42.1"},
      {2.425f, "2.42.5"},    // 242.5 rounds toward zero, not up to 243
      {-2.425f, "-2.42.-5"},  // and -242.5 toward zero too
      {3.999f, "4.00.-1"},
  };
  for (const Case& c : cases) EXPECT_STREQ(EngMiscGetVersionAsString(c.version), c.expected) << c.version;
}

TEST(EngMiscStrings, PictureFileNames) {
  struct Case {
    const char* name;
    char expected;
  };
  // The ending counts from the last dot, in any mix of case, and must match in full: "a.jp" and
  // "a.jpgx" both fail. Something has to stand before the dot, so ".jpg" is refused.
  const Case cases[] = {
      {"a.jpg", 1},  {"photo.JPEG", 1}, {"x.Tga", 1},   {"pic.bmp", 1},         {"archive.tar.tga", 1},
      {"a.png", 0},  {"a.jp", 0},       {".jpg", 0},    {"jpg", 0},             {"a.b", 0},
      {"abc", 0},    {"", 0},           {nullptr, 0},   {"noextension", 0},     {"a.jpgx", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EngMiscIsFilenamePicture(c.name), c.expected) << (c.name ? c.name : "null");
}

TEST(EngMiscStrings, EmailAddresses) {
  struct Case {
    const char* address;
    // Zero and -1 set no limit. A positive limit must be greater than the number of characters.
    int max_length;
    char expected;
  };
  // Exactly one at sign with something before it and a dot somewhere after it is what counts.
  // "a@." passes, so neither a name before the dot nor an ending behind it is required.
  const Case cases[] = {
      {"a@b.c", 0, 1},
      {"a@bc", 0, 0},           // no dot after the at sign
      {"@b.c", 0, 0},           // nothing before it
      {"a@b@c.d", 0, 0},        // two at signs
      {"a @b.c", 0, 0},         // blank
      {" a@b.c", 0, 0},
      {"a@b.c ", 0, 0},
      {"a@b\t.c", 0, 0},        // control character
      {"a.b@c", 0, 0},          // the dot must come after the at sign
      {"a@", 0, 0},
      {"a@.", 0, 1},
      {"ab", 0, 0},
      {"", 0, 0},
      {nullptr, 0, 0},
      {"j\xE9@b.c", 0, 0},      // bytes of 128 and more count as below 33
      {"someone@example.com", 0, 1},
      {"a@b.c", 6, 1},          // 5 characters, fewer than 6
      {"a@b.c", 5, 0},
      {"a@b.c", -1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EngMiscIsEmailAddressValid(c.address, c.max_length), c.expected)
        << (c.address ? c.address : "null") << " max " << c.max_length;
}

TEST(EngMiscStrings, UsersNameIsTheLoginNameCapitalised) {
  struct Case {
    const char* login;
    int size;
    char result;
    const char* expected;
  } cases[] = {
      {"anna", 32, 1, "Anna"},        {"Anna", 32, 1, "Anna"},    {"mcDonald", 32, 1, "mcDonald"},
      {"7eleven", 32, 1, "7eleven"},  {"_x", 32, 1, "_x"},        {"anna", 5, 1, "Anna"},
      {"anna", 4, 0, ""},             {"ren\xe9", 32, 0, ""},     {"", 32, 1, ""},
  };
  for (const Case& c : cases) {
    char buffer[32];
    // Without a terminator in the filler, the empty text expected from a refused name shows that
    // the function wrote one itself.
    memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(EngMiscFormatUsersName(c.login, buffer, c.size), c.result) << c.login;
    EXPECT_STREQ(buffer, c.expected) << c.login;
  }

  struct passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  char expected[256];
  // The expected name goes through the same formatting as the table above, so the test does not
  // depend on which account runs it. It is formatted before the next call because a later lookup
  // may overwrite the entry that getpwuid returned.
  ASSERT_EQ(EngMiscFormatUsersName(pw->pw_name, expected, sizeof(expected)), 1);
  char buffer[256];
  ASSERT_EQ(EngMiscGetDefaultUsersName(buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, expected);
  EXPECT_EQ(EngMiscGetDefaultUsersName(nullptr, 10), 0);
  EXPECT_EQ(EngMiscGetDefaultUsersName(buffer, 0), 0);
}

TEST(EngMiscStrings, ShowBinaryIsNotSupported) {
  char buffer[32] = {0};
  std::string log = StderrOf([&] { EngMiscShowBinary(5, 8, buffer); });
  // The text takes 13 characters and a terminator, so the caller's buffer needs at least 14 bytes.
  EXPECT_STREQ(buffer, "Not Supported");
  EXPECT_TRUE(Has(log, "Not supported on unix systems yet")) << log;
  EngMiscShowBinary(5, 8, nullptr);
}

// ---- Four-character codes and colours -------------------------------------

TEST(EngFourCharCodes, CodeToTextHighByteFirstInASharedBuffer) {
  // The value of a multi-character constant is left to the compiler. This pins the layout the
  // codes rely on: 'M' (0x4D) in the highest byte, down to 'N' (0x4E) in the lowest.
  EXPECT_EQ(static_cast<euint>('MAIN'), 0x4D41494Eu);
  const char* text = EngGetFourCharIDAsString('MAIN');
  EXPECT_STREQ(text, "MAIN");
  const char* again = EngGetFourCharIDAsString('BAPA');
  EXPECT_EQ(again, text);
  EXPECT_STREQ(text, "BAPA");
}

TEST(EngFourCharCodes, RoundTripsIncludingHighBytes) {
  // Bytes of 0x80 and above would spill into the higher bytes if a signed char were widened
  // without masking. None of the codes contains a zero byte, since that would end the text before
  // its fourth character.
  const euint codes[] = {'MAIN', 'OMEM', 0x41424344u, 0x80FF41E9u, 0xE9E9E9E9u, 0x7F010203u, 0x01808080u};
  for (euint code : codes) {
    // Copying into a std::string detaches the text from the shared buffer.
    std::string text = EngGetFourCharIDAsString(code);
    ASSERT_EQ(text.size(), 4u) << std::hex << code;
    EXPECT_EQ(EngGetFourCharStringAsID(text.c_str()), code) << std::hex << code;
  }
  EXPECT_EQ(EngGetFourCharStringAsID("MAIN"), static_cast<euint>('MAIN'));
}

TEST(EngFourCharCodes, TextsOfOtherLengthsAreRefused) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"ABC", "Bad 4-char string [ABC]"},
      {"ABCDE", "Bad 4-char string [ABCDE]"},
      {"", "Bad 4-char string []"},
  };
  for (const Case& c : cases) {
    // Starts at 1 so that the 0 expected below must come from the call. Four characters before a
    // terminator can't form the code 0, so 0 is free to mean a refused text.
    euint id = 1;
    std::string log = StderrOf([&] { id = EngGetFourCharStringAsID(c.text); });
    EXPECT_EQ(id, 0u) << c.text;
    EXPECT_TRUE(Has(log, c.message)) << log;
  }
  EXPECT_EQ(EngGetFourCharStringAsID(nullptr), 0u);
}

TEST(EngColours, SettersFillEveryChannel) {
  ColourRGB rgb = {0, 0, 0};
  EngSetColourRGB(&rgb, 0.25f, 0.5f, 1.0f);
  // Exact comparison is right here: the channels are stored as given, with no arithmetic that
  // could round.
  EXPECT_EQ(rgb.r, 0.25f);
  EXPECT_EQ(rgb.g, 0.5f);
  EXPECT_EQ(rgb.b, 1.0f);
  ColourRGBA rgba = {0, 0, 0, 0};
  EngSetColourRGBA(&rgba, 0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(rgba.r, 0.1f);
  EXPECT_EQ(rgba.g, 0.2f);
  EXPECT_EQ(rgba.b, 0.3f);
  EXPECT_EQ(rgba.a, 0.4f);
  // A null colour must simply be ignored; these calls pass by returning.
  EngSetColourRGB(nullptr, 1, 1, 1);
  EngSetColourRGBA(nullptr, 1, 1, 1, 1);
}

}  // namespace

TEST(EngMiscColours, DesaturateMovesTowardTheSmallestChannel) {
  // The smallest channel is 0.25, and each channel covers the given share of its distance to it.
  // With 0.5, red goes from 1.0 to 1.0 - 0.75 * 0.5 = 0.625 and green from 0.5 to 0.375, while
  // blue is already there.
  ColourRGB c = {1.0f, 0.5f, 0.25f};
  EngMiscDesaturateColour(&c, 0.5f);
  EXPECT_FLOAT_EQ(c.r, 0.625f);
  EXPECT_FLOAT_EQ(c.g, 0.375f);
  EXPECT_FLOAT_EQ(c.b, 0.25f);
  ColourRGB before = c;
  // An amount above 1 is reported and must leave the colour alone; otherwise channels would
  // overshoot the smallest one.
  std::string log = StderrOf([&] { EngMiscDesaturateColour(&c, 1.5f); });
  EXPECT_TRUE(Has(log, "Bad parameters."));
  EXPECT_EQ(c.r, before.r);
  // The full amount is still accepted and brings the channels together at 0.25, a plain grey.
  EngMiscDesaturateColour(&c, 1.0f);
  EXPECT_FLOAT_EQ(c.r, 0.25f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
}

TEST(EngMiscColours, HexColourToRGB) {
  // Red sits in the highest of the three bytes, and each byte is divided by 255: 0xFF gives 1.0,
  // 0x80 gives 128 / 255, about 0.502, and 0x00 gives 0.
  const ColourRGB* c = EngMiscHexColourToRGB(0xFF8000);
  EXPECT_FLOAT_EQ(c->r, 1.0f);
  EXPECT_FLOAT_EQ(c->g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c->b, 0.0f);
}
