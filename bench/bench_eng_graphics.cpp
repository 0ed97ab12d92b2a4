// Prints the figures of textures and quads on the current display: the time
// to load and upload a 512 x 512 JPEG and a 512 x 512 PNG with alpha (decode
// and upload also apart), and the CPU time to draw 1,000 textured quads in one
// frame. Run it under X (Xvfb with Mesa's software OpenGL will do: DISPLAY,
// LIBGL_ALWAYS_SOFTWARE=1, LP_NUM_THREADS=2). The images are made here in a
// temporary folder, which is removed at the end.
#include <GL/glew.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchGame.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "ImageFixtures.h"

// A picture with some detail (gradients and a ripple), so that the encoders
// have real work and the decoders too.
static imgfix::Pixels Picture(int w, int h, int comp) {
  imgfix::Pixels p(static_cast<size_t>(w) * h * comp);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      unsigned char* q = &p[(static_cast<size_t>(y) * w + x) * comp];
      double r = std::sqrt((x - w / 2.0) * (x - w / 2.0) + (y - h / 2.0) * (y - h / 2.0));
      q[0] = static_cast<unsigned char>(x * 255 / w);
      q[1] = static_cast<unsigned char>(y * 255 / h);
      q[2] = static_cast<unsigned char>(127.5 + 127.0 * std::sin(r / 6.0));
      if (comp == 4) q[3] = static_cast<unsigned char>(r < w / 2.0 ? 255 - r * 255 / (w / 2.0) : 0);
    }
  return p;
}

struct LoadTimes {
  double load_ms, decode_ms, upload_ms;
};

static LoadTimes TimeLoads(const std::string& file, char want_alpha, char alpha_type, int runs) {
  LoadTimes t = {0, 0, 0};
  for (int i = 0; i < runs; i++) {
    EngTexture tex;
    double a = bench::Wall();
    if (!tex.LoadFromFile(file.c_str(), want_alpha, alpha_type)) {
      fprintf(stderr, "bench_eng_graphics: could not load %s\n", file.c_str());
      exit(1);
    }
    glFinish();
    t.load_ms += (bench::Wall() - a) * 1000.0;
  }
  for (int i = 0; i < runs; i++) {
    EngTexture tex;
    double a = bench::Wall();
    tex.LoadFromFileToMemory(file.c_str(), want_alpha, alpha_type, 1, nullptr);
    double b = bench::Wall();
    tex.LoadFromTextureInMemory(nullptr);
    glFinish();
    double c = bench::Wall();
    t.decode_ms += (b - a) * 1000.0;
    t.upload_ms += (c - b) * 1000.0;
  }
  t.load_ms /= runs;
  t.decode_ms /= runs;
  t.upload_ms /= runs;
  return t;
}

int main(int argc, char** argv) {
  if (!bench::HaveDisplay("bench_eng_graphics")) return 1;
  const std::string folder = bench::MakeTempFolder("bench_eng_graphics");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  std::string jpeg = folder + "/photo.jpg";
  std::string png = folder + "/alpha.png";
  std::string jpeg_bytes = imgfix::Jpeg(512, 512, 3, Picture(512, 512, 3), 90);
  std::string png_bytes = imgfix::Png(512, 512, 4, Picture(512, 512, 4));
  bench::WriteFileOrExit(jpeg, jpeg_bytes);
  bench::WriteFileOrExit(png, png_bytes);

  EngDevice* d = BenchStartGame(640, 480, argc, argv);
  if (!d) return 1;

  // Loads: one of each to warm the caches, then the timed runs.
  const int runs = 20;
  TimeLoads(jpeg, 0, 0, 1);
  TimeLoads(png, 1, 2, 1);
  LoadTimes tj = TimeLoads(jpeg, 0, 0, runs);
  LoadTimes tp = TimeLoads(png, 1, 2, runs);

  // 1,000 textured quads in one frame, each with its own rectangle and colour.
  EngTexture quad;
  if (!quad.LoadFromFile(png.c_str(), 1, 2)) return 1;
  const int quads = 1000, frames = 60, warm_up = 10;
  double draw_thread_cpu = 0, frame_process_cpu = 0, frame_wall = 0;
  for (int frame = 0; frame < warm_up + frames; frame++) {
    double draw = 0;
    BenchFrameTimes times = BenchDrawFrame(d, frame, [&] {
      d->EnableBlendingType(7);
      double c0 = bench::ThreadCpu();
      for (int i = 0; i < quads; i++) {
        quad.PositionRatioed(static_cast<float>((i * 37) % 600), static_cast<float>((i * 53) % 440), 40.0f, 40.0f);
        quad.SetColour(1.0f, (i % 10) / 10.0f, 1.0f, 1.0f);
        quad.Draw();
      }
      draw = bench::ThreadCpu() - c0;
      d->DisableBlending();
    });
    if (frame >= warm_up) {
      draw_thread_cpu += draw;
      frame_process_cpu += times.process_cpu;
      frame_wall += times.wall;
    }
  }

  printf("window %dx%d, renderer %s\n", eng_main_window_width, eng_main_window_height,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  printf("512 x 512 JPEG (%zu bytes), load and upload: %.2f ms (decode %.2f ms, upload %.2f ms), mean of %d\n",
         jpeg_bytes.size(), tj.load_ms, tj.decode_ms, tj.upload_ms, runs);
  printf("512 x 512 PNG with alpha (%zu bytes), load and upload: %.2f ms (decode %.2f ms, upload %.2f ms), mean of %d\n",
         png_bytes.size(), tp.load_ms, tp.decode_ms, tp.upload_ms, runs);
  printf("1,000 textured quads in one frame: %.3f ms CPU on the drawing thread for the draw calls; "
         "%.3f ms process CPU and %.3f ms wall up to the finished frame (mean of %d frames)\n",
         draw_thread_cpu * 1000.0 / frames, frame_process_cpu * 1000.0 / frames, frame_wall * 1000.0 / frames,
         frames);

  quad.Destroy();
  EngMainExit(1);
  EngPlatformUninstall_LINUX();
  bench::RemoveFolder(folder);
  return 0;
}
