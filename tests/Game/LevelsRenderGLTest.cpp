// The levels' drawing on a real window: the life-lost message of stage 5
// stands centred in its blue with its black shadows, the game-over text is
// set up once, fades in and clears, and the game-over "MENU" button keeps
// its right edge on a wide window, its text brighter while the mouse is over
// it.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "EngLights.h"
#include "EngTexture.h"
#include "FontTestSupport.h"
#include "GLTestFixture.h"
#include "GameSeams.h"
#include "Levels.h"
#include "TextEffects.h"

extern TextEffects l_game_over_te;

namespace {

EngFont* test_font = nullptr;
EngTexture* test_back = nullptr;

// An uncompressed 24-bit BMP of one colour.
std::string SolidBmp(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  const int row = (w * 3 + 3) / 4 * 4;
  const uint32_t data = static_cast<uint32_t>(row * h), size = 54 + data;
  std::string s(54, '\0');
  auto put = [&s](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  s[0] = 'B';
  s[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, data, 4);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) s += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    s += std::string(static_cast<size_t>(row - w * 3), '\0');
  }
  return s;
}

class LevelsRenderGLTest : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    EngLightsInstallDeviceHooks_GL();
    GameSeamsResetAll();
    game_seams.GameGetFont = [] { return test_font; };
    game_seams.RenderGetTextBackTexture = [] { return test_back; };
    LevelsRenderInstallSeams();
    LevelsResolutionChanged();
    game_frames_per_second = 1.0f / 60.0f;
  }
  void TearDown() override {
    font_.reset();
    back_.reset();
    test_font = nullptr;
    test_back = nullptr;
    GameSeamsResetAll();
    level_stage = LEVEL_STAGE_PLAYING;
    GLWindowTest::TearDown();
  }

  // The game's font and a white back picture, once the device exists.
  void MakeGraphics() {
    font_.reset(new EngFont());
    ASSERT_EQ(fonttest::CreateGameFont(*font_), 1);
    test_font = font_.get();
    std::string file = dir.File("TextBack.bmp");
    testsupport::WriteFile(file, SolidBmp(16, 16, 255, 255, 255));
    back_.reset(new EngTexture());
    ASSERT_EQ(back_->LoadFromFile(file.c_str(), 0, 0), 1);
    test_back = back_.get();
  }

  void Frame(int width, int height) {
    StartFrame(width, height, RGBA{0, 160, 0, 255});
    MakeGraphics();
  }

  // The button on a window of this size, whose virtual left edge is `left`:
  // its white frame, the darkened inside and the text, dimmer unless the
  // mouse is over it.
  void CheckMenuButton(int width, float left) {
    const float sx = static_cast<float>(width) / 640.0f;
    auto px = [sx](float x) { return static_cast<int>(x * sx); };
    const RGBA green = {0, 160, 0, 255};
    level_stage = LEVEL_STAGE_GAME_OVER;
    int brightest[2];
    for (int over = 0; over < 2; over++) {
      SCOPED_TRACE(testing::Message() << "mouse over " << over);
      if (over) {
        ASSERT_EQ(eng_main_device->BeginRendering(), 1);
        eng_main_device->PrepareFor2D(1);
      }
      Clear(green);
      g_over_game_over_menu_button = static_cast<EngUInt8>(over);
      LevelsRenderMenuButton(0);
      std::vector<unsigned char> f = ::Frame();
      EXPECT_TRUE(Near(At(f, px(left + 1.0f), 15), kWhite, 8)) << At(f, px(left + 1.0f), 15);
      EXPECT_TRUE(Near(At(f, px(left - 2.0f), 15), green, 8)) << At(f, px(left - 2.0f), 15);
      EXPECT_TRUE(Near(At(f, px(634.0f), 15), kWhite, 8)) << At(f, px(634.0f), 15);
      EXPECT_TRUE(Near(At(f, px(left + 5.0f), 8), RGBA{128, 128, 128, 255}, 10)) << At(f, px(left + 5.0f), 8);
      // The text: the brightest grey inside the darkened part.
      brightest[over] = 0;
      for (int y = 9; y < 29; y++)
        for (int x = px(left + 5.0f); x < px(630.0f); x++) {
          RGBA p = At(f, x, y);
          if (std::abs(p.r - p.g) < 8 && std::abs(p.r - p.b) < 8) brightest[over] = std::max(brightest[over], p.r);
        }
      EndFrame();
    }
    EXPECT_GT(brightest[0], 160);
    EXPECT_GT(brightest[1], brightest[0] + 30);
  }

  std::unique_ptr<EngFont> font_;
  std::unique_ptr<EngTexture> back_;
};

TEST_F(LevelsRenderGLTest, LivesMessageStandsCentredInBlueOverBlackShadows) {
  Frame(640, 480);
  level_stage = LEVEL_STAGE_LIFE_LOST;
  lives = 1;  // "2 LIVES LEFT"
  l_font_size = 210.0f;
  l_fade_col = 1.0f;
  LevelsRender();
  std::vector<unsigned char> f = ::Frame();
  PixelBox blue = BoxOf(f, [](const unsigned char* p) { return p[2] > 150 && p[1] < 60 && p[0] < 90; });
  PixelBox black = BoxOf(f, [](const unsigned char* p) { return p[0] < 20 && p[1] < 20 && p[2] < 20; });
  EndFrame();
  ASSERT_FALSE(blue.Empty());
  ASSERT_FALSE(black.Empty());
  EXPECT_NEAR(320.0, blue.CentreX(), 12.0) << blue;
  EXPECT_NEAR(240.0, blue.CentreY(), 24.0) << blue;
  // A long line across the middle of the screen.
  EXPECT_GT(blue.x1 - blue.x0, 200) << blue;
  // The shadows stand three pixels either way of the text.
  EXPECT_LE(black.x0, blue.x0 - 1) << black;
  EXPECT_GE(black.x1, blue.x1 + 1) << black;
}

TEST_F(LevelsRenderGLTest, MenuButtonOnAFourByThreeWindow) {
  Frame(640, 480);
  CheckMenuButton(640, 575.0f);
}

TEST_F(LevelsRenderGLTest, MenuButtonOnAWideWindowKeepsItsRightEdge) {
  Frame(960, 480);
  ASSERT_NEAR(2.0f / 3.0f, eng_main_window_x_widescreen_ratio, 1e-3);
  CheckMenuButton(960, 635.0f - 40.0f);
}

TEST_F(LevelsRenderGLTest, GameOverTextIsSetUpOnceFadesInAndClears) {
  Frame(640, 480);
  level_stage = LEVEL_STAGE_GAME_OVER;
  ASSERT_EQ(0, l_game_over_te.has_lines);
  LevelsGameOverTextTick();
  ASSERT_EQ(1, l_game_over_te.has_lines);
  EXPECT_EQ(5, l_game_over_te.effect_count);
  EXPECT_EQ("GAME  OVER", l_game_over_te.lines[0].text);
  // A second of frames: ticked, not set up again.
  for (int i = 0; i < 60; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    LevelsGameOverTextTick();
  }
  EXPECT_EQ(5, l_game_over_te.effect_count);
  EXPECT_EQ(2, l_game_over_te.effects[0].phase);  // faded in
  LevelsResolutionChanged();
  EXPECT_EQ(1, l_game_over_te.has_lines);

  // The text stands in depth under its camera: a frame clears the depth too.
  eng_main_device->ClearScreenAndDepthBuffers();
  LevelsRender();
  PixelBox red = BoxOf(::Frame(), [](const unsigned char* p) { return p[0] > 60 && p[1] < 30 && p[2] < 50; });
  EndFrame();
  ASSERT_FALSE(red.Empty());
  EXPECT_NEAR(320.0, red.CentreX(), 40.0) << red;
  EXPECT_GT(red.x1 - red.x0, 200) << red;

  LevelsGameOverTextClear();
  EXPECT_EQ(0, l_game_over_te.has_lines);
}

TEST_F(LevelsRenderGLTest, NothingOutsideItsStages) {
  Frame(640, 480);
  level_stage = LEVEL_STAGE_PLAYING;
  LevelsRender();
  LevelsRenderMenuButton(0);
  PixelBox drawn = BoxOf(::Frame(), [](const unsigned char* p) { return p[1] != 160 || p[0] != 0; });
  EndFrame();
  EXPECT_TRUE(drawn.Empty()) << drawn;
}

}  // namespace
