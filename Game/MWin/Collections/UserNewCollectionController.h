// The layout of the screen 'UserNew' (collection "UserNew").
#ifndef USERNEW_COLLECTION_CONTROLLER_H
#define USERNEW_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// The screen's code reaches the collection, the window and each button through these globals, so a
// name or type changed here has to change in the definition and in every user too.
extern MWinCollection* mwinUserNewCollection;
extern MWinWindow* mwinUserNewMainWinWindow;
extern MWinButton* mwinUserNewMainWinNameButton;
extern MWinButton* mwinUserNewMainWinBackButton;
extern MWinButton* mwinUserNewMainWinNameTextButton;
extern MWinButton* mwinUserNewMainWinCountryButton;
extern MWinButton* mwinUserNewMainWinCountryTextButton;
extern MWinButton* mwinUserNewMainWinContinueButton;
extern MWinButton* mwinUserNewMainWinPyxTextPicButton;

extern const QuobeLayout userNew_layout;

class UserNewCollectionController : public QuobeLayoutController {
 public:
  // Hands over only the address of `userNew_layout`; the class adds no state.
  UserNewCollectionController() : QuobeLayoutController(&userNew_layout) {}
};

#endif
