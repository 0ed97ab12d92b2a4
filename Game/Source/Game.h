// The game's glue between its two modes: the menus, drawn and driven by the
// windowing toolkit (the toolkit is on), and play, drawn and driven by the
// game itself (the toolkit is off). Entering and leaving the menus fades the
// screen to black (0.6 s) and back (about 1 s); the mode changes at black,
// inside the fade's first callback. Also what a tick and a frame do in each
// mode, the space-key launch, the menu background, and saving the player.
//
// Main thread only.
#ifndef GAME_H
#define GAME_H

#include "EngRandom.h"
#include "EngTexture.h"
#include "EngTypes.h"

// Screen to start when entering the menus: -1 none, -2 the screen
// registry afresh.
#define GAME_SCREEN_NONE (-1)
#define GAME_SCREEN_REGISTRY (-2)
// Seconds of the fade to black.
#define GAME_FADE_OUT_SECONDS 0.6

typedef void (*GameFadedOutCB)();

// ---- The fade -------------------------------------------------------------------------
extern EngUInt8 g_menus_fading;
extern EngUInt8 g_menus_fading_dir;  // 1 towards black, 0 back in
extern float g_menus_cur_fade_level;  // brightness: 1 full, 0 black
extern float g_menus_start_fade_level;
extern double g_menus_start_fade_time;
extern GameFadedOutCB g_menus_faded_out_cb1, g_menus_faded_out_cb2;
extern EngInt32 g_enter_menus_screen_num;

// ---- The menu background ----------------------------------------------------------------
extern EngTexture g_menu_bg_tex, g_quobe_text_tex, g_bk_logo_tex;
// The title picture's colour cycle and the logo's pulse.
extern EngMiscChangeVarFloat2 g_quobe_text_cols[3];
extern float g_bk_logo_throb_ang;

// ---- Entering and leaving the menus ---------------------------------------------------------

// Enters the menus at `screen` (an identifier, or -1 / -2 as above); the
// game sounds stop. At once, or at the black point of a fade, after which
// `callback` runs.
void GameEnterMenus(int screen, void (*callback)(), char at_once);
// Leaves the menus for play, at once or at the black point of a fade.
void GameLeaveMenus(void (*callback)(), char at_once);
// The first entry, after the splash: the registry starts and the menus
// fade in from black.
void GameStartupEnterMenus();
// A fade runs, and (for the first) it is still fading out.
char GameIsGameEnteringMenus();
char GameIsGameEnteringOrLeavingMenus();
// The menus are being left for play: the fade whose black point leaves them
// is still fading out. The screen shown then is ended at black whatever it
// is, so it must take no more input.
char GameIsGameLeavingMenus();
// One step of a running fade (engine time).
void GameFadeMenus();
// The two mode changes (the fades' first callbacks).
void GameDoEnteringMenus();
void GameDoLeavingMenus();

// ---- Per frame ----------------------------------------------------------------------------

char GameTickMWinOffCB();
char GameTickMWinOnCB();
void GameRenderMWinOffCB();
void GameRenderMWinOnPreMWinCB();
void GameRenderMWinBackground();
void GameRenderMWinOnPostMWinFullVpCB();
// The window corner (windowed mode, device in its 2D mode).
void GameDrawMacWindowCorner();

// ---- The player -----------------------------------------------------------------------------

// Whether a game is really being played: the toolkit is off and neither
// the puzzle editor, its test run nor the splash has the screen.
char GameIsGameBeingPlayed();
// Saves the player (and first the game to be resumed, while one is being
// played) and the settings. Without a player object or a loaded player it
// notes "No user." or "User is not loaded." when asked to complain; the
// settings are saved all the same.
void GameSaveUser(char complain);
// The same without the game to be resumed: the player and the settings as
// they stand, so that a session's scores and options outlive a crash or a
// kill (after a finished game's score is entered, on leaving the options
// and controls screens).
void GameSaveUserWithoutGame(char complain);
// After a player was created or loaded: the record's options become the
// game's, the menu music volume applies, a loaded player's use count goes
// up, and the player start screen follows.
void GameAfterUserCreatedOrLoaded(char created, char flag);

// Connects the seams that name the functions of this module.
void GameInstallSeams();

#endif
