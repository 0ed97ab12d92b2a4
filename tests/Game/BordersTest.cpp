// The frame around the play field: its layout for narrow and wide grids and
// a widescreen window, the fills cut to what shows as the grid comes down,
// the tint's fade, and the new tints' properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Borders.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "GameSideFixture.h"
#include "Quobe.h"
#include "Render.h"

namespace {

// Checks the border code through its global variables: a test starts a level or sets globals
// directly, calls into the border code, then reads the resulting positions, texture coordinates
// and colours. StartLevel has to come before a test changes margins or grid_pos, since those tests
// alter an existing layout. Layout is compared with figures worked out by hand, in units of a
// 640-wide screen. The colour tests need no level and work on the current tint, the next tint and
// the flag that says a fade is under way.
class Borders : public GameSideTest {};

// SCOPED_TRACE adds the piece's name to a failure, which would otherwise point only at these
// shared lines.
void ExpectTcs(const TexCoords& tc, float left, float top, float right, float bottom, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(tc.left, left, 1e-4f);
  EXPECT_NEAR(tc.top, top, 1e-4f);
  EXPECT_NEAR(tc.right, right, 1e-4f);
  EXPECT_NEAR(tc.bottom, bottom, 1e-4f);
}

TEST_F(Borders, LayoutForNarrowAndWideGrids) {
  struct Case {
    const char* name;
    int playable_width;  // grid_w - 2
    float widescreen;
    // The figures depend on each other, so change them together. For grid 9, left_x + side_w =
    // 141.958 + 21.838 = 163.796 = panel_x, and frame_w - 2 * side_w gives panel_w, 312.407 after
    // rounding.
    float aspect, frame_w, side_w, left_x, right_x, panel_x, panel_w, next_list_x, score_x, level_x, box_w;
  };
  // Worked out by hand from the margins of each grid.
  const Case cases[] = {
      {"grid 9", 7, 1.0f, 1.0f, 356.083f, 21.838f, 141.958f, 476.204f, 163.796f, 312.407f, -0.45564f, 176.976f,
       397.614f, 66.387f},
      {"grid 22", 20, 1.0f, 0.67625f, 659.583f, 40.451f, -9.791f, 609.340f, 30.660f, 578.681f, -1.28901f, 55.073f,
       463.766f, 122.970f},
      {"grid 9, widescreen", 7, 0.75f, 0.75f, 267.062f, 16.378f, 186.469f, 437.153f, 202.847f, 234.306f, -0.4448f,
       212.732f, 378.210f, 49.790f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before StartLevel, because the layout it produces depends on this ratio: 0.75 narrows
    // the grid 9 frame from 356.083 to 267.062.
    eng_main_window_x_widescreen_ratio = c.widescreen;
    StartLevel(c.playable_width, 6, 5);
    EXPECT_NEAR(grid_aspect, c.aspect, 1e-4f);
    EXPECT_NEAR(b_top_w, c.frame_w, 0.01f);
    EXPECT_NEAR(b_side_w, c.side_w, 0.01f);
    EXPECT_NEAR(b_left_x, c.left_x, 0.01f);
    EXPECT_NEAR(b_right_x, c.right_x, 0.01f);
    EXPECT_NEAR(b_right_fill_x, b_right_x + b_side_w, 0.001f);
    // The right fill runs from the frame's outer edge to the screen's edge. For grid 22 the frame
    // ends at 649.791, so the expected width is negative, about -9.79.
    EXPECT_NEAR(b_right_fill_w, 640.0f - b_right_fill_x, 0.001f);
    EXPECT_NEAR(b_top_in_top_h, 68.22707f / 2.0f, 1e-4f);
    EXPECT_NEAR(bottom_tex_xpos, c.panel_x, 0.01f);
    EXPECT_NEAR(bottom_tex_w, c.panel_w, 0.01f);
    EXPECT_NEAR(bottom_tex_xpos2, 640.0f - c.panel_x, 0.01f);
    EXPECT_NEAR(next_balls_list_xpos, c.next_list_x, 1e-4f);
    EXPECT_NEAR(score_bg_x, c.score_x, 0.01f);
    EXPECT_NEAR(level_bg_x, c.level_x, 0.01f);
    EXPECT_NEAR(text_bg_w, c.box_w, 0.01f);
    EXPECT_NEAR(score_bg_xcen, c.score_x + c.box_w / 2.0f, 0.01f);
    EXPECT_NEAR(level_bg_xcen, c.level_x + c.box_w / 2.0f, 0.01f);
    // The frame stands centred; the texts are laid out for the boxes.
    EXPECT_NEAR(b_left_x + b_top_w / 2.0f, 320.0f, 0.01f);
    EXPECT_NEAR(r_score_sx, (1.0f - 0.03f) * c.box_w / 64.0f, 1e-3f) << "score \"0\"";
  }
}

TEST_F(Borders, NothingIsLaidOutBeforeTheMarginsExist) {
  StartLevel(7, 6, 5);
  const float frame_w = b_top_w;
  // With both margins zero, BordersInitSizes must leave the layout alone. The wider grid_w would
  // otherwise give a different frame width, so an unchanged b_top_w shows that nothing was
  // recalculated.
  ball_left_margin = ball_right_margin = 0.0f;
  grid_w = 22;
  BordersInitSizes();
  EXPECT_EQ(b_top_w, frame_w);
}

TEST_F(Borders, FillsAreCutToWhatShows) {
  struct Case {
    const char* name;
    int playable_width;
    float grid_position;
    float top_y;
    bool top_fill, side_fills;
    // Fractions of a fill's texture tile where the visible part starts (tv1, tu1) or ends (tu2).
    // With the bar at 45.686, tv1 = 1 - 45.686 / 80 = 0.42892. The sides mirror each other, so tu2
    // = 1 - tu1.
    float tv1, tu1, tu2;
  };
  const Case cases[] = {
      {"top bar above the screen", 7, 0.0f, -26.314f, false, true, 0, 0.0f, 1.0f},
      {"grid down, narrow frame", 7, 0.3f, 45.686f, true, true, 0.42892f, 0.0f, 1.0f},
      {"grid down, fills partly shown", 12, 0.3f, 45.686f, true, true, 0.42892f, 0.71416f, 0.28584f},
      {"frame beyond the screen's sides", 20, 0.3f, 45.686f, true, false, 0.42892f, 0, 0},
      {"top above, frame beyond the sides", 20, 0.0f, -26.314f, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel(c.playable_width, 6, 5);
    grid_pos = c.grid_position;
    BordersTick(0);
    EXPECT_NEAR(b_top_y, c.top_y, 0.01f);
    // Side fills show only while the frame's left edge is right of the screen's edge; at 20
    // playable columns it lies at -9.791.
    EXPECT_EQ(b_left_x > 0.0f, c.side_fills);
    ExpectTcs(border_top_tcs, 0.1674479f, 0.2f, 0.8325521f, 0.3f, "top bar");
    if (c.top_fill) {
      EXPECT_NEAR(b_top_tv1, c.tv1, 1e-4f);
      ExpectTcs(border_top_fill_tcs, 0.1674479f, c.tv1 * 0.2f, 0.8325521f, 0.2f, "top fill");
    } else {
      ExpectTcs(border_top_fill_tcs, 0.1674479f, 0.0f, 0.8325521f, 0.2f, "top fill, as it was");
    }
    if (c.side_fills) {
      ExpectTcs(border_left_fill_tcs, c.tu1 * 0.1666667f, 0.2f, 0.1666667f, 1.0f, "left fill");
      ExpectTcs(border_right_fill_tcs, 0.8333333f, 0.2f, 0.8333333f + c.tu2 * 0.1666667f, 1.0f, "right fill");
    } else {
      // The case before this one cuts the side fills, so full coordinates here also show that a
      // cut does not carry over into the next level.
      ExpectTcs(border_left_fill_tcs, 0.0f, 0.2f, 0.1666667f, 1.0f, "left fill, as it was");
      ExpectTcs(border_right_fill_tcs, 0.8333333f, 0.2f, 1.0f, 1.0f, "right fill, as it was");
    }
    // A corner is cut in both directions, taking u from the side fill and v from the top fill, so
    // it changes only when both of those show.
    if (c.top_fill && c.side_fills) {
      ExpectTcs(border_top_left_fill_tcs, c.tu1 * 0.1666667f, c.tv1 * 0.2f, 0.1666667f, 0.2f, "top-left corner");
      ExpectTcs(border_top_right_fill_tcs, 0.8333333f, c.tv1 * 0.2f, 0.8333333f + c.tu2 * 0.1666667f, 0.2f,
                "top-right corner");
    } else {
      ExpectTcs(border_top_left_fill_tcs, 0.0f, 0.0f, 0.1666667f, 0.2f, "top-left corner, as it was");
      ExpectTcs(border_top_right_fill_tcs, 0.8333333f, 0.0f, 1.0f, 0.2f, "top-right corner, as it was");
    }
  }
}

TEST_F(Borders, TheTopBarFollowsTheGridOnlyWhenItMoves) {
  StartLevel(7, 6, 5);
  grid_pos = 0.3f;
  BordersTick(0);
  const float y = b_top_y;
  // A marker value no layout would produce: if it survives the tick, the position was not
  // rewritten.
  b_top_y = -1234.0f;
  BordersTick(0);
  EXPECT_EQ(b_top_y, -1234.0f) << "the grid has not moved";
  // The argument 1 forces the update although grid_pos is unchanged, which brings back the earlier
  // position.
  BordersTick(1);
  EXPECT_EQ(b_top_y, y);
  grid_pos = 0.31f;
  BordersTick(0);
  // One unit of grid_pos moves the bar 240 screen units, so a step of 0.01 lowers it by 2.4.
  EXPECT_NEAR(b_top_y, y + 0.01f * 240.0f, 1e-3f);
}

TEST_F(Borders, TheTintFadesAtATenthPerSecond) {
  b_col = {1.0f, 1.0f, 1.0f};
  b_next_col = {1.0f, 0.5f, 0.0f};
  b_need_to_change_cols = 1;
  SetFrameTime(0.5f);
  BordersTick(0);
  // The largest channel distance shrinks by 0.05; all arrive together.
  EXPECT_NEAR(b_col.b, 0.95f, 1e-5f);
  EXPECT_NEAR(b_col.g, 0.975f, 1e-5f);
  // Blue needs 20 steps of 0.05 in total. The limit of 25 leaves room for rounding and ends the
  // loop if the flag never clears. The exact comparisons below require the fade to land on the
  // target itself.
  for (int i = 0; i < 25 && b_need_to_change_cols; i++) BordersTick(0);
  EXPECT_EQ(b_need_to_change_cols, 0);
  EXPECT_EQ(b_col.b, 0.0f);
  EXPECT_EQ(b_col.g, 0.5f);
}

TEST_F(Borders, NewTintsDifferAsShownAndAreBrightAndColoured) {
  srand(12345);
  const EngUInt32 draws = game_random_calls;
  // A copy of the generator's state, compared with the original at the end. The loop's own
  // "before" is a colour and hides this one.
  EngRandom before = game_random;
  float closest = 3.0f;
  for (int i = 0; i < 1000; i++) {
    const ColourRGB before = b_col;
    // Odd rounds pass 1, which applies the tint at once and returns 0; even rounds pass 0, which
    // starts a fade and returns 1.
    EXPECT_EQ(BordersSetNextRandomBorderColour(i % 2), i % 2 ? 0 : 1);
    const ColourRGB t = b_next_col;
    const float distance = std::fabs(t.r - before.r) + std::fabs(t.g - before.g) + std::fabs(t.b - before.b);
    closest = std::min(closest, distance);
    ASSERT_GE(distance, 1.0f) << i;
    ASSERT_EQ(std::max(t.r, std::max(t.g, t.b)), 1.0f) << i;
    // The largest gap between two channels. As the brightest is 1.0, the darkest can be at most
    // 0.5, which rules out greys and near-whites.
    ASSERT_GE(std::max(std::fabs(t.r - t.g), std::max(std::fabs(t.g - t.b), std::fabs(t.r - t.b))), 0.5f) << i;
    if (i % 2) {
      EXPECT_EQ(b_col.r, t.r);
      // The even round before left the flag at 1, so the immediate change has to clear it.
      EXPECT_EQ(b_need_to_change_cols, 0);
    } else {
      EXPECT_EQ(b_need_to_change_cols, 1);
      b_col = t;  // as if the fade had arrived
    }
  }
  EXPECT_LT(closest, 1.1f) << "the bound is met, not far exceeded";
  // The game's own generator is never drawn from.
  EXPECT_EQ(game_random_calls, draws);
  // Equal next numbers show that the state is untouched, even by a draw that was not counted. This
  // check draws from the generator itself, so it comes after the count is compared.
  EXPECT_EQ(game_random.RandomUnsigned(), before.RandomUnsigned());
}

}  // namespace
