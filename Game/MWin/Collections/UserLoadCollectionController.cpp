/*
 * Describes the screen for loading, deleting and leaving to settings as a table of seven controls,
 * with one global pointer for each. The shared builder reads the table through userLoad_layout,
 * creates the controls in row order and stores each result in its pointer, or null if that control
 * could not be added.
 */
#include "UserLoadCollectionController.h"

#include "MWinTextures.h"

MWinCollection* mwinUserLoadCollection = nullptr;
MWinWindow* mwinUserLoadMainWinWindow = nullptr;
MWinButton* mwinUserLoadMainWinPanelButton = nullptr;
MWinButton* mwinUserLoadMainWinLoadButton = nullptr;
MWinButton* mwinUserLoadMainWinBackButton = nullptr;
MWinButton* mwinUserLoadMainWinPyxTextPicButton = nullptr;
MWinButton* mwinUserLoadMainWinLoadProgressButton = nullptr;
MWinButton* mwinUserLoadMainWinSettingsButton = nullptr;
MWinButton* mwinUserLoadMainWinDeleteButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
#define NO_COLOUR 0, {0, 0, 0, 0}

// Panel has a different kind from the other rows but is still made by AddButton, as only the tab
// panel kind has its own path. Panel and LoadProgress share one centred column, x 200 to 440.
// LoadProgress is created showing "Loading: 0%", so that text is there before any progress is
// reported.
const QuobeLayoutControl kControls[] = {
    {"Panel", MWIN_BUTTON_PANEL, MWIN_TEXBUT_DEFAULT, "", 200, 145, 240, 230, {1, 1, 1, 0.7f}, 1, 1.1f, 1, NO_COLOUR,
     &mwinUserLoadMainWinPanelButton, nullptr},
    {"Load", PUSH, MWIN_TEXBUT_DEFAULT, "Load User", 455, 145, 100, 35, {1, 1, 1, 0.7f}, 1, 1.1f, 1, NO_COLOUR,
     &mwinUserLoadMainWinLoadButton, nullptr},
    {"Back", PUSH, MWIN_TEXBUT_DEFAULT, "Back", 535, 430, 90, 35, {1, 1, 1, 0.7f}, 1, 1.1f, 1, NO_COLOUR,
     &mwinUserLoadMainWinBackButton, nullptr},
    {"PyxTextPic", PUSH, MWIN_TEXBUT_NONE, "", 170, 10, 300, 90, {1, 1, 1, 0.7f}, 1, 1.1f, 1, NO_COLOUR,
     &mwinUserLoadMainWinPyxTextPicButton, nullptr},
    {"LoadProgress", PUSH, "Back1", "Loading: 0%", 200, 430, 240, 35, {1, 1, 1, 0.7f}, 1, 1.1f, 1, NO_COLOUR,
     &mwinUserLoadMainWinLoadProgressButton, nullptr},
    {"Settings", PUSH, MWIN_TEXBUT_DEFAULT, "Settings", 30, 340, 100, 35, {1, 1, 1, 0.7f}, 0.9f, 0.95f, 1, NO_COLOUR,
     &mwinUserLoadMainWinSettingsButton, nullptr},
    {"Delete", PUSH, MWIN_TEXBUT_DEFAULT, "Delete User", 100, 145, 85, 30, {1, 1, 1, 0.7f}, 0.9f, 0.95f, 1, NO_COLOUR,
     &mwinUserLoadMainWinDeleteButton, nullptr},
};

#undef PUSH
#undef NO_COLOUR

}  // namespace

const QuobeLayout userLoad_layout = {"UserLoad", &mwinUserLoadCollection, &mwinUserLoadMainWinWindow, kControls,
    static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
