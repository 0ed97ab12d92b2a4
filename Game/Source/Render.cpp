/*
 * Draws the balls and the turret through OpenGL's matrix stack, places the menu pictures, and
 * formats the score and level texts together with their widths. RenderInstallSeams puts several of
 * these functions into game_seams, through which other modules can call them. The text functions
 * turn game globals into strings and scales kept here, so they have to be called again when the
 * score or level changes. RenderDrawAllBalls sets the blending and passes the balls one by one to
 * RenderDrawBall, which picks a texture by type and roll and builds the transform. The drawing
 * functions return early while there is no device.
 */
#include "Render.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Borders.h"
#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "Game.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Puzzles.h"
#include "UserInfo.h"

EngTexture bottom_tex("Bottom");
EngTexture text_back_tex("TextBack");
EngTexture box_bg_tex("BoxBg");
EngTexture turret_tex("Turret");
EngTexture turret_end_tex("TurretEnd");
EngTexture lives_tex("Lives");
EngTexture ball_tex[QUOBE_NUM_COLOURS][RENDER_BALL_SLOTS];
EngTexture special_tex[3];

// Starts as the text of a zero score; the two scales below stay at 1 until the first update call
// computes them.
char score_str[RENDER_TEXT_SIZE] = "0";
char level_str[RENDER_TEXT_SIZE] = "";
float r_score_sx = 1.0f, r_level_sx = 1.0f;

namespace {

// Degrees per radian, turned the device's way (its y runs up).
const float kToDegrees = -57.29578f;

// The exploding ball's shared pulse: phase and its speed per second.
float explode_phase = 1.0f;
// The sign is the direction of travel. RenderDrawBall flips it at 0 and at two pi, so the phase
// swings between those ends instead of wrapping.
float explode_direction = -40.0f;

// The names the level text shows: the Strategic difficulty's and the
// current puzzle's (kept inside its field).
const char* StrategicDifficultyName() {
  // A stored difficulty outside the table falls back to entry 0, so it cannot index past
  // difficulty_strs.
  int d = options.difficulty[GT_STRATEGIC];
  if (d < 0 || d >= QuobeGetNumDifficultiesForGameType(GT_STRATEGIC)) d = 0;
  return difficulty_strs[GT_STRATEGIC][d];
}
const char* PuzzleName(char (&buffer)[PUZZLE_NAME_SIZE]) {
  // The precision ends the read after PUZZLE_NAME_SIZE - 1 characters, so a name field without a
  // terminator is not read past its end.
  snprintf(buffer, sizeof(buffer), "%.*s", PUZZLE_NAME_SIZE - 1, puzzle.name);
  return buffer;
}

struct MenuPicture {
  EngTexture* texture;
  const char* file;
  char alpha;
};
const MenuPicture kMenuPictures[] = {
    {&g_menu_bg_tex, "MenuBg.jpg", 0},
    {&g_quobe_text_tex, "QuobeDaroText.png", 1},
    {&g_bk_logo_tex, "BkLogo.png", 1},
};

}  // namespace

// ---- Graphics ------------------------------------------------------------------------

char RenderCreateGraphics(char required) {
  for (const MenuPicture& p : kMenuPictures) {
    // Pictures already loaded are skipped, so a repeated call loads just the ones still missing.
    if (p.texture->IsOk()) continue;
    if (!p.texture->LoadFromFile(p.file, p.alpha, p.alpha ? 2 : 0)) {
      if (required) EngMainNoteRequiredFileNotLoaded(p.file);
      DebugErrorAlt(ENG_FUNC, "Could not load <%s>", p.file);
      // Pictures loaded before the failing one stay loaded, but the positioning below is skipped
      // until a call gets through the whole table.
      return 0;
    }
  }
  RenderResolutionChanged();
  return 1;
}

void RenderDestroyGraphics() {
  for (const MenuPicture& p : kMenuPictures) p.texture->Destroy();
}

void RenderResolutionChanged() {
  const float rx = eng_main_window_x_widescreen_ratio;
  g_menu_bg_tex.PositionRatioed(0.0f, 0.0f, 640.0f, 480.0f);
  // The ratio narrows the width and the x is derived from it, so the picture stays centred on 320:
  // at a ratio of 0.75 the title is 390 wide and starts at 125.
  const float title_w = 520.0f * rx;
  g_quobe_text_tex.PositionRatioed(320.0f - title_w / 2.0f, 7.0f, title_w, 80.0f);
  const float logo_w = 160.0f * rx;
  g_bk_logo_tex.PositionRatioed(320.0f - logo_w / 2.0f, 435.0f, logo_w, 40.0f);
}

// ---- Texts ----------------------------------------------------------------------------

float RenderGetTextXScale(const char* text) {
  // A 10-character text gives 0.7 before the box factor. The lower clamp takes over from 34
  // characters; strings of RENDER_TEXT_SIZE hold at most 31, which gives 0.07.
  float m = 1.0f - 0.03f * static_cast<float>(text ? strlen(text) : 0);
  if (m < 0.0001f) m = 0.0001f;
  if (m > 1.0f) m = 1.0f;
  return m * text_bg_w * 10.0f / 640.0f;
}

void RenderUpdateScoreTexture() {
  snprintf(score_str, sizeof(score_str), "%d", score);
  r_score_sx = RenderGetTextXScale(score_str);
}

void RenderFormatLevelText(char* out, int size, int chosen_type, int level_num, const char* difficulty_name,
                           const char* puzzle_name) {
  if (!out || size < 1) return;
  // Null names become empty strings, because passing null to a %s conversion is undefined.
  const char* difficulty = difficulty_name ? difficulty_name : "";
  const char* name = puzzle_name ? puzzle_name : "";
  switch (chosen_type) {
    case GT_ARCADE:
      // Levels count from 0 and go in groups of three: level 7 shows as "3 : 2".
      snprintf(out, static_cast<size_t>(size), "%d : %d", level_num / 3 + 1, level_num % 3 + 1);
      break;
    case GT_STRATEGIC:
      snprintf(out, static_cast<size_t>(size), "%s %d", difficulty, level_num + 1);
      break;
    case GT_PUZZLE:
      snprintf(out, static_cast<size_t>(size), "%s", name);
      break;
    case GT_MY_PUZZLES:
      snprintf(out, static_cast<size_t>(size), "\"%s\"", name);
      break;
    default:
      snprintf(out, static_cast<size_t>(size), "???");
      break;
  }
}

void RenderUpdateLevelTexture() {
  char name[PUZZLE_NAME_SIZE];
  RenderFormatLevelText(level_str, sizeof(level_str), options.chosen_type, level, StrategicDifficultyName(),
                        PuzzleName(name));
  r_level_sx = RenderGetTextXScale(level_str);
}

void RenderUpdateTextures() {}

float RenderGetLifeX(int i) { return bottom_tex_xpos + bottom_tex_w - 12.0f * static_cast<float>(i); }

// ---- Balls and the turret ----------------------------------------------------------------

int RenderGetRollFrame(float roll, char* flipped) {
  int f = static_cast<int>(std::floor(QuobeWrapRoll(roll)));
  // The double modulo keeps the index in 0..69 even for a negative or a full-turn value. Phase 40
  // is then upside down and uses slot 69 - 40 = 29; phase 69 uses slot 0.
  f = (f % 70 + 70) % 70;
  const char upside_down = f >= TEXGEN_NUM_FRAMES ? 1 : 0;
  if (flipped) *flipped = upside_down;
  return upside_down ? 69 - f : f;
}

void RenderDrawBall(float x, float y, float scale, char type, float roll, float spin, char animate, int, int) {
  // The negated comparison also turns away a scale that is not a number, which a plain "scale <=
  // 0" would let through.
  if (!(scale > 0.0f) || type < 0 || type > static_cast<char>(BALL_STONE)) return;
  if (!eng_main_device) return;
  char flipped = 0;
  EngTexture* texture;
  if (type < QUOBE_NUM_COLOURS) {
    texture = &ball_tex[static_cast<int>(type)][RenderGetRollFrame(roll, &flipped)];
  } else {
    texture = &special_tex[type - BALL_WILDCARD];
  }
  if (!texture->IsOk()) return;

  float c = 1.0f;
  if (type == static_cast<char>(BALL_EXPLODING) && animate) {
    explode_phase += explode_direction * eng_main_frames_per_second;
    // The direction is tested together with the limit, so a phase that overshot an end is turned
    // back once and not flipped again on the next step.
    if ((explode_phase < 0.0f && explode_direction < 0.0f) ||
        (explode_phase >= ENG_MATH_TWO_PI && explode_direction > 0.0f))
      explode_direction = -explode_direction;
    c = 0.5f + 0.5f * std::fabs(std::sin(explode_phase));
  }

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // OpenGL applies the last transform first: the quad turns about its own centre, then moves to
  // (x, -y), and is squeezed by grid_aspect last, so the position is scaled along with the shape.
  glScalef(grid_aspect, 1.0f, 1.0f);
  glTranslatef(x, -y, 0.0f);
  if (spin != 0.0f) glRotatef(spin * kToDegrees, 0.0f, 0.0f, 1.0f);
  if (type == static_cast<char>(BALL_WILDCARD) || type == static_cast<char>(BALL_EXPLODING)) {
    glRotatef(special_zrot * kToDegrees, 0.0f, 0.0f, 1.0f);
  } else if (type == static_cast<char>(BALL_STONE)) {
    glRotatef(special_zrot2 * kToDegrees, 0.0f, 0.0f, 1.0f);
  }
  const float r = scale * ball_size;
  // Centred on the origin, so that the rotations above turn the ball in place.
  texture->PositionPure(-r, -r, 2.0f * r, 2.0f * r);
  // The second half of a roll is the first half upside down.
  TexCoords tc = {0.0f, flipped ? 1.0f : 0.0f, 1.0f, flipped ? 0.0f : 1.0f};
  texture->SetTextureCoordinates(&tc);
  if (c != 1.0f) {
    texture->DrawWithColourPure(c, c, c, c);
    texture->RestoreColour();
  } else {
    texture->DrawPure();
  }
  glPopMatrix();
}

void RenderDrawAllBalls() {
  if (!eng_main_device) return;
  // Set once for the whole pass; RenderDrawBall does not choose a blending type itself.
  eng_main_device->EnableBlendingType(0);
  for (int c = 0; c < grid_w; c++) {
    for (int r = 0; r < grid_h; r++) {
      const GridCell& cell = grid[c][r];
      if (QuobeIsNoBall(cell.type)) continue;
      // Grid balls are stored relative to the grid, so its current position and roll are added
      // here. The last argument is 1 for these alone, so exploding balls pulse just in the grid.
      RenderDrawBall(cell.x, cell.y + grid_pos, grid_scale, static_cast<char>(cell.type), cell.roll + grid_roll,
                     cell.spin_angle, 1);
    }
  }
  for (int i = 0; i < num_removing_balls; i++) {
    const RemovingBall& ball = removing_balls[i];
    RenderDrawBall(ball.x, ball.y + grid_pos, ball.scale, ball.type, ball.roll + grid_roll, ball.spin_angle, 0);
  }
  for (int i = 0; i < num_moving_balls; i++) {
    const MovingBall& ball = moving_balls[i];
    // A ball in flight has a field position and roll of its own, so no grid offset is added.
    RenderDrawBall(ball.position.x, ball.position.y, 1.0f, ball.type, ball.roll, ball.spin_angle, 0);
  }
}

void RenderDrawTurret() {
  EngDevice* device = eng_main_device;
  if (!device) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glScalef(grid_aspect, 1.0f, 1.0f);
  glTranslatef(base_pos.x, -base_pos.y, 0.0f);
  glRotatef(turret_zrot * kToDegrees, 0.0f, 0.0f, 1.0f);
  device->EnableBlendingType(0);
  turret_tex.DrawPure();
  glPopMatrix();
  // Drawn after the pop, so the barrel's rotation does not reach it, and on top of the barrel.
  turret_end_tex.Draw();
}

EngTexture* RenderGetTextBackTexture() { return &text_back_tex; }

void RenderInstallSeams() {
  game_seams.RenderDrawAllBalls = RenderDrawAllBalls;
  // Default arguments are not part of a function's type, so the nine-parameter function needs this
  // seven-parameter wrapper.
  game_seams.RenderDrawBall = [](float x, float y, float scale, char type, float roll, float spin, char animate) {
    RenderDrawBall(x, y, scale, type, roll, spin, animate);
  };
  game_seams.RenderUpdateScoreTexture = RenderUpdateScoreTexture;
  game_seams.RenderUpdateLevelTexture = RenderUpdateLevelTexture;
  game_seams.RenderGetTextBackTexture = RenderGetTextBackTexture;
}
