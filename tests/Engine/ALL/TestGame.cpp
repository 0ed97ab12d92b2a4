/*
 * Runs the engine's start-up, main loop and shut-down against a fake window and device, and
 * records what the engine calls. TestGameReset installs the fakes and clears the shared state,
 * after which a test sets its answers and hooks in test_game. The engine comes in through the Main
 * functions, which create and delete the TestProgram; its callbacks write to test_trace and take
 * many of their answers from test_game. TestClockInstall swaps in a clock that moves only when
 * told to or when the engine sleeps. It must come after TestGameReset, which removes that clock
 * again.
 */
#include "TestGame.h"

#include <cstdio>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMisc.h"

TestGameConfig test_game;
std::vector<std::string> test_trace;
std::vector<std::string> test_popups;
int test_tick_count = 0;
int test_clock_sleeps = 0;
double test_clock_slept = 0;

void TestTrace(const std::string& entry) {
  test_trace.push_back(entry);
  if (!test_game.trace_file.empty()) {
    // Opening and closing the file for each entry gets the entry out of the process at once, so
    // the record survives even if the program ends abruptly. If the file cannot be opened, the
    // entry is still in test_trace.
    FILE* f = fopen(test_game.trace_file.c_str(), "a");
    if (f) {
      fprintf(f, "%s\n", entry.c_str());
      fclose(f);
    }
  }
}

std::vector<std::string> TestCallbacksOnly() {
  std::vector<std::string> out;
  for (const auto& e : test_trace) {
    // The colon is what marks a platform entry, so a callback name must not contain one.
    if (e.find(':') == std::string::npos) out.push_back(e);
  }
  return out;
}

class TestProgram final : public EngProgram {
 public:
  char InitCB(int, char**) override {
    TestTrace("InitCB");
    if (test_game.on_init) {
      char result = test_game.on_init();
      // Only a result below 1 counts here; after a higher one init_result still decides. The early
      // return also skips SetMainLoopType.
      if (result < 1) return result;
    }
    if (test_game.init_result > 0) SetMainLoopType(test_game.loop_type);
    return test_game.init_result;
  }
  char PreCreateWindowCB(EngCreateWindowParms*) override {
    TestTrace("PreCreateWindowCB");
    return test_game.pre_create_window_result;
  }
  char PostCreateWindowCB() override {
    TestTrace("PostCreateWindowCB");
    return 1;
  }
  char PreDeviceInitCB() override {
    TestTrace("PreDeviceInitCB");
    return test_game.pre_device_init_result;
  }
  char PostDeviceInitCB() override {
    TestTrace("PostDeviceInitCB");
    return test_game.post_device_init_result;
  }
  char PreCreateGraphicsObjectsCB() override {
    TestTrace("PreCreateGraphicsObjectsCB");
    return test_game.pre_create_objects_result;
  }
  char CreateGraphicsObjectsCB() override {
    TestTrace("CreateGraphicsObjectsCB");
    return test_game.create_objects_result;
  }
  char PostCreateGraphicsObjectsCB() override {
    TestTrace("PostCreateGraphicsObjectsCB");
    return test_game.post_create_objects_result;
  }
  void PreDestroyGraphicsDeviceCB() override { TestTrace("PreDestroyGraphicsDeviceCB"); }
  void DestroyGraphicsObjectsCB() override { TestTrace("DestroyGraphicsObjectsCB"); }
  void PostDestroyGraphicsObjectsCB() override { TestTrace("PostDestroyGraphicsObjectsCB"); }
  char TickCB() override {
    TestTrace("TickCB");
    // Counted before on_tick runs, so the hook sees the number of the current tick and can still
    // change ticks_before_close for it. With a limit of 3 the third tick asks to close; 0 and 1
    // both close on the first.
    test_tick_count++;
    if (test_game.on_tick) test_game.on_tick();
    if (test_game.ticks_before_close >= 0 && test_tick_count >= test_game.ticks_before_close) {
      EngMiscCloseProgram();
    }
    return 1;
  }
  void RenderCB() override {
    TestTrace("RenderCB");
    if (test_game.on_render) test_game.on_render();
  }
  char InputCB(EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) override {
    TestTrace("InputCB");
    if (test_game.on_input) return test_game.on_input(type, p1, p2);
    return 0;
  }
  void OrientationChangedCB(EngOrientation) override { TestTrace("OrientationChangedCB"); }
  void ComputerSleepingCB(char sleeping) override {
    TestTrace(sleeping ? "ComputerSleepingCB(1)" : "ComputerSleepingCB(0)");
  }
  void WindowActivatedCB(char active) override {
    TestTrace("WindowActivatedCB");
    if (test_game.on_window_activated) test_game.on_window_activated(active);
  }
  void WindowWasMinimized(char minimised) override {
    TestTrace("WindowWasMinimized");
    if (test_game.on_window_minimised) test_game.on_window_minimised(minimised);
  }
  void WindowResizedCB() override { TestTrace("WindowResizedCB"); }
  void PreDeviceExitCB() override {
    TestTrace("PreDeviceExitCB");
    if (test_game.on_pre_device_exit) test_game.on_pre_device_exit();
  }
  void PostDeviceExitCB() override { TestTrace("PostDeviceExitCB"); }
  void ExitCB() override { TestTrace("ExitCB"); }
};

static TestProgram* main_program = nullptr;
static EngCreateWindowParms main_parms;

// ---- The game's side of the engine ----

char MainCreateAndInitMainProgram(void* param, int argc, char** argv, int* exit_code) {
  // Init has three outcomes: above 0 the program runs, 0 is a failure that is logged and exits
  // with -1, and below 0 is a quiet exit with code 0. In the last two cases the object stays in
  // main_program until MainExitAndDeleteMainProgram runs. On success exit_code is not written.
  main_program = new TestProgram();
  char result = main_program->Init(param, argc, argv);
  if (result > 0) return 1;
  if (result == 0) {
    DebugErrorAlt(ENG_FUNC, "Init Failed");
    *exit_code = -1;
    return 0;
  }
  *exit_code = 0;
  return 0;
}

const char* MainGetGameName() { return "Quobe!"; }

EngCreateWindowParms* MainGetCreateWindowParms() { return &main_parms; }

void MainExitAndDeleteMainProgram(char) {
  // Clearing the pointer at the end makes a second call do nothing, so ExitCB is not reached twice
  // for one program.
  if (!main_program) return;
  main_program->Exit(1);
  delete main_program;
  main_program = nullptr;
}

// ---- Fake window back end ----

static char FakeWindowCreate(EngWindow*, EngCreateWindowParms* parms) {
  // Recorded before the result is looked at, so a refused attempt shows in the trace as well. The
  // main window globals change only on success.
  TestTrace("window:create");
  if (!test_game.window_create_result) return 0;
  eng_main_window_width = parms->width;
  eng_main_window_height = parms->height;
  eng_main_window_windowed = parms->windowed;
  return 1;
}
static void FakeWindowDestroy(EngWindow*) { TestTrace("window:destroy"); }
static char FakeWindowPump(EngWindow*) {
  if (test_game.on_pump) test_game.on_pump();
  return 1;
}

// ---- Fake device ----

struct FakeDevice {
  char created = 0;
};

// The engine gets a FakeDevice under the type EngDevice. The pointer is only good for handing back
// to these hooks, which cast it back; it must not be used as a real EngDevice.
static EngDevice* FakeNew(EngWindow*) { return reinterpret_cast<EngDevice*>(new FakeDevice()); }
static void FakeDelete(EngDevice* d) {
  TestTrace("device:delete");
  delete reinterpret_cast<FakeDevice*>(d);
}
static char FakeCreate(EngDevice* d, char, int, int, int, int) {
  TestTrace("device:create");
  if (!test_game.device_create_result) return 0;
  reinterpret_cast<FakeDevice*>(d)->created = 1;
  return 1;
}
static void FakeDestroy(EngDevice* d) {
  TestTrace("device:destroy");
  reinterpret_cast<FakeDevice*>(d)->created = 0;
}
static char FakeIsCreated(EngDevice* d) { return reinterpret_cast<FakeDevice*>(d)->created; }
// Kept apart from FakeIsCreated so that device_ready = 0 can play a device that exists but cannot
// be drawn to.
static char FakeIsReady(EngDevice* d) { return reinterpret_cast<FakeDevice*>(d)->created && test_game.device_ready; }
static void FakeSwap(EngDevice*) {}

static int FakePopup(int, const char* title, const char* message) {
  test_popups.push_back(std::string(title) + "|" + message);
  TestTrace("platform:popup");
  return 1;
}

// Call this first in a test, since it discards settings made in test_game before it. The hook
// structs start zeroed, so hooks not named here stay null. The sleep counters are not touched;
// TestClockInstall resets those.
void TestGameReset() {
  test_game = TestGameConfig();
  test_trace.clear();
  test_popups.clear();
  test_tick_count = 0;
  EngWindowBackend backend = {};
  backend.create = FakeWindowCreate;
  backend.destroy = FakeWindowDestroy;
  backend.events_run_loop = FakeWindowPump;
  EngWindowInstallBackend(&backend);
  EngDeviceHooks hooks = {};
  hooks.new_device = FakeNew;
  hooks.delete_device = FakeDelete;
  hooks.create = FakeCreate;
  hooks.destroy = FakeDestroy;
  hooks.is_created = FakeIsCreated;
  hooks.is_ready = FakeIsReady;
  hooks.swap_buffers = FakeSwap;
  EngDeviceInstallHooks(&hooks);
  EngPlatformHooks platform = {};
  platform.show_native_popup = FakePopup;
  EngMainInstallPlatformHooks(&platform);
  EngWindowSetDefaultParms(&main_parms);
  EngMainSetTimeSource(nullptr);
  EngMainSetSleepFunc(nullptr);
}

// ---- Fake clock ----

static long long fake_clock_us = 5000000;  // starts at 5 s: the engine's clock starts at 0

// Splits the microsecond count into whole seconds and the rest: 5250000 becomes 5 and 250000.
static void FakeTimeSource(EngInt64* seconds, EngInt32* microseconds) {
  *seconds = fake_clock_us / 1000000;
  *microseconds = static_cast<EngInt32>(fake_clock_us % 1000000);
}

// Sleeping returns at once but moves the clock, so a loop that waits for a point in time gets
// there. Calls with 0 or less are counted too, without moving the clock. Adding 0.5 rounds to the
// nearest microsecond: a sixtieth of a second becomes 16667.
static void FakeSleep(double seconds) {
  test_clock_sleeps++;
  test_clock_slept += seconds;
  if (seconds > 0) fake_clock_us += static_cast<long long>(seconds * 1000000.0 + 0.5);
}

void TestClockInstall() {
  fake_clock_us = 5000000;
  test_clock_sleeps = 0;
  test_clock_slept = 0;
  EngMainSetTimeSource(FakeTimeSource);
  EngMainSetSleepFunc(FakeSleep);
}

// Moves time without counting as a sleep, for time spent working rather than waiting.
void TestClockAdvance(double seconds) { fake_clock_us += static_cast<long long>(seconds * 1000000.0 + 0.5); }

// Asks the engine instead of reading fake_clock_us, so the result is on the engine's own scale,
// not offset by the 5 s start.
double TestClockNow() { return EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime(); }
