// The layout of the screen 'Users' (collection "Users").
#ifndef USERS_COLLECTION_CONTROLLER_H
#define USERS_COLLECTION_CONTROLLER_H

#include "QuobeLayout.h"

// Null until the controls have been made; the definitions in the .cpp file must match these in
// name and type.
extern MWinCollection* mwinUsersCollection;
extern MWinWindow* mwinUsersMainWinWindow;
extern MWinButton* mwinUsersMainWinContinueButton;
extern MWinButton* mwinUsersMainWinNewButton;
extern MWinButton* mwinUsersMainWinImportButton;
extern MWinButton* mwinUsersMainWinManageButton;
extern MWinButton* mwinUsersMainWinDeviceButton;
extern MWinButton* mwinUsersMainWinExitButton;
extern MWinButton* mwinUsersMainWinTitlePicButton;
extern MWinButton* mwinUsersMainWinLoadProgressButton;
extern MWinButton* mwinUsersMainWinAlwaysLoadButton;
extern MWinButton* mwinUsersMainWinLangFlagButton;

// A const object is private to its source file by default. This declaration, included ahead of the
// definition, is what gives the table external linkage.
extern const QuobeLayout users_layout;

class UsersCollectionController : public QuobeLayoutController {
 public:
  UsersCollectionController() : QuobeLayoutController(&users_layout) {}
};

#endif
