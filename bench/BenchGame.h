// The smallest game, for the benchmark programs that open a window: a
// program object and its window parameters (the functions the engine calls
// the game by), and the start-up of the program, its window and its
// graphics device as the process entry runs it. It defines those functions,
// so exactly one source file of a program includes it.
#ifndef BENCH_GAME_H
#define BENCH_GAME_H

#include <GL/glew.h>

#include "BenchSupport.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngWindow.h"

class BenchProgram final : public EngProgram {};
static BenchProgram* bench_program = nullptr;
static EngCreateWindowParms bench_parms;

char MainCreateAndInitMainProgram(void* param, int argc, char** argv, int* exit_code) {
  bench_program = new BenchProgram();
  if (bench_program->Init(param, argc, argv) > 0) return 1;
  *exit_code = -1;
  return 0;
}
const char* MainGetGameName() { return "Quobe!"; }
EngCreateWindowParms* MainGetCreateWindowParms() { return &bench_parms; }
void MainExitAndDeleteMainProgram(char) {
  if (!bench_program) return;
  bench_program->Exit(1);
  delete bench_program;
  bench_program = nullptr;
}

// The platform layer, the program, a window of `width` x `height` and its
// graphics device; the device, or null when a step failed.
static EngDevice* BenchStartGame(int width, int height, int argc, char** argv) {
  if (!EngPlatformInstall_LINUX()) return nullptr;
  EngWindowSetDefaultParms(&bench_parms);
  bench_parms.width = width;
  bench_parms.height = height;
  if (EngMainCreateMainProgram(nullptr, argc, argv) != 1) return nullptr;
  if (EngMainCreateMainWindow() != 1) return nullptr;
  if (!eng_platform_hooks.main_window_created || eng_platform_hooks.main_window_created() != 1) return nullptr;
  if (EngMainCreateMainGraphicsDevice() != 1) return nullptr;
  return eng_main_device;
}

// The process CPU and wall time of one frame, from the start of its drawing
// to the finished frame (before the swap).
struct BenchFrameTimes {
  double process_cpu;
  double wall;
};

// One frame as the game draws it: begin, clear, 2D mode, `draw()`, back
// from 2D, end, wait until the frame is drawn, swap; every 16th frame the
// window's events are taken in.
template <typename F>
BenchFrameTimes BenchDrawFrame(EngDevice* d, int frame, F draw) {
  d->BeginRendering();
  d->ClearScreen();
  d->PrepareFor2D(1);
  double p0 = bench::ProcessCpu(), w0 = bench::Wall();
  draw();
  d->RestoreAfter2D();
  d->EndRendering();
  glFinish();
  BenchFrameTimes times = {bench::ProcessCpu() - p0, bench::Wall() - w0};
  d->SwapBuffers();
  if ((frame & 15) == 0) eng_main_window->GetWindowEvents();
  return times;
}

#endif
