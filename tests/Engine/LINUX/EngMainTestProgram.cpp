// A program that starts like the game: its main returns EngMain_LINUX's
// status. The game is the recording test game; what it does is chosen on the
// command line:
//   eng_main_test_program <what> <trace file> <log file>
// with <what> one of: quiet-init (InitCB stops quietly), failing-init
// (InitCB fails), quiet-window (PreCreateWindowCB stops quietly),
// failing-device (PostDeviceInitCB fails), run (runs until it is ended),
// lights (spoils the light records before the device exists, traces them as
// the first tick finds them ("lights:..."), then closes).
// Every callback, input ("input:type,p1,p2"), activation ("activated:0/1"),
// popup ("popup:title|message") and the window's state when the device is
// about to be made ("window:shown" / "window:hidden") go to the trace file.
#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "EngDebug.h"
#include "EngLights.h"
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

// The light records and OpenGL's local-viewer model, as one trace line.
static std::string LightsLine() {
  std::ostringstream line;
  line << "lights:";
  // (+ 0.0f: a zero is written as 0 whatever its sign.)
  for (float v : elgl_directional_light.pos) line << v + 0.0f << ",";
  for (float v : elgl_directional_light.diffuse) line << v + 0.0f << ",";
  for (const _EngLightsPointInfo& p : elgl_point_lights) {
    for (float v : p.pos) line << v + 0.0f << ",";
    line << p.attenuation[0] << ",";
  }
  GLint local_viewer = -1;
  glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local_viewer);
  line << "local viewer " << local_viewer;
  return line.str();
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
  } else if (what == "lights") {
    // Nothing is installed here: what the records hold at the first tick
    // comes from the device's reset as start-up set it up.
    test_game.on_init = [] {
      elgl_directional_light.pos[1] = 99;
      elgl_directional_light.diffuse[0] = 99;
      elgl_point_lights[1].pos[0] = 99;
      elgl_point_lights[1].attenuation[0] = 99;
      elgl_use_local_specular_view_model = 1;
      return static_cast<char>(1);
    };
    test_game.ticks_before_close = 1;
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
  test_game.on_tick = [what] {
    if (test_tick_count == 1) TestTrace("running");
    if (test_tick_count == 1 && what == "lights") TestTrace(LightsLine());
  };
  EngMain_SetLaunchedHookForTests_LINUX(Launched);
  return EngMain_LINUX(argc, argv);
}
