// The game's side of the engine's start-up: the once-per-process set-up,
// the program object's creation and deletion, the game's identity (names,
// versions, window parameters, links), the game-wide graphics globals and
// the accessors the other parts of the game use.
//
// Main thread only.
#ifndef MAIN_H
#define MAIN_H

#include "EngFont.h"
#include "EngMain.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "MWin.h"
#include "Resolution.h"
#include "UserInfo.h"

class MWinScreens;
class Program;
class UserClass;

// ---- Globals, in the order they are made ------------------------------------------
// (The effects manager `effects`, declared in Effects.h, is made after the
// font; the screen map `screens`, declared in QuobeScreens.h, after it.)

// The toolkit root, made without a game context.
extern MWin mwin;
// The game's one font, rasterised from "VeraBd.ttf" when graphics are made.
extern EngFont ft_font;
// The window-corner picture drawn in windowed mode.
extern EngTexture mac_win_corner_tex;
// The program object; null before creation and after deletion.
extern Program* main_program;
// The current player-profile object, made by the set-up in InitCB.
extern UserClass* g_user;
// The parameters the main window is created with.
extern EngCreateWindowParms main_parms;

// ---- Identity ---------------------------------------------------------------------

#define MAIN_GAME_VERSION 2.42f
#define MAIN_USER_FILE_VERSION 2.2f
#define MAIN_RES_FILE_VERSION 2.2f

const char* MainGetCompactGameName();
// The program name sent with online requests.
const char* GameGetAccountsProgramName();
float MainGetGameVersion();
float MainGetUserFileVersion();
float MainGetResFileVersion();
// Link 1: the game's home page on the makers' site; link 2: its forum.
// Null for any other link, and when no web site is set (the log says so
// once).
const char* MainGetResolutionLinkCB(ResolutionLinkType link);

// ---- Start-up -----------------------------------------------------------------------

// The once-per-process block: connects the seams, sets the player-file key,
// moves an old data folder, sets up the data folder and takes it for this
// process, then begins the log file there, configures the settings module
// and loads the settings (remembering what the load found, for the start-up
// dialog decision). 0 when another copy of the game holds the data folder:
// an alert says so and nothing in the folder has been touched. A data folder
// that cannot be written is told once, in an alert naming it; the game then
// runs without saving. Later calls answer as the first did.
char MainSetupMainSettings();
// The file in the data folder whose lock marks the copy of the game using it.
#define MAIN_LOCK_FILE "Quobe.lock"
// What the settings load at start-up found.
struct MainStartupSettings {
  char loaded;               // the settings file was loaded
  EngUInt8 show_dialog;      // its show-start-up-dialog flag
  float game_version;        // the game version stored in it
};
extern MainStartupSettings main_startup_settings;
// Whether the start-up settings dialog must run: when the settings could
// not be loaded, their show-dialog flag is set, or the stored game version
// is not this one.
char MainIsStartupDialogNeeded(const MainStartupSettings* found);
// Each module that provides calls of the seam registry connects them here;
// the toolkit's calls on `mwin` are connected here too.
void MainInstallSeams();
// Tests: lets the next MainSetupMainSettings run the block again.
void MainResetSettingsSetupForTests();

// ---- Accessors for the rest of the game ----------------------------------------------

// The player-profile object; asserts that it exists.
UserClass* GameGetUser();
MWinScreens* GameGetScreens();
EngFont* GameGetFont();
UserOptions* GameGetUserOptions();
MWin* GameGetMWin();

#endif
