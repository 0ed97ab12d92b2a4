// The splash without a display: the set-up's checks of its file names, the
// start's refusals, and the layout of the picture on windows of any shape.
#include <gtest/gtest.h>

#include <string>

#include "EngFont.h"
#include "EngPicture.h"
#include "EngWindow.h"
#include "Splash.h"
#include "TestLog.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

// Checks the splash's set-up, the refusals of its start and its layout arithmetic without opening
// a window, by calling the functions and reading the splash_ globals they leave behind. Those
// globals outlive a test, so SetUp puts back the set-up state, the font scales, the window size
// and the picture rectangle. The set-up looks for its files without decoding them, so files
// holding just "x" will do. Layout tests set up tiles first, because one tile and four tiles
// divide the rectangle differently, and compare with the rectangle from Expected.
class SplashSetUp : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    for (const char* name : {"t1.png", "t2.png", "t3.png", "t4.png", "fx.png", "logo.wav"})
      testsupport::WriteFile(dir.File(name), "x");
    splash_setup_ok = SPLASH_NOT_SET_UP;
    splash_font_sx = 1.3f;
    splash_font_sy = 1.2f;
    eng_main_window_width = 0;
    eng_main_window_height = 0;
    SplashSetPictureDimension(200, 115, 240, 250, 0);
  }
  std::string F(const char* name) { return dir.File(name); }
  // Sets up four tiles. The second tile, effect and sound are full paths so that a test can pass a
  // bad one; an empty effect or sound is passed on as null, meaning none.
  char Tiles(const std::string& t2, const std::string& fx, const std::string& sound, EngFont* font = nullptr,
             float sx = 0, float sy = 0) {
    return SplashSetup(F("t1.png").c_str(), t2.c_str(), F("t3.png").c_str(), F("t4.png").c_str(),
                       fx.empty() ? nullptr : fx.c_str(), nullptr, sound.empty() ? nullptr : sound.c_str(), font, sx,
                       sy, nullptr, nullptr, nullptr, nullptr, 1);
  }

  testsupport::TempDir dir;
};

TEST_F(SplashSetUp, RefusalsLeaveTheSetUpAsItWas) {
  // 128 characters are one case of too long. No such file exists either, so the message also shows
  // that the length is checked before the file is looked for.
  std::string long_name(128, 'a');
  struct Case {
    const char* name;
    std::string t2, fx, sound;
    const char* message;
  };
  const Case cases[] = {
      {"missing tile", F("none.png"), F("fx.png"), F("logo.wav"), "Tex 2 does not exist ("},
      {"tile name too long", long_name, F("fx.png"), F("logo.wav"), "Tex 2 filename too long ("},
      {"missing effect texture", F("t2.png"), F("none.png"), F("logo.wav"), "Effect Tex does not exist ("},
      {"missing sound", F("t2.png"), F("fx.png"), F("none.wav"), "Sound file does not exist ("},
      {"sound name too long", F("t2.png"), F("fx.png"), long_name, "Sound filename too long ("},
  };
  // Run from both states: a refused set-up must neither mark the splash as ready nor undo an
  // earlier set-up that worked.
  for (char before : {SPLASH_NOT_SET_UP, SPLASH_SET_UP_TILES}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ResetLog();
      splash_setup_ok = before;
      EXPECT_EQ(Tiles(c.t2, c.fx, c.sound), 0);
      EXPECT_EQ(splash_setup_ok, before);
      EXPECT_TRUE(LogHas(c.message)) << LogText();
      EXPECT_TRUE(LogHas("Spash Setup")) << LogText();
    }
  }
  ResetLog();
  splash_setup_ok = SPLASH_NOT_SET_UP;
  // The first tile is the one that is required, so with nothing given the call is refused.
  EXPECT_EQ(SplashSetup(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr,
                        nullptr, nullptr, nullptr, 0),
            0);
  EXPECT_TRUE(LogHas("Parameter error"));
  EXPECT_EQ(splash_setup_ok, SPLASH_NOT_SET_UP);
}

TEST_F(SplashSetUp, WhatASetUpTakes) {
  // Only the required tile; no effect, no font, no sound.
  ASSERT_EQ(SplashSetup(F("t1.png").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
                        nullptr, nullptr, nullptr, nullptr, 0),
            1)
      << LogText();
  EXPECT_EQ(splash_setup_ok, SPLASH_SET_UP_TILES);
  EXPECT_EQ(splash_show_effects, 0);
  EXPECT_EQ(splash_draw_texts, 0);
  EXPECT_EQ(splash_play_sound, 0);
  EXPECT_FLOAT_EQ(splash_font_sx, 1.3f) << "scales of 0 keep the defaults";
  EXPECT_FLOAT_EQ(splash_font_sy, 1.2f);
  // Everything.
  EngFont font;
  // This runs on top of the set-up above: sx becomes 2.0, while the -1.0 for sy leaves 1.2 in
  // place.
  ASSERT_EQ(Tiles(F("t2.png"), F("fx.png"), F("logo.wav"), &font, 2.0f, -1.0f), 1) << LogText();
  EXPECT_EQ(splash_show_effects, 1);
  EXPECT_EQ(splash_draw_texts, 1);
  EXPECT_EQ(splash_texs_have_alphas, 1);
  EXPECT_FLOAT_EQ(splash_font_sx, 2.0f);
  EXPECT_FLOAT_EQ(splash_font_sy, 1.2f) << "only a scale above 0 replaces";
}

// The set-up is checked before the device, so the second refusal can be reached only once the
// tiles are set up.
TEST_F(SplashSetUp, StartRefusals) {
  EXPECT_EQ(SplashStart(), 0);
  EXPECT_TRUE(LogHas("Splash not setup")) << LogText();
  ASSERT_EQ(Tiles(F("t2.png"), "", ""), 1);
  EXPECT_EQ(SplashStart(), 0);
  EXPECT_TRUE(LogHas("No device")) << LogText();
  EXPECT_EQ(SplashIsOn(), 0);
}

TEST_F(SplashSetUp, APictureSetInPlaceOfTiles) {
  // A picture with one set and one stage, saved as back.ttx, is enough for the set-up to accept.
  EngPicture made;
  made.AddStage(made.AddSet("Back"));
  ASSERT_EQ(made.SaveToFile(dir.Path().c_str(), "back", 1), 1) << LogText();
  // Tiles with an effect and alphas come first, so the refusals have a state to keep and the
  // success has flags to clear.
  ASSERT_EQ(Tiles(F("t2.png"), F("fx.png"), ""), 1);
  // The picture is good here and the sound is missing, so a late check must also leave the tiles
  // in force.
  EXPECT_EQ(SplashSetupPicture(dir.Path().c_str(), "back.ttx", F("none.wav").c_str(), nullptr, 0, 0, nullptr, nullptr,
                               nullptr, nullptr),
            0);
  EXPECT_TRUE(LogHas("Sound file does not exist")) << LogText();
  EXPECT_EQ(splash_setup_ok, SPLASH_SET_UP_TILES);
  EXPECT_EQ(SplashSetupPicture(dir.Path().c_str(), "none.ttx", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr,
                               nullptr),
            0);
  EXPECT_EQ(splash_setup_ok, SPLASH_SET_UP_TILES);
  EXPECT_EQ(SplashSetupPicture(dir.Path().c_str(), "back.ttx", F("logo.wav").c_str(), nullptr, 0, 0, nullptr, nullptr,
                               nullptr, nullptr),
            1)
      << LogText();
  EXPECT_EQ(splash_setup_ok, SPLASH_SET_UP_PICTURE);
  EXPECT_EQ(splash_show_effects, 0) << "a picture set has no effect";
  EXPECT_EQ(splash_texs_have_alphas, 0);
  EXPECT_EQ(splash_play_sound, 1);
}

// The expected picture rectangle on a window: the stored height, a width
// that keeps 4:3 on the window, the same centre.
Dimension Expected(Dimension d, int window_w, int window_h) {
  // The layout's units are stretched to the window, so the width is corrected by the window's
  // shape. For a height of 250 on 1280x720 it is 250 * 4/3 * 720/1280 = 187.5, and a stored x of
  // 200 with width 240 moves to 200 + (240 - 187.5) / 2 = 226.25.
  float w = d.height * 4.0f / 3.0f * window_h / window_w;
  return Dimension{d.x + (d.width - w) / 2.0f, d.y, w, d.height};
}

void ExpectDim(const Dimension& a, const Dimension& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
  EXPECT_NEAR(a.width, b.width, 1e-3) << what;
  EXPECT_NEAR(a.height, b.height, 1e-3) << what;
}

TEST_F(SplashSetUp, FourTilesKeepTheirShapeOnAnyWindow) {
  ASSERT_EQ(Tiles(F("t2.png"), "", ""), 1);
  const Dimension stored = {200, 115, 240, 250};
  // Two windows of 4:3 and one of 16:9; on the first two the width comes out as 250, on the wide
  // one as 187.5.
  for (auto size : {std::pair<int, int>{800, 600}, {1280, 720}, {1024, 768}}) {
    SCOPED_TRACE(size.first);
    eng_main_window_width = size.first;
    eng_main_window_height = size.second;
    SplashSetPictureDimension(&stored, 0);
    SplashSetPictureDimension(&stored, 0);  // the same again: nothing shrinks twice
    Dimension d = Expected(stored, size.first, size.second);
    ExpectDim(splash_picture_dim, d, "picture");
    // Worked back to the window at 1280x720: 187.5 / 250 * 1280 / 720 = 4/3.
    EXPECT_NEAR(splash_picture_dim.width / splash_picture_dim.height * size.first / size.second, 4.0f / 3.0f, 1e-4)
        << "4:3 on the window";
    float hw = d.width / 2, hh = d.height / 2;
    ExpectDim(splash_tile_dim[0], {d.x, d.y, hw, hh}, "tile 1 top left");
    ExpectDim(splash_tile_dim[1], {d.x + hw, d.y, hw, hh}, "tile 2 top right");
    ExpectDim(splash_tile_dim[2], {d.x, d.y + hh, hw, hh}, "tile 3 bottom left");
    ExpectDim(splash_tile_dim[3], {d.x + hw, d.y + hh, hw, hh}, "tile 4 bottom right");
    // The text starts at the picture's centre, 200 + 240 / 2 = 320, and its height is 3/16 of the
    // picture's, 46.875.
    ExpectDim(splash_logo_text_dim, {320, 115 + 0.50625f * 250, hw, 3 * 250 / 16.0f}, "logo text");
    // The effect: at the picture's centre in device units, scaled to it.
    Vector3d centre = {0, 0, 0};
    // Transforming the origin leaves just the shift of the matrix. The picture's centre is at y
    // 115 + 125 = 240, the middle of the 480 units, so the shift is 0.
    splash_effects_mat.TransformVectorByMatrix(&centre);
    EXPECT_NEAR(centre.x, 0.0f, 1e-5);
    EXPECT_NEAR(centre.y, (240.0f - (115 + 125)) / 240.0f, 1e-5);
    Vector3d unit = {1, 1, 1};
    splash_effects_mat.TransformVectorByMatrix(&unit);
    // With the shift taken off, the point (1, 1, 1) gives the scales: at a width of 187.5, x is
    // 187.5 / 220 * 0.184211, about 0.157.
    EXPECT_NEAR(unit.x - centre.x, d.width / 220.0f * 0.184211f, 1e-5);
    EXPECT_NEAR(unit.y - centre.y, d.height / 240.0f * 0.065789f, 1e-5);
  }
  // Without a known window size the rectangle stays as stored.
  eng_main_window_width = 0;
  eng_main_window_height = 0;
  // The window size is changed directly here, so the layout has to be asked to work itself out
  // again from the stored rectangle.
  SplashUpdatePictureDimesions();
  ExpectDim(splash_picture_dim, stored, "no window");
}

TEST_F(SplashSetUp, OneTileFillsTheRectangle) {
  ASSERT_EQ(SplashSetup(F("t1.png").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0,
                        nullptr, nullptr, nullptr, nullptr, 0),
            1);
  eng_main_window_width = 1280;
  eng_main_window_height = 720;
  SplashSetPictureDimension(100, 50, 300, 300, 0);
  Dimension d = Expected({100, 50, 300, 300}, 1280, 720);
  ExpectDim(splash_tile_dim[0], d, "the one tile");
  // Tiles that were not given get no width, so they take no room.
  for (int i = 1; i < SPLASH_NUM_TILES; i++) EXPECT_FLOAT_EQ(splash_tile_dim[i].width, 0.0f);
}

TEST_F(SplashSetUp, ANarrowScreenShrinksTheHeightAboutItsCentre) {
  ASSERT_EQ(Tiles(F("t2.png"), "", ""), 1);
  // SetUp does not reset this ratio, so the test keeps the old value and puts it back at the end.
  float kept = eng_main_window_y_narrowscreen_ratio;
  eng_main_window_y_narrowscreen_ratio = 0.8f;
  // 250 * 0.8 = 200, and the 50 taken off is shared above and below: y = 115 + 25 = 140. The
  // window size is still 0, so no correction of the width is mixed in.
  SplashSetPictureDimension(200, 115, 240, 250, 1);
  EXPECT_FLOAT_EQ(splash_picture_dim.height, 200.0f);
  EXPECT_FLOAT_EQ(splash_picture_dim.y, 140.0f);
  SplashSetPictureDimension(nullptr, 1);
  EXPECT_TRUE(LogHas("Bad parameters.")) << LogText();
  eng_main_window_y_narrowscreen_ratio = kept;
}

}  // namespace
