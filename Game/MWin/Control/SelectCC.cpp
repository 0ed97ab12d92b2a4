#include "SelectCC.h"

#include "EngMisc.h"
#include "GameSeams.h"
#include "MWin.h"
#include "MWinButton.h"
#include "Main.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "User.h"
#include "UserInfo.h"
#include "UserScreens.h"

SelectCC::SelectCC(MWinScreens* screens) { SetScreensVar(screens); }

void SelectCC::StartingCB(void*) {
  if (!mwinSelectMainWinPlayerButton) return;
  UserClass* user = GameGetUser();
  const char* name = user && user->GetInfo() ? user->GetInfo()->name : "";
  mwinSelectMainWinPlayerButton->SetTextPrintf("Player: %s", name);
}

void SelectCC::Goto(euint id) { GetScreensVar()->GotoScreen(id, nullptr); }

void SelectCC::ChooseGameType(int type) {
  options.chosen_type = static_cast<EngInt8>(type);
  Goto(MAIN_SCREEN_ID);
}

void SelectCC::ChangePlayer() {
  UserClass* user = GameGetUser();
  // The next start must not take this player by itself.
  if (user->IsLoaded()) user->AlwaysLoadThisUser(0);
  game_seams.GameSaveUser(1);
  user->Unload();
  resolution.last_player_name[0] = 0;
  ResolutionSaveSettings();
  Goto(static_cast<QuobeScreens*>(GetScreensVar())->GetUserScreens()->GetStartingScreenID());
}

char SelectCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinSelectMainWinArcadeButton) {
    ChooseGameType(GT_ARCADE);
  } else if (button == mwinSelectMainWinStrategicButton) {
    ChooseGameType(GT_STRATEGIC);
  } else if (button == mwinSelectMainWinPuzzleButton) {
    ChooseGameType(GT_PUZZLE);
  } else if (button == mwinSelectMainWinMyPuzzlesButton) {
    ChooseGameType(GT_MY_PUZZLES);
  } else if (button == mwinSelectMainWinCreditsButton) {
    Goto(CREDITS_SCREEN_ID);
  } else if (button == mwinSelectMainWinHelpButton) {
    Goto(HELP_SCREEN_ID);
  } else if (button == mwinSelectMainWinOptionsButton) {
    Goto(OPTIONS_SCREEN_ID);
  } else if (button == mwinSelectMainWinPlayerButton) {
    ChangePlayer();
  } else if (button == mwinSelectMainWinOtherGamesButton) {
    Goto(GAME_ADS_SCREEN_ID);
  } else if (button == mwinSelectMainWinExitButton) {
    EngMiscCloseProgram();
  } else {
    return 0;
  }
  return 1;
}
