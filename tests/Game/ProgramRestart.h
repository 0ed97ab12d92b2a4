// Ends the game's program object as the game's exit does, for the tests
// that start it more than once in one process: a splash still showing ends
// first (its end starts the menus, as in the game), and the toolkit root
// and the screen map, which the exit destroys for good, are made again as a
// new process has them.
#ifndef PROGRAM_RESTART_H
#define PROGRAM_RESTART_H

#include <new>

#include "MWin.h"
#include "Main.h"
#include "QuobeScreens.h"
#include "Splash.h"

namespace gametest {

inline void ExitProgram() {
  if (main_program && SplashIsOn()) SplashEnd();
  MainExitAndDeleteMainProgram(0);
  screens.~QuobeScreens();
  mwin.~MWin();
  new (&mwin) MWin(nullptr);
  new (&screens) QuobeScreens(&mwin);
}

}  // namespace gametest

#endif
