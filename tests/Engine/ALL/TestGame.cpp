#include "EngMain.h"
static EngCreateWindowParms parms;
char MainCreateAndInitMainProgram(void*, int, char**, int* exit_code) { *exit_code = 0; return 0; }
const char* MainGetGameName() { return "Test"; }
EngCreateWindowParms* MainGetCreateWindowParms() { return &parms; }
void MainExitAndDeleteMainProgram(char) {}
