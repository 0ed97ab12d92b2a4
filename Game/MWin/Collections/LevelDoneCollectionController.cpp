/*
 * Lays out the level-done screen as a constant table: two buttons and three coloured lines of
 * text. The layout at the end links the table with the screen's id and with the global pointers
 * through which other code reaches the controls.
 */
#include "LevelDoneCollectionController.h"

#include "MWinTextures.h"

MWinCollection* mwinLevelDoneCollection = nullptr;
MWinWindow* mwinLevelDoneMainWinWindow = nullptr;
MWinButton* mwinLevelDoneMainWinPlayButton = nullptr;
MWinButton* mwinLevelDoneMainWinMainMenuButton = nullptr;
MWinButton* mwinLevelDoneMainWinGameTextButton = nullptr;
MWinButton* mwinLevelDoneMainWinCompletedTextButton = nullptr;
MWinButton* mwinLevelDoneMainWinScoreTextButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
#define NONE MWIN_TEXBUT_NONE
// Complete up to the button pointer, with the flag 0 and a colour of zeros included.
#define BUTTON_LOOK \
  {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, 0, { 0, 0, 0, 0 }
// Stops after the flag 1, so each row that uses it must add its own colour next. Swapping it with
// BUTTON_LOOK would shift the fields that follow.
#define TEXT_LOOK {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, 1

// The three text lines share x and width and are stacked with gaps of 6: the first ends at 113 +
// 45 = 158 and the next starts at 164. A taller line means moving those below it.
const QuobeLayoutControl kControls[] = {
    {"Play", PUSH, "Start", "PLAY AGAIN", 244.62f, 310, 150.76f, 115, BUTTON_LOOK, &mwinLevelDoneMainWinPlayButton,
     nullptr},
    {"MainMenu", PUSH, "Main", "MAIN MENU", 505, 430, 130, 45, BUTTON_LOOK, &mwinLevelDoneMainWinMainMenuButton,
     nullptr},
    {"GameText",
     PUSH,
     NONE,
     "STRATEGIC - VERY EASY",
     111,
     113,
     422,
     45,
     TEXT_LOOK,
     {0.924f, 0.612f, 1, 1},
     &mwinLevelDoneMainWinGameTextButton,
     nullptr},
    {"CompletedText",
     PUSH,
     NONE,
     "GAME COMPLETED !",
     111,
     164,
     422,
     65,
     TEXT_LOOK,
     {0.475f, 1, 0.6f, 1},
     &mwinLevelDoneMainWinCompletedTextButton,
     nullptr},
    {"ScoreText",
     PUSH,
     NONE,
     "SCORE: XXXXX",
     111,
     235,
     422,
     47,
     TEXT_LOOK,
     {0.685f, 0.685f, 0.685f, 1},
     &mwinLevelDoneMainWinScoreTextButton,
     nullptr},
};

#undef PUSH
#undef NONE
#undef BUTTON_LOOK
#undef TEXT_LOOK

}  // namespace

const QuobeLayout level_done_layout = {"LevelDone", &mwinLevelDoneCollection, &mwinLevelDoneMainWinWindow, kControls,
                                       static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
