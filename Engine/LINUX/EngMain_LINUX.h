// The process entry of the platform shell and the application delegate.
//
// EngMain_LINUX launches the application (SDL's video on X11 with the window
// back end, the graphics device and the event pump installed), has the
// engine create the program, the main window (shown and focused first) and
// then the graphics device, runs the main loop and returns the process
// status: 0 after a normal run, a quiet stop during start-up or a signal; 1
// when window or device creation stopped quietly; -1 after a failed start,
// including a launch that failed (no display).
//
// The delegate's part: the window's and the application's notifications,
// which arrive as SDL events through the event pump, become calls on the
// program object: focus gained and lost -> WindowActivated(1 / 0);
// minimised and restored -> WindowWasMinimized(1 / 0); the window's close
// button, SDL_QUIT and the application menu's Quit (Ctrl+Q) -> Exit(0).
#ifndef ENG_MAIN_LINUX_H
#define ENG_MAIN_LINUX_H

#include <SDL.h>

// The process status (main returns it unchanged).
int EngMain_LINUX(int argc, char** argv);

// Set once the application has launched (SDL's video runs and the pump is
// installed); never cleared.
extern char eng_app_delegate_has_launched;

// ---- Delegate notifications ----
void EngAppDelegate_ApplicationDidFinishLaunching_LINUX();
// Focus, minimise and restore, close of the main window; events of any other
// window are ignored (with no SDL window, only events for window id 0 count).
void EngAppDelegate_HandleWindowEvent_LINUX(const SDL_Event* event);
void EngAppDelegate_ApplicationDidBecomeActive_LINUX();
void EngAppDelegate_ApplicationDidResignActive_LINUX();
void EngAppDelegate_ApplicationDidHide_LINUX();
void EngAppDelegate_ApplicationDidUnhide_LINUX();
void EngAppDelegate_MainWindowWillClose_LINUX();
// SDL_QUIT and the application menu's Quit.
void EngAppDelegate_ApplicationWillTerminate_LINUX();
// Runs between the main window's creation and the device's: the window must
// exist ("|%s|Window does not exist."), then it is shown and given the focus.
// 1 ok, 0 failed.
char EngAppDelegate_MainWindowCreated_LINUX();

// ---- Seam for tests; production code leaves it unset ----
// Called once launching has succeeded, just before the program is created.
void EngMain_SetLaunchedHookForTests_LINUX(void (*hook)());

#endif
