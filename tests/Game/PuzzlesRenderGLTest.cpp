// The puzzle editor's drawing on a real window: the bottom panel picture in
// its place, the palette, the coming balls on their path and the cursor
// handed to the ball drawing with their places and sizes, the key help
// alone while K is held, the message fading out over two seconds; no
// OpenGL error. The picture comes from the build's resources folder.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EngLights.h"
#include "EngTexture.h"
#include "FontTestSupport.h"
#include "GLTestFixture.h"
#include "GameSeams.h"
#include "PrefFolder.h"
#include "Puzzles.h"

// Draws the puzzle editor into a real OpenGL window and checks it in two ways: by pixels read back
// from the frame, and by arguments that replaced seams record instead of drawing balls. The
// fixture clears the records and installs the seams, StartEditor opens a frame and prepares a
// puzzle, and the tests then call PuzzlesRender. The frame is read before EndFrame. The working
// folder decides which panel picture is found, so the fixture remembers the first folder and
// returns to it.
extern EngTexture cp_bottom_tex;

namespace {

struct BallCall {
  float x, y, scale;
  int type;
  float spin;
};

// Borrowed from the fixture's font_. The seam lambdas capture nothing, so what they hand out or
// record has to live at file level.
EngFont* test_font = nullptr;
std::vector<BallCall> balls;
int frames_drawn = 0;
int grids_drawn = 0;

// An uncompressed 24-bit BMP of one colour.
std::string SolidBmp(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16,
  // while the 64 pixels used here take 192 and need no padding.
  const int row = (w * 3 + 3) / 4 * 4;
  const uint32_t data = static_cast<uint32_t>(row * h), size = 54 + data;
  std::string s(54, '\0');
  // Writes the low byte first, as BMP needs, whatever the byte order of the machine.
  auto put = [&s](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  s[0] = 'B';
  s[1] = 'M';
  put(2, size, 4);
  // Pixel data starts after the 14-byte file header and the 40-byte info header.
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, data, 4);
  for (int y = 0; y < h; y++) {
    // BMP stores blue, green, red.
    for (int x = 0; x < w; x++) s += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    s += std::string(static_cast<size_t>(row - w * 3), '\0');
  }
  return s;
}

// No red or blue here: the message test measures text by its red channel, so the background must
// add nothing to it.
const RGBA kClear = {0, 160, 0, 255};
const RGBA kPanel = {250, 130, 20, 255};

class PuzzlesRenderGLTest : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    EngLightsInstallDeviceHooks_GL();
    GameSeamsResetAll();
    balls.clear();
    frames_drawn = grids_drawn = 0;
    game_seams.GameGetFont = [] { return test_font; };
    game_seams.BordersGetBottomPanel = [](float* x, float* width) {
      *x = 100.0f;
      *width = 440.0f;
    };
    game_seams.BordersRender = [] { frames_drawn++; };
    game_seams.RenderDrawAllBalls = [] { grids_drawn++; };
    // Keeps only what the tests compare; the unnamed arguments are dropped.
    game_seams.RenderDrawBall = [](float x, float y, float scale, char type, float, float spin, char) {
      balls.push_back({x, y, scale, type, spin});
    };
    PuzzlesRenderInstallSeams();
    PrefFolderSetup("Quobe", 0, nullptr, 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    cwd_ = cwd;
    memset(eng_key_down, 0, sizeof(eng_key_down));
    // Despite the name this is set to the length of one frame in seconds; the message test counts
    // its two seconds in steps of this size.
    eng_main_frames_per_second = 1.0f / 60.0f;
    cp_show_msg = 0.0f;
    cp_mode = 0;
  }
  void TearDown() override {
    // Graphics and font go before the base teardown, and test_font is cleared so that it does not
    // keep pointing at a deleted font.
    PuzzlesDestroyGraphics();
    font_.reset();
    test_font = nullptr;
    GameSeamsResetAll();
    memset(eng_key_down, 0, sizeof(eng_key_down));
    cp_creating_puzzle = 0;
    // Empty when SetUp stopped before the folder was known; then there is nothing to return to.
    if (!cwd_.empty()) {
      EXPECT_EQ(0, chdir(cwd_.c_str()));
    }
    GLWindowTest::TearDown();
  }

  // A window, the game's font, a one-colour panel picture in the working
  // folder, and a puzzle in the editor.
  void StartEditor() {
    StartFrame(640, 480, kClear);
    font_.reset(new EngFont());
    ASSERT_EQ(fonttest::CreateGameFont(*font_), 1);
    test_font = font_.get();
    // The picture has to be in the working folder before PuzzlesPrepareToStart, after which the
    // texture is expected to be loaded.
    testsupport::WriteFile(dir.File("CpBottom.bmp"), SolidBmp(64, 16, kPanel.r, kPanel.g, kPanel.b));
    ASSERT_EQ(0, chdir(dir.Path().c_str()));
    ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, "DRAW"));
    puzzle.num_ball_types = 4;
    puzzle.num_next_balls = 3;
    puzzle.next_balls_types[0] = 0;
    puzzle.next_balls_types[1] = 11;
    puzzle.next_balls_types[2] = 12;
    // The grid cell and the coming-ball slot differ, so a cursor drawn in the wrong mode's place
    // is noticed.
    cp_cur_x = 2;
    cp_cur_y = 1;
    cp_cur_next_ball = 1;
    ASSERT_TRUE(PuzzlesPrepareToStart());
    ASSERT_TRUE(cp_bottom_tex.IsOk());
  }

  std::unique_ptr<EngFont> font_;
  std::string cwd_;
};

TEST_F(PuzzlesRenderGLTest, EditorDrawsThePanelPaletteComingBallsAndCursor) {
  StartEditor();
  PuzzlesRender();
  std::vector<unsigned char> f = ::Frame();
  EndFrame();
  EXPECT_EQ(1, frames_drawn);
  EXPECT_EQ(1, grids_drawn);
  // The panel at (100, 380, 440, 100) of the virtual screen.
  EXPECT_TRUE(Near(At(f, 320, 430), kPanel, 8)) << At(f, 320, 430);
  // Close samples pin the edges: 102 is 2 pixels inside the left edge at 100, 97 is 3 outside it,
  // and 376 is 4 above the top at 380.
  EXPECT_TRUE(Near(At(f, 102, 478), kPanel, 8)) << At(f, 102, 478);
  EXPECT_TRUE(Near(At(f, 97, 430), kClear, 8)) << At(f, 97, 430);
  EXPECT_TRUE(Near(At(f, 320, 376), kClear, 8)) << At(f, 320, 376);

  // The checks below rely on the drawing order: four palette balls, three coming balls, then the
  // cursor last.
  ASSERT_EQ(4u + 3u + 1u, balls.size());
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    // Places are spaced for a row of ten around the middle, so four colours fill only its left
    // part: factors -4.5, -3.5, -2.5 and -1.5.
    EXPECT_FLOAT_EQ((i - 4.5f) * cp_ball_pos_mult, balls[i].x);
    EXPECT_FLOAT_EQ(0.7f, balls[i].y);
    EXPECT_FLOAT_EQ(0.4f, balls[i].scale);
    EXPECT_EQ(i, balls[i].type);
  }
  const int next_types[3] = {0, 11, 12};
  for (int i = 0; i < 3; i++) {
    const BallCall& b = balls[4 + i];
    EXPECT_EQ(cp_next_balls_pos[i].x, b.x);
    EXPECT_EQ(cp_next_balls_pos[i].y, b.y);
    EXPECT_FLOAT_EQ(0.45f, b.scale);
    EXPECT_FLOAT_EQ(1.5708f, b.spin);
    EXPECT_EQ(next_types[i], b.type);
  }
  // Grid mode: the cursor on its cell, a colour ball of any colour.
  const BallCall& cursor = balls.back();
  EXPECT_EQ(grid[2][1].x, cursor.x);
  // The cursor moves with the grid, so the grid's shift is added to the cell's own height.
  EXPECT_EQ(grid[2][1].y + grid_pos, cursor.y);
  EXPECT_FLOAT_EQ(0.5f, cursor.scale);
  EXPECT_TRUE(cursor.type >= 0 && cursor.type <= 9);

  // Next-ball mode: a small cursor on its slot.
  balls.clear();
  cp_mode = 1;
  // EndFrame closed the first frame, so a second is opened by hand. It isn't cleared, because only
  // recorded calls are checked.
  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  eng_main_device->PrepareFor2D(1);
  PuzzlesRender();
  EndFrame();
  ASSERT_FALSE(balls.empty());
  EXPECT_EQ(cp_next_balls_pos[1].x, balls.back().x);
  EXPECT_EQ(cp_next_balls_pos[1].y, balls.back().y);
  EXPECT_FLOAT_EQ(0.2f, balls.back().scale);
}

TEST_F(PuzzlesRenderGLTest, WhileKIsHeldOnlyTheKeyHelpIsDrawn) {
  StartEditor();
  eng_key_down['K'] = 2;
  PuzzlesRender();
  std::vector<unsigned char> f = ::Frame();
  EndFrame();
  EXPECT_EQ(0, frames_drawn);
  EXPECT_TRUE(balls.empty());
  // Neither the background nor the panel colour has all three channels above 200, so only text
  // counts.
  auto white = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  PixelBox text = BoxOf(f, white);
  ASSERT_FALSE(text.Empty());
  // Labels end at x 150, descriptions start at 170; rows from y 30 to 410.
  EXPECT_LT(text.x0, 140) << text;
  EXPECT_GT(text.x1, 300) << text;
  EXPECT_LT(text.y0, 40) << text;
  EXPECT_GT(text.y1, 400) << text;
  long in_gap = 0;
  for (int y = 0; y < 300; y++)
    for (int x = 153; x < 167; x++) in_gap += white(&f[(static_cast<size_t>(y) * 640 + x) * 4]) ? 1 : 0;
  EXPECT_EQ(0, in_gap);
  // No panel.
  EXPECT_TRUE(Near(At(f, 320, 470), kClear, 8)) << At(f, 320, 470);
}

TEST_F(PuzzlesRenderGLTest, TheMessageLastsTwoSecondsFadingInTheSecondOne) {
  StartEditor();
  snprintf(cp_msg_str, sizeof(cp_msg_str), "BALL MUST BE TOUCHING ANOTHER BALL OR IN THE TOP ROW");
  cp_show_msg = 1.0f;
  // White text blended over the green background has equal red and blue that grow with its
  // opacity, so the brightest red measures the fade. The result is 0 when no text is visible.
  auto brightest = [] {
    std::vector<unsigned char> f = ::Frame();
    int best = 0;
    for (int y = 200; y < 280; y++)
      for (int x = 100; x < 540; x++) {
        const unsigned char* p = &f[(static_cast<size_t>(y) * 640 + x) * 4];
        if (p[0] > 20 && std::abs(p[0] - p[2]) < 10) best = std::max(best, static_cast<int>(p[0]));
      }
    return best;
  };
  std::vector<int> seen;
  for (int frame = 0; frame < 125; frame++) {
    // StartEditor already opened frame 0. Later frames are cleared, or the previous text would
    // remain under the fading one.
    if (frame > 0) {
      ASSERT_EQ(eng_main_device->BeginRendering(), 1);
      Clear(kClear);
      eng_main_device->PrepareFor2D(1);
    }
    PuzzlesRender();
    // Frame 90 comes about 1.5 seconds in, midway through the fade; by frame 124, 125 steps of
    // 1/60 have passed, about 2.08 seconds.
    if (frame == 0 || frame == 90 || frame == 124) seen.push_back(brightest());
    EndFrame();
  }
  EXPECT_GT(seen[0], 200);
  EXPECT_LT(seen[1], seen[0] - 60);  // half faded
  EXPECT_GT(seen[1], 0);
  EXPECT_EQ(0, seen[2]);
  EXPECT_EQ(0.0f, cp_show_msg);
}

TEST_F(PuzzlesRenderGLTest, TheGamesBottomPictureLoadsAndAMissingOneIsReported) {
  Start(640, 480);
  ASSERT_EQ(0, chdir(QUOBE_RESOURCES_DIR));
  EXPECT_TRUE(PuzzlesLoadBottomTexture());
  EXPECT_TRUE(cp_bottom_tex.IsOk());
  EXPECT_TRUE(PuzzlesLoadBottomTexture());  // loaded once
  // Without this the texture already held would let the next load succeed without looking for the
  // file.
  PuzzlesDestroyGraphics();
  EXPECT_FALSE(cp_bottom_tex.IsOk());
  ASSERT_EQ(0, chdir(dir.Path().c_str()));
  // StartEditor did not run in this test, so the temporary folder has no picture.
  EXPECT_FALSE(PuzzlesLoadBottomTexture());
  EXPECT_TRUE(testsupport::LogHas("Could not load bottom texture"));
}

}  // namespace
