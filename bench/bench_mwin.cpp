// Prints the CPU time the toolkit takes, headless, for one routed pointer
// move and one click over a window of 40 push buttons (one of three
// collections, each with such a window), for the re-evaluation after a
// change (MWin::ButtonsChanged) and for the tick with an empty queue.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinTextures.h"
#include "MWinWindow.h"
#include "TestGame.h"

static int clicks = 0;
static void Click() { clicks++; }

static int cursor_x = 0;
static int cursor_y = 0;
static void Cursor(int* x, int* y, void*, void*) {
  *x = cursor_x;
  *y = cursor_y;
}

// One input event; the parameters as the engine passes them.
static char Input(MWin* mw, int type, float x, float y) {
  EngInputParm1 p1;
  EngInputParm2 p2;
  if (type == 1) {
    p1.f = x;
    p2.f = y;
  } else {
    p1.i = static_cast<int>(x);
    p2.i = static_cast<int>(y);
  }
  return mw->ProcessInput(type, p1, p2);
}

// CPU microseconds per call of `body`, the median of several runs.
template <typename F>
static double MicrosecondsPerCall(int calls, F body) {
  std::vector<double> runs;
  for (int r = 0; r < 7; r++) {
    double t0 = bench::ThreadCpu();
    for (int i = 0; i < calls; i++) body(i);
    runs.push_back((bench::ThreadCpu() - t0) * 1e6 / calls);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

int main() {
  const std::string dir = bench::MakeTempFolder("bench-mwin");
  if (dir.empty()) return 1;
  DebugSetLogFilename((dir + "/LogFile.txt").c_str(), 1);

  TestGameReset();
  if (EngMainCreateMainProgram(nullptr, 0, nullptr) != 1 || EngMainCreateMainWindow() != 1) {
    fprintf(stderr, "bench_mwin: no program or window\n");
    return 1;
  }
  eng_main_window->UpdateWindowVariables(1, 640, 480, 0, 0);

  MWin* mw = new MWin(nullptr);
  mw->SetGetCursorPosCB(Cursor, nullptr, nullptr);
  mw->Startup();
  const char* names[] = {"BACK", "MIDDLE", "FRONT"};
  for (const char* name : names) {
    MWinCollection* c = mw->GetDesktop()->AddCollection(name);
    MWinWindowCreateInfo info;
    MWinWindowCreateInfoSetDefaults(&info);
    info.x = 20;
    info.y = 40;
    info.width = 600;
    info.height = 400;
    info.has_title_bar = 1;
    MWinWindow* w = c->AddWindow("WINDOW", &info);
    for (int i = 0; i < 40; i++) {
      char id[16];
      snprintf(id, sizeof(id), "B%d", i);
      w->AddButton(id, MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, id, 10 + (i % 8) * 72, 10 + (i / 8) * 70, 60, 40, Click);
    }
  }
  // Two buttons far apart in the list: the first and the last.
  const float first_x = 20 + 10 + 30, first_y = 40 + 10 + 20;
  const float last_x = 20 + 10 + 7 * 72 + 30, last_y = 40 + 10 + 4 * 70 + 20;

  const int calls = 20000;
  double move_new = MicrosecondsPerCall(calls, [&](int i) {
    if (i % 2) {
      Input(mw, 1, first_x, first_y);
    } else {
      Input(mw, 1, last_x, last_y);
    }
  });
  double move_same = MicrosecondsPerCall(calls, [&](int i) { Input(mw, 1, last_x + (i % 2), last_y); });
  Input(mw, 1, first_x, first_y);
  double click = MicrosecondsPerCall(calls, [&](int) {
    Input(mw, 2, 0, 1);
    Input(mw, 2, 0, 0);
  });
  cursor_x = static_cast<int>(first_x);
  cursor_y = static_cast<int>(first_y);
  double changed = MicrosecondsPerCall(calls / 4, [&](int) { mw->ButtonsChanged(); });
  double tick = MicrosecondsPerCall(calls * 5, [&](int) { mw->Tick2(); });

  printf("Toolkit, headless: 3 collections, each a window of 40 push buttons\n");
  printf("  routed move onto another button (highlight):  %.2f us CPU\n", move_new);
  printf("  routed move within the highlighted button:    %.2f us CPU\n", move_same);
  printf("  click (press and release, callback and sound): %.2f us CPU (%d clicks)\n", click, clicks);
  printf("  ButtonsChanged:                               %.2f us CPU\n", changed);
  printf("  Tick2 with an empty queue:                    %.2f us CPU\n", tick);

  delete mw;
  MainExitAndDeleteMainProgram(0);
  bench::RemoveFolder(dir);
  return 0;
}
