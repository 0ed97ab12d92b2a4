// The log viewer's layout (collection "Log"): a window below the top
// strip with the title "Log Entries" and a Back button in its title bar,
// the list of log lines and the buttons to copy or clear them.
#ifndef LOG_COLLECTION_CONTROLLER_H
#define LOG_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

extern MWinCollection* mwinLogCollection;
extern MWinWindow* mwinLogMainWinWindow;
extern MWinButton* mwinLogMainWinCopySelButton;
extern MWinButton* mwinLogMainWinLogPanel;
extern MWinButton* mwinLogMainWinCopyAllButton;
extern MWinButton* mwinLogMainWinHelpButton;
extern MWinButton* mwinLogMainWinClearButton;

extern const QuobeLayout log_layout;

// Unlike the other screens the log viewer's window is not full screen and
// has a title bar with the extra button "Back".
class LogCollectionController : public QuobeLayoutController {
 public:
  LogCollectionController() : QuobeLayoutController(&log_layout) {}
  char CreateCollection(MWin* mw) override;
};

#endif
