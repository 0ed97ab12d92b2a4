// The engine window's platform-neutral half: the window variables, the
// creation and destruction of the window and of its graphics device with the
// program's callbacks in their fixed order, re-creation on resize, the
// full-screen toggle and resolution changes, and the cursor.
#include "EngWindow.h"

#include <cstring>
#include <initializer_list>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngOrientation.h"
#include "EngProgram.h"
#include "EngWhichDevice.h"

// Holds the main window's size, ratio and mode globals and drives the window's life through an
// installed table of platform operations. Create makes the platform window, CreateGraphicsDevice
// then builds the device and the program's graphics objects, and Destroy takes them down in
// reverse. Resizes, device type changes and display changes tear the device down and build it
// again, while recreating_device or changing_display makes the window ignore minimise and
// activation messages. GetWindowEvents carries out work put off to the next tick before it runs
// the platform's event loop.
int eng_main_window_width = 640;
int eng_main_window_height = 480;
char eng_main_window_windowed = 1;
int eng_main_window_bitdepth = 0;
int eng_main_window_frequency_GL = 0;
int eng_main_window_aa_GL = 0;
int eng_main_window_ms_type_DX = 0;
int eng_main_window_ms_quality_DX = 0;
int eng_main_window_vsync_type = 0;
float eng_main_window_x_ratio = 1.0f;
float eng_main_window_y_ratio = 1.0f;
float eng_main_window_x_ratio_inv = 1.0f;
float eng_main_window_y_ratio_inv = 1.0f;
float eng_main_window_x_widescreen_ratio = 1.0f;
float eng_main_window_y_narrowscreen_ratio = 1.0f;
EngWindow* eng_main_window = nullptr;
EngUInt8 eng_key_down[256];

EngWindowBackend eng_window_backend = {};
void (*eng_window_events_process_any_existing)(char wait) = nullptr;

// The table is copied, so the caller's own may go away afterwards. The EngWindow constructor
// already calls construct, so a back end installed later misses that call for windows that exist
// by then.
void EngWindowInstallBackend(const EngWindowBackend* backend) {
  if (backend) {
    eng_window_backend = *backend;
  } else {
    eng_window_backend = EngWindowBackend{};
  }
}

void EngWindowSetDefaultParms(EngCreateWindowParms* parms) {
  // Fields not named below stay 0, among them the anti-aliasing and multisample settings. The
  // whole structure is overwritten, so a caller's own values have to be set after this call.
  memset(parms, 0, sizeof(*parms));
  parms->x = -1;
  parms->y = -1;
  parms->width = 1024;
  parms->height = 768;
  parms->bits_per_pixel = 32;
  parms->windowed = 1;
  parms->refresh_rate = 60;
  EngSafeStrcpy(parms->window_class_name, "EngineClass", sizeof(parms->window_class_name));
}

// ---- Window variables ----------------------------------------------------

EngWindowRatios EngWindowComputeRatios(int width, int height, char disable_widescreen, char disable_narrowscreen,
                                       char mobile_layout) {
  EngWindowRatios r;
  // Sizes below 1 count as 1, since both values are used as divisors.
  float w = static_cast<float>(width < 1 ? 1 : width);
  float h = static_cast<float>(height < 1 ? 1 : height);
  // Pixels per unit of the virtual screen: 1920 x 1080 gives 3 and 2.25. The inverses turn pixels
  // back into units.
  r.x_ratio = w / 640.0f;
  r.y_ratio = h / 480.0f;
  r.x_ratio_inv = 640.0f / w;
  r.y_ratio_inv = 480.0f / h;
  if (disable_widescreen) {
    r.x_widescreen_ratio = 1.0f;
  } else {
    // 1920 x 1080 gives 0.5625 * 1.3333334, about 0.75. A window of 4:3 or narrower is capped at
    // 1, so the factor can shrink things but not stretch them.
    float f = (h / w) * 1.3333334f;
    r.x_widescreen_ratio = f < 1.0f ? f : 1.0f;
  }
  // A square window counts as landscape.
  r.orientation = h > w ? ENG_ORIENTATION_PORTRAIT : ENG_ORIENTATION_LANDSCAPE_LEFT;
  if (disable_narrowscreen) {
    r.y_narrowscreen_ratio = 1.0f;
  } else {
    float n = w / h;
    if (n > 1.0f) n = 1.0f;
    // On a mobile layout 480 x 960 gives 0.5, then about 0.67, which is kept; 600 x 1000 gives
    // 0.6, then 0.8, which is not below 0.75 and so becomes 1. On the desktop the plain width over
    // height is used.
    if (mobile_layout) {
      float m = n * 1.3333334f;
      n = m < 0.75f ? m : 1.0f;
    }
    r.y_narrowscreen_ratio = n;
  }
  return r;
}

// The -1 values keep the stored size and mode, so this only recomputes what is derived from them.
// It is needed after a change of the device kind or of the two disable flags.
void EngWindow::UpdateWindowVariables() { UpdateWindowVariables(-1, -1, -1, -1, -1); }

void EngWindow::UpdateWindowVariables(char windowed, int width, int height, int bits, int refresh) {
  // A windowed value other than 0 or 1, or a number of 0 or less, leaves the stored value as it
  // is.
  if (windowed == 0 || windowed == 1) eng_main_window_windowed = windowed;
  if (width > 0) eng_main_window_width = width;
  if (height > 0) eng_main_window_height = height;
  if (bits > 0) eng_main_window_bitdepth = bits;
  if (refresh > 0) eng_main_window_frequency_GL = refresh;
  if (eng_main_window_width < 1) eng_main_window_width = 1;
  if (eng_main_window_height < 1) eng_main_window_height = 1;

  EngWindowRatios r = EngWindowComputeRatios(eng_main_window_width, eng_main_window_height, disable_widescreen,
                                             disable_narrowscreen, IS_DESKTOP() ? 0 : 1);
  eng_main_window_x_ratio = r.x_ratio;
  eng_main_window_y_ratio = r.y_ratio;
  eng_main_window_x_ratio_inv = r.x_ratio_inv;
  eng_main_window_y_ratio_inv = r.y_ratio_inv;
  eng_main_window_x_widescreen_ratio = r.x_widescreen_ratio;
  EngMainSetOrientation(r.orientation);
  eng_main_window_y_narrowscreen_ratio = r.y_narrowscreen_ratio;
  // Comes last, so the globals already hold the new size and ratios when the device is told.
  if (device) EngDeviceHooksSetFullViewportSize(device);
}

// The program hears of a change of orientation since `before`.
static void EngWindowReportOrientationChange(EngProgram* program, EngOrientation before) {
  EngOrientation after = EngMainGetOrientation();
  if (after != before && program) program->OrientationChangedCB(after);
}

void EngWindow::DisableWidescreenOrNarrowscreenCalculations(char widescreen, char narrowscreen) {
  disable_widescreen = widescreen;
  disable_narrowscreen = narrowscreen;
  UpdateWindowVariables();
}

// ---- Construction and life -----------------------------------------------

EngWindow::EngWindow(EngProgram* program_in, const char* title_in)
    : program(program_in),
      title{},
      active(1),
      recreating_device(0),
      recreate_on_next_tick(0),
      changing_display(0),
      toggle_targets{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      disable_widescreen(0),
      disable_narrowscreen(0),
      cursor_shown(1),
      shown(0),
      double_clicks(0),
      restrict_resizing(0),
      restrict_info{},
      pending_change{},
      change_pending(0),
      change_done_cb(nullptr),
      change_done_context(nullptr),
      device(nullptr),
      minimised(0),
      platform{},
      platform_window_created(0) {
  EngSafeStrcpy(title, title_in ? title_in : "", sizeof(title));
  EngWindowSetDefaultParms(&parms);
  // The key table is shared by the whole program, so building a window also forgets keys held down
  // in an earlier one.
  memset(eng_key_down, 0, sizeof(eng_key_down));
  if (eng_window_backend.construct) eng_window_backend.construct(this);
}

// May still run the program's device exit callbacks, so the program object has to be usable at
// this point.
EngWindow::~EngWindow() { Destroy(); }

char EngWindow::Create(EngCreateWindowParms* in_parms) {
  if (!program) return 0;
  // The answer decides how Create goes on: 0 is a reported failure, a negative value is handed to
  // the caller without a report, and a positive one continues.
  char result = program->PreCreateWindowCB(in_parms);
  if (result == 0) {
    DebugErrorAlt(ENG_FUNC, "PreCreateWindowCB() failed");
    return 0;
  }
  if (result < 0) return result;

  // The back end gets a copy, while parms is filled from in_parms further down, so what the back
  // end changes in its copy does not reach parms.
  EngCreateWindowParms copy = *in_parms;
  if (!eng_window_backend.create) {
    DebugErrorAlt(ENG_FUNC, "No window back end");
    return 0;
  }
  if (!eng_window_backend.create(this, &copy)) return 0;
  platform_window_created = 1;

  shown = 1;
  parms = *in_parms;
  eng_main_window_aa_GL = parms.anti_aliasing;
  eng_main_window_ms_type_DX = parms.multisample_type;
  eng_main_window_ms_quality_DX = parms.multisample_quality;
  // Reached only on success, so a failed Create leaves an earlier main window in place.
  eng_main_window = this;
  double_clicks = parms.double_clicks;
  return 1;
}

void EngWindow::Destroy() {
  // The device goes before the platform window it was made for. A second call finds no device and
  // no platform window left, which lets the destructor follow an explicit Destroy.
  DestroyGraphicsDevice();
  if (platform_window_created) {
    if (eng_window_backend.destroy) eng_window_backend.destroy(this);
    platform_window_created = 0;
  }
  if (eng_main_window == this) eng_main_window = nullptr;
}

// ---- Graphics device -----------------------------------------------------

char EngWindow::CreateGraphicsDevice() {
  if (!program) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // In a display change the program is already initialised, so its init callbacks are skipped; the
  // graphics-object callbacks in DoCreateGraphicsDevice still run.
  if (!changing_display) {
    char result = program->PreDeviceInitCB();
    if (result == 0) DebugErrorAlt(ENG_FUNC, "PreDeviceInitCB() failed");
    if (result < 1) return 0;
  }
  // An existing device object is used again. After a failure below it stays in device, created or
  // not, and RecoverPreviousMode deals with both cases.
  if (!device) device = EngDeviceHooksNew(this);
  if (!DoCreateGraphicsDevice(1)) {
    DebugErrorAlt(ENG_FUNC, "DoCreateGraphicsDevice() failed");
    return 0;
  }
  if (!changing_display) {
    char result = program->PostDeviceInitCB();
    if (result > 0) {
      program->MarkDeviceInitialised();
      return 1;
    }
    if (result == 0) DebugErrorAlt(ENG_FUNC, "PostDeviceInitCB() failed");
    return 0;
  }
  return 1;
}

char EngWindow::DoCreateGraphicsDevice(char create_device) {
  if (!device) {
    DebugErrorAlt(ENG_FUNC, "No device");
    return 0;
  }
  // With create_device 0 the present device is kept and only the callbacks that build the graphics
  // objects run.
  if (create_device) {
    if (EngDeviceHooksIsCreated(device)) {
      // Counts as success, but the graphics-object callbacks are not run again.
      DebugErrorAlt(ENG_FUNC, "Device already created");
      return 1;
    }
    if (!EngDeviceHooksCreate(device, eng_main_window_windowed, eng_main_window_width, eng_main_window_height,
                              eng_main_window_bitdepth, eng_main_window_frequency_GL)) {
      return 0;
    }
    // Set before the callbacks, so that code run by them finds the new device here. If one of them
    // fails, 0 is returned with the device still created.
    eng_main_device = device;
  } else if (!eng_main_device) {
    DebugErrorAlt(ENG_FUNC, "No device.");
    return 0;
  }

  char result = program->PreCreateGraphicsObjectsCB();
  if (result == 0) DebugErrorAlt(ENG_FUNC, "PreCreateGraphicsObjectsCB() failed");
  if (result < 1) return 0;
  if (program->CreateGraphicsObjectsCB() == 0) {
    DebugErrorAlt(ENG_FUNC, "CreateGraphicsObjectsCB() failed");
    return 0;
  }
  result = program->PostCreateGraphicsObjectsCB();
  if (result == 0) DebugErrorAlt(ENG_FUNC, "PostCreateGraphicsObjectsCB() failed");
  if (result < 1) return 0;
  if (create_device) program->DeviceJustBeenCreated();
  program->WindowResizedCB();
  return 1;
}

void EngWindow::DestroyGraphicsDevice() {
  if (!program || !device) return;
  // The exit callbacks are the counterpart of the init callbacks in CreateGraphicsDevice, and are
  // left out in a display change in the same way.
  if (!changing_display) program->PreDeviceExitCB();
  DoDestroyGraphicsDevice(1);
  EngDevice* old = device;
  // Cleared before the deletion, so nothing can reach the dying device through this window.
  device = nullptr;
  EngDeviceHooksDelete(old);
  if (!changing_display) program->PostDeviceExitCB();
}

void EngWindow::DoDestroyGraphicsDevice(char destroy_device) {
  if (!device) {
    DebugErrorAlt(ENG_FUNC, "No device");
    return;
  }
  // The graphics objects are released while the device still exists, because OpenGL objects cannot
  // be deleted once their context is gone. The last callback runs after the device went.
  EngDeviceHooksGoingToBeDestroyed(device);
  program->DeviceAboutToBeDestroyed();
  program->PreDestroyGraphicsDeviceCB();
  program->DestroyGraphicsObjectsCB();
  if (destroy_device) {
    EngDeviceHooksDestroy(device);
    if (eng_main_device == device) eng_main_device = nullptr;
  }
  program->PostDestroyGraphicsObjectsCB();
}

char EngWindow::DoRecreateDevice(int device_type) {
  if (!device) {
    DebugErrorAlt(ENG_FUNC, "No device");
    return 0;
  }
  // A device object that exists but is not created skips the teardown and goes straight to
  // creation.
  if (EngDeviceHooksIsCreated(device)) {
    recreating_device = 1;
    DoDestroyGraphicsDevice(1);
    RestoreDisplayAfterFullscreenOrWindowed(-1);
  }
  // Changed only after the teardown: EngTriangleList::Destroy goes by this type and would do
  // nothing if it no longer said OpenGL.
  eng_main_device_type = static_cast<EngDeviceType>(device_type);
  if (!PrepareDisplayForFullscreenOrWindowed(-1, -1, -1, -1, -1)) DebugErrorAlt(ENG_FUNC, "Could not prepare mode");
  char ok = DoCreateGraphicsDevice(1);
  if (!ok) DebugErrorAlt(ENG_FUNC, "Could not re-create graphics device and/or objects");
  // Cleared before the result is looked at, since a flag left at 1 would make the window ignore
  // all later minimise and activation messages.
  recreating_device = 0;
  if (!ok) return 0;
  UpdateWindowVariables();
  return 1;
}

char EngWindow::RecreateDevice() { return DoRecreateDevice(eng_main_device_type); }

char EngWindow::ChangeDeviceType(int device_type) {
  // Asking for the present type succeeds without a rebuild; RecreateDevice is the way to force
  // one.
  if (device_type == static_cast<int>(eng_main_device_type)) return 1;
  return DoRecreateDevice(device_type);
}

// ---- Events --------------------------------------------------------------

char EngWindow::GetWindowEvents() {
  // A due re-creation goes first, and a pending resolution change then waits for the next call.
  if (recreate_on_next_tick) {
    recreate_on_next_tick = 0;
    DoRecreateDevice(eng_main_device_type);
  } else if (change_pending) {
    change_pending = 0;
    // Taken into locals and cleared first: DoChangeResolution can end with this window deleted,
    // and the callback may ask for another change, which must not be wiped afterwards.
    ENG_WINDOW_RES_CHANGE_DONE_CB cb = change_done_cb;
    void* context = change_done_context;
    change_done_cb = nullptr;
    change_done_context = nullptr;
    EngProgram* owner = program;
    DoChangeResolution();
    // Also runs after a failed change, and is not told the result.
    if (cb) cb(context);
    // A change that could not be undone ends the program, which deletes
    // this window: nothing of it may be touched then.
    if (owner && eng_main_program != owner) return 1;
  }
  if (eng_window_backend.events_run_loop) eng_window_backend.events_run_loop(this);
  return 1;
}

char EngWindow::ProcessMessages() {
  if (!platform_window_created || !eng_window_backend.process_messages) return 0;
  return eng_window_backend.process_messages(this);
}

char EngWindow::EventsClearInput() {
  if (!eng_window_backend.events_clear_input) return 0;
  return eng_window_backend.events_clear_input(this);
}

void EngWindow::WindowResized(int width, int height) {
  // Read first, because UpdateWindowVariables sets the orientation from the new size. That call in
  // turn comes before the re-creation, which takes the device's size from the globals.
  EngOrientation before = EngMainGetOrientation();
  UpdateWindowVariables(-1, width, height, -1, -1);
  DoRecreateDevice(eng_main_device_type);
  if (device) EngDeviceHooksWindowResized(device);
  if (program) program->WindowResized();
  EngWindowReportOrientationChange(program, before);
}

char EngWindow::GetWindowPos(int* x, int* y) {
  if (!eng_main_window_windowed) {
    DebugErrorAlt(ENG_FUNC, "Not running in windowed mode");
    // Failure still fills in 0, 0, so a caller that ignores the result does not read unset values.
    if (x) *x = 0;
    if (y) *y = 0;
    return 0;
  }
  if (!eng_window_backend.get_window_pos) {
    if (x) *x = 0;
    if (y) *y = 0;
    return 0;
  }
  return eng_window_backend.get_window_pos(this, x, y);
}

// ---- Cursor --------------------------------------------------------------

void EngWindow::SetCursorPos(int x, int y) {
  if (!platform_window_created) return;
  if (eng_window_backend.set_cursor_pos) eng_window_backend.set_cursor_pos(this, x, y);
}

void EngWindow::SetCursorPosRatioed(float x, float y) {
  if (!platform_window_created) return;
  // With a window 1920 pixels wide, x = 320 gives 1920 * 320 / 640 = 960. The conversion to int
  // below cuts off fractions.
  float px = static_cast<float>(eng_main_window_width) * x / 640.0f;
  float py = static_cast<float>(eng_main_window_height) * y / 480.0f;
  SetCursorPos(static_cast<int>(px), static_cast<int>(py));
}

void EngWindow::GetCursorPos(int* x, int* y) {
  if (!platform_window_created || !eng_window_backend.get_cursor_pos) return;
  eng_window_backend.get_cursor_pos(this, x, y);
}

void EngWindow::GetCursorPosRatioed(float* x, float* y) {
  if (!platform_window_created) return;
  // These stay 0 when the back end has no cursor query, and the answer is then 0, 0. Without a
  // platform window x and y are left untouched.
  int px = 0, py = 0;
  GetCursorPos(&px, &py);
  if (x) *x = static_cast<float>(px) * eng_main_window_x_ratio_inv;
  if (y) *y = static_cast<float>(py) * eng_main_window_y_ratio_inv;
}

void EngWindow::GetCursorPosRatioedForOrientation(float* x, float* y) {
  if (!platform_window_created) return;
  int px = 0, py = 0;
  GetCursorPos(&px, &py);
  EngMainChangeMousePosRatioedForOrientation(static_cast<float>(px), static_cast<float>(py), x, y);
}

void EngWindow::TurnOnCursor() {
  // The back end is called only when the state really changes. Without a platform window
  // cursor_shown keeps its value too.
  if (!platform_window_created || cursor_shown) return;
  cursor_shown = 1;
  if (eng_window_backend.show_cursor) eng_window_backend.show_cursor(this, 1);
}

void EngWindow::TurnOffCursor() {
  if (!platform_window_created || !cursor_shown) return;
  cursor_shown = 0;
  if (eng_window_backend.show_cursor) eng_window_backend.show_cursor(this, 0);
}

// ---- Display mode ----------------------------------------------------------

void EngWindow::SetVarsForFullscreenModeToggle(int win_width, int win_height, int win_bits, int win_refresh,
                                               int win_x, int win_y, int fs_width, int fs_height, int fs_bits,
                                               int fs_refresh) {
  // Slots 0 to 5 hold the windowed width, height, bit depth, refresh rate, x and y, and slots 6 to
  // 9 the full-screen width, height, bit depth and refresh rate. ToggleFullscreenMode reads them
  // by number, so the order must match there.
  const EngInt32 values[10] = {win_width, win_height, win_bits, win_refresh, win_x,
                               win_y,     fs_width,   fs_height, fs_bits,    fs_refresh};
  memcpy(toggle_targets, values, sizeof(toggle_targets));
}

// The display's own mode is never switched on this platform.
char EngWindow::PrepareDisplayForFullscreenOrWindowed(char, int, int, int, int) { return 1; }

void EngWindow::RestoreDisplayAfterFullscreenOrWindowed(char) {}

// Steps shared by the toggle and the resolution change: fit the wanted mode
// to the display, reshape the platform window, create the device.
char EngWindow::ApplyDisplayChange(const char* func) {
  // Expects parms to hold the wanted mode, the old device to be destroyed and changing_display to
  // be 1. The back end adjusts local copies, which reach parms only if a mode was found. func is
  // the caller's signature, so errors are logged under its name.
  int width = parms.width, height = parms.height, bits = parms.bits_per_pixel, refresh = parms.refresh_rate;
  if (!eng_window_backend.adjust_mode ||
      !eng_window_backend.adjust_mode(this, parms.windowed, &width, &height, &bits, &refresh)) {
    DebugErrorAlt(func, "No modes.");
    return 0;
  }
  parms.width = width;
  parms.height = height;
  parms.bits_per_pixel = bits;
  parms.refresh_rate = refresh;
  EngCreateWindowParms copy = parms;
  if (!eng_window_backend.recreate || !eng_window_backend.recreate(this, &copy)) {
    DebugErrorAlt(func, "Could not setup the window.");
    return 0;
  }
  if (!CreateGraphicsDevice()) {
    DebugErrorAlt(func, "Could not re-create graphics device and/or objects");
    return 0;
  }
  return 1;
}

// After a failed display change: the device object left by the failed
// creation goes, then the window goes back to the mode it had and the device
// is made again. When even that fails the program cannot go on without a
// device and ends. Returns 1 when the old mode is back, 0 when the program
// was ended (this window is then deleted and must not be touched).
char EngWindow::RecoverPreviousMode(const EngCreateWindowParms* old, const char* func) {
  // changing_display is still 1 here, which keeps the program's device init and exit callbacks out
  // of both this teardown and the new creation.
  if (device) {
    if (EngDeviceHooksIsCreated(device)) {
      DestroyGraphicsDevice();
    } else {
      // Never created: no graphics objects exist for it.
      EngDevice* left = device;
      device = nullptr;
      EngDeviceHooksDelete(left);
    }
  }
  parms = *old;
  eng_main_window_aa_GL = parms.anti_aliasing;
  EngCreateWindowParms copy = *old;
  char ok = eng_window_backend.recreate && eng_window_backend.recreate(this, &copy);
  if (ok) ok = CreateGraphicsDevice();
  // Cleared before a possible forced exit, so that a device teardown from then on runs the exit
  // callbacks again.
  changing_display = 0;
  if (ok) {
    DebugErrorAlt(func, "Went back to the previous display mode");
    return 1;
  }
  EngProgram* owner = program;
  if (owner) owner->ForceExitNow("ERROR", "Could not re-create graphics device and/or objects", 0);
  return 0;
}

// The mode the window is in, for RecoverPreviousMode when a change fails; a
// windowed window that has to go back to its mode goes back to where it is.
EngCreateWindowParms EngWindow::CurrentModeToGoBackTo() {
  // The globals describe the mode in force, while parms hold what was last asked for, so the mode
  // is taken from the globals and the remaining fields from parms.
  EngCreateWindowParms old = parms;
  old.windowed = eng_main_window_windowed;
  old.width = eng_main_window_width;
  old.height = eng_main_window_height;
  old.bits_per_pixel = eng_main_window_bitdepth;
  old.refresh_rate = eng_main_window_frequency_GL;
  int x = 0, y = 0;
  if (eng_main_window_windowed && eng_window_backend.get_window_pos && eng_window_backend.get_window_pos(this, &x, &y)) {
    old.x = x;
    old.y = y;
  }
  return old;
}

char EngWindow::ToggleFullscreenMode(char force_windowed) {
  if (!device || !EngDeviceHooksIsCreated(device)) {
    DebugErrorAlt(ENG_FUNC, "Device not created");
    return 0;
  }
  // Both values are saved before anything changes: UpdateWindowVariables replaces the orientation,
  // and the steps below overwrite parms.
  EngOrientation before = EngMainGetOrientation();
  EngCreateWindowParms old = CurrentModeToGoBackTo();

  // Raised before the teardown, because DestroyGraphicsDevice would otherwise tell the program
  // that its device is going for good.
  changing_display = 1;
  DestroyGraphicsDevice();

  // With force_windowed a window that is already windowed stays so, but its device is still
  // rebuilt.
  char target = force_windowed ? 1 : (eng_main_window_windowed ? 0 : 1);
  parms.windowed = target;
  // A target of -1 keeps the present value: leaving 1920 x 1080 full screen with no targets stored
  // asks for a window of 1920 x 1080. A refresh rate of 0 is taken as a target, while a size or
  // bit depth of 0 is not.
  const EngInt32* t = toggle_targets;
  if (target) {
    parms.width = t[0] > 0 ? t[0] : eng_main_window_width;
    parms.height = t[1] > 0 ? t[1] : eng_main_window_height;
    parms.bits_per_pixel = t[2] > 0 ? t[2] : eng_main_window_bitdepth;
    parms.refresh_rate = t[3] >= 0 ? t[3] : eng_main_window_frequency_GL;
    // The two position slots are not reset after the toggle, so a stored position serves later
    // toggles too.
    parms.x = t[4] >= 0 ? t[4] : 0;
    parms.y = t[5] >= 0 ? t[5] : 0;
  } else {
    parms.width = t[6] > 0 ? t[6] : eng_main_window_width;
    parms.height = t[7] > 0 ? t[7] : eng_main_window_height;
    parms.bits_per_pixel = t[8] > 0 ? t[8] : eng_main_window_bitdepth;
    parms.refresh_rate = t[9] >= 0 ? t[9] : eng_main_window_frequency_GL;
  }
  // The stored targets serve one toggle only.
  for (int i : {0, 1, 2, 3, 6, 7, 8, 9}) toggle_targets[i] = -1;

  // A failed change goes back to the old mode; when even that fails the
  // program has ended and this window is gone.
  char ok = ApplyDisplayChange(ENG_FUNC);
  // After a recovery ok stays 0, so the caller learns that the toggle failed, and the steps below
  // run for the old mode.
  if (!ok && !RecoverPreviousMode(&old, ENG_FUNC)) return 0;
  changing_display = 0;
  UpdateWindowVariables();
  if (program) program->WindowResizedCB();
  EngWindowReportOrientationChange(program, before);
  return ok;
}

void EngWindow::ChangeDeviceResolutionOnNextTick(const EngWindowResChangeSettings* settings,
                                                 ENG_WINDOW_RES_CHANGE_DONE_CB cb, void* context) {
  // A refused request does not call cb. A second request made before the next GetWindowEvents
  // replaces the first together with its callback, which is then not called.
  if (!settings || !settings->valid) {
    DebugErrorAlt(ENG_FUNC, "Invalid parameter");
    return;
  }
  pending_change = *settings;
  change_done_cb = cb;
  change_done_context = context;
  change_pending = 1;
}

char EngWindow::DoChangeResolution() {
  if (!device || !EngDeviceHooksIsCreated(device)) {
    DebugErrorAlt(ENG_FUNC, "Device not created");
    return 0;
  }
  if (!pending_change.valid) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  // Has to come before parms is overwritten, as it supplies the fields that no global holds.
  EngCreateWindowParms old = CurrentModeToGoBackTo();

  changing_display = 1;
  DestroyGraphicsDevice();
  // This refers to pending_change itself, so every value must be read before the reset further
  // down.
  const EngWindowResChangeSettings& s = pending_change;
  parms.windowed = s.windowed;
  parms.width = s.width;
  parms.height = s.height;
  parms.bits_per_pixel = s.bits_per_pixel;
  parms.x = s.x;
  parms.y = s.y;
  parms.refresh_rate = s.refresh_rate;
  parms.anti_aliasing = s.anti_aliasing;
  parms.multisample_type = s.multisample_type;
  parms.multisample_quality = s.multisample_quality;
  eng_main_window_aa_GL = parms.anti_aliasing;
  pending_change = EngWindowResChangeSettings{};

  // A failed change goes back to the old mode; when even that fails the
  // program has ended and this window is gone.
  char ok = ApplyDisplayChange(ENG_FUNC);
  if (!ok && !RecoverPreviousMode(&old, ENG_FUNC)) return 0;
  changing_display = 0;
  UpdateWindowVariables();
  if (eng_window_backend.update_corner) eng_window_backend.update_corner(this);
  return ok;
}

// ---- Further operations ------------------------------------------------------

void EngWindow::SetTitle(const char* new_title) {
  // Null becomes an empty title. Only the stored text changes; no back-end operation is called.
  EngSafeStrcpy(title, new_title ? new_title : "", sizeof(title));
}

void EngWindow::Show(char show) {
  if (eng_window_backend.show) eng_window_backend.show(this, show);
}

void EngWindow::Minimize(char minimise) {
  if (eng_window_backend.minimize) eng_window_backend.minimize(this, minimise);
}

char EngWindow::SetWindowClientSize(int width, int height) {
  if (!eng_main_window_windowed) {
    DebugErrorAlt(ENG_FUNC, "Not windowed.");
    return 0;
  }
  if (!eng_window_backend.set_client_size) return 0;
  return eng_window_backend.set_client_size(this, width, height);
}

void EngWindow::RestrictResizing(char restrict_on, const EngWindowRestrictInfo* info) {
  restrict_resizing = restrict_on;
  // info counts only while the restriction is switched on. Switched on without it, the window gets
  // a minimum of 500 x 400 and an aspect between 1 and 2.5.
  if (!restrict_on) {
    restrict_info = EngWindowRestrictInfo{};
  } else if (info) {
    restrict_info = *info;
  } else {
    restrict_info.min_width = 500;
    restrict_info.min_height = 400;
    restrict_info.min_aspect = 1.0f;
    restrict_info.max_aspect = 2.5f;
  }
}

void EngWindow::GotMinimizedMsg(char is_minimised) {
  if (program && program->IsExiting()) return;
  // Messages that come in during a rebuild are dropped, not kept for later, so minimised does not
  // change either.
  if (recreating_device || changing_display) return;
  minimised = is_minimised;
  if (program) program->WindowWasMinimized(is_minimised);
}

void EngWindow::GotActiveMsg(char is_active) {
  if (program && program->IsExiting()) return;
  if (recreating_device || changing_display) return;
  // A repeat of the present state stops here, so the program hears of each change once.
  if (is_active == active) return;
  active = is_active;
  // Only a full-screen window gives up its device while inactive. DoDestroyGraphicsDevice is
  // called directly, so the device object stays for the later re-creation and the program's device
  // exit callbacks do not run.
  if (!eng_main_window_windowed && device) {
    if (!is_active) {
      if (EngDeviceHooksIsCreated(device)) DoDestroyGraphicsDevice(1);
      RestoreDisplayAfterFullscreenOrWindowed(0);
    } else {
      if (!PrepareDisplayForFullscreenOrWindowed(0, -1, -1, -1, -1)) {
        if (program) program->ForceExitNow("ERROR", "Could not prepare for fullscreen mode", 0);
        // The forced exit deletes this window, so its members must not be touched after it.
        return;
      }
      if (!DoCreateGraphicsDevice(1)) {
        if (program) program->ForceExitNow("ERROR", "Could not re-create graphics device and/or objects", 0);
        return;
      }
    }
  }
  if (program) program->WindowActivated(is_active);
}
