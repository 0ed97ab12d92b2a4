// A real engine window with its OpenGL device under X, for the tests that
// need a display: the recording test game, the SDL back end and the OpenGL
// device installed, the program created as start-up does. Pixels are read
// from the back buffer before the swap: one pixel, the whole frame, or the
// box of the pixels a test picks; frames are begun in 2D mode and ended.
#ifndef GL_TEST_FIXTURE_H
#define GL_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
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
const RGBA kRed = {255, 0, 0, 255};
const RGBA kGreen = {0, 255, 0, 255};
const RGBA kBlue = {0, 0, 255, 255};
const RGBA kWhite = {255, 255, 255, 255};
const RGBA kBlack = {0, 0, 0, 255};

// A box of pixels, top-down and inclusive; x1 < x0 when it holds none.
struct PixelBox {
  int x0, y0, x1, y1;
  long count = 0;  // the pixels found for it
  bool Empty() const { return x1 < x0; }
  double CentreX() const { return (x0 + x1 + 1) / 2.0; }
  double CentreY() const { return (y0 + y1 + 1) / 2.0; }
};

// The whole back buffer, top row first, four bytes (RGBA) a pixel.
inline std::vector<unsigned char> Frame() {
  int w = eng_main_window_width, h = eng_main_window_height;
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4), flipped(px.size());
  glFinish();
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; y++) std::copy_n(&px[(h - 1 - y) * row], row, &flipped[y * row]);
  return flipped;
}
// One pixel of a frame, y from the top.
inline RGBA At(const std::vector<unsigned char>& f, int x, int y) {
  const unsigned char* p = &f[(static_cast<size_t>(y) * eng_main_window_width + x) * 4];
  return RGBA{p[0], p[1], p[2], p[3]};
}
// The box of the pixels of a frame for which `pick` holds; `pick` gets
// the pixel's four bytes.
template <typename F>
PixelBox BoxOf(const std::vector<unsigned char>& f, F pick) {
  PixelBox b = {1 << 20, 1 << 20, -1, -1};
  for (int y = 0; y < eng_main_window_height; y++)
    for (int x = 0; x < eng_main_window_width; x++) {
      const unsigned char* p = &f[(static_cast<size_t>(y) * eng_main_window_width + x) * 4];
      if (pick(p)) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
        b.count++;
      }
    }
  return b;
}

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

  // The window, the device, and a frame in 2D mode cleared to a colour.
  void StartFrame(int width, int height, RGBA clear) {
    Start(width, height);
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    Clear(clear);
    eng_main_device->PrepareFor2D(1);
  }
  static void Clear(RGBA c) {
    eng_main_device->SetClearColour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    eng_main_device->ClearScreenBuffer();
  }
  // Ends the frame, with no OpenGL error left, and shows it.
  static void EndFrame() {
    if (eng_main_device->Is2dPrepared()) eng_main_device->RestoreAfter2D();
    eng_main_device->EndRendering();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    eng_main_device->SwapBuffers();
  }

  testsupport::TempDir dir;
  bool installed = false;
};

inline std::ostream& operator<<(std::ostream& os, const RGBA& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline std::ostream& operator<<(std::ostream& os, const PixelBox& b) {
  return os << "(" << b.x0 << ", " << b.y0 << ") - (" << b.x1 << ", " << b.y1 << ")";
}

#endif
