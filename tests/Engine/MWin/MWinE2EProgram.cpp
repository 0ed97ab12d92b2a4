// A small program that starts like the game and runs one toolkit screen:
// push buttons "A" and "B" in one window. "A" traces its click; "B" traces
// its click and opens an OK popup whose answer is traced with the tick it
// came in. Key downs are traced with their tick, the active button when it
// changes, and the X window and the buttons' centres (window pixels) once
// the screen is up ("ready").
//   mwin_e2e_program <trace file> <log file>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMain_LINUX.h"
#include "EngWindow.h"
#include "EngWindow_LINUX.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinTextures.h"
#include "MWinWindow.h"
#include "TestGame.h"

static MWin* mw = nullptr;
static std::string last_active;

static void ClickA() { TestTrace("click:A"); }

static void Answer(MWin*, char result, void*) {
  TestTrace("answer:" + std::to_string(result) + " tick:" + std::to_string(test_tick_count));
}

static void ClickB() {
  TestTrace("click:B");
  if (!mw->PopupMessage(nullptr, "Done", Answer, nullptr)) TestTrace("popup failed");
}

static std::string Centre(MWinButton* b) {
  const MWinArea* a = b->GetActualArea();
  int x = static_cast<int>((a->x + a->width * 0.5f) * eng_main_window_width / 640.0f);
  int y = static_cast<int>((a->y + a->height * 0.5f) * eng_main_window_height / 480.0f);
  return std::to_string(x) + "," + std::to_string(y);
}

static void SetUpScreen() {
  mw = new MWin(nullptr);
  mw->SetClearMethod(MWIN_CLEAR_COLOUR, nullptr);
  mw->Startup();
  MWinCollection* c = mw->GetDesktop()->AddCollection("SCREEN");
  MWinWindowCreateInfo info;
  MWinWindowCreateInfoSetDefaults(&info);
  info.x = 0;
  info.y = 0;
  info.width = 640;
  info.height = 480;
  MWinWindow* w = c->AddWindow("W", &info);
  MWinButton* a = w->AddButton("A", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "A", 100, 100, 120, 40, ClickA);
  MWinButton* b = w->AddButton("B", MWIN_BUTTON_PUSH, MWIN_TEXBUT_DEFAULT, "B", 300, 100, 120, 40, ClickB);
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  unsigned long xwindow = 0;
  if (SDL_GetWindowWMInfo(EngWindow_GetSDLWindow_LINUX(), &wm)) xwindow = wm.info.x11.window;
  TestTrace("xwindow:" + std::to_string(xwindow));
  TestTrace("button:A:" + Centre(a));
  TestTrace("button:B:" + Centre(b));
  TestTrace("ready");
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s <trace file> <log file>\n", argv[0]);
    return 3;
  }
  DebugSetLogFilename(argv[2], 1);
  TestGameReset();
  test_game.trace_file = argv[1];
  test_game.on_window_activated = [](char active) { TestTrace(active ? "activated:1" : "activated:0"); };
  test_game.on_tick = [] {
    if (!mw) SetUpScreen();
    mw->Tick2();
    MWinButton* active = mw->GetDesktop()->GetActiveButton();
    std::string id = active ? active->GetID() : "";
    if (id != last_active) {
      last_active = id;
      TestTrace("active:" + id);
    }
  };
  test_game.on_input = [](EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) -> char {
    if (type == 5) TestTrace("key:" + std::to_string(p1.i) + " tick:" + std::to_string(test_tick_count));
    return mw ? mw->ProcessInput(type, p1, p2) : 0;
  };
  test_game.on_render = [] {
    if (!mw) return;
    mw->RenderMain();
    mw->RenderPopups();
  };
  test_game.on_pre_device_exit = [] {
    delete mw;
    mw = nullptr;
  };
  return EngMain_LINUX(argc, argv);
}
