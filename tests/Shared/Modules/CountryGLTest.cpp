// Flags drawn from an atlas on a real window under X, read back from the
// back buffer before the swap. The test makes its own atlas of flat colours:
// France's three bands in its cell, England's red cross on white, a blue
// cell for "UK", green in the unused cell of New Caledonia and grey in every
// other cell, so that a flag drawn from the wrong cell shows.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Country.h"
#include "EngTexture.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

const RGBA kGrey = {80, 80, 80, 255};
const RGBA kGreen2 = {0, 200, 0, 255};

// A 16 x 16 atlas of `cell` x `cell` pixels per flag.
std::string Atlas(int cell) {
  const int side = cell * 16;
  imgfix::Pixels px = imgfix::Solid(side, side, 4, kGrey.r, kGrey.g, kGrey.b);
  auto fill = [&](int n, auto colour_at) {
    int x0 = (n % 16) * cell, y0 = (n / 16) * cell;
    for (int y = 0; y < cell; y++)
      for (int x = 0; x < cell; x++) {
        RGBA c = colour_at(x, y);
        imgfix::Put(px, side, 4, x0 + x, y0 + y, {c.r, c.g, c.b, 255});
      }
  };
  fill(67, [&](int x, int) { return x < cell / 3 ? kBlue : x < 2 * cell / 3 ? kWhite : kRed; });
  fill(60, [&](int x, int y) {
    bool bar = (x >= cell * 13 / 32 && x < cell * 19 / 32) || (y >= cell * 13 / 32 && y < cell * 19 / 32);
    return bar ? kRed : kWhite;
  });
  fill(142, [&](int, int) { return kGreen2; });
  fill(222, [&](int, int) { return kGreen2; });
  fill(223, [&](int, int) { return kBlue; });
  return imgfix::Png(side, side, 4, px);
}

class CountryFlags : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    CountrySetupModule(0, 0, nullptr, nullptr, 0, 0);
  }
  void TearDown() override {
    CountryDestroyGraphics();
    for (const std::string& f : written_) unlink(f.c_str());
    GLWindowTest::TearDown();
  }
  // The window and device, and the atlas in the program's resources folder
  // (its working folder).
  void StartWithAtlas(const char* file, int cell) {
    Start(640, 480);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    std::string path = std::string(cwd) + "/" + file;
    testsupport::WriteFile(path, Atlas(cell));
    written_.push_back(path);
  }
  void BeginFrame() {
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    Clear(kBlack);
    eng_main_device->PrepareFor2D(1);
  }
  static bool Near8(RGBA a, RGBA b) { return Near(a, b, 8); }

  std::vector<std::string> written_;
};

TEST_F(CountryFlags, RowsDrawTheirCellsAndRefusedNumbersDrawNothing) {
  StartWithAtlas(COUNTRY_FLAGS_FILE_512, 32);
  ASSERT_EQ(CountryCreateGraphics(), 1) << LogText();
  ASSERT_EQ(CountryCreateGraphics(), 1) << "loaded once";
  BeginFrame();
  const Dimension france = {40, 40, 120, 90}, caledonia = {200, 40, 120, 90}, england = {360, 40, 120, 90},
                  uk = {520, 40, 90, 90}, refused = {40, 200, 120, 90}, beyond = {200, 200, 120, 90},
                  negative = {360, 200, 120, 90};
  CountryDrawFlag(67, &france);
  CountryDrawFlag(142, &caledonia);
  CountryDrawFlag(60, &england);
  CountryDrawFlag(COUNTRY_UK_FLAG_CELL, &uk);
  CountryDrawFlag(222, &refused);
  CountryDrawFlag(224, &beyond);
  CountryDrawFlag(-1, &negative);

  // France and New Caledonia: blue, white and red bands.
  for (float x0 : {40.0f, 200.0f}) {
    SCOPED_TRACE(x0);
    EXPECT_PRED2(Near8, Pixel(static_cast<int>(x0) + 20, 85), kBlue);
    EXPECT_PRED2(Near8, Pixel(static_cast<int>(x0) + 60, 85), kWhite);
    EXPECT_PRED2(Near8, Pixel(static_cast<int>(x0) + 100, 85), kRed);
  }
  // England: a red cross on white.
  EXPECT_PRED2(Near8, Pixel(420, 85), kRed);
  EXPECT_PRED2(Near8, Pixel(420, 50), kRed);
  EXPECT_PRED2(Near8, Pixel(370, 85), kRed);
  EXPECT_PRED2(Near8, Pixel(375, 55), kWhite);
  EXPECT_PRED2(Near8, Pixel(465, 120), kWhite);
  // "UK": blue.
  EXPECT_PRED2(Near8, Pixel(565, 85), kBlue);
  // Nothing else anywhere below.
  std::vector<unsigned char> frame = Frame();
  PixelBox drawn = BoxOf(frame, [](const unsigned char* p) { return p[0] > 8 || p[1] > 8 || p[2] > 8; });
  EXPECT_LE(drawn.y1, 131) << drawn;
  EndFrame();
}

TEST_F(CountryFlags, AFlagBesideAButtonLiesJustOutsideItsRightEdge) {
  StartWithAtlas(COUNTRY_FLAGS_FILE_512, 32);
  ASSERT_EQ(CountryCreateGraphics(), 1);
  BeginFrame();
  const Dimension button = {100, 300, 200, 45};
  CountryDrawFlagOnOutsideRightOfButton(223, &button);
  PixelBox outside = BoxOf(Frame(), [](const unsigned char* p) { return p[2] > 128; });
  // 25 wide from x + w + 5, 41 high from y + 2.5.
  EXPECT_NEAR(outside.x0, 305, 1) << outside;
  EXPECT_NEAR(outside.x1, 329, 1) << outside;
  EXPECT_NEAR(outside.y0, 303, 1) << outside;
  EXPECT_NEAR(outside.y1, 343, 1) << outside;

  Clear(kBlack);
  CountryDrawFlagOnRightSideOfButton(223, &button);
  PixelBox inside = BoxOf(Frame(), [](const unsigned char* p) { return p[2] > 128; });
  EXPECT_NEAR(inside.x0, 270, 1) << inside;
  EXPECT_NEAR(inside.x1, 294, 1) << inside;
  EndFrame();
}

// The transparency stays set for the draws that follow.
TEST_F(CountryFlags, TransparencyStaysSetForLaterDraws) {
  StartWithAtlas(COUNTRY_FLAGS_FILE_512, 32);
  ASSERT_EQ(CountryCreateGraphics(), 1);
  BeginFrame();
  eng_main_device->EnableBlendingType(0);
  const Dimension a = {40, 40, 100, 100}, b = {200, 40, 100, 100};
  CountryDrawFlagWithTransparency(COUNTRY_UK_FLAG_CELL, &a, 0.5f);
  CountryDrawFlag(COUNTRY_UK_FLAG_CELL, &b);
  RGBA half = {0, 0, 128, 255};
  EXPECT_PRED2(Near8, Pixel(90, 90), half);
  EXPECT_PRED2(Near8, Pixel(250, 90), half);
  CountryDrawFlagWithTransparency(COUNTRY_UK_FLAG_CELL, &b, 1.0f);
  EXPECT_PRED2(Near8, Pixel(250, 90), kBlue);
  eng_main_device->DisableBlending();
  EndFrame();
}

TEST_F(CountryFlags, TheHighResolutionSettingTakesTheLargerAtlas) {
  StartWithAtlas(COUNTRY_FLAGS_FILE_1024, 64);
  CountrySetupModule(1, 0, nullptr, nullptr, 0, 0);
  ASSERT_EQ(CountryCreateGraphics(), 1) << LogText();
  EXPECT_EQ(CountryGetFlagsTexture()->GetWidth(), 1024);
  BeginFrame();
  const Dimension area = {40, 40, 120, 90};
  CountryDrawFlag(142, &area);
  EXPECT_PRED2(Near8, Pixel(60, 85), kBlue);
  EXPECT_PRED2(Near8, Pixel(140, 85), kRed);
  EndFrame();
}

TEST_F(CountryFlags, AMissingAtlasIsLoggedAndNothingIsDrawn) {
  Start(640, 480);
  unlink(COUNTRY_FLAGS_FILE_512);
  EXPECT_EQ(CountryCreateGraphics(), 0);
  EXPECT_TRUE(LogHas("Flags texture file does not exist <CountryFlags512.png>")) << LogText();
  BeginFrame();
  const Dimension area = {40, 40, 120, 90}, button = {100, 300, 200, 45};
  CountryDrawFlag(67, &area);
  CountryDrawFlagOnRightSideOfButton(67, &button);
  CountryDrawFlagOnOutsideRightOfButton(67, &button);
  PixelBox drawn = BoxOf(Frame(), [](const unsigned char* p) { return p[0] > 8 || p[1] > 8 || p[2] > 8; });
  EXPECT_TRUE(drawn.Empty()) << drawn;
  EndFrame();
}

}  // namespace
