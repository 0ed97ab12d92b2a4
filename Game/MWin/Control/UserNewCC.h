// The new-player screen 'uNEW': the player types a name (proposed from the
// computer's login name on the first visit), may change the country
// (proposed from the locale), and Continue creates the profile, saves it as
// a new player file and takes the player over. The name becomes the file's
// name, so UserNewIsNameOk decides what may reach a path.
#ifndef USER_NEW_CC_H
#define USER_NEW_CC_H

#include <cstddef>

#include "UserNewCollectionController.h"

class UserScreens;

// The name buffer (so names have at most 19 characters).
#define USER_NEW_NAME_SIZE 20
// Ticks after the name popup's OK before the typed name is checked.
#define USER_NEW_CHECK_TICKS 5
// How long the notices about a refused name stay.
#define USER_NEW_NOTICE_SECONDS 2.0

// The name check: 1 when `name` may be a player's name. Refused: no name or
// an empty one; a blank or tab first or last; `max_length` characters or
// more (then *too_long, when given, becomes 1; it starts at 0); any of
// tab { } [ ] | \ / ! @ # $ % ^ & * ( ) _ + : ; " ' < > , ? and any control
// character; "..", more than two ".", blanks or "-"; and a few words
// anywhere, ignoring case. Letters outside ASCII are allowed.
char UserNewIsNameOk(const char* name, int max_length, char* too_long);

// Why the check refuses a name: the first of its rules that the name breaks.
enum UserNameFault {
  USER_NAME_FINE = 0,
  USER_NAME_EMPTY,
  USER_NAME_ONLY_BLANKS,
  USER_NAME_LEADING_BLANK,
  USER_NAME_TOO_LONG,
  USER_NAME_TRAILING_BLANK,
  USER_NAME_BAD_LETTER,  // a refused character or a control character
  USER_NAME_WORD,
  USER_NAME_TOO_MANY_DOTS,
  USER_NAME_TOO_MANY_BLANKS,
  USER_NAME_TOO_MANY_HYPHENS,
  USER_NAME_DOUBLE_DOT,
};
// The check with its reason; *letter (when given) receives the refused
// character of USER_NAME_BAD_LETTER.
UserNameFault UserNewNameFault(const char* name, int max_length, unsigned char* letter);
// Tells the player why (the language's text, English by default); the
// screen's names have at most USER_NEW_NAME_SIZE - 1 characters.
void UserNewNameFaultText(UserNameFault fault, unsigned char letter, char* out, size_t size);
// Tells the player why `refused` cannot be a player's name: a popup
// message, or a notice that stays its two seconds.
void UserNewSayWhyRefused(const char* refused, char as_notice);

class UserNewCC : public UserNewCollectionController {
 public:
  UserNewCC(MWinScreens* screens, UserScreens* owner);

  void StartingCB(void* parameter) override;
  void TickCB() override;
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;

  // Replaces a player's profile by a fresh one under `name` (the name still
  // has to pass the check); 0 for a null name ('BAPA') or a refused one.
  char ResetAndLoadUser(const char* name);
  // Creates, saves and takes over the player; the normal form refuses a
  // name whose player file exists. 1 when the player was taken over.
  char ContinueCB(char reset);

  // Forgets the typed name and the first visit, as at the program's start.
  void ResetForNewRun();
  const char* GetName() const { return name; }
  int GetCountdown() const { return countdown; }

 private:
  void OpenNamePopup();
  void ShowName();
  void CheckTypedName();
  static void NamePopupCB(MWin* mw, char result, void* context);

  UserScreens* owner;
  char name[USER_NEW_NAME_SIZE];
  char kept_name[USER_NEW_NAME_SIZE];
  char started_before;
  int country_num;
  int countdown;
};

#endif
