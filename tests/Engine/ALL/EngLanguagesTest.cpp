// Language texts over fixture folders of language files: scanning, lines
// and sub-texts, lookups with the English fallback, arguments, the UTF-8
// conversion and the translation report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "DirList.h"
#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMisc.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogCount;
using testsupport::LogText;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Both header lines are token lines as well, so they take the token numbers 0 and 1, and a test's
// own first line becomes token 2.
const char kEnglishHeader[] = "Language=English\nFlagCountryCode=GB\n";

// The language module keeps one global state, so each test gets its own fixture folder and a fresh
// log, and the module is shut down after the test. The working folder is process-wide too and has
// to be restored for the tests that follow.
class EngLanguagesTest : public ::testing::Test {
 protected:
  // The old working folder is stored before chdir, because TearDown needs it to get back. The
  // relative folder names passed to the module, such as "CommonTexts", resolve only once chdir has
  // succeeded.
  void SetUp() override {
    ResetLog();
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    old_cwd_ = cwd;
    // The resources folder is the working folder; the texts lie in
    // "CommonTexts" inside it.
    ASSERT_EQ(0, chdir(dir_.Path().c_str()));
    ASSERT_EQ(0, mkdir("CommonTexts", 0777));
  }
  // Runs before the members are destroyed, so the process has already left the fixture folder when
  // dir_ goes away.
  void TearDown() override {
    EngLanguagesExit();
    ASSERT_EQ(0, chdir(old_cwd_.c_str()));
  }
  // Called in the middle of tests too, so that the message counts checked next cover only the
  // calls made after it. The log file lies in its own folder and never appears among the scanned
  // files.
  void ResetLog() {
    DebugResetForTests();
    DebugSetLogFilename(log_dir_.File("log.txt").c_str(), 1);
  }
  void Write(const std::string& name, const std::string& bytes) { WriteFile(dir_.File("CommonTexts/" + name), bytes); }
  // English only, with the given lines after the header, loaded.
  void LoadEnglish(const std::string& lines) {
    // Shutting down first lets a test call this repeatedly; a second init on a live module would
    // log "Already setup.". The ASSERTs below leave only this helper, not the calling test.
    EngLanguagesExit();
    Write("English.txt", kEnglishHeader + lines);
    ASSERT_EQ(1, EngLanguagesInitWithCommonTexts("English", 1));
    ASSERT_EQ(1, EngLanguagesInitFinished());
  }
  // Reads the texts by token number after one lookup by name. A missing token gives an empty
  // vector, which differs from a present token with an empty text, whose result is one empty
  // string.
  std::vector<std::string> SubTexts(const char* token) {
    int count = 0;
    int n = EngLanguagesGetTokenNumAndNumSubTextsForToken(token, &count);
    std::vector<std::string> texts;
    if (n < 0) return texts;
    for (int s = 0; s < count; s++) texts.push_back(EngLanguagesGetString(n, s));
    return texts;
  }
  // English and one other language in "CommonTexts", English listed first
  // (the file system's order decides which language is number 0). Returns
  // the other language's name.
  std::string WriteTwoLanguages(const std::string& english_lines, const std::string& other_lines) {
    // The listing order may depend on the names or on the order of creation, so up to eight names
    // are tried, each with English written first and then last, sixteen attempts at most.
    const char* candidates[] = {"French", "German", "Danish", "Dutch", "Italian", "Polish", "Swedish", "Spanish"};
    for (const char* other : candidates) {
      for (int english_first = 1; english_first >= 0; english_first--) {
        // Each attempt starts from an empty folder, otherwise files left by the previous one would
        // count as further languages and could change the order.
        testsupport::RemoveTree(dir_.File("CommonTexts"));
        mkdir(dir_.File("CommonTexts").c_str(), 0777);
        std::string other_file = std::string(other) + ".txt";
        std::string other_text = "Language=" + std::string(other) + "\nFlagCountryCode=XX\n" + other_lines;
        if (english_first) Write("English.txt", kEnglishHeader + english_lines);
        Write(other_file, other_text);
        if (!english_first) Write("English.txt", kEnglishHeader + english_lines);
        DirList list;
        list.OpenDir("CommonTexts", nullptr, nullptr, 1);
        list.PrepareToGetFilenamesInDir();
        // Returning here leaves this attempt's files in place, and the caller runs its test on
        // exactly that folder.
        if (std::string(list.GetNextFilenameInDir()) == "English.txt") return other;
      }
    }
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // here and an empty name is returned.
    ADD_FAILURE() << "no file order with English first";
    return "";
  }
  TempDir dir_;
  TempDir log_dir_;
  std::string old_cwd_;
};

// ---- Lines and sub-texts ---------------------------------------------------------------

TEST_F(EngLanguagesTest, TextsSplitIntoSubTexts) {
  struct Case {
    const char* text;
    std::vector<std::string> sub_texts;
  };
  // "\\n" stands for the two characters backslash and n in the file, which loading turns into a
  // real line break. In "one###two" the first pair shrinks to one "#" and the third "#" stays as
  // text, giving the single sub-text "one##two" without a split.
  const Case cases[] = {
      {"one#two", {"one", "two"}},
      {"one##two", {"one#two"}},
      {"one###two", {"one##two"}},
      {"#x", {"", "x"}},
      {"x#", {"x", ""}},
      {"x##y#z", {"x#y", "z"}},
      {"a##b##c", {"a#b##c"}},  // only the first "##" becomes "#"
      {"first\\nsecond", {"first\nsecond"}},
      {"a\\n#\\nb", {"a\n", "\nb"}},
      {"", {""}},
      {"x=y", {"x=y"}},  // only the first "=" ends the token
  };
  for (const Case& c : cases) {
    LoadEnglish(std::string("T=") + c.text + "\n");
    EXPECT_EQ(c.sub_texts, SubTexts("T")) << c.text;
  }
}

TEST_F(EngLanguagesTest, LinesThatAreNotTokenLinesAreIgnored) {
  // The longest accepted token name has 63 characters; a line whose name has 64 is dropped as a
  // whole.
  const std::string token63(63, 't'), token64(64, 'u');
  // "Long=" takes 5 characters, so with 4090 more the line is exactly 4095 characters long, the
  // longest that is still read.
  const std::string long_ok = "Long=" + std::string(4095 - 5, 'l');
  const std::string long_no = "TooLong=" + std::string(4096 - 8, 'l');
  // The text ends without a line break on purpose: the final line has to be taken at the end of
  // the file as well.
  LoadEnglish("=starts with equals\nno equals sign\n;Comment=x\n[Section]=x\n\n" + token63 + "=sixty-three\n" +
              token64 + "=sixty-four\n" + long_ok + "\n" + long_no + "\r\nLast=line without end");
  struct Case {
    std::string token;
    bool present;
  };
  const Case cases[] = {
      {"", false},          {"no equals sign", false}, {";Comment", false},
      {"[Section]", false}, {token63, true},           {token64, false},
      {"Long", true},       {"TooLong", false},        {"Last", true},
      {"Language", true},   {"FlagCountryCode", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.present ? 1 : 0, EngLangTokenExists(c.token.c_str())) << c.token;
  EXPECT_EQ(4095u - 5, strlen(EngLanguagesGetString("Long")));
  EXPECT_STREQ("line without end", EngLanguagesGetString("Last"));
  EXPECT_STREQ("English", EngLanguagesGetString("Language"));
}

// ---- Scanning ----------------------------------------------------------------------------

TEST_F(EngLanguagesTest, ScanFindsLanguageFilesAndTheDefault) {
  std::string other = WriteTwoLanguages("A=English A\n", "A=Other A\n");
  // On a file system with case-sensitive names this is a separate file from "English.txt", and so
  // a language of its own when all are scanned.
  Write("english.txt", "Language=Lower\nFlagCountryCode=LC\n");
  // The extension is matched with its letter case, so this file is not counted.
  Write("Readme.TXT", "Language=Caps\nFlagCountryCode=CA\n");
  // Nothing is left as a language name before the extension, so this file is skipped too.
  Write(".txt", "Language=Dot\nFlagCountryCode=DO\n");
  // The limit applies to the whole file name: 56 + 4 = 60 characters is refused, while 55 + 4 = 59
  // is accepted.
  Write(std::string(56, 'n') + ".txt", "Language=Long\nFlagCountryCode=LO\n");     // 60 characters
  Write(std::string(55, 'm') + ".txt", "Language=Longest\nFlagCountryCode=LM\n");  // 59 characters
  // Here ".txt" stands in the middle of the name; only a name that ends with it counts.
  mkdir(dir_.File("CommonTexts/Folder.txt.d").c_str(), 0777);

  // English only: exactly "English.txt".
  ASSERT_EQ(1, EngLanguagesInitWithCommonTexts("English", 1));
  ASSERT_EQ(1, EngLanguagesGetNumberOfLanguages());
  EXPECT_STREQ("English", EngLanguagesGetCurrentLanguageNameInEnglish());
  EXPECT_STREQ("English", EngLanguagesGetCurrentLanguageNameNative());
  EXPECT_STREQ("GB", EngLanguagesGetCurrentLanguageFlagCode());
  EXPECT_EQ(1, EngLangIsCurrentLangEnglish());
  // Without this the next init would log "Already setup." and the check for zero messages at the
  // end would fail.
  EngLanguagesExit();

  // All languages; the default found whatever its letter case.
  ResetLog();
  // The default is asked for in capitals, yet the names checked below keep the spelling of the
  // file.
  std::string shouted = other;
  for (char& ch : shouted) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  ASSERT_EQ(1, EngLanguagesInit("CommonTexts", shouted.c_str(), 0));
  EXPECT_EQ(4, EngLanguagesGetNumberOfLanguages());  // English, the other, english, the 59-character name
  EXPECT_EQ(other, EngLanguagesGetCurrentLanguageNameInEnglish());
  EXPECT_EQ(other, EngLanguagesGetCurrentLanguageNameNative());
  EXPECT_STREQ("XX", EngLanguagesGetCurrentLanguageFlagCode());
  EXPECT_EQ(0, EngLangIsCurrentLangEnglish());
  std::vector<std::string> names;
  for (int n = 0; n < EngLanguagesGetNumberOfLanguages(); n++) names.push_back(EngLanguagesGetLanguageNameInEnglish(n));
  std::vector<std::string> expected = {"English", other, "english", std::string(55, 'm')};
  // The scan order comes from the file system, so both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, names);
  // A number past the end gives an empty text and, as the next check shows, no message.
  EXPECT_STREQ("", EngLanguagesGetLanguageNameNative(99));
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
}

TEST_F(EngLanguagesTest, ScanFailures) {
  struct Case {
    const char* name;
    const char* folder;
    const char* default_language;
    const char* text;
    char result;
  };
  // As the only language file in the folder this is language 0, the one named in the messages
  // about the default below.
  Write("Klingon.txt", "FlagCountryCode=KL\nA=qapla'\n");  // no "Language=" line
  mkdir(dir_.File("Empty").c_str(), 0777);
  // ".text" is not ".txt", so the folder exists and holds a file but has no language in it.
  WriteFile(dir_.File("Empty/notes.text"), "");
  // Only a missing folder or a folder without language files makes the init fail. An unknown
  // default or an incomplete header is logged, and the init still succeeds with language 0.
  const Case cases[] = {
      {"missing folder", "Nowhere", nullptr, "Languages directory does not exists <Nowhere>", 0},
      {"no language files", "Empty", nullptr, "No language files found in directory <Empty>", 0},
      {"default not found", "CommonTexts", "Vulcan",
       "Could not find default language <Vulcan> - using language 0 <Klingon>", 1},
      {"no default, no English", "CommonTexts", nullptr, "Could not find default language - using language 0 <Klingon>",
       1},
      {"incomplete header", "CommonTexts", "Klingon", "Could not get language name.", 1},
  };
  // The log and the module are reset for each case, so every message must come from that case's
  // own init. The state of the last case is kept for the checks after the loop.
  for (const Case& c : cases) {
    ResetLog();
    EngLanguagesExit();
    EXPECT_EQ(c.result, EngLanguagesInit(c.folder, c.default_language, 0)) << c.name;
    EXPECT_EQ(1, LogCount(c.text)) << c.name << ": " << LogText();
    EXPECT_EQ(c.result, EngLanguagesIsSetup()) << c.name;
  }
  // The language with the incomplete header stays, with an empty name.
  EXPECT_STREQ("Klingon", EngLanguagesGetCurrentLanguageNameInEnglish());
  EXPECT_STREQ("", EngLanguagesGetCurrentLanguageNameNative());
  EXPECT_STREQ("KL", EngLanguagesGetCurrentLanguageFlagCode());

  // No folder: one language "English" without files.
  EngLanguagesExit();
  ASSERT_EQ(1, EngLanguagesInit(nullptr, nullptr, 1));
  EXPECT_EQ(1, EngLanguagesGetNumberOfLanguages());
  EXPECT_EQ(1, EngLangIsCurrentLangEnglish());
}

TEST_F(EngLanguagesTest, HeaderValuesAreCutAndTrimmed) {
  Write("English.txt", "Language=English\nFlagCountryCode=GB\n");
  // The header lines may come in any order and after a comment. The flag code is cut to two
  // characters, so "SEX" becomes "SE", and trailing blanks, tabs and the carriage return go.
  Write("Swedish.txt", "; comment first\nFlagCountryCode=SEX \t\r\nLanguage=Svenska \t \r\n");
  // Of the 70 letters 63 are kept as the native name.
  Write("Long.txt", "Language=" + std::string(70, 'L') + "\nFlagCountryCode=L\n");
  // The literal is split because a hex escape takes in every hex digit that follows: "\xA7ais"
  // would read the "a" as part of the escape.
  Write("Utf.txt",
        "Language=Fran\xC3\xA7"
        "ais\nFlagCountryCode=FR\n");
  ASSERT_EQ(1, EngLanguagesInit("CommonTexts", "English", 0));
  // The numbers follow the file system's order, so each language is recognised by its name instead
  // of by a fixed number.
  for (int n = 0; n < EngLanguagesGetNumberOfLanguages(); n++) {
    std::string name = EngLanguagesGetLanguageNameInEnglish(n);
    std::string native = EngLanguagesGetLanguageNameNative(n);
    std::string flag = EngLanguagesGetLanguageCountryFlagCode(n);
    if (name == "Swedish") {
      EXPECT_EQ("Svenska", native);
      EXPECT_EQ("SE", flag);
    } else if (name == "Long") {
      EXPECT_EQ(std::string(63, 'L'), native);
      EXPECT_EQ("L", flag);
    } else if (name == "Utf") {
      EXPECT_EQ(
          "Fran\xE7"
          "ais",
          native);  // read from UTF-8 into 8-bit text
    }
  }
}

// ---- Lookups -------------------------------------------------------------------------------

TEST_F(EngLanguagesTest, MissingTokensGiveTheEmptyTextAndAreReportedOnce) {
  LoadEnglish("A=first#second\n");
  ResetLog();
  // The first lookup logs the miss and the second adds nothing, so the total below stays at one
  // message.
  EXPECT_STREQ("", EngLanguagesGetString("Nope"));
  EXPECT_STREQ("", EngLanguagesGetString("Nope"));
  EXPECT_EQ(1, DebugGetNumMessages()) << LogText();
  EXPECT_EQ(1, LogCount("Token <Nope:0> not found"));
  // "A" has the sub-texts 0 and 1, so 2 is the first invalid number. The token exists, so this
  // miss logs a message about the sub-text besides the one that it was not found.
  EXPECT_STREQ("", EngLanguagesGetString("A", 2));
  EXPECT_EQ(1, LogCount("Invalid sub text num 2 for token <A>"));
  EXPECT_EQ(1, LogCount("Token <A:2> not found"));
  // A null token is accepted and shows up as "(none)" in the message.
  EXPECT_STREQ("", EngLanguagesGetString(nullptr));
  EXPECT_EQ(1, LogCount("Token <(none):0> not found"));

  ResetLog();
  // The lookups with a default and the existence checks are meant for optional texts: they must
  // not log, which the message count of 0 further down verifies.
  EXPECT_STREQ("default", EngLanguagesGetStringIfExists("Nope", "default"));
  EXPECT_STREQ("default", EngLanguagesGetStringIfExists("A", 5, "default"));
  EXPECT_STREQ("second", EngLanguagesGetStringIfExists("A", 1, "default"));
  EXPECT_EQ(0, EngLangTokenExists("Nope"));
  EXPECT_EQ(0, EngLangTokenExists("A", 2));
  EXPECT_EQ(1, EngLangTokenExists("A", 1));
  EXPECT_EQ(-1, EngLanguagesGetTokenNumForToken("Nope", 0));  // without fallback: silent
  EXPECT_EQ(0, DebugGetNumMessages()) << LogText();
  EXPECT_EQ(-1, EngLanguagesGetTokenNumForToken("Nope", 1));
  EXPECT_EQ(1, LogCount("Token not found [Nope]."));
  EXPECT_EQ(-1, EngLanguagesGetTokenNumForToken("", 1));
  EXPECT_EQ(1, LogCount("Invalid token name"));
}

// A token asked for between EngLanguagesInit and EngLanguagesInitFinished
// is missing then (the texts are not loaded yet), but found once they are.
TEST_F(EngLanguagesTest, TokensAskedForBeforeTheTextsLoadAreFoundAfterwards) {
  struct Case {
    const char* name;
    bool english_only;
    const char* token;
    const char* text;
  };
  // The three cases cover the places a text can come from: the only table, the translation's own
  // table, and the English table used as fallback.
  const Case cases[] = {
      {"English only", true, "A", "Hello"},
      {"translation, its own text", false, "A", "Bonjour"},
      {"translation, English fallback", false, "OnlyEnglish", "Only in English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's language is dropped before its files are replaced on disk.
    EngLanguagesExit();
    std::string other = WriteTwoLanguages("A=Hello\nOnlyEnglish=Only in English\n", "A=Bonjour\n");
    if (c.english_only) {
      ASSERT_EQ(1, EngLanguagesInitWithCommonTexts("English", 1));
    } else {
      ASSERT_EQ(1, EngLanguagesInit("CommonTexts", other.c_str(), 0));
    }
    ResetLog();
    // Asking twice before loading checks two things: the miss is reported only once, and the
    // remembered miss does not hide the text later.
    EXPECT_STREQ("", EngLanguagesGetString(c.token));
    EXPECT_STREQ("", EngLanguagesGetString(c.token));
    std::string not_found = "Token <" + std::string(c.token) + ":0> not found";
    EXPECT_EQ(1, LogCount(not_found)) << LogText();
    // With a translation the fallback may log messages of its own, so the total is checked only
    // for English.
    if (c.english_only) {
      EXPECT_EQ(1, DebugGetNumMessages()) << LogText();
    }

    ASSERT_EQ(1, EngLanguagesInitFinished());
    EXPECT_STREQ(c.text, EngLanguagesGetString(c.token));
    // The log has not been reset since before the first lookup, so a count of 1 proves that
    // loading and the later lookup did not repeat the message.
    EXPECT_EQ(1, LogCount(not_found)) << "not reported again: " << LogText();
  }
}

TEST_F(EngLanguagesTest, LookupsByNumber) {
  LoadEnglish("A=a0#a1\nB=b0\nA=second A\n");
  // Language, FlagCountryCode, A, B, A
  int count = -1;
  // With a doubled token the lookup by name stops at the first one, number 2. The second "A" is
  // reached only by its number, 4.
  EXPECT_EQ(2, EngLanguagesGetTokenNumAndNumSubTextsForToken("A", &count));  // the first A
  EXPECT_EQ(2, count);
  EXPECT_STREQ("a0", EngLanguagesGetString("A"));
  EXPECT_STREQ("b0", EngLanguagesGetString(3));
  EXPECT_STREQ("a1", EngLanguagesGetString(2, 1));
  EXPECT_STREQ("B", EngLanguagesGetTokenAtPos(3));
  EXPECT_STREQ("second A", EngLanguagesGetTextAtPos(4));
  // Five tokens have the numbers 0 to 4, so 5 is the first one past the end.
  EXPECT_STREQ("", EngLanguagesGetTokenAtPos(5));
  ResetLog();
  EXPECT_STREQ("", EngLanguagesGetString(5));
  EXPECT_EQ(1, LogCount("Token <5> does not exist"));
  EXPECT_STREQ("", EngLanguagesGetString(3, 1));
  EXPECT_EQ(1, LogCount("Sub text num <1> does not exist in token <B>"));
  EXPECT_EQ(-1, EngLanguagesGetTokenNumAndNumSubTextsForToken("C", &count));
  // count held 2 from the lookup above; a failed lookup has to set it to 0, so that a caller
  // looping over the sub-texts does nothing.
  EXPECT_EQ(0, count);
  EXPECT_EQ(1, LogCount("Could not find token [C]"));
  EXPECT_EQ(-1, EngLanguagesGetTokenNumAndNumSubTextsForToken(nullptr, &count));
  EXPECT_EQ(1, LogCount("Invalid token"));
}

TEST_F(EngLanguagesTest, MissingTranslationFallsBackToEnglishOnce) {
  std::string other = WriteTwoLanguages("Hello=Hello#Hi\nOnlyEnglish=Only in English\n", "Hello=Bonjour#Salut\n");
  ASSERT_EQ(1, EngLanguagesInit("CommonTexts", other.c_str(), 0));
  // WriteTwoLanguages made sure that English is listed first, so the other language is number 1
  // and English number 0. The calls with 0 below depend on this.
  ASSERT_EQ(1, EngLanguagesGetCurrentLanguageNumber());
  ASSERT_EQ(1, EngLanguagesInitFinished());
  // The pointer is kept on purpose and read again after many more lookups.
  const char* hello = EngLanguagesGetString("Hello", 1);
  EXPECT_STREQ("Salut", hello);

  ResetLog();
  EXPECT_STREQ("Only in English", EngLanguagesGetString("OnlyEnglish"));
  EXPECT_EQ(1, LogCount("Token <OnlyEnglish:0> not translated")) << LogText();
  // The English texts are loaded when a translation first lacks a token; later misses reuse them,
  // so this message does not come again.
  EXPECT_EQ(1, LogCount("Loading english texts"));
  int logged = DebugGetNumMessages();
  // The first fallback put the English text into the current table, so this lookup finds it there
  // and logs nothing.
  EXPECT_STREQ("Only in English", EngLanguagesGetString("OnlyEnglish"));
  EXPECT_EQ(logged, DebugGetNumMessages()) << "the second lookup is silent: " << LogText();
  EXPECT_EQ(1, EngLangTokenExists("OnlyEnglish"));  // now in the current table

  // Missing from English too: reported once, then silent.
  EXPECT_STREQ("", EngLanguagesGetString("Nowhere"));
  EXPECT_STREQ("", EngLanguagesGetString("Nowhere"));
  EXPECT_EQ(1, LogCount("Token <Nowhere:0> not translated"));
  EXPECT_EQ(1, LogCount("Token <Nowhere:0> not found"));

  // Texts handed out earlier stay where they are while the table grows.
  for (int i = 0; i < 200; i++) EngLanguagesGetString(("Missing" + std::to_string(i)).c_str());
  // Callers hold on to returned pointers, so growing the table must not move or free texts already
  // handed out.
  EXPECT_STREQ("Salut", hello);

  // Back to English: its own table, no fallback needed.
  ASSERT_EQ(1, EngLanguagesSetCurrentLanguage(0));
  EXPECT_EQ(1, EngLangIsCurrentLangEnglish());
  EXPECT_STREQ("Hi", EngLanguagesGetString("Hello", 1));
  // Choosing the language that is already current counts as success; 7 is refused because only 0
  // and 1 exist.
  EXPECT_EQ(1, EngLanguagesSetCurrentLanguage(0));
  EXPECT_EQ(0, EngLanguagesSetCurrentLanguage(7));
  EXPECT_TRUE(LogCount("Bad lang num 7.") == 1);
  ASSERT_EQ(1, EngLanguagesSetCurrentLanguage(other.c_str()));
  EXPECT_STREQ("Bonjour", EngLanguagesGetString("Hello"));
}

// ---- UTF-8 -----------------------------------------------------------------------------------

TEST_F(EngLanguagesTest, Utf8ConversionTable) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
    char allocated;
  };
  // Text without a convertible character comes back untouched, euro sign included. Once one
  // character is converted a new text is built, and sequences with no 8-bit counterpart are left
  // out, so e acute, euro and "!" become "\xE9!".
  const Case cases[] = {
      {"plain ASCII", "plain", "plain", 0},
      {"e acute", "caf\xC3\xA9", "caf\xE9", 1},
      {"first and last converted", "\xC2\xA1...\xC3\xBF", "\xA1...\xFF", 1},
      {"euro sign kept", "5 \xE2\x82\xAC", "5 \xE2\x82\xAC", 0},
      {"euro sign dropped beside a conversion", "\xC3\xA9\xE2\x82\xAC!", "\xE9!", 1},
      {"no-break space not converted",
       "a\xC2\xA0"
       "b",
       "a\xC2\xA0"
       "b",
       0},
      {"soft hyphen not converted",
       "a\xC2\xAD"
       "b",
       "a\xC2\xAD"
       "b",
       0},
      {"8-bit text kept", "caf\xE9", "caf\xE9", 0},
  };
  for (const Case& c : cases) {
    // The function takes a writable char pointer, so it gets a copy with its own terminating zero.
    std::vector<char> text(c.in.begin(), c.in.end());
    text.push_back(0);
    // 9 is neither valid answer, so a 0 or 1 afterwards proves that the function set the flag.
    char allocated = 9;
    char* result = ConvertUtf8ToExtendedAscii(text.data(), &allocated);
    EXPECT_EQ(c.out, result) << c.name;
    EXPECT_EQ(c.allocated, allocated) << c.name;
    // The flag decides ownership: with 1 the caller must release the result with EngFree, with 0
    // the result is the caller's own buffer and must not be freed.
    if (allocated)
      EngFree(result, 1, "ConvertUtf8ToExtendedAscii");
    else
      EXPECT_EQ(text.data(), result) << c.name << ": the text itself";
  }
  char text[] = "caf\xC3\xA9";
  // Without a flag the caller could not learn of an allocation, so it gets its own pointer back
  // although the text holds a convertible character.
  EXPECT_EQ(text, ConvertUtf8ToExtendedAscii(text, nullptr));
  char allocated = 9;
  EXPECT_EQ(nullptr, ConvertUtf8ToExtendedAscii(nullptr, &allocated));
  EXPECT_EQ(0, allocated);

  // The table holds U+00A1 to U+00FF except U+00AD, at U+0080 + index.
  struct CharCase {
    const char* text;
    // length is the number of bytes to step over: 2 for a converted character, and 1 with index -1
    // for everything else, so a loop over a text always moves on.
    int index, length;
  };
  // C3 A9 encodes U+00E9, so its index is E9 - 80 = 69 in hex. The refused inputs include a lead
  // byte at the end of the text, a second byte that is no continuation byte, and C4 80, which is
  // U+0100 and just past the table.
  const CharCase char_cases[] = {
      {"\xC3\xA9", 0xE9 - 0x80, 2}, {"\xC2\xA1", 0x21, 2}, {"\xC2\xAC", 0x2C, 2}, {"\xC2\xAE", 0x2E, 2},
      {"\xC3\x80", 0x40, 2},        {"\xC3\xBF", 0x7F, 2}, {"\xC2\xAD", -1, 1},   {"\xC2\xA0", -1, 1},
      {"\xC2\x80", -1, 1},          {"\xC3\xC0", -1, 1},   {"\xC3", -1, 1},        {"\xC4\x80", -1, 1},
      {"\xC1\xA1", -1, 1},          {"\xE2\x82\xAC", -1, 1}, {"\xA9", -1, 1},     {"a", -1, 1},
  };
  for (const CharCase& c : char_cases) {
    int length = 0;
    EXPECT_EQ(c.index, GetExtendedAsciiCharNum(c.text, &length)) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(c.length, length) << testing::PrintToString(std::string(c.text));
  }
  EXPECT_EQ(-1, GetExtendedAsciiCharNum(nullptr, nullptr));

  // A carriage return before the line break is dropped, so "\r\n" and "\n" both become one
  // backslash and n. The result is a new text that the caller frees.
  char* escaped = EngLangChangeNewLinesToSlashNsInString("a\r\nb\nc");
  EXPECT_STREQ("a\\nb\\nc", escaped);
  EngFree(escaped, 1, "EngLangChangeNewLinesToSlashNsInString");
}

TEST_F(EngLanguagesTest, LinesAreConvertedOnlyForOtherLanguages) {
  // Both files get the same bytes, so a difference between the loaded texts can come only from the
  // language.
  const std::string utf8_line = "Word=caf\xC3\xA9\nEuro=5 \xE2\x82\xAC\n";
  std::string other = WriteTwoLanguages(utf8_line, utf8_line);
  ASSERT_EQ(1, EngLanguagesInit("CommonTexts", "English", 0));
  ASSERT_EQ(1, EngLanguagesInitFinished());
  EXPECT_STREQ("caf\xC3\xA9", EngLanguagesGetString("Word"));  // English: bytes kept
  ASSERT_EQ(1, EngLanguagesSetCurrentLanguage(other.c_str()));
  EXPECT_STREQ("caf\xE9", EngLanguagesGetString("Word"));
  EXPECT_STREQ("5 \xE2\x82\xAC", EngLanguagesGetString("Euro"));

  // A file with a UTF-8 mark is read as UTF-8 in any language.
  Write("English.txt", std::string("\xEF\xBB\xBF") + kEnglishHeader + "Word=na\xC3\xAFve\n");
  // The file was rewritten after the scan, so this switch has to read it from disk again. With the
  // mark in front even the English text is converted to 8-bit characters.
  ASSERT_EQ(1, EngLanguagesSetCurrentLanguage(0));
  EXPECT_STREQ(
      "na\xEF"
      "ve",
      EngLanguagesGetString("Word"));
}

// ---- Arguments -------------------------------------------------------------------------------

TEST_F(EngLanguagesTest, ArgumentsAreFilledIn) {
  // The cases keep only the c_str() pointer, so the string must live as long as they do.
  static const std::string hundred(100, 'x');
  LoadEnglish("Of=%2 of %1\nTwice=%1 and %1\nItems=%1 items\nNoArgs=plain\nEmpty=\n");
  struct Case {
    const char* token;
    const char* first;
    const char* second;
    int size;
    char result;
    const char* out;  // with result 0: the buffer is untouched
  };
  // The room is the buffer size less the argument lengths, and the text with its placeholders must
  // be shorter than that. "%1 items" has 8 characters: size 11 leaves 11 - 2 = 9 and passes, size
  // 10 leaves 8 and is refused. A 100-character argument with size 4 gives -96, which must not be
  // taken for a large unsigned number.
  const Case cases[] = {
      {"Of", "3", "5", 64, 1, "5 of 3"},        {"Twice", "a", nullptr, 64, 1, "a and %1"},
      {"Of", "3", nullptr, 64, 1, "%2 of 3"},  // no second argument: "%2" stays
      {"Of", "%2", "x", 64, 1, "x of %2"},     // arguments are not searched
      {"NoArgs", "x", nullptr, 64, 1, "plain"}, {"Items", "10", nullptr, 11, 1, "10 items"},
      {"Items", "10", nullptr, 10, 0, nullptr}, {"Items", hundred.c_str(), nullptr, 4, 0, nullptr},  // room below zero
      {"Empty", "x", nullptr, 64, 0, nullptr},  {"Missing", "x", nullptr, 64, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The buffer is filled with "#" and closed with a zero, so any write made by a refused call
    // shows up when it is compared with the copy in before.
    std::vector<char> buffer(static_cast<size_t>(c.size), '#');
    buffer.back() = 0;
    const std::string before(buffer.data());
    EXPECT_EQ(c.result, EngLanguagesSetStringFromTokenWith2Args(c.token, c.first, c.second, buffer.data(), c.size))
        << c.token << " " << c.size;
    EXPECT_EQ(c.out ? std::string(c.out) : before, std::string(buffer.data())) << c.token << " " << c.size;
  }
  ResetLog();
  char buffer[16] = "";
  EXPECT_EQ(0, EngLanguagesSetStringFromTokenWithArg("Items", "10", buffer, 10));
  EXPECT_EQ(1, LogCount("Lengths not ok (8 > 10 - 2 - 0)"));
  EXPECT_EQ(1, EngLanguagesSetStringFromTokenWithArg("Items", "10", buffer, sizeof(buffer)));
  EXPECT_STREQ("10 items", buffer);
  // The only argument is required here, unlike the second argument of the two-argument form, which
  // may be null.
  EXPECT_EQ(0, EngLanguagesSetStringFromTokenWithArg("Items", nullptr, buffer, sizeof(buffer)));
  EXPECT_EQ(1, LogCount("Bad parameters."));
}

// ---- The translation report ------------------------------------------------------------------

TEST_F(EngLanguagesTest, TranslationReportListsWhatIsMissingExtraAndDoubled) {
  std::string other = WriteTwoLanguages(
      "Same=same\nOnlyEnglish=Only\\nin English#Second\nMarked=Marked text\nMulti=one#two#three\n"
      "Dup=1\nDup=2\n",
      "Same=pareil\nMarked=^todo\nMulti=un\nOnlyHere=ici\\nla\nHere=x#y\nHere=z\n");
  ASSERT_EQ(1, EngLanguagesInit("CommonTexts", other.c_str(), 0));
  // The report is written during EngLanguagesInitFinished, so the log is emptied just before it
  // and read right after.
  ResetLog();
  ASSERT_EQ(1, EngLanguagesInitFinished());
  std::vector<std::string> lines;
  for (int i = 0; i < DebugGetNumMessages(); i++) lines.push_back(DebugGetMessage(i));
  // Compares whole messages, so "Dup" cannot match a longer line, and gives -1 if there is none.
  auto index_of = [&](const std::string& text) {
    for (size_t i = 0; i < lines.size(); i++)
      if (lines[i] == text) return static_cast<int>(i);
    return -1;
  };
  const char* expected_in_order[] = {
      "Checking translation...",
      "Missing texts:",
      "OnlyEnglish=Only\\nin English#Second",
      "Marked=Marked text",
      "[Multi:1]=two",
      "[Multi:2]=three",
      "Texts that don't exist:",
      "OnlyHere=ici\\nla",
      "Duplicate texts in English file:",
      "Dup",
      "Duplicate texts in translated file:",
      "Here",
      "Check complete.",
  };
  // Each expected line has to stand after the one before it, with other messages allowed in
  // between. A missing line has index -1 and fails the check, but previous is kept, so the
  // remaining lines are still compared properly.
  int previous = -1;
  for (const char* text : expected_in_order) {
    int at = index_of(text);
    EXPECT_GT(at, previous) << text << "\n" << LogText();
    if (at >= 0) previous = at;
  }
  // A token translated without any mark must not appear in the report.
  EXPECT_EQ(-1, index_of("Same=same"));
  // The translation is current again afterwards.
  EXPECT_EQ(other, EngLanguagesGetCurrentLanguageNameInEnglish());
  EXPECT_STREQ("pareil", EngLanguagesGetString("Same"));
}

TEST_F(EngLanguagesTest, SetUpOrder) {
  EXPECT_EQ(0, EngLanguagesInitFinished());
  EXPECT_EQ(1, LogCount("Not setup."));
  Write("English.txt", std::string(kEnglishHeader) + "A=a\n");
  ASSERT_EQ(1, EngLanguagesInitWithCommonTexts(nullptr, 1));
  // The init above has already added this folder. A path that is refused here, or missing as
  // below, leaves the set-up usable, and the English texts load afterwards.
  EXPECT_EQ(0, EngLanguagesAddTextsPath("CommonTexts"));
  EXPECT_EQ(1, LogCount("Path already present <CommonTexts>"));
  EXPECT_EQ(0, EngLanguagesInitAddCardsTextsPath());
  EXPECT_EQ(1, LogCount("Languages directory does not exists <CardsTexts>"));
  ASSERT_EQ(1, EngLanguagesInitFinished());
  EXPECT_STREQ("a", EngLanguagesGetString("A"));
  EXPECT_EQ(0, EngLanguagesInitAddExtraTextsPath("CommonTexts"));  // too late
  ResetLog();
  // No EngLanguagesExit comes before this, so the init itself has to drop the old texts.
  ASSERT_EQ(1, EngLanguagesInitWithCommonTexts(nullptr, 1));  // again: reported, then from scratch
  EXPECT_EQ(1, LogCount("Already setup."));
  EXPECT_EQ(0, EngLangTokenExists("A"));  // the texts come with InitFinished

  char name[64] = "";
  // The result tells whether the name was changed. An empty name becomes "English" and returns 1;
  // the same call on "English" returns 0, as there is nothing to change.
  EXPECT_EQ(1, EngLanguagesSetLangNameStringToEnglish(name, 1, 1));
  EXPECT_STREQ("English", name);
  EXPECT_EQ(1, LogCount("String empty."));
  EXPECT_EQ(0, EngLanguagesSetLangNameStringToEnglish(name, 0, 0));
  strcpy(name, "French");
  // With 1 as the second argument a name that is already set is kept, so "French" stays; with 0,
  // as below, it is replaced.
  EXPECT_EQ(0, EngLanguagesSetLangNameStringToEnglish(name, 1, 0));
  EXPECT_STREQ("French", name);
  EXPECT_EQ(1, EngLanguagesSetLangNameStringToEnglish(name, 0, 0));
  EXPECT_STREQ("English", name);
}

}  // namespace
