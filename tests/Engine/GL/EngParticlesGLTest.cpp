// Particle systems drawn on a real window under X with the engine's OpenGL
// device, read back from the back buffer before the swap. The systems are
// drawn in the device's 2D mode, where model units are the window's -1..1.
// The platform generator is seeded in every test, so the particles repeat.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EngLights.h"
#include "EngParticles.h"
#include "EngTexture.h"
#include "EngTextureGL.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"

using testsupport::LogHas;

namespace {

class ParticlesGL : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    EngTextureGL_ResetMessageCountsForTests();
    EngParticles_ResetMessageCountsForTests();
    srand(4321);
  }
  void TearDown() override {
    textures.clear();
    GLWindowTest::TearDown();
  }

  // The window, the device, and a frame in 2D mode cleared to a colour.
  void StartFrame(float r, float g, float b) {
    Start(640, 480);
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    DebugResetForTests();  // only what the test itself causes
    Clear(r, g, b);
    eng_main_device->PrepareFor2D(1);
  }
  static void Clear(float r, float g, float b) {
    eng_main_device->SetClearColour(r, g, b);
    eng_main_device->ClearScreenAndDepthBuffers();
  }

  // A record for one kind of test particle: opaque, its colour, no motion.
  static EngParticleSystemParms Parms(float r, float g, float b) {
    EngParticleSystemParms p;
    memset(&p, 0, sizeof(p));
    p.emission_type = ENG_PARTICLES_EMISSION_STATIC;
    p.coloured = 1;
    p.blend_mode = 4;
    p.life_min = p.life_max = 100.0f;
    p.speed = 1.0f;
    p.spread_factor = 1.0f;
    p.start_alpha = p.end_alpha = 1.0f;
    p.start_size = p.end_size = 0.5f;
    p.start_colour = p.end_colour = ColourRGB{r, g, b};
    return p;
  }

  EngTexture* Texture(int w, int h, const imgfix::Pixels& px) {
    std::string file = dir.File("t" + std::to_string(textures.size()) + ".png");
    testsupport::WriteFile(file, imgfix::Png(w, h, 3, px));
    textures.emplace_back(new EngTexture());
    EngTexture* t = textures.back().get();
    EXPECT_EQ(t->LoadFromFile(file.c_str(), 0, 0), 1) << file;
    return t;
  }

  // The box of pixels brighter than the background on any channel, top-down
  // and inclusive; x0 > x1 when none. Also the number of such pixels.
  using Box = PixelBox;
  static Box Lit(RGBA background, int tolerance = 8) {
    return BoxOf(Frame(), [background, tolerance](const unsigned char* p) {
      return std::abs(p[0] - background.r) > tolerance || std::abs(p[1] - background.g) > tolerance ||
             std::abs(p[2] - background.b) > tolerance;
    });
  }

  // Model units of the 2D mode to window pixels (x, and y from the top).
  static float PixelX(float x) { return (x + 1.0f) * 0.5f * static_cast<float>(eng_main_window_width); }
  static float PixelY(float y) { return (1.0f - y) * 0.5f * static_cast<float>(eng_main_window_height); }

  // What every draw leaves behind: texture 0, client arrays off, white,
  // blending off.
  static void ExpectStatePutBack() {
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    GLfloat c[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_TRUE(c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f && c[3] == 1.0f)
        << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3];
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(eng_main_device->IsBlendingEnabled(), 0);
  }

  std::vector<std::unique_ptr<EngTexture>> textures;
};

TEST_F(ParticlesGL, StaticSystemLightsPixelsOnlyInsideItsSpreadBox) {
  StartFrame(0, 0, 0);
  // 150 squares of 0.05 spread over a box of 0.8 about (0.2, -0.1).
  EngParticleSystemParms p = Parms(1, 0, 0);
  p.init_count = 150;
  p.start_size = p.end_size = 0.05f;
  p.spread_type = ENG_PARTICLES_SPREAD_BOX;
  p.spread_min = -0.4f;
  p.spread_max = 0.4f;
  p.position = Vector3d{0.2f, -0.1f, 0.0f};
  EngParticles s;
  ASSERT_EQ(s.Create(150, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  // A static system never moves its particles, however often it ticks.
  for (int i = 1; i <= 30; i++) ASSERT_EQ(s.TickUpdate(0.1f + i / 60.0f, 0), 1);
  EXPECT_EQ(s.Render(), 1);
  ExpectStatePutBack();

  const float h = 0.025f;
  float left = PixelX(0.2f - 0.4f - h), right = PixelX(0.2f + 0.4f + h);
  float top = PixelY(-0.1f + 0.4f + h), bottom = PixelY(-0.1f - 0.4f - h);
  Box b = Lit(RGBA{0, 0, 0, 255});
  ASSERT_GT(b.count, 0);
  // Nothing outside the box (one pixel for rasterisation)...
  EXPECT_GE(b.x0, std::floor(left) - 1);
  EXPECT_LE(b.x1, std::ceil(right) + 1);
  EXPECT_GE(b.y0, std::floor(top) - 1);
  EXPECT_LE(b.y1, std::ceil(bottom) + 1);
  // ...and the particles fill it out to its edges.
  EXPECT_LE(b.x0, left + 20);
  EXPECT_GE(b.x1, right - 20);
  EXPECT_LE(b.y0, top + 20);
  EXPECT_GE(b.y1, bottom - 20);
  // Only the particles' own colour is drawn.
  std::vector<unsigned char> f = Frame();
  for (size_t i = 0; i < f.size(); i += 4) {
    ASSERT_LE(f[i + 1], 2);
    ASSERT_LE(f[i + 2], 2);
  }
  EXPECT_EQ(DebugGetNumMessages(), 0);
  EndFrame();
}

TEST_F(ParticlesGL, SquaresAreCentredOnTheParticleAndTurnAboutIt) {
  StartFrame(0, 0, 0);
  // Drawn in white with its alpha when not coloured.
  EngParticleSystemParms p = Parms(1, 0, 0);
  p.coloured = 0;
  p.init_count = 1;
  p.position = Vector3d{0.25f, -0.25f, 0.0f};
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  ASSERT_EQ(s.Render(), 1);
  Box b = Lit(RGBA{0, 0, 0, 255});
  EXPECT_EQ(b.x0, 320);
  EXPECT_EQ(b.x1, 479);
  EXPECT_EQ(b.y0, 240);
  EXPECT_EQ(b.y1, 359);
  EXPECT_TRUE(Near(Pixel(400, 300), RGBA{255, 255, 255, 255})) << Pixel(400, 300);

  // Turning at pi/4 per second, one second old: a diamond with the same
  // centre, reaching h x sqrt(2) along each axis (its thin tips may miss the
  // last pixel centres).
  Clear(0, 0, 0);
  p.emission_type = ENG_PARTICLES_EMISSION_BURST;
  p.turn = EngMathRange3Var{0, 0, 0, 0, ENG_MATH_PI / 4, ENG_MATH_PI / 4};
  ASSERT_EQ(s.Create(1, &p, 1), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  ASSERT_EQ(s.TickUpdate(1.0f, 0), 1);
  ASSERT_FLOAT_EQ(s.particles[0].age, 1.0f);
  ASSERT_EQ(s.Render(), 1);
  const float reach = 0.25f * std::sqrt(2.0f);
  b = Lit(RGBA{0, 0, 0, 255});
  EXPECT_NEAR(b.x0, PixelX(0.25f - reach), 3);
  EXPECT_NEAR(b.x1, PixelX(0.25f + reach), 3);
  EXPECT_NEAR(b.y0, PixelY(-0.25f + reach), 3);
  EXPECT_NEAR(b.y1, PixelY(-0.25f - reach), 3);
  // The unturned square's corners are dark now, the centre still lit.
  EXPECT_TRUE(Near(Pixel(324, 244), RGBA{0, 0, 0, 255})) << Pixel(324, 244);
  EXPECT_TRUE(Near(Pixel(400, 300), RGBA{255, 255, 255, 255}));
  ExpectStatePutBack();
  EndFrame();
}

TEST_F(ParticlesGL, BlendModesCombineWithTheBackgroundAsTheirFactorsSay) {
  const float D[3] = {0.2f, 0.4f, 0.6f};
  const float S[3] = {0.8f, 0.5f, 0.25f};
  const float As = 0.5f;
  StartFrame(D[0], D[1], D[2]);
  const float Ad = Pixel(320, 240).a / 255.0f;
  struct Case {
    int mode;
    char caller_blending;  // for mode 99: the caller's blending before the draw
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {99, 0}, {99, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DebugResetForTests();
    Clear(D[0], D[1], D[2]);
    EngParticleSystemParms p = Parms(S[0], S[1], S[2]);
    p.blend_mode = static_cast<char>(c.mode);
    p.init_count = 1;
    p.start_alpha = p.end_alpha = As;
    EngParticles s;
    ASSERT_EQ(s.Create(1, &p, 0), 1);
    ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
    if (c.caller_blending) {
      eng_main_device->EnableSpecificBlending(GL_SRC_ALPHA, GL_ONE);
    } else {
      eng_main_device->DisableBlending();
    }
    ASSERT_EQ(s.Render(), 1);
    ExpectStatePutBack();
    float want[3];
    for (int i = 0; i < 3; i++) {
      float d = D[i], src = S[i], v = 0;
      switch (c.mode) {
        case 0: v = src * As + d; break;
        case 1: v = (src * As) * d + d; break;  // the colour premultiplied by its alpha
        case 2: v = src * (1 - d) + d * src; break;
        case 3: v = d * (1 - src); break;
        case 4: v = src * As + d * (1 - As); break;
        case 5: v = src * std::min(As, 1 - Ad) + d * (1 - As); break;
        default: v = c.caller_blending ? src * As + d : src; break;
      }
      want[i] = std::min(1.0f, std::max(0.0f, v));
    }
    RGBA expected = {static_cast<int>(std::lround(want[0] * 255)), static_cast<int>(std::lround(want[1] * 255)),
                     static_cast<int>(std::lround(want[2] * 255)), 255};
    EXPECT_TRUE(Near(Pixel(320, 240), expected, 3)) << Pixel(320, 240) << " wanted " << expected;
    EXPECT_EQ(LogHas("Invalid Type 99"), c.mode == 99);
  }
  EndFrame();
}

TEST_F(ParticlesGL, DepthTestLightingAndTwoSidednessArePutBack) {
  StartFrame(0, 0, 0);
  // A green quad nearer to the viewer than the particles, written to the
  // depth buffer.
  auto DrawBlocker = [] {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColor4f(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -0.5f);
    glVertex3f(1, -1, -0.5f);
    glVertex3f(1, 1, -0.5f);
    glVertex3f(-1, 1, -0.5f);
    glEnd();
    glColor4f(1, 1, 1, 1);
  };
  struct Case {
    char keep_depth_test, two_sided;
    RGBA seen;
  } cases[] = {{0, 0, {255, 0, 0, 255}}, {1, 1, {0, 255, 0, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.keep_depth_test));
    Clear(0, 0, 0);
    eng_main_device->TurnOffLighting();
    DrawBlocker();
    eng_main_device->TurnOnLighting();
    eng_main_device->TurnOnDepthBuffer();
    eng_main_device->ShowTwoSidedPolygons(0);
    EngParticleSystemParms p = Parms(1, 0, 0);
    p.init_count = 1;
    p.keep_depth_test = c.keep_depth_test;
    p.two_sided = c.two_sided;
    EngParticles s;
    ASSERT_EQ(s.Create(1, &p, 0), 1);
    ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
    ASSERT_EQ(s.Render(), 1);
    // Behind the quad the particle shows only with the depth test off; in
    // its own colour, so lighting was off while it was drawn.
    EXPECT_TRUE(Near(Pixel(320, 240), c.seen)) << Pixel(320, 240);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(eng_main_device->IsDepthBufferOn(), 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(eng_main_device->IsLightingOn(), 1);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(eng_main_device->AreTwoSidedPolygonsOn(), 0);
    ExpectStatePutBack();
  }
  eng_main_device->TurnOffLighting();
  EndFrame();
}

TEST_F(ParticlesGL, TexturedSquaresShowTheTextureTopUp) {
  StartFrame(0, 0, 0);
  // Top half red, bottom half green.
  imgfix::Pixels px = imgfix::Solid(16, 16, 3, 0, 255, 0);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 16; x++) {
      px[(y * 16 + x) * 3 + 0] = 255;
      px[(y * 16 + x) * 3 + 1] = 0;
    }
  EngParticleSystemParms p = Parms(1, 1, 1);
  p.texture = Texture(16, 16, px);
  p.coloured = 0;
  p.init_count = 1;
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  ASSERT_EQ(s.Render(), 1);
  // The square spans 240..399 x 180..299.
  EXPECT_TRUE(Near(Pixel(320, 200), RGBA{255, 0, 0, 255})) << Pixel(320, 200);
  EXPECT_TRUE(Near(Pixel(320, 280), RGBA{0, 255, 0, 255})) << Pixel(320, 280);
  ExpectStatePutBack();

  // A texture without an image leaves the square in its colour.
  Clear(0, 0, 0);
  EngTexture empty;
  p.texture = &empty;
  p.coloured = 1;
  p.start_colour = p.end_colour = ColourRGB{0, 0, 1};
  ASSERT_EQ(s.Create(1, &p, 1), 1);
  ASSERT_EQ(s.TickUpdate(0.1f, 1), 1);
  ASSERT_EQ(s.Render(), 1);
  EXPECT_TRUE(Near(Pixel(320, 240), RGBA{0, 0, 255, 255})) << Pixel(320, 240);
  ExpectStatePutBack();
  EndFrame();
}

TEST_F(ParticlesGL, FadingParticlesAreDrawnWithTheirCurrentAlpha) {
  StartFrame(0, 0, 0);
  EngParticleSystemParms p = Parms(1, 1, 1);
  p.emission_type = ENG_PARTICLES_EMISSION_CONTINUOUS;
  p.init_count = 1;
  p.fade_in = 1;
  p.start_alpha = 1.0f;
  p.blend_mode = 0;  // additive: the alpha shows as brightness over black
  EngParticles s;
  ASSERT_EQ(s.Create(1, &p, 0), 1);
  ASSERT_EQ(s.TickUpdate(0.125f, 1), 1);
  // Newborn and fading in: alpha 0, nothing shows.
  ASSERT_EQ(s.Render(), 1);
  EXPECT_TRUE(Near(Pixel(320, 240), RGBA{0, 0, 0, 255})) << Pixel(320, 240);
  // A quarter of a second later (from clock 0): a quarter.
  ASSERT_EQ(s.TickUpdate(0.25f, 0), 1);
  ASSERT_EQ(s.Render(), 1);
  EXPECT_TRUE(Near(Pixel(320, 240), RGBA{64, 64, 64, 255}, 3)) << Pixel(320, 240);
  EndFrame();
}

}  // namespace
