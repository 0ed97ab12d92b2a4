// Prints the cost of one logged message (file append included) and of one
// idle pass of the constant-frame-rate loop's own work, its sleeps excluded.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "TestGame.h"

using bench::Clock;
using bench::Seconds;

static double slept_seconds = 0;
static void MeasuredSleep(double seconds) {
  auto t0 = Clock::now();
  EngMiscCallPlatformSleepFunc(seconds);
  slept_seconds += Seconds(t0);
}

int main() {
  const std::string dir = bench::MakeTempFolder("bench-eng-core");
  if (dir.empty()) return 1;
  std::string log = dir + "/LogFile.txt";

  // The echo to the standard error stream is part of every message; send it
  // to /dev/null so that a terminal's speed does not enter the figure.
  int saved_stderr = dup(2);
  int devnull = open("/dev/null", O_WRONLY);
  dup2(devnull, 2);

  DebugSetLogFilename(log.c_str(), 1);
  const int messages = 20000;
  auto t0 = Clock::now();
  for (int i = 0; i < messages; i++) DebugInfo("Benchmark message number %d with some text", i);
  double log_seconds = Seconds(t0);

  // The loop: test game with a ready device, trivial callbacks, real clock.
  TestGameReset();
  EngMainSetSleepFunc(MeasuredSleep);
  if (EngMainCreateMainProgram(nullptr, 0, nullptr) != 1 || !EngMainCreateMainWindow() ||
      !EngMainCreateMainGraphicsDevice()) {
    dup2(saved_stderr, 2);
    fprintf(stderr, "could not start the test program\n");
    return 1;
  }
  const int passes = 300;
  slept_seconds = 0;
  auto t1 = Clock::now();
  for (int i = 0; i < passes; i++) eng_main_program->DoConstantFrameRateTick();
  double loop_seconds = Seconds(t1);
  EngMainExit(1);

  dup2(saved_stderr, 2);
  printf("log: %d messages, %.2f us per message (ring, file open/append/close, stderr echo)\n", messages,
         log_seconds / messages * 1e6);
  printf("constant-frame-rate loop: %d passes at %.1f ms each, own work %.2f us per pass (sleeps excluded)\n",
         passes, loop_seconds / passes * 1e3, (loop_seconds - slept_seconds) / passes * 1e6);
  bench::RemoveFolder(dir);
  return 0;
}
