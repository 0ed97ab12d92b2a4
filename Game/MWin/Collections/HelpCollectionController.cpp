/*
 * Holds the help screen's global pointers and the table that places its three controls, and
 * bundles both into the layout given to the controller. There is no code to run here; a change to
 * the look of the screen is a change to the table.
 */
#include "HelpCollectionController.h"

#include "MWinTextures.h"

MWinCollection* mwinHelpCollection = nullptr;
MWinWindow* mwinHelpMainWinWindow = nullptr;
MWinButton* mwinHelpMainWinBoxButton = nullptr;
MWinButton* mwinHelpMainWinTextText = nullptr;
MWinButton* mwinHelpMainWinBackButton = nullptr;

namespace {

// The text line lies within the box, 6 units below its top (101 against 95). The box ends at x =
// 164 + 313 = 477, so Back, which starts at 510, stays clear of it.
const QuobeLayoutControl kControls[] = {
    {"Box",
     MWIN_BUTTON_PUSH,
     "Box",
     "",
     164,
     95,
     313,
     385,
     {1, 1, 0.3f, 1},
     1,
     1,
     1,
     0,
     {0, 0, 0, 0},
     &mwinHelpMainWinBoxButton,
     nullptr},
    {"Text",
     MWIN_BUTTON_STATIC_TEXT,
     MWIN_TEXBUT_NONE,
     "UNSET",
     169.74f,
     101,
     300.53f,
     27,
     {1, 1, 1, 0.8f},
     1.6f,
     1.74f,
     1,
     0,
     {0, 0, 0, 0},
     &mwinHelpMainWinTextText,
     nullptr},
    {"Back",
     MWIN_BUTTON_PUSH,
     "Main",
     "BACK",
     510,
     430,
     130,
     45,
     {1, 1, 1, 0.75f},
     1.3f,
     1.42f,
     1,
     0,
     {0, 0, 0, 0},
     &mwinHelpMainWinBackButton,
     nullptr},
};

}  // namespace

const QuobeLayout help_layout = {"Help", &mwinHelpCollection, &mwinHelpMainWinWindow, kControls,
                                 static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
