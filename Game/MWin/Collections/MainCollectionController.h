// The game set-up screen's layout (collection "Main"): the game type's
// heading box with the choices of the type, START, the player's puzzle
// buttons, the score box with its table and buttons, OPTIONS and MAIN MENU.
#ifndef MAIN_COLLECTION_CONTROLLER_H
#define MAIN_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

extern MWinCollection* mwinMainCollection;
extern MWinWindow* mwinMainMainWinWindow;
extern MWinButton* mwinMainMainWinGameBoxButton;
extern MWinButton* mwinMainMainWinGameTypeButton;
extern MWinButton* mwinMainMainWinDifficultyTextButton;
extern MWinButton* mwinMainMainWinDifficultyChoice;
extern MWinButton* mwinMainMainWinMyPuzzleTextButton;
extern MWinButton* mwinMainMainWinMyPuzzleChoice;
extern MWinButton* mwinMainMainWinStartingLevelTextButton;
extern MWinButton* mwinMainMainWinStartingLevelChoice;
extern MWinButton* mwinMainMainWinStartGameButton;
extern MWinButton* mwinMainMainWinPuzzleNewButton;
extern MWinButton* mwinMainMainWinPuzzleEditButton;
extern MWinButton* mwinMainMainWinPuzzleDeleteButton;
extern MWinButton* mwinMainMainWinScoresBoxButton;
extern MWinTabPanel* mwinMainMainWinScoresTabPanel;
extern MWinButton* mwinMainMainWinOnlineScoresButton;
extern MWinButton* mwinMainMainWinSubmitScoreButton;
extern MWinButton* mwinMainMainWinUpdateScoresButton;
extern MWinButton* mwinMainMainWinScoresRangeButton;
extern MWinButton* mwinMainMainWinOptionsButton;
extern MWinButton* mwinMainMainWinBackButton;

extern const QuobeLayout main_layout;

class MainCollectionController : public QuobeLayoutController {
 public:
  MainCollectionController() : QuobeLayoutController(&main_layout) {}
};

#endif
