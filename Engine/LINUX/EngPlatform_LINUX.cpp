#include "EngPlatform_LINUX.h"

#include <SDL.h>

#include "EngDebug.h"
#include "EngDeviceGL.h"
#include "EngEvents_LINUX.h"
#include "EngLights.h"
#include "EngMain.h"
#include "EngSystem_LINUX.h"
#include "EngWindow_LINUX.h"

static char eng_platform_main_window_created() { return EngWindow_SetupMainWindowIfNeeded_LINUX(); }

char EngPlatformInstall_LINUX() {
  // The engine's own handler turns SIGINT and SIGTERM into an orderly exit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // GLEW is built for GLX.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
  // Leaving full screen for another window does not minimise the game.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    DebugErrorAlt(ENG_FUNC, "SDL_Init failed: %s", SDL_GetError());
    return 0;
  }
  EngPlatformInstallTables_LINUX();
  EngEvents_Install_LINUX();
  return 1;
}

void EngPlatformInstallTables_LINUX() {
  EngWindowInstallBackend_LINUX();
  EngDeviceGLInstallHooks();
  // Every reset of the device puts the light records to their defaults and
  // applies the local-viewer setting.
  EngLightsInstallDeviceHooks_GL();
  eng_platform_hooks.main_window_created = eng_platform_main_window_created;
  EngSystemInstall_LINUX();
}

void EngPlatformUninstall_LINUX() {
  eng_app_delegate_is_ready = 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
