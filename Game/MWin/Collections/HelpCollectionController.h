// The help screen's layout (collection "Help"): a box in the middle with a
// caption line, and BACK.
#ifndef HELP_COLLECTION_CONTROLLER_H
#define HELP_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

extern MWinCollection* mwinHelpCollection;
extern MWinWindow* mwinHelpMainWinWindow;
extern MWinButton* mwinHelpMainWinBoxButton;
extern MWinButton* mwinHelpMainWinTextText;
extern MWinButton* mwinHelpMainWinBackButton;

extern const QuobeLayout help_layout;

class HelpCollectionController : public QuobeLayoutController {
 public:
  HelpCollectionController() : QuobeLayoutController(&help_layout) {}
};

#endif
