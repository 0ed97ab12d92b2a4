/*
 * Turns presses on the pause screen into free functions that leave the menus, drop the saved game
 * or write it, and then usually move to another screen. ButtonsCallback finds the action by
 * comparing button pointers. The flag pc_resuming_game is raised through the seam registry, so
 * PauseCCInstallSeams has to run before a resumed game can change the quit button's wording.
 */
#include "PauseCC.h"

#include "Game.h"
#include "GameSeams.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "QuobeScreens.h"
#include "SaveGame.h"
#include "Sound.h"

EngUInt8 pc_resuming_game = 0;

PauseCC::PauseCC(MWinScreens* screens) { SetScreensVar(screens); }

void PauseGameBeingResumed() { pc_resuming_game = 1; }

void PauseResumeCB() {
  GameLeaveMenus(nullptr, 0);
  SoundUpdateVolumes();
}

void PauseQuitCB() {
  SaveGameRemoveAnyCurrentSavedGame();
  screens.GotoScreen(MAIN_SCREEN_ID, nullptr);
}

void PauseSaveCB() {
  if (SaveGameToBeResumed(0)) {
    // The game's file is written: the player's file now names it, before
    // the player is told that the game is kept.
    GameSaveUserWithoutGame(0);
    screens.GotoScreen(SELECT_SCREEN_ID, nullptr);
    return;
  }
  MWin* mw = screens.GetMWin();
  if (mw) mw->PopupMessage("ERROR", "PROBLEM SAVING GAME", nullptr, nullptr);
}

void PauseCC::StartingCB(void*) {
  if (pc_resuming_game && mwinPauseMainWinQuitButton) mwinPauseMainWinQuitButton->SetText("START NEW GAME");
  // The wording is for this one visit only.
  pc_resuming_game = 0;
}

char PauseCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  // A button pointer here may itself be null, so without this check a null press could match one
  // and run its action.
  if (!button) return 0;
  if (button == mwinPauseMainWinResumeButton) {
    PauseResumeCB();
  } else if (button == mwinPauseMainWinQuitButton) {
    PauseQuitCB();
  } else if (button == mwinPauseMainWinSaveButton) {
    PauseSaveCB();
  } else if (button == mwinPauseMainWinOptionsButton) {
    GetScreensVar()->GotoScreen(OPTIONS_SCREEN_ID, nullptr);
  } else {
    return 0;
  }
  return 1;
}

void PauseCCInstallSeams() { game_seams.PauseGameBeingResumed = PauseGameBeingResumed; }
