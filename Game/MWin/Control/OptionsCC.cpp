/*
 * Runs the options screen: it binds the on-screen choices to fields of the player's `options` and
 * reacts to the buttons. StartingCB does the binding and switches controls on or off to suit the
 * build and the sound settings. After that ButtonsCallback applies a change, leaves the screen or
 * opens a popup. A popup's answer arrives later in one of the AnswerCB functions, which hold the
 * actual effect of the question. Player choices are saved on the way out, while the startup window
 * answer is saved at once with the resolution settings.
 */
#include "OptionsCC.h"

#include "Effects.h"
#include "Game.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "OnlineSettings.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "Scores.h"
#include "UserInfo.h"
#include "MainCC.h"
#include "Sound.h"

namespace {

// Both lists have four entries, and StartingCB passes that 4 by hand, so a changed list needs its
// count changed there too.
const char* effect_strs[] = {"OFF", "LOW", "MEDIUM", "FULL"};
const char* power_strs[] = {"FULL", "MEDIUM", "LOW", "LOWEST"};
#define VOLUMES_TOKEN "Misc_NumbersFromOffTo10List"
// Passed along with VOLUMES_TOKEN as the length of that language list: OFF plus 1 to 10 makes 11.
#define NUM_VOLUMES 11

MWin* Toolkit() { return screens.GetMWin(); }

// A choice with arrows over a fixed list or a language list, writing `field`.
void SetupChoice(MWinButton* choice, int n, const char** strings, const char* token, EngInt8* field) {
  if (!choice) return;
  choice->ChoiceUseArrows(1);
  // Fixed `strings` win over `token`. The effect and power choices pass strings and a null token,
  // the volumes the reverse.
  if (strings) {
    choice->ChoiceSetStrings(n, strings);
  } else {
    choice->ChoiceSetStringsLanguageToken(n, token);
  }
  choice->ChoiceRegisterInt8Variable(field, 0);
}

// Sets the state both ways, so a control disabled earlier comes back once its condition holds. A
// null button is skipped.
void Enable(MWinButton* b, bool on) {
  if (!b) return;
  if (on) {
    b->Enable();
  } else {
    b->Disable();
  }
}

void ClearScoresAnswerCB(MWin* mw, char result, void*) {
  // Any answer but OK leaves the scores untouched and shows no message.
  if (result != MWIN_POPUP_ANSWER_OK) return;
  ScoresClearAllLocalScores();
  if (mw) mw->PopupMessage(nullptr, "All high scores have been cleared.", nullptr, nullptr);
}

void StartupAnswerCB(MWin*, char result, void*) {
  // Every result other than OK counts as a no and stores 0.
  resolution.show_startup_dialog = result == MWIN_POPUP_ANSWER_OK ? 1 : 0;
  ResolutionSaveSettings();
}

void AutoSubmitAnswerCB(MWin* mw, char result, void*) {
  if (result == MWIN_POPUP_ANSWER_OK) {
    options.auto_submit = 1;
    // Saying yes also covers the score already made, not just later ones.
    MainControlSubmitLastHighScore();
    return;
  }
  options.auto_submit = 0;
  if (mw) {
    mw->PopupMessage(nullptr,
                     "You can submit your last score at any time by pressing "
                     "the SUBMIT button",
                     nullptr, nullptr);
  }
}

void ScoresPlaceAnswerCB(MWin*, char result, void*) {
  // Yes: the place with the score; the middle button: the place only;
  // the last button: hidden.
  if (result == MWIN_POPUP_ANSWER_OK) {
    options.online_position = 0;
  } else if (result == MWIN_POPUP_ANSWER_NO) {
    // The popup's buttons are relabelled "Yes", "Pos. Only" and "No", so the NO result comes from
    // "Pos. Only" and stores 1. Pressing the button that reads "No" lands in the last branch and
    // stores 2, as does any other result.
    options.online_position = 1;
  } else {
    options.online_position = 2;
  }
}

// The game and game-over music choices have no branch in ButtonsCallback, so the volume update
// here is what follows a change to them.
void OptionsBack() {
  SoundUpdateVolumes();
  // The player's choices are kept as the screen is left, not only at exit.
  GameSaveUserWithoutGame(0);
  screens.GoBack();
}

}  // namespace

// Only asks the question; `options.auto_submit` changes in AutoSubmitAnswerCB. Without a toolkit
// nothing is asked and the setting stays as it was.
void OptionsAutoSubmitCB() {
  MWin* mw = Toolkit();
  if (mw) mw->PopupYesNo("AUTO SUBMIT SCORES", "Automatically submit new high scores?", AutoSubmitAnswerCB, nullptr);
}

void OptionsPowerCB() {}

OptionsCC::OptionsCC(MWinScreens* screens) { SetScreensVar(screens); }

void OptionsCC::StartingCB(void*) {
  SetupChoice(mwinOptionsMainWinEMenuChoice, 4, effect_strs, nullptr, &options.menu_effects);
  SetupChoice(mwinOptionsMainWinEGameChoice, 4, effect_strs, nullptr, &options.game_effects);
  SetupChoice(mwinOptionsMainWinMenuMusicVolChoice, NUM_VOLUMES, nullptr, VOLUMES_TOKEN, &options.menu_music_volume);
  SetupChoice(mwinOptionsMainWinGameMusicVolChoice, NUM_VOLUMES, nullptr, VOLUMES_TOKEN, &options.play_music_volume);
  SetupChoice(mwinOptionsMainWinGameOverMusicVolChoice, NUM_VOLUMES, nullptr, VOLUMES_TOKEN,
              &options.game_over_music_volume);
  SetupChoice(mwinOptionsMainWinGameSoundsVolChoice, NUM_VOLUMES, nullptr, VOLUMES_TOKEN, &options.sound_volume);
  SetupChoice(mwinOptionsMainWinPowerChoice, 4, power_strs, nullptr, &options.power);
  for (MWinButton* b :
       {mwinOptionsMainWinPowerTextText, mwinOptionsMainWinPowerChoice, mwinOptionsMainWinPowerInfoButton})
    if (b) b->Hide();
  const bool music = resolution.music_on != 0;
  for (MWinButton* b : {mwinOptionsMainWinMenuMusicVolChoice, mwinOptionsMainWinGameMusicVolChoice,
                        mwinOptionsMainWinGameOverMusicVolChoice})
    Enable(b, music);
  Enable(mwinOptionsMainWinGameSoundsVolChoice, resolution.sounds_on != 0);
  // Scores go online, and an online position is shown, only in a build with
  // a score server.
  const bool score_server = OnlineSettingsGetScoreBase() != nullptr;
  for (MWinButton* b : {mwinOptionsMainWinAutoSubmitButton, mwinOptionsMainWinScoresPlaceButton})
    Enable(b, score_server);
  if (mwinOptionsMainWinBackButton) mwinOptionsMainWinBackButton->SetEscapeButtonForParentWindow();
}

// Returns 1 for a button handled here and 0 for a null or unlisted one, which includes choices
// that need nothing beyond their bound field.
char OptionsCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  MWin* mw = Toolkit();
  if (button == mwinOptionsMainWinEMenuChoice) {
    // Stopping first means the restart doesn't begin on top of menu effects that are already
    // running.
    effects.StopMenuEffects();
    effects.StartMenuEffects();
  } else if (button == mwinOptionsMainWinMenuMusicVolChoice) {
    SoundUpdateGameMusicVolume(options.menu_music_volume);
  } else if (button == mwinOptionsMainWinGameSoundsVolChoice) {
    SoundUpdateVolumes();
  } else if (button == mwinOptionsMainWinBackButton) {
    OptionsBack();
  } else if (button == mwinOptionsMainWinControlsButton) {
    // Going to the controls screen bypasses OptionsBack, so the player is saved here as well.
    GameSaveUserWithoutGame(0);
    GetScreensVar()->GotoScreen(CONTROLS_SCREEN_ID, nullptr);
  } else if (button == mwinOptionsMainWinClearScoresButton) {
    if (mw) {
      mw->PopupYesNo("CLEAR LOCAL HIGH SCORES",
                     "All local high scores will be\nremoved for all game "
                     "types.\n\nAre you sure you want to do this?",
                     ClearScoresAnswerCB, nullptr);
    }
  } else if (button == mwinOptionsMainWinStartupButton) {
    if (mw) {
      mw->PopupYesNo("STARTUP WINDOW", "Show the main startup window when you start the game?", StartupAnswerCB,
                     nullptr);
    }
  } else if (button == mwinOptionsMainWinAutoSubmitButton) {
    OptionsAutoSubmitCB();
  } else if (button == mwinOptionsMainWinScoresPlaceButton) {
    if (mw) {
      // The texts apply to the next popup only, so this call must come directly before the one
      // that opens it.
      mw->PopupChangeButtonTextsForNextPopup("Yes", "Pos. Only", "No");
      mw->PopupYesNoCancel("ONLINE POSITION", "Show your online position progress while playing?", ScoresPlaceAnswerCB,
                           nullptr);
    }
  } else if (button == mwinOptionsMainWinPowerChoice || button == mwinOptionsMainWinPowerInfoButton) {
    // Kept only; nothing to apply.
  } else {
    return 0;
  }
  return 1;
}
