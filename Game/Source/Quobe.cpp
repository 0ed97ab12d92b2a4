/*
 * Keeps the play field's state in globals, lays out the grid of a level, and aims, fires and
 * reloads the turret. QuobeSetupBallTypes starts the generator and picks the level's colours, so
 * it has to run before QuobeInitGrid, which draws balls through that choice and then puts a
 * puzzle's layout on the grid when one is played. After that, mouse moves turn the turret, and a
 * press copies its ball into moving_balls, shifts the next ball up and chooses another. y grows
 * downwards: the grid hangs from -1 and the turret sits at 0.9.
 */
#include "Quobe.h"

#include <cmath>
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngOrientation.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Puzzles.h"
#include "SaveGame.h"
#include "Tick.h"
#include "UserInfo.h"

// ---- Constants ------------------------------------------------------------

const float ball_size = 0.065f;
const float ball_size_2 = 0.0325f;
const float turret_length = 0.33f;
const Vector3d base_pos = {0.0f, 0.9f, 0.0f};
const float moving_ball_speed = 2.5f;
float game_speed_mult = 1.0f;
float grid_aspect = 0.5f;
float game_frames_per_second = 1.0f / 60.0f;

const float ball_colours[QUOBE_NUM_BALL_TYPES][3] = {
    {1.0f, 0.6957f, 0.5957f}, {0.8618f, 0.5551f, 1.0f}, {0.8863f, 0.9294f, 1.0f}, {1.0f, 0.24f, 0.0f},
    {0.2788f, 1.0f, 0.15f},   {0.45f, 0.55f, 1.0f},     {1.0f, 1.0f, 0.11f},      {0.1569f, 0.8078f, 1.0f},
    {0.83f, 0.66f, 1.0f},     {0.9f, 1.0f, 0.81f},      {1.0f, 0.3f, 1.0f},       {1.0f, 1.0f, 0.0f},
    {0.5f, 0.5f, 0.5f},
};

// Column and row steps to a cell's six neighbours, chosen by the parity of its row, since odd rows
// sit nearly half a column further right. Cell (5, 2) touches (4, 1) and (5, 1) above it, while
// (5, 3) touches (5, 2) and (6, 2).
const EngInt8 touching_pieces[2][6][2] = {
    {{-1, -1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}},
    {{0, -1}, {1, -1}, {-1, 0}, {1, 0}, {0, 1}, {1, 1}},
};

const float turret_sensitivity_mult[10] = {0.3f, 0.55f, 0.75f, 0.9f, 1.0f, 1.15f, 1.4f, 1.75f, 2.2f, 2.75f};

// ---- The play in progress -----------------------------------------------------

GameType game_type = GT_ARCADE;
EngInt32 play_game_type = PLAY_CONTINUOUS;
EngInt32 level = 0;
EngInt32 score = 0;
EngInt32 lives = 0;
EngUInt8 game_over = 0;
EngUInt32 game_seed = 0;
EngRandom game_random;
// Raised with each draw taken from game_random and set to 0 when the generator is started, so it
// tells how far the sequence has advanced.
EngUInt32 game_random_calls = 0;
double game_current_time = 0.0;

GridCell grid[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
EngInt32 grid_w = QUOBE_MAX_GRID_W;
EngInt32 grid_h = QUOBE_MAX_GRID_H;
float grid_pos = 0.0f;
float grid_roll = 0.0f;
EngInt32 grid_rollback = 0;
float grid_scale = 0.0f;
float balls_xgap = 0.0f, balls_ygap = 0.0f;
float ball_left_margin = 0.0f, ball_right_margin = 0.0f, ball_top_margin = 0.0f;
float next_balls_list_xpos = 0.0f, next_balls_list_ypos = 0.0f;

// Maps a level's colour index to a ball colour. Only the first l_num_ball_types entries, at most
// ten, are chosen; the rest stay 0.
EngInt8 ball_type_num[QUOBE_NUM_COLOURS];

float turret_zrot = 0.0f;
Vector3d turret_ball_pos = {0.0f, 0.9f, 0.0f};
float turret_ball_scale = 0.0f;
float turret_ball_roll = 0.0f;
EngInt8 turret_ball_type = BALL_NONE_INT8;
EngInt8 next_turret_ball_type = BALL_NONE_INT8;
EngInt32 turret_ball_exploding_ball_effects_num = -1;
EngInt32 turret_ball_wildcard_ball_effects_num = -1;
EngUInt8 sound_rolling_on = 0;
float g_last_x_cursor_pos = -1000.0f;
EngUInt8 g_over_game_over_menu_button = 0;

MovingBall moving_balls[QUOBE_MAX_MOVING_BALLS];
EngInt32 num_moving_balls = 0;
RemovingBall removing_balls[QUOBE_MAX_REMOVING_BALLS];
EngInt32 num_removing_balls = 0;
FallingBall falling_balls[QUOBE_MAX_FALLING_BALLS];
EngInt32 num_falling_balls = 0;
EngUInt8 balls_to_be_removed[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
EngUInt8 balls_to_fall[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
EngUInt8 connected[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
GridCellPos bottom_ball = {0, 0};

float arcade_current_roll_speed = 0.0f, arcade_desired_roll_speed = 0.0f, arcade_rollback_amount = 0.0f;
float strategic_current_roll_speed = 0.0f, strategic_amount_to_roll = 0.0f;
float special_zrot = 0.0f, special_zrot2 = 0.0f;

EngInt32 l_grid_w = 20;
EngInt32 l_num_rows = 6;
EngInt32 l_num_ball_types = 6;
EngInt32 l_wildcard_ball_chance = 0;
EngInt32 l_exploding_ball_chance = 0;
float l_arcade_max_roll_speed = 0.7f;
float l_arcade_max_roll_back_speed = 1.3f;
float l_arcade_roll_velocity = 0.7f;
float l_arcade_roll_back_velocity = 3.8f;
float l_arcade_land_rollback_amount = 0.0001f;
float l_arcade_remove_rollback_amount = 0.001f;
float l_arcade_falling_rollback_amount = 0.006f;
float l_strategic_max_roll_speed = 20.0f;
float l_strategic_roll_velocity = 10.0f;
float l_strategic_roll_back_velocity = 5.0f;
float l_stategic_land_roll_amount = 0.015f;
float l_strategic_falling_rollback_amount = 0.018f;
float l_strategic_remove_rollback_amount = 0.0f;
EngInt32 l_score_arcade_level_up = 0;
EngInt32 l_score_strategic_level_up = 0;
EngInt32 l_score_puzzle_level_up = 0;
EngInt32 l_score_falling_ball = 0;
EngInt32 l_score_removing_balls = 0;
Dimension l_menu_button_dim = {575.0f, 4.0f, 60.0f, 30.0f};

// ---- Helpers ----------------------------------------------------------------

namespace {

// Columns are 2b apart, spread around x 0, and odd rows are shifted right by 0.95b. With grid_w
// 20, column 1 lies at -1.1375 in row 0 and at -1.07575 in row 1.
float CellX(int column, int row) {
  const float b = ball_size;
  return 0.95f * b * static_cast<float>(row % 2) +
         (static_cast<float>(column) - static_cast<float>(grid_w) / 2.0f) * 2.0f * b + b / 2.0f;
}

float CellY(int row) {
  const float b = ball_size;
  return static_cast<float>(row) * 1.8f * b - 1.0f + b + b / 2.0f;
}

// A roll phase from the platform's generator (never counted).
float NewRoll() { return EngMiscRandFloat(69.999f, 0); }

int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

}  // namespace

// Brings a phase into the range from 0 up to but not including 70: 143 gives 3, and -3 gives 67,
// as fmod keeps the sign. NaN ends as 0, because the negated comparisons hold for it.
float QuobeWrapRoll(float roll) {
  roll = std::fmod(roll, QUOBE_ROLL_STEPS);
  if (roll < 0.0f) roll += QUOBE_ROLL_STEPS;
  // A tiny negative remainder plus 70 can round up to 70 itself.
  if (!(roll < QUOBE_ROLL_STEPS) || !(roll >= 0.0f)) roll = 0.0f;
  return roll;
}

bool QuobeIsCellOnGrid(int column, int row) { return column >= 0 && column < grid_w && row >= 0 && row < grid_h; }

char QuobeToolkitIsOn() { return EngToolkitIsOn(game_seams.GameGetMWin()); }

// ---- Grid ---------------------------------------------------------------------

void QuobeInitGrid() {
  grid_w = Clamp(grid_w, 4, QUOBE_MAX_GRID_W);
  grid_h = Clamp(grid_h, 1, QUOBE_MAX_GRID_H);
  memset(grid, 0, sizeof(grid));
  // The clear leaves type 0, which is a colour, so the whole array has to be marked empty, cells
  // outside this grid included.
  for (auto& column : grid)
    for (GridCell& cell : column) cell.type = BALL_NONE;
  for (int c = 0; c < grid_w; c++) {
    for (int r = 0; r < grid_h; r++) {
      GridCell& cell = grid[c][r];
      cell.x = CellX(c, r);
      cell.y = CellY(r);
      cell.row_parity = static_cast<EngUInt8>(r % 2);
      bool border = c == 0 || c == grid_w - 1;
      // Only cells that get a ball draw a number, column by column. Changing this test or the loop
      // order changes the layout a seed produces.
      cell.type = (border || r >= l_num_rows) ? BALL_NONE : static_cast<EngUInt8>(QuobeGetRandomType());
      cell.roll = NewRoll();
      cell.spin_angle = 0.0f;
      cell.start_layout = 1;
      balls_to_be_removed[c][r] = 0;
      balls_to_fall[c][r] = 0;
    }
  }
  QuobeCalcGridAspect();
  next_balls_list_ypos = ball_size * 1.05f + base_pos.y;

  // Has to come before the turret is loaded, because this call fills the list that
  // PuzzlesUsingNextBalls and PuzzlesGetNextBallType read below. It is skipped while the editor is
  // on.
  if ((game_type == GT_PUZZLE || game_type == GT_MY_PUZZLES) && !PuzzlesCreatingPuzzle())
    PuzzleUpdateGridAndNextBallsFromPuzzle(1);

  turret_ball_scale = 0.0f;
  if (PuzzlesUsingNextBalls()) {
    turret_ball_type = PuzzlesGetNextBallType(1, 1);
    next_turret_ball_type = PuzzlesGetNextBallType(1, 0);
  } else {
    turret_ball_type = QuobeGetRandomType();
    next_turret_ball_type = QuobeGetRandomType();
  }
  turret_ball_roll = NewRoll();

  num_moving_balls = 0;
  num_removing_balls = 0;
  num_falling_balls = 0;
  for (RemovingBall& ball : removing_balls) ball.sound = -1;
  for (FallingBall& ball : falling_balls) ball.sound = -1;

  grid_pos = 0.0f;
  grid_roll = 0.0f;
  grid_rollback = 0;
  arcade_current_roll_speed = 0.0f;
  arcade_desired_roll_speed = l_arcade_max_roll_speed;
  arcade_rollback_amount = 0.0f;
  strategic_current_roll_speed = 0.0f;
  strategic_amount_to_roll = 0.0f;
  grid_scale = 0.0f;

  game_seams.BordersInitSizes();
}

void QuobeSetupBallTypes() {
  // Seed 100 at level 3 starts the generator with 104, so each level of a seeded game has its own
  // repeatable sequence. A seed of 0 means the game is not seeded.
  if (game_seed != 0)
    game_random.InitWithSeed(game_seed + static_cast<EngUInt32>(level) + 1u);
  else
    game_random.Init();
  game_random_calls = 0;

  memset(ball_type_num, 0, sizeof(ball_type_num));
  const int wanted = Clamp(l_num_ball_types, 0, QUOBE_NUM_COLOURS);
  bool chosen[QUOBE_NUM_COLOURS] = {};
  int count = 0;
  // Draws until enough different colours are found: 7, 7, 2 puts 7 and 2 in the list and counts
  // three calls. The clamp to the number of colours is what lets the loop end.
  while (count < wanted) {
    int colour = static_cast<int>(game_random.RandomUnsigned() % QUOBE_NUM_COLOURS);
    game_random_calls++;
    if (chosen[colour]) continue;
    chosen[colour] = true;
    ball_type_num[count++] = static_cast<EngInt8>(colour);
  }
}

EngInt8 QuobeGetRandomType() {
  // The level sets 1..10 colours; a broken count must not divide by zero or
  // index past the colour list.
  const unsigned count = static_cast<unsigned>(Clamp(l_num_ball_types, 1, QUOBE_NUM_COLOURS));
  int index = static_cast<int>(game_random.RandomUnsigned() % count);
  game_random_calls++;
  // A test run takes the index itself as the colour, in step with the puzzle's own balls, which
  // are not mapped through ball_type_num there either.
  if (PuzzlesTestingMode()) return static_cast<EngInt8>(index);
  return ball_type_num[index];
}

// The margins leave out the empty border columns, and the right one is measured in row 1 because
// odd rows reach further right. With 20 columns and a ratio of 1 the width is 2.40175, so
// grid_aspect becomes 1.8 / 2.40175, about 0.749.
void QuobeCalcGridAspect() {
  const float b = ball_size;
  ball_left_margin = grid[1][0].x - b;
  ball_right_margin = grid[grid_w - 2][1].x + b;
  ball_top_margin = grid[0][0].y - b;

  const float ratio = eng_main_window_x_widescreen_ratio;
  float width = (ball_right_margin - ball_left_margin) * ratio;
  grid_aspect = width > 1.8f ? 1.8f / width : ratio;
  // Holds the left edge in view where the width test is not enough. At 20 columns and a ratio of
  // 0.75 the line above gives about 0.999, which puts the edge near -1.20; this lowers the aspect
  // to about 0.748.
  if (ball_left_margin != 0.0f && grid_aspect * ball_left_margin < -0.91f) grid_aspect = -0.9f / ball_left_margin;

  balls_xgap = grid[1][0].x - grid[0][0].x;
  balls_ygap = grid[0][1].y - grid[1][0].y;
}

EngInt8 QuobeGetNumDifficultiesForGameType(GameType type) {
  switch (type) {
    case GT_ARCADE:
      return 4;
    case GT_STRATEGIC:
      return 6;
    case GT_PUZZLE:
      return 3;
    case GT_MY_PUZZLES:
      return 0;
  }
  DebugErrorAlt(ENG_FUNC, "Unexpected gt %d", static_cast<int>(type));
  return 0;
}

// ---- Turret -------------------------------------------------------------------

void QuobePre3dInit() { QuobeSetTurretRot(QUOBE_TURRET_ROT_UNCHANGED, 0, 1); }

// Scales the angle by the sensitivity, adds the current angle if relative, clamps the sum and then
// places the turret ball. QUOBE_TURRET_ROT_UNCHANGED goes straight to the placing, for use after
// turret_ball_scale has changed. Angle 0 points straight up.
void QuobeSetTurretRot(float angle, char relative, char use_sensitivity) {
  if (angle != QUOBE_TURRET_ROT_UNCHANGED) {
    if (use_sensitivity) {
      // The option comes from the player's file: never index past the table.
      int index = Clamp(options.sensitivity, 0, 9);
      angle = angle * turret_sensitivity_mult[index] / 2.1f;
    }
    // Added after the scaling, so that sensitivity acts on the new movement and not on the angle
    // already held.
    if (relative) angle += turret_zrot;
    if (angle < -QUOBE_MAX_TURRET_ROT) angle = -QUOBE_MAX_TURRET_ROT;
    if (angle > QUOBE_MAX_TURRET_ROT) angle = QUOBE_MAX_TURRET_ROT;
    turret_zrot = angle;
    if (game_over) game_seams.EffectsChangeGameOverFromTurretRot(turret_zrot);
  }
  // The ball slides out as it grows: at scale 0 it sits on base_pos, at 1 it is a full
  // turret_length away. A launch resets the scale, so the new ball starts from base_pos.
  const float reach = turret_length * turret_ball_scale;
  turret_ball_pos.x = base_pos.x + std::sin(turret_zrot) * reach;
  turret_ball_pos.y = base_pos.y - std::cos(turret_zrot) * reach;
  turret_ball_pos.z = 0.0f;
}

namespace {

void WarpCursor(int x, int y) {
  if (eng_main_window) eng_main_window->SetCursorPos(x, y);
}

// Within 5 pixels of either end of a window side `size` pixels long.
bool NearAnEdge(float position, int size) { return position <= 5.0f || position >= static_cast<float>(size - 5); }

}  // namespace

void GameMouseMoveCB(float x, float y) {
  if (QuobeToolkitIsOn()) return;

  if (game_over) {
    float vx = -1.0e9f, vy = -1.0e9f;
    g_over_game_over_menu_button = 0;
    if (EngMainChangeMousePosRatioedForOrientation(x, y, &vx, &vy))
      g_over_game_over_menu_button = EngMathIsPointInArea(vx, vy, &l_menu_button_dim) ? 1 : 0;
    return;
  }

  const int width = eng_main_window_width;
  const int height = eng_main_window_height;
  if (width < 1 || height < 1) return;
  const float to_angle = ENG_MATH_TWO_PI / static_cast<float>(width);

  if (!eng_main_window_windowed) {
    // Full screen turns the cursor's position itself into an angle, the middle pointing straight
    // up. A window uses the distance moved instead, since the cursor is warped there.
    QuobeSetTurretRot((x - static_cast<float>(width) / 2.0f) * to_angle, 0, 1);
    return;
  }

  if (g_last_x_cursor_pos == -1000.0f) g_last_x_cursor_pos = x;
  if (x != g_last_x_cursor_pos) {
    QuobeSetTurretRot((x - g_last_x_cursor_pos) * to_angle, 1, 1);
    g_last_x_cursor_pos = x;
  }
  // Keep the cursor inside the window. The pixel the cursor is warped to is
  // remembered before the warp: the platform reports the warp as a move at
  // once, from inside the warp, and that move must turn nothing. The cursor
  // goes back to the middle only where the middle is itself away from the
  // edges: in a window at most 11 pixels across every pixel is near an edge,
  // and the warp's own move would warp again, without end.
  if (NearAnEdge(x, width) && !NearAnEdge(static_cast<float>(width / 2), width)) {
    g_last_x_cursor_pos = static_cast<float>(width / 2);
    WarpCursor(width / 2, height / 2);
  } else if (NearAnEdge(y, height) && !NearAnEdge(static_cast<float>(height / 2), height)) {
    WarpCursor(static_cast<int>(x), height / 2);
  }
}

// Returns 1 only for clicks on the game-over menu button. That button acts on release, by setting
// the entry of key 27, Escape, so its press is swallowed without further effect.
char GameMousePressCB(char button, char pressed) {
  if (game_seams.GameIsGameEnteringOrLeavingMenus()) return 0;
  if (game_over && g_over_game_over_menu_button) {
    if (!pressed) {
      g_over_game_over_menu_button = 0;
      eng_key_down[27] = 2;
    }
    return 1;
  }
  if (!pressed || game_over) return 0;
  QuobeLaunchBall(button);
  return 0;
}

void QuobeLaunchBall(char button) {
  if (QuobeToolkitIsOn() || game_seams.GameIsGameEnteringOrLeavingMenus() || LevelsBusy()) return;
  // A ball below full scale cannot be fired, which spaces out the shots. The count test guarantees
  // the free slot that is filled at the end of moving_balls.
  if (num_moving_balls >= QUOBE_MAX_MOVING_BALLS || turret_ball_scale < 1.0f || QuobeIsNoBall(turret_ball_type)) return;

  // The grid has reached the turret.
  int column = -1, row = -1;
  TickGetBallGridPos(turret_ball_pos.x, turret_ball_pos.y, &column, &row);
  if (QuobeIsCellOnGrid(column, row) && !QuobeIsNoBall(grid[column][row].type)) return;

  if (PuzzlesTestingMode()) {
    if (button == 1) {
      // Asks with query_only first, so a ball without a recording neither turns the turret nor
      // leaves an undo step. The undo state is saved before the recorded angle replaces the
      // player's.
      if (!PuzzlesUsingNextBalls() || !PuzzlesGetBallLaunchInfo(1)) return;
      SaveCurrentGameForUndo();
      PuzzlesGetBallLaunchInfo(0);
      // A replayed launch comes from a file: keep its angle in range and aim
      // from the turret ball the angle gives.
      QuobeSetTurretRot(turret_zrot, 0, 0);
    } else {
      SaveCurrentGameForUndo();
      if (PuzzlesUsingNextBalls()) PuzzlesSaveBallLaunchInfo();
    }
  }

  MovingBall& ball = moving_balls[num_moving_balls];
  memset(&ball, 0, sizeof(ball));
  ball.spin_angle = turret_zrot;
  ball.position = turret_ball_pos;
  ball.velocity.x = std::sin(turret_zrot) * moving_ball_speed;
  ball.velocity.y = -std::cos(turret_zrot) * moving_ball_speed;
  ball.velocity.z = 0.0f;
  ball.type = turret_ball_type;
  ball.roll = turret_ball_roll;
  ball.exploding_effect = turret_ball_exploding_ball_effects_num;
  ball.wildcard_effect = turret_ball_wildcard_ball_effects_num;
  if (ball.exploding_effect >= 0) game_seams.EffectsUpdateExplosionBallPos(ball.exploding_effect, &ball.position);
  if (ball.wildcard_effect >= 0) game_seams.EffectsUpdateWildcardBallPos(ball.wildcard_effect, &ball.position);
  // The launched ball has taken over the effect numbers; clearing them here keeps the next turret
  // ball from sharing its effects.
  turret_ball_exploding_ball_effects_num = -1;
  turret_ball_wildcard_ball_effects_num = -1;

  // Counted before the next ball is chosen, so QuobeGetNextTurretBallColour still sees the fired
  // ball's colour as present.
  num_moving_balls++;
  turret_ball_scale = 0.0f;
  turret_ball_roll = NewRoll();
  game_seams.SoundPlay(13);

  turret_ball_type = next_turret_ball_type;
  if (PuzzlesUsingNextBalls())
    next_turret_ball_type = PuzzlesGetNextBallType(1, 0);
  else
    QuobeGetNextTurretBallColour(0);

  QuobeSetTurretRot(QUOBE_TURRET_ROT_UNCHANGED, 0, 1);
  if (!sound_rolling_on) {
    game_seams.SoundPlayLooped(2);
    sound_rolling_on = 1;
  }
  QuobeUpdateTurretSpecialBall();
}

namespace {

// One counted chance draw; a chance below 1 takes no number from the
// generator (and is then false, as the generator answers).
char CountedChance(int chance) {
  if (chance >= 1) game_random_calls++;
  return game_random.RandomChance(chance);
}

}  // namespace

// Looks for a colour that is still on the grid, in flight or on the turret, so that the player is
// dealt balls with something to match. With keep_if_valid the present choice stays while its
// colour is in play, and special balls stay regardless.
void QuobeGetNextTurretBallColour(char keep_if_valid) {
  if (PuzzlesUsingNextBalls()) return;
  if (QuobeIsNoBall(turret_ball_type)) {
    next_turret_ball_type = BALL_NONE_INT8;
    return;
  }

  bool present[QUOBE_NUM_COLOURS] = {};
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++)
      if (QuobeIsColour(grid[c][r].type)) present[grid[c][r].type] = true;
  for (int i = 0; i < num_moving_balls; i++)
    if (QuobeIsColour(moving_balls[i].type)) present[moving_balls[i].type] = true;
  if (turret_ball_scale > 0.0f && QuobeIsColour(turret_ball_type)) present[turret_ball_type] = true;

  if (keep_if_valid) {
    if (next_turret_ball_type > 9) return;
    if (QuobeIsColour(next_turret_ball_type) && present[next_turret_ball_type]) return;
  }

  // The limit ends the search when none of the level's colours is in play, and the last draw is
  // then used. A test run takes its single draw whether the colour is present or not.
  const int max_draws = PuzzlesTestingMode() ? 1 : 100000;
  EngInt8 type = BALL_NONE_INT8;
  for (int draws = 0; draws < max_draws; draws++) {
    type = QuobeGetRandomType();
    if (QuobeIsColour(type) && present[type]) break;
  }
  next_turret_ball_type = type;

  // A chance of 0 turns that special ball off; otherwise a draw that comes back false replaces the
  // colour. The two draws do not depend on each other, and exploding, tested last, wins when both
  // hit.
  if (l_wildcard_ball_chance != 0 && !CountedChance(l_wildcard_ball_chance)) next_turret_ball_type = BALL_WILDCARD;
  if (l_exploding_ball_chance != 0 && !CountedChance(l_exploding_ball_chance)) next_turret_ball_type = BALL_EXPLODING;
}

void QuobeUpdateTurretSpecialBall() {
  if (LevelsBusy()) return;
  // Types from BALL_WILDCARD upwards get a sound, but just the wildcard and exploding balls start
  // an effect, whose number is kept until the launch hands it on.
  if (QuobeIsNoBall(turret_ball_type) || turret_ball_type < BALL_WILDCARD) return;
  game_seams.SoundPlaySpecial(turret_ball_type);
  if (turret_ball_type == BALL_EXPLODING)
    turret_ball_exploding_ball_effects_num = game_seams.EffectsStartExplosionBall(&turret_ball_pos);
  else if (turret_ball_type == BALL_WILDCARD)
    turret_ball_wildcard_ball_effects_num = game_seams.EffectsStartWildcardBall(&turret_ball_pos);
}
