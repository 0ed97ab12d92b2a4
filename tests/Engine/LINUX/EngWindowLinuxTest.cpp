// The SDL back end of the engine window with a real window on the
// 1280 x 1024 test display: placement, centring and clipping, the title,
// desktop full screen and back, the end of a live resize, the cursor, and
// the pointer read from its events (the WindowPointer tests, which run on a
// display of their own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "EngKeys.h"
#include "GLTestFixture.h"

// Last: Xlib's macros must not reach the test framework.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

using testsupport::LogHas;

namespace {

using WindowLinux = GLWindowTest;

int Count(const std::string& what) {
  return static_cast<int>(std::count(test_trace.begin(), test_trace.end(), what));
}

struct PlaceCase {
  const char* name;
  int x, y, w, h;
  int expect_x, expect_y, expect_w, expect_h;
};

TEST_F(WindowLinux, PlacementCentringAndClipping) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  ASSERT_EQ(usable.w, 1280) << "the tests expect a 1280 x 1024 display";
  ASSERT_EQ(usable.h, 1024);
  const PlaceCase cases[] = {
      {"centred", -1, -1, 1024, 768, 128, 128, 1024, 768},
      {"only both -1 centre", -1, 200, 640, 480, 0, 200, 640, 480},
      {"given corner", 300, 50, 640, 480, 300, 50, 640, 480},
      // Cut to the screen's frame before the window is made.
      {"too large", -1, -1, 2000, 2000, 0, 0, 1280, 1024},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.w, c.h, 1, 0, c.x, c.y);
    SDL_Window* w = EngWindow_GetSDLWindow_LINUX();
    ASSERT_NE(w, nullptr);
    int x = -5, y = -5, width = 0, height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(x, c.expect_x);
    EXPECT_EQ(y, c.expect_y);
    EXPECT_EQ(width, c.expect_w);
    EXPECT_EQ(height, c.expect_h);
    EXPECT_EQ(eng_main_window_width, c.expect_w);
    EXPECT_EQ(eng_main_window_height, c.expect_h);
    EXPECT_EQ(eng_main_window->GetWindowPos(&x, &y), 1);
    EXPECT_EQ(x, c.expect_x);
    EXPECT_EQ(y, c.expect_y);
    EXPECT_EQ(eng_main_window->GetPlatformPart()->corner_x, c.expect_x);
    EXPECT_EQ(eng_main_window->GetPlatformPart()->corner_y, c.expect_y);
    EXPECT_EQ(eng_main_window->GetPlatformPart()->style_mask, 15u);
    MainExitAndDeleteMainProgram(0);
    EXPECT_EQ(EngWindow_GetSDLWindow_LINUX(), nullptr);
  }
}

TEST_F(WindowLinux, TitleIsTheGamesNameAndTheWindowIsShown) {
  Start(640, 480);
  SDL_Window* w = EngWindow_GetSDLWindow_LINUX();
  EXPECT_STREQ(SDL_GetWindowTitle(w), "Quobe!");
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(eng_main_window->IsShown(), 1);
  int x = 0, y = 0, w_out = 0, h_out = 0;
  EXPECT_EQ(EngWindow_GetCurrentScreenDimension(&x, &y, &w_out, &h_out, 0), 1);
  EXPECT_EQ(w_out, 1280);
  EXPECT_EQ(h_out, 1024);
}

TEST_F(WindowLinux, ScreenOfARectangleIsWhereItsCentreLies) {
  SDL_Rect screen;
  SDL_Rect on = {1200, 1000, 60, 20};
  EXPECT_EQ(EngWindow_GetScreenRectIsOn(&on, &screen), 0);
  EXPECT_EQ(screen.w, 1280);
  SDL_Rect off = {1270, 0, 40, 40};  // centre at x 1290: on no screen
  screen = SDL_Rect{1, 1, 1, 1};
  EXPECT_EQ(EngWindow_GetScreenRectIsOn(&off, &screen), -1);
  EXPECT_EQ(screen.x, 0);
  EXPECT_EQ(screen.w, 1280);
  EXPECT_TRUE(LogHas("Point is not in any screen."));
}

// A pixel of what the window shows on the display (not the back buffer),
// read from the X server with the window raised above the other test
// programs' windows (what another window covers is not kept).
RGBA ShownPixel(int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  RGBA c = {-1, -1, -1, -1};
  if (!SDL_GetWindowWMInfo(EngWindow_GetSDLWindow_LINUX(), &info)) return c;
  Display* display = info.info.x11.display;
  XRaiseWindow(display, info.info.x11.window);
  XSync(display, False);
  XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return c;
  unsigned long pixel = XGetPixel(image, 0, 0);
  auto channel = [pixel](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      shift++;
    }
    return mask ? static_cast<int>(((pixel >> shift) & mask) * 255 / mask) : -1;
  };
  c = RGBA{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask), 255};
  XDestroyImage(image);
  return c;
}

// Whether the window shows the colour at x, y; other programs' windows may
// come and go above it meanwhile, so it is looked at a few times.
::testing::AssertionResult Shows(int x, int y, RGBA colour) {
  RGBA seen = {};
  for (int tries = 0; tries < 25; tries++) {
    seen = ShownPixel(x, y);
    if (std::abs(seen.r - colour.r) <= 1 && std::abs(seen.g - colour.g) <= 1 && std::abs(seen.b - colour.b) <= 1)
      return ::testing::AssertionSuccess();
    SDL_Delay(20);
  }
  return ::testing::AssertionFailure() << seen << " at " << x << ", " << y;
}

// The window shows its background colour (0.15, 0.15, 0.17) before the
// first frame and while it is made again for a new device (until the new
// device draws).
TEST_F(WindowLinux, BackgroundBeforeTheFirstFrameAndWhileRecreating) {
  const RGBA background = {38, 38, 43, 255};
  EngCreateWindowParms* p = MainGetCreateWindowParms();
  p->width = 320;
  p->height = 240;
  p->windowed = 1;
  p->x = 60;
  p->y = 40;
  ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
  ASSERT_EQ(EngMainCreateMainWindow(), 1);
  ASSERT_EQ(eng_platform_hooks.main_window_created(), 1);
  Pump(0.05);
  EXPECT_TRUE(Shows(1, 1, background));
  EXPECT_TRUE(Shows(160, 120, background));
  EXPECT_TRUE(Shows(318, 238, background));

  // A frame in red, then full screen: the window and the device are made
  // again.
  ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  Clear(RGBA{255, 0, 0, 255});
  EndFrame();
  Pump(0.05);
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  Pump(0.05);
  EXPECT_TRUE(Shows(1, 1, background));
  EXPECT_TRUE(Shows(160, 120, background));
  EXPECT_TRUE(Shows(1270, 1010, background));
  // And back to a window, after a red frame in full screen.
  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  Clear(RGBA{255, 0, 0, 255});
  EndFrame();
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  Pump(0.05);
  EXPECT_TRUE(Shows(160, 120, background));
}

TEST_F(WindowLinux, ToggleGoesToDesktopFullScreenAndBack) {
  Start(800, 600, 1, 0, 40, 30);
  SDL_Window* w = EngWindow_GetSDLWindow_LINUX();
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  Pump(0.1);
  // The only mode of the display is its own.
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  EXPECT_EQ(eng_main_window_windowed, 0);
  EXPECT_EQ(eng_main_window_width, 1280);
  EXPECT_EQ(eng_main_window_height, 1024);
  EXPECT_EQ(eng_main_window->GetPlatformPart()->corner_x, 0);
  EXPECT_EQ(eng_main_window->GetPlatformPart()->corner_y, 0);
  EXPECT_EQ(eng_main_window->GetPlatformPart()->style_mask, 0u);
  EXPECT_EQ(eng_main_window->GetPlatformPart()->view_in_full_screen, 1);
  int x = 1, y = 1;
  EXPECT_EQ(eng_main_window->GetWindowPos(&x, &y), 0);
  EXPECT_EQ(x + y, 0);
  EXPECT_EQ(eng_main_window->GetWindowPos_LINUX(&x, &y), 0);
  EXPECT_TRUE(LogHas("No window or not in windowed mode"));
  // The new device draws the whole display.
  ASSERT_EQ(eng_main_device->IsReady(), 1);
  EXPECT_EQ(eng_main_device_gl->IsFrameScaled_LINUX(), 0);
  eng_main_device->SetClearColour(1, 0, 0);
  eng_main_device->ClearScreenBuffer();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  SDL_GetWindowSize(w, &x, &y);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_TRUE(Near(Pixel(1270, 1010), RGBA{255, 0, 0, 255})) << Pixel(1270, 1010) << Pixel(10, 10) << " drawable " << dw << "x" << dh << " window " << x << "x" << y << " vp " << vp[2] << "x" << vp[3];
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Back to a window: no targets were stored, so the size stays and the
  // window goes to the corner.
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  Pump(0.1);
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(eng_main_window_windowed, 1);
  EXPECT_EQ(eng_main_window->GetPlatformPart()->view_in_full_screen, 0);
  EXPECT_EQ(eng_main_window->GetWindowPos(&x, &y), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(eng_main_device->IsReady(), 1);
  EXPECT_EQ(Count("PreDeviceExitCB"), 0);
}

TEST_F(WindowLinux, BurstOfSizeChangesEndsInOneResize) {
  Start(640, 480, 1, 0, 10, 10);
  test_trace.clear();
  SDL_Window* w = EngWindow_GetSDLWindow_LINUX();
  SDL_SetWindowSize(w, 700, 500);
  Pump(0.02);
  SDL_SetWindowSize(w, 760, 540);
  Pump(0.02);
  SDL_SetWindowSize(w, 800, 600);
  // Still settling: nothing yet.
  Pump(0.05);
  EXPECT_EQ(Count("PreCreateGraphicsObjectsCB"), 0);
  Pump(0.6);
  EXPECT_EQ(Count("PreCreateGraphicsObjectsCB"), 1);
  EXPECT_EQ(eng_main_window_width, 800);
  EXPECT_EQ(eng_main_window_height, 600);
  ASSERT_EQ(eng_main_device->IsReady(), 1);
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(v[2], 800);
  EXPECT_EQ(v[3], 600);
  // The engine's own change of the window does not count as a resize.
  test_trace.clear();
  Pump(0.4);
  EXPECT_EQ(Count("PreCreateGraphicsObjectsCB"), 0);
}

TEST_F(WindowLinux, CursorWarpIsReportedAsAMove) {
  Start(640, 480, 1, 0, 100, 100);
  test_trace.clear();
  eng_main_window->SetCursorPos(10, 20);
  eng_main_window->SetCursorPos(10, 20);  // no movement: still reported
  EXPECT_EQ(Count("InputCB"), 2);
  Pump(0.05);
  int x = 0, y = 0;
  eng_main_window->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(eng_main_window->GetPlatformPart()->last_mouse_x, 10);
  EXPECT_EQ(eng_main_window->GetPlatformPart()->last_mouse_y, 20);
  eng_main_window->SetCursorPosRatioed(320, 240);
  eng_main_window->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  eng_main_window->TurnOffCursor();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  eng_main_window->TurnOnCursor();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

struct FitCase {
  const char* name;
  int frame_w, frame_h, area_w, area_h;
  SDL_Rect expect;
};

TEST(FullScreenFit, TheFrameKeepsItsShapeInTheMiddle) {
  const FitCase cases[] = {
      {"same shape", 1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
      {"same shape, other size", 1280, 720, 1920, 1080, {0, 0, 1920, 1080}},
      {"4:3 on 16:9: bars left and right", 1024, 768, 1920, 1080, {240, 0, 1440, 1080}},
      {"16:9 on 5:4: bars above and below", 1280, 720, 1280, 1024, {0, 152, 1280, 720}},
      {"larger than the area", 2560, 1440, 1280, 1024, {0, 152, 1280, 720}},
      {"rounded to the nearest pixel", 400, 1000, 1280, 1024, {435, 0, 410, 1024}},
      {"no frame: the whole area", 0, 480, 640, 480, {0, 0, 640, 480}},
      {"no area", 640, 480, 0, 0, {0, 0, 0, 0}},
      {"a thin frame keeps a pixel", 1, 10000, 100, 100, {49, 0, 1, 100}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Rect r = EngWindow_FitFrameInArea_LINUX(c.frame_w, c.frame_h, c.area_w, c.area_h);
    EXPECT_EQ(r.x, c.expect.x);
    EXPECT_EQ(r.y, c.expect.y);
    EXPECT_EQ(r.w, c.expect.w);
    EXPECT_EQ(r.h, c.expect.h);
  }
}

// The pointer as the window's events tell it. These tests run alone on a
// display of their own: another test's window raised over this one, or its
// pointer warps, would take the moves from it.
class WindowPointer : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    if (HasFatalFailure()) return;
    test_game.on_input = [this](EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) -> char {
      char text[64];
      if (type == ENG_INPUT_MOUSE_MOVE) {
        snprintf(text, sizeof(text), "move %g %g", p1.f, p2.f);
      } else if (type == ENG_INPUT_MOUSE_BUTTON) {
        snprintf(text, sizeof(text), "button %d %d", p1.i, p2.i);
      } else {
        return 0;
      }
      inputs.push_back(text);
      return 0;
    };
  }
  void TearDown() override {
    if (other) XCloseDisplay(other);
    other = nullptr;
    GLWindowTest::TearDown();
  }

  // A connection of another program (a remote desktop, an accessibility
  // tool, xdotool) to the display, with the test extension.
  void ConnectOther() {
    other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(other, &event, &error, &major, &minor));
  }
  // That program warps the pointer to a point of the display: the server
  // makes a motion event of it, but the pointer device has not moved.
  void OtherWarps(int x, int y) {
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, x, y);
    XSync(other, False);
  }
  // ... and presses or releases the left button where the pointer is.
  void OtherButton(bool down) {
    XTestFakeButtonEvent(other, 1, down ? True : False, CurrentTime);
    XSync(other, False);
  }

  // Pumps the window's events until `done` holds (at most two seconds).
  static bool PumpUntil(const std::function<bool()>& done) {
    double end = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() + 2.0;
    while (!done()) {
      if (EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() > end) return false;
      if (eng_main_window) eng_main_window->GetWindowEvents();
      SDL_Delay(5);
    }
    return true;
  }

  static std::string Move(float x, float y) {
    char text[64];
    snprintf(text, sizeof(text), "move %g %g", x, y);
    return text;
  }

  static void PushMotion(int x, int y) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(EngWindow_GetSDLWindow_LINUX());
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushButton(bool down, int x, int y) {
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(EngWindow_GetSDLWindow_LINUX());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  Display* other = nullptr;
  std::vector<std::string> inputs;
};

// Points of the window (pixels from its top left) and where the program
// reads them: as they are in a window; in the frame in full screen, whose
// 640 x 480 are shown at 1280 x 960 between bars 32 pixels high.
struct PointerCase {
  const char* name;
  char windowed;
  int corner_x, corner_y;  // the window's place on the display
  int a_x, a_y;
  float a_read_x, a_read_y;
  int b_x, b_y;
  float b_read_x, b_read_y;
};

// A warp by another program makes no motion of the pointer device: the
// place comes from the motion event itself, and a press is read where the
// pointer was moved to, so a warp and a click there aim at that point.
TEST_F(WindowPointer, AWarpAndAClickAreReadWhereThePointerWasPut) {
  const PointerCase cases[] = {
      {"window", 1, 100, 100, 200, 150, 200, 150, 500, 300, 500, 300},
      {"full screen", 0, 0, 0, 301, 233, 150.5f, 100.5f, 1001, 633, 500.5f, 300.5f},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(640, 480, c.windowed, 0, c.corner_x, c.corner_y);
    ASSERT_EQ(eng_main_window_windowed, c.windowed);
    ConnectOther();
    // The pointer starts outside what the cases look at.
    OtherWarps(c.corner_x + 20, c.corner_y + 400);
    Pump(0.1);

    inputs.clear();
    OtherWarps(c.corner_x + c.a_x, c.corner_y + c.a_y);
    EXPECT_TRUE(PumpUntil([&] { return !inputs.empty(); }));
    EXPECT_EQ(inputs, std::vector<std::string>{Move(c.a_read_x, c.a_read_y)});
    int x = -1, y = -1;
    eng_main_window->GetCursorPos(&x, &y);
    EXPECT_EQ(x, static_cast<int>(c.a_read_x));
    EXPECT_EQ(y, static_cast<int>(c.a_read_y));

    // A warp, its move handled, then a click there.
    inputs.clear();
    OtherWarps(c.corner_x + c.b_x, c.corner_y + c.b_y);
    EXPECT_TRUE(PumpUntil([&] { return !inputs.empty(); }));
    OtherButton(true);
    OtherButton(false);
    EXPECT_TRUE(PumpUntil([&] { return inputs.size() >= 3; }));
    EXPECT_EQ(inputs, (std::vector<std::string>{Move(c.b_read_x, c.b_read_y), "button 0 1", "button 0 0"}));
    eng_main_window->GetCursorPos(&x, &y);
    EXPECT_EQ(x, static_cast<int>(c.b_read_x));
    EXPECT_EQ(y, static_cast<int>(c.b_read_y));

    // Events as SDL hands them out: a motion's place is its own, and a
    // press elsewhere than the last move is first a move there.
    inputs.clear();
    PushMotion(c.a_x, c.a_y);
    PushButton(true, c.b_x, c.b_y);
    PushButton(false, c.b_x, c.b_y);
    EXPECT_TRUE(PumpUntil([&] { return inputs.size() >= 4; }));
    EXPECT_EQ(inputs, (std::vector<std::string>{Move(c.a_read_x, c.a_read_y), Move(c.b_read_x, c.b_read_y),
                                                "button 0 1", "button 0 0"}));
    eng_main_window->GetCursorPos(&x, &y);
    EXPECT_EQ(x, static_cast<int>(c.b_read_x));
    EXPECT_EQ(y, static_cast<int>(c.b_read_y));

    XCloseDisplay(other);
    other = nullptr;
    MainExitAndDeleteMainProgram(0);
  }
}

// No event tells where a still pointer lies on a window moved under it:
// the move asks the display, which knows of the warps too.
TEST_F(WindowPointer, AWindowMovedUnderAStillPointerReadsItAnew) {
  Start(640, 480, 1, 0, 100, 100);
  ConnectOther();
  OtherWarps(300, 250);
  EXPECT_TRUE(PumpUntil([&] { return !inputs.empty(); }));
  int x = -1, y = -1;
  eng_main_window->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  // Moved by someone else (the window manager, the user).
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(EngWindow_GetSDLWindow_LINUX(), &info));
  XMoveWindow(other, info.info.x11.window, 150, 120);
  XSync(other, False);
  EXPECT_TRUE(PumpUntil([&] { return eng_main_window->GetPlatformPart()->corner_x == 150; }));
  eng_main_window->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 130);
}

// A full screen whose frame (640 x 480) is shown at 1280 x 960 between bars
// 32 pixels high on the 1280 x 1024 display: the pointer's place on the
// display is read as a place in the frame, and the frame's places are
// where the cursor goes.
TEST_F(WindowPointer, FullScreenPointerIsReadInTheFrameBetweenTheBars) {
  Start(640, 480, 0);
  ASSERT_EQ(eng_main_window_windowed, 0);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(EngWindow_GetSDLWindow_LINUX(), &ww, &wh);
  ASSERT_EQ(ww, 1280);
  ASSERT_EQ(wh, 1024);
  float got_x = -1, got_y = -1;
  test_game.on_input = [&](EngDesktopInputType type, EngInputParm1 p1, EngInputParm2 p2) -> char {
    if (type == 1) {
      got_x = p1.f;
      got_y = p2.f;
    }
    return 0;
  };
  struct PointCase {
    int display_x, display_y;
    float frame_x, frame_y;
  };
  const PointCase points[] = {
      {100, 40, 50, 4},             // the picture begins below the top bar
      {1279, 991, 639.5f, 479.5f},  // its last pixel
      {640, 10, 320, 0},            // on the top bar: the picture's top row
      {640, 1020, 320, 479.5f},     // on the bottom bar: its last row
  };
  for (const PointCase& p : points) {
    SCOPED_TRACE(std::to_string(p.display_x) + ", " + std::to_string(p.display_y));
    SDL_WarpMouseGlobal(p.display_x, p.display_y);
    // The warp's motion event reaches the window.
    Pump(0.05);
    EXPECT_FLOAT_EQ(got_x, p.frame_x);
    EXPECT_FLOAT_EQ(got_y, p.frame_y);
    int x = -1, y = -1;
    eng_main_window->GetCursorPos(&x, &y);
    EXPECT_EQ(x, static_cast<int>(p.frame_x));
    EXPECT_EQ(y, static_cast<int>(p.frame_y));
  }
  // The cursor put on a place of the frame is shown there and read back.
  eng_main_window->SetCursorPos(320, 240);
  EXPECT_FLOAT_EQ(got_x, 320.5f);
  EXPECT_FLOAT_EQ(got_y, 240.5f);
  int gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  EXPECT_EQ(gx, 641);
  EXPECT_EQ(gy, 32 + 481);
  int x = -1, y = -1;
  eng_main_window->GetCursorPos(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
}

}  // namespace
