/*
 * Lays out, places, tints and draws the frame round the play field. BordersInitSizes turns the
 * grid's margins into widths and positions and then forces BordersTick, which places the top bar
 * and cuts the fill strips to match; BordersRender only reads these results. The tint takes its
 * own path: BordersSetNextRandomBorderColour picks a target, BordersTick moves b_col toward it,
 * and BordersRender applies b_col to the atlas.
 */
#include "Borders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngRandom.h"
#include "GameSeams.h"
#include "Quobe.h"
#include "Render.h"

EngTexture borders_tex("Borders");
ColourRGB b_col = {1.0f, 1.0f, 1.0f};
ColourRGB b_next_col = {1.0f, 1.0f, 1.0f};
EngUInt8 b_need_to_change_cols = 0;
float b_top_w = 0.0f, b_side_w = 0.0f, b_top_h = 68.22707f, b_top_in_top_h = 68.22707f / 2.0f;
float b_left_x = 0.0f, b_right_x = 0.0f, b_right_fill_x = 0.0f, b_right_fill_w = 0.0f;
float b_top_y = 0.0f;
float b_top_tv1 = 0.0f, b_left_tu1 = 0.0f, b_right_tu2 = 0.0f;

namespace {

// Atlas columns and rows: the fills' strips are a sixth of the width at
// each side and the top fifth.
constexpr float kSideU = 0.1666667f;
constexpr float kRightU = 0.8333333f;
constexpr float kFillV = 0.2f;
// The fills show at most this many virtual pixels of their strip.
constexpr float kFillReach = 80.0f;

constexpr TexCoords kTopFill = {0.1674479f, 0.0f, 0.8325521f, kFillV};
constexpr TexCoords kTopLeftFill = {0.0f, 0.0f, kSideU, kFillV};
constexpr TexCoords kTopRightFill = {kRightU, 0.0f, 1.0f, kFillV};
constexpr TexCoords kLeftFill = {0.0f, kFillV, kSideU, 1.0f};
constexpr TexCoords kRightFill = {kRightU, kFillV, 1.0f, 1.0f};

// The grid position of the last update; NaN forces the first.
float last_grid_pos = NAN;

// BordersTick overwrites these areas with cuts, so each update starts from the full strips and no
// cut outlives the position it was made for.
void ResetFillCoordinates() {
  border_top_fill_tcs = kTopFill;
  border_top_left_fill_tcs = kTopLeftFill;
  border_top_right_fill_tcs = kTopRightFill;
  border_left_fill_tcs = kLeftFill;
  border_right_fill_tcs = kRightFill;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

const TexCoords border_top_tcs = {0.1674479f, 0.2f, 0.8325521f, 0.3f};
const TexCoords border_left_tcs = {0.1666667f, 0.3f, 0.2083333f, 1.0f};
const TexCoords border_right_tcs = {0.7916667f, 0.3f, 0.8333333f, 1.0f};
TexCoords border_top_fill_tcs = kTopFill;
TexCoords border_top_left_fill_tcs = kTopLeftFill;
TexCoords border_top_right_fill_tcs = kTopRightFill;
TexCoords border_left_fill_tcs = kLeftFill;
TexCoords border_right_fill_tcs = kRightFill;
float bottom_tex_xpos = 0.0f, bottom_tex_w = 0.0f, bottom_tex_xpos2 = 0.0f;
float score_bg_x = 0.0f, level_bg_x = 0.0f, text_bg_w = 10.0f, score_bg_xcen = 0.0f, level_bg_xcen = 0.0f;

// ---- Graphics ---------------------------------------------------------------------------

char BordersCreateGraphics() {
  if (!borders_tex.IsOk() && !borders_tex.LoadFromFile("Borders.tga", 1, 2)) {
    EngMainNoteRequiredFileNotLoaded("Borders.tga");
    DebugErrorAlt(ENG_FUNC, "Could not load texture");
    return 0;
  }
  return 1;
}

void BordersDestroyGraphics() { borders_tex.Destroy(); }

// ---- Layout ---------------------------------------------------------------------------------

void BordersInitSizes() {
  // Equal, reversed or NaN margins all fail this test, and the previous layout stays.
  if (!(ball_left_margin < ball_right_margin)) return;
  QuobeCalcGridAspect();
  const float a = grid_aspect;
  // The two 1.0 terms cancel, leaving the margins' distance times 320 times the aspect, enlarged
  // by the two factors. Margins of -0.5 and 0.5 at aspect 1 give about 366.4, and a side bar of
  // about 22.5.
  b_top_w = ((1.0f + ball_right_margin) * 320.0f * a - (ball_left_margin + 1.0f) * 320.0f * a) * 1.02f * 1.1226562f;
  b_side_w = 0.061328124f * b_top_w;
  b_top_in_top_h = b_top_h / 2.0f;

  // The frame is centred on x = 320, so the areas beside it are equally wide: at a width of 366.4,
  // b_left_x and b_right_fill_w are both 136.8. BordersTick and BordersRender rely on this and
  // test b_left_x for both sides.
  b_left_x = 320.0f - b_top_w / 2.0f;
  b_right_x = 320.0f + b_top_w / 2.0f - b_side_w;
  b_right_fill_x = b_right_x + b_side_w;
  b_right_fill_w = 640.0f - b_right_fill_x;

  bottom_tex_xpos = b_left_x + b_side_w;
  bottom_tex_w = b_top_w - 2.0f * b_side_w;
  bottom_tex.PositionRatioed(bottom_tex_xpos, 380.0f, bottom_tex_w, 100.0f);
  bottom_tex_xpos2 = 640.0f - bottom_tex_xpos;

  next_balls_list_xpos = (bottom_tex_xpos / 320.0f - 1.0f + ball_size_2) / a;

  // The 27, 479 and 136 are measured on a panel 640 wide and scale with it: a panel 320 wide puts
  // the score box 13.5 from its left edge and makes both boxes 68 wide.
  score_bg_x = bottom_tex_xpos + 27.0f / 640.0f * bottom_tex_w;
  level_bg_x = bottom_tex_xpos + 479.0f / 640.0f * bottom_tex_w;
  text_bg_w = bottom_tex_w * 136.0f / 640.0f;
  score_bg_xcen = score_bg_x + text_bg_w / 2.0f;
  level_bg_xcen = level_bg_x + text_bg_w / 2.0f;

  RenderUpdateScoreTexture();
  RenderUpdateLevelTexture();
  // Forced, because the widths may have changed while grid_pos has not, and the fills would keep
  // their old cuts.
  BordersTick(1);
}

void BordersTick(char force) {
  // The fade comes before the early return below, so that the tint goes on changing while the grid
  // stands still.
  if (b_need_to_change_cols) {
    Vector3d tint = {b_col.r, b_col.g, b_col.b};
    const Vector3d target = {b_next_col.r, b_next_col.g, b_next_col.b};
    if (EngMiscMoveVectorAtSpeed(&tint, &target, 0.1f * eng_main_frames_per_second, nullptr))
      b_need_to_change_cols = 0;
    b_col = {tint.x, tint.y, tint.z};
  }
  if (!force && grid_pos == last_grid_pos) return;
  last_grid_pos = grid_pos;

  // Turns -1..1 into 0..480 and lifts the bar by half its height, so that the grid's edge runs
  // through its middle: a grid_pos plus margin of 0 gives 240 - 34.1 = 205.9.
  b_top_y = (grid_pos + ball_top_margin + 1.0f) * 240.0f - b_top_in_top_h;
  ResetFillCoordinates();
  const bool top_shows = b_top_y > 0.0f;
  const bool sides_show = b_left_x > 0.0f;
  if (top_shows) {
    // The end of the strip next to the bar stays and the far end is cut. A b_top_y of 20 gives
    // 0.75 here, so the area runs from 0.15 to 0.2; from 80 up the whole strip is used.
    b_top_tv1 = 1.0f - std::min(1.0f, b_top_y / kFillReach);
    border_top_fill_tcs.top = b_top_tv1 * kFillV;
    border_top_fill_tcs.bottom = kFillV;
  }
  if (sides_show) {
    // The same cut sideways: a b_left_x of 40 shows half of each strip. The left value stops at
    // 0.95, so a twentieth of that strip remains however narrow the gap.
    b_left_tu1 = Clamp(1.0f - b_left_x / kFillReach, 0.0f, 0.95f);
    b_right_tu2 = std::min(1.0f, b_left_x / kFillReach);
    border_left_fill_tcs.left = b_left_tu1 * kSideU;
    border_left_fill_tcs.right = kSideU;
    border_right_fill_tcs.left = kRightU;
    border_right_fill_tcs.right = kRightU + b_right_tu2 * kSideU;
  }
  if (top_shows && sides_show) {
    border_top_left_fill_tcs = {b_left_tu1 * kSideU, b_top_tv1 * kFillV, kSideU, kFillV};
    border_top_right_fill_tcs = {kRightU, b_top_tv1 * kFillV, kRightU + b_right_tu2 * kSideU, kFillV};
  }
}

// ---- Tint -----------------------------------------------------------------------------------

char BordersSetNextRandomBorderColour(char at_once) {
  // The distance is measured on the tint as it will be shown, with its
  // brightest channel raised to 1. A pair of channels 0.5 apart keeps it a
  // colour rather than a grey; such a tint always exists, the bound only
  // guards the loop.
  ColourRGB tint = b_col;
  for (int tries = 0; tries < 100000; tries++) {
    float c[3];
    for (float& channel : c) channel = static_cast<float>(rand() / (static_cast<double>(RAND_MAX) + 1.0));
    // Adding one amount to all channels keeps their differences, so the test on c holds for the
    // tint too. 0.2, 0.5, 0.9 becomes 0.3, 0.6, 1.0; against a white b_col the distance is 1.1 and
    // the widest pair is 0.7 apart, so it is taken.
    const float raise = 1.0f - std::max(c[0], std::max(c[1], c[2]));
    tint = {c[0] + raise, c[1] + raise, c[2] + raise};
    const float distance =
        std::fabs(tint.r - b_col.r) + std::fabs(tint.g - b_col.g) + std::fabs(tint.b - b_col.b);
    const bool coloured =
        std::fabs(c[0] - c[1]) >= 0.5f || std::fabs(c[1] - c[2]) >= 0.5f || std::fabs(c[0] - c[2]) >= 0.5f;
    if (distance >= 1.0f && coloured) break;
  }
  // The brightest channel is exactly 1 whatever the rounding above.
  if (tint.r >= tint.g && tint.r >= tint.b) {
    tint.r = 1.0f;
  } else if (tint.g >= tint.b) {
    tint.g = 1.0f;
  } else {
    tint.b = 1.0f;
  }
  b_next_col = tint;
  if (at_once) {
    b_col = tint;
    b_need_to_change_cols = 0;
    return 0;
  }
  b_need_to_change_cols = 1;
  return 1;
}

// ---- Drawing --------------------------------------------------------------------------------

void BordersRender() {
  EngDevice* device = eng_main_device;
  if (!device || !borders_tex.IsOk()) return;
  borders_tex.SetColour(b_col.r, b_col.g, b_col.b, 1.0f);
  device->EnableBlendingType(0);
  auto draw = [](float x, float y, float w, float h, const TexCoords& tc) {
    TexCoords part = tc;
    borders_tex.PositionRatioed(x, y, w, h);
    borders_tex.DrawPart(&part);
  };
  const float bottom_of_top = b_top_y + b_top_h;
  if (b_top_y > 0.0f) {
    draw(b_left_x, 0.0f, b_top_w, b_top_y, border_top_fill_tcs);
    if (b_left_x > 0.0f) {
      draw(0.0f, 0.0f, b_left_x, b_top_y, border_top_left_fill_tcs);
      draw(b_right_fill_x, 0.0f, b_right_fill_w, b_top_y, border_top_right_fill_tcs);
    }
  }
  draw(b_left_x, b_top_y, b_top_w, b_top_h, border_top_tcs);
  if (b_left_x > 0.0f) {
    // At 480 plus the bar's height, a side fill reaches the bottom of the screen as long as the
    // bar's lower edge is not above the screen's top.
    draw(0.0f, b_top_y, b_left_x, b_top_h + 480.0f, border_left_fill_tcs);
    draw(b_right_fill_x, b_top_y, b_right_fill_w, 480.0f + b_top_h, border_right_fill_tcs);
  }
  draw(b_left_x, bottom_of_top, b_side_w, 480.0f, border_left_tcs);
  draw(b_right_x, bottom_of_top, b_side_w, 480.0f, border_right_tcs);
  device->DisableBlending();
  // White again, or later drawing with this atlas would start out with the frame's tint.
  borders_tex.SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- Seams -----------------------------------------------------------------------------------

void BordersGetBottomStripLayout(float* layout) {
  // Callers read these by position and must supply room for six floats.
  layout[0] = score_bg_x;
  layout[1] = level_bg_x;
  layout[2] = text_bg_w;
  layout[3] = bottom_tex_xpos;
  layout[4] = bottom_tex_w;
  layout[5] = bottom_tex_xpos2;
}

void BordersInstallSeams() {
  game_seams.BordersInitSizes = BordersInitSizes;
  game_seams.BordersGetBottomStripLayout = BordersGetBottomStripLayout;
  game_seams.BordersRender = BordersRender;
  game_seams.BordersGetBottomPanel = [](float* x, float* width) {
    *x = bottom_tex_xpos;
    *width = bottom_tex_w;
  };
  game_seams.BordersTick = BordersTick;
  game_seams.BordersSetNextRandomBorderColour = BordersSetNextRandomBorderColour;
}
