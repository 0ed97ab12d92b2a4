/*
 * Runs the title menu: each button either stores a choice and changes screen, or hands over to a
 * longer step such as changing the player or preparing the other-games screen. Choices go into the
 * shared options before the screen changes, because GotoScreen is passed no parameter and the next
 * screen has to find them there.
 */
#include "SelectCC.h"

#include <cstdio>

#include "EngMisc.h"
#include "GameAds.h"
#include "GameAdsCC.h"
#include "MWin.h"
#include "MWinButton.h"
#include "OnlineSettings.h"
#include "Main.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "User.h"
#include "UserInfo.h"
#include "UserScreens.h"
#include "Game.h"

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

// Order matters: the player is saved while still loaded, then unloaded, and the user screens open
// last.
void SelectCC::ChangePlayer() {
  UserClass* user = GameGetUser();
  // The next start must not take this player by itself.
  if (user->IsLoaded()) user->AlwaysLoadThisUser(0);
  GameSaveUser(1);
  user->Unload();
  // With this name empty, UserLoadCC::IsLastUserLoadedOk returns 0 without trying a player file.
  resolution.last_player_name[0] = 0;
  ResolutionSaveSettings();
  Goto(static_cast<QuobeScreens*>(GetScreensVar())->GetUserScreens()->GetStartingScreenID());
}

void SelectCC::OpenOtherGames() {
  GameAdsSetupAdsToBeIncluded();
  GameAdsCC* ads = static_cast<QuobeScreens*>(GetScreensVar())->GetGameAdsCC();
  if (ads) {
    ads->UseBrowseStyle();
    ads->CustomiseAppearence(0, 1.0f, 0.75f);
  }
  // The pages' links lie in the ads folder of the makers' web site; with no
  // site set no link opens.
  const char* site = OnlineSettingsGetWebSite();
  if (site) {
    // The fixed part takes 11 characters and the terminator one, so the 32 extra bytes leave room
    // for a site text up to 20 characters longer than GAME_ADS_WEB_PATH_SIZE; snprintf cuts
    // anything beyond that.
    char path[GAME_ADS_WEB_PATH_SIZE + 32];
    snprintf(path, sizeof(path), "%s/quobe/iga/", site);
    UserClass* user = GameGetUser();
    GameAdsSetInternetLinksPath(path, GAME_ADS_FROM_PROG, user && user->GetInfo() ? user->GetInfo()->name : "");
  }
  // A negative number stands for no advert chosen yet. The default is filled in before the
  // variable's address is handed over, so the adverts start from a usable number.
  if (options.ad_num < 0) options.ad_num = static_cast<EngInt16>(GameAdsGetDefaultAdNumForCurrentPlatform());
  GameAdsSetGameAdInt16Variable(&options.ad_num);
  Goto(GAME_ADS_SCREEN_ID);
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
    OpenOtherGames();
  } else if (button == mwinSelectMainWinExitButton) {
    EngMiscCloseProgram();
  } else {
    return 0;
  }
  return 1;
}
