/*
 * Compares two clocks over one span: TimeCheckSetup2 notes the start on both, TimeCheckTick waits
 * until the engine clock has covered the length, then reads the wall clock and stores a verdict.
 * The state is file-wide, so one check runs at a time and a new set-up restarts it.
 */
#include "TimeCheck.h"

#include <time.h>

#include <cmath>

#include "EngDebug.h"
#include "EngMain.h"

static double TimeCheckSystemWallClock() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

static double (*tc_wall_clock)() = TimeCheckSystemWallClock;
static char tc_active = 0;
static char tc_system_ok = 1;
static double tc_length = 0;
static double tc_engine_start = 0;
static double tc_wall_start = 0;

void TimeCheckSetWallClockForTests(double (*wall_clock)()) {
  tc_wall_clock = wall_clock ? wall_clock : TimeCheckSystemWallClock;
}

void TimeCheckSetup2(double seconds) {
  tc_length = seconds > 0 ? seconds : 5.0;
  tc_engine_start = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
  tc_wall_start = tc_wall_clock();
  tc_active = 1;
}

void TimeCheckTick() {
  if (!tc_active) return;
  double engine_span = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() - tc_engine_start;
  if (engine_span < tc_length) return;
  double wall_span = tc_wall_clock() - tc_wall_start;
  tc_active = 0;
  DebugInfoAlt(ENG_FUNC, "Engine clock %.3f s, system clock %.3f s", engine_span, wall_span);
  // The difference is relative to the wall clock: 5.0 s against 4.0 s gives 0.25 and fails, 5.0
  // against 4.5 gives 0.11 and passes. A wall clock that stood still or was set back counts as
  // 1.0, which also avoids a division by zero.
  double difference = wall_span > 0 ? std::fabs(engine_span - wall_span) / wall_span : 1.0;
  tc_system_ok = difference < 0.15 ? 1 : 0;
  if (!tc_system_ok) DebugErrorAlt(ENG_FUNC, "Clocks differ by %.1f%%", difference * 100.0);
}

// Leaves tc_system_ok alone: only a finished check changes the verdict.
void TimeCheckCancel() { tc_active = 0; }

char TimeCheckIsSystemOk() { return tc_system_ok; }

char TimeCheckIsActive() { return tc_active; }
