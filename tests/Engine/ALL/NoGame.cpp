// The game's side of the engine for programs without a program object.
#include "EngMain.h"

static EngCreateWindowParms no_game_parms;

char MainCreateAndInitMainProgram(void*, int, char**, int* exit_code) {
  if (exit_code) *exit_code = 0;
  return 0;
}
const char* MainGetGameName() { return "Test"; }
EngCreateWindowParms* MainGetCreateWindowParms() { return &no_game_parms; }
void MainExitAndDeleteMainProgram(char) {}
