// The Linux half of the engine window on SDL2: the one SDL window with its
// OpenGL visual, screens and their usable areas, full screen (desktop full
// screen, the display's mode is never switched), the content corner and the
// last mouse position, the cursor, the end of a live resize, and the game's
// name in window and menu titles.
#ifndef ENG_WINDOW_LINUX_H
#define ENG_WINDOW_LINUX_H

#include <SDL.h>

#include <cstddef>

#include "EngWindow.h"

// Set once the main window has been shown and may take the device's
// context; the graphics device attaches its context at creation only when
// it is set.
extern char eng_app_delegate_is_ready;

// The window's background colour (red, green, blue; opaque): what it shows
// before the first frame and while it is reshaped or made again.
#define ENG_WINDOW_BACKGROUND_RED 0.15f
#define ENG_WINDOW_BACKGROUND_GREEN 0.15f
#define ENG_WINDOW_BACKGROUND_BLUE 0.17f

// The SDL window of the engine window, null while none exists.
SDL_Window* EngWindow_GetSDLWindow_LINUX();

// Index of the screen on which the rectangle's centre lies, its bounds in
// `screen` (may be null). No screen holds it: a note, the main screen's
// bounds and -1; no screens at all: an error, a zero rectangle and -1.
int EngWindow_GetScreenRectIsOn(const SDL_Rect* rect, SDL_Rect* screen);

// The bounds (or, with visible_only, the usable area) of the screen the
// main window is on, or of the main screen without a window. Each output
// may be null. Always 1.
char EngWindow_GetCurrentScreenDimension(int* x, int* y, int* width, int* height, char visible_only);

// ---- Full screen ----
// Where a full screen's frame of frame_w x frame_h pixels (the mode chosen,
// the engine window's size) is shown on a display area of area_w x area_h
// pixels: scaled by one factor to the largest size that fits, centred, with
// bars beside or above and below it where the shapes differ. Top-left
// origin; the whole area when the shapes are the same.
SDL_Rect EngWindow_FitFrameInArea_LINUX(int frame_w, int frame_h, int area_w, int area_h);

// ---- Texts ----
// ISO-8859-1 to UTF-8, cut on a character boundary to fit `size` bytes
// (always terminated).
void EngWindow_Latin1ToUtf8_LINUX(const char* in, char* out, size_t size);

// The application menu's titles with the game's name. There is no menu bar
// on this platform; the menu is a small model that the titles are kept in.
struct EngWindowMenuItem {
  char title[128];  // UTF-8
  EngWindowMenuItem* submenu;
  int submenu_count;
};
// The main menu (first item: the application menu), null when none.
extern EngWindowMenuItem* eng_window_main_menu;
extern int eng_window_main_menu_count;
// Replaces the first "This App" of a UTF-8 title by the game's name; a title
// without it, or an empty one, stays. 1 when the title changed.
char EngWindow_ReplaceMenuItemTextWithAppName(EngWindowMenuItem* item);
// The first item's title, then every title of its submenu, in order.
void EngWindow_ChangeMenuEntriesForGameName();

// ---- OpenGL visual ----
// What the device's pixel format asks of the window's visual; -1 = not
// asked for.
struct EngWindowGLVisual_LINUX {
  int colour_bits;
  int alpha_bits;
  int depth_bits;
  int stencil_bits;
  int accum_bits;
  int samples;
  int double_buffer;
};
// Makes sure the SDL window has a visual of the given kind: when the window
// was made with another one it is made again (same place, size, mode and
// state) with this one. 1 ok; 0 when no visual of the kind exists (the
// window is then left as it was).
char EngWindow_EnsureGLVisual_LINUX(const EngWindowGLVisual_LINUX* visual);
// The visual the window was made with.
const EngWindowGLVisual_LINUX* EngWindow_GetGLVisual_LINUX();

// ---- Window events ----
// Every SDL window event goes through this (the event pump calls it): size
// changes of a live resize are collected, moves update the corner.
void EngWindow_HandleWindowEvent_LINUX(const SDL_Event* event);
// Called once per pump pass: when a live resize has had no further change
// for ENG_WINDOW_RESIZE_SETTLE_SECONDS, the window is told once that it was
// resized.
void EngWindow_CheckLiveResizeEnded_LINUX();
#define ENG_WINDOW_RESIZE_SETTLE_SECONDS 0.25
// A pump that handles only window events and drops input (in use until an
// event pump with input handling is installed).
char EngWindow_PumpWindowEvents_LINUX(EngWindow* window);
// Delivers and drops pending events while no engine window exists.
void EngWindow_EventsProcessAnyExisting_LINUX(char wait);

// Shows the main window, gives it the focus and marks the window ready for
// the device's context; attaches the context of an existing device. Runs
// once; 1 when the window is set up.
char EngWindow_SetupMainWindowIfNeeded_LINUX();
// Installed by the graphics device: attaches the context of an existing
// device to the window once it is set up.
extern void (*eng_window_attach_device_context_LINUX)();

// The back end's operations for the engine window.
void EngWindowInstallBackend_LINUX();

#endif
