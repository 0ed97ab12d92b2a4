/*
 * Describes the pause screen as four push buttons and holds the pointers that the shared builder
 * fills when it creates them.
 */
#include "PauseCollectionController.h"

#include "MWinTextures.h"

MWinCollection* mwinPauseCollection = nullptr;
MWinWindow* mwinPauseMainWinWindow = nullptr;
MWinButton* mwinPauseMainWinResumeButton = nullptr;
MWinButton* mwinPauseMainWinQuitButton = nullptr;
MWinButton* mwinPauseMainWinSaveButton = nullptr;
MWinButton* mwinPauseMainWinOptionsButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
// Fills six columns at once, from text_colour to colour, so a row using it goes straight on to its
// two pointer columns.
#define WHITE \
  {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, 0, { 0, 0, 0, 0 }

// Resume sits at the exact centre of the 640 x 480 screen: 262.5 + 115 / 2 = 320 and 187.5 + 105 /
// 2 = 240.
const QuobeLayoutControl kControls[] = {
    {"Resume", PUSH, "Start", "RESUME", 262.5f, 187.5f, 115, 105, WHITE, &mwinPauseMainWinResumeButton, nullptr},
    {"Quit", PUSH, "Main", "QUIT GAME", 246.61f, 370, 146.79f, 46, WHITE, &mwinPauseMainWinQuitButton, nullptr},
    {"Save", PUSH, "Main", "CONTINUE GAME LATER", 204, 305, 232.01f, 48, WHITE, &mwinPauseMainWinSaveButton, nullptr},
    {"Options", PUSH, "Main", "OPTIONS", 505, 430, 130, 45, WHITE, &mwinPauseMainWinOptionsButton, nullptr},
};

#undef PUSH
#undef WHITE

}  // namespace

const QuobeLayout pause_layout = {"Pause", &mwinPauseCollection, &mwinPauseMainWinWindow, kControls,
                                  static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
