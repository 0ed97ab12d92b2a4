// The credits screen's layout (collection "Credits"): who made the game,
// the version, the makers' pages and the log viewer.
#ifndef CREDITS_COLLECTION_CONTROLLER_H
#define CREDITS_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// Exposes the credits screen's controls as global pointers and supplies the controller for its
// layout. The controller contains no code beyond the constructor, so the screen's make-up is
// changed through the layout and not through this class.
extern MWinCollection* mwinCreditsCollection;
extern MWinWindow* mwinCreditsMainWinWindow;
// The names ending in Text are MWinButton pointers as well, so captions and pressable buttons are
// handled through the same type.
extern MWinButton* mwinCreditsMainWinEffectsBoxText;
extern MWinButton* mwinCreditsMainWinCreatedByText;
extern MWinButton* mwinCreditsMainWinCreatorText;
extern MWinButton* mwinCreditsMainWinBackButton;
extern MWinButton* mwinCreditsMainWinGameOverMusicByText;
extern MWinButton* mwinCreditsMainWinGameOverMusicCreatorText;
extern MWinButton* mwinCreditsMainWinCreatedBy2Text;
extern MWinButton* mwinCreditsMainWinCreatedBy3Text;
extern MWinButton* mwinCreditsMainWinCreatedBy4Text;
extern MWinButton* mwinCreditsMainWinCreator2Text;
extern MWinButton* mwinCreditsMainWinVersionText;
extern MWinButton* mwinCreditsMainWinLogsButton;
extern MWinButton* mwinCreditsMainWinForumsButton;
extern MWinButton* mwinCreditsMainWinHomePageButton;

extern const QuobeLayout credits_layout;

class CreditsCollectionController : public QuobeLayoutController {
 public:
  CreditsCollectionController() : QuobeLayoutController(&credits_layout) {}
};

#endif
