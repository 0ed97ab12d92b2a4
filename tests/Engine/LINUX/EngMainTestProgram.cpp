// A program that starts like the game: its main returns EngMain_LINUX's
// status. The game is the recording test game; what it does is chosen on the
// command line:
//   eng_main_test_program <what> <trace file> <log file>
// with <what> one of: quiet-init (InitCB stops quietly), failing-init
// (InitCB fails), quiet-window (PreCreateWindowCB stops quietly),
// failing-device (PostDeviceInitCB fails), run (runs until it is ended).
// Every callback, input ("input:type,p1,p2"), activation ("activated:0/1"),
// popup ("popup:title|message") and the window's state when the device is
// about to be made ("window:shown" / "window:hidden") go to the trace file.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMain_LINUX.h"
#include "EngWindow_LINUX.h"
#include "TestGame.h"

static char (*platform_window_created)() = nullptr;

static int RecordPopup(int, const char* title, const char* message) {
  TestTrace(std::string("popup:") + (title ? title : "") + "|" + (message ? message : ""));
  return 1;
}

static char WindowCreated() {
  char result = platform_window_created ? platform_window_created() : 0;
  SDL_Window* window = EngWindow_GetSDLWindow_LINUX();
  char shown = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
  TestTrace(shown ? "window:shown" : "window:hidden");
  return result;
}

// Launched: the platform's hooks are in; popups are recorded instead of
// shown, and the window's state is noted before the device is made.
static void Launched() {
  eng_platform_hooks.show_native_popup = RecordPopup;
  platform_window_created = eng_platform_hooks.main_window_created;
  eng_platform_hooks.main_window_created = WindowCreated;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s <what> <trace file> <log file>\n", argv[0]);
    return 3;
  }
  std::string what = argv[1];
  DebugSetLogFilename(argv[3], 1);
  TestGameReset();
  test_game.trace_file = argv[2];
  if (what == "quiet-init") {
    test_game.init_result = -1;
  } else if (what == "failing-init") {
    test_game.init_result = 0;
  } else if (what == "quiet-window") {
    test_game.pre_create_window_result = -1;
  } else if (what == "failing-device") {
    test_game.post_device_init_result = 0;
  } else if (what != "run") {
    fprintf(stderr, "unknown: %s\n", what.c_str());
    return 3;
  }
  test_game.on_input = [](EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) -> char {
    int a = type == 1 ? static_cast<int>(p1.f) : p1.i;
    int b = type == 1 ? static_cast<int>(p2.f) : p2.i;
    TestTrace("input:" + std::to_string(type) + "," + std::to_string(a) + "," + std::to_string(b));
    return 0;
  };
  test_game.on_window_activated = [](char active) { TestTrace(active ? "activated:1" : "activated:0"); };
  test_game.on_tick = [] {
    if (test_tick_count == 1) TestTrace("running");
  };
  EngMain_SetLaunchedHookForTests_LINUX(Launched);
  return EngMain_LINUX(argc, argv);
}
