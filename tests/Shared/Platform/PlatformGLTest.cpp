// Platform icons drawn from an atlas on a real window under X, read back
// from the back buffer before the swap. The test's atlas has one flat colour
// per cell and a magenta rim two pixels wide round every cell, so that an
// icon drawn from the wrong cell, or without the margin inside its cell,
// shows.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "EngTexture.h"
#include "GLTestFixture.h"
#include "ImageFixtures.h"
#include "Platform.h"

using testsupport::LogCount;
using testsupport::LogText;

namespace {

const int kCell = 64;
const RGBA kMagenta = {255, 0, 255, 255};

RGBA CellColour(int column, int row) { return RGBA{40 + 60 * column, 40 + 60 * row, 120, 255}; }

std::string Atlas() {
  const int side = kCell * 4;
  imgfix::Pixels px = imgfix::Solid(side, side, 4, 0, 0, 0);
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      int cx = x % kCell, cy = y % kCell;
      bool rim = cx < 2 || cy < 2 || cx >= kCell - 2 || cy >= kCell - 2;
      RGBA c = rim ? kMagenta : CellColour(x / kCell, y / kCell);
      imgfix::Put(px, side, 4, x, y, {c.r, c.g, c.b, 255});
    }
  return imgfix::Png(side, side, 4, px);
}

class PlatformIcons : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    PlatformResetUnknownMessagesForTests();
    Start(640, 480);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    atlas_ = std::string(cwd) + "/" + PLATFORM_ATLAS_FILE;
    testsupport::WriteFile(atlas_, Atlas());
    ASSERT_EQ(PlatformCreateGraphics(), 1) << LogText();
    ASSERT_EQ(eng_main_device->BeginRendering(), 1);
    Clear(kBlack);
    eng_main_device->PrepareFor2D(1);
  }
  void TearDown() override {
    EndFrame();
    PlatformDestroyGraphics();
    unlink(atlas_.c_str());
    GLWindowTest::TearDown();
  }
  static bool Near8(RGBA a, RGBA b) { return Near(a, b, 8); }

  std::string atlas_;
};

TEST_F(PlatformIcons, EachLetterDrawsItsCellInsideItsMargin) {
  EXPECT_EQ(PlatformCreateGraphics(), 1) << "loaded once";
  struct Case {
    char letter;
    int column, row;  // -1: nothing drawn
  };
  const Case cases[] = {{'M', 0, 0}, {'m', 0, 0}, {'L', 1, 1}, {'S', 3, 1}, {'b', 3, 2}, {'W', 1, 0}, {'X', -1, -1}};
  int x = 10;
  for (const Case& c : cases) {
    Dimension rect = {static_cast<float>(x), 40.0f, 80.0f, 80.0f};
    PlatformDrawIcon(c.letter, &rect, 1.0f);
    RGBA expected = c.column < 0 ? kBlack : CellColour(c.column, c.row);
    EXPECT_PRED2(Near8, Pixel(x + 40, 80), expected) << c.letter;
    // The whole rectangle, edges included, shows the cell and no rim.
    EXPECT_PRED2(Near8, Pixel(x + 1, 41), expected) << c.letter;
    EXPECT_PRED2(Near8, Pixel(x + 78, 118), expected) << c.letter;
    x += 90;
  }
  std::vector<unsigned char> frame = Frame();
  PixelBox rim = BoxOf(frame, [](const unsigned char* p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; });
  EXPECT_TRUE(rim.Empty()) << "the cell's margin was drawn at " << rim;
  EXPECT_EQ(LogCount("Unknown platform: X"), 1) << LogText();
}

TEST_F(PlatformIcons, UnknownLettersGoQuietAfterTwentyMessages) {
  Dimension rect = {10, 10, 40, 40};
  for (int i = 0; i < 25; i++) PlatformDrawIcon('X', &rect, 1.0f);
  PlatformDrawIcon('?', &rect, 1.0f);
  EXPECT_EQ(LogCount("Unknown platform:"), 20) << LogText();
  EXPECT_PRED2(Near8, Pixel(30, 30), kBlack);
}

TEST_F(PlatformIcons, AlphaBlendsAndTheTextureColourIsPutBack) {
  eng_main_device->EnableBlendingType(0);
  Dimension half = {100, 100, 80, 80};
  PlatformDrawIcon('L', &half, 0.5f);
  RGBA full = CellColour(1, 1);
  RGBA halfway = {full.r / 2, full.g / 2, full.b / 2, 255};
  EXPECT_PRED2(Near8, Pixel(140, 140), halfway);
  // Drawn again straight from the texture: full colour.
  platform_tex.PositionRatioed(300.0f, 100.0f, 80.0f, 80.0f);
  platform_tex.DrawPart(0.26f, 0.26f, 0.49f, 0.49f);
  EXPECT_PRED2(Near8, Pixel(340, 140), full);
  eng_main_device->DisableBlending();
}

}  // namespace
