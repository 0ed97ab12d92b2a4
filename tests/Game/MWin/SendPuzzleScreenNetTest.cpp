// The send-puzzle screen against the test HTTP server: the texts typed
// into the screen's edits reach the server in their own fields, the status
// line stands while the request is out and is gone afterwards, the reply's
// popup shows, and SEND within a minute of a success only asks to wait.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "EngMain.h"
#include "MWin.h"
#include "MWinButton.h"
#include "Main.h"
#include "MenusFixture.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "QuobeScreens.h"
#include "SendPuzzleCC.h"
#include "SendPuzzleCollectionController.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UserInfo.h"

using testsupport::RecordedRequest;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;

namespace {

const char* const kScript = "/cgi-bin/quobe/puzzles/SendPuzzle.cgi";
const char* const kFile = "VERSION: 2.00\r\nTYPE: 3\r\nWIDTH: 9\r\n";

std::string Decoded(const std::string& text) {
  std::vector<char> out(text.size() + 1);
  if (!SendPuzzleDecodeString(text.c_str(), out.data(), static_cast<int>(out.size()))) return "<bad>";
  return out.data();
}

class SendPuzzleScreenNet : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    testsupport::UnsetProxies();
    SendPuzzleResetForTests();
    OnlineSettings s = OnlineSettingsFromBuild();
    snprintf(s.puzzle_base, sizeof(s.puzzle_base), "%s", server.Base().c_str());
    OnlineSettingsSet(&s);
    memset(&puzzle, 0, sizeof(puzzle));
    puzzle.type = GT_MY_PUZZLES;
    snprintf(puzzle.name, sizeof(puzzle.name), "Hex Two");
    ASSERT_EQ(PuzzlesSetFilename(GT_MY_PUZZLES, puzzle.name, 0), 1);
    PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1);
    testsupport::WriteFile(cp_filename, kFile);
    eng_main_current_time = 500.0;
  }
  void TearDown() override {
    OnlineSettingsSet(nullptr);
    MenusTest::TearDown();
  }
  TestHttpServer server;
};

TEST_F(SendPuzzleScreenNet, TheTypedTextsGoOutWithTheStatusLineShown) {
  // The server notes whether the status line stood while it answered (the
  // main thread is blocked in the read meanwhile and changes nothing).
  static std::atomic<int> status_shown{-1};
  status_shown = -1;
  server.OnFn(kScript, [](const RecordedRequest&) {
    MWinButton* status = mwinSendPuzzleMainWinStatusButton;
    status_shown = status ? status->IsVisible() : -2;
    return ReplyPlan::Text("_Y THANK YOU");
  });
  StartOn(SELECT_SCREEN_ID);
  screens.GotoScreen(SEND_PUZZLE_SCREEN_ID, nullptr);
  ASSERT_EQ(Screen(), SEND_PUZZLE_SCREEN_ID);
  Btn("Name")->TextEditSetText("ann lee");
  Btn("Email")->TextEditSetText("ann@mail.test");
  Btn("Note")->TextEditSetText("try the left wall");

  EXPECT_EQ(Press("Send"), 1);
  EXPECT_EQ(server.RequestCount(), 0u) << "nothing goes out before consent";
  AnswerPopup(1);
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(status_shown.load(), 1);
  EXPECT_EQ(Btn("Status")->IsVisible(), 0);
  EXPECT_STREQ(Btn("Status")->GetTextP(), SEND_PUZZLE_CONNECTING_TEXT);
  EXPECT_EQ(mwin.IsInputAllowed(), 1);
  EXPECT_EQ(PopupText(), "PUZZLE SENT OK|THANK YOU");
  const RecordedRequest r = server.Requests()[0];
  EXPECT_EQ(Decoded(r.Query("pn")), "HEX TWO");
  EXPECT_EQ(Decoded(r.Query("n")), "ANN LEE");
  EXPECT_EQ(Decoded(r.Query("e")), "ANN@MAIL.TEST");
  EXPECT_EQ(Decoded(r.Query("d")), kFile);
  EXPECT_EQ(Decoded(r.Query("m")), "TRY THE LEFT WALL");
  AnswerPopup(1);

  // Within the minute SEND only asks to wait: no consent, no request.
  EXPECT_EQ(Press("Send"), 1);
  EXPECT_EQ(PopupText(), "|PLEASE WAIT SOME TIME BEFORE SENDING ANOTHER PUZZLE");
  EXPECT_EQ(server.RequestCount(), 1u);
}

}  // namespace
