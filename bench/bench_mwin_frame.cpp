// Prints the CPU time of one toolkit frame on the current display: a
// routed pointer move, then both drawing passes (the screens, the popups),
// for a window of 40 push buttons with texts drawn from an atlas and the
// game's font (Bitstream Vera Bold, as start-up makes it), without and with
// an OK/Cancel popup shown over it. Run it under X (Xvfb with Mesa's
// software OpenGL will do: DISPLAY, LIBGL_ALWAYS_SOFTWARE=1,
// LP_NUM_THREADS=2). The font file may be given as the first argument.
// On Mesa's software renderer the frames before the first untextured quad
// of the run (the popup's darkening is one) cost several times more than
// the frames after it, whatever is drawn; both are printed.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngFont.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinFonts.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// A 64 x 64 atlas of four flat cells (the four looks of a push button),
// written as an uncompressed 32-bit TGA.
static std::string Atlas() {
  const int size = 64;
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = size;
  tga[14] = size;
  tga[16] = 32;
  tga[17] = 0x28;  // top-left origin, 8 alpha bits
  const unsigned char cells[4][3] = {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {120, 120, 120}};
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      const unsigned char* c = cells[(y / 32) * 2 + x / 32];
      tga += static_cast<char>(c[2]);
      tga += static_cast<char>(c[1]);
      tga += static_cast<char>(c[0]);
      tga += static_cast<char>(255);
    }
  }
  return tga;
}

static void Move(MWin* mw, float x, float y) {
  EngInputParm1 p1;
  EngInputParm2 p2;
  p1.f = x * eng_main_window_width / 640.0f;
  p2.f = y * eng_main_window_height / 480.0f;
  mw->ProcessInput(1, p1, p2);
}

int main(int argc, char** argv) {
  const char* font_file = argc > 1 ? argv[1] : "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf";
  if (!bench::HaveDisplay("bench_mwin_frame")) return 1;
  const std::string folder = bench::MakeTempFolder("bench_mwin_frame");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  EngDevice* d = BenchStartGame(640, 480, 0, nullptr);
  if (!d) return 1;
  EngFontShowCharWarnings(0);

  const std::string atlas = folder + "/atlas.tga";
  bench::WriteFileOrExit(atlas, Atlas());
  MWin* mw = new MWin(nullptr);
  MWinTextures* t = mw->GetTextures();
  t->AddTexture("Atlas", atlas.c_str(), 1, 2);
  t->AddTextureButton("Push", "Atlas", 0, 0, 0.5f, 0.5f, "Atlas", 0.5f, 0, 1, 0.5f, "Atlas", 0, 0.5f, 0.5f, 1, "Atlas",
                      0.5f, 0.5f, 1, 1);
  t->SetTexButDrawStyle("Push", 2, 0.25f, 12, 1, 0, 16);
  t->SetStandardTextureToTexBut(MWIN_STD_TEX_PUSH_BUTTON, "Push");
  t->AddTextureButton("Back", "Atlas", 0.5f, 0.5f, 1, 1);
  MWinFontParams params = {};
  params.has_two_channels = 1;
  params.point_size = 32;
  params.min_char = 32;
  params.max_char = 254;
  params.x_scale = 0.160404f;
  params.y_scale = 0.204889f;
  params.y_offset = 1.000135f;
  params.height_add = 6.747f;
  params.effects.border = 2;
  params.effects.shadow_dx = 7;
  params.effects.shadow_dy = 6;
  params.effects.shadow_level_1 = 0.766549f;
  params.effects.blur_passes_0 = 3;
  params.effects.blur_passes_1 = 2;
  if (mw->GetFonts()->AddUserFont("Main", font_file, &params) != 0) {
    fprintf(stderr, "bench_mwin_frame: no font <%s>\n", font_file);
    return 1;
  }
  mw->PopupSetupTexturesAndFonts("Back", "Back", "Main", "Push", "Main", -1, -1, -1, -1, 1.2f, 1.2f, -1, -1, -1, -1,
                                 1.4f, 1.4f, MWIN_TEXT_ALIGN_CENTRE);
  mw->Startup();

  MWinCollection* c = mw->GetDesktop()->AddCollection("SCREEN");
  MWinWindowCreateInfo info;
  MWinWindowCreateInfoSetDefaults(&info);
  info.x = 0;
  info.y = 0;
  info.width = 640;
  info.height = 480;
  MWinCopyID(info.back_texbut, "Back");
  MWinWindow* w = c->AddWindow("WINDOW", &info);
  for (int i = 0; i < 40; i++) {
    char id[16], text[32];
    snprintf(id, sizeof(id), "B%d", i);
    snprintf(text, sizeof(text), "Button %d", i + 1);
    MWinButton* b = w->AddButton(id, MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, text, 10 + (i % 8) * 72, 10 + (i / 8) * 70,
                                 66, 40, [] {});
    b->SetFont("Main");
    b->SetTextColour(1, 1, 1, 1);
  }
  // The pointer goes between the first and the last button.
  const float first_x = 10 + 33, first_y = 10 + 20;
  const float last_x = 10 + 7 * 72 + 33, last_y = 10 + 4 * 70 + 20;

  auto measure = [&](const char* name) {
    const int frames = 200;
    std::vector<double> cpu, wall, thread;
    for (int f = 0; f < frames + 20; f++) {
      double thread_cpu = 0;
      BenchFrameTimes times = BenchDrawFrame(d, f, [&] {
        double t0 = bench::ThreadCpu();
        if (f % 2) {
          Move(mw, first_x, first_y);
        } else {
          Move(mw, last_x, last_y);
        }
        mw->RenderMain();
        mw->RenderPopups();
        thread_cpu = bench::ThreadCpu() - t0;
      });
      if (f >= 20) {
        cpu.push_back(times.process_cpu);
        wall.push_back(times.wall);
        thread.push_back(thread_cpu);
      }
    }
    printf("  %-36s %7.3f ms CPU (process, rendering included), %6.3f ms CPU (calling thread), %7.3f ms wall\n", name,
           bench::MedianOf(cpu) * 1e3, bench::MedianOf(thread) * 1e3, bench::MedianOf(wall) * 1e3);
  };
  printf("Toolkit frame (routed move + both drawing passes), 40 push buttons with texts, 640 x 480:\n");
  measure("without a popup (first frames):");
  mw->PopupOkCancel("Question", "Do you want to leave the game and go online now?", nullptr, nullptr);
  measure("with an OK/Cancel popup shown:");
  mw->PopupTurnOff();
  measure("without a popup (after the popup):");

  delete mw;
  MainExitAndDeleteMainProgram(0);
  bench::RemoveFolder(folder);
  return 0;
}
