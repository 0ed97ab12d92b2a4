/*
 * Lists the player files of the users folder and lets the player load or delete one.
 * SetupUserNameList builds `users`, StartingCB ties the panel to it through callbacks, and the
 * buttons and popups find their entry through the panel's position. The panel is told the number
 * of rows only in StartingCB, so a deletion runs that method again to bring list and panel back
 * into step. A player that fails to load leads to a popup offering reset or deletion.
 */
#include "UserLoadCC.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Country.h"
#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMisc.h"
#include "EngProgram.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "Resolution.h"
#include "User.h"
#include "UserNewCC.h"
#include "UserScreens.h"
#include "UserSelectCC.h"

char UserLoadFilenameMatchCB(const char* filename) {
  if (!filename) return 0;
  const size_t len = strlen(filename);
  // Five characters are the least because the ending takes four and the name needs at least one.
  // The comparison heeds case.
  return len >= 5 && strcmp(filename + len - 4, USER_FILE_ENDING) == 0 ? 1 : 0;
}

namespace {

const char* EntryName(int index, MWinButton*, void* context) {
  const UserLoadCC* cc = static_cast<const UserLoadCC*>(context);
  return cc ? cc->GetUsersName(index) : "";
}

// Called for a row as it is drawn, so it uses the country number already stored in the entry; -1
// draws no flag.
void DrawEntryFlag(MWinButton*, MWinArea* row, MWinTextureState, int item, void* context) {
  const UserLoadCC* cc = static_cast<const UserLoadCC*>(context);
  if (!cc || !row) {
    DebugErrorAlt(ENG_FUNC, "No context.");
    return;
  }
  const int cnum = cc->GetUsersCountryNum(item);
  if (cnum >= 0) CountryDrawFlagOnRightSideOfButton(cnum, row);
}

const char kFailureText[] =
    "It is possible that this player file is not compatible with the version of the program.\n\nDo you want to "
    "reset this player (all settings will be reset, but statistics etc. may be recoverable), or completely delete "
    "this player?";

}  // namespace

UserLoadCC::UserLoadCC(MWinScreens* screens, UserScreens* owner_in) : owner(owner_in) { SetScreensVar(screens); }

// The pointer leads into `users` and is good only until the list is next cleared or rebuilt. An
// index out of range gives an empty text.
const char* UserLoadCC::GetUsersName(int n) const {
  return n >= 0 && n < GetNumUsers() ? users[static_cast<size_t>(n)].name : "";
}

const char* UserLoadCC::GetUsersCountryCode(int n) const {
  return n >= 0 && n < GetNumUsers() ? users[static_cast<size_t>(n)].country : "";
}

int UserLoadCC::GetUsersCountryNum(int n) const {
  return n >= 0 && n < GetNumUsers() ? users[static_cast<size_t>(n)].cnum : -1;
}

void UserLoadCC::Cleanup() { users.clear(); }

void UserLoadCC::SetupUserNameList() {
  users.clear();
  const char* folder = UserGetUsersFolder(0);
  DIR* dir = folder ? opendir(folder) : nullptr;
  if (!dir) return;
  std::vector<std::string> files;
  while (dirent* e = readdir(dir)) {
    if (UserLoadFilenameMatchCB(e->d_name)) files.emplace_back(e->d_name);
  }
  closedir(dir);
  // The folder gives its files in no useful order.
  std::sort(files.begin(), files.end());
  // A separate object reads the files, so listing them leaves the current player's object alone.
  UserClass check(nullptr, nullptr, 0);
  for (const std::string& file : files) {
    Entry entry;
    // The zeroing also terminates the name, since memcpy below copies no terminator;
    // USER_LOAD_NAME_MAX must therefore stay below the size of `name`.
    memset(&entry, 0, sizeof(entry));
    // Drops the four-character ending: a file name of 11 characters gives a name of 7, unless the
    // maximum cuts it.
    const size_t len = std::min(file.size() - 4, static_cast<size_t>(USER_LOAD_NAME_MAX));
    memcpy(entry.name, file.data(), len);
    entry.cnum = -1;
    char country[4] = {0, 0, 0, 0};
    // A file that cannot be read still gets its row, with an empty country, so the player can
    // select it and be offered the reset or deletion.
    if (check.LoadUser(entry.name, 1, nullptr, country)) EngSafeStrcpy(entry.country, country, sizeof(entry.country));
    users.push_back(entry);
  }
}

// Also refreshes the user list, even when no last player is known. Returns 0 without touching a
// player file when the stored name is empty or refused.
char UserLoadCC::IsLastUserLoadedOk(char* out_always_load, char* out_country) {
  SetupUserNameList();
  if (!resolution.last_player_name[0]) return 0;
  char name[sizeof(resolution.last_player_name)];
  EngSafeStrcpy(name, resolution.last_player_name, sizeof(name));
  // A name from the settings is checked before it reaches a path.
  if (!UserNewIsNameOk(name, USER_NAME_MAX_LENGTH, nullptr)) return 0;
  UserClass check(nullptr, nullptr, 0);
  return check.LoadUser(name, 1, out_always_load, out_country);
}

// The panel's position is checked against the present list, so callers can index `users` with any
// result that is not negative.
int UserLoadCC::SelectedEntry() const {
  const int pos = mwinUserLoadMainWinPanelButton ? mwinUserLoadMainWinPanelButton->PanelGetPos() : -1;
  return pos >= 0 && pos < GetNumUsers() ? pos : -1;
}

void UserLoadCC::StartingCB(void*) {
  if (mwinUserLoadMainWinBackButton) {
    mwinUserLoadMainWinBackButton->SetTextLanguageToken("Common_ButtonGoBack");
    mwinUserLoadMainWinBackButton->SetEscapeButtonForParentWindow();
  }
  if (mwinUserLoadMainWinLoadButton) mwinUserLoadMainWinLoadButton->SetTextLanguageToken("UserLoad_Load");
  if (mwinUserLoadMainWinDeleteButton) mwinUserLoadMainWinDeleteButton->SetTextLanguageToken("UserLoad_Delete");
  // Must come before the panel is set up, which takes its row count from the new list.
  SetupUserNameList();
  // The flags' countries are looked up once, as the rows are filled, not at
  // every draw: an unknown code is noted once. "UK" is drawn as "GB".
  for (Entry& entry : users)
    if (entry.country[0]) entry.cnum = CountryGetCountryNumFromCode(entry.country, 1);
  MWinButton* panel = mwinUserLoadMainWinPanelButton;
  if (panel) {
    // The panel keeps `this` as the context and fetches names by index, so this object has to
    // outlive the panel's use of it.
    panel->PanelSetStringsCallback(GetNumUsers(), USER_LOAD_ROWS_PER_PAGE, EntryName, this);
    panel->PanelSetPos(0, 0, 0);
    panel->PanelSetPanelItemRenderCB(DrawEntryFlag, this);
  }
  MWinButton* enable[] = {panel, mwinUserLoadMainWinLoadButton, mwinUserLoadMainWinSettingsButton,
                          mwinUserLoadMainWinDeleteButton};
  for (MWinButton* b : enable) {
    if (!b) continue;
    // With no players the panel and the buttons acting on a selection are disabled.
    if (GetNumUsers() > 0) {
      b->Enable();
    } else {
      b->Disable();
    }
  }
  if (mwinUserLoadMainWinSettingsButton) mwinUserLoadMainWinSettingsButton->Hide();
  if (mwinUserLoadMainWinLoadProgressButton) mwinUserLoadMainWinLoadProgressButton->Hide();
  CountryCreateGraphics();
}

void UserLoadCC::LoadSelected() {
  const int n = SelectedEntry();
  if (n < 0) return;
  UserClass* user = GameGetUser();
  // Here the player is loaded into the game's own user object, unlike the trial reads of the
  // listing. The steps that follow success are skipped on failure, and the popup comes up instead.
  if (user && user->LoadUser(users[static_cast<size_t>(n)].name, 0, nullptr, nullptr)) {
    UserSelectCC::EndSplash();
    user->AfterUserCreatedOrLoaded(0, 0);
    if (eng_main_program) eng_main_program->ClearInput();
    return;
  }
  // The texts apply to the next popup only, so they are set directly before it. FailurePopupCB
  // receives 1 for Reset and 2 for Delete; other answers change nothing.
  mwin.PopupChangeButtonTextsForNextPopup("Reset", "Delete", "Cancel");
  mwin.PopupYesNoCancel("Unable to load player.", kFailureText, FailurePopupCB, this);
}

void UserLoadCC::DeleteAndRestart(const char* name) {
  UserDeleteUser(name, 0);
  StartingCB(nullptr);
}

void UserLoadCC::DeletePopupCB(MWin*, char result, void* context) {
  UserLoadCC* self = static_cast<UserLoadCC*>(context);
  if (!self || result != 1) return;
  // The selection is looked up again when the answer arrives, because the popup carries only the
  // controller and not the entry.
  const int n = self->SelectedEntry();
  if (n < 0) return;
  // A copy is taken because DeleteAndRestart rebuilds `users`, which would leave a pointer into
  // the entry dangling.
  std::string name = self->users[static_cast<size_t>(n)].name;
  self->DeleteAndRestart(name.c_str());
}

void UserLoadCC::FailurePopupCB(MWin*, char result, void* context) {
  UserLoadCC* self = static_cast<UserLoadCC*>(context);
  if (!self) return;
  const int n = self->SelectedEntry();
  std::string name = n >= 0 ? self->users[static_cast<size_t>(n)].name : "";
  if (result == 1) {
    if (name.empty()) {
      DebugStandardError(ENG_FUNC, 'IERR');
      return;
    }
    // Found before anything is deleted: without the new-player screen the player could not be made
    // again, so the file is left as it is.
    UserNewCC* new_cc = self->owner ? self->owner->GetUserNewCC() : nullptr;
    if (!new_cc) return;
    // A name the new-player screen refuses cannot be made again: its file
    // stays, and the player is told why.
    if (!UserNewIsNameOk(name.c_str(), USER_NEW_NAME_SIZE, nullptr)) {
      UserNewSayWhyRefused(name.c_str(), 0);
      return;
    }
    // Reached only after the name has passed the check. The copied name, not the list entry, is
    // then handed to the new-player screen.
    UserDeleteUser(name.c_str(), 1);
    self->GetScreensVar()->GotoScreen(USER_NEW_SCREEN_ID, nullptr);
    new_cc->ResetAndLoadUser(name.c_str());
  } else if (result == 2) {
    if (!name.empty()) self->DeleteAndRestart(name.c_str());
  }
}

char UserLoadCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinUserLoadMainWinPanelButton || button == mwinUserLoadMainWinSettingsButton) {
    // Taken without further action.
  } else if (button == mwinUserLoadMainWinDeleteButton) {
    // Without a selected row no question is asked, yet the press still counts as handled.
    if (SelectedEntry() >= 0) {
      mwin.PopupYesNo(EngLanguagesGetStringIfExists("UserLoad_Delete", "Delete User?"),
                      EngLanguagesGetStringIfExists("UserLoad_Confirm", "Are you sure you want to delete this user?"),
                      DeletePopupCB, this);
    }
  } else if (button == mwinUserLoadMainWinLoadButton) {
    LoadSelected();
  } else if (button == mwinUserLoadMainWinBackButton) {
    GetScreensVar()->GoBack();
  } else {
    return 0;
  }
  return 1;
}
