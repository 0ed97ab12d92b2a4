// Sending a puzzle through the toolkit's popups: the consent question with
// its exact title and text, No sends nothing, Yes with no puzzle server
// ends in the no-connection message, and the toolkit's input is allowed
// again afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MWin.h"
#include "Main.h"
#include "MenusFixture.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "QuobeScreens.h"
#include "SendPuzzleCC.h"
#include "TestSupport.h"

namespace {

std::vector<int> statuses;
void Status(char on) { statuses.push_back(on); }

TEST_F(MenusTest, SendingAsksForConsentAndNoSendsNothing) {
  SendPuzzleResetForTests();
  OnlineSettings s = OnlineSettingsFromBuild();
  s.puzzle_base[0] = 0;
  OnlineSettingsSet(&s);
  memset(&puzzle, 0, sizeof(puzzle));
  puzzle.type = GT_MY_PUZZLES;
  snprintf(puzzle.name, sizeof(puzzle.name), "MINE");
  ASSERT_EQ(PuzzlesSetFilename(GT_MY_PUZZLES, puzzle.name, 0), 1);
  PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1);
  testsupport::WriteFile(cp_filename, "VERSION: 2.00\r\n");
  StartOn(SELECT_SCREEN_ID);
  statuses.clear();

  SendPuzzleSendCB(&mwin, "ann", "", "", Status);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), std::string(SEND_PUZZLE_CONSENT_TITLE) + "|" + SEND_PUZZLE_CONSENT_TEXT);
  EXPECT_EQ(PopupText(),
            "DO YOU ACCEPT THE FOLLOWING ?|BY SENDING YOU PUZZLE TO BRENKGAMES, YOU ALLOW BRENKGAMES TO MODIFY YOUR "
            "PUZZLE IN ANY WAY THEY MAY SEEM FIT, AND GIVE BRENKGAMES FULL RIGHTS TO INCLUDE YOUR PUZZLE IN ANY "
            "FUTURE VERSIONS OF QUOBE!");
  AnswerPopup(0);  // the No button
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(statuses.empty());

  SendPuzzleSendCB(&mwin, "ann", "", "", Status);
  AnswerPopup(1);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), std::string("|") + SEND_PUZZLE_NO_INTERNET_TEXT);
  EXPECT_TRUE(statuses.empty());  // no request, no status line
  EXPECT_EQ(SendPuzzleMustWait(), 0);
  OnlineSettingsSet(nullptr);
}

}  // namespace
