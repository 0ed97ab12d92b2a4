// The program object: callbacks, main loops, frame timing and exit.
#include "EngProgram.h"

#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"

// ---- Resources folder ----------------------------------------------------

// The folder "Resources" beside the executable.
static char GetResourcesPath_LINUX(char* path, size_t size) {
  char exe[480];
  // One byte is held back because readlink does not end the text with a zero; the line that sets
  // exe[n] needs that room.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0) {
    DebugErrorAlt(ENG_FUNC, "readlink(/proc/self/exe) failed");
    return 0;
  }
  exe[n] = 0;
  char* slash = strrchr(exe, '/');
  if (!slash) {
    DebugErrorAlt(ENG_FUNC, "No folder in executable path <%s>", exe);
    return 0;
  }
  *slash = 0;
  int written = snprintf(path, size, "%s/Resources", exe);
  // snprintf returns the length the full text would need, so a result equal to the size already
  // means that the path was cut short.
  if (written < 0 || static_cast<size_t>(written) >= size) {
    DebugErrorAlt(ENG_FUNC, "Resources path too long");
    return 0;
  }
  return 1;
}

// The engine's frame rate and the frame time that goes with it.
static void EngProgramSetFrameRate(float rate) {
  // The second variable holds seconds per frame, despite its name: a rate of 60 gives about
  // 0.0167. The rate must not be 0.
  eng_main_frame_rate = rate;
  eng_main_frames_per_second = 1.0f / rate;
}

// ---- Construction --------------------------------------------------------

EngProgram::EngProgram()
    : exiting(0),
      computer_sleeping(0),
      popup_after_exiting(0),
      main_window(nullptr),
      sleep_when_minimised(1),
      after_exit_cb(nullptr),
      constant_frame_rate(60.0f),
      minimum_sleep_steps(0),
      sleep_longer(0),
      immediate_response_to_input(1),
      adjust_frame_rate(0),
      act_now(0),
      full_loop_sleep_us(0),
      event_driven_tick_sleep_us(3000),
      pending_timer_actions(1),
      act_until_time(0),
      tick_on_action(1),
      render_on_action(1),
      act_on_mouse_moves(1),
      event_driven_full_frame_rate(60.0f),
      keep_alive_seconds(0.5f),
      callback_when_sleeping(nullptr),
      render_when_needed_frame_rate(60.0f),
      sleep_after_render_us(0),
      sleep_when_not_rendering_us(3000),
      tick_when_not_rendering(1),
      render_needed(1),
      callback_when_not_rendering(nullptr),
      resources_path{},
      main_loop_type(ENG_MAIN_LOOP_CONSTANT_FRAME_RATE),
      keep_alive_until(0),
      full_loop_last_time(0),
      full_loop_time_set(0),
      device_initialised(0) {
  EngMainClearRunEndingThroughFailure();
  eng_main_device_type = ENG_DEVICE_TYPE_GL;
  EngProgramSetFrameRate(60.0f);
  eng_main_current_time = 0.0;

  struct timeval tv;
  gettimeofday(&tv, nullptr);
  // Seeds rand from the microseconds of the clock, so runs of the program draw different
  // sequences.
  srand(static_cast<unsigned>(tv.tv_usec));

  if (!GetResourcesPath_LINUX(resources_path, sizeof(resources_path))) {
    DebugErrorAlt(ENG_FUNC, "Could not get resources path - trying default ...");
    EngSafeStrcpy(resources_path, "./Resources", sizeof(resources_path));
  }
  // The working folder becomes the resources folder, so relative file names are looked up there
  // from now on. The program does not start without it: the error is shown and the process ended.
  if (chdir(resources_path) != 0) {
    DebugErrorAlt(ENG_FUNC, "chdir to <%s> failed", resources_path);
    ForceExitNow("Error", "Fatal Internal Error 0x01 [chdir] - Linux", 0);
    EngMainEndProcess(-1);
  }
  // This pointer also serves as the sign that the program is alive. Exit and ForceExitNow clear
  // it, and the main loops stop when they find it null.
  eng_main_program = this;
}

EngProgram::~EngProgram() {
  // Does nothing when Exit or ForceExitNow has already run. Here the derived part of the object is
  // already destroyed, so the ExitCB reached through this call is the empty one of this class; a
  // program that needs its own must call Exit earlier.
  Exit(0);
  if (eng_main_program == this) eng_main_program = nullptr;
}

// ---- Base callbacks ------------------------------------------------------

char EngProgram::InitCB(int, char**) { return 1; }
char EngProgram::PreCreateWindowCB(EngCreateWindowParms*) { return 1; }
char EngProgram::PostCreateWindowCB() { return 1; }
char EngProgram::PreDeviceInitCB() { return 1; }
char EngProgram::PostDeviceInitCB() { return 1; }
char EngProgram::PreCreateGraphicsObjectsCB() { return 1; }
char EngProgram::CreateGraphicsObjectsCB() { return 1; }
char EngProgram::PostCreateGraphicsObjectsCB() { return 1; }
void EngProgram::PreDestroyGraphicsDeviceCB() {}
void EngProgram::DestroyGraphicsObjectsCB() {}
void EngProgram::PostDestroyGraphicsObjectsCB() {}
// Only DoTickAndRender looks at the result, where 0 leaves out RenderCB for that pass. DoTick and
// DoTickNoRender ignore it.
char EngProgram::TickCB() { return 1; }

EngUInt32 eng_program_ticks = 0;
void EngProgram::RenderCB() {
  if (eng_main_device) EngDeviceHooksClear(eng_main_device, 0.2f, 0.4f, 0.3f);
}
char EngProgram::InputCB(EngDesktopInputType, EngInputParm1, EngInputParm2) { return 0; }
void EngProgram::OrientationChangedCB(EngOrientation) {}
void EngProgram::ComputerSleepingCB(char) {}
void EngProgram::WindowActivatedCB(char) {}
void EngProgram::WindowWasMinimized(char) {}
void EngProgram::WindowResizedCB() {}
void EngProgram::PreDeviceExitCB() {}
void EngProgram::PostDeviceExitCB() {}
void EngProgram::ExitCB() {}

// ---- Start-up, window and device -----------------------------------------

char EngProgram::Init(void*, int argc, char** argv) {
  EngMainCheckInternals();
  main_window = nullptr;
  char result = InitCB(argc, argv);
  // A result of 0 or below from InitCB stops the start-up and is handed to the caller unchanged.
  // Signal handling is installed only after InitCB has succeeded.
  if (result <= 0) return result;
  EngMainInstallSignalHandling();
  return 1;
}

void EngProgram::SetMainLoopType(EngProgramMainLoopType type) {
  if (main_window || eng_main_device) DebugErrorAlt(ENG_FUNC, "Call this before creating a window or device");
  main_loop_type = type;
  // These two loops work from constant_frame_rate, so the frame time must match it before the
  // first tick. The event-driven and render-when-needed loops set their rate as they run, and the
  // full loop measures it.
  if (type == ENG_MAIN_LOOP_CONSTANT_FRAME_RATE || type == ENG_MAIN_LOOP_FULL_RENDER) {
    EngProgramSetFrameRate(constant_frame_rate);
  }
}

char EngProgram::SetMainDeviceType(EngDeviceType type) {
  if (main_window || eng_main_device) {
    DebugErrorAlt(ENG_FUNC, "Call this before creating a window or device.");
    return 0;
  }
  eng_main_device_type = type;
  return 1;
}

char EngProgram::CreateMainWindow(const char* title, const char*, EngCreateWindowParms* parms) {
  if (!parms) {
    DebugErrorAlt(ENG_FUNC, "No window parms");
    return 0;
  }
  if (main_window) {
    DebugErrorAlt(ENG_FUNC, "Window already created.");
    return 0;
  }
  if (eng_platform_hooks.register_power_notifications) eng_platform_hooks.register_power_notifications();
  char status = 0;
  if (DoCreateMainWindow(title, parms, &status)) return 1;
  // A negative status from the window's Create is passed on without the general message, so
  // callers can tell it from the plain failure 0.
  if (status < 0) return status;
  DebugErrorAlt(ENG_FUNC, "Could not create main window.");
  return 0;
}

EngWindow* EngProgram::DoCreateMainWindow(const char* title, EngCreateWindowParms* parms, char* status) {
  if (main_window) {
    DebugErrorAlt(ENG_FUNC, "Can only have one window at a time");
    return nullptr;
  }
  // main_window is set before Create runs, so code reached from there already finds the window.
  // When Create fails it is deleted and cleared again, and another attempt can be made.
  main_window = new EngWindow(this, title);
  char result = main_window->Create(parms);
  if (result < 1) {
    delete main_window;
    main_window = nullptr;
    if (status) *status = result;
    return nullptr;
  }
  if (status) *status = 1;
  return main_window;
}

char EngProgram::CreateMainGraphicsDevice() {
  if (!main_window) {
    DebugErrorAlt(ENG_FUNC, "No window.");
    return 0;
  }
  if (!main_window->CreateGraphicsDevice()) {
    DebugErrorAlt(ENG_FUNC, "Could not create graphics device.");
    return 0;
  }
  return 1;
}

void EngProgram::DestroyMainWindowAndDevice() {
  if (!main_window) {
    DebugErrorAlt(ENG_FUNC, "No window");
    return;
  }
  // The notifications go first, so none of them can arrive for a window that is being taken apart.
  if (eng_platform_hooks.deregister_power_notifications) eng_platform_hooks.deregister_power_notifications();
  main_window->Destroy();
  delete main_window;
  main_window = nullptr;
}

EngDevice* EngProgram::GetDevice() {
  DebugAssertAlt(main_window != nullptr, ENG_FUNC, "No window.");
  return main_window ? main_window->GetDevice() : nullptr;
}

// ---- Main loops ----------------------------------------------------------

char EngProgram::ExitingAsNoProgram(const char* text) {
  DebugInfoAlt(ENG_FUNC, "%s", text);
  // Sets the flag so that the enclosing loop ends too, and returns 0 for the caller to pass on. It
  // still writes to this object, so the object itself must outlive the loop even though
  // eng_main_program is already null.
  exiting = 1;
  return 0;
}

// A received SIGINT or SIGTERM becomes an orderly stop here, on the main
// thread. Returns 1 when the program is now exiting.
char EngProgram::CheckSignalAndExit() {
  if (!EngMainSignalReceived()) return 0;
  EngMainHandleSignalIfReceived();
  exiting = 1;
  return 1;
}

char EngProgram::RunMainLoop() {
  switch (main_loop_type) {
    case ENG_MAIN_LOOP_CONSTANT_FRAME_RATE:
      return RunConstantFrameRateLoop();
    case ENG_MAIN_LOOP_FULL_RENDER:
      return RunFullRenderLoop();
    case ENG_MAIN_LOOP_EVENT_DRIVEN:
      return RunEventDrivenLoop();
    case ENG_MAIN_LOOP_FULL:
      return RunFullLoop();
    case ENG_MAIN_LOOP_RENDER_WHEN_NEEDED:
      return RunRenderWhenNeededLoop();
  }
  return 0;
}

char EngProgram::RunConstantFrameRateLoop() {
  while (!exiting) {
    if (CheckSignalAndExit()) break;
    DoConstantFrameRateTick();
  }
  return 0;
}

// The remembered wait-step counts and the next change time of the adaptive
// frame rate; process-wide.
static int eng_program_adapt_steps[3] = {0, 0, 0};
static double eng_program_adapt_next_time = 0;

// Runs one frame: events, tick, render, then a wait until the frame's time is used up. The rate is
// read before the tick, so a change made by a callback takes effect from the next frame. At 60 the
// deadline is about 16.7 ms after the start.
char EngProgram::DoConstantFrameRateTick() {
  double start = EngMainUpdateCurrentTime();
  float rate = constant_frame_rate;

  GetEvents();
  if (!exiting && eng_main_program) {
    DoTick();
    // TickCB can end the program, through Exit for example, and rendering would then work on a
    // window that is gone.
    if (!eng_main_program) return ExitingAsNoProgram("Exiting as no eng_main_program.");
    DoRender2();
  }
  if (!eng_main_program) return ExitingAsNoProgram("Exiting as no eng_main_program.");

  double deadline = start + 1.0 / static_cast<double>(rate);
  double now = EngMainUpdateCurrentTime();
  int steps = 0;
  for (;;) {
    // Input handled by GetEvents during the wait can set act_now through
    // EventDrivenLoopDoTimerActionNow. The wait then ends at once and the next frame shows the
    // effect without waiting for the deadline.
    if (immediate_response_to_input && act_now) break;
    // A positive minimum_sleep_steps makes even a late frame sleep that many times, which leaves
    // processor time for other programs.
    if (now >= deadline && !(minimum_sleep_steps > 0 && steps < minimum_sleep_steps)) break;
    if (exiting) break;
    EngMainSleep(sleep_longer ? 0.01 : 0.001);
    if (immediate_response_to_input) GetEvents();
    CheckSignalAndExit();
    now = EngMainUpdateCurrentTime();
    steps++;
  }
  act_now = 0;

  if (adjust_frame_rate && now >= eng_program_adapt_next_time) {
    // The wait steps show how much of a frame is idle, and four samples, at least 0.1 seconds
    // apart, are added up. Samples of 10, 9, 9 and 8 give 36, and the rate rises by 3 while it is
    // below 240. A total of 20 to 35 raises it only below 120, and 3 or less lowers it by 3 while
    // it is above 60.
    int total = steps + eng_program_adapt_steps[0] + eng_program_adapt_steps[1] + eng_program_adapt_steps[2];
    eng_program_adapt_steps[0] = eng_program_adapt_steps[1];
    eng_program_adapt_steps[1] = eng_program_adapt_steps[2];
    eng_program_adapt_steps[2] = steps;
    if ((total > 35 && constant_frame_rate < 240) || (total >= 20 && total <= 35 && constant_frame_rate < 120)) {
      constant_frame_rate += 3;
    } else if (total <= 3 && constant_frame_rate > 60) {
      constant_frame_rate -= 3;
    }
    eng_program_adapt_next_time = now + 0.1;
  }

  // The measured time includes the wait, so the next tick moves things by the real length of the
  // frame before it. A length of 0 leaves the old rate, as it would mean dividing by zero.
  float frame_time = static_cast<float>(now - start);
  eng_main_frames_per_second = frame_time;
  if (frame_time > 0) eng_main_frame_rate = 1.0f / frame_time;
  return 1;
}

char EngProgram::RunFullRenderLoop() {
  double next = EngMainUpdateCurrentTime();
  while (!exiting) {
    if (CheckSignalAndExit()) break;
    double now = EngMainUpdateCurrentTime();
    // Ticks come at a fixed spacing and catch up after a slow render. At 60 a delay of 40 ms
    // brings three ticks, after which next lies at 50 ms and the loop stops. The limit of 10 lets
    // a render through even when ticks take longer than their spacing; the rest of the backlog
    // stays for the next pass.
    for (int ticks = 0; now > next && ticks < 10; ticks++) {
      GetEvents();
      if (!exiting) DoTick();
      next += eng_main_frames_per_second;
      now = EngMainUpdateCurrentTime();
    }
    if (!eng_main_program) {
      ExitingAsNoProgram("Exiting as no eng_main_program. (FullRender)");
      break;
    }
    DoRender2();
    FullLoopDoSleep();
  }
  return 0;
}

char EngProgram::RunEventDrivenLoop() {
  while (!exiting) {
    double now = EngMainUpdateCurrentTime();
    GetEvents();
    if (CheckSignalAndExit()) break;
    // Three things keep the loop working: counted actions, the short time after an action, and the
    // longer period set by EventDrivenLoopDoTimerActionsForAWhile. Without them it only fetches
    // events and sleeps.
    char acting = pending_timer_actions > 0 || keep_alive_until > now || (act_until_time != 0 && act_until_time > now);
    if (!acting) {
      if (!eng_main_program) {
        ExitingAsNoProgram("Exiting as no eng_main_program. (EventDriven B)");
        break;
      }
      if (event_driven_tick_sleep_us) EngMainSleep(event_driven_tick_sleep_us / 1000000.0);
      if (callback_when_sleeping) callback_when_sleeping();
      continue;
    }
    float rate = event_driven_full_frame_rate;
    EngProgramSetFrameRate(rate);
    if (tick_on_action) DoTick();
    if (render_on_action) DoRender2();
    if (!eng_main_program) {
      ExitingAsNoProgram("Exiting as no eng_main_program. (EventDriven)");
      break;
    }
    // The frame is timed from the start of the pass, so ticking and rendering count towards it.
    // During the longer period there is no wait here.
    if (act_until_time == 0) {
      double until = now + 1.0 / static_cast<double>(rate);
      while (!exiting && EngMainUpdateCurrentTime() < until) EngMainSleep(0.001);
    }
    double clock = EngMainUpdateCurrentTime();
    if (pending_timer_actions > 0) {
      // Each counted action keeps frames coming for keep_alive_seconds more. With 0.5 seconds at a
      // rate of 60, one key press leads to about 30 frames, so that animations it started can
      // play.
      keep_alive_until = clock + keep_alive_seconds;
      pending_timer_actions--;
    }
    if (act_until_time != 0 && clock >= act_until_time) act_until_time = 0;
  }
  return 1;
}

char EngProgram::RunFullLoop() {
  for (;;) {
    EngMainUpdateCurrentTime();
    GetEvents();
    CheckSignalAndExit();
    // The flag is tested after the events and the signal check, so a quit asked for in either of
    // them stops the loop before another tick.
    if (exiting) break;
    DoTickAndRender();
    if (!eng_main_program) {
      ExitingAsNoProgram("Exiting as no eng_main_program. (Full)");
      break;
    }
    FullLoopDoSleep();
  }
  return 1;
}

char EngProgram::RunRenderWhenNeededLoop() {
  while (!exiting) {
    EngMainUpdateCurrentTime();
    GetEvents();
    if (CheckSignalAndExit()) break;
    if (render_needed) {
      // Cleared before the tick, so a call of RenderNeeded from TickCB or RenderCB asks for
      // another frame. Clearing it afterwards would lose that request.
      render_needed = 0;
      EngProgramSetFrameRate(render_when_needed_frame_rate);
      DoTick();
      DoRender2();
      if (!eng_main_program) {
        ExitingAsNoProgram("Exiting as no eng_main_program. (RenderWhenNeeded)");
        break;
      }
      RenderWhenNeededLoopDoSleep(1);
    } else {
      if (tick_when_not_rendering) DoTick();
      if (callback_when_not_rendering) callback_when_not_rendering();
      if (!eng_main_program) {
        ExitingAsNoProgram("Exiting as no eng_main_program. (RenderWhenNeeded B)");
        break;
      }
      RenderWhenNeededLoopDoSleep(0);
    }
  }
  return 1;
}

void EngProgram::GetEvents() {
  if (exiting) return;
  if (main_window) {
    // The window fetches its own events. Without a window the platform hook is used, if one is
    // installed.
    main_window->GetWindowEvents();
  } else if (eng_window_events_process_any_existing) {
    eng_window_events_process_any_existing(0);
  }
}

// Ticks only with a device that is ready, unlike DoTickAndRender and DoTickNoRender, which call
// TickCB without one. A minimised window costs a short sleep in place of the tick.
void EngProgram::DoTick() {
  if (exiting || computer_sleeping) return;
  if (DoMinimizedSleep(1, 0)) return;
  if (!eng_main_device || !EngDeviceHooksIsReady(eng_main_device)) return;
  eng_program_ticks++;
  TickCB();
}

void EngProgram::DoRender() { DoRender2(); }

// Renders and shows one frame. The buffers are swapped here after RenderCB, so RenderCB must not
// swap them itself.
void EngProgram::DoRender2() {
  if (!eng_main_device || !EngDeviceHooksIsReady(eng_main_device)) return;
  if (computer_sleeping || exiting) return;
  if (DoMinimizedSleep(0, 1)) return;
  RenderCB();
  EngDeviceHooksSwapBuffers(eng_main_device);
  FullLoopCalcFrameRate();
}

void EngProgram::DoTickAndRender() {
  if (exiting || computer_sleeping) return;
  if (DoMinimizedSleep(1, 1)) return;
  eng_program_ticks++;
  // The swap and the frame-rate measurement below take place even when TickCB returns 0 and
  // nothing is rendered.
  if (TickCB()) RenderCB();
  if (eng_main_device) {
    EngDeviceHooksSwapBuffers(eng_main_device);
    FullLoopCalcFrameRate();
  }
}

void EngProgram::DoTickNoRender() {
  if (exiting || computer_sleeping) return;
  if (DoMinimizedSleep(1, 0)) return;
  eng_program_ticks++;
  TickCB();
  FullLoopCalcFrameRate();
}

// Returns 1 when the caller should leave out its work, after a sleep of 50 ms. The tick and the
// render each call it, so a minimised pass of a loop that does both separately takes about 100 ms.
// The two arguments are not used.
char EngProgram::DoMinimizedSleep(char, char) {
  if (!sleep_when_minimised || !main_window || !main_window->IsMinimized()) return 0;
  EngMainSleep(0.05);
  return 1;
}

void EngProgram::FullLoopCalcFrameRate() {
  if (main_loop_type != ENG_MAIN_LOOP_FULL) return;
  double now = eng_main_current_time;
  // The first call has no earlier time to measure from, so it only notes the present one and
  // leaves the frame time as it was.
  if (!full_loop_time_set) {
    full_loop_time_set = 1;
    full_loop_last_time = now;
    return;
  }
  float d = static_cast<float>(now - full_loop_last_time);
  // The clock value is renewed once per pass of the full loop, so a second call in the same pass
  // can find no difference; dividing by it would fail.
  if (d == 0) return;
  eng_main_frames_per_second = d;
  // Shorter frames add up into the next measurement.
  if (d > 0.0001f) full_loop_last_time = now;
  eng_main_frame_rate = 1.0f / d;
}

void EngProgram::QuitMainLoop() {
  DebugInfo("Exiting.");
  // Only sets the flag. The loop ends when it next tests it, and the window stays until Exit or
  // DestroyMainWindowAndDevice removes it.
  exiting = 1;
}

// ---- Ending --------------------------------------------------------------

void EngProgram::Exit(char) {
  // This makes a second call harmless, since eng_main_program is cleared further down. After
  // ForceExitNow on the main thread it is already null, so neither ExitCB nor the after-exit
  // callback runs.
  if (!eng_main_program) return;
  exiting = 1;
  if (main_window) {
    main_window->Destroy();
    delete main_window;
    main_window = nullptr;
  }
  // The window is already gone at this point, so ExitCB can free general data but must not use the
  // window. eng_main_program is still set while it runs.
  ExitCB();
  eng_main_program = nullptr;
  // An after-exit callback takes the place of the popup: when one is set, the popup below is not
  // shown.
  if (after_exit_cb) {
    after_exit_cb();
    return;
  }
  if (popup_after_exiting) {
    popup_after_exiting = 0;
    EngMiscShowPopupMessage(ENG_POPUP_NONE, nullptr, nullptr);
  }
}

void EngProgram::ForceExitNow(const char* title, const char* text, char quiet) {
  char texts_given = (title || text) ? 1 : 0;
  // The texts are stored before the thread check, so a stop asked for on another thread still has
  // them when the main thread shows the popup from Exit.
  if (texts_given) EngMiscSetPopupMessageTexts(ENG_POPUP_ERROR, title, text);
  // Only the quiet stop of a received signal is a normal end.
  if (texts_given || !quiet) EngMainNoteRunEndingThroughFailure();

  if (!EngMainIsThisTheMainThread()) {
    // Windows and devices belong to the main thread: leave the stop to it.
    DebugErrorAlt(ENG_FUNC, "Not closing down as not the main thread");
    // Setting the flag makes the main loop end in its own time. Window, device and
    // eng_main_program are left alone here, so Exit still does its full work afterwards.
    exiting = 1;
    ShowPopupAfterExiting();
    return;
  }

  exiting = 1;
  if (main_window) {
    main_window->DestroyGraphicsDevice();
    delete main_window;
    main_window = nullptr;
  }
  if (texts_given) {
    EngMiscShowPopupMessage(ENG_POPUP_NONE, nullptr, nullptr);
  } else if (!quiet) {
    EngMainShowErrorAndLogFilePopupOnExit();
  }
  // Loops that are still running see the null pointer and stop. It also makes a later Exit,
  // including the one from the destructor, return at once.
  eng_main_program = nullptr;
}

void EngProgram::ShowPopupAfterExiting() {
  if (!EngMiscArePopupMessageTextsSet()) DebugErrorAlt(ENG_FUNC, "Popup texts are not set.");
  popup_after_exiting = 1;
}

void EngProgram::SetAfterExitCB(void (*cb)()) { after_exit_cb = cb; }

// ---- Notifications -------------------------------------------------------

void EngProgram::WindowActivated(char active) {
  WindowActivatedCB(active);
  // Uncovering or resizing a window can need more than one new frame, so the event-driven loop is
  // kept working for 10 seconds. With other loop types the call does nothing.
  EventDrivenLoopDoTimerActionsForAWhile();
}

void EngProgram::WindowResized() {
  WindowResizedCB();
  EventDrivenLoopDoTimerActionsForAWhile();
}

void EngProgram::ComputerSleeping(char sleeping) {
  if (sleeping) {
    // The device goes before the callback and is made again before the callback on waking, so
    // ComputerSleepingCB finds no device with 1 and is called with 0 only after the device's
    // creation was tried. From the moment computer_sleeping is set, ticks and renders are left
    // out.
    if (main_window) main_window->DoDestroyGraphicsDevice(0);
    ComputerSleepingCB(1);
    EngMainSleep(3.0);
    computer_sleeping = 1;
  } else {
    computer_sleeping = 0;
    if (main_window) main_window->DoCreateGraphicsDevice(0);
    ComputerSleepingCB(0);
  }
}

char EngProgram::ClearInput() {
  if (!main_window) return 0;
  return main_window->EventsClearInput();
}

// ---- Loop settings -------------------------------------------------------

void EngProgram::ConstantFrameRateLoopSetConstantFrameRate(float rate) {
  if (main_loop_type != ENG_MAIN_LOOP_CONSTANT_FRAME_RATE && main_loop_type != ENG_MAIN_LOOP_FULL_RENDER) {
    DebugErrorAlt(ENG_FUNC, "Constant frame rates not setup");
    return;
  }
  // A rate of 0 or below is ignored and the old one stays, which also protects the division in
  // EngProgramSetFrameRate.
  if (rate > 0) constant_frame_rate = rate;
  EngProgramSetFrameRate(constant_frame_rate);
}

void EngProgram::ConstantFrameRateLoopSetMinimumSleepAmount(int steps) { minimum_sleep_steps = steps; }
void EngProgram::ConstantFrameRateLoopSleepLonger(char on) { sleep_longer = on; }
void EngProgram::ConstantFrameRateLoopImmediateResponseToInput(char on) { immediate_response_to_input = on; }
void EngProgram::ConstantFrameRateLoopAdjustFrameRateForHighPerformanceWithoutHogging() { adjust_frame_rate = 1; }

void EngProgram::FullLoopSetTickSleepAmount(int ms) {
  if (main_loop_type != ENG_MAIN_LOOP_FULL_RENDER && main_loop_type != ENG_MAIN_LOOP_FULL) {
    DebugErrorAlt(ENG_FUNC, "Main loop type is %d.", static_cast<int>(main_loop_type));
  }
  full_loop_sleep_us = static_cast<EngUInt32>(ms) * 1000u;
}

void EngProgram::FullLoopDoSleep() {
  if (full_loop_sleep_us) EngMainSleep(full_loop_sleep_us / 1000000.0);
}

void EngProgram::EventDrivenLoopSetTickSleepAmount(int ms) {
  // Negative values count as 0, and 0 means that an idle event-driven loop does not sleep at all
  // between looks at the events.
  event_driven_tick_sleep_us = static_cast<EngUInt32>(ms > 0 ? ms : 0) * 1000u;
}

void EngProgram::EventDrivenLoopSetFullFrameRate(float rate) { event_driven_full_frame_rate = rate > 0 ? rate : 60.0f; }

void EngProgram::EventDrivenLoopSetupDoingActionsOnKeyAndMouseEvents(char do_tick, char do_render,
                                                                     char act_on_moves) {
  // Rendering without a tick would draw the old state again, so the tick is switched on as well
  // and the wrong request logged.
  if (do_render && !do_tick) {
    DebugErrorAlt(ENG_FUNC, "do_tick must be specified also");
    do_tick = 1;
  }
  tick_on_action = do_tick;
  render_on_action = do_render;
  act_on_mouse_moves = act_on_moves;
}

void EngProgram::EventDrivenLoopSetupCallbackToCallWhenSleeping(void (*cb)()) { callback_when_sleeping = cb; }

void EngProgram::EventDrivenLoopDoTimerActionOnNextTick() {
  // The value is 2 because the pass that is now running takes one off at its end. Called from
  // TickCB, this leaves 1, and the next pass acts as well.
  if (main_loop_type == ENG_MAIN_LOOP_EVENT_DRIVEN) pending_timer_actions = 2;
}

void EngProgram::EventDrivenLoopDoTimerActionsForAWhile() {
  // A later call moves the end of the period to 10 seconds from then; it does not add up.
  // RunEventDrivenLoop sets the time back to 0 once it has passed.
  if (main_loop_type == ENG_MAIN_LOOP_EVENT_DRIVEN) act_until_time = EngMainUpdateCurrentTime() + 10.0;
}

// Called for input. The event-driven loop gets one action, except for mouse moves when those are
// switched off; the constant-rate loop has its wait cut short instead. Other loop types ignore it.
void EngProgram::EventDrivenLoopDoTimerActionNow(char mouse_move) {
  if (main_loop_type == ENG_MAIN_LOOP_EVENT_DRIVEN) {
    if (!(mouse_move && !act_on_mouse_moves)) pending_timer_actions = 1;
  } else if (main_loop_type == ENG_MAIN_LOOP_CONSTANT_FRAME_RATE) {
    if (immediate_response_to_input) act_now = 1;
  }
}

void EngProgram::EventDrivenLoopDoSleep() {
  if (main_loop_type == ENG_MAIN_LOOP_EVENT_DRIVEN && event_driven_tick_sleep_us) {
    EngMainSleep(event_driven_tick_sleep_us / 1000000.0);
  }
}

void EngProgram::SleepWhenMinimized(char on) { sleep_when_minimised = on; }

void EngProgram::RenderWhenNeededLoopSetTickSleepAmounts(int after_render_ms, int not_rendering_ms) {
  // Both times are given in milliseconds and kept in microseconds, so 3 becomes 3000. Negative
  // values count as 0, which means no sleep.
  sleep_after_render_us = static_cast<EngUInt32>(after_render_ms > 0 ? after_render_ms : 0) * 1000u;
  sleep_when_not_rendering_us = static_cast<EngUInt32>(not_rendering_ms > 0 ? not_rendering_ms : 0) * 1000u;
}

void EngProgram::RenderWhenNeededLoopCallTickCBWhenNotRendering(char on) { tick_when_not_rendering = on; }

void EngProgram::RenderWhenNeededLoopSetupCallbackToCallWhenNotRendering(void (*cb)()) {
  callback_when_not_rendering = cb;
}

void EngProgram::RenderWhenNeededLoopDoSleep(char rendered) {
  if (main_loop_type != ENG_MAIN_LOOP_RENDER_WHEN_NEEDED || !event_driven_tick_sleep_us) return;
  EngUInt32 us = rendered ? sleep_after_render_us : sleep_when_not_rendering_us;
  if (us) EngMainSleep(us / 1000000.0);
}

void EngProgram::RenderNeeded() {
  // Asks for one frame. Several calls before the next pass still give a single render, as this is
  // a flag and not a count.
  if (main_loop_type == ENG_MAIN_LOOP_RENDER_WHEN_NEEDED) render_needed = 1;
}
