// The engine window: the platform-neutral half of the one main window. It
// owns the graphics device and runs its creation and destruction with the
// program's callbacks in their fixed order. Every platform action goes to the
// window back end that the platform layer installs at start-up.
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

// The platform half of the window. Each operation may be null.
struct EngWindowBackend {
  // Called by the constructor.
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

  char Create(EngCreateWindowParms* parms);
  void Destroy();

  char CreateGraphicsDevice();
  char DoCreateGraphicsDevice(char create_device);
  void DestroyGraphicsDevice();
  void DoDestroyGraphicsDevice(char destroy_device);

  char GetWindowEvents();
  char ProcessMessages();
  char EventsClearInput();

  void GotMinimizedMsg(char minimised);
  char IsMinimized() const { return minimised; }

  void TurnOnCursor();
  void TurnOffCursor();

  EngDevice* GetDevice() const { return device; }
  EngProgram* GetProgram() const { return program; }
  const char* GetTitle() const { return title; }
  char IsPlatformWindowCreated() const { return platform_window_created; }
  void SetPlatformWindowCreated(char created) { platform_window_created = created; }
  void SetChangingDisplay(char changing) { changing_display = changing; }
  char IsChangingDisplay() const { return changing_display; }
  const EngCreateWindowParms* GetParms() const { return &parms; }

 private:
  EngProgram* program;
  char title[255];
  char active;
  char recreating_device;
  char recreate_on_next_tick;
  char changing_display;
  char cursor_shown;
  char shown;
  char double_clicks;
  EngDevice* device;
  char minimised;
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
extern EngWindow* eng_main_window;
extern EngUInt8 eng_key_down[256];

#endif
