// The game's program object and the game's handling of every engine
// callback. `Program` forwards each callback it overrides to a free
// function named after the callback's role, which routes the work: to the
// windowing toolkit and the menu screens while the toolkit is on, to the
// splash, the play tick and play drawing (or the puzzle editor) while it
// is off.
//
// Main thread only.
#ifndef PROGRAM_H
#define PROGRAM_H

#include "EngProgram.h"
#include "Modules.h"

class Program final : public EngProgram {
 public:
  char InitCB(int argc, char** argv) override;
  char PreCreateWindowCB(EngCreateWindowParms* parms) override;
  char PreDeviceInitCB() override;
  char PostDeviceInitCB() override;
  char CreateGraphicsObjectsCB() override;
  void DestroyGraphicsObjectsCB() override;
  char TickCB() override;
  void RenderCB() override;
  char InputCB(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) override;
  void OrientationChangedCB(EngOrientation orientation) override;
  void WindowActivatedCB(char active) override;
  void WindowResizedCB() override;
  void PreDeviceExitCB() override;
  void ExitCB() override;
};

// ---- Start-up ---------------------------------------------------------------------

// The start-up sequence: the game's set-up, the device type, the banner,
// the weekly version check, the start-up dialog and the settings saved.
// 1 to go on, 0 failed, below 0 a quiet stop.
char GameInitCB(EngProgram* program, int argc, char** argv);
// The player-profile object, the language texts, the player-profile and
// country modules and the player's options; 0 when the texts or the
// player-profile module cannot be set up.
char GameSetupAll_Both();
// Logs "Res<stage + 1>: ..." with the current window variables.
void GameAddResolutionToLogfile(int stage);

// ---- Engine callbacks ---------------------------------------------------------------

char GamePreCreateWindowCB(EngCreateWindowParms* parms);
char GamePre3dInitCB();
void GameSetMWinSettings();
char GamePost3dInitCB();
char GameCreateGraphicsCB();
// The menus' graphics; `required` as RenderCreateGraphics takes it.
char GameCreateMenuGraphics(char required);
void GameDestroyGraphicsCB();
void GamePostResolutionChangeCB();
char GameTickCB();
void GameRenderCB();
char GameInputCB(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2);
void GameWindowActivatedCB(char active);
void GamePre3dExitCB();
void GamePost3dExitCB();

// ---- Callbacks of the player-profile module and the splash --------------------------

// A player is deleted or reset: the player's saved games are deleted.
void GameDeleteExtraUserFilesCB(const char* name, char reset_only, void* context);
// The path of one of the current player's own files: the player's name and
// `ending` in the players' folder; null with no player loaded. `buffer`
// holds USER_PATH_SIZE bytes.
const char* GameGetPlayerFileName(const char* ending, char* buffer, int size);
// No item has a file of the game's: "Unexpected item %d", null.
const char* GameGetModulesItemFilenameCB(ModulesItem item);
// The start-up splash has ended: the menus start.
void GameSplashDoneCB(void* context);

#endif
