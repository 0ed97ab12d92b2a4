/*
 * Holds the constant table that describes the game set-up screen and the global pointers through
 * which its built controls are reached. Each row gives a control's look, its place and the address
 * of the pointer to fill; main_layout joins the rows to the collection and window pointers.
 * QuobeLayoutController walks the rows in order when it builds the screen and writes each result
 * through those addresses. Nothing here runs code of its own, so changing the screen means
 * changing a row together with its pointer.
 */
#include "MainCollectionController.h"

#include "MWinTextures.h"

// Written last in a build, after the window and its controls, so it is still null while they are
// being added.
MWinCollection* mwinMainCollection = nullptr;
MWinWindow* mwinMainMainWinWindow = nullptr;
MWinButton* mwinMainMainWinGameBoxButton = nullptr;
MWinButton* mwinMainMainWinGameTypeButton = nullptr;
MWinButton* mwinMainMainWinDifficultyTextButton = nullptr;
MWinButton* mwinMainMainWinDifficultyChoice = nullptr;
MWinButton* mwinMainMainWinMyPuzzleTextButton = nullptr;
MWinButton* mwinMainMainWinMyPuzzleChoice = nullptr;
MWinButton* mwinMainMainWinStartingLevelTextButton = nullptr;
MWinButton* mwinMainMainWinStartingLevelChoice = nullptr;
MWinButton* mwinMainMainWinStartGameButton = nullptr;
MWinButton* mwinMainMainWinPuzzleNewButton = nullptr;
MWinButton* mwinMainMainWinPuzzleEditButton = nullptr;
MWinButton* mwinMainMainWinPuzzleDeleteButton = nullptr;
MWinButton* mwinMainMainWinScoresBoxButton = nullptr;
// Has its own type, so it is filled through the tab_panel column of its row, while the other
// controls here use the button column.
MWinTabPanel* mwinMainMainWinScoresTabPanel = nullptr;
MWinButton* mwinMainMainWinOnlineScoresButton = nullptr;
MWinButton* mwinMainMainWinSubmitScoreButton = nullptr;
MWinButton* mwinMainMainWinUpdateScoresButton = nullptr;
MWinButton* mwinMainMainWinScoresRangeButton = nullptr;
MWinButton* mwinMainMainWinOptionsButton = nullptr;
MWinButton* mwinMainMainWinBackButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
#define CHOICE MWIN_BUTTON_CHOICE
#define NONE MWIN_TEXBUT_NONE
// Fills two columns, has_colour and colour. With has_colour 0 the builder skips SetColour, so the
// zeros are placeholders and do not turn the button black or transparent.
#define NO_COLOUR 0, {0, 0, 0, 0}
#define GREY 1, {0.752f, 0.752f, 0.752f, 1}
#define WHITE_75 {1, 1, 1, 0.75f}
#define YELLOW {0.99f, 0.93f, 0.21f, 0.75f}
// Fills the last two columns: the address of the button pointer, and null for the tab panel.
#define BUTTON(name) &mwinMainMainWin##name, nullptr

// Columns are matched to QuobeLayoutControl by position, so a new field there means a change in
// every row. The two boxes stack exactly: GameBox covers y 100 to 225 and ScoresBox 225 to 430,
// where the bottom buttons begin. Each box comes before the controls lying on it.
const QuobeLayoutControl kControls[] = {
    {"GameBox", PUSH, "Back2", "", 5, 100, 630, 125, {0.5f, 1, 0.5f, 1}, 1, 1, 1, NO_COLOUR, BUTTON(GameBoxButton)},
    {"GameType", PUSH, NONE, "STRATEGIC", 117.5f, 110, 405, 29.8f, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, NO_COLOUR,
     BUTTON(GameTypeButton)},
    {"DifficultyText", PUSH, NONE, "DIFFICULTY", 100, 45, 100, 20, WHITE_75, 1.3f, 1.42f, 2, GREY,
     BUTTON(DifficultyTextButton)},
    {"Difficulty", CHOICE, NONE, "VERY EASY", 215, 47, 210, 20, YELLOW, 1.3f, 1.42f, 1, NO_COLOUR,
     BUTTON(DifficultyChoice)},
    {"MyPuzzleText", PUSH, NONE, "PUZZLE", 100, 5, 100, 20, WHITE_75, 1.3f, 1.42f, 2, GREY,
     BUTTON(MyPuzzleTextButton)},
    {"MyPuzzle", CHOICE, NONE, "-", 215, 5, 210, 20, YELLOW, 1.3f, 1.42f, 1, NO_COLOUR, BUTTON(MyPuzzleChoice)},
    {"StartingLevelText", PUSH, NONE, "START AT", 100, 70, 100, 20, WHITE_75, 1.3f, 1.42f, 2, GREY,
     BUTTON(StartingLevelTextButton)},
    {"StartingLevel", CHOICE, NONE, "Mui", 215, 70, 210, 20, YELLOW, 1.3f, 1.42f, 1, NO_COLOUR,
     BUTTON(StartingLevelChoice)},
    {"StartGame", PUSH, "Start", "START", 520, 125, 100, 78.6f, {1, 1, 1, 0.8f}, 1.6f, 1.74f, 1, NO_COLOUR,
     BUTTON(StartGameButton)},
    {"PuzzleNew", PUSH, "Main", "CREATE", 170, 185, 95, 25, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     BUTTON(PuzzleNewButton)},
    {"PuzzleEdit", PUSH, "Main", "EDIT", 272.5f, 185, 95, 25, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     BUTTON(PuzzleEditButton)},
    {"PuzzleDelete", PUSH, "Main", "DELETE", 375, 185, 95, 25, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     BUTTON(PuzzleDeleteButton)},
    {"ScoresBox", PUSH, "Back2", "", 5, 225, 630, 205, {1, 1, 1, 1}, 1, 1, 1, NO_COLOUR, BUTTON(ScoresBoxButton)},
    {"Scores", QUOBE_LAYOUT_TAB_PANEL, NONE, "", 15, 240, 520, 175, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR, nullptr,
     &mwinMainMainWinScoresTabPanel},
    {"OnlineScores", PUSH, "Panel", "ONLINE", 540, 240, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     BUTTON(OnlineScoresButton)},
    {"SubmitScore", PUSH, "Panel", "SUBMIT", 540, 390, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     BUTTON(SubmitScoreButton)},
    {"UpdateScores", PUSH, "Panel", "UPDATE", 540, 365, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     BUTTON(UpdateScoresButton)},
    {"ScoresRange", PUSH, "Panel", "RANGE", 540, 265, 85, 22, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     BUTTON(ScoresRangeButton)},
    {"Options", PUSH, "Main", "OPTIONS", 510, 430, 130, 45, WHITE_75, 1.3f, 1.42f, 1, NO_COLOUR,
     BUTTON(OptionsButton)},
    {"Back", PUSH, "Main", "MAIN MENU", 0, 430, 130, 45, WHITE_75, 1.3f, 1.42f, 1, NO_COLOUR, BUTTON(BackButton)},
};

#undef PUSH
#undef CHOICE
#undef NONE
#undef NO_COLOUR
#undef GREY
#undef WHITE_75
#undef YELLOW
#undef BUTTON

}  // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be private to this source file. The count follows the table, so added rows are picked
// up without another edit.
const QuobeLayout main_layout = {"Main", &mwinMainCollection, &mwinMainMainWinWindow, kControls,
                                 static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
