// The title menu's layout (collection "Select"): the heading, the player's
// name, the four game types and the buttons to the other screens.
#ifndef SELECT_COLLECTION_CONTROLLER_H
#define SELECT_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

extern MWinCollection* mwinSelectCollection;
extern MWinWindow* mwinSelectMainWinWindow;
extern MWinButton* mwinSelectMainWinSelectTextButton;
extern MWinButton* mwinSelectMainWinPlayerButton;
extern MWinButton* mwinSelectMainWinArcadeButton;
extern MWinButton* mwinSelectMainWinStrategicButton;
extern MWinButton* mwinSelectMainWinPuzzleButton;
extern MWinButton* mwinSelectMainWinMyPuzzlesButton;
extern MWinButton* mwinSelectMainWinCreditsButton;
extern MWinButton* mwinSelectMainWinOtherGamesButton;
extern MWinButton* mwinSelectMainWinHelpButton;
extern MWinButton* mwinSelectMainWinOptionsButton;
extern MWinButton* mwinSelectMainWinExitButton;

extern const QuobeLayout select_layout;

class SelectCollectionController : public QuobeLayoutController {
 public:
  SelectCollectionController() : QuobeLayoutController(&select_layout) {}
};

#endif
