// The engine window's platform-neutral half: creation and destruction of
// the window and of its graphics device, with the program's callbacks in
// their fixed order.
#include "EngWindow.h"

#include <cstring>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngProgram.h"

int eng_main_window_width = 640;
int eng_main_window_height = 480;
char eng_main_window_windowed = 1;
int eng_main_window_bitdepth = 0;
int eng_main_window_frequency_GL = 0;
int eng_main_window_aa_GL = 0;
int eng_main_window_ms_type_DX = 0;
int eng_main_window_ms_quality_DX = 0;
EngWindow* eng_main_window = nullptr;
EngUInt8 eng_key_down[256];

EngWindowBackend eng_window_backend = {};
void (*eng_window_events_process_any_existing)(char wait) = nullptr;

void EngWindowInstallBackend(const EngWindowBackend* backend) {
  if (backend) {
    eng_window_backend = *backend;
  } else {
    eng_window_backend = EngWindowBackend{};
  }
}

void EngWindowSetDefaultParms(EngCreateWindowParms* parms) {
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

EngWindow::EngWindow(EngProgram* program_in, const char* title_in)
    : program(program_in),
      title{},
      active(1),
      recreating_device(0),
      recreate_on_next_tick(0),
      changing_display(0),
      cursor_shown(1),
      shown(0),
      double_clicks(0),
      device(nullptr),
      minimised(0),
      platform_window_created(0) {
  EngSafeStrcpy(title, title_in, sizeof(title));
  EngWindowSetDefaultParms(&parms);
  memset(eng_key_down, 0, sizeof(eng_key_down));
  if (eng_window_backend.construct) eng_window_backend.construct(this);
}

EngWindow::~EngWindow() { Destroy(); }

char EngWindow::Create(EngCreateWindowParms* in_parms) {
  if (!program) return 0;
  char result = program->PreCreateWindowCB(in_parms);
  if (result == 0) {
    DebugErrorAlt(ENG_FUNC, "PreCreateWindowCB() failed");
    return 0;
  }
  if (result < 0) return result;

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
  eng_main_window = this;
  double_clicks = parms.double_clicks;
  return 1;
}

void EngWindow::Destroy() {
  DestroyGraphicsDevice();
  if (platform_window_created) {
    if (eng_window_backend.destroy) eng_window_backend.destroy(this);
    platform_window_created = 0;
  }
  if (eng_main_window == this) eng_main_window = nullptr;
}

char EngWindow::CreateGraphicsDevice() {
  if (!program) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!changing_display) {
    char result = program->PreDeviceInitCB();
    if (result == 0) DebugErrorAlt(ENG_FUNC, "PreDeviceInitCB() failed");
    if (result < 1) return 0;
  }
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
  if (create_device) {
    if (EngDeviceHooksIsCreated(device)) {
      DebugErrorAlt(ENG_FUNC, "Device already created");
      return 1;
    }
    if (!EngDeviceHooksCreate(device, eng_main_window_windowed, eng_main_window_width, eng_main_window_height,
                              eng_main_window_bitdepth, eng_main_window_frequency_GL)) {
      return 0;
    }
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
  if (!changing_display) program->PreDeviceExitCB();
  DoDestroyGraphicsDevice(1);
  EngDevice* old = device;
  device = nullptr;
  EngDeviceHooksDelete(old);
  if (!changing_display) program->PostDeviceExitCB();
}

void EngWindow::DoDestroyGraphicsDevice(char destroy_device) {
  if (!device) {
    DebugErrorAlt(ENG_FUNC, "No device");
    return;
  }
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

char EngWindow::GetWindowEvents() {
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

void EngWindow::GotMinimizedMsg(char is_minimised) {
  if (program && program->IsExiting()) return;
  if (recreating_device || changing_display) return;
  minimised = is_minimised;
  if (program) program->WindowWasMinimized(is_minimised);
}

void EngWindow::TurnOnCursor() {
  if (!platform_window_created || cursor_shown) return;
  cursor_shown = 1;
  if (eng_window_backend.show_cursor) eng_window_backend.show_cursor(this, 1);
}

void EngWindow::TurnOffCursor() {
  if (!platform_window_created || !cursor_shown) return;
  cursor_shown = 0;
  if (eng_window_backend.show_cursor) eng_window_backend.show_cursor(this, 0);
}
