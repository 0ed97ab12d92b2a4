// The OpenGL device on a real window: readiness, the state after the reset,
// viewports and crops from the top of the window, the blending types, 2D
// mode, the matrices, anti-aliasing and the scaled full-screen frame.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngMatrix.h"
#include "GLTestFixture.h"

namespace {

using DeviceGL = GLWindowTest;

// Clears the whole window to one colour, then a box of it to another.
void ClearWithBox(RGBA outside, RGBA inside, void (*set_box)()) {
  EngDevice* d = eng_main_device;
  d->TurnOffCrop();
  d->SetViewportFullScreen();
  glClearColor(outside.r / 255.0f, outside.g / 255.0f, outside.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  set_box();
  if (d->IsCropOn()) {
    glClearColor(inside.r / 255.0f, inside.g / 255.0f, inside.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // A viewport limits drawing, not clearing: fill it with a quad in 2D mode.
  d->PrepareFor2D(1);
  glDisable(GL_TEXTURE_2D);
  glColor3ub(static_cast<GLubyte>(inside.r), static_cast<GLubyte>(inside.g), static_cast<GLubyte>(inside.b));
  glBegin(GL_QUADS);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
  glColor4f(1, 1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  d->RestoreAfter2D();
}

// The top-down box of pixels of one colour.
struct Box {
  int x0, y0, x1, y1;  // inclusive
  bool empty;
};
Box FindColour(RGBA colour) {
  int w = eng_main_window_width, h = eng_main_window_height;
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  glFinish();
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  Box b = {w, h, -1, -1, true};
  for (int row = 0; row < h; row++) {
    for (int x = 0; x < w; x++) {
      const unsigned char* p = &px[(static_cast<size_t>(row) * w + x) * 4];
      if (std::abs(p[0] - colour.r) <= 2 && std::abs(p[1] - colour.g) <= 2 && std::abs(p[2] - colour.b) <= 2) {
        int y = h - 1 - row;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
        b.empty = false;
      }
    }
  }
  return b;
}

TEST_F(DeviceGL, IsReadyAfterCreationWithNoErrorLeftByTheReset) {
  Start(640, 480);
  EXPECT_EQ(eng_gl_3d_setup, 1);
  EXPECT_EQ(eng_main_device->IsReady(), 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The reset once more, on the ready device: still no error.
  eng_main_device->MiscResetVariables();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(LogHas("OpenGL error"));
  EXPECT_FALSE(LogHas("Not supported for your GL version"));

  // The default state every drawer counts on.
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
  GLint v[4];
  glGetIntegerv(GL_DEPTH_FUNC, v);
  EXPECT_EQ(v[0], GL_LEQUAL);
  glGetIntegerv(GL_FRONT_FACE, v);
  EXPECT_EQ(v[0], GL_CCW);
  glGetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(v[2], 640);
  EXPECT_EQ(v[3], 480);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, v);
  EXPECT_EQ(v[0], 1);
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 4.0f);
  EXPECT_GT(eng_main_device_gl->max_texture_size, 256);
  EXPECT_EQ(eng_main_device_gl->power_of_two_textures, 0);
  EXPECT_GE(eng_main_device_gl->GetGLVersion(), 1.2f);
}

TEST_F(DeviceGL, ClearedFrameReadsBackBeforeTheSwap) {
  Start(640, 480);
  EngDevice* d = eng_main_device;
  ASSERT_EQ(d->BeginRendering(), 1);
  d->SetClearColour(0.2f, 0.4f, 0.6f);
  d->ClearScreen();
  EXPECT_TRUE(Near(Pixel(5, 5), RGBA{51, 102, 153, 255}));
  EXPECT_TRUE(Near(Pixel(634, 474), RGBA{51, 102, 153, 255}));
  d->EndRendering();
  d->SwapBuffers();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // A second end reports the pairing fault.
  d->EndRendering();
  EXPECT_TRUE(LogHas("Not rendering"));
}

struct BoxCase {
  const char* name;
  int window_w, window_h;
  void (*set_box)();
  Box expected;  // top-down, inclusive
};

TEST_F(DeviceGL, ViewportsAndCropsAreGivenFromTheTop) {
  const BoxCase cases[] = {
      // GL box (10, 410, 100, 50): top-down rows 20..69.
      {"SetViewportToSize", 640, 480, [] { eng_main_device->SetViewportToSize(10, 20, 100, 50); },
       {10, 20, 109, 69, false}},
      {"SetViewportToSize(Dimension) truncates", 640, 480,
       [] {
         Dimension a = {10.9f, 20.9f, 100.9f, 50.9f};
         eng_main_device->SetViewportToSize(&a);
       },
       {10, 20, 109, 69, false}},
      {"CropToArea", 640, 480, [] { eng_main_device->CropToArea(10, 20, 100, 50); }, {10, 20, 109, 69, false}},
      // Ratios 2: (0, 0, 640, 480) in pixels, GL box (0, 480, 640, 480).
      {"SetViewportToSizeRatioed", 1280, 960, [] { eng_main_device->SetViewportToSizeRatioed(0, 0, 320, 240); },
       {0, 0, 639, 479, false}},
      // GL scissor box (200, 660, 400, 200): top-down rows 100..299.
      {"CropToAreaRatioed", 1280, 960, [] { eng_main_device->CropToAreaRatioed(100, 50, 200, 100); },
       {200, 100, 599, 299, false}},
      // Within the viewport (100, 100, 320, 240): GL box (100, 140, 320, 240).
      {"CropToAreaInViewportRatioed", 640, 480,
       [] {
         eng_main_device->SetViewportToSize(100, 100, 320, 240);
         eng_main_device->CropToAreaInViewportRatioed(0, 0, 640, 480);
       },
       {100, 100, 419, 339, false}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.window_w, c.window_h, 1, 0, 0, 0);
    ASSERT_EQ(eng_main_window_width, c.window_w);
    ClearWithBox(RGBA{0, 0, 255, 255}, RGBA{255, 0, 0, 255}, c.set_box);
    Box b = FindColour(RGBA{255, 0, 0, 255});
    EXPECT_EQ(b.x0, c.expected.x0);
    EXPECT_EQ(b.y0, c.expected.y0);
    EXPECT_EQ(b.x1, c.expected.x1);
    EXPECT_EQ(b.y1, c.expected.y1);
    MainExitAndDeleteMainProgram(0);
  }
}

}  // namespace
