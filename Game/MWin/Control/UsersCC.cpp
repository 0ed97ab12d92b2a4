#include "UsersCC.h"

#include <cstring>

#include "Country.h"
#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngProgram.h"
#include "Game.h"
#include "UserNewCC.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "Modules.h"
#include "Resolution.h"
#include "Splash.h"
#include "User.h"
#include "UserLoadCC.h"
#include "UserScreens.h"
#include "UserSelectCC.h"

namespace {

// The last player's flag just outside the Continue button's right edge;
// `cnum` is the country looked up when the screen started (-1 draws nothing).
void DrawLastPlayersFlag(MWinButton* button, MWinArea* area, MWinTextureState, int cnum, void*) {
  if (!button || !area || cnum < 0) return;
  // The flag lies outside the button: the button's crop is widened to the
  // window while it is drawn, then set back for the rest of the button.
  button->CropRenderAreaToWindow();
  CountryDrawFlagOnOutsideRightOfButton(cnum, area);
  button->CropRenderAreaToButtonNew2();
}

void SetToken(MWinButton* button, const char* token) {
  if (button) button->SetTextLanguageToken(token);
}

}  // namespace

UsersCC::UsersCC(MWinScreens* screens, UserScreens* owner_in) : owner(owner_in), auto_load_time(0) {
  SetScreensVar(screens);
}

char UsersCC::IsCurrent() { return GetScreensVar() && GetScreensVar()->GetCurrentScreen() == USERS_SCREEN_ID; }

void UsersCC::StartingCB(void*) {
  auto_load_time = 0;
  if (!mwm_get_item_filename_cb) {
    DebugErrorAlt(ENG_FUNC, "Users module is not setup");
    return;
  }
  SetToken(mwinUsersMainWinContinueButton, "Common_ButtonContinue");
  SetToken(mwinUsersMainWinNewButton, "Users_New");
  SetToken(mwinUsersMainWinManageButton, "Users_Load");
  SetToken(mwinUsersMainWinDeviceButton, "Users_Device");
  SetToken(mwinUsersMainWinExitButton, "Users_Exit");
  SetToken(mwinUsersMainWinLoadProgressButton, "Common_Loading");
  SetToken(mwinUsersMainWinAlwaysLoadButton, "Users_AlwaysLoad");

  if (mwinUsersMainWinAlwaysLoadButton) mwinUsersMainWinAlwaysLoadButton->CheckboxSet(0, 0);
  if (mwinUsersMainWinImportButton) mwinUsersMainWinImportButton->Hide();

  if (!mwinUsersMainWinContinueButton) DebugErrorAlt(ENG_FUNC, "No continue button.");
  if (mwinUsersMainWinLoadProgressButton && mwinUsersMainWinContinueButton) {
    float x, y, w, h;
    mwinUsersMainWinContinueButton->GetOrigPos(&x, &y, &w, &h);
    mwinUsersMainWinLoadProgressButton->SetOrigPos(x - 1, y - 1, w + 2, h + 2);
  } else if (!mwinUsersMainWinLoadProgressButton) {
    DebugErrorAlt(ENG_FUNC, "No load progress button.");
  }

  UserLoadCC* ul_cc = owner ? owner->GetUserLoadCC() : nullptr;
  if (!ul_cc) {
    DebugErrorAlt(ENG_FUNC, "No ul_cc.");
  } else {
    ul_cc->SetupUserNameList();
    if (!mwinUsersMainWinManageButton) {
      DebugErrorAlt(ENG_FUNC, "No manage button");
    } else if (ul_cc->GetNumUsers() > 0) {
      mwinUsersMainWinManageButton->Enable();
    } else {
      mwinUsersMainWinManageButton->Disable();
    }
  }

  char always_load = 0;
  char last_country[USER_INFO_COUNTRY_SIZE];
  last_country[0] = 0;
  const char is_ok = ul_cc ? ul_cc->IsLastUserLoadedOk(&always_load, last_country) : 0;
  // The flag's country is looked up here, once, not at every draw: an
  // unknown code is noted once. "UK" is drawn as "GB".
  const int last_cnum = is_ok && last_country[0] ? CountryGetCountryNumFromCode(last_country, 1) : -1;
  const char* continue_text = EngLanguagesGetStringIfExists("Users_ContinuePlayer", "Continue Player");
  if (mwinUsersMainWinContinueButton) {
    mwinUsersMainWinContinueButton->SetExtraRenderCB(DrawLastPlayersFlag, last_cnum, nullptr);
    mwinUsersMainWinContinueButton->SetTextLanguageToken(nullptr);
    if (is_ok) {
      mwinUsersMainWinContinueButton->SetTextPrintf("%s: %s", continue_text, resolution.last_player_name);
      mwinUsersMainWinContinueButton->SetVisibleFlag(1);
    } else {
      mwinUsersMainWinContinueButton->SetText(continue_text);
      mwinUsersMainWinContinueButton->Hide();
    }
  }
  if (mwinUsersMainWinAlwaysLoadButton) {
    if (is_ok) {
      mwinUsersMainWinAlwaysLoadButton->SetVisibleFlag(1);
    } else {
      mwinUsersMainWinAlwaysLoadButton->Hide();
    }
  }

  CountryCreateGraphics();
  if (mwinUsersMainWinTitlePicButton) mwinUsersMainWinTitlePicButton->SetOrigPos(320.0f - 400.0f / 2.0f, 10.0f, 400.0f, 90.0f);
  if (mwinUsersMainWinLangFlagButton) mwinUsersMainWinLangFlagButton->Hide();
  if (mwinUsersMainWinLoadProgressButton) mwinUsersMainWinLoadProgressButton->Hide();
  if (mwinUsersMainWinDeviceButton) mwinUsersMainWinDeviceButton->Hide();

  if (is_ok && always_load) {
    MWinButton* hide[] = {mwinUsersMainWinManageButton, mwinUsersMainWinExitButton, mwinUsersMainWinDeviceButton,
                          mwinUsersMainWinNewButton, mwinUsersMainWinContinueButton, mwinUsersMainWinLangFlagButton};
    for (MWinButton* b : hide) {
      if (b) b->Hide();
    }
    if (mwinUsersMainWinAlwaysLoadButton) {
      mwinUsersMainWinAlwaysLoadButton->CheckboxSet(1, 0);
      mwinUsersMainWinAlwaysLoadButton->Hide();
    }
    auto_load_time = eng_main_current_time.load() + USERS_AUTO_LOAD_DELAY;
  } else if (mwinUsersMainWinAlwaysLoadButton) {
    mwinUsersMainWinAlwaysLoadButton->CheckboxSet(0, 0);
  }
}

void UsersCC::TickCB() {
  if (!IsCurrent()) return;
  if (SplashIsOn()) SplashTick();
  if (auto_load_time != 0 && eng_main_current_time.load() >= auto_load_time) {
    auto_load_time = 0;
    Continue();
  }
}

void UsersCC::RenderCB(MWinRenderStage stage) {
  if (stage == 1 && IsCurrent() && SplashIsOn()) SplashRender(0);
}

void UsersCC::ShowChoices() {
  if (mwinUsersMainWinManageButton) mwinUsersMainWinManageButton->Enable();
  MWinButton* show[] = {mwinUsersMainWinManageButton, mwinUsersMainWinExitButton, mwinUsersMainWinNewButton,
                        mwinUsersMainWinContinueButton};
  for (MWinButton* b : show) {
    if (b) b->SetVisibleFlag(1);
  }
}

char UsersCC::Continue() {
  auto_load_time = 0;
  const char always = mwinUsersMainWinAlwaysLoadButton ? mwinUsersMainWinAlwaysLoadButton->CheckboxGet() : 0;
  UserClass* user = GameGetUser();
  char name[sizeof(resolution.last_player_name)];
  EngSafeStrcpy(name, resolution.last_player_name, sizeof(name));
  // The name from the settings reaches a path only when it is a name the
  // new-player screen would have accepted.
  if (!user || !UserNewIsNameOk(name, USER_NAME_MAX_LENGTH, nullptr) || !user->LoadUser(name, 0, nullptr, nullptr)) {
    ShowChoices();
    return 0;
  }
  if (!user->IsLoaded()) DebugErrorAlt(ENG_FUNC, "User is not loaded.");
  UserSelectCC::EndSplash();
  user->AfterUserCreatedOrLoaded(0, 0);
  // A tick that sets the stored flag is saved at once, and the save records
  // the player as the last one: the next start loads the player even when
  // this run is killed. A player loaded by itself already has the flag and
  // is not saved here: as after every load, the last player is recorded
  // again at the next save.
  if (always && !user->GetInfo()->options.always_load) {
    user->AlwaysLoadThisUser(1);
    GameSaveUserWithoutGame(0);
  }
  if (eng_main_program) eng_main_program->ClearInput();
  return 1;
}

char UsersCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinUsersMainWinContinueButton) {
    Continue();
  } else if (button == mwinUsersMainWinNewButton) {
    auto_load_time = 0;
    UserSelectCC::EndSplash();
    GetScreensVar()->GotoScreen(USER_NEW_SCREEN_ID, nullptr);
  } else if (button == mwinUsersMainWinManageButton) {
    UserSelectCC::EndSplash();
    auto_load_time = 0;
    GetScreensVar()->GotoScreen(USER_LOAD_SCREEN_ID, nullptr);
  } else if (button == mwinUsersMainWinExitButton) {
    UserSelectCC::EndSplash();
    EngMiscCloseProgram();
  } else if (button == mwinUsersMainWinLangFlagButton) {
    // The language choice is off in this program.
  } else {
    return 0;
  }
  return 1;
}
