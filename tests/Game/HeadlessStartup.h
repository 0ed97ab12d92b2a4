// The game's set-up as its main and the engine's start-up run it, without a
// window: the updater's hooks, the platform's tables (no SDL), the
// once-per-process block (the seams connected, the data folder, the
// settings) and the screen map.
#ifndef HEADLESS_STARTUP_H
#define HEADLESS_STARTUP_H

#include "EngPlatform_LINUX.h"
#include "MWinScreens.h"
#include "Main.h"
#include "Updater.h"

namespace headless {

// 1 when every step worked.
inline char GameSetup() {
  UpdaterInstallResolutionHooks();
  EngPlatformInstallTables_LINUX();
  MainResetSettingsSetupForTests();
  MainSetupMainSettings();
  return GameGetScreens()->SetupAllScreens();
}

}  // namespace headless

#endif
