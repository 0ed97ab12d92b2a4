// The layout of the screen 'Country' (collection "Country").
#ifndef COUNTRY_COLLECTION_CONTROLLER_H
#define COUNTRY_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// Shares the country screen's pointers and layout with other code, and binds that layout to a
// controller that otherwise behaves exactly as its base class does.
extern MWinCollection* mwinCountryCollection;
extern MWinWindow* mwinCountryMainWinWindow;
extern MWinButton* mwinCountryMainWinTitleButton;
extern MWinButton* mwinCountryMainWinContinueButton;
extern MWinButton* mwinCountryMainWinCountryButton;
extern MWinButton* mwinCountryMainWinNoteButton;

extern const QuobeLayout country_layout;

class CountryCollectionController : public QuobeLayoutController {
 public:
  // Passes the layout by address; no screen is built by this constructor's own body.
  CountryCollectionController() : QuobeLayoutController(&country_layout) {}
};

#endif
