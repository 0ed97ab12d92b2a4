// Prints two figures of the window and the graphics device on the current
// display: the time from program start to the first presented frame of a
// cleared window, and the CPU time of an empty frame (begin, clear, end,
// swap) at 1024 x 768. Run it under X (Xvfb with Mesa's software OpenGL
// will do: DISPLAY, LIBGL_ALWAYS_SOFTWARE=1, LP_NUM_THREADS=2).
#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchGame.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngWindow.h"

static void OneFrame(EngDevice* d) {
  d->BeginRendering();
  d->ClearScreen();
  d->EndRendering();
  d->SwapBuffers();
}

int main(int argc, char** argv) {
  using clock = std::chrono::steady_clock;
  auto start = clock::now();
  if (!bench::HaveDisplay("bench_eng_window")) return 1;

  // Start-up as the process entry runs it, then the first frame.
  EngDevice* d = BenchStartGame(1024, 768, argc, argv);
  if (!d) return 1;
  d->SetClearColour(0.2f, 0.4f, 0.3f);
  OneFrame(d);
  glFinish();
  double first_frame_ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();

  // Empty frames.
  const int warm_up = 30, frames = 600;
  for (int i = 0; i < warm_up; i++) OneFrame(d);
  glFinish();
  double cpu0 = bench::ProcessCpu();
  auto wall0 = clock::now();
  for (int i = 0; i < frames; i++) {
    OneFrame(d);
    if ((i & 63) == 0) eng_main_window->GetWindowEvents();
  }
  glFinish();
  double cpu_ms = (bench::ProcessCpu() - cpu0) * 1000.0 / frames;
  double wall_ms = std::chrono::duration<double, std::milli>(clock::now() - wall0).count() / frames;

  printf("window %dx%d, renderer %s\n", eng_main_window_width, eng_main_window_height,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  printf("start to first presented frame: %.1f ms\n", first_frame_ms);
  printf("empty frame (begin, clear, end, swap): %.3f ms CPU, %.3f ms wall (%d frames)\n", cpu_ms, wall_ms, frames);

  EngMainExit(1);
  EngPlatformUninstall_LINUX();
  return 0;
}
