// Online score lists without a network: the reply grammar on byte
// fixtures, the cache file (its exact bytes, freshness on the test's wall
// clock, damaged files), the record checks and the file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngFile.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"

using scorestest::Entry;
using scorestest::ListLine;
using scorestest::ListReply;
using testsupport::FileExists;
using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Stored in the first two bytes of a cache file as F0 00; a file with another version is refused.
const EngUInt16 kVersion = 240;
const EngUInt32 kSet = 6200;

class ScoresMainTest : public scorestest::ScoresTestBase {
 protected:
  void SetUp() override {
    ScoresTestBase::SetUp();
    // The 0 before the 15 keeps the list from fetching, so UpdateIfNeeded returns 0 wherever no
    // usable cache is found.
    ASSERT_EQ(1, list_.Setup(SCORES_PROGRAM_QUOBE, kVersion, 100, kSet, SCORES_RANGE_MONTH, nullptr, 0, 15));
  }

  // Holds the message as a copy, so it stays valid when a later Take replaces the list's own text.
  // A null message becomes an empty string, and the tests cannot tell the two apart.
  struct Outcome {
    char result;
    int status;
    std::string message;
  };
  // Hands the reply over by pointer and length, as the background reader would. All calls work on
  // the same list_, so what one reply leaves behind is still there for the next.
  Outcome Take(const std::string& reply) {
    EngInternetThreadReadResult status = ENG_INTERNET_THREAD_READ_NOTHING;
    const char* message = nullptr;
    Outcome o;
    o.result = list_.TakeReply(reply.data(), static_cast<EngUInt32>(reply.size()), &status, &message);
    o.status = status;
    o.message = message ? message : "";
    return o;
  }

  // Names in list order, so a comparison checks which entries were kept and their order at once.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < list_.GetNumScores(); i++) names.push_back(list_.GetScore(i)->name);
    return names;
  }

  std::string CacheFile() { return CacheName(SCORES_PROGRAM_QUOBE, kSet, SCORES_RANGE_MONTH); }

  ScoresMain list_;
};

// ---- Reply forms ---------------------------------------------------------------------------

TEST_F(ScoresMainTest, ReplyFormsGiveTheirResultStatusAndLogLine) {
  // Ends with a newline, so rows can append further lines to it.
  const std::string two = ListReply({Entry(900, "Ann"), Entry(800, "Bob")});
  // A line that begins with a star ends the list, and what follows it is ignored; a last line
  // without its newline is dropped. Numbers missing from a version reply read as 0, as in
  // "<240,240> <0> <0>". The same message takes two forms: the log shows control characters
  // escaped, while the caller gets blanks for \x01 and \r and keeps the newline.
  struct Case {
    std::string name;
    std::string reply;
    char result;
    int status;
    int entries;  // -1: the list is not touched
    std::string logged;
    std::string message;
  } cases[] = {
      {"list", two, 1, 2, 2, "", ""},
      {"empty list", "Y \n", 1, 2, 0, "", ""},
      {"star first", "Y \n*\n" + ListLine(Entry(5, "Cy")), 1, 2, 0, "", ""},
      {"star ends the list", two + "*end\n" + ListLine(Entry(5, "Cy")), 1, 2, 2, "", ""},
      {"last line without newline", two + "700 0 0 0 7 Cy GB - 2024-05-17 L", 1, 2, 2, "", ""},
      {"server error", " X no such set\n", -1, -4, -1, "Error received: < X no such set\\n>", ""},
      {"message", " M Servers down\x01 until 5\r\n", -1, 2, -1, "Main scores message received: <Servers down\\x01 "
                                                                 "until 5\\r\\n>",
       "Servers down  until 5 \n"},
      {"out of date", " V 240 241 0\n", -1, -5, -1, "", ""},
      {"older server", " V 239 241 0\n", -1, -4, -1, "Version problem: < V 239 241 0\\n>  <239,240> <241> <0>", ""},
      {"same version", " V 240 240 0", -1, -4, -1, "Version problem", ""},
      {"version without numbers", " V 240", -1, -4, -1, "Version problem: < V 240>  <240,240> <0> <0>", ""},
      {"version of letters", " V abc def ghi", -1, -4, -1, "Version problem", ""},
      {"unknown", "Zzz", -1, -4, -1, "Invalid data received: <Zzz>", ""},
      {"carriage return", "Y \r\n" + ListLine(Entry(5, "Cy")), -1, -4, -1, "Invalid data received: <Y \\r\\n5", ""},
      {"no blank", "QA\n", -1, -4, -1, "Invalid data received: <QA\\n>", ""},
      {"two bytes", "Y ", -1, -2, -1, "No data received", ""},
      {"empty", "", -1, -2, -1, "No data received", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    // An earlier list that only a list reply replaces.
    ASSERT_EQ(1, Take(ListReply({Entry(1, "Old")})).result);
    Outcome o = Take(c.reply);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.message, c.message);
    // With -1 the entry "Old" must still be the only one; a refused reply may not clear the list.
    EXPECT_EQ(list_.GetNumScores(), c.entries < 0 ? 1 : c.entries);
    if (!c.logged.empty()) {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
    }
    EXPECT_FALSE(list_.IsUpdating());
  }
}

TEST_F(ScoresMainTest, AListEndedAtOnceIsCachedEmpty) {
  ASSERT_EQ(1, Take(ListReply({Entry(1, "Old")})).result);
  // The line after the star is well formed, so only the star can keep "Cy" out.
  Outcome o = Take("Y \n*\n" + ListLine(Entry(5, "Cy")));
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(list_.GetNumScores(), 0);
  std::string cached = ReadFile(CacheFile());
  ASSERT_EQ(cached.size(), static_cast<size_t>(SCORES_CACHE_HEADER_SIZE));
  // The header is 22 bytes long and its last four, from offset 18, hold the number of entries.
  // Zero there, with no record behind it, is a cached empty list and not a missing cache.
  EXPECT_EQ(cached.substr(18), std::string(4, '\0'));
}

TEST_F(ScoresMainTest, ServerTextInTheLogIsCutAndEscaped) {
  // Error text is cut at 128 characters: " X " takes three, which leaves 125 of the 300 letters
  // before the " ...".
  Take(" X " + std::string(300, 'e') + "\n");
  EXPECT_TRUE(LogHas("Error received: < X " + std::string(125, 'e') + " ...>")) << LogText();
  ResetLog();
  // A raw newline would let the server start a line of its own in the log, and a raw escape could
  // drive a terminal. Both must come out as visible text.
  Take(" X \x1b[31mred\nFAKE LOG LINE\t\x7f");
  EXPECT_TRUE(LogHas("Error received: < X \\x1B[31mred\\nFAKE LOG LINE\\t\\x7F>")) << LogText();
  EXPECT_EQ(LogText().find('\x1b'), std::string::npos);
  // The version and invalid-reply lines show at most 64 characters.
  ResetLog();
  // The Q and 63 of the 100 letters make up the 64.
  Take("Q" + std::string(100, 'q'));
  EXPECT_TRUE(LogHas("Invalid data received: <Q" + std::string(63, 'q') + " ...>")) << LogText();
}

TEST_F(ScoresMainTest, ListEntriesAreReadFieldByField) {
  // Values at or near the limits of their fields: 4000000000 fits v3 only as an unsigned number,
  // 65535 is the highest uid, and v4 carries 3 in its upper and 9 in its lower 16 bits.
  ScoresScore full = Entry(123456, "Ann Lee", "UK", 65535, "txt", 2023, 12, 31, 'W');
  full.v2 = -17;
  full.v3 = 4000000000u;
  full.v4 = (3u << 16) + 9;
  ASSERT_EQ(1, Take(ListReply({full})).result);
  ASSERT_EQ(list_.GetNumScores(), 1);
  const ScoresScore* s = list_.GetScore(0);
  EXPECT_EQ(s->v1, 123456);
  EXPECT_EQ(s->v2, -17);
  EXPECT_EQ(s->v3, 4000000000u);
  EXPECT_EQ(s->v4, (3u << 16) + 9);
  EXPECT_EQ(s->uid, 65535);
  EXPECT_STREQ(s->name, "Ann Lee");  // sent as "Ann_Lee"
  EXPECT_STREQ(s->country, "UK");
  EXPECT_STREQ(s->text, "txt");
  EXPECT_EQ(s->date.year, 2023);
  EXPECT_EQ(s->date.month, 12);
  EXPECT_EQ(s->date.day, 31);
  EXPECT_EQ(s->platform, 'W');
  // f1 to f4 are not part of a list line, so they have to be zeroed and not left as they happen to
  // be in memory.
  EXPECT_EQ(s->f1 + s->f2 + s->f3 + s->f4, 0);
}

TEST_F(ScoresMainTest, BadLinesAreSkippedAndTheRestKept) {
  // The ten fields of a line are separated by exactly nine blanks; two blanks in a row therefore
  // mean an empty field.
  const std::string good = "500 0 0 0 7 Good GB - 2024-05-17 L\n";
  // Only a line that cannot be split into its fields is logged as invalid: one with eight blanks,
  // or an empty one. A line that splits but holds a bad value is dropped without that log line.
  // The lengths leave room for a terminator: 32 bytes of name hold 31 characters, 20 bytes of text
  // hold 19. The numbers step just past their types: 2147483648 for v1, 4294967296 for v4.
  struct Case {
    std::string name;
    std::string line;
    bool logged;  // "Invalid line received"
  } cases[] = {
      {"name of 32", "400 0 0 0 7 " + std::string(32, 'n') + " GB - 2024-05-17 L\n", false},
      {"text of 20", "400 0 0 0 7 Bad GB " + std::string(20, 't') + " 2024-05-17 L\n", false},
      {"empty name", "400 0 0 0 7  GB - 2024-05-17 L\n", false},
      {"empty text", "400 0 0 0 7 Bad GB  2024-05-17 L\n", false},
      {"date of 9", "400 0 0 0 7 Bad GB - 2024-5-17 L\n", false},
      {"year 1999", "400 0 0 0 7 Bad GB - 1999-05-17 L\n", false},
      {"month 13", "400 0 0 0 7 Bad GB - 2024-13-17 L\n", false},
      {"day 0", "400 0 0 0 7 Bad GB - 2024-05-00 L\n", false},
      {"day 32", "400 0 0 0 7 Bad GB - 2024-05-32 L\n", false},
      {"letters in the date", "400 0 0 0 7 Bad GB - 2024-0a-17 L\n", false},
      {"uid 0", "400 0 0 0 0 Bad GB - 2024-05-17 L\n", false},
      {"uid 70000", "400 0 0 0 70000 Bad GB - 2024-05-17 L\n", false},
      {"unknown country", "400 0 0 0 7 Bad ZZ - 2024-05-17 L\n", false},
      {"country of one", "400 0 0 0 7 Bad G - 2024-05-17 L\n", false},
      {"negative v1", "-400 0 0 0 7 Bad GB - 2024-05-17 L\n", false},
      {"overlong v1", "99999999999 0 0 0 7 Bad GB - 2024-05-17 L\n", false},
      {"v1 past 32 bits", "2147483648 0 0 0 7 Bad GB - 2024-05-17 L\n", false},
      {"negative v3", "400 0 -1 0 7 Bad GB - 2024-05-17 L\n", false},
      {"v4 past 32 bits", "400 0 0 4294967296 7 Bad GB - 2024-05-17 L\n", false},
      {"plus sign", "+400 0 0 0 7 Bad GB - 2024-05-17 L\n", false},
      {"eight blanks", "400 0 0 0 7 Bad GB - 2024-05-17\n", true},
      {"empty line", "\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    // The bad line stands between two good ones, so the test also shows that reading goes on at
    // the right place after it.
    Outcome o = Take("Y \n" + good + c.line + "300 0 0 0 7 Also GB - 2024-05-17 L\n");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Good", "Also"}));
    EXPECT_EQ(LogCount("Invalid line received"), c.logged ? 1 : 0) << LogText();
  }
}

TEST_F(ScoresMainTest, LinesThatPassTheirChecks) {
  // The accepted side of the limits above. The date is read by position, so its separators may be
  // anything, and a carriage return behind the platform letter does no harm. A v1 of 0 may be
  // listed, although ScoresMainIsScoreValid refuses it for a record to be submitted.
  struct Case {
    std::string name;
    std::string line;
    std::string stored_name;
  } cases[] = {
      {"any date separators", "400 0 0 0 7 Sep GB - 2024/05x17 L\n", "Sep"},
      {"name of 31", "400 0 0 0 7 " + std::string(31, 'n') + " GB - 2024-05-17 L\n", std::string(31, 'n')},
      {"text of 19", "400 0 0 0 7 Txt GB " + std::string(19, 't') + " 2024-05-17 L\n", "Txt"},
      {"country field longer than two", "400 0 0 0 7 Cc GBR - 2024-05-17 L\n", "Cc"},
      {"v1 zero", "0 0 0 0 7 Zero GB - 2024-05-17 L\n", "Zero"},
      {"uid 65535", "400 0 0 0 65535 Max GB - 2024-05-17 L\n", "Max"},
      {"carriage return before the newline", "400 0 0 0 7 Cr GB - 2024-05-17 L\r\n", "Cr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Take("Y \n" + c.line).result, 1);
    EXPECT_EQ(Names(), std::vector<std::string>{c.stored_name});
  }
}

// A filter returns nonzero for an entry to keep.
char KeepEven(ScoresScore* s) { return s->v1 % 2 == 0; }

TEST_F(ScoresMainTest, FilterCapitalsAndTheListSize) {
  std::vector<ScoresScore> entries;
  // v1 runs from 1000 down to 881, so even and odd values alternate and KeepEven takes every
  // second entry.
  for (int i = 0; i < 120; i++) entries.push_back(Entry(1000 - i, ("ann " + std::to_string(i)).c_str()));

  // At most max-scores entries are read.
  Take(ListReply(entries));
  EXPECT_EQ(list_.GetNumScores(), 100);

  ScoresMain filtered;
  ASSERT_EQ(1, filtered.Setup(SCORES_PROGRAM_QUOBE, kVersion, 10, kSet, SCORES_RANGE_DAY, KeepEven, 0, 15));
  filtered.UseAllCaps();
  std::string reply = ListReply(entries);
  // The filter must act before the limit of 10 counts. Entries 0, 2, ... 18 then fill the list;
  // counting first would leave only the five even ones among the first ten.
  ASSERT_EQ(1, filtered.TakeReply(reply.data(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr));
  ASSERT_EQ(filtered.GetNumScores(), 10);
  for (int i = 0; i < 10; i++) {
    // Place i holds entry 2 * i of the reply: the last one, i = 9, has v1 982 and the name "ANN
    // 18".
    EXPECT_EQ(filtered.GetScore(i)->v1, 1000 - 2 * i);
    EXPECT_EQ(std::string(filtered.GetScore(i)->name), "ANN " + std::to_string(2 * i));
  }
  // The cache holds what the list holds.
  std::string cached = ReadFile(CacheName(SCORES_PROGRAM_QUOBE, kSet, SCORES_RANGE_DAY));
  // 22 bytes of header and ten records of 88 bytes: 902 bytes. The entries that were filtered out
  // and the small letters do not reach the file.
  ASSERT_EQ(cached.size(), SCORES_CACHE_HEADER_SIZE + 10 * sizeof(ScoresScore));
  // The name starts at byte 26 of a record. Building the string from a pointer stops at the
  // terminator inside the name field.
  EXPECT_EQ(std::string(cached.data() + SCORES_CACHE_HEADER_SIZE + 26), "ANN 0");
}

TEST_F(ScoresMainTest, AFullReplyCutAtItsLimitKeepsItsCompleteLines) {
  std::vector<ScoresScore> entries;
  for (int i = 0; i < 600; i++) entries.push_back(Entry(100000 - i, ("Player" + std::to_string(i)).c_str()));
  std::string reply = ListReply(entries);
  // Makes sure that the reply is long enough for the cut below to take something away.
  ASSERT_GT(reply.size(), 20000u);
  // What the background reader keeps of it.
  std::string cut = reply.substr(0, SCORES_REPLY_SIZE - 1);
  ScoresMain big;
  // Room for 1000 entries with only 600 sent, so the cut alone decides how many arrive.
  ASSERT_EQ(1, big.Setup(SCORES_PROGRAM_TEST, kVersion, 1000, kSet, SCORES_RANGE_ALL_TIME, nullptr, 0, 15));
  EXPECT_EQ(1, big.TakeReply(cut.data(), static_cast<EngUInt32>(cut.size()), nullptr, nullptr));
  // What lies behind the last newline is the start of a cut line and must not become an entry,
  // however complete it may look.
  size_t complete = cut.rfind('\n');
  int lines = 0;
  for (size_t i = 3; i <= complete; i++) lines += cut[i] == '\n';
  EXPECT_EQ(big.GetNumScores(), lines);
  // The players are numbered from 0, so the last complete line is player lines - 1. This catches a
  // line lost in the middle, which would shift the numbers.
  EXPECT_STREQ(big.GetScore(lines - 1)->name, ("Player" + std::to_string(lines - 1)).c_str());
}

// ---- Cache file ----------------------------------------------------------------------------

// Writes a little-endian value of `n` bytes at `offset`.
void Put(std::string* bytes, size_t offset, EngUInt64 value, int n) {
  // Growing fills with zeros, so bytes skipped between two fields, such as 8 and 9 of the header,
  // are zero without being written.
  if (bytes->size() < offset + n) bytes->resize(offset + n, '\0');
  // The low byte goes first: 240 in two bytes becomes F0 00. Negative values are cast to 32 bits
  // by the callers, so a count of -1 becomes four bytes FF.
  for (int i = 0; i < n; i++) (*bytes)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

void PutText(std::string* bytes, size_t offset, const std::string& text) {
  if (bytes->size() < offset + text.size()) bytes->resize(offset + text.size(), '\0');
  // Replaces as many bytes as it writes, so later fields keep their offsets. It adds no
  // terminator; that is whatever zero byte follows. A name of 32 characters fills its field and
  // has none.
  bytes->replace(offset, text.size(), text);
}

// A cache file of game version `version`, written at the date and time
// given, with `count` in its header and these records.
std::string CacheBytes(EngUInt16 version, int year, int month, int day, int hours, int minutes, EngInt32 count,
                       const std::vector<std::string>& records) {
  // Layout: version at 0, year at 2, month at 6, day at 7, hours at 10, minutes at 14, seconds at
  // 15 and the count at 18. Bytes 8, 9, 16 and 17 are gaps that stay zero.
  std::string b;
  Put(&b, 0, version, 2);
  Put(&b, 2, static_cast<EngUInt32>(year), 4);
  Put(&b, 6, static_cast<EngUInt32>(month), 1);
  Put(&b, 7, static_cast<EngUInt32>(day), 1);
  Put(&b, 10, static_cast<EngUInt32>(hours), 4);
  Put(&b, 14, static_cast<EngUInt32>(minutes), 1);
  // The seconds are always 30; the callers choose only hours and minutes.
  Put(&b, 15, 30, 1);
  // Taken as given and not from the number of records, so a test can make the two disagree. It
  // ends the header at 22 bytes, where the first record begins.
  Put(&b, 18, static_cast<EngUInt32>(count), 4);
  for (const std::string& r : records) b += r;
  return b;
}

// One 88-byte record, field by field at its offsets.
std::string RecordBytes(EngInt32 v1, EngUInt16 uid, const std::string& name, const std::string& country = "GB",
                        int f1 = 0) {
  // Starts as zeros, which supply the terminators and the gaps at 22, 23, 86 and 87. The text
  // fields follow one another directly: name in 26 to 57, country in 58 to 60, text in 61 to 80.
  std::string r(88, '\0');
  Put(&r, 0, static_cast<EngUInt32>(v1), 4);
  Put(&r, 4, static_cast<EngUInt32>(-3), 4);
  Put(&r, 8, 70000, 4);
  Put(&r, 12, 0x00030009, 4);
  Put(&r, 16, 2024, 4);
  // 29 February 2024, a date that is valid only because 2024 is a leap year.
  Put(&r, 20, 2, 1);
  Put(&r, 21, 29, 1);
  Put(&r, 24, uid, 2);
  PutText(&r, 26, name);
  PutText(&r, 58, country);
  PutText(&r, 61, "hi");
  Put(&r, 81, 'L', 1);
  Put(&r, 82, static_cast<EngUInt32>(f1), 1);
  // f4, the last of the four digits at 82 to 85; 9 is the highest value a digit may have.
  Put(&r, 85, 9, 1);
  return r;
}

TEST_F(ScoresMainTest, CacheFileBytesAreExact) {
  // Written at 2024-05-17 12:00:30 (the test's clock).
  std::string golden = CacheBytes(kVersion, 2024, 5, 17, 12, 0, 2, {RecordBytes(900, 7, "ANN"), RecordBytes(5, 65535, "Z")});
  golden[15] = 30;
  WriteFile(CacheFile(), golden);
  EngMainUpdateCurrentTime();
  // The 1 forces the look at once; 2 means that the list came from the file.
  EXPECT_EQ(2, list_.UpdateIfNeeded(1));
  ASSERT_EQ(list_.GetNumScores(), 2);
  const ScoresScore* s = list_.GetScore(0);
  EXPECT_EQ(s->v1, 900);
  EXPECT_EQ(s->v2, -3);
  EXPECT_EQ(s->v3, 70000u);
  EXPECT_EQ(s->v4, 0x00030009u);
  EXPECT_EQ(s->date.year, 2024);
  EXPECT_EQ(s->date.month, 2);
  EXPECT_EQ(s->date.day, 29);
  EXPECT_EQ(s->uid, 7);
  EXPECT_STREQ(s->name, "ANN");
  EXPECT_STREQ(s->country, "GB");
  EXPECT_STREQ(s->text, "hi");
  EXPECT_EQ(s->platform, 'L');
  EXPECT_EQ(s->f4, 9);
  EXPECT_EQ(list_.GetScore(1)->uid, 65535);

  // Written back at the same moment: the same bytes.
  EngMiscDateAndTime now = {{2024, 5, 17}, {12, 0, 30}};
  // Reading and writing must agree byte for byte, gaps included, so a gap left unset in a header
  // or record would fail here even when the fields are right.
  EXPECT_TRUE(list_.MakeCacheData(&now) == golden);
}

// The table walks one file past the 15-minute limit in both directions. Age counts in whole
// minutes: 14 minutes 59 seconds is still 14, which leaves 15 - 14 = 1 minute, so 60 seconds and
// not 1. At exactly 15 the list is used, the next update is due at once and the file goes. Older
// files and files from the future are refused but stay on disk.
TEST_F(ScoresMainTest, CacheFreshnessOnTheWallClock) {
  // The cache says 12:00 on 2024-05-17; the clock moves.
  struct Case {
    std::string name;
    EngInt64 clock_offset;  // seconds after 12:00:00
    char result;
    bool file_kept;
    double next_update_in;  // seconds, when used
  } cases[] = {
      {"just written", 0, 2, true, 15 * 60},
      {"five minutes old", 5 * 60, 2, true, 10 * 60},
      {"fourteen minutes old", 14 * 60 + 59, 2, true, 60},
      {"exactly fifteen minutes old: used once, then deleted", 15 * 60, 2, false, 0},
      {"sixteen minutes old", 16 * 60, 0, true, 0},
      {"written a minute in the future", -60, 0, true, 0},
      {"written a day in the future", -24 * 3600, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again for each row, since one of them deletes it.
    WriteFile(CacheFile(), CacheBytes(kVersion, 2024, 5, 17, 12, 0, 1, {RecordBytes(900, 7, "ANN")}));
    scorestest::FakeWallClock() = scorestest::kTestNow + c.clock_offset;
    // A new list each time, because a list that has loaded its cache carries its own next update
    // time.
    ScoresMain list;
    ASSERT_EQ(1, list.Setup(SCORES_PROGRAM_QUOBE, kVersion, 100, kSet, SCORES_RANGE_MONTH, nullptr, 0, 15));
    double now = EngMainUpdateCurrentTime();
    EXPECT_EQ(list.UpdateIfNeeded(1), c.result);
    EXPECT_EQ(list.GetNumScores(), c.result == 2 ? 1 : 0);
    EXPECT_EQ(FileExists(CacheFile()), c.file_kept);
    if (c.result == 2) {
      // Both times come from the same clock as the value EngMainUpdateCurrentTime returned, so the
      // wait is their difference: 600 seconds for a file five minutes old.
      EXPECT_NEAR(list.GetNextUpdateTime() - now, c.next_update_in, 0.01);
    }
  }
}

TEST_F(ScoresMainTest, UnusableCacheFilesAreRefusedWithTheListLeftEmpty) {
  std::vector<std::string> two = {RecordBytes(900, 7, "ANN"), RecordBytes(800, 8, "BOB")};
  // As many records as the list's maximum, so the file is complete and only the count of 100 can
  // be the reason to refuse it: a cached count has to be below the maximum.
  std::vector<std::string> hundred(100, RecordBytes(900, 7, "ANN"));
  // Each row spoils one thing. The count of 3 promises more than the two records present. The cut
  // record leaves the header, one whole record and 40 bytes of the second, 150 bytes in all; the
  // cut header has 21 of its 22 bytes.
  struct Case {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"other game version", CacheBytes(239, 2024, 5, 17, 12, 0, 2, two)},
      {"count of max scores", CacheBytes(kVersion, 2024, 5, 17, 12, 0, 100, hundred)},
      {"negative count", CacheBytes(kVersion, 2024, 5, 17, 12, 0, -1, two)},
      {"short read", CacheBytes(kVersion, 2024, 5, 17, 12, 0, 3, two)},
      {"record cut", CacheBytes(kVersion, 2024, 5, 17, 12, 0, 2, two).substr(0, 22 + 88 + 40)},
      {"header cut", CacheBytes(kVersion, 2024, 5, 17, 12, 0, 0, {}).substr(0, 21)},
      {"empty file", ""},
      {"month 13", CacheBytes(kVersion, 2024, 13, 17, 12, 0, 2, two)},
      {"hour 24", CacheBytes(kVersion, 2024, 5, 17, 24, 0, 2, two)},
      {"year far ahead", CacheBytes(kVersion, 100000, 5, 17, 12, 0, 2, two)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(CacheFile(), c.bytes);
    ScoresMain list;
    ASSERT_EQ(1, list.Setup(SCORES_PROGRAM_QUOBE, kVersion, 100, kSet, SCORES_RANGE_MONTH, nullptr, 0, 15));
    EngMainUpdateCurrentTime();
    EXPECT_EQ(list.UpdateIfNeeded(1), 0);
    // Nothing may be left over from a file that fails halfway: the first record of "record cut" is
    // good and still must not show.
    EXPECT_EQ(list.GetNumScores(), 0);
    EXPECT_EQ(list.GetScoresList(0), nullptr);
  }
}

TEST_F(ScoresMainTest, DamagedRecordsAreSkippedAndTerminated) {
  // Fills the name field to its last byte. Read as a C string, it would run on into the country
  // behind it.
  std::string unterminated = RecordBytes(700, 9, std::string(32, 'U'));
  // Three letters take up the whole country field, so again no terminator is left.
  std::string no_country_end = RecordBytes(600, 9, "Cc", "GBX");
  std::string late_text = RecordBytes(650, 9, "Late");
  PutText(&late_text, 61, std::string(20, 't'));  // text without its terminator
  // Besides the three unterminated records, one has uid 0, one an unknown country and one a digit
  // of 10. Unlike a damaged header, a damaged record costs only itself, so the first and the last
  // remain.
  std::vector<std::string> records = {
      RecordBytes(900, 7, "ANN"),    RecordBytes(850, 0, "NOUID"), unterminated, no_country_end, late_text,
      RecordBytes(800, 7, "BAD", "ZZ"), RecordBytes(750, 7, "DIGIT", "GB", 10), RecordBytes(500, 8, "BOB"),
  };
  // Bytes behind a terminator are not carried along.
  PutText(&records[7], 26 + 4, "hidden");
  WriteFile(CacheFile(), CacheBytes(kVersion, 2024, 5, 17, 12, 0, static_cast<EngInt32>(records.size()), records));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(list_.UpdateIfNeeded(1), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ANN", "BOB"}));
  const ScoresScore* bob = list_.GetScore(1);
  // Reads the whole field, since a string comparison stops at index 3 and would miss what lies
  // behind it. Leftovers there would be written back into the next cache file.
  for (size_t i = 4; i < sizeof(bob->name); i++) EXPECT_EQ(bob->name[i], 0) << i;
}

TEST_F(ScoresMainTest, ControlCharactersInNamesShowAsBlanks) {
  // From a list reply and from a cache file: the names reach the screen.
  struct Case {
    std::string name;
    std::string sent;
    std::string shown;
  } cases[] = {
      {"escape sequence", "A\x1b[2Jb", "A [2Jb"},
      {"tab, delete and bell", "T\tD\x7f\a", "T D  "},
      {"carriage return", "Cr\rX", "Cr X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(1, Take("Y \n400 0 0 0 7 " + c.sent + " GB - 2024-05-17 L\n").result);
    EXPECT_EQ(Names(), std::vector<std::string>{c.shown}) << "from the reply";

    // A line feed can only come from a cache file.
    WriteFile(CacheFile(), CacheBytes(kVersion, 2024, 5, 17, 12, 0, 1, {RecordBytes(900, 7, c.sent + "\n!")}));
    // list_ still holds the names from the reply; a separate list shows only what the file gave.
    ScoresMain cached;
    ASSERT_EQ(1, cached.Setup(SCORES_PROGRAM_QUOBE, kVersion, 100, kSet, SCORES_RANGE_MONTH, nullptr, 0, 15));
    EngMainUpdateCurrentTime();
    ASSERT_EQ(cached.UpdateIfNeeded(1), 2);
    ASSERT_EQ(cached.GetNumScores(), 1);
    EXPECT_EQ(std::string(cached.GetScore(0)->name), c.shown + " !") << "from the cache";
  }
}

TEST_F(ScoresMainTest, TheTestProgramNeverReadsOrWritesACache) {
  ScoresMain test_list;
  ASSERT_EQ(1, test_list.Setup(SCORES_PROGRAM_TEST, kVersion, 100, kSet, SCORES_RANGE_MONTH, nullptr, 0, 15));
  std::string name = test_list.GetCacheFileName();
  EXPECT_EQ(name, ScoresFolder() + "/ScoresMainTest.sco");
  // The same bytes are accepted for the other program, as the freshness test shows, so the 0 below
  // is due to the program and not to the file.
  WriteFile(name, CacheBytes(kVersion, 2024, 5, 17, 12, 0, 1, {RecordBytes(900, 7, "ANN")}));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(test_list.UpdateIfNeeded(1), 0);
  std::string reply = ListReply({Entry(5, "Cy")});
  EXPECT_EQ(1, test_list.TakeReply(reply.data(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr));
  // The reply was accepted, yet the file still has its planted contents.
  EXPECT_EQ(ReadFile(name), CacheBytes(kVersion, 2024, 5, 17, 12, 0, 1, {RecordBytes(900, 7, "ANN")}));
}

TEST_F(ScoresMainTest, AReceivedListIsCachedAndReadBack) {
  ASSERT_EQ(1, Take(ListReply({Entry(900, "Ann Lee", "US", 3), Entry(800, "Bob")})).result);
  ScoresMain again;
  ASSERT_EQ(1, again.Setup(SCORES_PROGRAM_QUOBE, kVersion, 100, kSet, SCORES_RANGE_MONTH, nullptr, 0, 15));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(again.UpdateIfNeeded(1), 2);
  ASSERT_EQ(again.GetNumScores(), 2);
  // Compares whole records, gaps and bytes behind terminators included, so both ways of filling
  // one must zero what they do not use.
  EXPECT_EQ(0, memcmp(again.GetScore(0), list_.GetScore(0), sizeof(ScoresScore)));
  EXPECT_EQ(0, memcmp(again.GetScore(1), list_.GetScore(1), sizeof(ScoresScore)));
  // The first look without force only schedules one.
  ScoresMain later;
  ASSERT_EQ(1, later.Setup(SCORES_PROGRAM_QUOBE, kVersion, 100, kSet, SCORES_RANGE_MONTH, nullptr, 0, 15));
  double now = EngMainUpdateCurrentTime();
  EXPECT_EQ(later.UpdateIfNeeded(0), 0);
  // Without force the first call sets the next look 0.2 seconds ahead and returns 0, even though a
  // usable cache is there.
  EXPECT_NEAR(later.GetNextUpdateTime(), now + 0.2, 0.05);
  EXPECT_EQ(later.UpdateIfNeeded(0), 0);
  // A real wait, 250 milliseconds against the 200 scheduled: this time moves on by itself while
  // the fake wall clock stands still. It still has to be refreshed before the next call sees it.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(later.UpdateIfNeeded(0), 2);
}

// ---- Record checks, numbers, names, set-up --------------------------------------------------

TEST_F(ScoresMainTest, SubmittableRecords) {
  // The other rows change one field of this record, so the changed field alone decides. The date
  // is a leap day, which makes 30 February a test of the month's length.
  ScoresScore good = Entry(1, "Ann", "GB", 1, "", 2024, 2, 29);
  // The log lines carry the values that were refused: v1, v2, name and uid after IE_IS, the four
  // digits after IS_IF. The platform counts only when check_platform is set; '?' is character 63.
  // A name without a terminator is valid.
  struct Case {
    std::string name;
    ScoresScore score;
    char check_platform;
    char valid;
    std::string logged;
  } cases[] = {
      {"good", good, 1, 1, ""},
      {"v1 0", [&] { ScoresScore s = good; s.v1 = 0; return s; }(), 0, 0, "IE_IS [0 0 Ann 1]"},
      {"v2 -1", [&] { ScoresScore s = good; s.v2 = -1; return s; }(), 0, 0, "IE_IS [1 -1 Ann 1]"},
      {"no name", [&] { ScoresScore s = good; s.name[0] = 0; return s; }(), 0, 0, "IE_IS [1 0  1]"},
      {"uid 0", [&] { ScoresScore s = good; s.uid = 0; return s; }(), 0, 0, "IE_IS [1 0 Ann 0]"},
      {"digit 10", [&] { ScoresScore s = good; s.f3 = 10; return s; }(), 0, 0, "IS_IF [0 0 10 0]"},
      {"30 February", [&] { ScoresScore s = good; s.date.day = 30; return s; }(), 0, 0, "Invalid day 30"},
      {"bad platform unchecked", [&] { ScoresScore s = good; s.platform = '?'; return s; }(), 0, 1, ""},
      {"bad platform checked", [&] { ScoresScore s = good; s.platform = '?'; return s; }(), 1, 0,
       "Invalid platform '63'."},
      {"unterminated name", [&] { ScoresScore s = good; memset(s.name, 'N', sizeof(s.name)); return s; }(), 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    EXPECT_EQ(ScoresMainIsScoreValid(&c.score, c.check_platform), c.valid);
    if (!c.logged.empty()) {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
    }
  }
  // A null record is refused and logged, not read.
  EXPECT_EQ(ScoresMainIsScoreValid(nullptr, 0), 0);
  EXPECT_TRUE(LogHas("Bad parameters."));
}

TEST_F(ScoresMainTest, DecimalNumbers) {
  // Both limits are part of the range, and the whole text has to be a number: blanks, a plus sign,
  // a lone minus or a trailing letter make it fail. The 24-digit row checks that a number too long
  // for 64 bits is refused and does not wrap round into the range.
  struct Case {
    std::string text;
    EngInt64 min, max;
    char ok;
    EngInt64 value;
  } cases[] = {
      {"0", 0, 10, 1, 0},          {"10", 0, 10, 1, 10},       {"11", 0, 10, 0, 0},
      {"-1", 0, 10, 0, 0},         {"-1", -5, 10, 1, -1},      {"-", -5, 10, 0, 0},
      {"", 0, 10, 0, 0},           {"1a", 0, 10, 0, 0},        {" 1", 0, 10, 0, 0},
      {"+1", 0, 10, 0, 0},         {"4294967295", 0, 0xffffffffLL, 1, 0xffffffffLL},
      {"4294967296", 0, 0xffffffffLL, 0, 0},
      {"-2147483648", -0x80000000LL, 0x7fffffffLL, 1, -0x80000000LL},
      {"999999999999999999999999", 0, 0x7fffffffLL, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A value that no row expects, so it shows that a failed call leaves the result untouched.
    EngInt64 value = 77;
    EXPECT_EQ(ScoresMainParseDecimal(c.text.data(), c.text.size(), c.min, c.max, &value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 77);
  }
}

TEST_F(ScoresMainTest, FileNamesSetUpAndGetters) {
  // The name is made of program, set and one letter for the range: A for all time, D for a day, M
  // for a month. The game version is not in it.
  EXPECT_EQ(CacheName(50, 5100, SCORES_RANGE_ALL_TIME), ScoresFolder() + "/Scores_50_5100_A.sco");
  EXPECT_EQ(CacheName(50, 7300, SCORES_RANGE_DAY), ScoresFolder() + "/Scores_50_7300_D.sco");
  EXPECT_EQ(std::string(list_.GetCacheFileName()), ScoresFolder() + "/Scores_50_6200_M.sco");
  // Too small for the path. The call must return 0 and leave an empty string, not the beginning of
  // a name that might be taken for a file.
  char small[8];
  EXPECT_EQ(ScoresMain_GetFileName(50, 5100, SCORES_RANGE_YEAR, small, sizeof(small)), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(ScoresMain_GetFileName(50, 5100, SCORES_RANGE_YEAR, small, 1), 0);
  EXPECT_TRUE(LogHas("Bad parameters."));

  // Each row has one bad argument: program 0, version 0, maximum 0, a range above and one below
  // the known ones, and a refresh time of 0. The range is an int here so that it can hold the bad
  // values until the cast.
  struct Case {
    ScoresProgram program;
    EngUInt16 version;
    EngInt32 max;
    int range;
    EngUInt32 refresh;
  } refused[] = {{0, 240, 100, 1, 15}, {50, 0, 100, 1, 15}, {50, 240, 0, 1, 15}, {50, 240, 100, 5, 15},
                 {50, 240, 100, -1, 15}, {50, 240, 100, 1, 0}};
  for (const Case& c : refused) {
    ScoresMain list;
    ResetLog();
    EXPECT_EQ(list.Setup(c.program, c.version, c.max, 1, static_cast<ScoresRange>(c.range), nullptr, 1, c.refresh), 0);
    EXPECT_FALSE(list.IsSetup());
    EXPECT_TRUE(LogHas("Bad parameters."));
    // After a refused Setup the list may still be called, but it only logs and returns 0.
    EXPECT_EQ(list.UpdateIfNeeded(1), 0);
    EXPECT_TRUE(LogHas("Not setup."));
  }

  Take(ListReply({Entry(9, "A"), Entry(8, "B")}));
  ResetLog();
  EXPECT_EQ(list_.GetScore(2), nullptr);
  // The log line gives the index asked for and, in brackets, the number of entries: valid indexes
  // are 0 to count - 1.
  EXPECT_TRUE(LogHas("Bad num 2 (2)"));
  EXPECT_EQ(list_.GetScore(-1), nullptr);
  // Deleting an entry moves the later ones up; only entries of the list
  // can be deleted.
  Take(ListReply({Entry(9, "A"), Entry(8, "B"), Entry(7, "C")}));
  // Same contents as the second entry but at another address: DeleteScore goes by the pointer, not
  // by the values.
  ScoresScore outside = Entry(8, "B");
  EXPECT_EQ(list_.DeleteScore(&outside), 0);
  EXPECT_EQ(list_.DeleteScore(nullptr), 0);
  // One past the last of three entries, an address just outside the list.
  EXPECT_EQ(list_.DeleteScore(list_.GetScoresList(0) + 3), 0);
  EXPECT_EQ(list_.DeleteScore(list_.GetScore(1)), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
  // C has moved up to index 1. Pointers from before a deletion may now show another entry, so each
  // call asks for its entry again.
  EXPECT_EQ(list_.DeleteScore(list_.GetScore(1)), 1);
  EXPECT_EQ(list_.DeleteScore(list_.GetScore(0)), 1);
  EXPECT_EQ(list_.GetNumScores(), 0);
  Take("Y \n");
  ResetLog();
  EXPECT_EQ(list_.GetScoresList(1), nullptr);
  EXPECT_TRUE(LogHas("No scores"));
}

}  // namespace
