// Sending a puzzle to the test HTTP server: the request decodes back
// through the tables to what was sent; the reply matrix with one row per
// transport failure; the wait after a success; a request that would be cut
// is never sent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "EngMain.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "SendPuzzleCC.h"
#include "TestHttpServer.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::ReplyPlan;
using testsupport::TestHttpServer;

namespace {

const char* const kScript = "/cgi-bin/quobe/puzzles/SendPuzzle.cgi";

// One character decodes to one character, so the text's length plus a terminator is enough room.
std::string Decoded(const std::string& text) {
  std::vector<char> out(text.size() + 1);
  if (!SendPuzzleDecodeString(text.c_str(), out.data(), static_cast<int>(out.size()))) return "<bad>";
  return out.data();
}

// Each test gets its own fixture object and so its own server, whose request count starts at 0.
// The server member is constructed before SetUp runs, which is why SetUp can already ask it for
// its base address.
class SendPuzzleNet : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UnsetProxies();
    PrefFolderSetup("QuobeSendPuzzleNetTest", 0, nullptr, 1);
    SendPuzzleResetForTests();
    memset(&puzzle, 0, sizeof(puzzle));
    puzzle.type = GT_MY_PUZZLES;
    snprintf(puzzle.name, sizeof(puzzle.name), "My Hex-1");
    // Has to come after the folder set-up and after puzzle.name is filled in, because the file's
    // path is made from both.
    WritePuzzle(kFile);
    SetBase(server.Base());
    // The wait between sendings is measured on this engine clock, not on real time, so the tests
    // can move it by hand.
    eng_main_current_time = 1000.0;
  }
  void TearDown() override { OnlineSettingsSet(nullptr); }
  static void SetBase(const std::string& base) {
    OnlineSettings s = OnlineSettingsFromBuild();
    snprintf(s.puzzle_base, sizeof(s.puzzle_base), "%s", base.c_str());
    snprintf(s.product_page, sizeof(s.product_page), "https://example.test/quobe/");
    OnlineSettingsSet(&s);
  }
  // The name is turned into a path first, and the bytes then go to cp_filename. A failed ASSERT
  // here leaves only this helper, not the test that called it.
  static void WritePuzzle(const std::string& bytes) {
    ASSERT_EQ(PuzzlesSetFilename(GT_MY_PUZZLES, puzzle.name, 0), 1);
    PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1);
    testsupport::WriteFile(cp_filename, bytes);
  }
  SendPuzzleOutcome Send(const char* name = "ann lee", const char* email = "ann@mail.test",
                         const char* note = "try the left wall") {
    SendPuzzleOutcome outcome = {};
    SendPuzzleSendCurrent(name, email, note, Status, &outcome);
    return outcome;
  }
  // A plain function without a context argument, so it can only record into a static list. That
  // list outlives a test, and a test that compares it must clear it first.
  static void Status(char on) { statuses.push_back(on); }

  static const char* const kFile;
  static std::vector<int> statuses;
  TestHttpServer server;
};

const char* const SendPuzzleNet::kFile = "VERSION: 2.00\r\nTYPE: 3\r\nWIDTH: 9\r\n00: -1 0 12 -1 \r\n";
std::vector<int> SendPuzzleNet::statuses;

TEST_F(SendPuzzleNet, TheRequestCarriesEveryFieldEncodedAndDecodesBack) {
  server.On(kScript, ReplyPlan::Text("_Y THANK YOU FOR YOUR PUZZLE"));
  statuses.clear();
  SendPuzzleOutcome outcome = Send();
  EXPECT_EQ(outcome.sent, 1);
  EXPECT_STREQ(outcome.title, "PUZZLE SENT OK");
  EXPECT_STREQ(outcome.text, "THANK YOU FOR YOUR PUZZLE");
  EXPECT_EQ(statuses, (std::vector<int>{1, 0}));
  ASSERT_EQ(server.RequestCount(), 1u);
  const testsupport::RecordedRequest r = server.Requests()[0];
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.path, kScript);
  std::vector<std::string> keys;
  for (const auto& kv : r.query) keys.push_back(kv.first);
  // The comparison fixes the order of the keys as well as their names, so a missing, extra or
  // moved field fails. The first three values travel as plain text and the other five are encoded.
  EXPECT_EQ(keys, (std::vector<std::string>{"v", "p", "t", "pn", "n", "e", "d", "m"}));
  EXPECT_EQ(r.Query("v"), "200");
  EXPECT_EQ(r.Query("p"), "L");
  EXPECT_EQ(r.Query("t"), "3");
  // Encoding turns small letters into capitals, so "My Hex-1" comes back as "MY HEX-1". The puzzle
  // file below holds capitals only and must return byte for byte, line ends and trailing blank
  // included.
  EXPECT_EQ(Decoded(r.Query("pn")), "MY HEX-1");
  EXPECT_EQ(Decoded(r.Query("n")), "ANN LEE");
  EXPECT_EQ(Decoded(r.Query("e")), "ANN@MAIL.TEST");
  EXPECT_EQ(Decoded(r.Query("d")), kFile);
  EXPECT_EQ(Decoded(r.Query("m")), "TRY THE LEFT WALL");
  // With nothing but letters and digits in the values, none of them needs escaping in the address.
  for (const auto& kv : r.query)
    for (char c : kv.second) EXPECT_TRUE(isalnum(static_cast<unsigned char>(c))) << kv.first;

  // Within 60 seconds of engine time only the wait message; afterwards again.
  // (The read itself moves the engine's clock on.)
  EXPECT_EQ(SendPuzzleMustWait(), 1);
  // The limit is counted from the recorded time and not from the 1000.0 of SetUp, since the clock
  // has moved. At 59.9 seconds the wait still holds; at exactly 60.0 it is over.
  const double sent_at = sp_last_msg_sent_time;
  eng_main_current_time = sent_at + 59.9;
  EXPECT_EQ(SendPuzzleMustWait(), 1);
  eng_main_current_time = sent_at + 60.0;
  EXPECT_EQ(SendPuzzleMustWait(), 0);

  // A shorter puzzle after a longer one sends only its own bytes; an empty
  // address goes out empty.
  WritePuzzle("VERSION: 2.00\r\n");
  Send("ann", "", "");
  ASSERT_EQ(server.RequestCount(), 2u);
  EXPECT_EQ(Decoded(server.Requests()[1].Query("d")), "VERSION: 2.00\r\n");
  EXPECT_EQ(server.Requests()[1].Query("e"), "");
  EXPECT_EQ(server.Requests()[1].Query("m"), "");
}

// Only an accepted puzzle starts the wait; a "_N" reply leaves the player free to try again.
TEST_F(SendPuzzleNet, ARefusedPuzzleMayBeSentAgainAtOnce) {
  server.On(kScript, ReplyPlan::Text("_N WE HAVE THIS ONE"));
  EXPECT_STREQ(Send().title, "PUZZLE NOT SENT");
  EXPECT_EQ(SendPuzzleMustWait(), 0);
}

// The 404 row carries a good "_Y OK" body, and the truncated row announces 300 bytes but delivers
// 5, so neither may be taken for success by its text. An empty reply did arrive, and therefore
// gets the unknown-reply message instead of the connection one.
TEST_F(SendPuzzleNet, TransportFailuresAndReplySizes) {
  struct Case {
    const char* what;
    ReplyPlan plan;
    const char* text;
  } cases[] = {
      {"404", ReplyPlan::Text("_Y OK", 404), "PROBLEM CONNECTING TO THE WEBSITE."},
      {"truncated", ReplyPlan::Truncated("_Y OK", 300), "PROBLEM CONNECTING TO THE WEBSITE."},
      {"empty", ReplyPlan::Text(""), "PROBLEM SENDING PUZZLE [99]"},
      {"three bytes", ReplyPlan::Text("_Y "), ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendPuzzleResetForTests();
    server.On(kScript, c.plan);
    EXPECT_STREQ(Send().text, c.text);
  }
  SetBase(TestHttpServer::RefusedBase());
  EXPECT_STREQ(Send().text, "PROBLEM CONNECTING TO THE WEBSITE.");

  SetBase(server.Base());
  server.On(kScript, ReplyPlan::Text("_N " + std::string(2000, 'W')));
  EXPECT_STREQ(Send().title, "PUZZLE NOT SENT");
  // The reply is 2003 characters long, of which 510 are kept; its "_N" at the front still decides
  // the title.
  EXPECT_EQ(strlen(sp_cgi_result), 510u);
}

TEST_F(SendPuzzleNet, AStallPastTenSecondsIsNoInternet) {
  server.On(kScript, ReplyPlan::HeadersThenStall());
  auto start = std::chrono::steady_clock::now();
  EXPECT_STREQ(Send().text, SEND_PUZZLE_NO_INTERNET_TEXT);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower bound shows that the read really waited for its time limit, and the upper one that
  // it did not hang much beyond it.
  EXPECT_GE(took, 9.5);
  EXPECT_LT(took, 14.0);
}

TEST_F(SendPuzzleNet, ARequestThatWouldBeCutIsNeverSent) {
  // A long (valid) base address and every field at its longest.
  SetBase("http://" + std::string(230, 'h') + ".test:" + std::to_string(server.Port()));
  // 1599 bytes is the largest file that passes the size check. With 63 characters in each of three
  // fields and 8 in the puzzle's name, the encoded values alone take 1796 characters, before the
  // long base address is added.
  WritePuzzle(std::string(1599, 'A'));
  std::string field(63, 'B');
  SendPuzzleOutcome outcome = Send(field.c_str(), ("a@" + std::string(61, 'b')).c_str(), field.c_str());
  EXPECT_STREQ(outcome.title, "ERROR");
  EXPECT_STREQ(outcome.text, "PUZZLE FILE TOO BIG");
  EXPECT_EQ(server.RequestCount(), 0u);
  // A file that is too large gives the same popup text, so the log line is what shows that the
  // request's length caused this refusal.
  EXPECT_TRUE(testsupport::LogHas("Request too long"));
}

}  // namespace
