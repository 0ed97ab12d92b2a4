/*
 * Holds the data that describes the players' screen and runs no code of its own. Each row of the
 * control table carries the address of one global button pointer, so whoever reads the table can
 * fill that pointer in. `users_layout` ties the rows to the collection's name, to the collection
 * and window pointers and to the row count, and is what the controller in the header passes on.
 */
#include "UsersCollectionController.h"

#include "MWinTextures.h"

// All of these start null, so code that may run before the controls exist has to test them first.
MWinCollection* mwinUsersCollection = nullptr;
MWinWindow* mwinUsersMainWinWindow = nullptr;
MWinButton* mwinUsersMainWinContinueButton = nullptr;
MWinButton* mwinUsersMainWinNewButton = nullptr;
MWinButton* mwinUsersMainWinImportButton = nullptr;
MWinButton* mwinUsersMainWinManageButton = nullptr;
MWinButton* mwinUsersMainWinDeviceButton = nullptr;
MWinButton* mwinUsersMainWinExitButton = nullptr;
MWinButton* mwinUsersMainWinTitlePicButton = nullptr;
MWinButton* mwinUsersMainWinLoadProgressButton = nullptr;
MWinButton* mwinUsersMainWinAlwaysLoadButton = nullptr;
MWinButton* mwinUsersMainWinLangFlagButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
// Fills two fields of a row, a 0 and an all-zero colour. The AlwaysLoad row writes 1 and a colour
// of its own in the same two places.
#define NO_COLOUR 0, {0, 0, 0, 0}

const QuobeLayoutControl kControls[] = {
    {"Continue", PUSH, MWIN_TEXBUT_DEFAULT, "Continue", 215, 430, 210, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUsersMainWinContinueButton, nullptr},
    {"New", PUSH, MWIN_TEXBUT_DEFAULT, "New Player", 15, 430, 120, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUsersMainWinNewButton, nullptr},
    {"Import", PUSH, MWIN_TEXBUT_DEFAULT, "Import Player", 15, 340, 120, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUsersMainWinImportButton, nullptr},
    {"Manage", PUSH, MWIN_TEXBUT_DEFAULT, "Load Player", 15, 385, 120, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUsersMainWinManageButton, nullptr},
    {"Device", PUSH, MWIN_TEXBUT_DEFAULT, "Device", 505, 385, 120, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUsersMainWinDeviceButton, nullptr},
    {"Exit", PUSH, MWIN_TEXBUT_DEFAULT, "Exit Game", 505, 430, 120, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUsersMainWinExitButton, nullptr},
    {"TitlePic", MWIN_BUTTON_STATIC_TEXT, MWIN_TEXBUT_NONE, "", 170, 10, 300, 90, {0, 0, 0, 0.7f}, 0.7f, 1, 1, NO_COLOUR,
     &mwinUsersMainWinTitlePicButton, nullptr},
    {"LoadProgress", PUSH, "Black", "Loading...", 375, 445, 75, 30, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUsersMainWinLoadProgressButton, nullptr},
    {"AlwaysLoad", MWIN_BUTTON_CHECK_BOX, MWIN_TEXBUT_NONE, "Always load this player:", 215, 410, 210, 15, {1, 1, 1, 0.7f}, 0.9f, 0.9f, 1, 1, {1, 1, 1, 0.898f},
     &mwinUsersMainWinAlwaysLoadButton, nullptr},
    {"LangFlag", PUSH, "Main", "", 595, 5, 40, 35, {1, 1, 1, 0.7f}, 1, 1, 2, NO_COLOUR,
     &mwinUsersMainWinLangFlagButton, nullptr},
};

#undef PUSH
#undef NO_COLOUR

}  // namespace

// The count is worked out from the array, 10 rows now, so it follows when a row is added or
// removed.
const QuobeLayout users_layout = {"Users", &mwinUsersCollection, &mwinUsersMainWinWindow, kControls,
    static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
