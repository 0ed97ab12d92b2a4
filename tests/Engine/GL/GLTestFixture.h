// A real engine window with its OpenGL device under X, for the tests that
// need a display: the recording test game, the SDL back end and the OpenGL
// device installed, the program created as start-up does. Pixels are read
// from the back buffer before the swap.
#ifndef GL_TEST_FIXTURE_H
#define GL_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngWindow.h"
#include "EngWindow_LINUX.h"
#include "TestGame.h"
#include "TestLog.h"
#include "TestSupport.h"

void MainExitAndDeleteMainProgram(char);

struct RGBA {
  int r, g, b, a;
};

class GLWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    TestGameReset();
    // A display is what these tests are about: without one they fail.
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    ASSERT_EQ(EngPlatformInstall_LINUX(), 1);
    installed = true;
    EngUtilsGL_ResetErrorBudgetForTests();
    EngWindowSetDefaultParms(MainGetCreateWindowParms());
  }
  void TearDown() override {
    MainExitAndDeleteMainProgram(0);
    if (installed) EngPlatformUninstall_LINUX();
    installed = false;
  }

  // The program, its window (shown) and its device, as start-up makes them.
  void Start(int width, int height, char windowed = 1, int aa = 0, int x = 100, int y = 100) {
    EngCreateWindowParms* p = MainGetCreateWindowParms();
    p->width = width;
    p->height = height;
    p->windowed = windowed;
    p->anti_aliasing = aa;
    p->x = x;
    p->y = y;
    ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
    ASSERT_EQ(EngMainCreateMainWindow(), 1);
    ASSERT_EQ(eng_platform_hooks.main_window_created(), 1);
    ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
    ASSERT_NE(eng_main_device, nullptr);
    ASSERT_NE(eng_main_device_gl, nullptr);
    Pump(0.05);
  }

  // Pumps the window's events for a while.
  static void Pump(double seconds) {
    double end = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() + seconds;
    do {
      if (eng_main_window) eng_main_window->GetWindowEvents();
      SDL_Delay(5);
    } while (EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() < end);
  }

  // One pixel of the back buffer, y measured from the top of the window.
  static RGBA Pixel(int x, int y_from_top) {
    unsigned char p[4] = {0, 0, 0, 0};
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(x, eng_main_window_height - 1 - y_from_top, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return RGBA{p[0], p[1], p[2], p[3]};
  }

  static bool Near(RGBA a, RGBA b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  testsupport::TempDir dir;
  bool installed = false;
};

inline std::ostream& operator<<(std::ostream& os, const RGBA& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

#endif
