// The game's screen map: the one screen manager of the game (the global
// `screens`), which owns a controller for every menu screen, registers
// each under its four-character ID, names the first screen and, around
// every screen change, forgets every screen's control pointers, closes a
// popup, clears the desktop and has the control under the pointer found
// again. Screen changes do not fade.
//
// Main thread only.
#ifndef QUOBE_SCREENS_H
#define QUOBE_SCREENS_H

#include "MWinScreens.h"

class GameAdsCC;
class MainCC;
class OptionsCC;
class ControlsCC;
class LevelDoneCC;
class CpPropsCC;
class SendPuzzleCC;
class CreditsCC;
class HelpCC;
class PauseCC;
class LogCC;
class SelectCC;
class UserScreens;

// The screens' IDs.
extern euint MAIN_SCREEN_ID;
extern euint OPTIONS_SCREEN_ID;
extern euint SELECT_SCREEN_ID;
extern euint CONTROLS_SCREEN_ID;
extern euint LEVEL_DONE_SCREEN_ID;
extern euint PAUSE_SCREEN_ID;
extern euint HELP_SCREEN_ID;
extern euint CP_PROPS_SCREEN_ID;
extern euint SEND_PUZZLE_SCREEN_ID;
extern euint CREDITS_SCREEN_ID;
extern euint LOGS_SCREEN_ID;
#define GAME_ADS_SCREEN_ID 'GADS'

class QuobeScreens : public MWinScreens {
 public:
  explicit QuobeScreens(MWin* mw);
  ~QuobeScreens() override;

  // Registers every screen, then the player screens, and makes the player
  // screens' start screen the first screen; 1 only when every registration
  // succeeded (all are tried).
  char SetupProgramScreens() override;
  void PreScreensStartCB() override;
  void PreScreenChangeCB() override;
  void PostScreenChangeCB(euint id) override;
  void PostScreensFinishCB() override;

  // Every held screen forgets its control pointers.
  void ResetExtraVars();
  // The other-games screen's pictures (only while it is current); 1.
  char CreateGraphics();
  void DestroyGraphics();

  MainCC* GetMainCC() const { return main_cc; }
  SelectCC* GetSelectCC() const { return select_cc; }
  OptionsCC* GetOptionsCC() const { return options_cc; }
  ControlsCC* GetControlsCC() const { return controls_cc; }
  LevelDoneCC* GetLevelDoneCC() const { return level_done_cc; }
  CpPropsCC* GetCpPropsCC() const { return cp_props_cc; }
  SendPuzzleCC* GetSendPuzzleCC() const { return send_puzzle_cc; }
  CreditsCC* GetCreditsCC() const { return credits_cc; }
  HelpCC* GetHelpCC() const { return help_cc; }
  PauseCC* GetPauseCC() const { return pause_cc; }
  LogCC* GetLogCC() const { return log_cc; }
  UserScreens* GetUserScreens() const { return user_screens; }
  GameAdsCC* GetGameAdsCC() const { return game_ads_cc; }

 private:
  MainCC* main_cc;
  OptionsCC* options_cc;
  SelectCC* select_cc;
  ControlsCC* controls_cc;
  LevelDoneCC* level_done_cc;
  CpPropsCC* cp_props_cc;
  SendPuzzleCC* send_puzzle_cc;
  CreditsCC* credits_cc;
  HelpCC* help_cc;
  PauseCC* pause_cc;
  LogCC* log_cc;
  UserScreens* user_screens;
  GameAdsCC* game_ads_cc = nullptr;
};

// The game's screen map, made over the toolkit root `mwin`.
extern QuobeScreens screens;

// Connects the menu screens' entries of the game's seam registry (the calls
// that the rules and the player modules make up into the screens).
void QuobeScreensInstallSeams();

#endif
