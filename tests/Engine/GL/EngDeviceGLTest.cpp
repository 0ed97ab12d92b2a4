// The OpenGL device on a real window: readiness, the state after the reset,
// viewports and crops from the top of the window, the blending types, 2D
// mode, the matrices, anti-aliasing and the scaled full-screen frame.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EngMaterials.h"
#include "EngMatrix.h"
#include "EngMenu.h"
#include "GLTestFixture.h"
#include "MultisampleVisual.h"

using testsupport::LogHas;

namespace {

using DeviceGL = GLWindowTest;

// Fills the viewport with an untextured quad in 2D mode, drawn with the
// colour (and blending) `set_colour` sets; white and texturing after.
template <typename F>
void FillViewport(F set_colour) {
  EngDevice* d = eng_main_device;
  d->PrepareFor2D(1);
  glDisable(GL_TEXTURE_2D);
  set_colour();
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
  FillViewport([inside] {
    glColor3ub(static_cast<GLubyte>(inside.r), static_cast<GLubyte>(inside.g), static_cast<GLubyte>(inside.b));
  });
}

// The top-down box of pixels of one colour.
using Box = PixelBox;
Box FindColour(RGBA colour) {
  return BoxOf(Frame(), [colour](const unsigned char* p) {
    return std::abs(p[0] - colour.r) <= 2 && std::abs(p[1] - colour.g) <= 2 && std::abs(p[2] - colour.b) <= 2;
  });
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
       {10, 20, 109, 69}},
      {"SetViewportToSize(Dimension) truncates", 640, 480,
       [] {
         Dimension a = {10.9f, 20.9f, 100.9f, 50.9f};
         eng_main_device->SetViewportToSize(&a);
       },
       {10, 20, 109, 69}},
      {"CropToArea", 640, 480, [] { eng_main_device->CropToArea(10, 20, 100, 50); }, {10, 20, 109, 69}},
      // Ratios 2: (0, 0, 640, 480) in pixels, GL box (0, 480, 640, 480).
      {"SetViewportToSizeRatioed", 1280, 960, [] { eng_main_device->SetViewportToSizeRatioed(0, 0, 320, 240); },
       {0, 0, 639, 479}},
      // GL scissor box (200, 660, 400, 200): top-down rows 100..299.
      {"CropToAreaRatioed", 1280, 960, [] { eng_main_device->CropToAreaRatioed(100, 50, 200, 100); },
       {200, 100, 599, 299}},
      // Within the viewport (100, 100, 320, 240): GL box (100, 140, 320, 240).
      {"CropToAreaInViewportRatioed", 640, 480,
       [] {
         eng_main_device->SetViewportToSize(100, 100, 320, 240);
         eng_main_device->CropToAreaInViewportRatioed(0, 0, 640, 480);
       },
       {100, 100, 419, 339}},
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

// ---- Blending ------------------------------------------------------------------------

// The blend equation for one channel (values 0..1): source factor x source +
// destination factor x destination, clamped.
float Factor(GLenum f, float sc, float sa, float dc, float da) {
  switch (f) {
    case GL_ZERO: return 0;
    case GL_ONE: return 1;
    case GL_SRC_COLOR: return sc;
    case GL_ONE_MINUS_SRC_COLOR: return 1 - sc;
    case GL_SRC_ALPHA: return sa;
    case GL_ONE_MINUS_SRC_ALPHA: return 1 - sa;
    case GL_DST_COLOR: return dc;
    case GL_ONE_MINUS_DST_COLOR: return 1 - dc;
    case GL_DST_ALPHA: return da;
    case GL_ONE_MINUS_DST_ALPHA: return 1 - da;
    default: return -1;
  }
}

TEST_F(DeviceGL, BlendingTypesMatchTheBlendEquation) {
  Start(64, 64, 1, 0, 0, 0);
  EngDevice* d = eng_main_device;
  const float src[4] = {0.8f, 0.4f, 0.2f, 0.6f};
  const float dst[4] = {0.2f, 0.5f, 0.9f, 1.0f};
  for (int type = 0; type < ENG_NUM_BLENDING_TYPES; type++) {
    SCOPED_TRACE(type);
    d->DisableBlending();
    glClearColor(dst[0], dst[1], dst[2], dst[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    FillViewport([&] {
      d->EnableBlendingType(type);
      glColor4f(src[0], src[1], src[2], src[3]);
    });
    GLenum sf = eng_blending_type_factors[type][0], df = eng_blending_type_factors[type][1];
    int expected[3];
    for (int c = 0; c < 3; c++) {
      float v = Factor(sf, src[c], src[3], dst[c], dst[3]) * src[c] + Factor(df, src[c], src[3], dst[c], dst[3]) * dst[c];
      v = std::min(1.0f, std::max(0.0f, v));
      expected[c] = static_cast<int>(std::lround(v * 255.0f));
    }
    RGBA got = Pixel(32, 32);
    EXPECT_TRUE(Near(got, RGBA{expected[0], expected[1], expected[2], 255})) << got << " expected " << expected[0]
                                                                             << ", " << expected[1] << ", "
                                                                             << expected[2];
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DeviceGL, BlendFactorsAreSentOnlyWhenTheyChange) {
  Start(64, 64);
  EngDevice* d = eng_main_device;
  d->EnableBlendingType(0);
  GLint v = 0;
  glGetIntegerv(GL_BLEND_DST, &v);
  EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA);
  // Changed behind the cache's back: the same type is not sent again.
  glBlendFunc(GL_ONE, GL_ZERO);
  d->EnableBlendingType(0);
  glGetIntegerv(GL_BLEND_SRC, &v);
  EXPECT_EQ(v, GL_ONE);
  d->EnableBlendingType(19);
  d->EnableBlendingType(-1);
  EXPECT_TRUE(LogHas("Invalid Type 19"));
  EXPECT_TRUE(LogHas("Invalid Type -1"));
  glGetIntegerv(GL_BLEND_SRC, &v);
  EXPECT_EQ(v, GL_ONE);

  // A new device receives the factors again, even the same ones.
  ASSERT_EQ(eng_main_window->RecreateDevice(), 1);
  d = eng_main_device;
  glGetIntegerv(GL_BLEND_DST, &v);
  EXPECT_EQ(v, GL_ONE);  // the reset's own function
  d->EnableBlendingType(0);
  glGetIntegerv(GL_BLEND_DST, &v);
  EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// ---- 2D mode and matrices ----------------------------------------------------------------

TEST_F(DeviceGL, TwoDModeSavesAndRestoresTheState) {
  Start(640, 480);
  EngDevice* d = eng_main_device;
  EngMatrix projection;
  projection.SetPerspectiveMatrix(60, 1.5f, 1, 50);
  d->SetProjectionMatrixToMatrix(&projection);
  d->PrepareFor2D(1);
  d->PrepareFor2D(1);
  EXPECT_TRUE(LogHas("Already prepared"));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[10], 1.0f);
  EXPECT_EQ(d->PrepareFor2DIfNeeded(1), 0);
  d->RestoreAfter2D();
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(m[i], projection.m[i]) << i;
  d->RestoreAfter2D();
  EXPECT_TRUE(LogHas("Not prepared"));
  // Lighting already off stays off when leaving.
  d->TurnOffLighting();
  EXPECT_EQ(d->PrepareFor2DIfNeeded(1), 1);
  EXPECT_EQ(d->RestoreAfter2DIfNeeded(), 1);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DeviceGL, TransformsAndTheCountedStack) {
  Start(640, 480);
  EngDevice* d = eng_main_device;
  EngMatrix m;
  d->SetTransformMatrixRot(0, 0, 1.5707964f);
  d->GetTransformMatrix(&m);
  EXPECT_NEAR(m.m[0], 0.0f, 1e-6);
  EXPECT_NEAR(m.m[1], 1.0f, 1e-6);
  EXPECT_NEAR(m.m[4], -1.0f, 1e-6);
  d->SetTransformMatrixXScaleZRotPos(2, 0, 1, 1, 0);
  d->GetTransformMatrix(&m);
  EXPECT_FLOAT_EQ(m.m[0], 2.0f);
  EXPECT_FLOAT_EQ(m.m[12], 1.0f);
  EXPECT_FLOAT_EQ(m.m[13], 1.0f);
  d->SetTransformMatrixPosScale(1, 2, 3, 4, 5, 6);
  d->GetTransformMatrix(&m);
  EXPECT_FLOAT_EQ(m.m[5], 5.0f);
  EXPECT_FLOAT_EQ(m.m[14], 3.0f);
  d->SetTransformMatrixIdentity();

  d->PushTransformMatrix();
  d->PopTransformMatrix();
  EXPECT_FALSE(LogHas("Too many pops"));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  d->PopTransformMatrix();
  EXPECT_TRUE(LogHas("Too many pops"));
  EXPECT_EQ(eng_main_device_gl->GetPushDepth(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));

  // Default perspective with the identity view: the perspective alone.
  d->UpdatePerspectiveMatrix();
  EngMatrix expected;
  expected.SetPerspectiveMatrix(45.0f, 1.0f, 0.01f, 100.0f);
  GLfloat p[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(p[i], expected.m[i]) << i;
}

struct GLMatrices {
  GLfloat projection[16], modelview[16];
  GLint projection_depth, modelview_depth, mode;
};
GLMatrices ReadMatrices() {
  GLMatrices r;
  glGetFloatv(GL_PROJECTION_MATRIX, r.projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, r.modelview);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &r.projection_depth);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &r.modelview_depth);
  glGetIntegerv(GL_MATRIX_MODE, &r.mode);
  return r;
}

TEST_F(DeviceGL, MatrixHelpersPushToIdentityAndPopBoth) {
  Start(640, 480);
  EngDevice* d = eng_main_device;
  EngMatrix projection;
  projection.SetPerspectiveMatrix(60, 1.5f, 1, 50);
  d->SetProjectionMatrixToMatrix(&projection);
  d->SetTransformMatrixPosRot(1, 2, 3, 0.1f, 0.2f, 0.3f);
  GLMatrices before = ReadMatrices();
  ASSERT_EQ(before.mode, GL_MODELVIEW);
  // Projection mode current on entry: model-view is current after all the same.
  glMatrixMode(GL_PROJECTION);

  EngDeviceGL_SetMatricesToIdentitiyAndPushThem();
  GLMatrices pushed = ReadMatrices();
  EXPECT_EQ(pushed.mode, GL_MODELVIEW);
  EXPECT_EQ(pushed.projection_depth, before.projection_depth + 1);
  EXPECT_EQ(pushed.modelview_depth, before.modelview_depth + 1);
  for (int i = 0; i < 16; i++) {
    float identity = (i % 5 == 0) ? 1.0f : 0.0f;
    EXPECT_EQ(pushed.projection[i], identity) << i;
    EXPECT_EQ(pushed.modelview[i], identity) << i;
  }
  // What a caller draws in between does not survive the pop.
  glTranslatef(5, 6, 7);
  glMatrixMode(GL_PROJECTION);
  glScalef(2, 2, 2);
  glMatrixMode(GL_MODELVIEW);

  EngDeviceGL_PopMatrices();
  GLMatrices popped = ReadMatrices();
  EXPECT_EQ(popped.mode, GL_MODELVIEW);
  EXPECT_EQ(popped.projection_depth, before.projection_depth);
  EXPECT_EQ(popped.modelview_depth, before.modelview_depth);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(popped.projection[i], before.projection[i]) << i;
    EXPECT_EQ(popped.modelview[i], before.modelview[i]) << i;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DeviceGL, ClearScreenBufferHelperFillsTheColourBufferOnly) {
  Start(64, 48);
  EngDevice* d = eng_main_device;
  // A red frame with a depth of 0.25 everywhere.
  glClearColor(1, 0, 0, 1);
  glClearDepth(0.25);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);

  d->SetClearColour(0, 1, 0);
  EngDeviceGL_ClearScreenBuffer();
  PixelBox green = BoxOf(Frame(), [](const unsigned char* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; });
  EXPECT_EQ(green.count, 64L * 48L);
  GLfloat depth = 0;
  glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 0.25f, 1e-3);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- Error check, readiness and anti-aliasing ------------------------------------------------

TEST_F(DeviceGL, ErrorCheckLogsAtMostAHundredMessages) {
  Start(64, 64);
  DebugResetForTests();
  DebugSetLogFilename(dir.File("log2.txt").c_str(), 1);
  for (int i = 0; i < 120; i++) {
    glEnable(0xFFFF);  // invalid enumerant
    EXPECT_EQ(EngUtilsGL_ErrorCheck("Caller", "Step", 0), 0);
  }
  int logged = testsupport::LogCount("Step : OpenGL error: invalid enumerant");
  EXPECT_TRUE(LogHas("Step : OpenGL error: invalid enumerant (no more errors)"));
  // The ring keeps at most 199 messages: count from the file instead.
  std::string file = testsupport::ReadFile(dir.File("log2.txt"));
  size_t count = 0;
  for (size_t at = file.find("OpenGL error"); at != std::string::npos; at = file.find("OpenGL error", at + 1)) count++;
  EXPECT_EQ(count, 100u);
  EXPECT_GT(logged, 0);
  EXPECT_EQ(EngUtilsGL_ErrorCheck("Caller", "Step", 0), 1);
}

TEST_F(DeviceGL, NotReadyUntilTheWindowIsSetUp) {
  eng_app_delegate_is_ready = 0;
  EngCreateWindowParms* p = MainGetCreateWindowParms();
  p->width = 320;
  p->height = 240;
  ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
  ASSERT_EQ(EngMainCreateMainWindow(), 1);
  ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
  EXPECT_EQ(eng_main_device->IsReady(), 0);
  EXPECT_EQ(eng_main_device->BeginRendering(), 0);
  ASSERT_EQ(EngWindow_SetupMainWindowIfNeeded_LINUX(), 1);
  EXPECT_EQ(eng_main_device->IsReady(), 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  eng_main_device->SetClearColour(0, 1, 0);
  eng_main_device->ClearScreen();
  EXPECT_TRUE(Near(Pixel(160, 120), RGBA{0, 255, 0, 255}));
}

TEST_F(DeviceGL, FourSamplesGiveAReadyMultisampledDevice) {
  Start(320, 240, 1, 4);
  EXPECT_EQ(eng_main_device->IsReady(), 1);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_EQ(samples, 4);
  EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(EngWindow_GetGLVisual_LINUX()->samples, 4);
}

// The test display's renderer has no visual with 8 samples per pixel; a
// display that has one starts such a device, which is not this test's case.
TEST_F(DeviceGL, EightSamplesOnThisRendererEndInThePopup) {
  if (testsupport::DisplayHasMultisampleVisual(8)) {
    GTEST_SKIP() << "this display has an OpenGL visual with 8 samples per pixel: a start with anti-aliasing 8 "
                    "does not fail on it";
  }
  EngCreateWindowParms* p = MainGetCreateWindowParms();
  p->width = 320;
  p->height = 240;
  p->anti_aliasing = 8;
  ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
  ASSERT_EQ(EngMainCreateMainWindow(), 1);
  ASSERT_EQ(eng_platform_hooks.main_window_created(), 1);
  EXPECT_EQ(EngMainCreateMainGraphicsDevice(), 0);
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_EQ(test_popups[0], "Error setting up display context|Try turning off anti-aliasing and restarting.");
  EXPECT_TRUE(LogHas("Could not find pixel format"));
  EXPECT_EQ(eng_main_device, nullptr);
}

// ---- Full screen of another size --------------------------------------------------------------

TEST_F(DeviceGL, FullScreenFrameOfAnotherSizeIsScaledToTheDisplay) {
  Start(640, 480, 0);
  ASSERT_EQ(eng_main_window_width, 640);
  ASSERT_EQ(eng_main_device_gl->IsFrameScaled_LINUX(), 1);
  EngDevice* d = eng_main_device;
  // Left half red, right half blue, in the frame's own pixels.
  d->SetClearColour(0, 0, 1);
  d->ClearScreenBuffer();
  d->CropToArea(0, 0, 320, 480);
  d->SetClearColour(1, 0, 0);
  d->ClearScreenBuffer();
  d->TurnOffCrop();
  eng_main_device_gl->PresentScaledFrame_LINUX();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  unsigned char left[4], right[4];
  glReadBuffer(GL_BACK);
  glReadPixels(300, 500, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
  glReadPixels(1000, 500, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[2], 0);
  EXPECT_EQ(right[0], 0);
  EXPECT_EQ(right[2], 255);
  d->SwapBuffers();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The frame keeps its shape on the 1280 x 1024 display: scaled by one
// factor as far as it fits, in the middle, black bars where the shapes
// differ (nothing stretched, whatever the display showed before).
struct ShapeCase {
  const char* name;
  int w, h;
  int x, y, pw, ph;  // where the picture lies on the display, from the top left
};

TEST_F(DeviceGL, FullScreenFrameKeepsItsShapeWithBars) {
  const ShapeCase cases[] = {
      {"4:3 frame", 640, 480, 0, 32, 1280, 960},
      {"16:9 frame", 1280, 720, 0, 152, 1280, 720},
      {"narrow frame", 400, 1000, 435, 0, 410, 1024},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.w, c.h, 0);
    ASSERT_EQ(eng_main_window_width, c.w);
    ASSERT_EQ(eng_main_device_gl->IsFrameScaled_LINUX(), 1);
    // Whatever the display's buffer held: a white one.
    GLint frame = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    // The frame green, and a clear colour of the game's own that stays.
    eng_main_device->SetClearColour(0, 1, 0);
    eng_main_device->ClearScreenBuffer();
    eng_main_device->SetClearColour(0.25f, 0.5f, 0.75f);
    eng_main_device_gl->PresentScaledFrame_LINUX();
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    auto shown = [](int x, int y) {
      unsigned char p[4];
      glReadPixels(x, 1023 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
      return RGBA{p[0], p[1], p[2], 255};
    };
    const int right = c.x + c.pw - 1, bottom = c.y + c.ph - 1;
    const int mid_x = c.x + c.pw / 2, mid_y = c.y + c.ph / 2;
    // The picture's own corners and edges.
    for (const auto& p : {std::make_pair(c.x, c.y), std::make_pair(right, bottom), std::make_pair(c.x, mid_y),
                          std::make_pair(right, mid_y), std::make_pair(mid_x, c.y), std::make_pair(mid_x, bottom)})
      EXPECT_TRUE(Near(shown(p.first, p.second), kGreen)) << p.first << ", " << p.second << shown(p.first, p.second);
    // Just outside it: a bar, where the display has room for one.
    if (c.x > 0) {
      EXPECT_TRUE(Near(shown(c.x - 1, mid_y), kBlack)) << shown(c.x - 1, mid_y);
      EXPECT_TRUE(Near(shown(right + 1, mid_y), kBlack)) << shown(right + 1, mid_y);
      EXPECT_TRUE(Near(shown(0, 0), kBlack));
    }
    if (c.y > 0) {
      EXPECT_TRUE(Near(shown(mid_x, c.y - 1), kBlack)) << shown(mid_x, c.y - 1);
      EXPECT_TRUE(Near(shown(mid_x, bottom + 1), kBlack)) << shown(mid_x, bottom + 1);
      EXPECT_TRUE(Near(shown(1279, 1023), kBlack));
    }
    eng_main_device->SwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    MainExitAndDeleteMainProgram(0);
  }
}

// ---- Menu bar and advanced materials ------------------------------------------------------

struct Scissor {
  GLboolean on;
  GLint box[4];
};
Scissor ReadScissor() {
  Scissor s;
  s.on = glIsEnabled(GL_SCISSOR_TEST);
  glGetIntegerv(GL_SCISSOR_BOX, s.box);
  return s;
}
// The scissor after `crop`, from the crop switched off and a box of (0, 0, 1, 1).
template <typename F>
Scissor ScissorAfter(F crop) {
  eng_main_device->TurnOffCrop();
  glScissor(0, 0, 1, 1);
  crop();
  return ReadScissor();
}

TEST_F(DeviceGL, MenuBarCropsThroughTheDeviceOnly) {
  Dimension area = {100, 50, 200, 100};
  // No device at all: nothing to crop with, and nothing is touched.
  ASSERT_EQ(eng_main_device, nullptr);
  EngMenuCropToAreaRatioed(&area);
  EngMenuCropToAreaRatioed(10, 20, 30, 40);

  Start(1280, 960, 1, 0, 0, 0);
  ASSERT_EQ(eng_main_window_width, 1280);
  EngDevice* d = eng_main_device;

  Scissor s = ScissorAfter([] { EngMenuCropToAreaRatioed(static_cast<Dimension*>(nullptr)); });
  EXPECT_FALSE(s.on);
  EXPECT_EQ(d->IsCropOn(), 0);

  // The OpenGL device is still there, but the engine has no device: no crop.
  s = ScissorAfter([&] {
    eng_main_device = nullptr;
    EngMenuCropToAreaRatioed(&area);
    EngMenuCropToAreaRatioed(10, 20, 30, 40);
    eng_main_device = d;
  });
  EXPECT_FALSE(s.on);
  EXPECT_EQ(d->IsCropOn(), 0);

  // With the device: the same box as the device's own crop, in the normal
  // and in a smaller viewport.
  for (int small_viewport = 0; small_viewport < 2; small_viewport++) {
    SCOPED_TRACE(small_viewport);
    if (small_viewport) {
      d->SetViewportToSize(100, 100, 640, 480);
    } else {
      d->SetViewportFullScreen();
    }
    Scissor menu = ScissorAfter([&] { EngMenuCropToAreaRatioed(&area); });
    Scissor device = ScissorAfter([&] { d->CropToAreaRatioed(&area); });
    EXPECT_TRUE(menu.on);
    EXPECT_EQ(d->IsCropOn(), 1);
    for (int i = 0; i < 4; i++) EXPECT_EQ(menu.box[i], device.box[i]) << i;
    if (!small_viewport) {
      // Ratios 2: GL box (200, 960 - 2 * (50 + 100), 400, 200).
      EXPECT_EQ(menu.box[0], 200);
      EXPECT_EQ(menu.box[1], 660);
      EXPECT_EQ(menu.box[2], 400);
      EXPECT_EQ(menu.box[3], 200);
    }
    menu = ScissorAfter([] { EngMenuCropToAreaRatioed(10.5f, 20, 30, 40.25f); });
    device = ScissorAfter([d] { d->CropToAreaRatioed(10.5f, 20, 30, 40.25f); });
    EXPECT_TRUE(menu.on);
    for (int i = 0; i < 4; i++) EXPECT_EQ(menu.box[i], device.box[i]) << i;
  }
  d->TurnOffCrop();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DeviceGL, AdvancedMaterialsAreReportedNotPresent) {
  const struct {
    char on;
    int logged;
  } cases[] = {{0, 0}, {1, 1}, {-1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.on));
    DebugResetForTests();
    DebugSetLogFilename(dir.File("materials.txt").c_str(), 1);
    EngMaterialsUseAdvancedMaterials(c.on);
    EXPECT_EQ(testsupport::LogCount("Not present"), c.logged) << testsupport::LogText();
    EXPECT_EQ(testsupport::LogCount("EngMaterialsUseAdvancedMaterials"), c.logged) << testsupport::LogText();
    EXPECT_EQ(EngMaterialsAreAdvancedMaterialsOn(), 0);
  }
}

}  // namespace
