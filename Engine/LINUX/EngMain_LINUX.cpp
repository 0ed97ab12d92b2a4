// The process entry and the application delegate on SDL2.
#include "EngMain_LINUX.h"

#include <cstdlib>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngProgram.h"
#include "EngWindow_LINUX.h"

char eng_app_delegate_has_launched = 0;

// 1 while the window is reported minimised to the program (a restore after
// un-maximising reports nothing).
static char eng_app_delegate_hidden = 0;
// The platform's own step between window and device (shows the window).
static char (*eng_app_delegate_platform_window_created)() = nullptr;
static void (*eng_main_launched_hook)() = nullptr;

void EngMain_SetLaunchedHookForTests_LINUX(void (*hook)()) { eng_main_launched_hook = hook; }

// ---- Delegate ------------------------------------------------------------------

void EngAppDelegate_ApplicationDidFinishLaunching_LINUX() { eng_app_delegate_has_launched = 1; }

void EngAppDelegate_ApplicationDidBecomeActive_LINUX() {
  if (eng_main_program && eng_app_delegate_has_launched) eng_main_program->WindowActivated(1);
}

void EngAppDelegate_ApplicationDidResignActive_LINUX() {
  if (eng_main_program) eng_main_program->WindowActivated(0);
}

void EngAppDelegate_ApplicationDidHide_LINUX() {
  eng_app_delegate_hidden = 1;
  if (eng_main_program) eng_main_program->WindowWasMinimized(1);
}

void EngAppDelegate_ApplicationDidUnhide_LINUX() {
  eng_app_delegate_hidden = 0;
  if (eng_main_program) eng_main_program->WindowWasMinimized(0);
  if (eng_main_window) eng_main_window->WindowWasMoved_LINUX();
}

void EngAppDelegate_MainWindowWillClose_LINUX() {
  if (eng_main_program) eng_main_program->Exit(0);
}

void EngAppDelegate_ApplicationWillTerminate_LINUX() {
  if (eng_main_program) eng_main_program->Exit(0);
}

void EngAppDelegate_HandleWindowEvent_LINUX(const SDL_Event* event) {
  if (!event || event->type != SDL_WINDOWEVENT) return;
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  Uint32 id = window ? SDL_GetWindowID(window) : 0;
  if (event->window.windowID != id) return;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      EngAppDelegate_ApplicationDidBecomeActive_LINUX();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      EngAppDelegate_ApplicationDidResignActive_LINUX();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      EngAppDelegate_ApplicationDidHide_LINUX();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (eng_app_delegate_hidden) EngAppDelegate_ApplicationDidUnhide_LINUX();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      EngAppDelegate_MainWindowWillClose_LINUX();
      break;
    default:
      break;
  }
}

char EngAppDelegate_MainWindowCreated_LINUX() {
  // Said once the program has named its own log file (its set-up comes
  // before the window), so that nothing of a run is written into the
  // folder the program was started from.
  static char sdl_version_logged = 0;
  if (!sdl_version_logged) {
    sdl_version_logged = 1;
    SDL_version linked;
    SDL_GetVersion(&linked);
    DebugInfo("SDL Version = %d.%d.%d (%s)", linked.major, linked.minor, linked.patch,
              SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no video driver");
  }
  if (!EngWindow_GetSDLWindow_LINUX()) {
    DbgErrorForCocoa("|%s|Window does not exist.", "EngAppDelegate_MainWindowCreated_LINUX");
    return 0;
  }
  if (eng_app_delegate_platform_window_created) return eng_app_delegate_platform_window_created();
  return EngWindow_SetupMainWindowIfNeeded_LINUX();
}

// ---- Process entry -------------------------------------------------------------

int EngMain_LINUX(int argc, char** argv) {
  // The engine's own handler turns SIGINT and SIGTERM into an orderly exit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

  // Launching: SDL's video, the window back end, the device and the pump.
  // It either works at once or not at all; there is nothing to wait for.
  if (!EngPlatformInstall_LINUX()) {
    const char* display = getenv("DISPLAY");
    DebugErrorAlt(ENG_FUNC, "Could not launch the application (no display, DISPLAY=%s).",
                  display && *display ? display : "(not set)");
    EngPlatformUninstall_LINUX();
    SDL_Quit();
    return -1;
  }
  if (!eng_app_delegate_has_launched) EngAppDelegate_ApplicationDidFinishLaunching_LINUX();
  // The window is checked, shown and focused before the device is made.
  if (eng_platform_hooks.main_window_created != EngAppDelegate_MainWindowCreated_LINUX) {
    eng_app_delegate_platform_window_created = eng_platform_hooks.main_window_created;
    eng_platform_hooks.main_window_created = EngAppDelegate_MainWindowCreated_LINUX;
  }
  if (eng_main_launched_hook) eng_main_launched_hook();

  int status = EngMainRunProgram(nullptr, argc, argv);

  EngPlatformUninstall_LINUX();
  SDL_Quit();
  return status;
}
