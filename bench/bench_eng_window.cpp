// Prints two figures of the window and the graphics device on the current
// display: the time from program start to the first presented frame of a
// cleared window, and the CPU time of an empty frame (begin, clear, end,
// swap) at 1024 x 768. Run it under X (Xvfb with Mesa's software OpenGL
// will do: DISPLAY, LIBGL_ALWAYS_SOFTWARE=1, LP_NUM_THREADS=2).
#include <GL/glew.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngWindow.h"

// ---- The smallest game: a program object and its window parameters ----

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

static double CpuSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

static void OneFrame(EngDevice* d) {
  d->BeginRendering();
  d->ClearScreen();
  d->EndRendering();
  d->SwapBuffers();
}

int main(int argc, char** argv) {
  using clock = std::chrono::steady_clock;
  auto start = clock::now();
  if (!getenv("DISPLAY")) {
    fprintf(stderr, "bench_eng_window: no DISPLAY\n");
    return 1;
  }
  if (!EngPlatformInstall_LINUX()) return 1;
  EngWindowSetDefaultParms(&bench_parms);
  bench_parms.width = 1024;
  bench_parms.height = 768;

  // Start-up as the process entry runs it, then the first frame.
  if (EngMainCreateMainProgram(nullptr, argc, argv) != 1) return 1;
  if (EngMainCreateMainWindow() != 1) return 1;
  if (!eng_platform_hooks.main_window_created || eng_platform_hooks.main_window_created() != 1) return 1;
  if (EngMainCreateMainGraphicsDevice() != 1) return 1;
  EngDevice* d = eng_main_device;
  d->SetClearColour(0.2f, 0.4f, 0.3f);
  OneFrame(d);
  glFinish();
  double first_frame_ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();

  // Empty frames.
  const int warm_up = 30, frames = 600;
  for (int i = 0; i < warm_up; i++) OneFrame(d);
  glFinish();
  double cpu0 = CpuSeconds();
  auto wall0 = clock::now();
  for (int i = 0; i < frames; i++) {
    OneFrame(d);
    if ((i & 63) == 0) eng_main_window->GetWindowEvents();
  }
  glFinish();
  double cpu_ms = (CpuSeconds() - cpu0) * 1000.0 / frames;
  double wall_ms = std::chrono::duration<double, std::milli>(clock::now() - wall0).count() / frames;

  printf("window %dx%d, renderer %s\n", eng_main_window_width, eng_main_window_height,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  printf("start to first presented frame: %.1f ms\n", first_frame_ms);
  printf("empty frame (begin, clear, end, swap): %.3f ms CPU, %.3f ms wall (%d frames)\n", cpu_ms, wall_ms, frames);

  EngMainExit(1);
  EngPlatformUninstall_LINUX();
  return 0;
}
