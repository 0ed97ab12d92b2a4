/*
 * Plays one frame: QuobeTick sets the scaled clock, reads the keys, rolls the grid, moves the
 * balls in flight, runs the removal and fall animations and then tests for the end of the game. A
 * flying ball goes from MoveBall through the hit test to TickLandMovingBall, which writes it into
 * the grid, marks its group, turns removed and loose balls into animation records and changes the
 * score. Landings do not move the grid themselves: they change roll amounts that later grid rolls
 * work off. Cells keep their y without grid_pos, which is added wherever a screen position is
 * needed. A landing or removal shifts moving_balls, so an index or reference into it is good only
 * until then.
 */
#include "Tick.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "SaveGame.h"

// The main clock at the former tick. It is stored at game speed 1 as well, so that a change of
// speed starts from the last frame and the game clock does not jump.
double last_ct = 0.0;
// These two flags remember that a looped roll sound was started, so that it is started once and
// not again in each frame.
EngUInt8 arcade_roll_sound_on = 0;
EngUInt8 strategic_roll_sound_on = 0;
// The frequency last sent to the arcade roll sound. The computed one is never negative, so -1
// makes sure that the first one is sent.
float main_roll_sound_freq = -1.0f;
EngUInt8 tick_in_loop = 0;
TickLandingCounts tick_landing_counts = {};

namespace {

const int kKeyEscape = 27;
const int kSoundBounce = 1;
const int kSoundArcadeRoll = 3;
const int kSoundStrategicRoll = 4;
const int kSoundFlight = 2;

// While this holds, the tick ignores the pause and undo keys, does not roll the grid and does not
// test for game over; balls in flight still move.
char Fading() { return game_seams.GameIsGameEnteringOrLeavingMenus(); }

// grid_roll moves with the grid: wrapped to 0 at 70, to just below 70 under 0.
void AddGridRoll(float amount) {
  // The wrap sets a fixed value and drops the remainder: 69.8 + 0.5 gives 0, not 0.3.
  grid_roll += amount;
  if (grid_roll >= QUOBE_ROLL_STEPS)
    grid_roll = 0.0f;
  else if (grid_roll < 0.0f)
    grid_roll = 69.999f;
}

// A special ball leaving the flight stops its looped sound and its effects.
void StopSpecialsOf(const MovingBall& ball) {
  // TickRemoveMovingBall does none of this, so a caller that drops a special ball has to call this
  // first, while the ball's effect numbers are still at hand. An effect number below 0 means that
  // the ball has no such effect.
  if (!QuobeIsNoBall(ball.type) && ball.type >= BALL_WILDCARD) game_seams.SoundStopSpecial(ball.type, 0);
  if (ball.exploding_effect >= 0) game_seams.EffectsStopExplosionBall(ball.exploding_effect);
  if (ball.wildcard_effect >= 0) game_seams.EffectsStopWildcardBall(ball.wildcard_effect);
}

}  // namespace

// ---- Grid lookups -------------------------------------------------------------

void TickGetBallGridPos(float x, float y, int* column, int* row) {
  // The row is found first, because the x of a column has to be read from that row: neighbouring
  // rows are shifted against each other. Both ranges are half open and the scan stops at its first
  // match. The outer columns 0 and grid_w - 1 can be returned too, so callers must check for them.
  int c = -1, r = -1;
  const float b = ball_size;
  for (int i = 0; i < grid_h; i++) {
    float centre = grid[0][i].y + grid_pos;
    if (centre - b <= y && y < centre + b) {
      r = i;
      break;
    }
  }
  // Without a row there is no x to compare with, so the column stays -1 as well.
  if (r >= 0) {
    for (int i = 0; i < grid_w; i++) {
      float centre = grid[i][r].x;
      if (centre - b <= x && x < centre + b) {
        c = i;
        break;
      }
    }
  }
  if (column) *column = c;
  if (row) *row = r;
}

namespace {

// A ball in an inner column of the grid.
bool HoldsBallInPlayArea(int column, int row) {
  // The range tests come before the grid is read, so the -1 of a failed lookup is rejected here
  // and never used as an index.
  return column >= 1 && column <= grid_w - 2 && row >= 0 && row < grid_h && !QuobeIsNoBall(grid[column][row].type);
}

}  // namespace

// The top row holds a ball by itself; any other cell needs one ball in a touching cell. The
// offsets of the touching cells depend on whether the row is odd or even. Whether that neighbour
// itself hangs from the top is not asked here; MarkHangingBalls works that out.
char TickIsGridSpaceConnected(int column, int row) {
  if (row == 0) return 1;
  const int parity = row & 1;
  for (const auto& offset : touching_pieces[parity])
    if (HoldsBallInPlayArea(column + offset[0], row + offset[1])) return 1;
  return 0;
}

// Takes -1 for column or row, as TickGetBallGridPos returns it: the range test must stay ahead of
// the read of the grid.
char TickIsGridSpaceOkForLanding(int column, int row) {
  if (column < 1 || column > grid_w - 2 || row < 0 || row >= grid_h) return 0;
  if (!QuobeIsNoBall(grid[column][row].type)) return 0;
  return TickIsGridSpaceConnected(column, row);
}

// Each ball found overwrites the one before, so the last in scan order stays. CheckForGameOver
// uses the result without a scan of its own, so it has to be refreshed after the grid has changed.
void TickGetBottomBall() {
  bottom_ball.column = 0;
  bottom_ball.row = 0;
  for (int r = 0; r < grid_h; r++)
    for (int c = 0; c < grid_w; c++)
      if (!QuobeIsNoBall(grid[c][r].type)) {
        bottom_ball.column = c;
        bottom_ball.row = r;
      }
}

// ---- Flight -------------------------------------------------------------------

char TickCheckMovingBallCollidingWithExistingBall(float x, float y, int* column, int* row) {
  int c, r;
  TickGetBallGridPos(x, y, &c, &r);
  if (column) *column = c;
  if (row) *row = r;
  return HoldsBallInPlayArea(c, r) ? 1 : 0;
}

namespace {

// Reports the cell before the landing. Afterwards the index `ball` no longer means this ball,
// because the list has closed up.
char Land(int ball, int c, int r, int* column, int* row) {
  if (column) *column = c;
  if (row) *row = r;
  return TickLandMovingBall(ball, c, r);
}

}  // namespace

// Leaves the ball's stored position alone: MoveBall writes `next` into it only when this returns
// 0. A null `beyond` means that the step is too long for a look ahead.
char TickCheckMovingBallHittingGrid(int ball, Vector2d* next, Vector2d* beyond, int* column, int* row) {
  if (column) *column = -1;
  if (row) *row = -1;
  if (ball < 0 || ball >= num_moving_balls || !next) {
    DebugErrorAlt(ENG_FUNC, "Invalid ball num %d", ball);
    return 0;
  }
  const float x = moving_balls[ball].position.x;
  const float y = moving_balls[ball].position.y;

  // Reaching the top row sticks the ball there, unless that cell cannot take
  // it (another ball took it, or the grid came down onto the ball): then the
  // ball touches the ball in that cell and lands next to it.
  int c, r;
  TickGetBallGridPos(x, y, &c, &r);
  char contact = 0;
  if (r == 0) {
    if (TickIsGridSpaceOkForLanding(c, 0)) return Land(ball, c, 0, column, row);
    contact = 1;
  } else {
    // The point beyond looks one step ahead. The step itself and the position
    // before it count as well: a ball must never step into a ball that the
    // look-ahead did not see (one that landed after it, or a corner that
    // the two points straddle).
    contact = (beyond && TickCheckMovingBallCollidingWithExistingBall(beyond->x, beyond->y, nullptr, nullptr)) ||
              TickCheckMovingBallCollidingWithExistingBall(next->x, next->y, nullptr, nullptr) ||
              TickCheckMovingBallCollidingWithExistingBall(x, y, nullptr, nullptr);
  }
  if (!contact) return 0;

  // Rings of growing size around the ball's position before this step.
  for (int k = 1; k <= 8; k++) {
    // The radius grows from a quarter of ball_size to twice ball_size. For k = 4 it is ball_size
    // b, with points at (x -+ b/2, y - b), (x -+ b, y) and (x -+ b/2, y + b). The upper points are
    // tried first, so at equal distance a higher cell wins over a lower one. The first cell that
    // is empty and connected takes the ball.
    const float d = static_cast<float>(k) * ball_size * 0.25f;
    const float h = d / 2.0f;
    const Vector2d ring[6] = {{x - h, y - d}, {x + h, y - d}, {x - d, y}, {x + d, y}, {x - h, y + d}, {x + h, y + d}};
    for (const Vector2d& point : ring) {
      TickGetBallGridPos(point.x, point.y, &c, &r);
      if (TickIsGridSpaceOkForLanding(c, r)) return Land(ball, c, r, column, row);
    }
  }

  // No ring point lies in a usable cell, so the ball is given up. The result is still 1, because
  // the ball has left the list, and column and row stay -1.
  DebugErrorAlt(ENG_FUNC, "Cannot land ball anywhere");
  StopSpecialsOf(moving_balls[ball]);
  TickRemoveMovingBall(ball);
  return 1;
}

// Closes the gap by moving each later ball down one place, so a loop over the list must look at
// the same index again. The effects of a moved ball are handed its position from the new place,
// since the old place now belongs to another ball or lies past the end.
void TickRemoveMovingBall(int ball) {
  if (ball < 0 || ball >= num_moving_balls) {
    DebugErrorAlt(ENG_FUNC, "Invalid ball num %d", ball);
    return;
  }
  for (int i = ball; i < num_moving_balls - 1; i++) {
    moving_balls[i] = moving_balls[i + 1];
    MovingBall& moved = moving_balls[i];
    if (moved.exploding_effect >= 0) game_seams.EffectsUpdateExplosionBallPos(moved.exploding_effect, &moved.position);
    if (moved.wildcard_effect >= 0) game_seams.EffectsUpdateWildcardBallPos(moved.wildcard_effect, &moved.position);
  }
  num_moving_balls--;
  // The flight sound is shared by the balls in the air, so it stops only with the last of them.
  if (num_moving_balls == 0) {
    game_seams.SoundStop(kSoundFlight);
    sound_rolling_on = 0;
  }
}

namespace {

// The step of one tick, at most one cell pitch along each axis.
Vector2d FlightStep(const Vector3d& velocity, float dt) {
  // A step that is too long is shortened along its own direction: the longer axis is cut to its
  // pitch and the other follows in proportion. With pitches 0.10 (x) and 0.08 (y) and a step of
  // (0.3, 0.6), y becomes 0.08 and x becomes 0.08 x 0.3 / 0.6 = 0.04.
  Vector2d d = {velocity.x * dt, velocity.y * dt};
  if (std::fabs(d.x) < balls_xgap && std::fabs(d.y) < balls_ygap) return d;
  if (std::fabs(d.x) > std::fabs(d.y)) {
    d.x = velocity.x >= 0.0f ? balls_xgap : -balls_xgap;
    if (velocity.x != 0.0f) d.y = balls_xgap * velocity.y / std::fabs(velocity.x);
    // A steep ball's vertical part can still be longer than the row pitch
    // (the column pitch is the longer one): shorten it to the row pitch too.
    if (std::fabs(d.y) > balls_ygap) {
      // With the same pitches and a velocity of ratio 1 : 0.9, the first cut gives (0.10, 0.09),
      // and this one about (0.089, 0.08). x has to be scaled first, because it needs the old y.
      d.x = d.x * balls_ygap / std::fabs(d.y);
      d.y = d.y > 0.0f ? balls_ygap : -balls_ygap;
    }
  } else {
    d.y = velocity.y >= 0.0f ? balls_ygap : -balls_ygap;
    if (velocity.y != 0.0f) d.x = balls_ygap * velocity.x / std::fabs(velocity.y);
  }
  return d;
}

// Moves ball i by one tick; 1 when it left the flight list.
char MoveBall(int i) {
  MovingBall& ball = moving_balls[i];
  // Despite its name this is used as the length of the frame, not as a rate: velocities are
  // multiplied by it.
  const float dt = game_frames_per_second;
  const Vector2d d = FlightStep(ball.velocity, dt);
  // Only when a step is under half a pitch on both axes do two steps stay within one pitch. With
  // longer steps the point beyond could lie past the next cell and make the ball land too early.
  const bool look_beyond = std::fabs(d.x) < balls_xgap / 2.0f && std::fabs(d.y) < balls_ygap / 2.0f;

  Vector2d next = {ball.position.x + d.x, ball.position.y + d.y};
  Vector2d beyond = {next.x + d.x, next.y + d.y};

  // The walls are the centres of the outermost playable cells: the left one is read from row 0 and
  // the right one from row 1, as the rows are shifted against each other.
  const float left_wall = grid[1][0].x;
  const float right_wall = grid[grid_w - 2][1].x;
  bool bounced = false;
  if (next.x < left_wall || next.x > right_wall) {
    const float wall = next.x < left_wall ? left_wall : right_wall;
    ball.velocity.x = -ball.velocity.x;
    // The ball is set on the wall and the look-ahead is mirrored with the old step. With the wall
    // at 0.50, x at 0.48 and a step of 0.05, next.x goes from 0.53 to 0.50 and beyond.x becomes
    // 0.45.
    next.x = wall;
    beyond.x = wall - d.x;
    game_seams.SoundPlay(kSoundBounce);
    bounced = true;
  }

  // After a 1, `ball` refers to a place that the next ball has taken or that is past the end of
  // the list, so it must not be touched any more.
  if (TickCheckMovingBallHittingGrid(i, &next, look_beyond ? &beyond : nullptr, nullptr, nullptr)) return 1;

  ball.roll = QuobeWrapRoll(ball.roll - dt * 1000.0f * moving_ball_speed);
  ball.position.x = next.x;
  ball.position.y = next.y;
  // Counted only once the ball flies on. A ball that meets the wall and lands in the same tick
  // lands with its former bounce count and side, and these decide its score multiplier.
  if (bounced) {
    ball.spin_angle = -ball.spin_angle;
    // next.x is exactly on a wall here, so a comparison with the middle column tells the sides
    // apart: 1 is the right wall, 0 the left.
    ball.bounce_side = next.x >= grid[grid_w / 2][0].x ? 1 : 0;
    ball.bounces++;
  }
  return 0;
}

}  // namespace

// ---- Descent ------------------------------------------------------------------

namespace {

// The speed approaches a wanted speed by a limited amount per step. While a rollback amount is
// left, the wanted speed is negative, so a descending grid first slows down, then climbs until the
// amount is used up. `climbing` is taken once at the start, because the stop at the top may clear
// the amount midway.
void RollGridContinuous(float s) {
  const bool climbing = arcade_rollback_amount > 0.0f;
  float acceleration;
  if (climbing) {
    arcade_desired_roll_speed = -l_arcade_max_roll_back_speed;
    acceleration = l_arcade_roll_back_velocity;
  } else {
    // Slowing down towards the wanted speed uses the rollback rate, speeding up the normal one.
    acceleration =
        arcade_current_roll_speed > arcade_desired_roll_speed ? l_arcade_roll_back_velocity : l_arcade_roll_velocity;
  }

  // Both directions stop at the wanted speed; without that the speed would swing around it from
  // frame to frame.
  if (arcade_current_roll_speed < arcade_desired_roll_speed) {
    arcade_current_roll_speed += acceleration * s;
    if (arcade_current_roll_speed > arcade_desired_roll_speed) arcade_current_roll_speed = arcade_desired_roll_speed;
  } else if (arcade_current_roll_speed > arcade_desired_roll_speed) {
    arcade_current_roll_speed -= acceleration * s;
    if (arcade_current_roll_speed < arcade_desired_roll_speed) arcade_current_roll_speed = arcade_desired_roll_speed;
  }

  float move = arcade_current_roll_speed * 0.03f * s;
  grid_pos += move;
  // The grid cannot climb above its start position. The rest of the rollback is cancelled, and the
  // upward speed is cut to a tenth of the top descent speed at most, so that the descent resumes
  // soon: with a top speed of 10, a speed of -6 becomes -1. The move is set to 0 so that the balls
  // do not roll on the spot.
  if (grid_pos < 0.0f) {
    grid_pos = 0.0f;
    arcade_rollback_amount = 0.0f;
    arcade_desired_roll_speed = l_arcade_max_roll_speed;
    const float least = l_arcade_max_roll_speed / -10.0f;
    if (arcade_current_roll_speed < least) arcade_current_roll_speed = least;
    move = 0.0f;
  }
  AddGridRoll(1800.0f * move);

  if (climbing) {
    // The amount shrinks by the climb and also by the way a full-speed descent would have made.
    // With a top speed of 10, a speed of -20 and s = 0.02, move is -0.012 and the second part
    // 0.006, so 0.05 becomes 0.032. While the grid still descends at top speed the two cancel out
    // and the amount stays whole.
    arcade_rollback_amount = arcade_rollback_amount + move - 0.03f * l_arcade_max_roll_speed * s;
    if (arcade_rollback_amount <= 0.0f) {
      arcade_rollback_amount = 0.0f;
      arcade_desired_roll_speed = l_arcade_max_roll_speed;
    }
  }

  if (!Fading()) {
    if (!arcade_roll_sound_on) {
      game_seams.SoundPlayLooped(kSoundArcadeRoll);
      arcade_roll_sound_on = 1;
    }
    // The sound follows the size of the speed, up or down alike. The test of the divisor avoids a
    // division by zero.
    const float frequency = l_arcade_max_roll_back_speed > 0.0f
                                ? std::fabs(arcade_current_roll_speed) / l_arcade_max_roll_back_speed
                                : 0.0f;
    if (frequency != main_roll_sound_freq) {
      game_seams.SoundSetFrequency(kSoundArcadeRoll, frequency);
      main_roll_sound_freq = frequency;
    }
  }
}

// Works off strategic_amount_to_roll, which is positive for a descent and negative for a climb.
// The amount and the speed are handled in local copies and written back at the end.
void RollGridStepwise(float s) {
  float a = strategic_amount_to_roll;
  float v = strategic_current_roll_speed;
  const float top = l_strategic_max_roll_speed;
  const float acceleration = v > 0.0f ? l_strategic_roll_velocity : l_strategic_roll_back_velocity;

  // The part of this step's move that reaches the amount, when it would pass it.
  const float step = 0.003f * v * s;
  // f is the part of the step that is still needed: with a step of 0.02 and 0.005 left it is 0.25,
  // and the speed then changes by only a quarter of the usual amount.
  bool limited = false;
  float f = 1.0f;
  if (step != 0.0f && ((a >= 0.0f && step > a) || (a <= 0.0f && step < a))) {
    f = a / step;
    limited = true;
  }

  if (a > 0.0f) {
    if (!limited) {
      if (v < top) {
        v += acceleration * s;
        if (v > top) v = top;
      }
    } else {
      v += acceleration * f * s;
    }
  } else if (a < 0.0f) {
    if (!limited) {
      if (v > -top) {
        v -= acceleration * s;
        if (v < -top) v = -top;
      }
    } else {
      v -= acceleration * f * s;
    }
  } else if (v > 0.0f) {
    // With nothing left to roll, the speed dies away at five times the usual rate. The grid still
    // glides while it does, and that glide is not charged to the amount.
    v -= acceleration * 5.0f * s;
    if (v < 0.0f) v = 0.0f;
  } else if (v < 0.0f) {
    v += acceleration * 5.0f * s;
    if (v > 0.0f) v = 0.0f;
  }

  // The speed has changed since `step` was computed, so the move is limited again. A limited move
  // equals the amount, which makes the subtraction give exactly 0; the out-of-balls test compares
  // with exactly 0.
  float move = 0.003f * v * s;
  if (a > 0.0f && move > a) move = a;
  if (a < 0.0f && move < a) move = a;
  grid_pos += move;
  if (a != 0.0f) a -= move;
  AddGridRoll(1000.0f * move);

  // At the top the rest of a climb is forgotten. Otherwise it would be set against the next
  // descent and swallow part of it.
  if (grid_pos < 0.0f) {
    grid_pos = 0.0f;
    if (v < 0.0f) v = 0.0f;
    if (a < 0.0f) a = 0.0f;
  }
  strategic_amount_to_roll = a;
  strategic_current_roll_speed = v;

  if (!Fading()) {
    // The sound follows the real move, not the amount, so it also lasts through the final glide.
    if (move != 0.0f && !strategic_roll_sound_on) {
      game_seams.SoundPlayLooped(kSoundStrategicRoll);
      strategic_roll_sound_on = 1;
    } else if (move == 0.0f && strategic_roll_sound_on) {
      game_seams.SoundStop(kSoundStrategicRoll);
      strategic_roll_sound_on = 0;
    }
  }
}

}  // namespace

void TickRollGrid() {
  if (play_game_type == PLAY_CONTINUOUS)
    RollGridContinuous(game_frames_per_second);
  else
    RollGridStepwise(game_frames_per_second);
}

// ---- Game over and pause --------------------------------------------------------

namespace {

void CheckForGameOver() {
  const GridCell& bottom = grid[bottom_ball.column][bottom_ball.row];
  // In continuous play a waiting rollback excuses the overflow, since the climb may still bring
  // the ball back above the line.
  bool overflow = bottom.y + grid_pos > QUOBE_OVERFLOW_Y;
  if (play_game_type == PLAY_CONTINUOUS && arcade_rollback_amount > 0.0f) overflow = false;

  bool out_of_balls = false;
  // The grid must be at rest as well, so that the last ball has landed and its roll has finished
  // before the puzzle counts as lost.
  if (game_type == GT_PUZZLE || game_type == GT_MY_PUZZLES)
    out_of_balls = PuzzlesNumNextBalls() == 0 && QuobeIsNoBall(next_turret_ball_type) &&
                   QuobeIsNoBall(turret_ball_type) && num_moving_balls == 0 && strategic_current_roll_speed == 0.0f &&
                   strategic_amount_to_roll == 0.0f;

  // When both apply, running out of balls wins, and the effect then starts at the base instead of
  // at the bottom ball.
  const int reason = out_of_balls ? 2 : (overflow ? 1 : 0);
  if (!reason) return;
  if (PuzzlesTestingMode()) {
    PuzzlesTestingDone();
    return;
  }
  LevelsGameOver();
  // The effect is shown only if game_over is set after LevelsGameOver.
  if (!game_over) return;
  if (reason == 1)
    game_seams.EffectsDoGameOver(bottom.x, bottom.y + grid_pos, 0.0f);
  else
    game_seams.EffectsDoGameOver(base_pos.x, base_pos.y, base_pos.z);
}

void WrapAngle(float* angle) {
  // Takes off one turn at most, which is enough while a frame adds less than a turn. special_zrot
  // gains 20 x dt, so that holds for frames under about 0.31 seconds.
  if (*angle >= ENG_MATH_TWO_PI) *angle -= ENG_MATH_TWO_PI;
}

}  // namespace

void TickGoFromGameToPauseScreen() {
  if (Fading() || LevelsBusy()) DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Warning: Should not be called now.");
  if (PuzzlesTestingMode()) {
    PuzzlesTestingDone();
    return;
  }
  // The game's file is written and its flag set in memory; the player's
  // file is saved by CONTINUE GAME LATER, where the player is told that the
  // game is kept. A kill before that finds at worst a game's file that no
  // flag names, which nothing offers.
  if (!game_over) SaveGameToBeResumed(0);
  game_seams.GameEnterMenus('PAUS', nullptr, 0);
}

void TickDoGridScale() {
  grid_scale += 3.0f * game_frames_per_second;
  if (grid_scale > 1.0f) grid_scale = 1.0f;
}

void TickNewLevelOrGameLoaded() {
  game_seams.BordersTick(1);
  TickGetBottomBall();
}

// ---- The tick -----------------------------------------------------------------

void QuobeTick() {
  const double now = eng_main_current_time.load();
  // At normal speed the game clock is set equal to the main clock, which drops any difference
  // built up before. At other speeds it adds up scaled frames: at 0.5, a frame of 0.02 seconds
  // adds 0.01.
  if (game_speed_mult == 1.0f) {
    game_frames_per_second = eng_main_frames_per_second;
    game_current_time = now;
  } else {
    game_frames_per_second = eng_main_frames_per_second * game_speed_mult;
    game_current_time += static_cast<double>(game_speed_mult) * (now - last_ct);
  }
  last_ct = now;
  const float dt = game_frames_per_second;

  if (!Fading() && !LevelsBusy()) {
    // The press is cleared before it is acted on, so the next tick does not take it up again. The
    // tick ends here, after the clock has been brought up to date.
    if (eng_key_down[kKeyEscape] >= 2) {
      eng_key_down[kKeyEscape] = 0;
      TickGoFromGameToPauseScreen();
      return;
    }
    if (PuzzlesTestingMode() && eng_key_down['U'] >= 2) {
      eng_key_down['U'] = 0;
      RestoreGameFromUndo();
      return;
    }
  }

  special_zrot += 20.0f * dt;
  WrapAngle(&special_zrot);
  special_zrot2 += 0.1f * dt;
  WrapAngle(&special_zrot2);

  game_seams.QuobeScoresTick();

  // While the level's stages have the frame, the grid and the flight stand still, but balls
  // already removed or falling finish their animation.
  if (LevelsTick()) {
    game_seams.BordersTick(0);
    TickDoRemovingAndFallingBalls();
    return;
  }
  if (game_over) return;

  // At 4 per second, the growth from 0 to full size takes a quarter of a second.
  if (turret_ball_scale < 1.0f) {
    turret_ball_scale += 4.0f * dt;
    if (turret_ball_scale > 1.0f) turret_ball_scale = 1.0f;
    QuobeSetTurretRot(QUOBE_TURRET_ROT_UNCHANGED, 0, 1);
  }

  // The grid rolls before the balls move, so that the hit tests of this tick see the rows where
  // they now are.
  if (!Fading()) TickRollGrid();
  game_seams.BordersTick(0);

  // The index moves on only when the ball stayed in the list. The count is compared too: a 1
  // without a shorter list must not keep the loop on the same ball for ever.
  for (int i = 0; i < num_moving_balls;) {
    const int before = num_moving_balls;
    if (MoveBall(i) && num_moving_balls < before) {
      if (QuobeToolkitIsOn()) break;
      continue;  // the next ball moved into place i
    }
    i++;
  }
  if (QuobeToolkitIsOn()) return;

  TickDoRemovingAndFallingBalls();
  TickDoGridScale();

  // Comes last, when the landings of this tick have refreshed the bottom ball and the roll
  // amounts. LevelsBusy is asked again because a landing may have ended the level.
  if (!Fading() && !LevelsBusy()) CheckForGameOver();
}

// ---- Landing, matching, falling and scoring --------------------------------------

namespace {

const int kSoundLand = 0;
const int kSoundBounceRemoval = 6;
const int kSoundExplosion = 14;
// A group needs this many balls to be removed.
const int kGroupSize = 3;

typedef EngUInt8 CellMarks[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];

bool HoldsBall(int column, int row) { return QuobeIsCellOnGrid(column, row) && !QuobeIsNoBall(grid[column][row].type); }

int CountMarks(const CellMarks& marks) {
  int count = 0;
  for (const auto& column : marks)
    for (EngUInt8 mark : column) count += mark ? 1 : 0;
  return count;
}

// Step 3 onwards of the marking: this cell, then every neighbour that joins.
void MarkGroup(int column, int row, int colour) {
  // A marked cell is not entered again, which ends the recursion. Cells whose ball is falling are
  // left out.
  if (balls_to_be_removed[column][row] || balls_to_fall[column][row]) return;
  balls_to_be_removed[column][row] = 1;
  const int type = grid[column][row].type;
  for (const auto& offset : touching_pieces[row & 1]) {
    const int c = column + offset[0];
    const int r = row + offset[1];
    if (!HoldsBall(c, r)) continue;
    const int next = grid[c][r].type;
    // A wildcard passes the group on only to `colour` or to another wildcard. For red, the chain
    // red, wildcard, red is one group, while in red, wildcard, blue the blue ball stays out.
    if (next == BALL_WILDCARD || next == type || (type == BALL_WILDCARD && next == colour)) MarkGroup(c, r, colour);
  }
}

// A score amount from a float product, truncated and kept inside int32.
int TruncatedScore(float amount) {
  // The comparison is negated so that a value that is not a number ends up here too and gives 0.
  if (!(amount > -2147483648.0f)) return amount != amount ? 0 : -2147483647 - 1;
  // As a float this limit is 2,147,483,648, so equality must be caught too: the cast of that value
  // would not fit an int.
  if (amount >= 2147483647.0f) return 2147483647;
  return static_cast<int>(amount);
}

// Removes the marked cells (column by column, rows down); returns the count
// and whether any of them belonged to the level's start layout, with the
// box around them.
struct Removal {
  int count = 0;
  bool from_start_layout = false;
  // The box spans cell centres without grid_pos, which StartRemovalEffect adds. It means something
  // only when count is above 0.
  float min_x = 0.0f, max_x = 0.0f, min_y = 0.0f, max_y = 0.0f;
};

// A removing or falling ball starts as the ball of cell (c, r).
template <typename Ball>
void TakeCell(Ball* ball, const GridCell& cell, int c, int r) {
  // Clearing the record also resets `done`, so Ball has to stay a plain struct. last_frequency
  // starts at 1, the same value the removal and falling sounds are started with.
  memset(ball, 0, sizeof(*ball));
  ball->x = cell.x;
  ball->y = cell.y;
  ball->column = c;
  ball->row = r;
  ball->type = static_cast<EngInt8>(cell.type);
  ball->roll = cell.roll;
  ball->spin_angle = cell.spin_angle;
  ball->last_frequency = 1.0f;
}

Removal RemoveMarkedBalls() {
  Removal removal;
  for (int c = 0; c < grid_w; c++) {
    for (int r = 0; r < grid_h; r++) {
      if (!balls_to_be_removed[c][r]) continue;
      // The mark is used up here, so no removed cell still counts as marked when the next group is
      // tested.
      balls_to_be_removed[c][r] = 0;
      GridCell& cell = grid[c][r];
      if (QuobeIsNoBall(cell.type)) continue;
      if (cell.start_layout) removal.from_start_layout = true;
      removal.count++;
      tick_landing_counts.removed++;
      if (num_removing_balls < QUOBE_MAX_REMOVING_BALLS) {
        RemovingBall& ball = removing_balls[num_removing_balls++];
        TakeCell(&ball, cell, c, r);
        ball.scale = 1.0f;
        // The first two balls are silent: a group of five starts three sounds. -1 stands for no
        // sound and is tested before later sound calls.
        ball.sound = removal.count >= 3 ? game_seams.SoundPlayRemoveSound(c, r, 1.0f) : -1;
      }
      cell.type = BALL_NONE;
      // The first ball sets the box; growing it from the initial zeros would always take in the
      // origin.
      if (removal.count == 1) {
        removal.min_x = removal.max_x = cell.x;
        removal.min_y = removal.max_y = cell.y;
      } else {
        removal.min_x = std::min(removal.min_x, cell.x);
        removal.max_x = std::max(removal.max_x, cell.x);
        removal.min_y = std::min(removal.min_y, cell.y);
        removal.max_y = std::max(removal.max_y, cell.y);
      }
    }
  }
  return removal;
}

// The burst where the balls went: an explosion, or a removal burst in the
// landing ball's colour.
void StartRemovalEffect(const Removal& removal, int type) {
  const float pitch = 2.0f * ball_size;
  Vector3d centre = {(removal.min_x + removal.max_x) / 2.0f, (removal.min_y + removal.max_y) / 2.0f + grid_pos, 0.0f};
  // The size is in ball diameters and at least 1. If the outer centres are 4 x ball_size apart in
  // one row, sx is 2 and sy is 1.
  const float sx = std::max(pitch, removal.max_x - removal.min_x) / pitch;
  const float sy = std::max(pitch, removal.max_y - removal.min_y) / pitch;
  if (type == BALL_EXPLODING) {
    game_seams.SoundPlay(kSoundExplosion);
    Vector3d scale = {sx * 2.2f, sy * 2.2f, 2.2f};
    game_seams.EffectsDoExplosion(&centre, &scale);
  } else {
    float colour[3] = {1.0f, 1.0f, 1.0f};
    // The range test guards the table; a type outside it gets a white burst.
    if (type >= 0 && type < QUOBE_NUM_BALL_TYPES)
      for (int i = 0; i < 3; i++) colour[i] = ball_colours[type][i];
    Vector3d scale = {sx * 1.5f, sy * 1.5f, 1.5f};
    game_seams.EffectsDoRemove(&centre, &scale, colour);
  }
}

// Marks in `connected` every ball that hangs from the top row.
void MarkHangingBalls() {
  memset(connected, 0, sizeof(connected));
  for (int c = 0; c < grid_w; c++)
    if (HoldsBall(c, 0)) connected[c][0] = 1;
  bool added = true;
  // Passes repeat until one adds nothing. One pass is not enough, because the scan runs to the
  // right and down, while a chain of balls can lead back to the left or up. Each pass but the last
  // marks at least one new ball, so the loop ends.
  while (added) {
    added = false;
    for (int c = 0; c < grid_w; c++) {
      for (int r = 0; r < grid_h; r++) {
        if (!connected[c][r]) continue;
        for (const auto& offset : touching_pieces[r & 1]) {
          const int nc = c + offset[0];
          const int nr = r + offset[1];
          if (HoldsBall(nc, nr) && !connected[nc][nr]) {
            connected[nc][nr] = 1;
            added = true;
          }
        }
      }
    }
  }
}

// Every ball that no longer hangs falls (rows down, columns right); true
// when any fell.
bool DropLooseBalls(float multiplier) {
  // Must run after the group's cells have been emptied, or balls held only by the group would
  // still count as hanging.
  MarkHangingBalls();
  bool any = false;
  for (int r = 0; r < grid_h; r++) {
    for (int c = 0; c < grid_w; c++) {
      GridCell& cell = grid[c][r];
      if (QuobeIsNoBall(cell.type) || connected[c][r]) continue;
      tick_landing_counts.dropped++;
      // The mark is set only along with a record, because the end of the record's animation is
      // what clears it. A ball that finds the list full gets neither, but still scores.
      if (num_falling_balls < QUOBE_MAX_FALLING_BALLS) {
        FallingBall& ball = falling_balls[num_falling_balls++];
        TakeCell(&ball, cell, c, r);
        ball.sound = game_seams.SoundPlayFallingSound(c, r, 1.0f);
        balls_to_fall[c][r] = 1;
      }
      if (play_game_type == PLAY_STEPWISE)
        strategic_amount_to_roll -= l_strategic_falling_rollback_amount;
      else
        arcade_rollback_amount += l_arcade_falling_rollback_amount;
      // Each ball is added by itself, so the rounding to tens and the minimum of 10 apply per
      // ball.
      QuobeAddToScore(TruncatedScore(static_cast<float>(l_score_falling_ball) * multiplier));
      cell.type = BALL_NONE;
      any = true;
    }
  }
  return any;
}

bool InMarkRange(int column, int row) {
  return column >= 0 && column < QUOBE_MAX_GRID_W && row >= 0 && row < QUOBE_MAX_GRID_H;
}

// Drops the finished records, keeping the order of the others.
template <typename Ball>
void Pack(Ball* balls, EngInt32* count) {
  int kept = 0;
  for (int i = 0; i < *count; i++)
    if (!balls[i].done) balls[kept++] = balls[i];
  *count = kept;
}

}  // namespace

void TickCheckBallSequence(int column, int row, char first, char colour) {
  if (!HoldsBall(column, row)) {
    DebugErrorAlt(ENG_FUNC, "Empty pos");
    return;
  }
  if (first) {
    // Without `first` the earlier marks stay, and MarkGroup stops at them.
    memset(balls_to_be_removed, 0, sizeof(balls_to_be_removed));
    if (grid[column][row].type == BALL_EXPLODING) {
      for (const auto& offset : touching_pieces[row & 1]) {
        const int c = column + offset[0];
        const int r = row + offset[1];
        if (HoldsBall(c, r) && grid[c][r].type != BALL_STONE) balls_to_be_removed[c][r] = 1;
      }
      balls_to_be_removed[column][row] = 1;
      return;
    }
  }
  MarkGroup(column, row, colour);
}

char TickLandMovingBall(int ball, int column, int row) {
  if (ball < 0 || ball >= num_moving_balls) {
    DebugErrorAlt(ENG_FUNC, "Bad moving ball number %d", ball);
    return 0;
  }
  // A copy, because TickRemoveMovingBall moves the next ball into this place.
  const MovingBall landing = moving_balls[ball];
  if (column < 1 || column > grid_w - 2 || row < 0 || row >= grid_h) {
    DebugErrorAlt(ENG_FUNC, "Grid [%d][%d] not on grid", column, row);
    StopSpecialsOf(landing);
    TickRemoveMovingBall(ball);
    return 1;
  }
  GridCell& cell = grid[column][row];
  if (QuobeIsNoBall(landing.type)) {
    DebugErrorAlt(ENG_FUNC, "Moving ball %d has no type", ball);
    TickRemoveMovingBall(ball);
    return 1;
  }
  if (!QuobeIsNoBall(cell.type)) {
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Grid [%d][%d] not empty", column, row);
    StopSpecialsOf(landing);
    TickRemoveMovingBall(ball);
    return 1;
  }

  // The farther the ball crossed the field after its last wall bounce, the
  // more its removal is worth.
  float multiplier = 1.0f;
  // With grid_w = 12, a ball that lands in column 3 after the right wall crossed 12 - 1 - 3 = 8
  // columns and gets 1 + 0.4 x 8 = 4.2; after the left wall it crossed 3 and gets 2.2. Without a
  // bounce it stays 1.
  if (landing.bounces > 0) {
    const int crossed = landing.bounce_side == 1 ? grid_w - 1 - column : column;
    multiplier = 1.0f + 0.4f * static_cast<float>(crossed);
  }

  const EngUInt8 type = static_cast<EngUInt8>(landing.type);
  cell.type = type;
  cell.roll = landing.roll;
  cell.spin_angle = 0.0f;
  // A launched ball is not part of the start layout, which decides whether an Arcade group scores.
  cell.start_layout = 0;
  // The cell was emptied at once when its former ball began to fall: that
  // ball's mark must not keep the new ball out of every group.
  balls_to_fall[column][row] = 0;
  tick_landing_counts.landings++;
  tick_landing_counts.last = {column, row};
  StopSpecialsOf(landing);
  TickRemoveMovingBall(ball);
  game_seams.SoundPlay(kSoundLand);
  // Each landing asks for some descent; a removed group and falling balls take theirs off the same
  // amount.
  strategic_amount_to_roll += l_stategic_land_roll_amount;

  if (type == BALL_STONE) {
    // A stone forms no group. Marks left from before would be counted below as its group.
    memset(balls_to_be_removed, 0, sizeof(balls_to_be_removed));
  } else if (type == BALL_WILDCARD) {
    // Every colour's group through the wildcard that is big enough.
    CellMarks both = {};
    // The wildcard's cell poses as each colour in turn and gets its type back afterwards. If it
    // touches two reds and one blue that have no further partners, red counts 3 and goes, while
    // blue counts 2 and stays. Groups are merged as marks, so a ball in two of them is removed and
    // scored once.
    for (int colour = 0; colour < QUOBE_NUM_COLOURS; colour++) {
      cell.type = static_cast<EngUInt8>(colour);
      TickCheckBallSequence(column, row, 1, static_cast<char>(colour));
      if (CountMarks(balls_to_be_removed) < kGroupSize) continue;
      for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
        for (int r = 0; r < QUOBE_MAX_GRID_H; r++) both[c][r] |= balls_to_be_removed[c][r];
    }
    cell.type = BALL_WILDCARD;
    memcpy(balls_to_be_removed, both, sizeof(both));
  } else {
    TickCheckBallSequence(column, row, 1, static_cast<char>(type));
  }

  const int count = CountMarks(balls_to_be_removed);
  // An exploding ball needs no group: even alone it removes itself.
  if (count >= kGroupSize || type == BALL_EXPLODING) {
    if (multiplier > 1.0f) {
      // Rises with the multiplier up to 1, which is reached at 8: a multiplier of 4.2 gives 3.2 /
      // 7, about 0.46.
      game_seams.SoundSetFrequency(kSoundBounceRemoval, std::min((multiplier - 1.0f) / 7.0f, 1.0f));
      game_seams.SoundPlay(kSoundBounceRemoval);
    }
    const Removal removal = RemoveMarkedBalls();
    // In Arcade play a group made only of launched balls scores nothing.
    if (removal.from_start_layout || play_game_type == PLAY_STEPWISE)
      QuobeAddToScore(
          TruncatedScore(static_cast<float>(l_score_removing_balls) * static_cast<float>(removal.count) * multiplier));
    if (removal.count > 0) StartRemovalEffect(removal, type);

    if (DropLooseBalls(multiplier) && !LevelsCheckForLevelDone()) QuobeGetNextTurretBallColour(1);

    // The level check may have left the toolkit on; the roll amounts and the bottom ball are then
    // left alone.
    if (QuobeToolkitIsOn()) return 1;
    // Stepwise play rolls back a fixed amount per group, continuous play an amount per removed
    // ball. The fallen balls were already credited in DropLooseBalls.
    if (play_game_type == PLAY_STEPWISE)
      strategic_amount_to_roll -= l_strategic_remove_rollback_amount;
    else
      arcade_rollback_amount += static_cast<float>(removal.count) * l_arcade_remove_rollback_amount;
    if (!LevelsCheckForLevelDone()) QuobeGetNextTurretBallColour(1);
    if (LevelsBusy()) return 1;
  }

  if (play_game_type == PLAY_CONTINUOUS) arcade_rollback_amount += l_arcade_land_rollback_amount;
  TickGetBottomBall();
  return 1;
}

void TickDoRemovingAndFallingBalls() {
  const float dt = game_frames_per_second;

  bool finished = false;
  for (int i = 0; i < num_removing_balls; i++) {
    RemovingBall& ball = removing_balls[i];
    if (ball.done) continue;
    // From full size a ball is gone after a third of a second. The scale also serves as the
    // frequency of its sound, which sinks as the ball shrinks.
    ball.scale -= 3.0f * dt;
    if (ball.scale <= 0.0f) {
      ball.done = 1;
      if (ball.sound >= 0) game_seams.SoundStopRemoveSound(ball.sound);
      if (InMarkRange(ball.column, ball.row)) balls_to_be_removed[ball.column][ball.row] = 0;
      finished = true;
    } else if (ball.scale != ball.last_frequency) {
      if (ball.sound >= 0) game_seams.SoundSetRemoveFrequency(ball.sound, ball.scale);
      ball.last_frequency = ball.scale;
    }
  }
  // Packing waits until the loop is over, so that no record moves under the running index.
  if (finished) Pack(removing_balls, &num_removing_balls);

  finished = false;
  for (int i = 0; i < num_falling_balls; i++) {
    FallingBall& ball = falling_balls[i];
    if (ball.done) continue;
    ball.y += dt;
    if (ball.y > TICK_FALL_END_Y) {
      ball.done = 1;
      if (ball.sound >= 0) game_seams.SoundStopFallingSound(ball.sound);
      if (InMarkRange(ball.column, ball.row)) balls_to_fall[ball.column][ball.row] = 0;
      finished = true;
    } else {
      // The sound sinks as the ball falls, since y grows downwards: y = -1 gives 0.5 and y = 0
      // gives 0.25.
      const float frequency = (1.0f - ball.y) * 0.25f;
      if (frequency != ball.last_frequency) {
        if (ball.sound >= 0) game_seams.SoundSetFallingFrequency(ball.sound, frequency);
        ball.last_frequency = frequency;
      }
    }
  }
  if (finished) Pack(falling_balls, &num_falling_balls);
}

void QuobeAddToScore(int n) {
  // 64 becomes 60, 65 becomes 70, and 3 first becomes 0 and then 10; a negative n also ends as 10.
  // The wider type keeps n + 5 from overflowing.
  long long amount = (static_cast<long long>(n) + 5) / 10 * 10;
  if (amount < 10) amount = 10;
  // An amount that would bring the score to the limit or past it is left out as a whole, not cut
  // to fit.
  if (static_cast<long long>(score) < 2147483647LL - amount) score += static_cast<EngInt32>(amount);
  game_seams.RenderUpdateScoreTexture();
  game_seams.QuobeGetPlaceInOnlineScoresList(0, 0);
}
