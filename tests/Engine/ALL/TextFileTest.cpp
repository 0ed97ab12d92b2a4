// Text files: encoding detection, line reading over every line end and
// buffer size, UTF-8 decoding, the writers' bytes, appending, data blocks,
// errors and programming errors.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EngDebug.h"
#include "EngMisc.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "TextFile.h"

using testsupport::Has;
using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;

namespace {

// Writes small files into a temporary folder, runs TextFile over them and compares lines, bytes,
// return codes and log text with fixed expectations. Read tests build their input with Bytes or
// Encode and mostly go through ReadAll, which opens, reads to the end and closes; write tests
// close or flush the TextFile before reading the raw bytes back, since output is buffered. The
// fixture's log is shared state: a test that counts messages calls ResetLog before each case. Line
// blocks belong to the test, which passes a null pointer first, lets later calls reuse the block
// and frees it once.
class TextFileTest : public ::testing::Test {
 protected:
  // Starts each test with an empty log, so LogHas and LogCount cannot match messages left by an
  // earlier test in the same process.
  void SetUp() override { ResetLog(); }
  void ResetLog() {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
  }
  std::string Path(const std::string& name) const { return dir.File(name); }

  // GoogleTest builds a new fixture object for each test, so each test has its own TempDir; cases
  // within one test share it and overwrite the same file names.
  testsupport::TempDir dir;
};

// encoding keeps -1 when the open fails, which differs from the 0 that an empty file reports.
struct ReadResult {
  int open_result = 0;
  int encoding = -1;
  std::vector<std::string> lines;
  int after_last = 0;  // result of the call after the last line
};

// Opens `path` with detection and reads every line.
ReadResult ReadAll(const std::string& path, int bufsize, int flags = TF_DETECT) {
  // A failed open returns at once with only open_result set, so callers assert on that before they
  // look at the other fields.
  ReadResult r;
  TextFile tf;
  r.open_result = tf.Open(path.c_str(), TF_READ, flags, bufsize);
  if (r.open_result != TF_OK) return r;
  r.encoding = tf.GetEncoding();
  char* line = nullptr;
  // The call comes before the size check, so a reader that never reaches the end stops after a
  // 101st successful call. after_last is then TF_OK, and a caller expecting TF_EOF fails instead
  // of hanging. push_back copies the text, which is needed because the next ReadLine overwrites
  // the same block.
  int result;
  while ((result = tf.ReadLine(nullptr, &line)) == TF_OK && r.lines.size() < 100) r.lines.push_back(line);
  r.after_last = result;
  EXPECT_EQ(TF_EOF, tf.ReadLine(nullptr, &line)) << "the end stays the end";
  free_block(line);
  EXPECT_EQ(TF_OK, tf.Close());
  return r;
}

// Takes ints so that values from 0x80 up need no cast in the braces, and appends one by one so
// that zero bytes are kept: Bytes({0x61, 0x00}) has length 2, where a string built from a C
// literal would stop at the zero.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// 8-bit text stored in an encoding, with its mark.
std::string Encode(int encoding, const std::string& text) {
  // Treats each input byte as the character with that code, U+0000 to U+00FF, so one or two bytes
  // per character are enough in each encoding here.
  std::string out;
  for (char ch : text) {
    // char may be signed; without the cast 0xE9 would be negative and pass the test for b < 0x80.
    unsigned char b = static_cast<unsigned char>(ch);
    switch (encoding) {
      case TF_UTF8:
        if (b < 0x80) {
          out.push_back(static_cast<char>(b));
        } else {
          // The upper two bits go into the lead byte and the lower six into the second: 0xE9 gives
          // 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
          out.push_back(static_cast<char>(0xC0 | (b >> 6)));
          out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
        break;
      case TF_UTF16LE:
        out.push_back(static_cast<char>(b));
        out.push_back(0);
        break;
      case TF_UTF16BE:
        out.push_back(0);
        out.push_back(static_cast<char>(b));
        break;
      default:
        out.push_back(static_cast<char>(b));
    }
  }
  // The mark is added even to empty text; 8-bit text has none, which is why detection can only
  // report it as TF_ANSI.
  switch (encoding) {
    case TF_UTF8:
      return Bytes({0xEF, 0xBB, 0xBF}) + out;
    case TF_UTF16LE:
      return Bytes({0xFF, 0xFE}) + out;
    case TF_UTF16BE:
      return Bytes({0xFE, 0xFF}) + out;
    default:
      return out;
  }
}

// Makes byte differences readable in a failure message. The loop variable is unsigned because a
// negative char would be widened and print as FFFFFFE9; the buffer holds two digits, a space and
// the terminator.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char b : bytes) {
    snprintf(buf, sizeof(buf), "%02X ", b);
    out += buf;
  }
  return out;
}

// ---- Reading -------------------------------------------------------------------

TEST_F(TextFileTest, EveryMarkAndLineEndReadsTheSameLinesAtEveryBufferSize) {
  const int encodings[] = {TF_ANSI, TF_UTF8, TF_UTF16LE, TF_UTF16BE};
  struct Ending {
    const char* name;
    const char* end;
  };
  const Ending endings[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
  // Holds an empty line in the middle and bytes above 0x7F, which take two bytes in UTF-8. The
  // last entry must not be empty: with last_ended false it would leave no bytes behind, and the
  // reader would return one line fewer.
  const std::vector<std::string> lines = {"one", "", "caf\xE9 \xFF", "x"};
  for (int encoding : encodings) {
    for (const Ending& ending : endings) {
      for (bool last_ended : {true, false}) {
        std::string text;
        for (size_t i = 0; i < lines.size(); i++)
          if (i + 1 < lines.size() || last_ended) text += lines[i] + ending.end;
          else text += lines[i];
        std::string path = Path("combo.txt");
        testsupport::WriteFile(path, Encode(encoding, text));
        // 2 puts a carriage return and its line feed in different fills.
        for (int bufsize : {2, 3, 4, 6, 0}) {
          // & binds tighter than &&, so this tests for an odd size first. Open stops the program
          // for an odd buffer on a UTF-16 file, so size 3 is left out for those two encodings.
          if (bufsize & 1 && (encoding == TF_UTF16LE || encoding == TF_UTF16BE)) continue;
          SCOPED_TRACE(std::string("encoding ") + std::to_string(encoding) + ", " + ending.name +
                       (last_ended ? ", last ended" : ", last open") + ", buffer " + std::to_string(bufsize));
          ReadResult r = ReadAll(path, bufsize);
          ASSERT_EQ(TF_OK, r.open_result);
          EXPECT_EQ(encoding, r.encoding);
          EXPECT_EQ(lines, r.lines);
          EXPECT_EQ(TF_EOF, r.after_last);
        }
      }
    }
  }
}

TEST_F(TextFileTest, MarksEmptyFilesAndCarriageReturnsFollowTheRules) {
  // bufsize is part of the case because the place where a fill ends can decide how a carriage
  // return is read.
  struct Case {
    const char* name;
    std::string bytes;
    int bufsize;
    int encoding;
    std::vector<std::string> lines;
  };
  // In one buffer "a\rb\n" keeps its CR as text, while "a\rb\r", with no LF, ends a line at each
  // CR. With size 2, "a\r\r\nb" arrives as "a\r", "\r\n", "b": the first fill has no LF, so its CR
  // ends a line and the following pair ends an empty one. Literals such as "\xBB" "A" are split
  // because A is a hex digit and would otherwise join the escape.
  const Case cases[] = {
      {"empty file: encoding stays 0", "", 0, 0, {}},
      {"empty file, small buffer", "", 2, 0, {}},
      {"UTF-8 mark only", Bytes({0xEF, 0xBB, 0xBF}), 0, TF_UTF8, {}},
      {"UTF-16LE mark only", Bytes({0xFF, 0xFE}), 2, TF_UTF16LE, {}},
      {"UTF-16BE mark only", Bytes({0xFE, 0xFF}), 0, TF_UTF16BE, {}},
      {"partial UTF-8 mark is text", Bytes({0xEF, 0xBB, 0x41, 0x0A, 0x42}), 0, TF_ANSI, {"\xEF\xBB" "A", "B"}},
      {"partial UTF-8 mark, small buffer", Bytes({0xEF, 0xBB, 0x41}), 2, TF_ANSI, {"\xEF\xBB" "A"}},
      {"lone EF", Bytes({0xEF}), 0, TF_ANSI, {"\xEF"}},
      {"FE without FF", Bytes({0xFE, 0x41}), 0, TF_ANSI, {"\xFE" "A"}},
      {"FF without FE", Bytes({0xFF, 0xFF}), 0, TF_ANSI, {"\xFF\xFF"}},
      {"reversed marks are text", Bytes({0xBB, 0xEF, 0x41}), 0, TF_ANSI, {"\xBB\xEF" "A"}},
      {"CR inside a line ended by a later LF stays", "a\rb\n", 0, TF_ANSI, {"a\rb"}},
      {"CR only, no LF anywhere", "a\rb\r", 0, TF_ANSI, {"a", "b"}},
      {"mixed ends in one buffer", "a\r\nb\nc", 0, TF_ANSI, {"a", "b", "c"}},
      {"CR then LF split over fills", "ab\r\ncd", 3, TF_ANSI, {"ab", "cd"}},
      {"CR then a fill holding only CR LF", "a\r\r\nb", 2, TF_ANSI, {"a", "", "b"}},
      {"two CRs are two line ends", "a\r\rb", 0, TF_ANSI, {"a", "", "b"}},
      {"only a line end", "\n", 0, TF_ANSI, {""}},
      {"UTF-16 CR inside a line stays", Encode(TF_UTF16LE, "a\rb\n"), 0, TF_UTF16LE, {"a\rb"}},
      {"UTF-16 unit 0x0D0A is no line end", Bytes({0xFF, 0xFE, 0x0A, 0x0D, 0x41, 0x00}), 0, TF_UTF16LE,
       {"?" "A"}},
      {"UTF-16 odd last byte", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), 2, TF_UTF16LE, {"A?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Path("edge.txt");
    testsupport::WriteFile(path, c.bytes);
    ReadResult r = ReadAll(path, c.bufsize);
    ASSERT_EQ(TF_OK, r.open_result);
    EXPECT_EQ(c.encoding, r.encoding);
    EXPECT_EQ(c.lines, r.lines);
    // Rules out a read error that merely looks like a finished file, as ReadAll's loop ends on any
    // result other than TF_OK.
    EXPECT_EQ(TF_EOF, r.after_last);
  }
}

TEST_F(TextFileTest, AnsiGivenReadsMarksAsText) {
  std::string path = Path("ansi.txt");
  testsupport::WriteFile(path, Bytes({0xEF, 0xBB, 0xBF, 0x41}));
  // Naming TF_ANSI switches detection off, so the three mark bytes come back in front of the A;
  // with TF_DETECT the same file would be UTF-8 with the line "A".
  ReadResult r = ReadAll(path, 0, TF_ANSI);
  EXPECT_EQ(TF_ANSI, r.encoding);
  EXPECT_EQ(std::vector<std::string>{"\xEF\xBB\xBF" "A"}, r.lines);
}

TEST_F(TextFileTest, LongLinesGrowTheLineBlockInSteps) {
  std::string longline(3000, 'x');
  longline[1500] = '\xE9';
  std::string path = Path("long.txt");
  testsupport::WriteFile(path, Encode(TF_UTF8, longline + "\r\nshort\r\n"));
  for (int bufsize : {2, 0}) {
    TextFile tf;
    ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_READ, 0, bufsize));
    char* line = nullptr;
    ASSERT_EQ(TF_OK, tf.ReadLine(nullptr, &line));
    EXPECT_EQ(longline, std::string(line));
    size_t capacity = get_buflen(line);
    // Capacity grows in steps of 1024. 3000 characters and a terminator need 3001 bytes, so the
    // smallest capacity that fits is 3072.
    EXPECT_EQ(0u, capacity % 1024);
    EXPECT_GE(capacity, 3001u);
    // Remembers the address so that the next read can be shown to reuse the block rather than
    // allocate a smaller one.
    char* first = line;
    ASSERT_EQ(TF_OK, tf.ReadLine(nullptr, &line));
    EXPECT_STREQ("short", line);
    EXPECT_EQ(first, line) << "a shorter line reuses the block";
    EXPECT_EQ(capacity, get_buflen(line));
    free_block(line);
  }
}

TEST_F(TextFileTest, ReadCharSkipsCarriageReturnsInEveryEncoding) {
  struct Case {
    int encoding;
    int bufsize;
  };
  // Size 2 holds a single UTF-16 unit, so there each character needs a fill of its own.
  for (Case c : {Case{TF_ANSI, 0}, Case{TF_UTF8, 2}, Case{TF_UTF16LE, 2}, Case{TF_UTF16BE, 0}}) {
    SCOPED_TRACE(c.encoding);
    std::string path = Path("chars.txt");
    testsupport::WriteFile(path, Encode(c.encoding, "a\r\n\xE9"));
    TextFile tf;
    ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_READ, 0, c.bufsize));
    EXPECT_EQ('a', tf.ReadChar());
    // The carriage return after the a is dropped, so the line feed is the next character returned.
    EXPECT_EQ('\n', tf.ReadChar());
    if (c.encoding == TF_UTF8) {
      // Raw bytes, not decoded.
      EXPECT_EQ(0xC3, tf.ReadChar());
      EXPECT_EQ(0xA9, tf.ReadChar());
    } else {
      // The value comes back as 0xE9 and not as the negative number a signed char would give.
      EXPECT_EQ(0xE9, tf.ReadChar());
    }
    EXPECT_EQ(TF_EOF, tf.ReadChar());
  }
}

TEST_F(TextFileTest, RewindStartsAgainAfterTheMark) {
  std::string path = Path("rewind.txt");
  testsupport::WriteFile(path, Encode(TF_UTF16BE, "first\nsecond\n"));
  TextFile tf;
  // Four bytes hold two UTF-16BE units, so by the second line the buffer has been refilled many
  // times and Rewind must go back in the file, not just within the buffer.
  ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_READ, 0, 4));
  char* line = nullptr;
  ASSERT_EQ(TF_OK, tf.ReadLine(nullptr, &line));
  ASSERT_EQ(TF_OK, tf.ReadLine(nullptr, &line));
  EXPECT_STREQ("second", line);
  ASSERT_EQ(TF_OK, tf.Rewind());
  ASSERT_EQ(TF_OK, tf.ReadLine(nullptr, &line));
  // Exact text matters here: if Rewind went back to byte 0 without skipping the mark, an extra
  // character would stand before "first".
  EXPECT_STREQ("first", line);
  free_block(line);
  tf.Close();
  // Rewind needs an open file; after Close it returns TF_ERROR and logs instead of stopping the
  // program.
  EXPECT_EQ(TF_ERROR, tf.Rewind());
  EXPECT_TRUE(LogHas("( TextFile::Rewind )    Error rewinding file"));
}

// ---- UTF-8 decoding and conversions ---------------------------------------------

TEST_F(TextFileTest, Utf8DecodingFollowsTheLeadByte) {
  struct Case {
    const char* name;
    std::string bytes;
    // Expected UTF-16 units, one per wchar_t, even though wchar_t has four bytes here: a character
    // above U+FFFF takes two entries.
    std::vector<wchar_t> wide;
  };
  // Continuation bytes are only masked with 0x3F: C3 29 gives (3 << 6) | 0x29 = 0xE9, and 80 41
  // gives 0x01. F0 9F 98 80 is U+1F600; less 0x10000 that is 0xF600, whose upper ten bits give
  // D83D and lower ten DE00. A sequence cut off by the end of the data yields one 0xFFFD, however
  // many of its bytes are present.
  const Case cases[] = {
      {"empty", "", {}},
      {"ASCII", "A", {0x41}},
      {"two bytes", Bytes({0xC3, 0xA9}), {0xE9}},
      {"two bytes, largest", Bytes({0xDF, 0xBF}), {0x7FF}},
      {"80-BF lead counts as two bytes", Bytes({0x80, 0x41}), {0x01}},
      {"continuation not checked", Bytes({0xC3, 0x29}), {0xE9}},
      {"three bytes", Bytes({0xE2, 0x82, 0xAC}), {0x20AC}},
      {"four bytes become a surrogate pair", Bytes({0xF0, 0x9F, 0x98, 0x80}), {0xD83D, 0xDE00}},
      {"four bytes limited to U+10FFFF", Bytes({0xF7, 0xBF, 0xBF, 0xBF}), {0xDBFF, 0xDFFF}},
      {"F8 uses one byte", Bytes({0xF8, 0x41}), {0xFFFD, 0x41}},
      {"FF uses one byte", Bytes({0xFF}), {0xFFFD}},
      {"cut two-byte", Bytes({0x41, 0xC3}), {0x41, 0xFFFD}},
      {"cut three-byte", Bytes({0xE2, 0x82}), {0xFFFD}},
      {"cut four-byte", Bytes({0xF0, 0x9F, 0x98}), {0xFFFD}},
  };
  // One block serves all the cases, so later ones also show that leftovers of an earlier result do
  // not leak into a new one.
  wchar_t* wide = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = TextFileDecodeUTF8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), &wide);
    ASSERT_EQ(static_cast<int>(c.wide.size()), n);
    EXPECT_EQ(c.wide, std::vector<wchar_t>(wide, wide + n));
    // The result is terminated as well as counted; for the empty case this also proves that a
    // block was allocated with nothing to decode.
    EXPECT_EQ(0, wide[n]);
  }
  free_block(wide);
}

TEST_F(TextFileTest, WideTextWithoutAnEightBitFormBecomesTheUnknownCharacter) {
  std::string path = Path("utf8.txt");
  // The first line ends in a lone C3 right before the line feed. Decoding must stop at the line's
  // end: the cut sequence becomes one unknown character, and the line feed still ends the line.
  testsupport::WriteFile(path, Bytes({0xEF, 0xBB, 0xBF}) + "x\xE2\x82\xAC\xF0\x9F\x98\x80y\xC3\n\xC3\xA9" "a");
  // A null string selects the default "?"; "#" shows that a given one replaces it.
  for (const char* unknown : {static_cast<const char*>(nullptr), "#"}) {
    TextFile tf;
    // Set before Open, so the setting has to survive the opening.
    tf.SetUnknownChar(unknown);
    ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_READ, 0, 0));
    char* line = nullptr;
    char flag = 0;
    ASSERT_EQ(TF_OK, tf.ReadLine(&flag, &line));
    std::string u = unknown ? unknown : "?";
    EXPECT_EQ("x" + u + u + "y" + u, std::string(line)) << "a surrogate pair is one character";
    // The flag tells the caller that at least one character of this line was replaced.
    EXPECT_EQ(1, flag);
    ASSERT_EQ(TF_OK, tf.ReadLine(&flag, &line));
    EXPECT_STREQ("\xE9" "a", line);
    EXPECT_EQ(0, flag) << "cleared for each line";
    free_block(line);
  }
}

TEST_F(TextFileTest, LineBufferConversions) {
  wchar_t* wide = nullptr;
  ASSERT_EQ(3, linebuf_AtoU("\xE9" "A\xFF", -1, &wide));
  EXPECT_EQ((std::vector<wchar_t>{0xE9, 0x41, 0xFF, 0}), std::vector<wchar_t>(wide, wide + 4));
  // Block lengths are in bytes: three characters and a terminator at four bytes each make 16.
  EXPECT_EQ(4u * 3 + 4, get_blocklen(wide));
  // A count of 1 takes only the b, while -1 above means up to the terminator. The larger block
  // from the first call is passed in again.
  ASSERT_EQ(1, linebuf_AtoU("bc", 1, &wide));
  EXPECT_EQ(L'b', wide[0]);
  EXPECT_EQ(0, wide[1]);

  // Seven units become six characters: 0x100 has no 8-bit form, D83D DE00 is a pair and counts
  // once, and the lone D800 counts by itself, which gives "A", 0xFF, three unknowns and "B".
  const wchar_t in[] = {0x41, 0xFF, 0x100, 0xD83D, 0xDE00, 0xD800, 0x42, 0};
  char* text = nullptr;
  char flag = 0;
  ASSERT_EQ(6, linebuf_UtoA(in, -1, &text, nullptr, &flag));
  EXPECT_STREQ("A\xFF???B", text);
  EXPECT_EQ(1, flag);
  // The block is sized from the input, four bytes for each of the seven units plus a terminator,
  // so 29 bytes although the text needs only 7.
  EXPECT_EQ(4u * 7 + 1, get_blocklen(text));
  flag = 0;
  // Stops before 0x100, so nothing is replaced: "*" does not appear and the flag stays 0.
  ASSERT_EQ(2, linebuf_UtoA(in, 2, &text, "*", &flag));
  EXPECT_STREQ("A\xFF", text);
  EXPECT_EQ(0, flag);
  free_block(wide);
  free_block(text);
}

// ---- Writing -------------------------------------------------------------------

TEST_F(TextFileTest, WritersProduceTheExpectedBytes) {
  using Ops = std::function<void(TextFile&)>;
  // Builds an operation that writes one string. The lambda keeps only the pointer, which is fine
  // for the literals used here but would dangle for a temporary string's c_str().
  auto str = [](const char* s) { return [s](TextFile& tf) { EXPECT_EQ(TF_OK, tf.WriteString(nullptr, s)); }; };
  struct Case {
    const char* name;
    int flags;
    Ops ops;
    std::string bytes;
  };
  // The mark goes out with the first write, even an empty one, but not when nothing is written at
  // all. A line feed becomes CR LF unless TF_KEEP_LF is combined with the encoding.
  const Case cases[] = {
      {"UTF-16LE, line feed as CR LF", TF_UTF16LE, str("a\nb"),
       Bytes({0xFF, 0xFE, 0x61, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x62, 0x00})},
      {"UTF-16LE, line feed kept", TF_UTF16LE | TF_KEEP_LF, str("a\nb"),
       Bytes({0xFF, 0xFE, 0x61, 0x00, 0x0A, 0x00, 0x62, 0x00})},
      {"UTF-16BE", TF_UTF16BE, str("a\n\xE9"), Bytes({0xFE, 0xFF, 0x00, 0x61, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0xE9})},
      {"UTF-8 maps bytes from 0x80", TF_UTF8, str("a\x7F\x80\xE9\xFF"),
       Bytes({0xEF, 0xBB, 0xBF, 0x61, 0x7F, 0xC2, 0x80, 0xC3, 0xA9, 0xC3, 0xBF})},
      {"UTF-8, several line feeds", TF_UTF8, str("\n\nx\n"),
       Bytes({0xEF, 0xBB, 0xBF, 0x0D, 0x0A, 0x0D, 0x0A, 0x78, 0x0D, 0x0A})},
      {"ANSI", TF_ANSI, str("a\nb\xE9"), "a\r\nb\xE9"},
      {"encoding 0 writes ANSI", 0, str("x\n"), "x\r\n"},
      {"empty text writes only the mark", TF_UTF8, str(""), Bytes({0xEF, 0xBB, 0xBF})},
      {"nothing written: no mark", TF_UTF8, [](TextFile&) {}, ""},
      {"UTF-8 characters", TF_UTF8,
       [](TextFile& tf) {
         // -23 is what 0xE9 becomes in a signed char; both must give C3 A9. The other values need
         // one to four bytes.
         for (int c : {0x41, 0xE9, -23, 0x7FF, 0x20AC, 0x1F600, 0x0A}) EXPECT_EQ(TF_OK, tf.WriteChar(nullptr, c));
       },
       Bytes({0xEF, 0xBB, 0xBF, 0x41, 0xC3, 0xA9, 0xC3, 0xA9, 0xDF, 0xBF, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80,
              0x0D, 0x0A})},
      {"UTF-16 characters keep all their bits", TF_UTF16LE,
       [](TextFile& tf) {
         // U+1F600 is stored as the pair D83D DE00, each unit low byte first: 3D D8 00 DE.
         for (int c : {0xE9, 0x20AC, 0x1F600}) EXPECT_EQ(TF_OK, tf.WriteChar(nullptr, c));
       },
       Bytes({0xFF, 0xFE, 0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE})},
      {"UTF-16BE character, line feed kept", TF_UTF16BE | TF_KEEP_LF,
       [](TextFile& tf) {
         EXPECT_EQ(TF_OK, tf.WriteChar(nullptr, 0x20AC));
         EXPECT_EQ(TF_OK, tf.WriteChar(nullptr, '\n'));
       },
       Bytes({0xFE, 0xFF, 0x20, 0xAC, 0x00, 0x0A})},
      {"formatted", TF_ANSI,
       [](TextFile& tf) { EXPECT_EQ(TF_OK, tf.FormatString(nullptr, "%d-%s\n", 7, "x")); }, "7-x\r\n"},
  };
  for (const Case& c : cases) {
    // Sizes 1 and 3 split marks, UTF-16 units and CR LF pairs across buffer flushes. Unlike
    // reading, writing UTF-16 accepts odd sizes.
    for (int bufsize : {0, 1, 3}) {
      SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufsize));
      std::string path = Path("out.txt");
      // Old content shows that TF_WRITE empties an existing file, even in the case that writes
      // nothing.
      testsupport::WriteFile(path, "old content");
      {
        TextFile tf;
        ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_WRITE, c.flags, bufsize));
        c.ops(tf);
        EXPECT_EQ(TF_OK, tf.Close());
      }
      EXPECT_EQ(Hex(c.bytes), Hex(testsupport::ReadFile(path)));
    }
  }
}

TEST_F(TextFileTest, CharactersWithoutAFormInTheEncodingAreReported) {
  struct Case {
    int encoding;
    int character;
    std::string bytes;
  };
  // The limits lie on both sides: -1000 is too low to be a signed char, and 0x110000 is one past
  // the last Unicode character. A replacement is no failure: WriteChar returns TF_OK and only the
  // flag reports it.
  const Case cases[] = {
      {TF_ANSI, 0x20AC, "#"},
      {TF_ANSI, -1000, "#"},
      {TF_UTF8, 0x110000, "#"},
      {TF_UTF16LE, 0x7FFFFFFF, Bytes({0xFF, 0xFE, '#', 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    std::string path = Path("unknown.txt");
    TextFile tf;
    tf.SetUnknownChar("#");
    ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_WRITE, c.encoding, 0));
    char flag = 0;
    EXPECT_EQ(TF_OK, tf.WriteChar(&flag, c.character));
    EXPECT_EQ(1, flag);
    // A character that does fit must clear the flag left at 1 by the call before.
    EXPECT_EQ(TF_OK, tf.WriteChar(&flag, 'a'));
    EXPECT_EQ(0, flag);
    tf.Close();
    // The UTF-16LE case already carries its mark in bytes, so only the UTF-8 mark is added here.
    std::string expected = (c.encoding == TF_UTF8 ? Bytes({0xEF, 0xBB, 0xBF}) : "") + c.bytes +
                           (c.encoding == TF_UTF16LE ? Bytes({'a', 0}) : "a");
    EXPECT_EQ(Hex(expected), Hex(testsupport::ReadFile(path)));
  }
}

TEST_F(TextFileTest, AppendAddsAfterTheContentWithOneMark) {
  struct Case {
    const char* name;
    bool exists;
    std::string before;
    std::string after;
  };
  const std::string bom = Bytes({0xEF, 0xBB, 0xBF});
  const Case cases[] = {
      {"non-empty file: no second mark", true, bom + "a\r\n", bom + "a\r\nb\r\n"},
      {"empty file: mark first", true, "", bom + "b\r\n"},
      {"missing file: mark first", false, "", bom + "b\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Path("append.txt");
    // Earlier cases leave append.txt behind; without the removal the missing-file case would
    // append to their output.
    remove(path.c_str());
    if (c.exists) testsupport::WriteFile(path, c.before);
    TextFile tf;
    ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_APPEND, TF_UTF8, 0));
    EXPECT_EQ(TF_OK, tf.WriteString(nullptr, "b\n"));
    EXPECT_EQ(TF_OK, tf.Close());
    EXPECT_EQ(Hex(c.after), Hex(testsupport::ReadFile(path)));
  }
}

TEST_F(TextFileTest, WrittenFilesReadBackInEveryEncoding) {
  // The last line has no line end, so the round trip also shows that the writer does not add one.
  // The line feeds are stored as CR LF and must come back as single ends.
  const std::string text = "first \xE9\xFF\n\nthird line\nlast";
  const std::vector<std::string> lines = {"first \xE9\xFF", "", "third line", "last"};
  for (int encoding : {TF_ANSI, TF_UTF8, TF_UTF16LE, TF_UTF16BE}) {
    SCOPED_TRACE(encoding);
    std::string path = Path("roundtrip.txt");
    {
      TextFile tf;
      ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_WRITE, encoding, 2));
      ASSERT_EQ(TF_OK, tf.WriteString(nullptr, text.c_str()));
      ASSERT_EQ(TF_OK, tf.Flush());
    }  // the destructor closes
    // The file is opened with detection, so the mark written above has to lead back to the
    // encoding it was written in.
    ReadResult r = ReadAll(path, 2);
    EXPECT_EQ(encoding, r.encoding);
    EXPECT_EQ(lines, r.lines);
  }
}

// ---- Errors ------------------------------------------------------------------------

TEST_F(TextFileTest, OpenFailuresAreLoggedByTheTextFileAndItsEngFile) {
  struct Case {
    const char* name;
    std::string path;
    int mode;
    std::string textfile_line;
    std::string engfile_line;
  };
  const std::string missing = Path("missing.txt");
  const std::string nofolder = Path("no/such/folder.txt");
  const Case cases[] = {
      {"read of a missing file", missing, TF_READ, "( TextFile )    OpenFileError (" + missing + ")",
       "( EngFile::OpenForReading )    Could not open file <" + missing + ">"},
      {"create in a missing folder", nofolder, TF_WRITE,
       "( TextFile )    OpenFileError (" + nofolder + "): cannot open the file for writing",
       "( EngFile::CreateForWriting )    Could not create file <" + nofolder + ">"},
      {"append in a missing folder", nofolder, TF_APPEND,
       "( TextFile )    OpenFileError (" + nofolder + "): cannot open the file for writing",
       "( EngFile::OpenForAppending )    Could not open or create file <" + nofolder + ">"},
  };
  // One object serves the three cases, so each failed Open must leave it fit to be opened again.
  TextFile tf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    // Detection applies to reading; the writing modes need a definite encoding.
    EXPECT_EQ(TF_ERROR, tf.Open(c.path.c_str(), c.mode, c.mode == TF_READ ? TF_DETECT : TF_UTF8, 0));
    // Mode 0 means no file is open, and Close below accepts that state.
    EXPECT_EQ(0, tf.GetMode());
    // One line from each, nothing else.
    ASSERT_EQ(2, DebugGetNumMessages()) << LogText();
    EXPECT_EQ(1, LogCount(c.textfile_line)) << LogText();
    EXPECT_EQ(1, LogCount(c.engfile_line)) << LogText();
    EXPECT_FALSE(testsupport::FileExists(c.path));
    EXPECT_EQ(TF_OK, tf.Close());
  }
}

TEST_F(TextFileTest, BadArgumentsAndUnreadableFilesFailAndCloseIsHarmless) {
  TextFile tf;
  EXPECT_EQ(TF_ERROR, tf.Open(Path("x.txt").c_str(), 7, 0, 0));
  EXPECT_EQ(TF_ERROR, tf.Open(Path("x.txt").c_str(), TF_WRITE, 9, 0));
  // A bad mode or encoding is refused before the file is created.
  EXPECT_FALSE(testsupport::FileExists(Path("x.txt")));

  // A folder opens but cannot be read.
  EXPECT_EQ(TF_ERROR, tf.Open(dir.Path().c_str(), TF_READ, 0, 0));
  EXPECT_TRUE(LogHas("FileReadError (1byte: " + dir.Path() + ")"));
  EXPECT_EQ(0, tf.GetMode());

  EXPECT_EQ(TF_OK, tf.Close());
  ASSERT_EQ(TF_OK, tf.Open(Path("y.txt").c_str(), TF_WRITE, 0, 0));
  EXPECT_EQ(TF_OK, tf.Close());
  EXPECT_EQ(TF_OK, tf.Close());
}

// A folder opens for reading on this platform but gives no byte: a read
// error, not the end of the file.
TEST_F(TextFileTest, AReadErrorIsToldApartFromTheEnd) {
  std::string empty = Path("empty.txt");
  testsupport::WriteFile(empty, "");
  struct Case {
    const char* name;
    std::string path;
    bool error;
  };
  // Both cases yield no byte, so only the return code and the log can tell them apart.
  const Case cases[] = {{"empty file: the end", empty, false}, {"folder: a read error", dir.Path(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    TextFile tf;
    // 8-bit given: no mark is looked for, the first read is a buffer fill.
    ASSERT_EQ(TF_OK, tf.Open(c.path.c_str(), TF_READ, TF_ANSI, 0));
    char* line = nullptr;
    // A line that ends at a read error ends like one at the end of the file.
    EXPECT_EQ(TF_EOF, tf.ReadLine(nullptr, &line));
    EXPECT_STREQ("", line);
    free_block(line);
    // ReadLine returned TF_EOF for both cases; ReadChar is the call that passes the error on.
    EXPECT_EQ(c.error ? TF_ERROR : TF_EOF, tf.ReadChar());
    std::string message = "( TextFile )    FileReadError (" + c.path + ")";
    // Two messages, one from ReadLine and one from ReadChar: the second call tries the file again
    // instead of remembering the failure.
    EXPECT_EQ(c.error ? 2 : 0, LogCount(message)) << LogText();
    EXPECT_EQ(c.error ? 2 : 0, DebugGetNumMessages()) << LogText();
    EXPECT_EQ(TF_OK, tf.Close());
  }
}

TEST_F(TextFileTest, FlushHandsTheBytesToTheFile) {
  std::string path = Path("flush.txt");
  TextFile tf;
  ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_WRITE, TF_UTF8, 0));
  ASSERT_EQ(TF_OK, tf.WriteString(nullptr, "ab\n"));
  // The file exists and is empty, since not even the mark leaves the buffer before a flush.
  EXPECT_EQ("", testsupport::ReadFile(path)) << "still buffered";
  ASSERT_EQ(TF_OK, tf.Flush());
  EXPECT_EQ(Hex(Bytes({0xEF, 0xBB, 0xBF, 'a', 'b', 0x0D, 0x0A})), Hex(testsupport::ReadFile(path)))
      << "readable while still open";
  EXPECT_EQ(TF_OK, tf.Close());

  // A few bytes fit every buffer; only the flush finds out that the file
  // takes none.
  ResetLog();
  // On Linux /dev/full opens normally and fails each write for lack of space, so the error can
  // only come from handing over the buffer.
  ASSERT_EQ(TF_OK, tf.Open("/dev/full", TF_WRITE, TF_ANSI, 0));
  ASSERT_EQ(TF_OK, tf.WriteString(nullptr, "x"));
  EXPECT_EQ(TF_ERROR, tf.Flush());
  EXPECT_EQ(1, LogCount("( TextFile )    FileWriteError (/dev/full)")) << LogText();
  tf.Close();
}

TEST_F(TextFileTest, AFailedWriteIsReported) {
  // /dev/full takes no byte.
  TextFile tf;
  ASSERT_EQ(TF_OK, tf.Open("/dev/full", TF_WRITE, TF_ANSI, 0));
  std::string text(20000, 'x');
  // Which call sees the failure depends on whether 20000 bytes overflow the buffer or wait in it
  // until Close, so either result will do.
  int wrote = tf.WriteString(nullptr, text.c_str());
  int closed = tf.Close();
  EXPECT_TRUE(wrote == TF_ERROR || closed == TF_ERROR);
  EXPECT_TRUE(LogHas("FileWriteError (/dev/full)"));
}

TEST_F(TextFileTest, ProgrammingErrorsStopTheProgram) {
  std::string path = Path("p.txt");
  testsupport::WriteFile(path, Encode(TF_UTF8, "x\n"));
  std::string le = Path("le.txt");
  testsupport::WriteFile(le, Encode(TF_UTF16LE, "x\n"));
  // EXPECT_EXIT runs the block in a child process and matches its error output against a regular
  // expression, hence the escaped bars and brackets. The failed condition's text shows which check
  // stopped the program.
  EXPECT_EXIT(
      {
        TextFile tf;
        tf.Open(dir.File("w.txt").c_str(), TF_WRITE, 0, 0);
        char* line = nullptr;
        tf.ReadLine(nullptr, &line);
      },
      ::testing::ExitedWithCode(255), "this->filemode == TF_READ");
  EXPECT_EXIT(
      {
        TextFile tf;
        tf.Open(path.c_str(), TF_READ, 0, 0);
        tf.WriteString(nullptr, "x");
      },
      ::testing::ExitedWithCode(255), "this->filemode > TF_READ");
  EXPECT_EXIT(
      {
        TextFile tf;
        tf.Open(path.c_str(), TF_READ, TF_UTF8, 0);
      },
      ::testing::ExitedWithCode(255), "encoding == 0 \\|\\| encoding == TF_ANSI");
  // The file carries a UTF-8 mark, so detection sets an encoding for which pass-through is not
  // allowed.
  EXPECT_EXIT(
      {
        TextFile tf;
        tf.Open(path.c_str(), TF_READ, 0, 0);
        tf.SetAnsiPassThru(1);
      },
      ::testing::ExitedWithCode(255), "this->encoding == TF_ANSI");
  // The same odd size is accepted further down for an 8-bit file, so the check depends on the
  // encoding detected.
  EXPECT_EXIT(
      {
        TextFile tf;
        tf.Open(le.c_str(), TF_READ, 0, 3);
      },
      ::testing::ExitedWithCode(255), "\\(bufsize & 1\\) == 0");
  // The block header lies in the 12 bytes before the pointer. Starting 12 bytes into the array
  // keeps that read inside it, where the zeros do not match the signature.
  EXPECT_EXIT(
      {
        char fake[64] = {0};
        free_block(fake + 12);
      },
      ::testing::ExitedWithCode(255), "pb->signature == DB_SIG");

  // Allowed: pass-through on an ANSI file, odd buffers for 8-bit files.
  TextFile tf;
  ASSERT_EQ(TF_OK, tf.Open(path.c_str(), TF_READ, TF_ANSI, 3));
  tf.SetAnsiPassThru(1);
  char* line = nullptr;
  ASSERT_EQ(TF_OK, tf.ReadLine(nullptr, &line));
  // The mark appears as text because the file is opened as TF_ANSI.
  EXPECT_EQ("\xEF\xBB\xBF" "x", std::string(line));
  free_block(line);
}

// ---- Data blocks and helpers ------------------------------------------------------------

TEST_F(TextFileTest, DataBlocksKeepTheirHeaderAndGrowInSteps) {
  struct Step {
    size_t length;
    EngUInt32 capacity;
    bool same_block;
  };
  // Capacity is the length rounded up to a multiple of 1024 and does not shrink: 1025 needs 2048,
  // length 0 then keeps it, and 5000 needs 5 * 1024 = 5120.
  const Step steps[] = {{1, 1024, false}, {1024, 1024, true}, {10, 1024, true}, {1025, 2048, false},
                        {0, 2048, true},  {5000, 5120, false}};
  void* block = nullptr;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.length);
    void* old = block;
    // Marks the old content over its used length; the first step has no block yet, so only that
    // one skips it.
    if (old) memset(old, 'k', get_blocklen(old));
    size_t old_length = get_blocklen(old);
    void* grown = alloc_block(block, s.length);
    ASSERT_NE(nullptr, grown);
    // Only reuse is checked. When the block grows, the allocator may or may not move it, so a
    // changed address cannot be demanded.
    if (s.same_block) {
      EXPECT_EQ(old, grown);
    }
    block = grown;
    // Three 32-bit words precede the data: signature, capacity, length. memcpy reads them without
    // relying on alignment.
    const unsigned char* header = static_cast<const unsigned char*>(block) - 12;
    EXPECT_EQ(0, memcmp(header, "BDSG", 4));
    EngUInt32 words[3];
    memcpy(words, header, sizeof(words));
    EXPECT_EQ(s.capacity, words[1]);
    EXPECT_EQ(s.length, words[2]);
    EXPECT_EQ(s.capacity, get_buflen(block));
    EXPECT_EQ(s.length, get_blocklen(block));
    // The content survives a move.
    size_t keep = old_length < s.length ? old_length : s.length;
    EXPECT_EQ(std::string(keep, 'k'), std::string(static_cast<char*>(block), keep));
  }
  // Fills the whole capacity, not just the 5000 bytes in use, because the comparison below covers
  // the header and all 5120 bytes and would otherwise read unset ones.
  memset(block, 'z', get_buflen(block));
  void* copy = copy_block(block);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(block, copy);
  EXPECT_EQ(0, memcmp(static_cast<char*>(block) - 12, static_cast<char*>(copy) - 12, 12 + get_buflen(block)));
  free_block(copy);
  free_block(block);

  // A zero length still gives a real block that must be freed, unlike a null pointer, which the
  // calls below accept and report as length 0.
  void* empty = alloc_block(nullptr, 0);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0u, get_buflen(empty));
  free_block(empty);
  free_block(nullptr);
  EXPECT_EQ(nullptr, copy_block(nullptr));
  EXPECT_EQ(0u, get_blocklen(nullptr));
  EXPECT_EQ(0u, get_buflen(nullptr));
}

TEST_F(TextFileTest, StringHelpers) {
  // Null becomes an allocated empty string that the caller frees, whereas AtoA passes null
  // through.
  char* s = copy_string(nullptr);
  EXPECT_STREQ("", s);
  EngFree(s, 0, "test");
  s = copy_string("abc");
  EXPECT_STREQ("abc", s);
  EngFree(s, 0, "test");
  EXPECT_EQ(nullptr, AtoA(nullptr));
  s = LookupSystemError(2);
  EXPECT_STREQ("", s);
  EngFree(s, 0, "test");

  SetLastErrorString("first");
  EXPECT_STREQ("first", GetLastErrorString());
  SetLastErrorString("second");
  EXPECT_STREQ("second", GetLastErrorString());
  // Null clears the stored text, so the getter returns null and not an empty string.
  SetLastErrorString(nullptr);
  EXPECT_EQ(nullptr, GetLastErrorString());

  // Longer than the formatting limit: the result is cut to 511 characters, leaving room for the
  // terminator in 512.
  std::string wide(600, 'w');
  s = FormatPString("%s", wide.c_str());
  EXPECT_EQ(std::string(511, 'w'), std::string(s));
  EngFree(s, 0, "test");

  LogError("broken %d", 3);
  EXPECT_TRUE(LogHas("( vLogError )    broken 3"));
}

TEST_F(TextFileTest, FormattingOnTwoThreadsAtOnceKeepsEachResult) {
  // Each call formats into its own buffer, not one shared with the log.
  auto worker = [](char letter, bool* ok) {
    // 300 letters and at most four digits stay below the 511-character cut, so a mismatch can only
    // mean mixed-up buffers.
    std::string expected(300, letter);
    for (int i = 0; i < 2000; i++) {
      char* s = FormatPString("%s%d", expected.c_str(), i);
      if (std::string(s) != expected + std::to_string(i)) *ok = false;
      EngFree(s, 0, "test");
    }
  };
  // Each thread writes its own flag, and the flags are read only after both joins, so the test
  // adds no data race of its own.
  bool ok_a = true, ok_b = true;
  std::thread a(worker, 'a', &ok_a);
  std::thread b(worker, 'b', &ok_b);
  // The log formats meanwhile too.
  for (int i = 0; i < 50; i++) DebugInfo("main %d", i);
  a.join();
  b.join();
  EXPECT_TRUE(ok_a);
  EXPECT_TRUE(ok_b);
}

}  // namespace
