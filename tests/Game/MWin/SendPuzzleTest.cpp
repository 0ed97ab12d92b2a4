// Sending a puzzle: the character tables over every character a puzzle
// file, a name and an e-mail address can hold; the refusals; the reply
// meanings, one row per kind; the checks made before anything is sent,
// with real puzzle files in the program's own data folder; no request
// without a puzzle server.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "EngMain.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "SendPuzzleCC.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::LogHas;

namespace {

// The encoder takes a writable source, hence the copy. The output is filled with '?' so that a
// missing terminator leaves a character that is neither letter nor digit, and the callers' checks
// notice it.
std::string Encode(std::string text) {
  std::string out(text.size() + 1, '?');
  std::string source = text;
  if (!SendPuzzleEncodeString(&source[0], &out[0])) return "<refused>";
  out.resize(strlen(out.c_str()));
  return out;
}

// '<' is in neither table, so "<refused>" cannot be mistaken for a decoded text.
std::string Decode(const std::string& text) {
  char out[2048];
  if (!SendPuzzleDecodeString(text.c_str(), out, sizeof(out))) return "<refused>";
  return out;
}

// A character is encoded by its position in the first table and decoded by its position in the
// second, so a duplicate in either would make decoding ambiguous. The characters listed at the end
// of the test are exactly 60 different ones, the whole first table; small letters have no place in
// it and must become capitals before the lookup.
TEST(SendPuzzleTables, AreAOneToOnePairOf60WithLettersAndDigitsOut) {
  ASSERT_EQ(strlen(send_puzzle_accepted_chars), 60u);
  ASSERT_EQ(strlen(send_puzzle_output_chars), 60u);
  std::set<char> in(send_puzzle_accepted_chars, send_puzzle_accepted_chars + 60);
  std::set<char> out(send_puzzle_output_chars, send_puzzle_output_chars + 60);
  EXPECT_EQ(in.size(), 60u);
  EXPECT_EQ(out.size(), 60u);
  for (char c : out) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c))) << c;
  // Everything the puzzle writer emits, capitals and e-mail characters.
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:_-. \r\n@.+!#$%&'*/=?^`{|}"))
    EXPECT_EQ(in.count(c), 1u) << static_cast<int>(c);
}

TEST(SendPuzzleEncoding, RoundTripsAndRefusals) {
  struct Case {
    const char* text;
    const char* decoded;  // null: refused
  } cases[] = {
      {"", ""},
      {"ann lee", "ANN LEE"},
      {"VERSION: 2.00\r\nTYPE: 3\r\n00: -1 0 12 \r\n", "VERSION: 2.00\r\nTYPE: 3\r\n00: -1 0 12 \r\n"},
      {"first.last+tag@mail-host.example", "FIRST.LAST+TAG@MAIL-HOST.EXAMPLE"},
      {"o'neil!#$%&*/=?^_`{|}@x", "O'NEIL!#$%&*/=?^_`{|}@X"},
      {"tab\there", nullptr},
      {"semi;colon", nullptr},
      {"caf\xe9", nullptr},
      {"quote\"", nullptr},
      {"tilde~", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string encoded = Encode(c.text);
    if (!c.decoded) {
      EXPECT_EQ(encoded, "<refused>");
      continue;
    }
    // One character in gives one character out, which lets callers size their buffers from the
    // text's length.
    EXPECT_EQ(encoded.size(), strlen(c.text));
    for (char e : encoded) EXPECT_TRUE(isalnum(static_cast<unsigned char>(e)));
    EXPECT_EQ(Decode(encoded), c.decoded);
  }
  // The log gives the character's code in hexadecimal and its position counted from 0: the tab in
  // "tab\there" is 09 at 3.
  EXPECT_TRUE(LogHas("Invalid char 09 in string at pos 3"));
  // In place, and null pointers.
  char same[] = "abc";
  // Source and destination may be the same buffer, since each result takes the place of the
  // character it came from.
  EXPECT_EQ(SendPuzzleEncodeString(same, same), 1);
  EXPECT_EQ(Decode(same), "ABC");
  EXPECT_EQ(SendPuzzleEncodeString(nullptr, same), 0);
  EXPECT_EQ(SendPuzzleEncodeString(same, nullptr), 0);
  // '-' may be encoded but is never a result of encoding, so the decoder refuses it.
  EXPECT_EQ(Decode("ab-c"), "<refused>");
}

// The number after "_X" is added to 10000, so 5 gives 10005, and one too large to hold counts as
// 0. After "_V" come the version the server was told and the newest one. The first must equal the
// game's own 200 before the second is looked at, so "199 201" reports a mismatch and not an old
// game.
TEST(SendPuzzleReplies, OneRowPerKind) {
  struct Case {
    // A std::string, so that a reply can hold a zero byte in its middle; the shown text ends
    // there.
    std::string reply;
    const char* title;
    std::string text;
    char sent;
    const char* log;          // "" none expected
    // Reading past the length would change the outcome: "_V 200 20" with "1" behind it would
    // become 201 and report an old game, and "_X 5" with "5" behind it would give 10055.
    std::string behind = "";  // bytes in the buffer behind the reply's length
  } cases[] = {
      {"_Y THANK YOU", "PUZZLE SENT OK", "THANK YOU", 1, ""},
      {"_N ALREADY HAVE IT", "PUZZLE NOT SENT", "ALREADY HAVE IT", 0, ""},
      {"_X 5", "ERROR", "PROBLEM SENDING PUZZLE: 10005.", 0, "Cgi Result error: 05"},
      {"_X", "ERROR", "PROBLEM SENDING PUZZLE: 10000.", 0, "Cgi Result error: 00"},
      {"_X 99999999999999", "ERROR", "PROBLEM SENDING PUZZLE: 10000.", 0, ""},
      {"_V 200 201", "OLD GAME VERSION",
       "THIS GAME IS OUT OF DATE.\n\n\nPLEASE DOWNLOAD THE LATEST VERSION FROM:\n\nhttps://example.test/quobe/", 0, ""},
      {"_V 199 200", "ERROR", "PROBLEM SENDING PUZZLE [GV200 != CGV199]", 0,
       "Game version [200] not same as reported game version [199]"},
      {"_V 199 201", "ERROR", "PROBLEM SENDING PUZZLE [GV200 != CGV199]", 0, ""},
      {"_V 200 199", "ERROR", "PROBLEM SENDING PUZZLE [V200 > V199]", 0,
       "Game version [200] is greater than CGI version [199]"},
      {"_V 200 200", "ERROR", "PROBLEM SENDING PUZZLE [V SAME 200]", 0,
       "Versions the same but version problem reported"},
      {"_V", "ERROR", "PROBLEM SENDING PUZZLE [99]", 0, "Cgi unknown error"},
      {"_V 200", "ERROR", "PROBLEM SENDING PUZZLE [99]", 0, ""},
      {"_Q", "ERROR", "PROBLEM SENDING PUZZLE [99]", 0, ""},
      {"", "ERROR", "PROBLEM SENDING PUZZLE [99]", 0, ""},
      {"_Y", "PUZZLE SENT OK", "", 1, ""},
      {"_Y ", "PUZZLE SENT OK", "", 1, ""},
      // The server's text is shown as plain text, and only as far as the
      // reply's length.
      {"_Y OK\x1b[2J\r\nNEXT\tLINE\x7f", "PUZZLE SENT OK", "OK [2J \nNEXT LINE ", 1, ""},
      {"_N NO\bPE\a", "PUZZLE NOT SENT", "NO PE ", 0, ""},
      {std::string("_N CUT\0HIDDEN", 13), "PUZZLE NOT SENT", "CUT", 0, ""},
      {"_Y HI", "PUZZLE SENT OK", "HI", 1, "", " THERE"},
      {"_V 200 20", "ERROR", "PROBLEM SENDING PUZZLE [V200 > V20]", 0, "", "1"},
      {"_X 5", "ERROR", "PROBLEM SENDING PUZZLE: 10005.", 0, "", "5"},
  };
  OnlineSettings s = OnlineSettingsFromBuild();
  snprintf(s.product_page, sizeof(s.product_page), "https://example.test/quobe/");
  OnlineSettingsSet(&s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // A reply of three bytes or less shows nothing of an earlier reply that
    // lies behind it in the buffer.
    char buffer[512];
    snprintf(buffer, sizeof(buffer), "_Y STALE TEXT");
    const std::string bytes = c.reply + c.behind;
    // Copies the terminator too. For "_Y" it lands on position 2 and leaves "STALE TEXT" from
    // position 3, just where a reply's text would begin, so code that skips the length check shows
    // it.
    memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    SendPuzzleOutcome outcome;
    // Filled with junk so that a title, text or sent flag the function fails to set cannot pass by
    // chance.
    memset(&outcome, 'z', sizeof(outcome));
    SendPuzzleInterpretReply(buffer, static_cast<int>(c.reply.size()), &outcome);
    EXPECT_STREQ(outcome.title, c.title);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(outcome.sent, c.sent);
    // A row with an empty log text makes no check of the log.
    if (c.log[0]) {
      EXPECT_TRUE(LogHas(c.log));
    }
  }
  OnlineSettingsSet(nullptr);
}

// ---- The checks before anything is sent, on real files ----

class SendPuzzleChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefFolderSetup("QuobeSendPuzzleTest", 0, nullptr, 1);
    SendPuzzleResetForTests();
    memset(&puzzle, 0, sizeof(puzzle));
    puzzle.type = GT_MY_PUZZLES;
    snprintf(puzzle.name, sizeof(puzzle.name), "MINE");
    WritePuzzle(std::string("VERSION: 2.00\r\nTYPE: 3\r\n"));
    // No puzzle server: nothing may be requested.
    OnlineSettings s = OnlineSettingsFromBuild();
    // With no server address, a sending that passes every check ends in the no-connection message,
    // which the tests below use as the sign that nothing was refused.
    s.puzzle_base[0] = 0;
    OnlineSettingsSet(&s);
  }
  void TearDown() override { OnlineSettingsSet(nullptr); }
  static void WritePuzzle(const std::string& bytes) {
    ASSERT_EQ(PuzzlesSetFilename(GT_MY_PUZZLES, puzzle.name, 0), 1);
    PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1);
    testsupport::WriteFile(cp_filename, bytes);
  }
  static SendPuzzleOutcome Send(const char* name, const char* email, const char* note) {
    SendPuzzleOutcome outcome = {};
    // Each call through this helper also checks that nothing counts as sent. It is EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(SendPuzzleSendCurrent(name, email, note, nullptr, &outcome), 0);
    return outcome;
  }
};

// The address is optional, but one that is given needs an at sign. A blank in it has a message of
// its own, while another character outside the table, such as ';', gets the short one.
TEST_F(SendPuzzleChecks, EachRefusalHasItsMessage) {
  struct Case {
    const char* what;
    const char* name;
    const char* email;
    const char* note;
    const char* title;
    const char* text;
  } cases[] = {
      {"blank in the address, with an at sign", "ANN", "ann lee@x.test", "", "ERROR",
       "INVALID EMAIL.\n\nREMOVE ANY SPACES IN THE EMAIL ADDRESS"},
      {"no at sign", "ANN", "ann.example.test", "", "ERROR", "INVALID EMAIL FORMAT"},
      {"bad address character", "ANN", "ann;x@x.test", "", "ERROR", "INVALID EMAIL"},
      {"bad name", "ANN\tLEE", "", "", "ERROR", "INVALID NAME"},
      {"tab in the note", "ANN", "", "a\tb", "ERROR", "ERROR IN NOTE"},
      {"empty address, no server", "ann", "", "", "", SEND_PUZZLE_NO_INTERNET_TEXT},
      {"good address, no server", "ann", "ann@x.test", "hello", "", SEND_PUZZLE_NO_INTERNET_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendPuzzleOutcome outcome = Send(c.name, c.email, c.note);
    EXPECT_STREQ(outcome.title, c.title);
    EXPECT_STREQ(outcome.text, c.text);
  }
  EXPECT_TRUE(LogHas("QUOBE_PUZZLE_BASE"));
}

TEST_F(SendPuzzleChecks, ThePuzzleItselfIsChecked) {
  SendPuzzleOutcome outcome;
  // Only the player's own puzzles may be sent; another type is refused with an internal error.
  puzzle.type = GT_PUZZLE;
  EXPECT_STREQ(Send("A", "", "").text, "INTERNAL ERROR [PO1]");
  puzzle.type = GT_MY_PUZZLES;

  WritePuzzle(std::string(1600, 'A'));
  EXPECT_STREQ(Send("A", "", "").text, "PUZZLE FILE TOO BIG");
  // One byte less than the refused 1600 passes. 'A' is in the table, so the contents raise no
  // objection either.
  WritePuzzle(std::string(1599, 'A'));
  EXPECT_STREQ(Send("A", "", "").text, SEND_PUZZLE_NO_INTERNET_TEXT);

  // The ';' cannot be encoded, so the fault is reported as one in the puzzle and not in a typed
  // field.
  WritePuzzle("LEVEL: 4;\r\n");
  outcome = Send("A", "", "");
  EXPECT_STREQ(outcome.title, "ERROR");
  EXPECT_STREQ(outcome.text, "ERROR IN PUZZLE");

  // Only the name changes and no file is written for it, so opening fails. The "../x" below gets a
  // different message because the name itself is refused.
  snprintf(puzzle.name, sizeof(puzzle.name), "NOFILE");
  EXPECT_STREQ(Send("A", "", "").text, "PROBLEM OPENING PUZZLE FILE");
  snprintf(puzzle.name, sizeof(puzzle.name), "../x");
  EXPECT_STREQ(Send("A", "", "").text, "PROBLEM IN PUZZLE");
}

}  // namespace
