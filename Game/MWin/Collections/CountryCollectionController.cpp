/*
 * Describes the country screen as data: a table of controls, and a layout that joins the table to
 * the screen's id and its global pointers. Each table row carries the address of one button
 * pointer, so whoever walks the table can reach the global that belongs to the row.
 */
#include "CountryCollectionController.h"

#include "MWinTextures.h"

MWinCollection* mwinCountryCollection = nullptr;
MWinWindow* mwinCountryMainWinWindow = nullptr;
MWinButton* mwinCountryMainWinTitleButton = nullptr;
MWinButton* mwinCountryMainWinContinueButton = nullptr;
MWinButton* mwinCountryMainWinCountryButton = nullptr;
MWinButton* mwinCountryMainWinNoteButton = nullptr;

namespace {

#define PUSH MWIN_BUTTON_PUSH
// Fills two fields of a row, a 0 and a colour of zeros, so a row that uses it must give neither
// itself.
#define NO_COLOUR 0, {0, 0, 0, 0}

// Every row is centred on x = 320; the panel, for instance, has 169.5 + 301 / 2 = 320. A change of
// width needs a matching change of x.
const QuobeLayoutControl kControls[] = {
    {"Title", MWIN_BUTTON_STATIC_TEXT, MWIN_TEXBUT_NONE, "SELECT YOUR COUNTRY", 189, 18, 262, 18, {1, 1, 1, 0.75f}, 1.3f, 1.42f, 1, NO_COLOUR,
     &mwinCountryMainWinTitleButton, nullptr},
    {"Continue", PUSH, MWIN_TEXBUT_DEFAULT, "Continue", 250, 425, 140, 35, {1, 1, 1, 0.7f}, 1.0f, 1.1f, 1, NO_COLOUR,
     &mwinCountryMainWinContinueButton, nullptr},
    {"Country", MWIN_BUTTON_PANEL, MWIN_TEXBUT_DEFAULT, " unset", 169.5f, 50, 301, 323, {1, 1, 1, 0.7f}, 1.0f, 1.1f, 1, NO_COLOUR,
     &mwinCountryMainWinCountryButton, nullptr},
    {"Note", MWIN_BUTTON_STATIC_TEXT, MWIN_TEXBUT_NONE, "Your country is displayed in network games.", 40, 380, 560, 33, {1, 1, 1, 0.7f}, 1.0f, 1.1f, 1, NO_COLOUR,
     &mwinCountryMainWinNoteButton, nullptr},
};

#undef PUSH
#undef NO_COLOUR

}  // namespace

// The count comes from the array, so a new row is counted without further edits.
const QuobeLayout country_layout = {"Country", &mwinCountryCollection, &mwinCountryMainWinWindow, kControls,
    static_cast<int>(sizeof(kControls) / sizeof(kControls[0]))};
