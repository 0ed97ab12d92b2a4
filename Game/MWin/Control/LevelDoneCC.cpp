/*
 * Fills the level-done screen when it opens and answers its two buttons. StartingCB writes the
 * title and score and has the score checked for the tables; ButtonsCallback then starts another
 * game or goes to the main screen.
 */
#include "LevelDoneCC.h"

#include "Game.h"
#include "Levels.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Scores.h"
#include "UserInfo.h"

LevelDoneCC::LevelDoneCC(MWinScreens* screens) { SetScreensVar(screens); }

void LevelDoneCC::StartingCB(void*) {
  if (mwinLevelDoneMainWinGameTextButton) {
    if (game_type == GT_PUZZLE) {
      // An out-of-range difficulty gives an empty name instead of reading past the three strings.
      const int d = options.difficulty[GT_PUZZLE];
      mwinLevelDoneMainWinGameTextButton->SetTextPrintf("%s - %s", game_type_strs[GT_PUZZLE],
                                                        d >= 0 && d < 3 ? difficulty_strs[GT_PUZZLE][d] : "");
      // Every puzzle of the difficulty is done: nothing to play again.
      if (mwinLevelDoneMainWinPlayButton) mwinLevelDoneMainWinPlayButton->Hide();
    } else {
      mwinLevelDoneMainWinGameTextButton->SetTextPrintf("PUZZLE \"%s\"", puzzle.name);
    }
  }
  if (mwinLevelDoneMainWinScoreTextButton) mwinLevelDoneMainWinScoreTextButton->SetTextPrintf("SCORE: %d", score);
  // Runs on each start of the screen, whichever button the player presses afterwards.
  ScoresCheckGameOverScore();
  if (mwinLevelDoneMainWinMainMenuButton) mwinLevelDoneMainWinMainMenuButton->SetEscapeButtonForParentWindow();
}

char LevelDoneCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinLevelDoneMainWinPlayButton) {
    // Leaves the menus with QuobeNewGame as the step to run, so the game type already set is
    // played again.
    GameLeaveMenus(QuobeNewGame, 0);
  } else if (button == mwinLevelDoneMainWinMainMenuButton) {
    GetScreensVar()->GotoScreen(MAIN_SCREEN_ID, nullptr);
  } else {
    return 0;
  }
  return 1;
}
