// Animated text on a real window under X: the text stands centred under its
// camera, the game's sequence shows its colour and ends invisible, and the
// device's state (matrices, 2D mode, lighting, culling, depth, blending, the
// perspective) is the same after the camera as before it.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "FontTestSupport.h"
#include "GLTestFixture.h"
#include "TextEffects.h"

namespace {

using Box = PixelBox;

// What the device and OpenGL hold that a renderer must leave as it found.
struct DeviceState {
  GLfloat projection[16], modelview[16];
  GLboolean lighting, cull, depth, blend, vertex_array;
  GLint blend_src, blend_dst, texture;
  char in_2d, lighting_on, two_sided, depth_on, blending_on;
  int src, dest;
  float aspect, near_plane, far_plane;
  EngMatrix device_projection;
  int push_depth;
  char font_ready;

  static DeviceState Read() {
    DeviceState s;
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.depth = glIsEnabled(GL_DEPTH_TEST);
    s.blend = glIsEnabled(GL_BLEND);
    s.vertex_array = glIsEnabled(GL_VERTEX_ARRAY);
    glGetIntegerv(GL_BLEND_SRC, &s.blend_src);
    glGetIntegerv(GL_BLEND_DST, &s.blend_dst);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    EngDevice* d = eng_main_device;
    s.in_2d = d->Is2dPrepared();
    s.lighting_on = d->IsLightingOn();
    s.two_sided = d->AreTwoSidedPolygonsOn();
    s.depth_on = d->IsDepthBufferOn();
    d->GetBlendingState(&s.blending_on, &s.src, &s.dest);
    s.aspect = d->GetPerspectiveAspect();
    d->GetPerspectiveNearAndFarPlanes(&s.near_plane, &s.far_plane);
    d->GetProjectionMatrix(&s.device_projection);
    s.push_depth = eng_main_device_gl->GetPushDepth();
    s.font_ready = eng_font_ready_for_drawing;
    return s;
  }
  static void ExpectSame(const DeviceState& a, const DeviceState& b) {
    for (int i = 0; i < 16; i++) {
      EXPECT_FLOAT_EQ(a.projection[i], b.projection[i]) << "projection " << i;
      EXPECT_FLOAT_EQ(a.modelview[i], b.modelview[i]) << "model-view " << i;
      EXPECT_FLOAT_EQ(a.device_projection.m[i], b.device_projection.m[i]) << "device projection " << i;
    }
    EXPECT_EQ(a.lighting, b.lighting);
    EXPECT_EQ(a.cull, b.cull);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.vertex_array, b.vertex_array);
    // The factors matter only while blending is on (enabling it again always
    // sets them).
    if (a.blend) {
      EXPECT_EQ(a.blend_src, b.blend_src);
      EXPECT_EQ(a.blend_dst, b.blend_dst);
    }
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.in_2d, b.in_2d);
    EXPECT_EQ(a.lighting_on, b.lighting_on);
    EXPECT_EQ(a.two_sided, b.two_sided);
    EXPECT_EQ(a.depth_on, b.depth_on);
    EXPECT_EQ(a.blending_on, b.blending_on);
    if (a.blending_on) {
      EXPECT_EQ(a.src, b.src);
      EXPECT_EQ(a.dest, b.dest);
    }
    EXPECT_EQ(a.aspect, b.aspect);
    EXPECT_EQ(a.near_plane, b.near_plane);
    EXPECT_EQ(a.far_plane, b.far_plane);
    EXPECT_EQ(a.push_depth, b.push_depth);
    EXPECT_EQ(a.font_ready, b.font_ready);
  }
};

class TextEffectsGL : public GLWindowTest {
 protected:
  void TearDown() override {
    te.reset();
    font.reset();
    GLWindowTest::TearDown();
  }
  // The window, a frame, the game's font and a white text.
  void StartWithText(const char* text) {
    Start(640, 480);
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    EngFontShowCharWarnings(0);
    font.reset(new EngFont());
    ASSERT_EQ(fonttest::CreateGameFont(*font), 1);
    te.reset(new TextEffects());
    ASSERT_EQ(te->SetFont(font.get()), 1);
    te->SetFontScale(0.8f, 1.44f, 0.9f);
    ASSERT_EQ(te->SetString(text), 1);
  }
  static void Clear() {
    eng_main_device->SetClearColour(0, 0, 0);
    eng_main_device->ClearScreenAndDepthBuffers();
  }
  static Box Lit(const std::vector<unsigned char>& f) {
    return BoxOf(f, [](const unsigned char* p) { return p[0] > 40 || p[1] > 40 || p[2] > 40; });
  }
  // One frame in the device's 2D mode, as the game draws, with the text
  // drawn through its camera.
  std::vector<unsigned char> DrawIn2D() {
    Clear();
    eng_main_device->PrepareFor2D(1);
    EXPECT_EQ(te->RenderWithSetup(), 1);
    eng_main_device->RestoreAfter2D();
    return Frame();
  }
  static bool TextErrorsLogged() {
    for (int i = 0; i < DebugGetNumMessages(); i++) {
      std::string m = DebugGetMessage(i) ? DebugGetMessage(i) : "";
      if (testsupport::Has(m, "<ERROR>") && !testsupport::Has(m, "PowerEvents")) return true;
    }
    return false;
  }

  std::unique_ptr<EngFont> font;
  std::unique_ptr<TextEffects> te;
};

TEST_F(TextEffectsGL, TextIsCentredUnderTheCamera) {
  StartWithText("I");
  ASSERT_EQ(te->Tick(), 1);
  Box one = Lit(DrawIn2D());
  ASSERT_FALSE(one.Empty());
  // Pixels per unit at the text's depth, from a known move.
  te->SetMainPos(10.0f, 0.0f, 0.0f);
  Box moved = Lit(DrawIn2D());
  const double per_unit = (moved.CentreX() - one.CentreX()) / 10.0;
  EXPECT_NEAR(per_unit, 640.0 / (2 * 100 * std::tan(22.5 * 3.14159265 / 180)), 0.2);  // 45 degrees, 100 away
  EXPECT_EQ(moved.y0, one.y0);
  te->SetMainPos(0.0f, 0.0f, 0.0f);
  // The letter is centred on its advance; its glyph stands where its record
  // puts it: the cell's left edge takes the shadow offset off, and the
  // glyph fills the cell's first columns.
  const EngFontLetterInfo& l = font->letters['I'];
  const _EngFontCreationEffects fx = fonttest::GameEffects();
  const double glyph_w = l.quad_width / fonttest::kGameXScale - 2 * fx.border - fx.shadow_dx;
  const double glyph_centre = (-l.advance / 2 + l.left + glyph_w * fonttest::kGameXScale / 2) * 0.8;
  EXPECT_NEAR(one.CentreX(), 320.0 + per_unit * glyph_centre, 1.5);
  EXPECT_NEAR(one.CentreY(), 240.0, 20.0);

  ASSERT_EQ(te->SetString("GAME  OVER"), 1);
  te->Tick();
  auto frame = DrawIn2D();
  Box text = Lit(frame);
  ASSERT_FALSE(text.Empty());
  EXPECT_GT(text.x1 - text.x0, 200);
  // Centred up to the shadow offset that every cell's left edge takes off,
  // and the letters' side bearings.
  EXPECT_NEAR(text.CentreX(), 320.0 - per_unit * fx.shadow_dx * fonttest::kGameXScale * 0.8, 3.0);
  EXPECT_NEAR(text.CentreY(), 240.0, 20.0);
  // The same again: nothing of the first drawing lingers in the state.
  EXPECT_TRUE(DrawIn2D() == frame);
  // Moving the text moves the pixels, to the right and up.
  te->SetMainPos(10.0f, 5.0f, 0.0f);
  Box text_moved = Lit(DrawIn2D());
  EXPECT_NEAR(text_moved.CentreX(), text.CentreX() + 10 * per_unit, 1.5);
  EXPECT_LT(text_moved.CentreY(), text.CentreY() - 20);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(TextErrorsLogged());
}

TEST_F(TextEffectsGL, DeviceStateIsRestoredAfterTheCamera) {
  StartWithText("GAME  OVER");
  te->Tick();
  EngDevice* d = eng_main_device;
  {
    SCOPED_TRACE("inside the caller's 2D mode");
    d->TurnOnLighting();
    d->UseDepthBuffer(1);
    d->SetPerspectiveAspect(4.0f / 3.0f, 1);
    DeviceState outside = DeviceState::Read();
    d->PrepareFor2D(1);
    d->EnableBlendingType(7);
    DeviceState before = DeviceState::Read();
    EXPECT_EQ(te->RenderWithSetup(), 1);
    DeviceState after = DeviceState::Read();
    DeviceState::ExpectSame(before, after);
    // And once the caller leaves its 2D mode, everything is as before it.
    d->RestoreAfter2D();
    d->DisableBlending();
    DeviceState::ExpectSame(outside, DeviceState::Read());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  }
  {
    SCOPED_TRACE("outside 2D mode, lighting on, culling on");
    d->ShowTwoSidedPolygons(0);
    d->SetPerspectiveNearAndFarPlanes(1.0f, 50.0f, 1);
    Vector3d eye = {3, 4, 5}, target = {0, 0, 0};
    d->SetupLookAtView(&eye, &target);
    d->PushTransformMatrix();
    d->SetTransformMatrixPos(1.0f, 2.0f, 3.0f);
    DeviceState before = DeviceState::Read();
    EXPECT_EQ(te->RenderWithSetup(), 1);
    DeviceState after = DeviceState::Read();
    DeviceState::ExpectSame(before, after);
    d->PopTransformMatrix();
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(TextErrorsLogged());
}

TEST_F(TextEffectsGL, GameOverSequenceShowsItsColourThenNothing) {
  StartWithText("GAME  OVER");
  te->SetTextColour(0.525f, 0.004f, 0.067f);
  te->AddFadeInEffect(2.0f, 0);
  te->AddLettersInWindEffect(1.0f, 1.0f);
  TextEffectsEffect* e = te->AddMoveEffect(0.0f, 0.0f, 1.0f, 1.0f);
  e->SetTimes(20.0, 60.0, 0.0);
  e = te->AddFadeOutEffect(5.0f, 0);
  e->wait_for_previous = 1;
  e = te->AddSetColourEffect(0.0f, 0.0f, 0.0f, 0.0f);
  e->wait_for_previous = 1;
  TestClockInstall();
  EngMainUpdateCurrentTime();
  const float frame_time = 1.0f / 60.0f;
  eng_main_frames_per_second = frame_time;
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); i++) {
      TestClockAdvance(frame_time);
      EngMainUpdateCurrentTime();
      te->Tick();
    }
  };
  run(1.0);
  auto shown = DrawIn2D();
  Box red = BoxOf(shown, [](const unsigned char* p) { return p[0] > 60 && p[1] < 10 && p[2] < 30; });
  EXPECT_FALSE(red.Empty());
  EXPECT_TRUE(BoxOf(shown, [](const unsigned char* p) { return p[1] > 20; }).Empty());
  run(82.0);
  EXPECT_EQ(te->effects[3].phase, 2);
  auto gone = DrawIn2D();
  EXPECT_TRUE(BoxOf(gone, [](const unsigned char* p) { return p[0] || p[1] || p[2]; }).Empty());
  EXPECT_FALSE(TextErrorsLogged());
}

}  // namespace
