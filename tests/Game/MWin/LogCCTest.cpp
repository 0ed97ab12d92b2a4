// The credits and the log viewer: the version, the makers' pages opened
// after going back; the log's last lines with the truncation line, "|"
// shown as ">", long lines cut, the memory fallback, copying with its
// header and its three outcomes, clearing.
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngMisc.h"
#include "EngMiscDate.h"
#include "EngWindow.h"
#include "LogCC.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinWindow.h"
#include "Main.h"
#include "MenusFixture.h"
#include "QuobeScreens.h"
#include "Various.h"

namespace {

using testsupport::LogText;

// The hooks set in SetUp capture nothing, so they reach the running test through these pointers.
// SetUp aims them at the fixture's own members and TearDown nulls them, so they hold only while a
// LogScreen test runs.
std::vector<std::string>* opened = nullptr;
std::string* clipboard = nullptr;
// The clipboard hook's answer. With 0 the hook reports a refused copy and leaves the copied text
// as it was.
char copy_ok = 1;
EngInt64 fixed_now = 0;

class LogScreen : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    opened = &urls;
    clipboard = &copied;
    copy_ok = 1;
    VariousSetUrlOpenerForTests([](const char* url) -> char {
      opened->push_back(url);
      return 1;
    });
    VariousSetClipboardForTests(
        [](const char* text) -> char {
          if (copy_ok) *clipboard = text;
          return copy_ok;
        },
        nullptr);
    // 31 January 2024, 9:05 in the local time zone.
    struct tm t = {};
    // The year counts from 1900 and the month from 0, so 124 and 0 give January 2024.
    t.tm_year = 124;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 9;
    t.tm_min = 5;
    // A negative value has mktime work out daylight saving itself, so the time stays 9:05 on the
    // local clock in whatever zone the test runs.
    t.tm_isdst = -1;
    fixed_now = static_cast<EngInt64>(mktime(&t));
    EngMiscSetWallClockSource([] { return fixed_now; });
    windowed = eng_main_window_windowed;
    // In a window a page opens at once. In full screen the program would end first, which the page
    // test here must not set off.
    eng_main_window_windowed = 1;
  }
  void TearDown() override {
    eng_main_window_windowed = windowed;
    EngMiscSetWallClockSource(nullptr);
    // The hooks go before the pointers they write through are nulled, otherwise a late call would
    // go through a null pointer.
    VariousSetClipboardForTests(nullptr, nullptr);
    VariousSetUrlOpenerForTests(nullptr);
    MenusTest::TearDown();
    opened = nullptr;
    clipboard = nullptr;
  }
  // The log file holds exactly `text`; the viewer opens from the credits.
  void OpenWithLog(const std::string& text) {
    testsupport::WriteFile(DebugGetLogFilename(), text);
    Open();
  }
  // Leaves the log file as it stands, for the test that makes it unreadable itself. The way in is
  // through the credits, so Back has a screen to return to.
  void Open() {
    StartOn(CREDITS_SCREEN_ID);
    ASSERT_EQ(Press("Logs"), 1);
    ASSERT_EQ(Screen(), LOGS_SCREEN_ID);
  }
  static LogCC* Log() { return screens.GetLogCC(); }
  // A null text becomes "(null)", since a std::string must not be built from a null pointer.
  static std::string Item(int i) {
    const char* t = Btn("Log")->PanelGetStringAtPos(i);
    return t ? t : "(null)";
  }

  std::vector<std::string> urls;
  std::string copied;
  char windowed = 1;
};

TEST_F(LogScreen, CreditsShowTheVersionAndOpenPagesAfterGoingBack) {
  StartOn(SELECT_SCREEN_ID);
  ASSERT_EQ(Press("Credits"), 1);
  ASSERT_EQ(Screen(), CREDITS_SCREEN_ID);
  EXPECT_STREQ(Btn("Version")->GetTextP(), "Version 2.42");
  EXPECT_EQ(Btn("Back")->GetWindow()->GetEscapeButton(), Btn("Back"));

  struct Case {
    const char* button;
    ResolutionLinkType link;
  };
  for (const Case& c : {Case{"Forums", RESOLUTION_LINK_FORUM}, Case{"HomePage", RESOLUTION_LINK_HOME_PAGE}}) {
    SCOPED_TRACE(c.button);
    urls.clear();
    // The first round is already on the credits. Its button leads to the title menu, so the second
    // round has to go in again.
    if (Screen() != CREDITS_SCREEN_ID) {
      ASSERT_EQ(Press("Credits"), 1);
    }
    EXPECT_EQ(Press(c.button), 1);
    EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
    EXPECT_FALSE(PopupShown()) << "opened without asking";
    // Compares the whole list, so a page opened twice fails as well as a wrong one.
    EXPECT_EQ(urls, std::vector<std::string>{MainGetResolutionLinkCB(c.link)});
  }
  EXPECT_EQ(Press("Credits"), 1);
  EXPECT_EQ(Press("Back"), 1);
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
}

TEST_F(LogScreen, KeepsTheLastLinesWithATruncationLine) {
  struct Case {
    int lines;
    bool truncated;
  };
  // The two sides of the limit: exactly LOG_MAX_LINES lines are kept whole, and one more brings in
  // the truncation line.
  for (const Case& c : {Case{LOG_MAX_LINES, false}, Case{LOG_MAX_LINES + 1, true}}) {
    SCOPED_TRACE(c.lines);
    std::string text;
    // Every hundredth line is followed by a bare line end. These empty lines must not count, or
    // the totals below would be too high.
    for (int i = 1; i <= c.lines; i++) text += "line " + std::to_string(i) + "\r\n" + (i % 100 ? "" : "\n");
    OpenWithLog(text);
    // The truncation line takes index 0 and comes on top of the LOG_MAX_LINES kept, so the log's
    // own lines start at 1 in that case.
    const int first = c.truncated ? 1 : 0;
    ASSERT_EQ(Log()->GetNumLines(), LOG_MAX_LINES + first);
    EXPECT_EQ(Btn("Log")->PanelGetNumEntries(), LOG_MAX_LINES + first);
    if (c.truncated) {
      EXPECT_STREQ(Log()->GetLine(0), "(Entries Truncated)");
    }
    EXPECT_EQ(std::string(Log()->GetLine(first)), "line " + std::to_string(c.lines - LOG_MAX_LINES + 1));
    EXPECT_STREQ(Log()->GetLine(LOG_MAX_LINES + first - 1), ("line " + std::to_string(c.lines)).c_str());
    // Nothing selected, the list scrolled to its end.
    EXPECT_EQ(Btn("Log")->PanelGetNumSelectedItems(), 0);
    EXPECT_GT(Btn("Log")->PanelGetDisplayPos(), LOG_MAX_LINES - 100);
    EndMenus();
  }
}

TEST_F(LogScreen, BarsShowAndCopyAsArrowsAndLongLinesAreCut) {
  // Longer than the 511 characters kept of a line (LOG_LINE_SIZE - 1), so 89 of them are cut.
  const std::string long_line(600, 'x');
  OpenWithLog("a|b\n" + long_line + "\nafter\n");
  ASSERT_EQ(Log()->GetNumLines(), 3);
  EXPECT_EQ(Item(0), "a>b");
  EXPECT_EQ(std::string(Log()->GetLine(1)), std::string(LOG_LINE_SIZE - 1, 'x'));
  EXPECT_STREQ(Log()->GetLine(2), "after") << "the rest of a long line is no line of its own";

  // Selected last line first. The expected text below asks the panel for its order of selected
  // items, so the copy has to follow the panel's order, whichever that is.
  Btn("Log")->PanelSelectItem(2, 1);
  Btn("Log")->PanelSelectItem(0, 1);
  EXPECT_EQ(Press("CopySel"), 1);
  // The stamp comes from fixed_now: day and month in the order 31/01, the hour without a leading
  // zero.
  const std::string header =
      std::string("Selected log entries for ") + MainGetGameName() + " version 2.420 [Linux, 31/01/2024 9:05]\n\n";
  std::string want_lines;
  for (int i = 0; i < 2; i++)
    want_lines += std::string(Log()->GetLine(Btn("Log")->PanelGetNthSelectedItemNum(i))) + "\n";
  EXPECT_EQ(copied, header + want_lines);
  EXPECT_NE(copied.find("a>b\n"), std::string::npos);
  EXPECT_NE(PopupText().find("Copy successful."), std::string::npos) << PopupText();
  AnswerPopup(1);

  // Copies all three lines in log order although two are still selected, and the header lacks the
  // word "Selected".
  EXPECT_EQ(Press("CopyAll"), 1);
  EXPECT_EQ(copied, std::string("Log entries for ") + MainGetGameName() +
                        " version 2.420 [Linux, 31/01/2024 9:05]\n\na>b\n" + std::string(511, 'x') + "\nafter\n");
  AnswerPopup(1);

  // A refused copy and a copy without memory have their own popups.
  copy_ok = 0;
  EXPECT_EQ(Press("CopyAll"), 1);
  EXPECT_EQ(PopupText(), "Error|A problem occurred copying the log to the clipboard.");
  AnswerPopup(1);
  // Allocation fails just for this one press. copy_ok is still 0, so the memory popup also shows
  // that this failure is reported ahead of a refused clipboard.
  EngMallocFailForTests(1);
  EXPECT_EQ(Press("CopyAll"), 1);
  EngMallocFailForTests(0);
  EXPECT_EQ(PopupText(), "Error|Not enough memory to perform copy.\n\nTry selecting fewer lines.");
}

TEST_F(LogScreen, LinesAreReadByTheirLengthWhateverBytesTheyHold) {
  using std::string;
  // Built by count, because a string made from the literal "\0" would be empty.
  const string nul(1, '\0');
  const string cut(LOG_LINE_SIZE - 1, 'x');
  // The rules behind the expected lines: a NUL turns into a blank, a carriage return is dropped
  // just before the line end, and empty lines vanish while a line of one NUL stays. The cut comes
  // at LOG_LINE_SIZE - 1 characters: "a", the blank and LOG_LINE_SIZE - 3 times "b" fill it
  // exactly.
  struct Case {
    const char* name;
    string log;
    std::vector<string> lines;
  } cases[] = {
      {"a NUL inside a line", "one" + nul + "two\nnext\n", {"one two", "next"}},
      {"a NUL first", nul + "x\r\nnext\r\n", {" x", "next"}},
      {"a line of one NUL", nul + "\nnext\n", {" ", "next"}},
      {"a NUL in the part that is cut", cut + "yy" + nul + "zz\nnext\n", {cut, "next"}},
      {"a NUL in the part that is kept of a long line",
       "a" + nul + string(700, 'b') + "\nnext\n",
       {"a " + string(LOG_LINE_SIZE - 3, 'b'), "next"}},
      {"a last line without its end", "first\nlast" + nul + "|", {"first", "last >"}},
      {"a carriage return inside a line", "a\rb\r\n\r\n", {"a\rb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenWithLog(c.log);
    std::vector<string> got;
    // GetLine gives a C string, so a NUL left inside a line would show up here as a shortened
    // text.
    for (int i = 0; i < Log()->GetNumLines(); i++) got.push_back(Log()->GetLine(i));
    EXPECT_EQ(got, c.lines);
    EndMenus();
  }
}

TEST_F(LogScreen, AnEmptyLogRefusesToCopy) {
  OpenWithLog("\n\r\n\n");
  EXPECT_EQ(Log()->GetNumLines(), 0);
  // The panel holds one placeholder row while the log itself has no lines, so the panel's count
  // cannot tell whether there is anything to copy.
  EXPECT_EQ(Btn("Log")->PanelGetNumEntries(), 1);
  EXPECT_EQ(Item(0), "No log entries.");
  // Both buttons give the same answer: an empty log is noticed before a missing selection.
  for (const char* id : {"CopyAll", "CopySel"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Press(id), 1);
    EXPECT_EQ(PopupText(), "|There are no log entries to copy.");
    AnswerPopup(1);
  }
  EXPECT_TRUE(copied.empty());

  // Lines but none selected.
  EndMenus();
  OpenWithLog("one\n");
  EXPECT_EQ(Press("CopySel"), 1);
  EXPECT_EQ(PopupText(), "|You have not selected any lines.");
  AnswerPopup(1);
  EXPECT_EQ(Press("Help"), 1);
  EXPECT_NE(PopupText().find("Use the copy buttons"), std::string::npos);
}

TEST_F(LogScreen, ClearShowsOnlyWhatWasLoggedAfterwards) {
  OpenWithLog("old one\nold two\n");
  ASSERT_EQ(Log()->GetNumLines(), 2);
  EXPECT_EQ(Press("Clear"), 1);
  ASSERT_EQ(Screen(), LOGS_SCREEN_ID);
  // Clearing writes a message of its own to the new log, so the list is not empty afterwards.
  ASSERT_GE(Log()->GetNumLines(), 1) << LogText();
  for (int i = 0; i < Log()->GetNumLines(); i++)
    EXPECT_EQ(std::string(Log()->GetLine(i)).find("old"), std::string::npos);
  EXPECT_NE(std::string(Log()->GetLine(Log()->GetNumLines() - 1)).find("Cleared logs."), std::string::npos);

  // The window's Back empties the list and goes back.
  MWinButton* back = mwinLogMainWinWindow->GetExtraButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Press(back), 1);
  EXPECT_EQ(Screen(), CREDITS_SCREEN_ID);
  EXPECT_EQ(Log()->GetNumLines(), 0);
}

TEST_F(LogScreen, AnUnreadableLogFallsBackToTheMessagesInMemory) {
  // Logged while the file is still in use, so that the message is among those kept in memory when
  // the file can no longer be read.
  DebugErrorAlt("Probe", "remembered|message");
  // Holds the name of the real log file, kept to put it back at the end.
  const std::string folder = DebugGetLogFilename();
  // The log's name now names a folder: it exists but cannot be read as a file.
  std::string path = folder + ".dir";
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  ASSERT_EQ(DebugSetLogFilename(path.c_str(), 0), 1);
  Open();
  bool found = false;
  // Other messages may be in memory too, so the probe is searched for and not expected at a fixed
  // place.
  for (int i = 0; i < Log()->GetNumLines(); i++)
    found |= std::string(Log()->GetLine(i)).find("remembered|message") != std::string::npos;
  EXPECT_TRUE(found) << "kept as it was, bar included";
  EXPECT_TRUE(testsupport::LogHas("Could not load logfile."));
  EndMenus();
  // The real name goes back before the folder is removed, so later messages have a file to go to.
  ASSERT_EQ(DebugSetLogFilename(folder.c_str(), 0), 1);
  rmdir(path.c_str());
}

}  // namespace
