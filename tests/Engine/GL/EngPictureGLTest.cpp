// Picture sets on a real window under X with the engine's OpenGL device, read
// back from the back buffer before the swap: textures made with their alpha,
// placement of the draw area in full and partial viewports, rotated stages,
// fades at fixed clock steps and the blending state drawing leaves behind.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngPicture.h"
#include "EngTexture.h"
#include "EngTextureGL.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"
#include "Modules.h"

using testsupport::LogHas;

namespace {

const RGBA kMagenta = {255, 0, 255, 255};

// The required keys of a stage, the whole texture shown once, and `extra`
// (more keys, each followed by a comma).
std::string StageJson(int tex_num, const std::string& extra = "") {
  return "{" + extra + "\"TexNum\":" + std::to_string(tex_num) +
         ",\"Show\":1,\"Alpha Level\":1,\"Alpha Throb On\":0,\"Alpha Throb Min Level\":0,"
         "\"Alpha Throb Speed\":0.5,\"Alpha Throb Mult\":1,\"TC Default\":1,\"TC Tile\":[1,1]}";
}

class PictureGL : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    EngTextureGL_ResetMessageCountsForTests();
    EngPicture_SetTextureFileOverwriteCB(nullptr);
    eng_main_current_time.store(100.0);
  }
  void TearDown() override {
    pictures.clear();
    EngPicture_SetTextureFileOverwriteCB(nullptr);
    mwm_get_item_filename_cb = nullptr;
    GLWindowTest::TearDown();
  }

  void WritePng(const std::string& name, int w, int h, int comp, const imgfix::Pixels& px) {
    testsupport::WriteFile(dir.File(name), imgfix::Png(w, h, comp, px));
  }
  void WriteSolidPng(const std::string& name, RGBA c) {
    WritePng(name, 16, 16, 3,
             imgfix::Solid(16, 16, 3, static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                           static_cast<unsigned char>(c.b)));
  }

  // A picture from the given ".ttx" text, with its graphics made.
  EngPicture* Picture(const std::string& text, char expect_graphics = 1) {
    testsupport::WriteFile(dir.File("p.ttx"), text);
    pictures.emplace_back(new EngPicture());
    EngPicture* p = pictures.back().get();
    EXPECT_EQ(p->LoadFromFile(dir.Path().c_str(), "p", 1, 0), 1);
    EXPECT_EQ(p->CreateGraphics(), expect_graphics);
    return p;
  }
  // One texture, one set of the given stages.
  static std::string OneSet(const std::string& draw_area, const std::string& texture,
                            const std::vector<std::string>& stages) {
    std::string s = "{\"Draw Area\":" + draw_area + ",\"Textures\":[{\"Path\":\"\",\"Filename\":\"" + texture +
                    "\"}],\"Sets\":[{\"Name\":\"\",\"Stages\":[";
    for (size_t i = 0; i < stages.size(); i++) s += (i ? "," : "") + stages[i];
    return s + "]}]}";
  }

  // The box of pixels that differ from the background, top-down and
  // inclusive; x0 > x1 when none.
  using Box = PixelBox;
  static Box Lit(RGBA background) {
    return BoxOf(Frame(), [background](const unsigned char* p) {
      return !Near(RGBA{p[0], p[1], p[2], p[3]}, background, 8);
    });
  }
  static void ExpectBox(const Box& b, double x0, double y0, double x1, double y1, double tolerance = 1.0) {
    EXPECT_NEAR(b.x0, x0, tolerance);
    EXPECT_NEAR(b.y0, y0, tolerance);
    EXPECT_NEAR(b.x1, x1, tolerance);
    EXPECT_NEAR(b.y1, y1, tolerance);
  }

  std::vector<std::unique_ptr<EngPicture>> pictures;
};

// ---- Textures -------------------------------------------------------------------------------------

TEST_F(PictureGL, CreateGraphicsLoadsTheShownTexturesWithTheirAlpha) {
  Start(320, 240);
  imgfix::Pixels rgba = imgfix::Solid(8, 8, 4, 200, 100, 50, 128);
  WritePng("A.PNG", 8, 8, 4, rgba);
  WritePng(".png", 8, 8, 4, rgba);
  WritePng("Hidden.png", 8, 8, 4, rgba);
  testsupport::WriteFile(dir.File("b.jpg"), imgfix::Jpeg(8, 8, 3, imgfix::Solid(8, 8, 3, 10, 20, 30)));
  testsupport::WriteFile(dir.File("c.tga"), imgfix::Tga(8, 8, 4, rgba));
  const char* names[] = {"A.PNG", "b.jpg", ".png", "c.tga", "Hidden.png", "Missing.png"};
  std::string text = "{\"Textures\":[";
  for (int i = 0; i < 6; i++) text += std::string(i ? "," : "") + "{\"Path\":\"\",\"Filename\":\"" + names[i] + "\"}";
  std::string hidden = StageJson(4);
  hidden.replace(hidden.find("\"Show\":1"), 8, "\"Show\":0");
  text += "],\"Sets\":[{\"Name\":\"\",\"Stages\":[" + StageJson(0) + "," + StageJson(1) + "," + StageJson(2) + "," +
          StageJson(3) + "," + StageJson(5) + "," + hidden + "]}]}";

  EngPicture* p = Picture(text, 0);
  EXPECT_TRUE(LogHas("File not found: <" + dir.Path() + "/Missing.png>"));
  EXPECT_EQ(p->AreGraphicsCreated(), 1);
  const int channels[] = {4, 3, 3, 4};
  for (int i = 0; i < 4; i++) {
    EngTexture* t = p->GetTexture(i)->texture;
    ASSERT_NE(t, nullptr) << names[i];
    EXPECT_EQ(t->IsOk(), 1) << names[i];
    EXPECT_EQ(t->GetNumChannels(), channels[i]) << names[i];
  }
  EXPECT_EQ(p->GetTexture(4)->texture, nullptr);
  EXPECT_EQ(p->GetTexture(5)->texture, nullptr);

  // Destroyed and made again from the kept description.
  p->DestroyGraphics();
  EXPECT_EQ(p->GetTexture(0)->texture, nullptr);
  EXPECT_EQ(p->CreateGraphics(), 0);
  EXPECT_EQ(p->GetTexture(0)->texture->IsOk(), 1);
}

std::string game_ring_file;
const char* GameRingFile(ModulesItem item) { return item == MODULES_ITEM_BRENK_RING ? game_ring_file.c_str() : nullptr; }

TEST_F(PictureGL, TheHookRedirectsTheEngineFilesToTheGames) {
  StartFrame(640, 480, kBlue);
  WriteSolidPng("GameRing.png", kGreen);
  game_ring_file = dir.File("GameRing.png");
  ModulesSetup(nullptr, GameRingFile);
  ModulesSetEngPictureTextureFileOverwriteCB(nullptr);
  EngPicture* p = Picture(OneSet("[0,0,640,480]", "BrenkRing.png", {StageJson(0)}));
  ASSERT_NE(p->GetTexture(0)->texture, nullptr);
  EXPECT_EQ(p->GetTexture(0)->texture->GetNumChannels(), 4);
  p->Draw();
  EXPECT_TRUE(Near(Pixel(320, 240), kGreen)) << Pixel(320, 240);
  EndFrame();
}

// ---- Placement --------------------------------------------------------------------------------------

TEST_F(PictureGL, DrawAreaInTheFullScreenViewport) {
  StartFrame(800, 600, kBlue);
  WriteSolidPng("r.png", kRed);
  EngPicture* p = Picture(OneSet("[160,120,320,240]", "r.png", {StageJson(0, "\"Main Area\":[0.5,0,0.5,0.5],")}));
  p->Draw();
  // The draw area is 200..599 x 150..449 in 800 x 600; the stage its
  // top-right quarter.
  ExpectBox(Lit(kBlue), 400, 150, 599, 299, 0);
  EXPECT_TRUE(Near(Pixel(500, 220), kRed));
  EXPECT_EQ(eng_main_device->IsViewportFullScreen(), 1);
  EndFrame();
}

TEST_F(PictureGL, DrawAreaInsideAPartialViewport) {
  StartFrame(800, 600, kBlue);
  WriteSolidPng("r.png", kRed);
  EngPicture* p = Picture(OneSet("[320,240,320,240]", "r.png", {StageJson(0)}));
  eng_main_device->SetViewportToSize(100, 50, 400, 300);
  p->Draw();
  // x 100 + 320 x 1.25 x 400 / 800 = 300, width 200; y 50 + 150, height 150.
  ExpectBox(Lit(kBlue), 300, 200, 499, 349, 0);
  // The caller's viewport is back.
  EXPECT_EQ(eng_main_device->IsViewportFullScreen(), 0);
  _EngDeviceViewport v;
  eng_main_device->GetCurrentViewport(&v);
  EXPECT_EQ(v.x, 100);
  EXPECT_EQ(v.y, 50);
  EXPECT_EQ(v.width, 400);
  EXPECT_EQ(v.height, 300);
  GLint gl_viewport[4];
  glGetIntegerv(GL_VIEWPORT, gl_viewport);
  EXPECT_EQ(gl_viewport[0], 100);
  EXPECT_EQ(gl_viewport[1], 600 - 350);
  EXPECT_EQ(gl_viewport[2], 400);
  EXPECT_EQ(gl_viewport[3], 300);
  EndFrame();
}

// The quad turns about the area's centre in the viewport's -1..1 units, a
// positive angle clockwise on the screen; the box of the turned quad is
// that of its half extents |W/2 cos a| + |H/2 sin a| and |W/2 sin a| +
// |H/2 cos a| mapped to pixels.
TEST_F(PictureGL, RotatedStagesTurnClockwiseAboutTheirCentre) {
  StartFrame(640, 480, kBlue);
  // Top-left quarter red, the rest green.
  imgfix::Pixels px = imgfix::Solid(64, 64, 3, 0, 255, 0);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) imgfix::Put(px, 64, 3, x, y, {255, 0, 0});
  WritePng("q.png", 64, 64, 3, px);
  const std::string area = "\"Main Area\":[0.25,0.25,0.5,0.25],";

  EngPicture* flat = Picture(OneSet("[0,0,640,480]", "q.png", {StageJson(0, area)}));
  flat->Draw();
  ExpectBox(Lit(kBlue), 160, 120, 479, 239, 0);
  EXPECT_TRUE(Near(Pixel(200, 140), kRed));
  EXPECT_TRUE(Near(Pixel(440, 220), kGreen));

  for (double angle : {90.0, 30.0}) {
    SCOPED_TRACE(angle);
    Clear(kBlue);
    EngPicture* turned = Picture(OneSet("[0,0,640,480]", "q.png",
                                        {StageJson(0, area + "\"RotFlags\":[1,0],\"RotValues\":[" +
                                                          std::to_string(angle) + ",0,0,1],")}));
    turned->Draw();
    double a = angle * M_PI / 180.0;
    // W = 1, H = 0.5 in viewport units; centre (0, 0.25) is pixel (320, 180).
    double ex = std::fabs(0.5 * std::cos(a)) + std::fabs(0.25 * std::sin(a));
    double ey = std::fabs(0.5 * std::sin(a)) + std::fabs(0.25 * std::cos(a));
    ExpectBox(Lit(kBlue), 320 - ex * 320, 180 - ey * 240, 320 + ex * 320 - 1, 180 + ey * 240 - 1, 1.5);
  }
  // At 90 degrees the red quarter has gone from the top left to the top
  // right: local (-0.25, 0.125) turns to (0.125, 0.25), pixel (360, 120).
  Clear(kBlue);
  pictures.back()->GetSet(0)->stages[0].rot.start = 90;
  pictures.back()->Tick(1.0f);
  pictures.back()->Draw();
  EXPECT_TRUE(Near(Pixel(360, 120), kRed)) << Pixel(360, 120);
  EXPECT_TRUE(Near(Pixel(280, 240), kGreen)) << Pixel(280, 240);
  EndFrame();
}

TEST_F(PictureGL, RotatedStageInsideAPartialViewport) {
  StartFrame(640, 480, kBlue);
  WriteSolidPng("r.png", kRed);
  EngPicture* p = Picture(OneSet("[0,0,640,480]", "r.png",
                                 {StageJson(0, "\"Main Area\":[0.25,0.25,0.5,0.25],\"RotFlags\":[1,0],"
                                               "\"RotValues\":[90,0,0,1],")}));
  eng_main_device->SetViewportToSize(320, 240, 320, 240);
  p->Draw();
  // Half the size of the full-screen case, inside the lower-right quarter:
  // 120..199 x 30..149 moved by (320, 240).
  ExpectBox(Lit(kBlue), 320 + 120, 240 + 30, 320 + 199, 240 + 149, 1);
  EndFrame();
}

// ---- Fades and blending -----------------------------------------------------------------------------

TEST_F(PictureGL, FadeTimelineOnTheScreen) {
  StartFrame(320, 240, kBlack);
  WriteSolidPng("w.png", kWhite);
  std::string timed = "\"Alpha Blend Type\":1,\"Alpha Times\":[1,1,2,1],";
  EngPicture* p = Picture(OneSet("[0,0,640,480]", "w.png", {StageJson(0, timed), StageJson(0, timed)}));
  p->GetSetVars(0)->stage_start_time = 100.0;
  const std::vector<std::pair<double, int>> steps = {{0.5, 128}, {2.0, 255}, {3.5, 128}, {4.5, 0}};
  for (const auto& s : steps) {
    Clear(kBlack);
    eng_main_current_time.store(100.0 + s.first);
    p->Draw();
    RGBA c = Pixel(160, 120);
    EXPECT_NEAR(c.r, s.second, 2) << s.first << " " << c;
  }
  Clear(kBlack);
  eng_main_current_time.store(102.0);
  p->DrawWithAlpha(0.5f);
  EXPECT_NEAR(Pixel(160, 120).r, 128, 2);
  EndFrame();
}

struct BlendCase {
  const char* what;
  int blend_type;
  bool zero_area;
  bool caller_on;
  RGBA expected_pixel;
  bool after_on;
  GLint after_src, after_dest;
  const char* log;
};

TEST_F(PictureGL, BlendTypesAndTheStateLeftBehind) {
  StartFrame(320, 240, kBlue);
  WriteSolidPng("r.png", kRed);
  // The caller's blending: ONE, ONE (red over blue gives magenta).
  const std::vector<BlendCase> cases = {
      {"0 leaves the caller's blending on", 0, false, true, kMagenta, true, GL_ONE, GL_ONE, nullptr},
      {"0 leaves blending off", 0, false, false, kRed, false, GL_ONE, GL_ONE, nullptr},
      {"1 draws over source alpha and switches off", 1, false, true, kRed, false, GL_SRC_ALPHA,
       GL_ONE_MINUS_SRC_ALPHA, nullptr},
      {"3 adds", 3, false, false, kMagenta, false, GL_SRC_ALPHA, GL_ONE, nullptr},
      {"25 is inverse destination alpha and zero", 25, false, true, kBlack, false, GL_ONE_MINUS_DST_ALPHA, GL_ZERO,
       nullptr},
      {"20 is refused and drawn with the caller's blending", 20, false, true, kMagenta, false, GL_ONE, GL_ONE,
       "Invalid blend num"},
      {"a stage without width leaves blending on as found", 3, true, true, kBlue, true, GL_ONE, GL_ONE, "No pos."},
      {"a stage without width leaves blending off as found", 25, true, false, kBlue, false, GL_ONE, GL_ONE,
       "No pos."},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.what);
    DebugResetForTests();
    std::string extra = "\"Alpha Blend Type\":" + std::to_string(c.blend_type) + ",";
    if (c.zero_area) extra += "\"Main Area\":[0,0,0,1],";
    pictures.clear();
    EngPicture* p = Picture(OneSet("[0,0,640,480]", "r.png", {StageJson(0, extra)}));
    Clear(kBlue);
    eng_main_device->SetBlendingState(1, GL_ONE, GL_ONE);
    if (!c.caller_on) eng_main_device->DisableBlending();
    p->Draw();
    EXPECT_TRUE(Near(Pixel(160, 120), c.expected_pixel)) << Pixel(160, 120);
    char on = -1;
    int src = 0, dest = 0;
    eng_main_device->GetBlendingState(&on, &src, &dest);
    EXPECT_EQ(on, c.after_on ? 1 : 0);
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.after_on ? GL_TRUE : GL_FALSE);
    GLint gl_src = 0, gl_dest = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &gl_src);
    glGetIntegerv(GL_BLEND_DST_RGB, &gl_dest);
    EXPECT_EQ(gl_src, c.after_src);
    EXPECT_EQ(gl_dest, c.after_dest);
    EXPECT_EQ(src, c.after_src);
    EXPECT_EQ(dest, c.after_dest);
    if (c.log) {
      EXPECT_TRUE(LogHas(c.log)) << c.log;
    }
    // A later drawer without blending of its own draws opaquely.
    if (!c.after_on) {
      EngTexture* t = p->GetTexture(0)->texture;
      t->PositionRatioed(0, 0, 640, 480);
      t->Draw();
      EXPECT_TRUE(Near(Pixel(160, 120), kRed));
    }
  }
  eng_main_device->DisableBlending();
  EndFrame();
}

}  // namespace
