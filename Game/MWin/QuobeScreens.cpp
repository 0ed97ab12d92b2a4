/*
 * Builds the menu controllers, registers them with the screen manager and keeps their control
 * pointers in step with the desktop. The constructor makes the controllers, SetupProgramScreens
 * registers them under their IDs, and the destructor deletes them. In between, the callbacks
 * around a screen change clear the old controls before the next screen's are in use. UserScreens
 * is handled apart: it registers its own screens and supplies the first one.
 */
#include "QuobeScreens.h"

#include "ControlsCC.h"
#include "CpPropsCC.h"
#include "CreditsCC.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "GameAdsCC.h"
#include "HelpCC.h"
#include "LevelDoneCC.h"
#include "LogCC.h"
#include "MWin.h"
#include "MWinDesktop.h"
#include "MainCC.h"
#include "OptionsCC.h"
#include "PauseCC.h"
#include "QuobeMWin.h"
#include "SelectCC.h"
#include "SendPuzzleCC.h"
#include "UserScreens.h"

// The first character is the highest byte with the usual compilers, so 'MAIN' is 0x4D41494E.
// BenchMarks.cpp relies on that order when it prints an ID.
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

// The pointers are null before the first controller is made, game_ads_cc through its initialiser
// in the header. A controller's constructor that asks `this` for another one gets null, not a wild
// pointer, if that one is not built yet.
QuobeScreens::QuobeScreens(MWin* mw) : MWinScreens(mw, 0),
      main_cc(nullptr),
      options_cc(nullptr),
      select_cc(nullptr),
      controls_cc(nullptr),
      level_done_cc(nullptr),
      cp_props_cc(nullptr),
      send_puzzle_cc(nullptr),
      credits_cc(nullptr),
      help_cc(nullptr),
      pause_cc(nullptr),
      log_cc(nullptr),
      user_screens(nullptr) {
  main_cc = new MainCC(this);
  options_cc = new OptionsCC(this);
  select_cc = new SelectCC(this);
  controls_cc = new ControlsCC(this);
  level_done_cc = new LevelDoneCC(this);
  cp_props_cc = new CpPropsCC(this);
  send_puzzle_cc = new SendPuzzleCC(this);
  credits_cc = new CreditsCC(this);
  help_cc = new HelpCC(this);
  pause_cc = new PauseCC(this);
  log_cc = new LogCC(this);
  game_ads_cc = new GameAdsCC(this);
  user_screens = new UserScreens(this);
}

// Each pointer is cleared right after its delete, so the null tests in ResetExtraVars and the
// graphics methods hold during the teardown too.
QuobeScreens::~QuobeScreens() {
  delete game_ads_cc;
  game_ads_cc = nullptr;
  delete user_screens;
  user_screens = nullptr;
  delete main_cc;
  main_cc = nullptr;
  delete options_cc;
  options_cc = nullptr;
  delete level_done_cc;
  level_done_cc = nullptr;
  delete controls_cc;
  controls_cc = nullptr;
  delete select_cc;
  select_cc = nullptr;
  delete cp_props_cc;
  cp_props_cc = nullptr;
  delete send_puzzle_cc;
  send_puzzle_cc = nullptr;
  delete credits_cc;
  credits_cc = nullptr;
  delete help_cc;
  help_cc = nullptr;
  delete pause_cc;
  pause_cc = nullptr;
  // The log viewer's lines go with it.
  delete log_cc;
  log_cc = nullptr;
}

char QuobeScreens::SetupProgramScreens() {
  // Registration order: 'MAIN', 'OPTN', 'SLCT', 'CTRL', 'LVDN', 'CPPR',
  // 'SPUZ', 'CRED', 'HELP', 'PAUS', 'LOGS', 'GADS', then the player screens.
  char ok = 1;
  if (!AddScreen(MAIN_SCREEN_ID, main_cc)) ok = 0;
  if (!AddScreen(OPTIONS_SCREEN_ID, options_cc)) ok = 0;
  if (!AddScreen(SELECT_SCREEN_ID, select_cc)) ok = 0;
  if (!AddScreen(CONTROLS_SCREEN_ID, controls_cc)) ok = 0;
  if (!AddScreen(LEVEL_DONE_SCREEN_ID, level_done_cc)) ok = 0;
  if (!AddScreen(CP_PROPS_SCREEN_ID, cp_props_cc)) ok = 0;
  if (!AddScreen(SEND_PUZZLE_SCREEN_ID, send_puzzle_cc)) ok = 0;
  if (!AddScreen(CREDITS_SCREEN_ID, credits_cc)) ok = 0;
  if (!AddScreen(HELP_SCREEN_ID, help_cc)) ok = 0;
  if (!AddScreen(PAUSE_SCREEN_ID, pause_cc)) ok = 0;
  if (!AddScreen(LOGS_SCREEN_ID, log_cc)) ok = 0;
  if (!AddScreen(GAME_ADS_SCREEN_ID, game_ads_cc)) ok = 0;
  if (!user_screens->AddScreens(1)) ok = 0;
  // This follows AddScreens, which registers the screen being named, and runs even when a
  // registration failed.
  user_screens->SetStartingScreenToUsersScreen();
  return ok;
}

// Goes through the twelve controllers held directly; user_screens is not among them. It may be
// called repeatedly, and it runs before the screens start, before each change and after they
// finish.
void QuobeScreens::ResetExtraVars() {
  if (main_cc) main_cc->RemoveVars();
  if (options_cc) options_cc->RemoveVars();
  if (select_cc) select_cc->RemoveVars();
  if (controls_cc) controls_cc->RemoveVars();
  if (level_done_cc) level_done_cc->RemoveVars();
  if (cp_props_cc) cp_props_cc->RemoveVars();
  if (send_puzzle_cc) send_puzzle_cc->RemoveVars();
  if (credits_cc) credits_cc->RemoveVars();
  if (help_cc) help_cc->RemoveVars();
  if (pause_cc) pause_cc->RemoveVars();
  if (log_cc) log_cc->RemoveVars();
  if (game_ads_cc) game_ads_cc->RemoveVars();
}

void QuobeScreens::PreScreensStartCB() {
  ResetExtraVars();
  MWin* mw = GetMWin();
  if (mw && mw->PopupIsOn()) mw->PopupTurnOff();
  if (eng_main_device) eng_main_device->SetClearColour(0.0f, 0.0f, 0.0f);
}

void QuobeScreens::PreScreenChangeCB() {
  // The pointers are dropped before the desktop is emptied, so that no controller here is left
  // holding a control that has been removed.
  ResetExtraVars();
  MWin* mw = GetMWin();
  if (mw && mw->GetDesktop()) mw->GetDesktop()->RemoveAllCollections();
}

void QuobeScreens::PostScreenChangeCB(euint) {
  // The controls are different now although the pointer may not have moved, so the toolkit is told
  // to look again.
  if (GetMWin()) GetMWin()->ButtonsChanged();
}

void QuobeScreens::PostScreensFinishCB() { ResetExtraVars(); }

// Without that screen there is nothing to make, which counts as success.
char QuobeScreens::CreateGraphics() { return game_ads_cc ? game_ads_cc->CreateGraphics() : 1; }

void QuobeScreens::DestroyGraphics() {
  if (game_ads_cc) game_ads_cc->DestroyGraphics();
}

// ---- The seam registry's entries ----------------------------------------------------

void QuobeScreensInstallSeams() {
  MainCCInstallSeams();
  UserScreensInstallSeams();
  PauseCCInstallSeams();
}
