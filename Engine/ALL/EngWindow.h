// The engine window: the platform-neutral half of the one main window. It
// publishes the window variables (size, mode and the ratios that map the
// 640 x 480 virtual screen to pixels), owns the graphics device and runs its
// creation and destruction with the program's callbacks in their fixed
// order, re-creates the device when the window is resized, toggles between
// windowed and full-screen mode and carries out resolution changes. Every
// platform action goes to the window back end that the platform layer
// installs at start-up.
#ifndef ENG_WINDOW_H
#define ENG_WINDOW_H

#include "EngTypes.h"

class EngProgram;
class EngDevice;
class EngWindow;

struct EngCreateWindowParms {
  EngInt32 x;
  EngInt32 y;
  EngInt32 width;
  EngInt32 height;
  EngInt32 bits_per_pixel;
  char windowed;
  EngInt32 refresh_rate;
  EngInt32 anti_aliasing;
  EngInt32 multisample_type;
  EngInt32 multisample_quality;
  char double_clicks;
  EngInt32 vertical_sync;
  char window_class_name[256];
};

// The engine's default parameters: centred, 1024 x 768, 32 bits, windowed,
// 60 Hz, class name "EngineClass".
void EngWindowSetDefaultParms(EngCreateWindowParms* parms);

// A requested display change; refused unless valid is set.
struct EngWindowResChangeSettings {
  char valid;
  char windowed;
  EngInt32 width;
  EngInt32 height;
  EngInt32 bits_per_pixel;
  EngInt32 x;
  EngInt32 y;
  EngInt32 refresh_rate;
  EngInt32 anti_aliasing;
  EngInt32 multisample_type;
  EngInt32 multisample_quality;
};
typedef void (*ENG_WINDOW_RES_CHANGE_DONE_CB)(void* context);

// Limits recorded by RestrictResizing (not applied on this platform).
struct EngWindowRestrictInfo {
  EngInt32 min_width;
  EngInt32 min_height;
  float min_aspect;
  float max_aspect;
};

// The platform part of the window, kept by the back end.
struct EngWindowPlatformPart {
  // Top-left of the window's content on its screen; 0, 0 in full screen.
  EngInt32 corner_x;
  EngInt32 corner_y;
  // The pointer's last place in window pixels, as the window's events and
  // the cursor warps tell it.
  EngInt32 last_mouse_x;
  EngInt32 last_mouse_y;
  // 1 while the window is in the full-screen mode entered by the back end.
  char view_in_full_screen;
  // 15 (titled, closable, minimisable, resizable) windowed, 0 full screen.
  EngUInt64 style_mask;
};

// The platform half of the window. Each operation may be null; the engine
// window then does without it.
struct EngWindowBackend {
  // Called at the end of the constructor (clears the platform part).
  void (*construct)(EngWindow* window);
  // Makes the platform window from the parameters and updates the window
  // variables with its mode; 1 ok, 0 failed.
  char (*create)(EngWindow* window, EngCreateWindowParms* parms);
  // Closes the platform window.
  void (*destroy)(EngWindow* window);
  // One pass of the event pump (once per main-loop pass).
  char (*events_run_loop)(EngWindow* window);
  // One pass of the event pump for the engine's own sleeps; negative ends
  // the sleep.
  char (*process_messages)(EngWindow* window);
  // Discards pending input.
  char (*events_clear_input)(EngWindow* window);
  // Shows (1) or hides (0) the system cursor.
  void (*show_cursor)(EngWindow* window, char show);
  // Reshapes the existing platform window for the parameters' mode and size
  // (a full-screen toggle or resolution change), then updates the window
  // variables and the corner; 1 ok, 0 failed.
  char (*recreate)(EngWindow* window, EngCreateWindowParms* parms);
  // Adjusts a wanted mode to the display: windowed fills bits and refresh
  // rate; full screen replaces width, height, bits and refresh rate by the
  // closest available mode. 0 when the display offers no modes.
  char (*adjust_mode)(EngWindow* window, char windowed, int* width, int* height, int* bits, int* refresh);
  // Recomputes the content corner and the last mouse position.
  void (*update_corner)(EngWindow* window);
  // The content position on the screen in windowed mode; 0 otherwise.
  char (*get_window_pos)(EngWindow* window, int* x, int* y);
  // Warps the cursor to window pixels and reports the move as input.
  void (*set_cursor_pos)(EngWindow* window, int x, int y);
  // The cursor position in window pixels (either output may be null).
  void (*get_cursor_pos)(EngWindow* window, int* x, int* y);
  // Shows or hides, minimises or restores the window.
  void (*show)(EngWindow* window, char show);
  void (*minimize)(EngWindow* window, char minimise);
  // Sets the content size in windowed mode; 1 ok, 0 failed.
  char (*set_client_size)(EngWindow* window, int width, int height);
};

extern EngWindowBackend eng_window_backend;
void EngWindowInstallBackend(const EngWindowBackend* backend);

// Platform event delivery while no window exists (also installed by the
// platform layer): delivers the pending events once.
extern void (*eng_window_events_process_any_existing)(char wait);

class EngWindow {
 public:
  EngWindow(EngProgram* program, const char* title);
  ~EngWindow();

  // ---- Life ----
  char Create(EngCreateWindowParms* parms);
  void Destroy();

  // ---- Graphics device ----
  char CreateGraphicsDevice();
  char DoCreateGraphicsDevice(char create_device);
  void DestroyGraphicsDevice();
  void DoDestroyGraphicsDevice(char destroy_device);
  char DoRecreateDevice(int device_type);
  char RecreateDevice();
  char ChangeDeviceType(int device_type);
  void RecreateDeviceOnNextTick() { recreate_on_next_tick = 1; }

  // ---- Window variables and events ----
  void UpdateWindowVariables();
  void UpdateWindowVariables(char windowed, int width, int height, int bits, int refresh);
  void DisableWidescreenOrNarrowscreenCalculations(char widescreen, char narrowscreen);
  char GetWindowEvents();
  char ProcessMessages();
  char EventsClearInput();
  void WindowResized(int width, int height);
  char GetWindowPos(int* x, int* y);

  // ---- Cursor (nothing happens until the platform window exists) ----
  void SetCursorPos(int x, int y);
  void SetCursorPosRatioed(float x, float y);
  void GetCursorPos(int* x, int* y);
  void GetCursorPosRatioed(float* x, float* y);
  void GetCursorPosRatioedForOrientation(float* x, float* y);
  void TurnOnCursor();
  void TurnOffCursor();
  char IsCursorShown() const { return cursor_shown; }

  // ---- Display mode ----
  void SetVarsForFullscreenModeToggle(int win_width, int win_height, int win_bits, int win_refresh, int win_x,
                                      int win_y, int fs_width, int fs_height, int fs_bits, int fs_refresh);
  // The ten toggle targets in the order of SetVarsForFullscreenModeToggle.
  const EngInt32* GetToggleTargets() const { return toggle_targets; }
  char ToggleFullscreenMode(char force_windowed);
  void ChangeDeviceResolutionOnNextTick(const EngWindowResChangeSettings* settings, ENG_WINDOW_RES_CHANGE_DONE_CB cb,
                                        void* context);
  char DoChangeResolution();
  char PrepareDisplayForFullscreenOrWindowed(char windowed, int width, int height, int bits, int refresh);
  void RestoreDisplayAfterFullscreenOrWindowed(char windowed);

  // ---- Further operations ----
  void SetTitle(const char* title);
  const char* GetTitle() const { return title; }
  void Show(char show);
  void Minimize(char minimise);
  char SetWindowClientSize(int width, int height);
  void RestrictResizing(char restrict_resizing, const EngWindowRestrictInfo* info);
  const EngWindowRestrictInfo* GetResizeRestriction() const { return &restrict_info; }
  char IsResizingRestricted() const { return restrict_resizing; }
  void GotMinimizedMsg(char minimised);
  void GotActiveMsg(char active);
  char IsMinimized() const { return minimised; }
  char IsActive() const { return active; }
  char IsShown() const { return shown; }
  void SetShown(char is_shown) { shown = is_shown; }
  char WantsDoubleClicks() const { return double_clicks; }

  // ---- State ----
  EngDevice* GetDevice() const { return device; }
  EngProgram* GetProgram() const { return program; }
  char IsPlatformWindowCreated() const { return platform_window_created; }
  void SetPlatformWindowCreated(char created) { platform_window_created = created; }
  void SetChangingDisplay(char changing) { changing_display = changing; }
  char IsChangingDisplay() const { return changing_display; }
  char IsRecreatingDevice() const { return recreating_device; }
  char IsChangePending() const { return change_pending; }
  char IsRecreateOnNextTickSet() const { return recreate_on_next_tick; }
  const EngCreateWindowParms* GetParms() const { return &parms; }
  EngCreateWindowParms* GetParmsForBackend() { return &parms; }
  EngWindowPlatformPart* GetPlatformPart() { return &platform; }

  // ---- Platform half (Engine/LINUX) ----
  void OnCreate_LINUX();
  void OnDestroy_LINUX();
  char Create_LINUX(EngCreateWindowParms parms_in);
  char DoCreateWindow_LINUX(EngCreateWindowParms parms_in, char recreate);
  char RecreateWindow_LINUX(char force_windowed);
  void UpdateWindowCorner_LINUX();
  void WindowWasResized_LINUX();
  void WindowWasMoved_LINUX();
  void AppDidEnterFullScreen_LINUX();
  void AppDidExitFullScreen_LINUX();
  char ProcessMessages_LINUX();
  void UpdateTitle_LINUX() {}
  void SetCursorPos_LINUX(int x, int y);
  void SetCursorPosRatioed_LINUX(float x, float y);
  void GetCursorPos_LINUX(int* x, int* y);
  void TurnOnCursor_LINUX();
  void TurnOffCursor_LINUX();
  char GetWindowPos_LINUX(int* x, int* y);
  void Show_LINUX(char show);
  void Minimize_LINUX(char minimise);
  char SetWindowClientSize_LINUX(int width, int height);
  // The pointer moved to a point of the window (pixels from its top left):
  // it is recorded as the pointer's place and given to the program as a
  // move (in full screen, in the frame).
  char HandleMouseMoveEvent_LINUX(int x, int y);
  char GetCurrentMouseLocation_LINUX(float* x, float* y);

 private:
  // Steps 6 to 8 of a display change: adjust the mode, reshape the window,
  // create the device. 1 ok, 0 failed (logged).
  char ApplyDisplayChange(const char* func);
  char RecoverPreviousMode(const EngCreateWindowParms* old, const char* func);
  EngCreateWindowParms CurrentModeToGoBackTo();

  EngProgram* program;
  char title[255];
  char active;
  char recreating_device;
  char recreate_on_next_tick;
  char changing_display;
  EngInt32 toggle_targets[10];
  char disable_widescreen;
  char disable_narrowscreen;
  char cursor_shown;
  char shown;
  char double_clicks;
  char restrict_resizing;
  EngWindowRestrictInfo restrict_info;
  EngWindowResChangeSettings pending_change;
  char change_pending;
  ENG_WINDOW_RES_CHANGE_DONE_CB change_done_cb;
  void* change_done_context;
  EngDevice* device;
  char minimised;
  EngWindowPlatformPart platform;
  char platform_window_created;
  EngCreateWindowParms parms;
};

// Window variables, read by every drawing module.
extern int eng_main_window_width;
extern int eng_main_window_height;
extern char eng_main_window_windowed;
extern int eng_main_window_bitdepth;
extern int eng_main_window_frequency_GL;
extern int eng_main_window_aa_GL;
extern int eng_main_window_ms_type_DX;
extern int eng_main_window_ms_quality_DX;
extern int eng_main_window_vsync_type;
extern float eng_main_window_x_ratio;
extern float eng_main_window_y_ratio;
extern float eng_main_window_x_ratio_inv;
extern float eng_main_window_y_ratio_inv;
extern float eng_main_window_x_widescreen_ratio;
extern float eng_main_window_y_narrowscreen_ratio;
extern EngWindow* eng_main_window;
extern EngUInt8 eng_key_down[256];

// The derived window variables for a size, without touching the globals
// (the rule UpdateWindowVariables applies).
struct EngWindowRatios {
  float x_ratio;
  float y_ratio;
  float x_ratio_inv;
  float y_ratio_inv;
  float x_widescreen_ratio;
  float y_narrowscreen_ratio;
  EngOrientation orientation;
};
EngWindowRatios EngWindowComputeRatios(int width, int height, char disable_widescreen, char disable_narrowscreen,
                                       char mobile_layout);

#endif
