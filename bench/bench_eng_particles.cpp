// Prints the CPU time of one frame with 8 particle systems of 200 particles
// each: ticking all eight, drawing all eight, and both, on the drawing thread;
// also the process CPU time and the wall time up to the finished frame. The
// systems are continuous, textured, fading in and out, attracted, orbiting
// and turning, as the game's effects are, and kept full. Run it under X
// (Xvfb with Mesa's software OpenGL will do: DISPLAY, LIBGL_ALWAYS_SOFTWARE=1,
// LP_NUM_THREADS=2). The texture is made here in a temporary folder, which is
// removed at the end.
#include <GL/glew.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchGame.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngParticles.h"
#include "EngPlatform_LINUX.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "ImageFixtures.h"

// A soft round spot, white with falling alpha, 64 x 64.
static imgfix::Pixels Spot(int size) {
  imgfix::Pixels p(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
      double r = std::sqrt(dx * dx + dy * dy) / (size / 2.0);
      unsigned char* q = &p[(static_cast<size_t>(y) * size + x) * 4];
      q[0] = q[1] = q[2] = 255;
      q[3] = static_cast<unsigned char>(r < 1.0 ? 255.0 * (1.0 - r) : 0.0);
    }
  return p;
}

static const int kSystems = 8;
static const int kParticles = 200;

static void FillParms(EngParticleSystemParms* p, int index, EngTexture* texture) {
  memset(p, 0, sizeof(*p));
  p->init_count = kParticles;
  p->tick_count = 4;
  p->emission_type = ENG_PARTICLES_EMISSION_CONTINUOUS;
  p->texture = texture;
  p->coloured = 1;
  p->fade_in = 1;
  p->blend_mode = static_cast<char>(index % 2 == 0 ? 0 : 4);
  p->rate = 400;  // more than the slots free up: the systems stay full
  p->life_min = 1.0f;
  p->life_max = 2.0f;
  p->speed = 0.3f;
  p->attract = 1;
  p->attract_x = p->attract_y = 1;
  p->attract_min = 0.1f;
  p->attract_max = 0.4f;
  p->start_colour = ColourRGB{1.0f, 0.9f, 0.2f};
  p->start_colour_2 = ColourRGB{0.6f, 0.3f, 0.1f};
  p->random_start_colour = 1;
  p->end_colour = ColourRGB{0.4f, 0.0f, 0.6f};
  p->start_alpha = 0.3f;
  p->end_alpha = 0.0f;
  p->start_size = 0.05f;
  p->end_size = 0.15f;
  p->spread_type = ENG_PARTICLES_SPREAD_DISC;
  p->spread_factor = 10.0f;
  p->spread_min = -1.0f;
  p->spread_max = 1.0f;
  p->spray_angle = 360.0f;
  p->vel_scale = EngMathRange3Var{0.2f, 0.4f, 0.2f, 0.4f, 0.0f, 0.0f};
  p->accel = EngMathRange3Var{0.0f, 0.0f, -0.1f, -0.05f, 0.0f, 0.0f};
  p->orbit = EngMathRange3Var{0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.3f};
  p->turn = EngMathRange3Var{0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 2.0f};
  p->keep_depth_test = 1;
}

int main(int argc, char** argv) {
  if (!bench::HaveDisplay("bench_eng_particles")) return 1;
  const std::string folder = bench::MakeTempFolder("bench_eng_particles");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  std::string png = folder + "/spot.png";
  std::string png_bytes = imgfix::Png(64, 64, 4, Spot(64));
  bench::WriteFileOrExit(png, png_bytes);

  EngDevice* d = BenchStartGame(640, 480, argc, argv);
  if (!d) return 1;

  EngTexture spot;
  if (!spot.LoadFromFile(png.c_str(), 1, 2)) {
    fprintf(stderr, "bench_eng_particles: could not load the texture\n");
    return 1;
  }
  srand(2024);
  EngParticleSystemParms parms[kSystems];
  EngParticles systems[kSystems];
  float clocks[kSystems];
  for (int i = 0; i < kSystems; i++) {
    FillParms(&parms[i], i, &spot);
    parms[i].position = Vector3d{-0.6f + 0.4f * static_cast<float>(i % 4), i < 4 ? 0.4f : -0.4f, 0.0f};
    if (systems[i].Create(kParticles, &parms[i], 1) != 1) return 1;
    clocks[i] = 0.1f;
    systems[i].TickUpdate(clocks[i], 1);
  }

  const int frames = 300, warm_up = 30;
  const float frame_time = 1.0f / 60.0f;
  double tick_cpu = 0, draw_cpu = 0, frame_process_cpu = 0, frame_wall = 0;
  long live_total = 0;
  int recreated = 0;
  for (int frame = 0; frame < warm_up + frames; frame++) {
    double tick = 0, draw = 0;
    BenchFrameTimes times = BenchDrawFrame(d, frame, [&] {
      double t0 = bench::ThreadCpu();
      for (int i = 0; i < kSystems; i++) {
        clocks[i] += frame_time;
        if (systems[i].TickUpdate(clocks[i], 0) == 0) {
          systems[i].Create(kParticles, &parms[i], 1);
          clocks[i] = 0.1f;
          systems[i].TickUpdate(clocks[i], 1);
          recreated++;
        }
      }
      double t1 = bench::ThreadCpu();
      for (int i = 0; i < kSystems; i++) systems[i].Render();
      tick = t1 - t0;
      draw = bench::ThreadCpu() - t1;
    });
    if (frame >= warm_up) {
      tick_cpu += tick;
      draw_cpu += draw;
      frame_process_cpu += times.process_cpu;
      frame_wall += times.wall;
      for (int i = 0; i < kSystems; i++)
        for (int k = 0; k < systems[i].max_particles; k++)
          if (systems[i].particles[k].age > -1.0f) live_total++;
    }
  }

  printf("window %dx%d, renderer %s\n", eng_main_window_width, eng_main_window_height,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  printf("%d particle systems of %d slots, %.1f live particles per frame on average (%d recreated)\n", kSystems,
         kParticles, static_cast<double>(live_total) / frames, recreated);
  printf("one frame, CPU on the drawing thread: tick %.3f ms + draw %.3f ms = %.3f ms (mean of %d frames)\n",
         tick_cpu * 1000.0 / frames, draw_cpu * 1000.0 / frames, (tick_cpu + draw_cpu) * 1000.0 / frames, frames);
  printf("one frame up to the finished picture: %.3f ms process CPU, %.3f ms wall\n",
         frame_process_cpu * 1000.0 / frames, frame_wall * 1000.0 / frames);

  for (int i = 0; i < kSystems; i++) systems[i].Destroy(0);
  spot.Destroy();
  EngMainExit(1);
  EngPlatformUninstall_LINUX();
  bench::RemoveFolder(folder);
  return 0;
}
