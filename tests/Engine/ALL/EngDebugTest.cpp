// The log: the ring, the log file, the standard error echo, the line forms
// of the reporting functions, fatal messages and the log's locking between
// threads.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngDebug.h"
#include "EngMain.h"
#include "TestSupport.h"

// Signatures spelled by the compiler itself.
const char* SignatureOfFreeFunction(int, const char*);
// Together with the const method, the destructor and the template below, this gives the short-name
// test signatures as the compiler really writes them, next to the hand-written ones.
const char* SignatureOfFreeFunction(int, const char*) { return ENG_FUNC; }

namespace sample {
struct Board {
  const char* Signature(float) const { return ENG_FUNC; }
};
// A destructor can't return its signature, so it stores it through the pointer. What the pointer
// refers to must outlive the object.
struct Tracker {
  const char** out;
  ~Tracker() { *out = ENG_FUNC; }
};
// For a template the compiler may add the type arguments behind the signature, as in "[with T =
// int]"; the short name must end before them.
template <typename T>
const char* Largest(T) {
  return ENG_FUNC;
}
}  // namespace sample

namespace {

// Its short name, EngMainCreateMainWindow, has 23 characters. The length limits tested further
// down are worked out from that number.
const char kCreateWindowSig[] = "char EngMainCreateMainWindow()";

// The newline that ends the last line adds no empty entry, so the size of the result is the number
// of lines written. Empty lines between others are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Copies the stored texts, oldest first, so that a whole sequence can be compared at once and
// later logging can't change what was read.
std::vector<std::string> RingTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < DebugGetNumMessages(); i++) texts.push_back(DebugGetMessage(i));
  return texts;
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Gives each test an empty log, a clock at 0.0 and a log file of its own in a temporary folder.
// The clock is why the expected lines begin with "0.0 | " unless a test sets another time.
class DebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log's state belongs to the process, not to the test, so it is reset before the file is
    // named. A file already written in the current run would not be deleted by the naming.
    DebugResetForTests();
    eng_main_current_time = 0.0;
    log_path_ = dir_.File("log.txt");
    ASSERT_EQ(1, DebugSetLogFilename(log_path_.c_str(), 1));
  }
  void TearDown() override {
    // The callback is called for messages of the whole process; left in place it would run inside
    // the next test's logging.
    DebugSetExtraMessageLogCallback(nullptr);
    eng_main_current_time = 0.0;
  }

  // Reads the file again at each call, so a test can compare its content before and after a step.
  std::string LogFile() const { return testsupport::ReadFile(log_path_); }
  std::vector<std::string> LogLines() const { return Lines(LogFile()); }

  testsupport::TempDir dir_;
  std::string log_path_;
};

// ---- Line forms --------------------------------------------------------------

TEST_F(DebugLogTest, EveryCodeCarriesItsPrefixInTheRingAndTheFileButNotOnStandardError) {
  struct Case {
    DebugMsgCode code;
    const char* stored;
    const char* file_line;
  };
  const Case cases[] = {
      {DEBUG_MSG_WARNING, "<WARNING> hello", "0.0 | <WARNING> hello"},
      {DEBUG_MSG_ERROR, " <ERROR>  hello", "0.0 |  <ERROR>  hello"},
      {DEBUG_MSG_POPUP, " <POPUP>  hello", "0.0 |  <POPUP>  hello"},
      {DEBUG_MSG_INFO, " :  hello", "0.0 |  :  hello"},
      {DEBUG_MSG_NOTE, " *  hello", "0.0 |  *  hello"},
      // Plain text: no prefix and no clock.
      {DEBUG_MSG_PLAIN_TEXT, "hello", "hello"},
  };
  // The capture covers only the logging calls and is stopped before the checks, so that nothing
  // the checks print gets into the echoed text.
  testsupport::StreamCapture err;
  for (const Case& c : cases) DebugPrintf(c.code, "%s", "hello");
  std::string echoed = err.Stop();

  ASSERT_EQ(6, DebugGetNumMessages());
  std::vector<std::string> file = LogLines();
  ASSERT_EQ(6u, file.size());
  // Messages are stored in the order they were logged, so one index serves the case, the ring and
  // the file line.
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(cases[i].stored);
    EXPECT_STREQ(cases[i].stored, DebugGetMessage(i));
    EXPECT_EQ(static_cast<int>(cases[i].code), DebugGetMessageCode(i));
    EXPECT_EQ(cases[i].file_line, file[i]);
  }
  // The echo is the clock and the text without the code's prefix.
  std::vector<std::string> err_lines = Lines(echoed);
  // The five coded messages all echo as the same "0.0 | hello", so they can only be counted. The
  // plain one has no clock and is counted apart.
  int timed = 0, plain = 0;
  for (const std::string& line : err_lines) {
    if (line == "0.0 | hello") timed++;
    if (line == "hello") plain++;
    EXPECT_FALSE(Contains(line, "<ERROR>")) << line;
  }
  EXPECT_EQ(5, timed);
  EXPECT_EQ(1, plain);
}

// The last code, plain text, is 6, which makes 7 the first one out of range. The message reaches
// neither the echo nor the ring, and the log file isn't even created, since only a written message
// opens it.
TEST_F(DebugLogTest, CodesAboveSixAreIgnored) {
  testsupport::StreamCapture err;
  DebugPrintf(static_cast<DebugMsgCode>(7), "%s", "ignored");
  EXPECT_EQ("", err.Stop());
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_FALSE(testsupport::FileExists(log_path_));
}

// The two outputs differ only in the code's prefix, which the file line carries between the clock
// and the text and the echo leaves out.
TEST_F(DebugLogTest, ErrorLineHasTheShortNameAndFourBlanks) {
  testsupport::StreamCapture err;
  DebugError(kCreateWindowSig, "No main program");
  EXPECT_EQ("0.0 | ( EngMainCreateMainWindow )    No main program\n", err.Stop());
  EXPECT_EQ("0.0 |  <ERROR>  ( EngMainCreateMainWindow )    No main program\n", LogFile());
}

TEST_F(DebugLogTest, ReportingFunctionsComposeTheirLines) {
  struct Case {
    const char* name;
    std::function<void()> log;
    // An empty list means that the call must log nothing; the code below is then not compared with
    // anything.
    std::vector<std::string> stored;  // every stored text, in order
    int code;
  };
  // Most forms are given the same signature, so the table shows which of them shorten it to the
  // function name and which print it whole.
  const char* sig = kCreateWindowSig;
  const std::vector<Case> cases = {
      {"DebugPrintf2",
       [&] { DebugPrintf2(DEBUG_MSG_INFO, sig, "x%d", 1); },
       {" :  ( char EngMainCreateMainWindow() )    x1"},
       4},
      {"DebugInfo", [&] { DebugInfo("x%d", 2); }, {" :  x2"}, 4},
      {"DebugInfoAlt", [&] { DebugInfoAlt(sig, "x"); }, {" :  EngMainCreateMainWindow > x"}, 4},
      {"DebugGameInfo", [&] { DebugGameInfo("Quobe", "x"); }, {" :  Quobe:x"}, 4},
      {"DebugGameFuncInfo",
       [&] { DebugGameFuncInfo("Quobe", sig, "x"); },
       {" :  Quobe: EngMainCreateMainWindow > x"},
       4},
      {"DebugNote", [&] { DebugNote(DEBUG_NOTE_TYPE_STANDARD, "n"); }, {" *  n"}, 5},
      {"DebugNoteAlt",
       [&] { DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, sig, "n"); },
       {" *  EngMainCreateMainWindow > n"},
       5},
      {"DebugGameNote all",
       [&] { DebugGameNote(2, "Quobe", sig, "n"); },
       {" *  Quobe: EngMainCreateMainWindow > n"},
       5},
      {"DebugGameNote no func", [&] { DebugGameNote(2, "Quobe", nullptr, "n"); }, {" *  Quobe: n"}, 5},
      {"DebugGameNote no game", [&] { DebugGameNote(2, nullptr, sig, "n"); }, {" *  EngMainCreateMainWindow > n"}, 5},
      {"DebugGameNote neither", [&] { DebugGameNote(2, nullptr, nullptr, "n"); }, {" *  n"}, 5},
      {"DebugDbgNotice once",
       [&] { DebugDbgNotice(0, sig, "d"); },
       {" *  EngMainCreateMainWindow > Dbg> *** d ***"},
       5},
      {"DebugDbgNotice 5 x times", [&] { DebugDbgNotice(1, sig, "d"); },
       std::vector<std::string>(5, " *  EngMainCreateMainWindow > Dbg> *** d ***"), 5},
      {"DebugPlainText", [&] { DebugPlainText("banner"); }, {"banner"}, 6},
      // Warnings keep the whole signature.
      {"DebugWarning", [&] { DebugWarning(sig, "w"); }, {"<WARNING> ( char EngMainCreateMainWindow() )    w"}, 0},
      {"DebugError", [&] { DebugError(sig, "e"); }, {" <ERROR>  ( EngMainCreateMainWindow )    e"}, 1},
      {"DebugErrorAlt", [&] { DebugErrorAlt(sig, "e"); }, {" <ERROR>  ( EngMainCreateMainWindow )    e"}, 1},
      {"DebugError with a tag", [&] { DebugError("LoadLogs", "e"); }, {" <ERROR>  ( LoadLogs )    e"}, 1},
      {"DebugErrorSingle", [&] { DebugErrorSingle("e"); }, {" <ERROR>  e"}, 1},
      {"DebugGameError",
       [&] { DebugGameError("Quobe", sig, "e"); },
       {" <ERROR>  Quobe: EngMainCreateMainWindow > e"},
       1},
      {"DebugGameError no game", [&] { DebugGameError(nullptr, sig, "e"); }, {}, 1},
      {"DebugStandardError BAPA",
       [&] { DebugStandardError(sig, 'BAPA'); },
       {" <ERROR>  ( EngMainCreateMainWindow )    Bad parameters."},
       1},
      {"DebugStandardError unknown",
       [&] { DebugStandardError(sig, 'ZZZZ'); },
       {" <ERROR>  ( EngMainCreateMainWindow )    ?"},
       1},
      {"DebugCheckOk failing",
       [&] { EXPECT_EQ(0, DebugCheckOk(0, sig, "c")); },
       {" <ERROR>  ( char EngMainCreateMainWindow() )    c"},
       1},
      {"DebugCheckOk passing", [&] { EXPECT_EQ(1, DebugCheckOk(1, sig, "c")); }, {}, 1},
      {"DebugCheckOkAlt failing",
       [&] { EXPECT_EQ(0, DebugCheckOkAlt(0, sig, "c")); },
       {" <ERROR>  ( EngMainCreateMainWindow )    c"},
       1},
      {"DebugCheckOkAlt passing", [&] { EXPECT_EQ(1, DebugCheckOkAlt(5, sig, "c")); }, {}, 1},
      {"DbgInfoForCocoa",
       [&] { DbgInfoForCocoa("|%s|Window does not exist.", "-[OsxAppDelegate createMainWindowAndDevice]"); },
       {" :  OsxAppDelegate::createMainWindowAndDevice > Window does not exist."},
       4},
      {"DbgErrorForCocoa",
       [&] { DbgErrorForCocoa("|%s|No view", "-[OsxWindow createView:]"); },
       {" <ERROR>  OsxWindow::createView > No view"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the ring between cases, so the stored texts are those of this case alone. The log
    // file keeps growing and is not looked at here.
    DebugClearLog(0);
    testsupport::StreamCapture err;
    c.log();
    err.Stop();
    // Comparing the complete list also catches extra lines, a wrong order and, for the notice
    // repeated five times, a wrong count.
    EXPECT_EQ(c.stored, RingTexts());
    for (int i = 0; i < DebugGetNumMessages(); i++) EXPECT_EQ(c.code, DebugGetMessageCode(i));
  }
}

// Text is reshaped only if it starts with a bar followed by '-', '+' or '[' and has a closing bar.
// The blank inside the brackets becomes "::", and everything from the first colon of the method
// name is dropped, so "+[OsxWindow initWithFrame:styleMask:]" ends as "OsxWindow::initWithFrame".
TEST_F(DebugLogTest, CocoaFormReshapesOnlyMethodNamesBetweenBars) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"|-[OsxAppDelegate createMainWindowAndDevice]|Window does not exist.",
       "OsxAppDelegate::createMainWindowAndDevice > Window does not exist."},
      {"|+[OsxWindow initWithFrame:styleMask:]|Failed", "OsxWindow::initWithFrame > Failed"},
      {"|[OsxView]|No blank", "OsxView > No blank"},
      {"|-drawRect|No brackets", "drawRect > No brackets"},
      {"|x|Not a method", "|x|Not a method"},
      {"|-[OsxWindow getView] no closing bar", "|-[OsxWindow getView] no closing bar"},
      {"Plain text", "Plain text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DebugClearLog(0);
    testsupport::StreamCapture err;
    // The bars arrive through an argument, not in the format string, so the reshaping has to work
    // on the finished text.
    DbgInfoForCocoa("%s", c.text);
    err.Stop();
    ASSERT_EQ(1, DebugGetNumMessages());
    EXPECT_EQ(std::string(" :  ") + c.line, DebugGetMessage(0));
  }
}

TEST_F(DebugLogTest, GameInfoNeedsAGameAndRoomForTheLine) {
  // The line is the game, a colon and the text. With 509 characters, the colon and "x" it comes to
  // 511, the longest composed line; a game of 510 characters is refused without any message.
  std::string game509(509, 'g'), game510(510, 'g');
  testsupport::StreamCapture err;
  DebugGameInfo(nullptr, "x");
  DebugGameInfo(game510.c_str(), "x");
  EXPECT_EQ(0, DebugGetNumMessages());
  DebugGameInfo(game509.c_str(), "x");
  EXPECT_EQ(1, DebugGetNumMessages());

  // Game and short name together must stay below 506 characters.
  std::string game482(482, 'g'), game483(483, 'g');  // + "EngMainCreateMainWindow" (23)
  // 483 and 23 make 506, which is refused, as is a missing signature, so the count stays at 1. The
  // game of 482 characters further down comes to 505 and is logged.
  DebugGameFuncInfo(game483.c_str(), kCreateWindowSig, "x");
  DebugGameFuncInfo("Quobe", nullptr, "x");
  EXPECT_EQ(1, DebugGetNumMessages());
  DebugGameFuncInfo(game482.c_str(), kCreateWindowSig, "x");
  EXPECT_EQ(2, DebugGetNumMessages());
  err.Stop();
}

TEST_F(DebugLogTest, InfoPeriodicallyLogsOncePerInterval) {
  testsupport::StreamCapture err;
  // The caller keeps the time at which the next line is due. Zero makes the first call log at
  // once, and without a place for that time nothing is logged.
  double next = 0;
  EXPECT_EQ(0, DebugInfoPeriodically(nullptr, 1.0, "never"));
  eng_main_current_time = 10.0;
  EXPECT_EQ(1, DebugInfoPeriodically(&next, 2.5, "tick"));
  // The next time is counted from the current clock: 10.0 + 2.5. At 12.4 the call is still too
  // early; at exactly 12.5 it logs again.
  EXPECT_DOUBLE_EQ(12.5, next);
  eng_main_current_time = 12.4;
  EXPECT_EQ(0, DebugInfoPeriodically(&next, 2.5, "tick"));
  eng_main_current_time = 12.5;
  EXPECT_EQ(1, DebugInfoPeriodically(&next, 2.5, "tick"));
  err.Stop();
  EXPECT_EQ((std::vector<std::string>{" :  tick", " :  tick"}), RingTexts());
}

TEST_F(DebugLogTest, ClockPrefixHasOneDecimalAndCanBeSwitchedOff) {
  testsupport::StreamCapture err;
  eng_main_current_time = 12.34;
  DebugInfo("timed");
  // The ring keeps the exact time; only the printed prefix is cut to one decimal.
  EXPECT_DOUBLE_EQ(12.34, DebugGetMessageTime(0));
  DebugAddTimeToLogs(0);
  DebugInfo("untimed");
  // The switch holds for the whole log, so it is turned on again before the test goes on.
  DebugAddTimeToLogs(1);
  EXPECT_EQ("12.3 | timed\nuntimed\n", err.Stop());
  EXPECT_EQ("12.3 |  :  timed\n :  untimed\n", LogFile());
  // Two messages are stored, so 2 is the first index past the end. Outside the stored range the
  // code reads as -1, the time as 0.0 and the text as null.
  EXPECT_EQ(-1, DebugGetMessageCode(2));
  EXPECT_EQ(0.0, DebugGetMessageTime(-1));
  EXPECT_EQ(nullptr, DebugGetMessage(2));
  EXPECT_EQ(nullptr, DebugGetMessage(-1));
}

// ---- Ring ---------------------------------------------------------------------

TEST_F(DebugLogTest, TheTwoHundredthMessageHalvesTheRingBehindAMarker) {
  testsupport::StreamCapture err;
  // 199 messages are the most the ring shows at once; the next one triggers the halving.
  for (int i = 1; i <= 199; i++) DebugInfo("m%03d", i);
  ASSERT_EQ(199, DebugGetNumMessages());
  EXPECT_STREQ(" :  m001", DebugGetMessage(0));
  EXPECT_STREQ(" :  m199", DebugGetMessage(198));

  // The new message and the 98 before it survive, m102 to m200, behind the marker at index 0. That
  // makes 100 entries, with m001 to m101 gone.
  DebugInfo("m%03d", 200);
  err.Stop();
  ASSERT_EQ(100, DebugGetNumMessages());
  EXPECT_STREQ(DEBUG_LOGS_REMOVED_TEXT, DebugGetMessage(0));
  EXPECT_EQ(DEBUG_MSG_PLAIN_TEXT, DebugGetMessageCode(0));
  for (int i = 1; i < 100; i++) {
    char expected[32];
    snprintf(expected, sizeof(expected), " :  m%03d", 101 + i);
    ASSERT_STREQ(expected, DebugGetMessage(i)) << i;
    ASSERT_EQ(DEBUG_MSG_INFO, DebugGetMessageCode(i));
  }
  // The file keeps every message.
  std::vector<std::string> file = LogLines();
  // The marker belongs to the ring alone: the file has exactly one line per message and none for
  // the halving.
  ASSERT_EQ(200u, file.size());
  EXPECT_EQ("0.0 |  :  m001", file[0]);
  EXPECT_EQ("0.0 |  :  m200", file[199]);

  // After the halving the ring fills normally again, from 100 to 101.
  DebugInfo("m201");
  EXPECT_EQ(101, DebugGetNumMessages());
}

TEST_F(DebugLogTest, LongLinesGoWholeToStandardErrorAndCutIntoRingAndFile) {
  testsupport::StreamCapture err;
  // Name, brackets and blanks take 31 characters, so 480 of the 600 'x' fit into the composed line
  // of 511.
  DebugError(kCreateWindowSig, "%s", std::string(600, 'x').c_str());
  std::string echoed = err.Stop();

  // The composed line itself is bounded at 511 characters.
  std::string whole = "( EngMainCreateMainWindow )    " + std::string(600, 'x');
  whole.resize(511);
  // A cut line keeps its first 462 characters and gets the 16 of the marker, 478 in all. The
  // code's prefix is put in front after the cut and doesn't count towards the limit.
  std::string cut = whole.substr(0, 462) + " ... (TRUNCATED)";
  // A cut line is echoed twice: first whole and without the clock, then as it is stored. The full
  // text can therefore be found only on standard error.
  EXPECT_EQ(whole + "\n" + "0.0 | " + cut + "\n", echoed);
  ASSERT_EQ(1, DebugGetNumMessages());
  EXPECT_EQ(" <ERROR>  " + cut, DebugGetMessage(0));
  EXPECT_EQ("0.0 |  <ERROR>  " + cut + "\n", LogFile());
}

TEST_F(DebugLogTest, CutStartsAtFourHundredEightyThreeCharacters) {
  struct Case {
    size_t length;
    bool cut;
  };
  // The two lengths on either side of the limit: 482 characters are stored unchanged, while 483
  // are cut to 462 and the marker.
  for (const Case& c : {Case{482, false}, Case{483, true}}) {
    SCOPED_TRACE(c.length);
    DebugClearLog(0);
    std::string text(c.length, 'p');
    testsupport::StreamCapture err;
    DebugPlainText("%s", text.c_str());
    std::string echoed = err.Stop();
    std::string stored = c.cut ? text.substr(0, 462) + " ... (TRUNCATED)" : text;
    EXPECT_EQ(stored, DebugGetMessage(0));
    // Plain text has no clock, so both echoes of a cut line are bare. A line that fits is echoed
    // only once.
    EXPECT_EQ(c.cut ? text + "\n" + stored + "\n" : text + "\n", echoed);
  }
}

TEST_F(DebugLogTest, EmptyPlainTextOnlyPrintsAnEmptyLine) {
  // Puts one message into the ring and the file first, so that the checks below show both
  // unchanged rather than merely empty.
  DebugInfo("before");
  std::string file_before = LogFile();
  testsupport::StreamCapture err;
  DebugPlainText("%s", "");
  EXPECT_EQ("\n", err.Stop());
  EXPECT_EQ(1, DebugGetNumMessages());
  EXPECT_EQ(file_before, LogFile());
}

TEST_F(DebugLogTest, ClearAndResetEmptyTheRingAndResetStartsAFreshFile) {
  testsupport::StreamCapture err;
  DebugInfo("one");
  DebugInfo("two");
  // Clearing acts on the ring alone. The next message is appended as the third line of the file,
  // whereas after the reset below it becomes the first.
  DebugClearLog(0);
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_EQ(2u, LogLines().size());  // the file is not touched
  DebugInfo("three");
  EXPECT_EQ(3u, LogLines().size());
  err.Stop();

  testsupport::StreamCapture reset_err;
  DebugResetLogFile(0);
  // The reset pushes fifty empty lines to standard error, which is why it has a capture of its
  // own, apart from the message that follows.
  EXPECT_EQ(std::string(50, '\n'), reset_err.Stop());
  EXPECT_EQ(0, DebugGetNumMessages());

  testsupport::StreamCapture err2;
  DebugInfo("fresh");
  err2.Stop();
  EXPECT_EQ("0.0 |  :  fresh\n", LogFile());
}

TEST_F(DebugLogTest, SetMessageTextChangesOnlyStoredMessages) {
  testsupport::StreamCapture err;
  DebugInfo("a");
  DebugInfo("b");
  DebugInfo("c");
  std::string file_before = LogFile();

  // The new text replaces the stored one without a prefix, and the entry's code turns into plain
  // text. The line already in the file stays as it was.
  DebugSetMessageText(1, "changed %d", 5);
  EXPECT_STREQ("changed 5", DebugGetMessage(1));
  EXPECT_EQ(DEBUG_MSG_PLAIN_TEXT, DebugGetMessageCode(1));
  EXPECT_EQ(file_before, LogFile());

  // Outside the stored messages (and outside the ring): refused, nothing
  // written but the report.
  for (int index : {3, -1, 199, 200, 100000}) {
    SCOPED_TRACE(index);
    // Each refusal logs an error of its own, so the ring grows by one per round. The count is read
    // again each time, and the report is expected at the old end of the ring.
    int count = DebugGetNumMessages();
    DebugSetMessageText(index, "bad");
    ASSERT_EQ(count + 1, DebugGetNumMessages());
    EXPECT_STREQ(" <ERROR>  ( DebugSetMessageText )    Bad parameters.", DebugGetMessage(count));
  }
  err.Stop();
  EXPECT_STREQ(" :  a", DebugGetMessage(0));
  EXPECT_STREQ(" :  c", DebugGetMessage(2));
  // The search is case sensitive: it looks for the refused text "bad" and isn't met by the "Bad
  // parameters." of the reports.
  EXPECT_FALSE(Contains(LogFile(), "bad"));
}

// ---- Standard errors and short names -------------------------------------------------

TEST(DebugStandardErrors, EveryCodeHasItsTextAndOthersAQuestionMark) {
  // The codes are multi-character constants, four letters held in one integer, so both case and
  // order count: 'bapa' and 'APAB' are not 'BAPA'. Zero is no code either and gets the question
  // mark.
  struct Case {
    DebugStandardErrorNumber code;
    const char* text;
  };
  const Case cases[] = {
      {'ALEX', "Already exists."},
      {'ALSU', "Already setup."},
      {'BAPA', "Bad parameters."},
      {'CACN', "Cannot call now."},
      {'DNEX', "Does not exist."},
      {'EXOC', "An exception occurred."},
      {'FILL', "Function not present."},
      {'IER2', "Internal error 2."},
      {'IERR', "Internal error."},
      {'LODF', "Load failed."},
      {'NAVL', "Not available."},
      {'NIMP', "Not implemented."},
      {'NLOD', "Not loaded."},
      {'NOGM', "No game."},
      {'NSTP', "Not setup."},
      {'NVAL', "Not valid."},
      {'NVER', "Not verified."},
      {'OMEM', "Out of memory."},
      {'OPFA', "Operation failed."},
      {'STEX', "Still exists."},
      {'UNKN', "(Unknown)"},
      {'UPDT', "Needs updating."},
      {0, "?"},
      {'bapa', "?"},
      {'APAB', "?"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.text, DebugGetStringFromErrorNumber(c.code)) << c.code;
}

// The walk goes on to the first character that can't belong to a name, such as '(', '<' or '{',
// and the result begins behind the last blank before it. A star does belong to the set, so one
// placed directly before the name stays in the result. A stop right at the start or right after a
// blank gives an empty name.
TEST(DebugShortFuncName, WalksToTheQualifiedName) {
  struct Case {
    const char* signature;
    const char* short_name;
  };
  const Case cases[] = {
      // As g++ 12 spells __PRETTY_FUNCTION__.
      {"ENG_CHAR* EngSafeStrcpy(ENG_CHAR*, const ENG_CHAR*, size_t)", "EngSafeStrcpy"},
      {"void EngProgram::ForceExitNow(const ENG_CHAR*, const ENG_CHAR*, char)", "EngProgram::ForceExitNow"},
      {"EngWindow::EngWindow(EngProgram*, const char*)", "EngWindow::EngWindow"},
      {"virtual char EngProgram::InitCB(int, char**)", "EngProgram::InitCB"},
      {"EngMutex::~EngMutex()", "EngMutex::~EngMutex"},
      {"char EngMainCreateMainWindow()", "EngMainCreateMainWindow"},
      {"static void EngProgram::Tick_2()", "EngProgram::Tick_2"},
      // The walk stops at the first character outside the name set.
      {"T sample::Largest(T) [with T = int]", "sample::Largest"},
      {"bool sample::Vec::operator==(const sample::Vec&) const", "sample::Vec::operator"},
      {"std::vector<int> Make()", "std::vector"},
      {"const char* {anonymous}::Helper()", ""},
      {"-[OsxWindow createView:]", ""},
      // The style of the other example, with the blank before the star.
      {"ENG_CHAR *EngSafeStrcpy(ENG_CHAR *, const ENG_CHAR *, size_t)", "*EngSafeStrcpy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    const char* name = DebugGetShortFuncName(c.signature);
    ASSERT_NE(nullptr, name);
    // This compares addresses, not texts: a shortened name has memory of its own, even when it is
    // empty, and has to be given back.
    EXPECT_NE(c.signature, name);
    EXPECT_STREQ(c.short_name, name);
    // The release needs the signature as well, to tell a name with its own memory from one that is
    // simply the argument.
    DebugFreeShortFuncName(name, c.signature);
  }
}

// With no stopping character before the end, nothing is shortened, not even at a blank: "two
// words" comes back whole. This lets callers pass a plain tag such as "LoadLogs" in place of a
// signature.
TEST(DebugShortFuncName, ReturnsTheArgumentItselfWhenTheWalkReachesTheEnd) {
  for (const char* text : {"LoadLogs", "", "two words", "Scale::Calc", "trailing "}) {
    SCOPED_TRACE(text);
    const char* name = DebugGetShortFuncName(text);
    // Both sides are char pointers, so this requires the very same address, not just an equal
    // text.
    EXPECT_EQ(text, name);
    DebugFreeShortFuncName(name, text);  // nothing to free
  }
  EXPECT_EQ(nullptr, DebugGetShortFuncName(nullptr));
  DebugFreeShortFuncName(nullptr, nullptr);
}

TEST(DebugShortFuncName, ShortensWhatTheCompilerWrites) {
  // Filled when the tracker in the block below is destroyed at the closing brace, which has to
  // happen before the table of cases reads it.
  const char* destructor = nullptr;
  { sample::Tracker tracker{&destructor}; }
  struct Case {
    const char* signature;
    const char* short_name;
  };
  const Case cases[] = {
      {SignatureOfFreeFunction(0, nullptr), "SignatureOfFreeFunction"},
      {sample::Board().Signature(1.0f), "sample::Board::Signature"},
      {destructor, "sample::Tracker::~Tracker"},
      {sample::Largest(3), "sample::Largest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    const char* name = DebugGetShortFuncName(c.signature);
    EXPECT_STREQ(c.short_name, name);
    DebugFreeShortFuncName(name, c.signature);
  }
}

// ---- Log file ---------------------------------------------------------------------

TEST_F(DebugLogTest, FirstMessageOfTheRunReplacesAnOldFileOnce) {
  testsupport::WriteFile(log_path_, "old run\n");
  // Naming the file without asking for the deletion keeps it until the
  // first message.
  ASSERT_EQ(1, DebugSetLogFilename(log_path_.c_str(), 0));
  // Naming the file with 0 leaves the old content in place. It goes only when the first message
  // opens the file, and the second message is then appended.
  EXPECT_EQ("old run\n", LogFile());
  testsupport::StreamCapture err;
  DebugInfo("one");
  DebugInfo("two");
  err.Stop();
  EXPECT_EQ("0.0 |  :  one\n0.0 |  :  two\n", LogFile());

  // Once the file is open in this run, naming it again deletes nothing.
  ASSERT_EQ(1, DebugSetLogFilename(log_path_.c_str(), 1));
  testsupport::StreamCapture err2;
  DebugInfo("three");
  err2.Stop();
  EXPECT_EQ(3u, LogLines().size());
}

TEST_F(DebugLogTest, NamingTheFileWithDeletionRemovesTheOldFileAtOnce) {
  std::string other = dir_.File("other.txt");
  testsupport::WriteFile(other, "old run\n");
  // No message is logged in this test, so the file can only have been removed by the naming
  // itself.
  ASSERT_EQ(1, DebugSetLogFilename(other.c_str(), 1));
  EXPECT_FALSE(testsupport::FileExists(other));
  EXPECT_STREQ(other.c_str(), DebugGetLogFilename());
}

// The first lines of a run may go to the default file before the data
// folder names the run's own: that file, not yet written in this run, is
// still begun afresh, and the run's lines go on in it.
TEST_F(DebugLogTest, AFileNamedAfterTheFirstLinesIsStillBegunAfresh) {
  testsupport::StreamCapture err;
  // This line goes to the file named in SetUp, so the run has already logged something when the
  // second file is named.
  DebugInfo("early");
  std::string other = dir_.File("other.txt");
  testsupport::WriteFile(other, "old run\n");
  // Whether a file may be deleted depends on that file having been written in this run, not on the
  // run having logged before.
  ASSERT_EQ(1, DebugSetLogFilename(other.c_str(), 1));
  EXPECT_FALSE(testsupport::FileExists(other));
  DebugInfo("one");
  DebugInfo("two");
  err.Stop();
  EXPECT_EQ("0.0 |  :  one\n0.0 |  :  two\n", testsupport::ReadFile(other));
}

TEST_F(DebugLogTest, AppendingToAnExistingFileKeepsItsLines) {
  testsupport::WriteFile(log_path_, "old run\n");
  // Has to come before the first message, which would otherwise replace the old file.
  DebugAppendToExistingLogFile();
  testsupport::StreamCapture err;
  DebugInfo("new");
  err.Stop();
  EXPECT_EQ("old run\n0.0 |  :  new\n", LogFile());
}

TEST_F(DebugLogTest, FileNamesOfTwoHundredFiftySixCharactersAreRefused) {
  // Fills the path up to exactly 255 characters: the folder, one slash and as many 'n' as remain.
  // One more character is refused.
  std::string name255 = dir_.Path() + "/" + std::string(255 - dir_.Path().size() - 1, 'n');
  ASSERT_EQ(255u, name255.size());
  EXPECT_EQ(1, DebugSetLogFilename(name255.c_str(), 0));
  EXPECT_EQ(name255, DebugGetLogFilename());

  // Null and an empty name are no errors: both succeed and select the default name. The log's own
  // name is set in between, so that the second check sees a real change.
  EXPECT_EQ(1, DebugSetLogFilename(nullptr, 0));
  EXPECT_STREQ("ErrorLog.txt", DebugGetLogFilename());
  EXPECT_EQ(1, DebugSetLogFilename(log_path_.c_str(), 0));
  EXPECT_EQ(1, DebugSetLogFilename("", 0));
  EXPECT_STREQ("ErrorLog.txt", DebugGetLogFilename());

  // The refusal is logged into the default file, in the working folder.
  char cwd[4096];
  // The default name has no folder, so its file lands in the working folder. The test moves into
  // its temporary folder for that moment and returns before it judges the text.
  ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
  ASSERT_EQ(0, chdir(dir_.Path().c_str()));
  std::string name256 = name255 + "n";
  testsupport::StreamCapture err;
  // A refused name doesn't leave the former one in force: the log falls back to the default file,
  // and the report of the refusal is its first line.
  EXPECT_EQ(0, DebugSetLogFilename(name256.c_str(), 1));
  err.Stop();
  EXPECT_STREQ("ErrorLog.txt", DebugGetLogFilename());
  std::string logged = testsupport::ReadFile(dir_.File("ErrorLog.txt"));
  ASSERT_EQ(0, chdir(cwd));
  EXPECT_EQ("0.0 |  <ERROR>  ( DebugSetLogFilename )    Filename too long\n", logged);
}

TEST_F(DebugLogTest, AFileThatCannotBeOpenedLosesOnlyTheFileLine) {
  // The folders on this path don't exist, and logging doesn't create them. The message still
  // reaches the ring and standard error.
  std::string missing = dir_.File("no/such/folder/log.txt");
  ASSERT_EQ(1, DebugSetLogFilename(missing.c_str(), 1));
  testsupport::StreamCapture err;
  DebugInfo("kept");
  EXPECT_EQ("0.0 | kept\n", err.Stop());
  EXPECT_STREQ(" :  kept", DebugGetMessage(0));
  EXPECT_FALSE(testsupport::FileExists(missing));
}

// ---- Popups, fatal messages and assertions ----------------------------------------------

TEST_F(DebugLogTest, PopupsNeedAProgramObject) {
  // A precondition: the popup functions do nothing only as long as there is no program object.
  ASSERT_EQ(nullptr, eng_main_program);
  testsupport::StreamCapture err;
  DebugPopup(kCreateWindowSig, "popup");
  DebugExitPopup(kCreateWindowSig, "exit");
  // Without a program object even the two exit forms return to the caller, which is why the test
  // can go on to log another message.
  DebugExitPopupAlt(kCreateWindowSig, "exit alt");
  EXPECT_EQ("", err.Stop());
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_FALSE(testsupport::FileExists(log_path_));
  // Still running, and still logging.
  testsupport::StreamCapture err2;
  DebugInfo("after");
  err2.Stop();
  EXPECT_EQ(1, DebugGetNumMessages());
}

TEST_F(DebugLogTest, AnExitMessageEndsTheRunWithStatus255AndNothingIsLoggedAfterIt) {
  // EXPECT_EXIT runs the call in a child process, so the test itself survives. The child's ring is
  // lost with it, but its log file can be read here afterwards.
  EXPECT_EXIT(DebugPrintf(DEBUG_MSG_EXIT, "fatal %d", 3), ::testing::ExitedWithCode(255), "fatal 3");
  // The whole file is compared, so any line written after the fatal one would fail the test.
  EXPECT_EQ("0.0 |  <EXIT>   fatal 3\n", LogFile());
}

// Fails a second assertion from inside the handling of the first. It is set off by the text " ",
// the first line a failed assertion writes, and must neither be logged nor start another ending.
static void FailAgainWhileTheFirstFailureIsHandled(char* text) {
  if (strcmp(text, " ") == 0) DebugAssertAlt(0, "void Second()", "second failure");
}

TEST_F(DebugLogTest, AFailedAssertionExplainsItselfAndEndsTheRunOnce) {
  DebugSetExtraMessageLogCallback(FailAgainWhileTheFirstFailureIsHandled);
  EXPECT_EXIT(DebugAssertAlt(0, "void EngProgram::First(int)", "first failure %d", 7), ::testing::ExitedWithCode(255),
              "EXITING DUE TO FOLLOWING ERROR:");
  std::vector<std::string> file = LogLines();
  // Only the first four lines are fixed. This has to be an ASSERT because the checks below index
  // into the list.
  ASSERT_GE(file.size(), 4u);
  // The heading is plain text and so has no clock; only the error line under it is stamped. That
  // line uses the short name, as expected of the Alt form.
  EXPECT_EQ(" ", file[0]);
  EXPECT_EQ("EXITING DUE TO FOLLOWING ERROR:", file[1]);
  EXPECT_EQ(" ", file[2]);
  EXPECT_EQ("0.0 |  <ERROR>  ( EngProgram::First )    first failure 7", file[3]);
  EXPECT_FALSE(Contains(LogFile(), "second failure"));
}

TEST_F(DebugLogTest, DebugAssertKeepsTheWholeSignature) {
  testsupport::StreamCapture err;
  // With a condition that holds, both forms return and leave no message, so the program can go on.
  DebugAssert(1, "void EngProgram::First(int)", "holds");
  DebugAssertAlt(1, "void EngProgram::First(int)", "holds");
  err.Stop();
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_EXIT(DebugAssert(0, "void EngProgram::First(int)", "broken"), ::testing::ExitedWithCode(255), "broken");
  EXPECT_TRUE(Contains(LogFile(), "0.0 |  <ERROR>  ( void EngProgram::First(int) )    broken\n"));
}

// The popup hook is a plain function without a context argument, so what it receives has to be
// kept at file level.
static std::vector<std::string> g_popups;

// Logs while the popup is being shown. If the log were still held at that point, this line would
// be dropped as a nested message and be missing from the ring.
static int RecordPopupAndLog(int type, const char* title, const char* message) {
  g_popups.push_back(std::to_string(type) + "|" + title + "|" + message);
  DebugInfo("popup answered");
  return 1;
}

TEST_F(DebugLogTest, APopupMessageShowsItsPopupOnceTheLogIsReleased) {
  // The braces set every hook to null, so the popup is the only one that is filled in.
  EngPlatformHooks hooks{};
  hooks.show_native_popup = RecordPopupAndLog;
  EngMainInstallPlatformHooks(&hooks);
  g_popups.clear();
  testsupport::StreamCapture err;
  DebugPrintf(DEBUG_MSG_POPUP, "careful %d", 1);
  err.Stop();
  // The hooks hold for the whole process and are taken out before the checks, so that no later
  // popup message ends up in this recorder.
  EngMainInstallPlatformHooks(nullptr);
  EXPECT_EQ((std::vector<std::string>{"2|Warning|careful 1"}), g_popups);
  // What the popup logs is not a nested message: the log is free again.
  EXPECT_EQ((std::vector<std::string>{" <POPUP>  careful 1", " :  popup answered"}), RingTexts());
}

// ---- Memory lines -----------------------------------------------------------------------

TEST_F(DebugLogTest, MemoryLinesShowTheUseAgainstTheBase) {
  testsupport::StreamCapture err;
  DebugDisplayMemoryUsage("a", "b");  // the first measurement becomes the base
  DebugDisplayMemoryUsage("a", nullptr);
  DebugDisplayMemoryUsage(nullptr, nullptr);
  DebugSetCurrentMemoryAsBase("start");
  // Logs no line. Of the eight calls in this test five leave a message: the three displays, the
  // named base and the first periodic one.
  DebugSetCurrentMemoryAsBase(nullptr);
  double next = 0;
  // The clock stands at 0.0, so this call is due and moves the time to 5.0. The same call after it
  // comes too early, and the one without a place for the time is refused.
  DebugDisplayMemoryUsagePeriodically(&next, 5.0, "p", nullptr);
  DebugDisplayMemoryUsagePeriodically(&next, 5.0, "p", nullptr);
  DebugDisplayMemoryUsagePeriodically(nullptr, 5.0, "p", nullptr);
  err.Stop();
  EXPECT_DOUBLE_EQ(5.0, next);

  std::vector<std::string> texts = RingTexts();
  ASSERT_EQ(5u, texts.size());
  // The first measurement is compared with itself, hence exactly +0.000%. For the later ones only
  // the form can be checked, because the memory in use changes from run to run.
  EXPECT_TRUE(std::regex_match(texts[0], std::regex(R"( :  \[ Mem: [0-9]+\.[0-9]{3} \(\+0\.000%\)  \] \(a - b\))")))
      << texts[0];
  EXPECT_TRUE(
      std::regex_match(texts[1], std::regex(R"( :  \[ Mem: [0-9]+\.[0-9]{3} \([+-][0-9]+\.[0-9]{3}%\) \] \(a\))")))
      << texts[1];
  EXPECT_TRUE(std::regex_match(texts[2], std::regex(R"( :  \[ Mem: [0-9]+\.[0-9]{3} \([+-][0-9]+\.[0-9]{3}%\) \])")))
      << texts[2];
  EXPECT_TRUE(std::regex_match(texts[3], std::regex(R"( :  \[ Memory base: [0-9]+\.[0-9]{2} \] \(start\))")))
      << texts[3];
  EXPECT_TRUE(
      std::regex_match(texts[4], std::regex(R"( :  \[ Mem: [0-9]+\.[0-9]{3} \([+-][0-9]+\.[0-9]{3}%\) \] \(p\))")))
      << texts[4];
  // Reads the number behind the fixed start of the line. The low bound only shows that a real
  // amount was measured.
  double megabytes = std::stod(texts[0].substr(strlen(" :  [ Mem: ")));
  EXPECT_GT(megabytes, 0.5);
}

// ---- Quick forms ------------------------------------------------------------------------

TEST_F(DebugLogTest, QuickFormsWriteOnlyToStandardError) {
  // The quick forms add no clock and no code prefix, touch neither ring nor file, and leave out
  // the "name >" part when no name is given.
  testsupport::StreamCapture err;
  DebugInfoQuick("Thread A", "started %d", 1);
  DebugInfoQuick(nullptr, "bare");
  DebugInfoQuickAlt(kCreateWindowSig, "alt");
  DebugErrorQuickAlt(kCreateWindowSig, "failed %s", "lock");
  EXPECT_EQ(
      "Thread A > started 1\n"
      "bare\n"
      "EngMainCreateMainWindow > alt\n"
      "( EngMainCreateMainWindow )    failed lock\n",
      err.Stop());
  EXPECT_EQ(0, DebugGetNumMessages());
  EXPECT_FALSE(testsupport::FileExists(log_path_));
}

// ---- Threads ----------------------------------------------------------------------------

// The callback runs inside the pipeline, with the log's locks held.
static void LogAgainFromInside(char* text) {
  // The callback gets every message with its prefix. The test on the text limits the nested calls
  // to the one outer message.
  if (strcmp(text, " :  outer") != 0) return;
  DebugInfo("nested info");
  DebugError(kCreateWindowSig, "nested error");
  DebugPlainText("nested plain");
  // The quick form bypasses the pipeline, so it works even here. It reports 0 stored, which shows
  // that the callback runs before the message enters the ring.
  DebugInfoQuick(nullptr, "quick from inside, %d stored", DebugGetNumMessages());
}

TEST_F(DebugLogTest, ANestedMessageOfTheSameThreadIsDroppedWithoutWaiting) {
  DebugSetExtraMessageLogCallback(LogAgainFromInside);
  testsupport::StreamCapture err;
  DebugInfo("outer");
  std::string echoed = err.Stop();
  // The three nested messages have left no trace in the ring, in the file or, as the exact
  // comparison below shows, on standard error.
  EXPECT_EQ((std::vector<std::string>{" :  outer"}), RingTexts());
  EXPECT_EQ("0.0 |  :  outer\n", LogFile());
  // The line from the callback comes first, so the callback also runs before the outer message is
  // echoed.
  EXPECT_EQ("quick from inside, 0 stored\n0.0 | outer\n", echoed);

  // The thread is out of the pipeline again.
  testsupport::StreamCapture err2;
  DebugInfo("next");
  err2.Stop();
  EXPECT_EQ(2, DebugGetNumMessages());
}

// Shared between the callback, which starts the thread, and the test, which joins and deletes it.
// Being non-null also keeps the callback from starting a second one.
static std::thread* g_other_thread = nullptr;
static std::atomic<bool> g_other_about_to_log{false};

static void StartAnotherThreadFromInside(char* text) {
  if (strcmp(text, " :  main message") != 0 || g_other_thread) return;
  g_other_thread = new std::thread([] {
    // Raised just before the logging call, so the callback knows that the thread is running and
    // about to ask for the log.
    g_other_about_to_log = true;
    DebugInfo("other thread message");
  });
  while (!g_other_about_to_log) std::this_thread::yield();
  // Give the other thread time to start waiting for the log's locks.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST_F(DebugLogTest, AnotherThreadWaitsForTheLogInsteadOfBeingDropped) {
  DebugSetExtraMessageLogCallback(StartAnotherThreadFromInside);
  testsupport::StreamCapture err;
  DebugInfo("main message");
  // The join has to wait until the outer message is finished. Inside the callback it would wait
  // for a thread that is itself waiting for the locks held there.
  g_other_thread->join();
  delete g_other_thread;
  g_other_thread = nullptr;
  std::string echoed = err.Stop();
  EXPECT_EQ((std::vector<std::string>{" :  main message", " :  other thread message"}), RingTexts());
  EXPECT_EQ("0.0 |  :  main message\n0.0 |  :  other thread message\n", LogFile());
  // The lock report appears when the waiting time runs out, so its absence shows that the second
  // thread got the log in time.
  EXPECT_FALSE(Contains(echoed, "Could not lock mutex.")) << echoed;
}

TEST_F(DebugLogTest, ThreadsLoggingAtOnceLoseNoMessage) {
  const int kPerThread = 150;
  auto writer = [&](char name) {
    for (int i = 0; i < kPerThread; i++) {
      DebugInfo("%c%03d", name, i);
      // Pauses after each message so that the two threads get the chance to take turns instead of
      // one finishing first.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  };
  testsupport::StreamCapture err;
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  std::string echoed = err.Stop();

  std::vector<std::string> file = LogLines();
  ASSERT_EQ(2u * kPerThread, file.size());
  int next_a = 0, next_b = 0;
  for (const std::string& line : file) {
    // The clock takes 6 characters, the prefix 4 and the text 4, such as "a007", together 14. The
    // name is therefore at index 10 and the number starts at 11.
    ASSERT_EQ(14u, line.size()) << line;
    char name = line[10];
    int number = std::stoi(line.substr(11));
    if (name == 'a') {
      // The threads may mix in any way, but the numbers of each one must run up without a gap,
      // which shows that nothing was lost, doubled or swapped.
      EXPECT_EQ(next_a++, number);
    } else {
      EXPECT_EQ(next_b++, number);
    }
  }
  EXPECT_EQ(kPerThread, next_a);
  EXPECT_EQ(kPerThread, next_b);
  // Every message is echoed on exactly one line, so no output of one thread is run together with
  // that of the other.
  EXPECT_EQ(2 * kPerThread, static_cast<int>(Lines(echoed).size()));
  // 300 messages: halved at the 200th and again at the 300th.
  EXPECT_EQ(100, DebugGetNumMessages());
}

static pthread_t g_ending_thread;
// The steps of the meeting: 0 before the worker is inside, 1 once it waits there, 2 when the test
// lets it go on. The parked worker below uses the same numbers.
static std::atomic<int> g_ending_phase{0};

static void EndThisWorkerInsideThePipeline(char* text) {
  if (!pthread_equal(pthread_self(), g_ending_thread) || strcmp(text, " :  worker ending") != 0) return;
  // Gives the locks back before the worker announces itself, so the main thread can log while this
  // one is still inside.
  DebugReleaseLocksHeldByThisThread();
  g_ending_phase = 1;
  while (g_ending_phase != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The thread ends here and never returns into the pipeline, so its own message is not stored.
  pthread_exit(nullptr);
}

static pthread_t g_parked_thread;
static std::atomic<int> g_parked_phase{0};

// Keeps the worker inside the pipeline with the locks still held, unlike the callback above. It
// returns normally in the end, so the worker's message is completed.
static void ParkThisWorkerInsideThePipeline(char* text) {
  if (!pthread_equal(pthread_self(), g_parked_thread) || strcmp(text, " :  worker parks") != 0) return;
  g_parked_phase = 1;
  while (g_parked_phase != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

static void* WorkerThatParks(void*) {
  DebugInfo("worker parks");
  return nullptr;
}

// Takes the log's 5 second time-out once.
TEST_F(DebugLogTest, AMessageThatCannotGetTheLogIsReportedOnStandardErrorAndDropped) {
  DebugSetExtraMessageLogCallback(ParkThisWorkerInsideThePipeline);
  // Set back before the thread starts; a value left from an earlier run of the test would end the
  // waiting loops too soon.
  g_parked_phase = 0;
  testsupport::StreamCapture err;
  ASSERT_EQ(0, pthread_create(&g_parked_thread, nullptr, WorkerThatParks, nullptr));
  while (g_parked_phase != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The worker is known to hold the log by now, so this call waits until its time runs out and
  // then gives up. It returns to the caller like any other message.
  DebugInfo("main gives up %d", 1);
  // Only now may the worker go on; doing this earlier would free the log and let the message
  // through.
  g_parked_phase = 2;
  pthread_join(g_parked_thread, nullptr);
  std::string echoed = err.Stop();
  EXPECT_TRUE(Contains(echoed, "( EngMutex::Lock )    Could not lock mutex.\n")) << echoed;
  // The report repeats the formatted text, so a dropped message can still be read on standard
  // error.
  EXPECT_TRUE(Contains(echoed, "( DebugDoFormattedString )    Log busy; message not logged: main gives up 1\n"))
      << echoed;
  // The worker's message completes; the dropped one is nowhere else.
  EXPECT_EQ((std::vector<std::string>{" :  worker parks"}), RingTexts());
  EXPECT_EQ("0.0 |  :  worker parks\n", LogFile());
}

static void* WorkerThatEndsWhileLogging(void*) {
  DebugInfo("worker ending");
  // Not reached with the callbacks used in the tests below, since both end the thread inside the
  // logging call.
  return nullptr;
}

TEST_F(DebugLogTest, AWorkerEndingInsideThePipelineReleasesTheLogFirst) {
  DebugSetExtraMessageLogCallback(EndThisWorkerInsideThePipeline);
  g_ending_phase = 0;
  testsupport::StreamCapture err;
  ASSERT_EQ(0, pthread_create(&g_ending_thread, nullptr, WorkerThatEndsWhileLogging, nullptr));
  while (g_ending_phase != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The worker is parked inside the pipeline but holds no lock any more.
  DebugInfo("main while the worker is parked");
  // Set only after the main thread has logged, so that message was written while the worker was
  // truly still parked.
  g_ending_phase = 2;
  pthread_join(g_ending_thread, nullptr);
  DebugInfo("main after the worker ended");
  std::string echoed = err.Stop();
  // The worker's own text is missing: its thread ended before the message could be stored.
  EXPECT_EQ((std::vector<std::string>{" :  main while the worker is parked", " :  main after the worker ended"}),
            RingTexts());
  EXPECT_FALSE(Contains(echoed, "Could not lock mutex.")) << echoed;
}

// Ends the worker with the locks still held and without giving them back, so the release has to
// come from the log's own handling.
static void EndWithoutReleasing(char* text) {
  if (pthread_equal(pthread_self(), g_ending_thread) && strcmp(text, " :  worker ending") == 0) pthread_exit(nullptr);
}

TEST_F(DebugLogTest, AWorkerThatEndsHoldingTheLogStillReleasesIt) {
  DebugSetExtraMessageLogCallback(EndWithoutReleasing);
  testsupport::StreamCapture err;
  ASSERT_EQ(0, pthread_create(&g_ending_thread, nullptr, WorkerThatEndsWhileLogging, nullptr));
  // Waits for the thread to be completely gone, including whatever runs at its end, before the log
  // is used again.
  pthread_join(g_ending_thread, nullptr);
  DebugInfo("main after the worker ended");
  std::string echoed = err.Stop();
  EXPECT_EQ((std::vector<std::string>{" :  main after the worker ended"}), RingTexts());
  EXPECT_FALSE(Contains(echoed, "Could not lock mutex.")) << echoed;
}

}  // namespace

TEST_F(DebugLogTest, OnlyARegularFileIsRemovedAsAnOldLog) {
  // A log name that points at something other than a plain file (a folder,
  // a link, a device) is never unlinked.
  std::string folder = dir_.File("folder");
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  std::string target = dir_.File("target.txt");
  testsupport::WriteFile(target, "old");
  std::string link = dir_.File("link.txt");
  ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));
  for (const std::string& name : {folder, link}) {
    SCOPED_TRACE(name);
    // Makes each name count as not yet written in this run. Without it the second round would
    // start from the state the first one left.
    DebugResetForTests();
    testsupport::StreamCapture err;
    EXPECT_EQ(1, DebugSetLogFilename(name.c_str(), 1));
    DebugInfo("first line of a run");
    err.Stop();
  }
  struct stat st;
  ASSERT_EQ(0, lstat(folder.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // lstat looks at the link itself. With stat the link would be followed and the target's type
  // reported, and the check for a link would fail.
  ASSERT_EQ(0, lstat(link.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  DebugSetLogFilename(log_path_.c_str(), 0);
}
