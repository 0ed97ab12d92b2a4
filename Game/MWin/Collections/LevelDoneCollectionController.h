// The level-done screen's layout (collection "LevelDone"): what was
// completed, the score, another game or the set-up screen.
#ifndef LEVEL_DONE_COLLECTION_CONTROLLER_H
#define LEVEL_DONE_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

extern MWinCollection* mwinLevelDoneCollection;
extern MWinWindow* mwinLevelDoneMainWinWindow;
extern MWinButton* mwinLevelDoneMainWinPlayButton;
extern MWinButton* mwinLevelDoneMainWinMainMenuButton;
extern MWinButton* mwinLevelDoneMainWinGameTextButton;
extern MWinButton* mwinLevelDoneMainWinCompletedTextButton;
extern MWinButton* mwinLevelDoneMainWinScoreTextButton;

extern const QuobeLayout level_done_layout;

class LevelDoneCollectionController : public QuobeLayoutController {
 public:
  LevelDoneCollectionController() : QuobeLayoutController(&level_done_layout) {}
};

#endif
