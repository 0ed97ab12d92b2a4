// Prints the game's start-up figures on the current display: the time from
// the program's start to the first presented frame (settings that need no
// start-up dialog), split at the end of the program object's InitCB and of
// its graphics creation (with the window's first resize), and the resident
// memory at the first frame. The game runs exactly as its own executable
// starts it, in a data folder of its own.
// Run it under X (Xvfb with Mesa's software OpenGL will do: DISPLAY,
// LIBGL_ALWAYS_SOFTWARE=1, LP_NUM_THREADS=2).
//   bench_game_startup [runs]   (each run is a new process; default 5)
#include <sys/wait.h>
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
#include "EngMain_LINUX.h"
#include "EngMisc.h"
#include "GameTestSupport.h"
#include "Main.h"

namespace {

double start_time = 0;
double init_done = -1, graphics_done = -1, first_frame = -1;
long resident_kb = 0;

long ResidentKilobytes() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The last line InitCB logs, and the first line of the step after the
// graphics creation (the device's post-start).
void OnLogMessage(char* text) {
  if (init_done < 0 && text && strstr(text, "Res1: ")) init_done = bench::Wall();
  if (graphics_done < 0 && text && strstr(text, "Res3: ")) graphics_done = bench::Wall();
}

void (*swap_buffers)(EngDevice*) = nullptr;
void AfterSwap(EngDevice* device) {
  swap_buffers(device);
  if (first_frame >= 0) return;
  first_frame = bench::Wall();
  resident_kb = ResidentKilobytes();
  EngMiscCloseProgram();
}

void Launched() {
  MainSetupMainSettings();
  DebugSetExtraMessageLogCallback(OnLogMessage);
  swap_buffers = eng_device_hooks.swap_buffers;
  eng_device_hooks.swap_buffers = AfterSwap;
}

// One start in this process; prints "init graphics frame resident".
int OneRun(int argc, char** argv) {
  start_time = bench::Wall();
  EngMain_SetLaunchedHookForTests_LINUX(Launched);
  int status = EngMain_LINUX(argc, argv);
  if (first_frame < 0) {
    fprintf(stderr, "no frame was presented (status %d)\n", status);
    return 1;
  }
  printf("%.2f %.2f %.2f %ld\n", (init_done - start_time) * 1000, (graphics_done - start_time) * 1000,
         (first_frame - start_time) * 1000, resident_kb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "--one") == 0) return OneRun(1, argv);
  if (!bench::HaveDisplay("bench_game_startup")) return 1;
  int runs = argc > 1 ? atoi(argv[1]) : 5;
  if (runs < 1) runs = 1;

  // The game's resources beside this program, a data folder of its own
  // with settings that need no dialog.
  const std::string data = bench::PrepareGameFolders("bench_game_startup");
  if (data.empty()) return 1;

  std::vector<double> init, graphics, frame, resident;
  for (int i = 0; i < runs; i++) {
    // A start leaves the settings asking for the dialog until the player is
    // saved at exit: every run gets them afresh.
    gametest::WriteSettings(gametest::DataFolder(data), gametest::SettingsFile(0, 2.42f, true));
    std::string command = bench::ProgramPath() + " --one 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return 1;
    double a = 0, b = 0, c = 0;
    long kb = 0;
    int got = fscanf(p, "%lf %lf %lf %ld", &a, &b, &c, &kb);
    pclose(p);
    if (got != 4) {
      fprintf(stderr, "run %d failed\n", i + 1);
      continue;
    }
    init.push_back(a);
    graphics.push_back(b);
    frame.push_back(c);
    resident.push_back(static_cast<double>(kb));
  }
  bench::RemoveFolder(data);
  if (frame.empty()) return 1;
  printf("game start-up, %zu runs (median), from the program's start (main):\n", frame.size());
  printf("  end of InitCB:                 %8.1f ms\n", bench::MedianOf(init));
  printf("  end of graphics creation:      %8.1f ms\n", bench::MedianOf(graphics));
  printf("  first presented frame:         %8.1f ms\n", bench::MedianOf(frame));
  printf("  resident memory at that frame: %8.1f MB\n", bench::MedianOf(resident) / 1024.0);
  return 0;
}
