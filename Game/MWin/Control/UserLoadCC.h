// The load-player screen 'uLOD': the player files of the "Users" folder,
// sorted by name, each with its country's flag; Load takes one over, Delete
// removes one after a Yes. A file that cannot be loaded offers to reset the
// player (a fresh profile under the same name), to delete it, or nothing.
// The same list tells the start screen whether any player exists and checks
// the last player.
#ifndef USER_LOAD_CC_H
#define USER_LOAD_CC_H

#include <vector>

#include "UserLoadCollectionController.h"

class UserScreens;

// Rows of the list per page.
#define USER_LOAD_ROWS_PER_PAGE 7
// The longest name listed.
#define USER_LOAD_NAME_MAX 24

// 1 for a file name of at least 5 characters that ends in ".usr".
char UserLoadFilenameMatchCB(const char* filename);

class UserLoadCC : public UserLoadCollectionController {
 public:
  struct Entry {
    char name[USER_LOAD_NAME_MAX + 1];  // the file name without ".usr"
    char country[3];                    // "" when the file cannot be read
    int cnum;                           // its country's number for the flag, -1 none
  };

  UserLoadCC(MWinScreens* screens, UserScreens* owner);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;

  // Rebuilds the list from the "Users" folder (not created here).
  void SetupUserNameList();
  int GetNumUsers() const { return static_cast<int>(users.size()); }
  const char* GetUsersName(int n) const;
  const char* GetUsersCountryCode(int n) const;
  // The country of the row's flag, looked up when the screen started; -1
  // draws none.
  int GetUsersCountryNum(int n) const;
  // Rebuilds the list, then a check-only load of the last player of the
  // settings; 0 without one. The outputs as the load gives them.
  char IsLastUserLoadedOk(char* out_always_load, char* out_country);
  // Empties the list (after a player was taken over).
  void Cleanup();

 private:
  int SelectedEntry() const;
  void LoadSelected();
  void DeleteAndRestart(const char* name);
  static void DeletePopupCB(MWin* mw, char result, void* context);
  static void FailurePopupCB(MWin* mw, char result, void* context);

  UserScreens* owner;
  std::vector<Entry> users;
};

#endif
