#include "UserNewCC.h"

#include <cctype>
#include <cstring>

#include "Country.h"
#include "CountryCC.h"
#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMisc.h"
#include "EngProgram.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "User.h"
#include "UserScreens.h"
#include "UserSelectCC.h"

// ---- The name check ---------------------------------------------------------------------

namespace {

const char kRefusedCharacters[] = "\t{}[]|\\/!@#$%^&*()_+:;\"'<>,?";
const char* const kRefusedWords[] = {"brenkgames", "brenk games", "bkmonitor", "bk monitor", "unset",
                                     "unselected", "not selected", "fuck",       "shit",       "cunt",
                                     "whore",      "bastard",     "fart"};

bool ContainsIgnoringCase(const char* text, const char* word) {
  const size_t n = strlen(word);
  for (const char* p = text; *p; p++) {
    size_t i = 0;
    while (i < n && p[i] && tolower(static_cast<unsigned char>(p[i])) == word[i]) i++;
    if (i == n) return true;
  }
  return false;
}

}  // namespace

char UserNewIsNameOk(const char* name, int max_length, char* too_long) {
  if (too_long) *too_long = 0;
  if (!name || !name[0] || name[0] == '\t' || name[0] == ' ') return 0;
  const size_t len = strlen(name);
  if (static_cast<long>(len) >= max_length) {
    if (too_long) *too_long = 1;
    return 0;
  }
  if (name[len - 1] == '\t' || name[len - 1] == ' ') return 0;
  int dots = 0, blanks = 0, hyphens = 0;
  for (const char* p = name; *p; p++) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Control characters can arrive with a paste; they never belong in a
    // file name.
    if (c < 32 || c == 127 || strchr(kRefusedCharacters, c)) return 0;
    if (c == '.') dots++;
    if (c == ' ') blanks++;
    if (c == '-') hyphens++;
  }
  for (const char* word : kRefusedWords) {
    if (ContainsIgnoringCase(name, word)) return 0;
  }
  if (dots > 2 || blanks > 2 || hyphens > 2) return 0;
  // ".." could lead out of the players' folder; the file layer refuses it.
  if (strstr(name, "..")) return 0;
  return 1;
}

// ---- The screen -------------------------------------------------------------------------

namespace {

void DrawCountryFlag(MWinButton* button, MWinArea* area, MWinTextureState, int cnum, void*) {
  if (!button || !area || cnum < 0) return;
  CountryDrawFlagOnRightSideOfButton(cnum, area);
}

void Notice(const char* token, const char* text) {
  mwin.PopupNoticeForTime(nullptr, EngLanguagesGetStringIfExists(token, text), USER_NEW_NOTICE_SECONDS, 0);
}

}  // namespace

UserNewCC::UserNewCC(MWinScreens* screens, UserScreens* owner_in)
    : owner(owner_in), started_before(0), country_num(-1), countdown(0) {
  SetScreensVar(screens);
  name[0] = 0;
  kept_name[0] = 0;
}

void UserNewCC::ResetForNewRun() {
  name[0] = 0;
  kept_name[0] = 0;
  started_before = 0;
  countdown = 0;
}

void UserNewCC::ShowName() {
  if (mwinUserNewMainWinNameButton) mwinUserNewMainWinNameButton->SetText(name);
}

void UserNewCC::StartingCB(void*) {
  if (mwinUserNewMainWinBackButton) {
    mwinUserNewMainWinBackButton->SetTextLanguageToken("Common_ButtonGoBack");
    mwinUserNewMainWinBackButton->SetEscapeButtonForParentWindow();
  }
  if (mwinUserNewMainWinNameTextButton) mwinUserNewMainWinNameTextButton->SetTextLanguageToken("UserNew_NameText");
  if (mwinUserNewMainWinCountryTextButton) {
    mwinUserNewMainWinCountryTextButton->SetTextLanguageToken("UserNew_CountryText");
  }
  if (mwinUserNewMainWinContinueButton) mwinUserNewMainWinContinueButton->SetTextLanguageToken("UserNew_Continue");

  // A name kept from an earlier visit may have become a player since.
  UserClass* user = GameGetUser();
  if (name[0] && user && user->DoesUserFileExist(name)) name[0] = 0;
  ShowName();

  if (!country_code_selected[0]) EngSafeStrcpy(country_code_selected, CountryGetLocalCountryCode(), 3);
  country_num = CountryGetCountryNumFromCode(country_code_selected, 1);
  if (mwinUserNewMainWinCountryButton) {
    mwinUserNewMainWinCountryButton->SetText(CountryGetCountryNameFromCode(country_code_selected));
    mwinUserNewMainWinCountryButton->SetExtraRenderCB(DrawCountryFlag, country_num, this);
  }
  CountryCreateGraphics();

  if (!started_before) {
    started_before = 1;
    char login[USER_NEW_NAME_SIZE];
    login[0] = 0;
    if (EngMiscGetDefaultUsersName(login, sizeof(login)) && login[0] && !(user && user->DoesUserFileExist(login))) {
      EngSafeStrcpy(name, login, sizeof(name));
      ShowName();
    }
    if (!name[0]) OpenNamePopup();
  }
}

void UserNewCC::OpenNamePopup() {
  EngSafeStrcpy(kept_name, name, sizeof(kept_name));
  name[0] = 0;
  countdown = 0;
  mwin.PopupGetText(nullptr, EngLanguagesGetStringIfExists("UserNew_EnterAPlayerName", "Enter name:"), name,
                    USER_NEW_NAME_SIZE, NamePopupCB, this);
}

void UserNewCC::NamePopupCB(MWin*, char result, void* context) {
  UserNewCC* self = static_cast<UserNewCC*>(context);
  if (!self) return;
  if (result) {
    self->countdown = USER_NEW_CHECK_TICKS;
  } else {
    EngSafeStrcpy(self->name, self->kept_name, sizeof(self->name));
    self->ShowName();
  }
}

void UserNewCC::CheckTypedName() {
  char too_long = 0;
  if (UserNewIsNameOk(name, USER_NEW_NAME_SIZE, &too_long)) {
    UserClass* user = GameGetUser();
    if (user && user->DoesUserFileExist(name)) {
      name[0] = 0;
      Notice("UserNew_ThatPlayerAlreadyExists", "That user already exists");
    }
  } else {
    name[0] = 0;
    Notice(too_long ? "UserNew_NameTooLong" : "UserNew_InvalidPlayerName", "Invalid user name");
  }
  ShowName();
}

void UserNewCC::TickCB() {
  if (countdown <= 0) return;
  if (--countdown == 0) CheckTypedName();
}

char UserNewCC::ContinueCB(char reset) {
  char too_long = 0;
  if (!UserNewIsNameOk(name, USER_NEW_NAME_SIZE, &too_long)) {
    mwin.PopupMessage(EngLanguagesGetStringIfExists(too_long ? "UserNew_NameTooLong" : "UserNew_InvalidPlayerName",
                                                    "Invalid Player Name"));
    return 0;
  }
  UserClass* user = GameGetUser();
  if (!user) return 0;
  // Only a reset replaces an existing player's profile.
  if (!reset && user->DoesUserFileExist(name)) {
    name[0] = 0;
    ShowName();
    Notice("UserNew_ThatPlayerAlreadyExists", "That user already exists");
    return 0;
  }
  if (!user->CreateNewUser(name, country_code_selected)) return 0;
  UserSelectCC::EndSplash();
  user->AfterUserCreatedOrLoaded(1, reset);
  if (eng_main_program) eng_main_program->ClearInput();
  return 1;
}

char UserNewCC::ResetAndLoadUser(const char* new_name) {
  if (!new_name) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  // A listed file name may be one the check refuses (too long, or holding
  // a refused character): then no profile is made and the old file stays.
  char too_long = 0;
  if (!UserNewIsNameOk(new_name, USER_NEW_NAME_SIZE, &too_long)) {
    mwin.PopupMessage(EngLanguagesGetStringIfExists(too_long ? "UserNew_NameTooLong" : "UserNew_InvalidPlayerName",
                                                    "Invalid Player Name"));
    return 0;
  }
  EngSafeStrcpy(name, new_name, sizeof(name));
  ShowName();
  if (mwin.PopupIsOn()) mwin.PopupTurnOff();
  if (!country_code_selected[0]) EngSafeStrcpy(country_code_selected, CountryGetLocalCountryCode(), 3);
  return ContinueCB(1);
}

char UserNewCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinUserNewMainWinNameButton) {
    OpenNamePopup();
  } else if (button == mwinUserNewMainWinCountryButton) {
    cc_on_continue_cb = nullptr;
    cc_on_continue_cb_context = nullptr;
    GetScreensVar()->GotoScreen(COUNTRY_SCREEN_ID, nullptr);
  } else if (button == mwinUserNewMainWinContinueButton) {
    ContinueCB(0);
  } else if (button == mwinUserNewMainWinBackButton) {
    GetScreensVar()->GoBack();
  } else {
    return 0;
  }
  return 1;
}
