#include "BenchMarks.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "EngDeviceHooks.h"
#include "MWinScreens.h"
#include "Main.h"
#include "Quobe.h"

namespace {

double Clock(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double Now() { return Clock(CLOCK_MONOTONIC); }

// The process's start on the monotonic clock: /proc/self/stat gives it in
// clock ticks since boot, which the boot-time clock counts from.
double ProcessStart() {
  FILE* f = fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char line[1024];
  size_t n = fread(line, 1, sizeof(line) - 1, f);
  fclose(f);
  line[n] = 0;
  // The fields after the command name, which may hold spaces, start at the
  // last ')': state is field 3, starttime field 22.
  const char* p = strrchr(line, ')');
  if (!p) return -1;
  unsigned long long ticks = 0;
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &ticks) != 1)
    return -1;
  const double since_boot = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return since_boot - (Clock(CLOCK_BOOTTIME) - Now());
}

struct TickTimes {
  long count = 0;
  double total = 0, worst = 0;
  double cpu_total = 0, cpu_worst = 0;
  double began = 0, cpu_began = 0;
};

TickTimes ticks;
long frames = 0;
bool first_frame_seen = false, first_menu_frame_seen = false, game_over_seen = false;
double last_second = 0;
// What the last presented frame showed: a screen's id, or kNoScreen in
// play (and in the splash).
const euint kNoScreen = 0xffffffffu;
euint shown = 0xfffffffeu;
void (*swap_buffers)(EngDevice*) = nullptr;

void Line(const char* what, double t) {
  const double n = ticks.count > 0 ? static_cast<double>(ticks.count) : 1.0;
  fprintf(stderr,
          "MARK %s %.6f frames=%ld cpu=%.6f menus=%d ticks=%ld tick_mean_us=%.2f tick_worst_us=%.1f "
          "tick_cpu_mean_us=%.2f tick_cpu_worst_us=%.1f\n",
          what, t, frames, Clock(CLOCK_PROCESS_CPUTIME_ID), QuobeToolkitIsOn() ? 1 : 0, ticks.count,
          ticks.total / n * 1e6, ticks.worst * 1e6, ticks.cpu_total / n * 1e6, ticks.cpu_worst * 1e6);
  fflush(stderr);
}

void AfterSwap(EngDevice* device) {
  if (swap_buffers) swap_buffers(device);
  const double t = Now();
  frames++;
  if (!first_frame_seen) {
    first_frame_seen = true;
    fprintf(stderr, "MARK first_frame %.6f cpu=%.6f\n", t, Clock(CLOCK_PROCESS_CPUTIME_ID));
    fflush(stderr);
  }
  // What the frame shows: a menu screen, or play (the splash before the
  // menus, a game after them).
  const euint screen = QuobeToolkitIsOn() ? GameGetScreens()->GetCurrentScreen() : kNoScreen;
  if (screen != shown) {
    shown = screen;
    char id[5] = {static_cast<char>(screen >> 24), static_cast<char>(screen >> 16), static_cast<char>(screen >> 8),
                  static_cast<char>(screen), 0};
    if (screen == kNoScreen || screen == 0) snprintf(id, sizeof(id), "%s", screen == 0 ? "none" : "play");
    if (!first_menu_frame_seen && screen != kNoScreen && screen != 0) {
      first_menu_frame_seen = true;
      fprintf(stderr, "MARK first_menu_frame %.6f screen=%s\n", t, id);
    }
    fprintf(stderr, "MARK screen %.6f id=%s\n", t, id);
    fflush(stderr);
  }
  if (game_over && !game_over_seen) {
    fprintf(stderr, "MARK game_over %.6f\n", t);
    fflush(stderr);
  }
  game_over_seen = game_over != 0;
  if (t - last_second >= 1.0) {
    last_second = t;
    Line("second", t);
  }
}

}  // namespace

void BenchMarksMain() {
  const double t = Now();
  fprintf(stderr, "MARK main %.6f start=%.6f\n", t, ProcessStart());
  fflush(stderr);
  last_second = t;
}

void BenchMarksInstall() {
  if (eng_device_hooks.swap_buffers == AfterSwap) return;
  swap_buffers = eng_device_hooks.swap_buffers;
  eng_device_hooks.swap_buffers = AfterSwap;
}

void BenchMarksNote(const char* what) {
  fprintf(stderr, "MARK %s %.6f\n", what, Now());
  fflush(stderr);
}

// The wall clock is read inside the thread CPU clock: reading the latter
// is a system call (a microsecond or two), the former is not.
void BenchMarksTickBegin() {
  ticks.cpu_began = Clock(CLOCK_THREAD_CPUTIME_ID);
  ticks.began = Now();
}

void BenchMarksTickEnd() {
  const double wall = Now() - ticks.began;
  const double cpu = Clock(CLOCK_THREAD_CPUTIME_ID) - ticks.cpu_began;
  ticks.count++;
  ticks.total += wall;
  ticks.cpu_total += cpu;
  if (wall > ticks.worst) ticks.worst = wall;
  if (cpu > ticks.cpu_worst) ticks.cpu_worst = cpu;
  if (wall > 1e-3) {
    fprintf(stderr, "MARK slow_tick %.6f n=%ld us=%.1f cpu_us=%.1f\n", ticks.began, ticks.count, wall * 1e6, cpu * 1e6);
    fflush(stderr);
  }
}

void BenchMarksExit() { Line("exit", Now()); }
