/*
 * Moves the program between menus and play and does the per-frame work of both. GameEnterMenus and
 * GameLeaveMenus either change the mode at once or hand two callbacks to StartFade; GameFadeMenus,
 * stepped by both tick callbacks, dims to black, runs the callbacks there and brightens again,
 * while the render callbacks darken the picture by the shared fade level. The screen to enter
 * waits in g_enter_menus_screen_num until GameDoEnteringMenus reads it. The mode changes also set
 * game_in_play, which decides whether saving the player includes a game.
 */
#include "Game.h"

#include "BenchMarks.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngDim.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "Effects.h"
#include "GameSeams.h"
#include "Levels.h"
#include "MWin.h"
#include "MWinScreens.h"
#include "Main.h"
#include "Program.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Render.h"
#include "Resolution.h"
#include "SaveGame.h"
#include "Sound.h"
#include "Splash.h"
#include "Tick.h"
#include "User.h"
#include "UserInfo.h"

// ---- Globals ------------------------------------------------------------------------------

EngUInt8 g_menus_fading = 0;
EngUInt8 g_menus_fading_dir = 0;
// Black until the first menus fade in after the splash.
float g_menus_cur_fade_level = 0.0f;
float g_menus_start_fade_level = 0.0f;
double g_menus_start_fade_time = 0.0;
GameFadedOutCB g_menus_faded_out_cb1 = nullptr;
GameFadedOutCB g_menus_faded_out_cb2 = nullptr;
EngInt32 g_enter_menus_screen_num = GAME_SCREEN_NONE;

EngTexture g_menu_bg_tex("MenuBg");
EngTexture g_quobe_text_tex("QuobeText");
EngTexture g_bk_logo_tex("BkLogo");
EngMiscChangeVarFloat2 g_quobe_text_cols[3] = {};
float g_bk_logo_throb_ang = 0.0f;

namespace {

// Counts the fades started, so that the black point can tell whether one
// of its callbacks started another fade.
unsigned fade_serial = 0;
// Set between leaving the menus for play and entering them again.
bool game_in_play = false;

// Starts from the brightness of the moment, so a fade begun during another one does not jump.
// Callbacks still waiting for black are replaced and do not run.
void StartFade(GameFadedOutCB cb1, GameFadedOutCB cb2) {
  g_menus_fading = 1;
  g_menus_fading_dir = 1;
  g_menus_start_fade_level = g_menus_cur_fade_level;
  g_menus_start_fade_time = eng_main_current_time.load();
  g_menus_faded_out_cb1 = cb1;
  g_menus_faded_out_cb2 = cb2;
  fade_serial++;
}

void CentreCursor() {
  if (eng_main_window && eng_main_window_windowed)
    eng_main_window->SetCursorPos(eng_main_window_width / 2, eng_main_window_height / 2);
}

euint CurrentScreen() { return GameGetScreens()->GetCurrentScreen(); }

void DarkenWhileFading() {
  if (g_menus_fading) EngDimDarkenScreen(1.0f - g_menus_cur_fade_level);
}

}  // namespace

// ---- Entering and leaving the menus -----------------------------------------------------------

void GameEnterMenus(int screen, void (*callback)(), char at_once) {
  // Kept in a global because the fade's callbacks take no arguments; another call before black
  // replaces the screen.
  g_enter_menus_screen_num = screen;
  SoundStopGameSounds(1);
  if (at_once) {
    GameDoEnteringMenus();
    if (callback) callback();
    return;
  }
  StartFade(GameDoEnteringMenus, callback);
}

void GameLeaveMenus(void (*callback)(), char at_once) {
  if (at_once) {
    GameDoLeavingMenus();
    if (callback) callback();
    return;
  }
  StartFade(GameDoLeavingMenus, callback);
}

void GameStartupEnterMenus() {
  SoundUpdateGameMusicVolume(options.menu_music_volume);
  GameEnterMenus(GAME_SCREEN_REGISTRY, nullptr, 1);
  // The registry has just been started at once, so the second GameDoEnteringMenus, run by the
  // fade, must start no screen. While the level is still its initial 0, the first step of that
  // fade is already black and the fade back in follows directly.
  g_enter_menus_screen_num = GAME_SCREEN_NONE;
  SoundStopGameSounds(1);
  StartFade(GameDoEnteringMenus, nullptr);
}

// Tests only the direction, so it also answers 1 while the menus fade out towards play;
// GameIsGameLeavingMenus tells the two apart by the first callback.
char GameIsGameEnteringMenus() { return g_menus_fading && g_menus_fading_dir ? 1 : 0; }
char GameIsGameEnteringOrLeavingMenus() { return g_menus_fading ? 1 : 0; }
char GameIsGameLeavingMenus() {
  return g_menus_fading && g_menus_fading_dir && g_menus_faded_out_cb1 == GameDoLeavingMenus ? 1 : 0;
}

void GameFadeMenus() {
  const double t = eng_main_current_time.load();
  if (g_menus_fading_dir) {
    // A start time of exactly 0 counts as not yet taken: this step sets it and dims nothing.
    if (g_menus_start_fade_time == 0.0) {
      g_menus_start_fade_time = t;
      return;
    }
    const float passed = static_cast<float>((t - g_menus_start_fade_time) / GAME_FADE_OUT_SECONDS);
    // Scaling by the start level makes the fade last the full 0.6 s from any brightness above 0.
    // From 1, after 0.15 s, a quarter has passed and the level is 0.75.
    const float level = (1.0f - passed) * g_menus_start_fade_level;
    if (level > 0.0f) {
      g_menus_cur_fade_level = level;
      return;
    }
    // Black: the mode changes here.
    g_menus_cur_fade_level = 0.0f;
    // Copied before the calls, since a callback that starts a fade overwrites both pointers and
    // raises the serial. Turning the direction round after that would cancel the new fade out.
    const unsigned serial = fade_serial;
    GameFadedOutCB cb1 = g_menus_faded_out_cb1;
    GameFadedOutCB cb2 = g_menus_faded_out_cb2;
    if (cb1) cb1();
    if (cb2) cb2();
    if (serial != fade_serial) return;  // a callback started a fade of its own
    g_menus_fading_dir = 0;
    g_menus_start_fade_level = g_menus_cur_fade_level;
    g_menus_start_fade_time = t;
    return;
  }
  // The start level is normally the 0 set at black, so the level equals the seconds passed: 0.4
  // after 0.4 s, and done after one second.
  float level = (1.0f - g_menus_start_fade_level) * static_cast<float>(t - g_menus_start_fade_time);
  if (level >= 1.0f) {
    level = 1.0f;
    g_menus_fading = 0;
  }
  g_menus_cur_fade_level = level;
}

void GameDoEnteringMenus() {
  // Cleared first here and set last in GameDoLeavingMenus, so a save made in the middle of either
  // change does not count a game as being played.
  game_in_play = false;
  GameCreateMenuGraphics(0);
  MWinScreens* screens = GameGetScreens();
  const int screen = g_enter_menus_screen_num;
  // With GAME_SCREEN_NONE or 0 no screen is started, but the effects, music volume and cursor are
  // still switched to the menus.
  if (screen == GAME_SCREEN_REGISTRY) {
    screens->Start(-1, 1, 1);
  } else if (screen != GAME_SCREEN_NONE && screen != 0) {
    // Already in the menus (a saved game taken up from a screen's start):
    // the screens change over; starting them again would only rename the
    // current screen and leave the old one showing.
    if (screens->AreOn())
      screens->GotoScreen(static_cast<euint>(screen), nullptr);
    else
      screens->StartScreen(static_cast<euint>(screen), -1);
  }
  effects.StopSpecialBallEffects();
  effects.StartMenuEffects();
  SoundUpdateGameMusicVolume(options.menu_music_volume);
  CentreCursor();
  if (eng_main_window) eng_main_window->TurnOnCursor();
}

void GameDoLeavingMenus() {
  GameGetScreens()->End(-1);
  SoundUpdateGameMusicVolume(options.play_music_volume);
  effects.StopMenuEffects();
  mac_win_corner_tex.Destroy();
  screens.DestroyGraphics();
  GameGetMWin()->DestroyGraphicsObjects();
  if (eng_main_window) eng_main_window->TurnOffCursor();
  CentreCursor();
  g_last_x_cursor_pos = -1000.0f;
  QuobeGameStartedOrResumed();
  game_in_play = true;
}

// ---- Per frame ------------------------------------------------------------------------------

char GameTickMWinOffCB() {
  if (SplashTick()) return 1;
  // The space key is looked at only when no fade runs, so no ball is launched from here during
  // one.
  if (g_menus_fading) {
    GameFadeMenus();
  } else if (eng_key_down[' '] >= 2) {
    // Cleared so that the next tick does not launch again on the same value.
    eng_key_down[' '] = 0;
    QuobeLaunchBall(-1);
  }
  if (PuzzlesCreatingPuzzle()) {
    PuzzlesTick();
  } else {
    // The marks enclose the play tick alone; ticks of the puzzle editor are not counted.
    BenchMarksTickBegin();
    QuobeTick();
    BenchMarksTickEnd();
  }
  effects.TickMWinOff();
  SoundMusicFadeTick();
  return 1;
}

char GameTickMWinOnCB() {
  if (g_menus_fading) GameFadeMenus();
  effects.TickMWinOn();
  SoundMusicFadeTick();
  return 1;
}

void GameRenderMWinOffCB() {
  if (SplashRender(1)) return;
  RenderUpdateTextures();
  if (eng_main_device) eng_main_device->ClearScreenBuffer();
  if (PuzzlesCreatingPuzzle()) {
    PuzzlesRender();
  } else {
    QuobeRender();
  }
  effects.RenderMWinOff();
  LevelsRenderMenuButton(0);
  // Comes last, so that the effects and the menu button darken along with the field.
  DarkenWhileFading();
}

void GameRenderMWinOnPreMWinCB() {
  const euint screen = CurrentScreen();
  // These three screens get a cleared buffer only, without the menu background and its effects.
  if (screen == 'CPPR' || screen == 'SPUZ' || screen == 'GADS') {
    if (eng_main_device) eng_main_device->ClearScreenBuffer();
    return;
  }
  GameRenderMWinBackground();
  effects.RenderMWinOn();
}

void GameRenderMWinBackground() {
  EngDevice* device = eng_main_device;
  if (!device) return;
  if (CurrentScreen() == 'LOGS') {
    device->SetClearColour(0.0f, 0.0f, 0.0f);
    device->ClearScreenBuffer();
    return;
  }
  g_menu_bg_tex.Draw();
  device->EnableBlendingType(0);
  float v[3];
  for (int i = 0; i < 3; i++) {
    EngMiscChangeVarFloat2& var = g_quobe_text_cols[i];
    // Set up on the first drawing, with the current value raised to 1 so that the title starts out
    // bright.
    if (!var.setup) {
      EngMiscSetupChangeVarFloat(2.0, 2.9, 0.1f, 1.0f, 0, 0, 0.0f, 0.1f, 0.1f, 0, &var);
      var.current = 1.0f;
    }
    v[i] = EngMiscChangeVarFloatTick(&var);
  }
  // Halves the swing of each channel and lifts it, so the title never gets dark: a value of 0.4
  // gives 0.7.
  g_quobe_text_tex.SetColour(0.5f + 0.5f * v[0], 0.5f + 0.5f * v[1], 0.5f + 0.5f * v[2], 1.0f);
  g_quobe_text_tex.Draw();
  const float throb = EngMiscThrobEffect(&g_bk_logo_throb_ang, eng_main_frames_per_second * 0.05f, nullptr);
  g_bk_logo_tex.SetColour(1.0f, 1.0f, 1.0f, 0.3f * throb + 0.2f);
  g_bk_logo_tex.Draw();
  device->DisableBlending();
}

void GameRenderMWinOnPostMWinFullVpCB() {
  // Drawn before the darkening, so the corner fades with the rest.
  if (eng_main_window_windowed) GameDrawMacWindowCorner();
  DarkenWhileFading();
}

void GameDrawMacWindowCorner() {
  EngDevice* device = eng_main_device;
  if (!device || !device->Is2dPrepared() || !mac_win_corner_tex.IsOk()) return;
  device->EnableBlendingType(0);
  mac_win_corner_tex.Draw();
  device->DisableBlending();
}

// ---- The player ---------------------------------------------------------------------------

char GameIsGameBeingPlayed() {
  if (!game_in_play || QuobeToolkitIsOn()) return 0;
  if (SplashIsOn() || PuzzlesCreatingPuzzle() || PuzzlesTestingMode()) return 0;
  // A game of one type is never saved as another.
  return game_type == options.chosen_type ? 1 : 0;
}

namespace {

void SaveUser(char complain, bool with_game, const char* func) {
  UserClass* user = g_user;
  if (!user || !user->IsLoaded()) {
    if (complain) DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, func, user ? "User is not loaded." : "No user.");
  } else {
    // The game and the options are handed over before Save, so that they go into the same write.
    if (with_game && GameIsGameBeingPlayed()) SaveGameUserBeingSaved();
    UserInfoUserBeingSaved(user->GetInfo());
    user->Save(1);
  }
  // The settings belong to no player: they are kept whether or not a
  // player is loaded (only the save of a normal exit clears the start-up
  // dialog's flag on disk).
  ResolutionUpdateSettingsFromCurrent();
  ResolutionSaveSettings();
}

}  // namespace

void GameSaveUser(char complain) { SaveUser(complain, true, ENG_FUNC); }

void GameSaveUserWithoutGame(char complain) { SaveUser(complain, false, ENG_FUNC); }

// A player object must exist by now; whether it is loaded matters only for the use count.
void GameAfterUserCreatedOrLoaded(char created, char flag) {
  UserClass* user = GameGetUser();
  UserInfoAfterUserCreatedOrLoaded(user->GetInfo(), created, flag);
  SoundUpdateGameMusicVolume(options.menu_music_volume);
  if (user->IsLoaded()) user->GetInfo()->load_count++;
  GameGetScreens()->GotoScreen('SLCT', nullptr);
}

// ---- Seams ----------------------------------------------------------------------------------

void GameInstallSeams() {
  game_seams.GameEnterMenus = GameEnterMenus;
  game_seams.GameIsGameEnteringOrLeavingMenus = GameIsGameEnteringOrLeavingMenus;
  game_seams.GameIsGameBeingPlayed = GameIsGameBeingPlayed;
  game_seams.GameSaveUserWithoutGame = GameSaveUserWithoutGame;
  game_seams.GameAfterUserCreatedOrLoaded = GameAfterUserCreatedOrLoaded;
}
