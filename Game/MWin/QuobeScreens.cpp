#include "QuobeScreens.h"

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "GameAdsCC.h"
#include "GameSeams.h"
#include "MWin.h"
#include "MWinDesktop.h"
#include "MainCC.h"
#include "QuobeMWin.h"
#include "SelectCC.h"
#include "UserScreens.h"

euint MAIN_SCREEN_ID = 'MAIN';
euint OPTIONS_SCREEN_ID = 'OPTN';
euint SELECT_SCREEN_ID = 'SLCT';
euint CONTROLS_SCREEN_ID = 'CTRL';
euint LEVEL_DONE_SCREEN_ID = 'LVDN';
euint PAUSE_SCREEN_ID = 'PAUS';
euint HELP_SCREEN_ID = 'HELP';
euint CP_PROPS_SCREEN_ID = 'CPPR';
euint SEND_PUZZLE_SCREEN_ID = 'SPUZ';
euint CREDITS_SCREEN_ID = 'CRED';
euint LOGS_SCREEN_ID = 'LOGS';

QuobeScreens::QuobeScreens(MWin* mw) : MWinScreens(mw, 0), main_cc(nullptr), select_cc(nullptr), user_screens(nullptr) {
  main_cc = new MainCC(this);
  select_cc = new SelectCC(this);
  game_ads_cc = new GameAdsCC(this);
  user_screens = new UserScreens(this);
}

QuobeScreens::~QuobeScreens() {
  delete game_ads_cc;
  game_ads_cc = nullptr;
  delete user_screens;
  user_screens = nullptr;
  delete select_cc;
  select_cc = nullptr;
  delete main_cc;
  main_cc = nullptr;
}

char QuobeScreens::SetupProgramScreens() {
  // Registration order: 'MAIN', 'OPTN', 'SLCT', 'CTRL', 'LVDN', 'CPPR',
  // 'SPUZ', 'CRED', 'HELP', 'PAUS', 'LOGS', 'GADS', then the player screens;
  // each screen takes its place here once it exists.
  char ok = 1;
  if (!AddScreen(MAIN_SCREEN_ID, main_cc)) ok = 0;
  if (!AddScreen(SELECT_SCREEN_ID, select_cc)) ok = 0;
  if (!AddScreen(GAME_ADS_SCREEN_ID, game_ads_cc)) ok = 0;
  if (!user_screens->AddScreens(1)) ok = 0;
  user_screens->SetStartingScreenToUsersScreen();
  return ok;
}

void QuobeScreens::ResetExtraVars() {
  if (main_cc) main_cc->RemoveVars();
  if (select_cc) select_cc->RemoveVars();
  if (game_ads_cc) game_ads_cc->RemoveVars();
}

void QuobeScreens::PreScreensStartCB() {
  ResetExtraVars();
  MWin* mw = GetMWin();
  if (mw && mw->PopupIsOn()) mw->PopupTurnOff();
  if (eng_main_device) eng_main_device->SetClearColour(0.0f, 0.0f, 0.0f);
}

void QuobeScreens::PreScreenChangeCB() {
  ResetExtraVars();
  MWin* mw = GetMWin();
  if (mw && mw->GetDesktop()) mw->GetDesktop()->RemoveAllCollections();
}

void QuobeScreens::PostScreenChangeCB(euint) {
  if (GetMWin()) GetMWin()->ButtonsChanged();
}

void QuobeScreens::PostScreensFinishCB() { ResetExtraVars(); }

char QuobeScreens::CreateGraphics() { return game_ads_cc ? game_ads_cc->CreateGraphics() : 1; }

void QuobeScreens::DestroyGraphics() {
  if (game_ads_cc) game_ads_cc->DestroyGraphics();
}

// ---- The seam registry's entries ----------------------------------------------------

void QuobeScreensInstallSeams() {
  game_seams.QuobeMWinSetMWinSettings = QuobeMWinSetMWinSettings;
  game_seams.QuobeMWinSetupTexturesAndTexButs = QuobeMWinSetupTexturesAndTexButs;
  game_seams.QuobeMWinAddFirstUserFontsStylesToFont = QuobeMWinAddFirstUserFontsStylesToFont;
  game_seams.GameGetScreens = [] { return static_cast<MWinScreens*>(&screens); };
  game_seams.QuobeScreensCreateGraphics = [] { screens.CreateGraphics(); };
  game_seams.QuobeScreensDestroyGraphics = [] { screens.DestroyGraphics(); };
  MainCCInstallSeams();
}
