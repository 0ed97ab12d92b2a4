// The pause screen's layout (collection "Pause"): resume, give up, keep
// the game for later, and the options.
#ifndef PAUSE_COLLECTION_CONTROLLER_H
#define PAUSE_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

extern MWinCollection* mwinPauseCollection;
extern MWinWindow* mwinPauseMainWinWindow;
extern MWinButton* mwinPauseMainWinResumeButton;
extern MWinButton* mwinPauseMainWinQuitButton;
extern MWinButton* mwinPauseMainWinSaveButton;
extern MWinButton* mwinPauseMainWinOptionsButton;

extern const QuobeLayout pause_layout;

class PauseCollectionController : public QuobeLayoutController {
 public:
  PauseCollectionController() : QuobeLayoutController(&pause_layout) {}
};

#endif
