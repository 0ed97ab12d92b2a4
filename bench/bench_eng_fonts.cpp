// Prints the figures of fonts on the current display: the time to build the
// game's font from VeraBd.ttf as start-up does (two channels, size 32, codes
// 32..254, border 2, shadow (7, 6), blur 3 and 2; FreeType, packing, blur and
// upload), and the CPU time to lay out and draw 100 lines of 40 characters,
// word-wrapped in one box and as 100 aligned lines. Run it under X (Xvfb with
// Mesa's software OpenGL will do: DISPLAY, LIBGL_ALWAYS_SOFTWARE=1,
// LP_NUM_THREADS=2). The font is the installed Bitstream Vera Bold, or the
// file given as the first argument. Last, the CPU time of one animated text
// line per frame: the game's "GAME  OVER" (fade-in, letters in the wind, a
// move) ticked and drawn under its camera.
#include <GL/glew.h>
#include <time.h>
#include <unistd.h>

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
#include "EngFont.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngWindow.h"
#include "TextEffects.h"

static char CreateGameFont(EngFont* font, const char* file) {
  _EngFontCreationEffects e{};
  e.border = 2;
  e.shadow_dx = 7;
  e.shadow_dy = 6;
  e.shadow_level_0 = 0.0f;
  e.shadow_level_1 = 0.766549f;
  e.blur_passes_0 = 3;
  e.blur_passes_1 = 2;
  font->SetCreationEffects(&e);
  return font->CreateFromFontFile(file, 1, 144, 32, 32, 254, nullptr, 0, 0.160404f, 0.204889f, 1.000135f, 6.747f, 0,
                                  0, 0, 0, 1);
}

int main(int argc, char** argv) {
  const char* file = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf";
  if (!bench::HaveDisplay("bench_eng_fonts")) return 1;
  const std::string folder = bench::MakeTempFolder("bench_eng_fonts");
  if (folder.empty()) return 1;
  const std::string log = folder + "/log.txt";
  DebugSetLogFilename(log.c_str(), 1);

  EngDevice* d = BenchStartGame(640, 480, 0, nullptr);
  if (!d) return 1;
  EngFontShowCharWarnings(0);

  // Building the game's font: one to warm the caches, then the timed runs.
  const int builds = 10;
  double build_wall = 0, build_cpu = 0;
  int sheets = 0;
  for (int i = 0; i <= builds; i++) {
    EngFont font;
    double w0 = bench::Wall(), c0 = bench::ThreadCpu();
    if (!CreateGameFont(&font, file)) {
      fprintf(stderr, "bench_eng_fonts: could not build the font from %s\n", file);
      return 1;
    }
    glFinish();
    double w1 = bench::Wall(), c1 = bench::ThreadCpu();
    if (i > 0) {
      build_wall += w1 - w0;
      build_cpu += c1 - c0;
    }
    sheets = font.sheet_count;
    font.Destroy();
  }

  // 100 lines of 40 characters: one word-wrapped text of 100 lines (laid out
  // and drawn in one call) and 100 centred lines.
  EngFont font;
  if (!CreateGameFont(&font, file)) return 1;
  std::string text;
  const char* words = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG; \xC9t\xE9 \xE0 la plage! 0123456789 ";
  const size_t word_chars = strlen(words);
  std::string line40[100];
  for (int l = 0; l < 100; l++) {
    std::string s;
    for (size_t k = 0; s.size() < 40; k++) s += words[(static_cast<size_t>(l) * 7 + k) % word_chars];
    line40[l] = s;
    text += s;
    if (l < 99) text += '\n';
  }
  const int frames = 60, warm_up = 10;
  double layout_cpu = 0, lines_cpu = 0, measure_cpu = 0;
  int lines_out = 0;
  char all_fit = 0;
  for (int frame = 0; frame < warm_up + frames; frame++) {
    d->BeginRendering();
    d->ClearScreen();
    EngFontPrepareForDrawing(1);
    font.SetScale(0.8f, 0.8f);
    const float line_h = font.GetFontHeight(1);
    double c0 = bench::ThreadCpu();
    font.DrawMultilineText(10, 0, 620, line_h * 101, 0, 0, text.c_str(), 1, 0, nullptr, nullptr, &lines_out,
                           &all_fit);
    double c1 = bench::ThreadCpu();
    for (int l = 0; l < 100; l++) font.DrawStringAlign(320, l * line_h, 1, 0, line40[l].c_str(), 0);
    double c2 = bench::ThreadCpu();
    font.DrawMultilineText(10, 0, 620, line_h * 101, 0, 0, text.c_str(), 0, 0, nullptr, nullptr, nullptr, nullptr);
    double c3 = bench::ThreadCpu();
    EngFontRestoreAfterDrawing();
    d->EndRendering();
    glFinish();
    d->SwapBuffers();
    if (frame >= warm_up) {
      layout_cpu += c1 - c0;
      lines_cpu += c2 - c1;
      measure_cpu += c3 - c2;
    }
    if ((frame & 15) == 0) eng_main_window->GetWindowEvents();
  }

  printf("window %dx%d, renderer %s\n", eng_main_window_width, eng_main_window_height,
         reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  printf("game font from %s (%d sheets of 512 x 512, two channels): %.1f ms wall, %.1f ms CPU on the "
         "building thread (mean of %d builds, upload finished)\n",
         file, sheets, build_wall * 1000.0 / builds, build_cpu * 1000.0 / builds, builds);
  printf("100 lines of 40 characters, word-wrapped in one box and drawn (%d lines, all fit %d): %.3f ms CPU per "
         "frame\n",
         lines_out, all_fit, layout_cpu * 1000.0 / frames);
  printf("100 centred lines of 40 characters drawn one by one: %.3f ms CPU per frame\n",
         lines_cpu * 1000.0 / frames);
  printf("the same 100-line layout measured only (nothing drawn): %.3f ms CPU per frame (mean of %d frames)\n",
         measure_cpu * 1000.0 / frames, frames);

  // One animated line, as the game shows it after losing.
  TextEffects te;
  te.SetFont(&font);
  te.SetFontScale(0.8f, 1.44f, 0.9f);
  te.SetString("GAME  OVER");
  te.SetTextColour(0.525f, 0.004f, 0.067f);
  te.AddFadeInEffect(2.0f, 0);
  te.AddLettersInWindEffect(1.0f, 1.0f);
  te.AddMoveEffect(0.0f, 0.0f, 1.0f, 1.0f)->SetTimes(0.0, 60.0, 0.0);
  eng_main_frames_per_second = 1.0f / 60.0f;
  double tick_cpu = 0, render_cpu = 0;
  for (int frame = 0; frame < warm_up + frames; frame++) {
    EngMainUpdateCurrentTime();
    double tick = 0, render = 0;
    BenchDrawFrame(d, frame, [&] {
      double c0 = bench::ThreadCpu();
      te.Tick();
      double c1 = bench::ThreadCpu();
      te.RenderWithSetup();
      tick = c1 - c0;
      render = bench::ThreadCpu() - c1;
    });
    if (frame >= warm_up) {
      tick_cpu += tick;
      render_cpu += render;
    }
  }
  printf("one animated text line (\"GAME  OVER\", 10 letters, fade-in, letters in the wind, move): %.3f ms CPU per "
         "frame (tick %.3f ms, drawing under its camera %.3f ms; mean of %d frames)\n",
         (tick_cpu + render_cpu) * 1000.0 / frames, tick_cpu * 1000.0 / frames, render_cpu * 1000.0 / frames, frames);
  te.Exit();

  font.Destroy();
  EngMainExit(1);
  EngPlatformUninstall_LINUX();
  bench::RemoveFolder(folder);
  return 0;
}
