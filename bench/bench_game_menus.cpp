// Prints two figures of the menu screens on the current display, with the
// game's own program object and its whole resources folder:
//   - the log viewer's reading of a 20,000-line log into its list (the
//     list panel shows it through a text callback, so filling the panel
//     costs the same for any length);
//   - one frame of the help screen's demonstration (its tick and its
//     drawing: the turret, the stage's balls, the turning special ball and
//     the effects), CPU of the whole process (with Mesa's software OpenGL
//     the drawing threads are part of the process) and wall clock.
// Run it under X (Xvfb with Mesa's software OpenGL will do).
//   bench_game_menus [frames]   (default 3600, a minute of the demonstration)
#include <GL/glew.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchGameFolders.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngWindow.h"
#include "GameTestSupport.h"
#include "HelpCC.h"
#include "LogCC.h"
#include "Main.h"
#include "QuobeScreens.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
  if (!bench::HaveDisplay("bench_game_menus")) return 1;
  const int frames = argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 3600;

  const std::string data = bench::PrepareGameFolders("bench_game_menus");
  if (data.empty()) return 1;
  gametest::WriteSettings(gametest::DataFolder(data), gametest::SettingsFile(0, 2.42f, true));

  if (!EngPlatformInstall_LINUX()) return 1;
  MainSetupMainSettings();
  int exit_code = 0;
  if (!MainCreateAndInitMainProgram(nullptr, argc, argv, &exit_code) || EngMainCreateMainWindow() != 1 ||
      eng_platform_hooks.main_window_created() != 1 || EngMainCreateMainGraphicsDevice() != 1) {
    fprintf(stderr, "the game did not start\n");
    return 1;
  }

  // The log viewer on a log of 20,000 lines of 100 characters.
  const std::string log_path = data + "/BenchLog.txt";
  {
    std::string text;
    for (int i = 0; i < LOG_MAX_LINES; i++) {
      char line[128];
      snprintf(line, sizeof(line), "%6d | (Bench) a message of the kind the game writes, with a | in it %27s\n", i,
               "padding");
      text += line;
    }
    FILE* f = fopen(log_path.c_str(), "wb");
    if (!f) return 1;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  const std::string game_log = DebugGetLogFilename();
  DebugSetLogFilename(log_path.c_str(), 0);
  LogCC* log = screens.GetLogCC();
  std::vector<double> load;
  for (int i = 0; i < 7; i++) {
    const double t = bench::Wall();
    log->LoadLogs();
    load.push_back(bench::Wall() - t);
  }
  const int lines = log->GetNumLines();
  log->Exit();
  DebugSetLogFilename(game_log.c_str(), 0);

  // The help screen's demonstration, frame after frame over its stages.
  HelpCC* help = screens.GetHelpCC();
  help->StartingCB(nullptr);
  std::vector<double> wall, cpu;
  for (int i = 0; i < frames; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    eng_main_frames_per_second = 1.0f / 60.0f;
    const double w = bench::Wall(), c = bench::ProcessCpu();
    help->TickCB();
    help->RenderCB(MWIN_RENDER_STAGE_AFTER_MAIN);
    glFinish();
    wall.push_back(bench::Wall() - w);
    cpu.push_back(bench::ProcessCpu() - c);
    eng_main_device->SwapBuffers();
  }
  const int last_stage = hc_stage;
  HelpBackCB();

  printf("menu screens (window %d x %d, OpenGL %s):\n", eng_main_window_width, eng_main_window_height,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  printf("  log viewer: %d lines read into its list, median of 7:  %8.2f ms\n", lines, bench::MedianOf(load) * 1000);
  printf("help screen, one demonstration frame (%d frames, ending in stage %d):\n", frames, last_stage);
  printf("  median CPU of the process:                           %8.3f ms\n", bench::MedianOf(cpu) * 1000);
  printf("  median wall:                                         %8.3f ms\n", bench::MedianOf(wall) * 1000);
  printf("  slowest wall:                                        %8.3f ms\n",
         *std::max_element(wall.begin(), wall.end()) * 1000);

  MainExitAndDeleteMainProgram(0);
  EngPlatformUninstall_LINUX();
  bench::RemoveFolder(data);
  return 0;
}
