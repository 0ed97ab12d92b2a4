// The send-puzzle screen headless: what its edits start with (the player's
// name when no sender name is kept, the kept address, an empty note), the
// hidden status line, BACK (also Escape) keeping the name and address and
// nothing else keeping them, SEND taking each edit's text into its own
// field through the consent popup, the status line and the screen's place
// among the registered screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "MWinWindow.h"
#include "Main.h"
#include "MenusFixture.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "QuobeScreens.h"
#include "SendPuzzleCC.h"
#include "SendPuzzleCollectionController.h"
#include "TestSupport.h"
#include "User.h"
#include "UserInfo.h"

namespace {

class SendPuzzleScreen : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    SendPuzzleResetForTests();
    OnlineSettings s = OnlineSettingsFromBuild();
    s.puzzle_base[0] = 0;
    OnlineSettingsSet(&s);
    memset(&puzzle, 0, sizeof(puzzle));
    puzzle.type = GT_MY_PUZZLES;
    snprintf(puzzle.name, sizeof(puzzle.name), "MINE");
    ASSERT_EQ(PuzzlesSetFilename(GT_MY_PUZZLES, puzzle.name, 0), 1);
    PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1);
    testsupport::WriteFile(cp_filename, "VERSION: 2.00\r\nTYPE: 3\r\n");
  }
  void TearDown() override {
    OnlineSettingsSet(nullptr);
    MenusTest::TearDown();
  }
  // The screen entered from the title menu, so BACK has somewhere to go.
  void Open() {
    StartOn(SELECT_SCREEN_ID);
    screens.GotoScreen(SEND_PUZZLE_SCREEN_ID, nullptr);
    ASSERT_EQ(Screen(), SEND_PUZZLE_SCREEN_ID);
  }
  static std::string Text(const char* id) {
    MWinButton* b = Btn(id);
    return b && b->TextEditGetText() ? b->TextEditGetText() : "<none>";
  }
  static void Type(const char* id, const char* text) { Btn(id)->TextEditSetText(text); }
};

TEST_F(SendPuzzleScreen, TheEditsStartFromTheKeptTextsAndTheStatusLineIsHidden) {
  struct Case {
    const char* what;
    const char* player;  // null: no player loaded
    const char* kept_name;
    const char* expected_name;
  } cases[] = {
      {"no kept name: the player's", "Bob", "", "Bob"},
      {"a kept name wins", "Bob", "Zed Lee", "Zed Lee"},
      {"no player, nothing kept", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_user->Unload();
    if (c.player) {
      ASSERT_EQ(g_user->CreateNewUser(c.player, "GB"), 1);
    }
    snprintf(options.send_name, sizeof(options.send_name), "%s", c.kept_name);
    snprintf(options.send_email, sizeof(options.send_email), "zed@mail.test");
    Open();
    EXPECT_EQ(Text("Name"), c.expected_name);
    EXPECT_STREQ(options.send_name, c.expected_name);
    EXPECT_EQ(Text("Email"), "zed@mail.test");
    EXPECT_EQ(Text("Note"), "");
    EXPECT_EQ(Btn("Name")->TextEditGetLength(), 49);
    EXPECT_EQ(Btn("Email")->TextEditGetLength(), 49);
    EXPECT_EQ(Btn("Note")->TextEditGetLength(), 63);
    EXPECT_EQ(Btn("Status")->IsVisible(), 0);
    EXPECT_EQ(Btn("Back")->GetWindow()->GetEscapeButton(), Btn("Back"));
    EndMenus();
  }
}

TEST_F(SendPuzzleScreen, OnlyBackKeepsTheNameAndAddressAndTheNoteStartsEmptyAgain) {
  snprintf(options.send_name, sizeof(options.send_name), "OLD");
  options.send_email[0] = 0;
  Open();
  // SEND (even a sending that fails) keeps nothing.
  Type("Name", "Ann Lee");
  Type("Email", "ann@mail.test");
  Type("Note", "try the left wall");
  EXPECT_EQ(Press("Send"), 1);
  AnswerPopup(1);
  ASSERT_TRUE(PopupShown());
  AnswerPopup(1);
  EXPECT_STREQ(options.send_name, "OLD");
  EXPECT_STREQ(options.send_email, "");

  // A 49-character name and address fill the kept 50 bytes exactly.
  const std::string long_name(49, 'N'), long_email = std::string(40, 'e') + "@mail.tst";
  ASSERT_EQ(long_email.size(), 49u);
  Type("Name", long_name.c_str());
  Type("Email", long_email.c_str());
  EXPECT_EQ(Press(Btn("Back")->GetWindow()->GetEscapeButton()), 1);
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
  EXPECT_EQ(std::string(options.send_name), long_name);
  EXPECT_EQ(std::string(options.send_email), long_email);

  screens.GotoScreen(SEND_PUZZLE_SCREEN_ID, nullptr);
  EXPECT_EQ(Text("Name"), long_name);
  EXPECT_EQ(Text("Email"), long_email);
  EXPECT_EQ(Text("Note"), "");
  EXPECT_EQ(Press("NoteText"), 0);
}

TEST_F(SendPuzzleScreen, SendAsksForConsentAndSendsEachEditAsItsOwnField) {
  Open();
  Type("Name", "ann");
  EXPECT_EQ(Press("Send"), 1);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), std::string(SEND_PUZZLE_CONSENT_TITLE) + "|" + SEND_PUZZLE_CONSENT_TEXT);
  AnswerPopup(0);
  EXPECT_FALSE(PopupShown());

  // Each row's refusal names the edit whose text it checked; the last row
  // passes every check and stops only for the missing puzzle server.
  struct Case {
    const char* name;
    const char* email;
    const char* note;
    const char* popup;
  } cases[] = {
      {"ann\tlee", "ann@mail.test", "hi", "ERROR|INVALID NAME"},
      {"ann", "ann lee@mail.test", "hi", "ERROR|INVALID EMAIL.\n\nREMOVE ANY SPACES IN THE EMAIL ADDRESS"},
      {"ann", "mail.test", "hi", "ERROR|INVALID EMAIL FORMAT"},
      {"ann", "ann@mail.test", "left\twall", "ERROR|ERROR IN NOTE"},
      {"ann lee", "", "left wall", "|NO INTERNET CONNECTION FOUND.\n\nEXIT THE GAME AND CONNECT TO THE INTERNET, "
                                   "THEN TRY AGAIN."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    Type("Name", c.name);
    Type("Email", c.email);
    Type("Note", c.note);
    EXPECT_EQ(Press("Send"), 1);
    AnswerPopup(1);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), c.popup);
    EXPECT_EQ(mwin.IsInputAllowed(), 1);
    EXPECT_EQ(Btn("Status")->IsVisible(), 0);
    AnswerPopup(1);
  }
  EXPECT_EQ(Screen(), SEND_PUZZLE_SCREEN_ID);
}

TEST_F(SendPuzzleScreen, TheStatusLineShowsTheConnectingText) {
  Open();
  SendPuzzleCC::ShowStatus(1);
  EXPECT_EQ(Btn("Status")->IsVisible(), 1);
  EXPECT_STREQ(Btn("Status")->GetTextP(), "CONNECTING TO THE BRENKGAMES WEBSITE ...");
  SendPuzzleCC::ShowStatus(0);
  EXPECT_EQ(Btn("Status")->IsVisible(), 0);
  EndMenus();
  // Without the screen there is nothing to show.
  SendPuzzleCC::ShowStatus(1);
  SendPuzzleCC::ShowStatus(0);
}

TEST_F(SendPuzzleScreen, IsRegisteredBetweenThePuzzlePropertiesAndTheCredits) {
  int cppr = -1, spuz = -1, cred = -1;
  ASSERT_NE(screens.GetRegistry()->GetScreenFromID(CP_PROPS_SCREEN_ID, &cppr), nullptr);
  _EngScreen* entry = screens.GetRegistry()->GetScreenFromID(SEND_PUZZLE_SCREEN_ID, &spuz);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(screens.GetRegistry()->GetScreenFromID(CREDITS_SCREEN_ID, &cred), nullptr);
  EXPECT_EQ(spuz, cppr + 1);
  EXPECT_EQ(cred, spuz + 1);
  EXPECT_EQ(entry->controller, screens.GetSendPuzzleCC());
}

}  // namespace
