/*
 * Describes the screen that asks for a user name and a country, as a table of seven controls and
 * the pointers that the shared builder fills from it. The entries, their labels and the picture
 * area are all push buttons, told apart by their texture and text columns.
 */
#include "UserNewCollectionController.h"

#include "MWinTextures.h"

MWinCollection* mwinUserNewCollection = nullptr;
MWinWindow* mwinUserNewMainWinWindow = nullptr;
MWinButton* mwinUserNewMainWinNameButton = nullptr;
MWinButton* mwinUserNewMainWinBackButton = nullptr;
MWinButton* mwinUserNewMainWinNameTextButton = nullptr;
MWinButton* mwinUserNewMainWinCountryButton = nullptr;
MWinButton* mwinUserNewMainWinCountryTextButton = nullptr;
MWinButton* mwinUserNewMainWinContinueButton = nullptr;
MWinButton* mwinUserNewMainWinPyxTextPicButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
#define NO_COLOUR 0, {0, 0, 0, 0}

// Each label ends just before its entry: 90 + 113 = 203, and the entry starts at 210 on the same
// y. Move both rows of a pair together. The labels use align 2 and the other rows 1; the builder
// casts these numbers to MWinTextAlign.
const QuobeLayoutControl kControls[] = {
    {"Name", PUSH, MWIN_TEXBUT_DEFAULT, "", 210, 200, 220, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUserNewMainWinNameButton, nullptr},
    {"Back", PUSH, MWIN_TEXBUT_DEFAULT, "Back", 535, 430, 90, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUserNewMainWinBackButton, nullptr},
    {"NameText", PUSH, MWIN_TEXBUT_NONE, "User Name", 90, 200, 113, 35, {1, 1, 1, 0.7f}, 1, 1, 2, NO_COLOUR,
     &mwinUserNewMainWinNameTextButton, nullptr},
    {"Country", PUSH, MWIN_TEXBUT_DEFAULT, "", 210, 275, 220, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUserNewMainWinCountryButton, nullptr},
    {"CountryText", PUSH, MWIN_TEXBUT_NONE, "Country", 90, 275, 113, 35, {1, 1, 1, 0.7f}, 1, 1, 2, NO_COLOUR,
     &mwinUserNewMainWinCountryTextButton, nullptr},
    {"Continue", PUSH, MWIN_TEXBUT_DEFAULT, "Continue", 245, 430, 150, 35, {1, 1, 1, 0.7f}, 1, 1, 1, NO_COLOUR,
     &mwinUserNewMainWinContinueButton, nullptr},
    {"PyxTextPic", PUSH, MWIN_TEXBUT_NONE, "", 170, 10, 300, 90, {0, 0, 0, 0.7f}, 0.7f, 1, 1, NO_COLOUR,
     &mwinUserNewMainWinPyxTextPicButton, nullptr},
};

#undef PUSH
#undef NO_COLOUR

}  // namespace

// The fields are matched by position, so the collection pointer's address must come before the
// window's.
const QuobeLayout userNew_layout = {"UserNew", &mwinUserNewCollection, &mwinUserNewMainWinWindow, kControls,
    static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
