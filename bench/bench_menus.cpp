// Prints the menus' figures, measured in the game itself on the current
// display (settings that need no start-up dialog, a data folder of its own):
//  - the time from the program's start to the first presented frame with
//    the menus on the title menu (the splash runs before it);
//  - one change from the title menu to the set-up screen: the change itself
//    (wall and CPU) and the time until its first frame is presented;
//  - the CPU of a set-up screen frame showing an online list of 100 rows,
//    each with a flag and a platform icon (tick and drawing, from one
//    presented frame to the next; the process's CPU takes in the software
//    renderer's threads).
// Run it under X (Xvfb with Mesa's software OpenGL will do: DISPLAY,
// LIBGL_ALWAYS_SOFTWARE=1, LP_NUM_THREADS=2).
//   bench_menus [runs]   (each run is a new process; default 3)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchGameFolders.h"
#include "BenchSupport.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMain_LINUX.h"
#include "EngMisc.h"
#include "Game.h"
#include "GameTestSupport.h"
#include "MWin.h"
#include "MWinTabPanel.h"
#include "Main.h"
#include "MainCC.h"
#include "MWinScreens.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Scores.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"
#include "UserInfo.h"

namespace {

const int kMeasuredFrames = 120;
const char* const kCountries[] = {"GB", "FR", "DE", "US", "JP", "BR", "IT", "ES", "CA", "AU"};
const char kPlatforms[] = {'L', 'M', 'W', 'I'};

double start_time = 0;
double first_menu_frame = -1;
double change_wall = 0, change_cpu = 0, change_to_frame = -1;
double change_started = 0;
double frame_thread_cpu = 0, frame_process_cpu = 0;
int stage = 0;
int rows_shown = 0;
int frames_in_stage = 0;
double last_thread = 0, last_process = 0;

euint Current() { return GameGetScreens()->GetCurrentScreen(); }

void FillOnlineList() {
  std::vector<ScoresScore> rows;
  for (int i = 0; i < 100; i++) {
    std::string name = "PLAYER" + std::to_string(i);
    rows.push_back(scorestest::Entry(100000 - i * 37, name.c_str(), kCountries[i % 10], static_cast<EngUInt16>(i + 1),
                                     "-", 2026, 1 + i % 12, 1 + i % 28, kPlatforms[i % 4]));
  }
  std::string reply = scorestest::ListReply(rows);
  if (s_scores_main) s_scores_main->TakeReply(reply.c_str(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr);
  MainSetupScores(0);
  rows_shown = mwinMainMainWinScoresTabPanel ? mwinMainMainWinScoresTabPanel->GetNumRows() : 0;
}

void (*swap_buffers)(EngDevice*) = nullptr;
void AfterSwap(EngDevice* device) {
  swap_buffers(device);
  const double now = bench::Wall();
  frames_in_stage++;
  switch (stage) {
    case 0:  // the splash, until the menus show their first screen (the
             // player screens' start, or the title menu for a player loaded
             // at once)
      if (QuobeToolkitIsOn() && (Current() == 'SLCT' || Current() == 'uUSR')) {
        first_menu_frame = now;
        stage = 1;
        frames_in_stage = 0;
      }
      break;
    case 1:  // the fade-in ends; then the change to the set-up screen
      if (frames_in_stage < 90) break;
      options.chosen_type = GT_ARCADE;
      options.online_scores = 1;
      change_started = bench::Wall();
      {
        double cpu = bench::ThreadCpu();
        GameGetScreens()->GotoScreen('MAIN', nullptr);
        change_cpu = bench::ThreadCpu() - cpu;
      }
      change_wall = bench::Wall() - change_started;
      stage = 2;
      frames_in_stage = 0;
      break;
    case 2:  // the set-up screen's first frame
      if (Current() != 'MAIN') break;
      change_to_frame = now - change_started;
      FillOnlineList();
      stage = 3;
      frames_in_stage = 0;
      break;
    case 3:  // a few frames to settle, then the measured ones
      if (frames_in_stage < 30) break;
      last_thread = bench::ThreadCpu();
      last_process = bench::ProcessCpu();
      stage = 4;
      frames_in_stage = 0;
      break;
    case 4:
      if (frames_in_stage < kMeasuredFrames) break;
      frame_thread_cpu = (bench::ThreadCpu() - last_thread) / kMeasuredFrames;
      frame_process_cpu = (bench::ProcessCpu() - last_process) / kMeasuredFrames;
      stage = 5;
      EngMiscCloseProgram();
      break;
    default:
      break;
  }
}

void Launched() {
  MainSetupMainSettings();
  swap_buffers = eng_device_hooks.swap_buffers;
  eng_device_hooks.swap_buffers = AfterSwap;
}

// One start in this process; prints "first change change_cpu to_frame
// thread_cpu process_cpu" (milliseconds).
int OneRun(int argc, char** argv) {
  start_time = bench::Wall();
  EngMain_SetLaunchedHookForTests_LINUX(Launched);
  int status = EngMain_LINUX(argc, argv);
  if (stage == 5 && rows_shown != 100) {
    fprintf(stderr, "the online list shows %d rows, not 100\n", rows_shown);
    return 1;
  }
  if (stage != 5) {
    fprintf(stderr, "the run stopped at stage %d (status %d)\n", stage, status);
    return 1;
  }
  printf("%.3f %.3f %.3f %.3f %.3f %.3f\n", (first_menu_frame - start_time) * 1000, change_wall * 1000,
         change_cpu * 1000, change_to_frame * 1000, frame_thread_cpu * 1000, frame_process_cpu * 1000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "--one") == 0) return OneRun(1, argv);
  if (!bench::HaveDisplay("bench_menus")) return 1;
  int runs = argc > 1 ? atoi(argv[1]) : 3;
  if (runs < 1) runs = 1;

  const std::string data = bench::PrepareGameFolders("bench_menus");
  if (data.empty()) return 1;

  std::vector<double> first, change, change_cpu_ms, to_frame, thread_cpu, process_cpu;
  for (int i = 0; i < runs; i++) {
    gametest::WriteSettings(gametest::DataFolder(data), gametest::SettingsFile(0, 2.42f, true));
    std::string command = bench::ProgramPath() + " --one 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return 1;
    double v[6] = {};
    int got = fscanf(p, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    pclose(p);
    if (got != 6) {
      fprintf(stderr, "run %d failed\n", i + 1);
      continue;
    }
    first.push_back(v[0]);
    change.push_back(v[1]);
    change_cpu_ms.push_back(v[2]);
    to_frame.push_back(v[3]);
    thread_cpu.push_back(v[4]);
    process_cpu.push_back(v[5]);
  }
  bench::RemoveFolder(data);
  if (first.empty()) return 1;
  printf("menus, %zu runs (median):\n", first.size());
  printf("  program start to the first title menu frame: %9.1f ms (the splash included)\n", bench::MedianOf(first));
  printf("  change title menu -> set-up screen:          %9.2f ms wall, %.2f ms CPU\n", bench::MedianOf(change),
         bench::MedianOf(change_cpu_ms));
  printf("  ... until its first frame is presented:      %9.2f ms\n", bench::MedianOf(to_frame));
  printf("  set-up screen frame, 100 online rows with flags and icons (%d frames):\n", kMeasuredFrames);
  printf("    main thread CPU per frame:                 %9.3f ms\n", bench::MedianOf(thread_cpu));
  printf("    process CPU per frame (with the renderer): %9.3f ms\n", bench::MedianOf(process_cpu));
  return 0;
}
