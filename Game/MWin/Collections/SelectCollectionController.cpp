/*
 * Describes the title menu as a table of push buttons, headings included, and defines the global
 * pointers that the shared builder fills from it. Each row carries the address of its own pointer,
 * so the order of the pointer definitions does not matter, while the order of the rows is the
 * order of creation. select_layout is the single object handed to the controller, and through it
 * the builder reaches the table and the pointers.
 */
#include "SelectCollectionController.h"

#include "MWinTextures.h"

MWinCollection* mwinSelectCollection = nullptr;
MWinWindow* mwinSelectMainWinWindow = nullptr;
MWinButton* mwinSelectMainWinSelectTextButton = nullptr;
// The table creates this button with the text "PLAYER: UNSET", which stands until something sets
// another.
MWinButton* mwinSelectMainWinPlayerButton = nullptr;
MWinButton* mwinSelectMainWinArcadeButton = nullptr;
MWinButton* mwinSelectMainWinStrategicButton = nullptr;
MWinButton* mwinSelectMainWinPuzzleButton = nullptr;
MWinButton* mwinSelectMainWinMyPuzzlesButton = nullptr;
MWinButton* mwinSelectMainWinCreditsButton = nullptr;
MWinButton* mwinSelectMainWinOtherGamesButton = nullptr;
MWinButton* mwinSelectMainWinHelpButton = nullptr;
MWinButton* mwinSelectMainWinOptionsButton = nullptr;
MWinButton* mwinSelectMainWinExitButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
#define NONE MWIN_TEXBUT_NONE
#define NO_COLOUR 0, {0, 0, 0, 0}

// SelectText is the one row with has_colour 1, so only it gets a SetColour call. The four game
// types are 51 high and 55 apart (195, 250, 305, 360), which leaves gaps of 4. The side columns
// mirror each other with margins of 5: the left one starts at x 5 and the right one ends at 525 +
// 110 = 635.
const QuobeLayoutControl kControls[] = {
    {"SelectText", PUSH, NONE, "SELECT GAME TYPE", 169, 160, 303, 28, {1, 1, 1, 0.7f}, 1, 1, 1, 1, {1, 1, 1, 0.743f},
     &mwinSelectMainWinSelectTextButton, nullptr},
    {"Player", PUSH, "Main", "PLAYER: UNSET", 209.52f, 90, 220.95f, 33, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinSelectMainWinPlayerButton, nullptr},
    {"Arcade", PUSH, "Main", "ARCADE", 209.52f, 195, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, NO_COLOUR,
     &mwinSelectMainWinArcadeButton, nullptr},
    {"Strategic", PUSH, "Main", "STRATEGIC", 209.52f, 250, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, NO_COLOUR,
     &mwinSelectMainWinStrategicButton, nullptr},
    {"Puzzle", PUSH, "Main", "PUZZLE", 209.52f, 305, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, NO_COLOUR,
     &mwinSelectMainWinPuzzleButton, nullptr},
    {"MyPuzzles", PUSH, "Main", "MY PUZZLES", 209.52f, 360, 220.95f, 51, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, NO_COLOUR,
     &mwinSelectMainWinMyPuzzlesButton, nullptr},
    {"Credits", PUSH, "Main", "EXTRA", 5, 330, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, NO_COLOUR,
     &mwinSelectMainWinCreditsButton, nullptr},
    {"OtherGames", PUSH, "Main", "GAMES", 5, 380, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, NO_COLOUR,
     &mwinSelectMainWinOtherGamesButton, nullptr},
    {"Help", PUSH, "Main", "HELP", 525, 380, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, NO_COLOUR,
     &mwinSelectMainWinHelpButton, nullptr},
    {"Options", PUSH, "Main", "OPTIONS", 525, 430, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, NO_COLOUR,
     &mwinSelectMainWinOptionsButton, nullptr},
    {"Exit", PUSH, "Main", "EXIT", 5, 430, 110, 45, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, NO_COLOUR,
     &mwinSelectMainWinExitButton, nullptr},
};

#undef PUSH
#undef NONE
#undef NO_COLOUR

}  // namespace

// Each source file has its own kControls in an unnamed namespace, so the repeated name does not
// clash and this count is taken from the table above.
const QuobeLayout select_layout = {"Select", &mwinSelectCollection, &mwinSelectMainWinWindow, kControls,
                                   static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
