// The controls screen's layout (collection "Controls"): the mouse
// sensitivity and the fixed texts naming the keys.
#ifndef CONTROLS_COLLECTION_CONTROLLER_H
#define CONTROLS_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// Names the controls screen's collection, window and buttons for the rest of the program, and ties
// a controller class to the screen's layout. The pointers are plain globals, so there is one set
// of them however many controllers are made. The class adds no behaviour of its own: it only
// chooses which layout its base class works from.
extern MWinCollection* mwinControlsCollection;
extern MWinWindow* mwinControlsMainWinWindow;
extern MWinButton* mwinControlsMainWinEffectsBoxButton;
extern MWinButton* mwinControlsMainWinSensitivityTextButton;
extern MWinButton* mwinControlsMainWinSensitivityChoice;
extern MWinButton* mwinControlsMainWinAimMouseButton;
extern MWinButton* mwinControlsMainWinAimTextButton;
extern MWinButton* mwinControlsMainWinShootBallTextButton;
extern MWinButton* mwinControlsMainWinShootButtonButton;
extern MWinButton* mwinControlsMainWinShootKeyButton;
extern MWinButton* mwinControlsMainWinFullScreenTextButton;
extern MWinButton* mwinControlsMainWinFullScreenKeyButton;
extern MWinButton* mwinControlsMainWinPauseGameTextButton;
extern MWinButton* mwinControlsMainWinPauseKeyButton;
extern MWinButton* mwinControlsMainWinBackButton;

extern const QuobeLayout controls_layout;

class ControlsCollectionController : public QuobeLayoutController {
 public:
  // Hands the base class the address of the layout, so a controller of this type needs no
  // arguments and serves just this screen.
  ControlsCollectionController() : QuobeLayoutController(&controls_layout) {}
};

#endif
