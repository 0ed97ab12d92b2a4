// The layout of the screen 'UserLoad' (collection "UserLoad").
#ifndef USERLOAD_COLLECTION_CONTROLLER_H
#define USERLOAD_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// Valid only while the screen is built, so do not keep copies of these pointers across a reset.
extern MWinCollection* mwinUserLoadCollection;
extern MWinWindow* mwinUserLoadMainWinWindow;
extern MWinButton* mwinUserLoadMainWinPanelButton;
extern MWinButton* mwinUserLoadMainWinLoadButton;
extern MWinButton* mwinUserLoadMainWinBackButton;
extern MWinButton* mwinUserLoadMainWinPyxTextPicButton;
extern MWinButton* mwinUserLoadMainWinLoadProgressButton;
extern MWinButton* mwinUserLoadMainWinSettingsButton;
extern MWinButton* mwinUserLoadMainWinDeleteButton;

// Spelled with a small u after "user", and the source file must define it with the same spelling.
extern const QuobeLayout userLoad_layout;

class UserLoadCollectionController : public QuobeLayoutController {
 public:
  // Making a controller builds nothing; it only clears the pointers, and the screen appears with
  // CreateCollection.
  UserLoadCollectionController() : QuobeLayoutController(&userLoad_layout) {}
};

#endif
