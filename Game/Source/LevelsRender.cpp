// The drawing half of the levels: the level title of stages 2 and 3, the
// life-lost message of stage 5, the game-over text of stage 6 and the
// game-over "MENU" button, on the 640 x 480 virtual screen. The game's font
// and the button's back picture belong to other modules and are reached
// through game_seams (GameGetFont, RenderGetTextBackTexture); without them
// nothing is drawn.
#include <cmath>

#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngTexture.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Levels.h"
#include "TextEffects.h"

// The "GAME  OVER" text of stage 6.
TextEffects l_game_over_te;

namespace {

const float kSpinLine = QUOBE_OVERFLOW_Y;
const char kCentre = 1;

// The message's blue pulse: phase and direction.
float message_phase = 0.0f;
float message_direction = -20.0f;

// Asks the seam at each use and keeps no copy of the pointer. The answer may be null, so callers
// test it before they draw.
EngFont* Font() { return game_seams.GameGetFont(); }

void DrawCentred(EngFont* font, float x, float y, const char* text) {
  font->DrawStringAlign(x, y, kCentre, kCentre, text, 0);
}

// At the full size of 201.06 the scale is about 8.04. With two lines, each moves 0.15 of the size
// away from its base, so they end at y 189.8 and 290.2 and the growing letters do not run into
// each other. An empty second line puts the main line at the middle, 240.
void RenderTitle(EngFont* font) {
  char main_line[64];
  char second_line[64];
  LevelsGetTitleTexts(main_line, second_line, sizeof(main_line));
  const float size = l_font_size;
  font->SetScale(size / 25.0f, size / 25.0f);
  font->SetColour(l_text_col.r, l_text_col.g, l_text_col.b, l_fade_col);
  EngFontPrepareForDrawing(1);
  if (second_line[0]) {
    DrawCentred(font, 320.0f, 220.0f - 0.15f * size, main_line);
    DrawCentred(font, 320.0f, 260.0f + 0.15f * size, second_line);
  } else {
    DrawCentred(font, 320.0f, 240.0f, main_line);
  }
  EngFontRestoreAfterDrawing();
}

// Balls below the overflow line roll and spin while the game stands.
void SpinLowBalls() {
  const float dt = game_frames_per_second;
  for (int c = 0; c < grid_w; c++) {
    for (int r = 0; r < grid_h; r++) {
      GridCell& cell = grid[c][r];
      // Cell positions are relative to the grid, so grid_pos is added before the comparison with
      // the overflow line. This pass writes to the play grid itself, and it runs once for each
      // LevelsRender call in stages 5 and 6.
      if (QuobeIsNoBall(cell.type) || !(cell.y + grid_pos > kSpinLine)) continue;
      cell.spin_angle += 50.0f * dt;
      cell.roll = QuobeWrapRoll(cell.roll + 3.0f * dt);
    }
  }
}

void RenderLivesMessage(EngFont* font) {
  char text[32];
  LevelsGetLivesText(text, sizeof(text));

  message_phase += message_direction * game_frames_per_second;
  // The phase swings between 0 and two pi. Putting it back on the limit it crossed matters: left
  // at -0.3, a following step of +0.2 would still be below 0 and would turn the direction round
  // again. The starting direction is negative, so the first step from 0 lands here and turns it to
  // +20.
  if (message_phase < 0.0f || message_phase >= ENG_MATH_TWO_PI) {
    message_direction = -message_direction;
    message_phase = message_phase < 0.0f ? 0.0f : ENG_MATH_TWO_PI;
  }
  // The sine's absolute value runs from 0 to 1, so blue stays between 0.8 and 1.0.
  const float blue = std::fabs(std::sin(message_phase)) / 5.0f + 0.8f;

  const float size = l_font_size;
  font->SetScale(size / 50.0f, size / 20.0f);
  EngFontPrepareForDrawing(1);
  // Two black copies, 3 units off to either side along the diagonal, go down first and edge the
  // text. The coloured copy must come last or they would cover it.
  font->SetColour(0.0f, 0.0f, 0.0f, l_fade_col);
  DrawCentred(font, 323.0f, 243.0f, text);
  DrawCentred(font, 317.0f, 237.0f, text);
  font->SetColour(0.2f, 0.1f, blue, l_fade_col);
  DrawCentred(font, 320.0f, 240.0f, text);
  EngFontRestoreAfterDrawing();
}

}  // namespace

// A missing font skips only the title and the lives message; the low balls still spin. The
// game-over text was given its font when LevelsGameOverTextTick set it up, and until then
// has_lines keeps it from being drawn.
void LevelsRender() {
  EngFont* font = Font();
  switch (level_stage) {
    case LEVEL_STAGE_TITLE_GROWS:
    case LEVEL_STAGE_TITLE_FADES:
      if (font) RenderTitle(font);
      break;
    case LEVEL_STAGE_LIFE_LOST:
      SpinLowBalls();
      if (font) RenderLivesMessage(font);
      break;
    case LEVEL_STAGE_GAME_OVER:
      SpinLowBalls();
      if (l_game_over_te.has_lines) l_game_over_te.RenderWithSetup();
      break;
    default:
      break;
  }
}

void LevelsRenderMenuButton(char) {
  if (level_stage != LEVEL_STAGE_GAME_OVER || !eng_main_device) return;
  EngFont* font = Font();
  EngTexture* back = game_seams.RenderGetTextBackTexture();

  // Narrower on a wide window, keeping its right edge.
  const Dimension& dim = l_menu_button_dim;
  // With a ratio of 0.75 the 60 units become 45 and x moves from 575 to 590, so the right edge
  // stays at 635.
  const float width = dim.width * eng_main_window_x_widescreen_ratio;
  const float x = dim.x + dim.width - width;

  if (back) {
    // The picture is drawn opaque first, then again in half-transparent black, inset by 3 units at
    // the sides and 2 at top and bottom, which leaves a brighter rim. The picture is shared with
    // other drawing, so its colour and the device's blending are put back afterwards.
    eng_main_device->SaveOrRestoreBlendingState(1);
    eng_main_device->DisableBlending();
    back->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
    back->PositionRatioedAndDraw(x, dim.y, width, dim.height);
    eng_main_device->EnableBlendingType(0);
    back->SetColour(0.0f, 0.0f, 0.0f, 0.5f);
    back->PositionRatioedAndDraw(x + 3.0f, dim.y + 2.0f, width - 6.0f, dim.height - 4.0f);
    back->RestoreColourAndAlpha();
    eng_main_device->SaveOrRestoreBlendingState(0);
  }
  if (font) {
    font->SetScaleIncWidescreen(&l_menu_button_font_scale);
    font->SetColour(1.0f, 1.0f, 1.0f, g_over_game_over_menu_button ? 1.0f : 0.5f);
    EngFontPrepareForDrawing(1);
    DrawCentred(font, x + width / 2.0f, dim.y + dim.height / 2.0f, "MENU");
    EngFontRestoreAfterDrawing();
  }
}

void LevelsResolutionChanged() {
  // Only a text already set up in stage 6 needs laying out again. The button's rectangle is set in
  // every stage, so it is ready when the game ends.
  if (level_stage == LEVEL_STAGE_GAME_OVER && l_game_over_te.has_lines) l_game_over_te.ResolutionChanged();
  l_menu_button_dim = {635.0f - 60.0f, 4.0f, 60.0f, 30.0f};
  l_menu_button_font_scale = {1.0f, 1.0f};
}

void LevelsGameOverTextTick() {
  if (l_game_over_te.has_lines) {
    l_game_over_te.Tick();
    return;
  }
  EngFont* font = Font();
  // Without a font nothing is set up, so the next call tries again.
  if (!font) return;
  TextEffects& te = l_game_over_te;
  te.Exit();
  te.SetFont(font);
  te.SetFontScale(0.8f, 1.44f, 0.9f);
  te.SetString("GAME  OVER");
  te.SetTextColour(0.525f, 0.004f, 0.067f);
  te.AddFadeInEffect(2.0f, 0);  // half a second
  te.AddLettersInWindEffect(1.0f, 1.0f);
  te.AddMoveEffect(0.0f, 0.0f, 1.0f, 1.0f)->SetTimes(20.0, 60.0, 0.0);
  te.AddFadeOutEffect(5.0f, 0)->wait_for_previous = 1;  // a fifth of a second
  te.AddSetColourEffect(0.0f, 0.0f, 0.0f, 0.0f)->wait_for_previous = 1;
}

void LevelsGameOverTextClear() { l_game_over_te.Exit(); }

void LevelsRenderInstallSeams() {
  game_seams.LevelsResolutionChanged = LevelsResolutionChanged;
  game_seams.LevelsGameOverTextTick = LevelsGameOverTextTick;
  game_seams.LevelsGameOverTextClear = LevelsGameOverTextClear;
}
