#include "Tick.h"

#include <cmath>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Quobe.h"

double last_ct = 0.0;
EngUInt8 arcade_roll_sound_on = 0;
EngUInt8 strategic_roll_sound_on = 0;
float main_roll_sound_freq = -1.0f;
EngUInt8 tick_in_loop = 0;

namespace {

const int kKeyEscape = 27;
const int kSoundBounce = 1;
const int kSoundArcadeRoll = 3;
const int kSoundStrategicRoll = 4;
const int kSoundFlight = 2;

char Fading() { return game_seams.GameIsGameEnteringOrLeavingMenus(); }

// grid_roll moves with the grid: wrapped to 0 at 70, to just below 70 under 0.
void AddGridRoll(float amount) {
  grid_roll += amount;
  if (grid_roll >= QUOBE_ROLL_STEPS)
    grid_roll = 0.0f;
  else if (grid_roll < 0.0f)
    grid_roll = 69.999f;
}

}  // namespace

// ---- Grid lookups -------------------------------------------------------------

void TickGetBallGridPos(float x, float y, int* column, int* row) {
  int c = -1, r = -1;
  const float b = ball_size;
  for (int i = 0; i < grid_h; i++) {
    float centre = grid[0][i].y + grid_pos;
    if (centre - b <= y && y < centre + b) {
      r = i;
      break;
    }
  }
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
  return column >= 1 && column <= grid_w - 2 && row >= 0 && row < grid_h && !QuobeIsNoBall(grid[column][row].type);
}

}  // namespace

char TickIsGridSpaceConnected(int column, int row) {
  if (row == 0) return 1;
  const int parity = row & 1;
  for (const auto& offset : touching_pieces[parity])
    if (HoldsBallInPlayArea(column + offset[0], row + offset[1])) return 1;
  return 0;
}

char TickIsGridSpaceOkForLanding(int column, int row) {
  if (column < 1 || column > grid_w - 2 || row < 0 || row >= grid_h) return 0;
  if (!QuobeIsNoBall(grid[column][row].type)) return 0;
  return TickIsGridSpaceConnected(column, row);
}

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

char Land(int ball, int c, int r, int* column, int* row) {
  if (column) *column = c;
  if (row) *row = r;
  return game_seams.TickLandMovingBall(ball, c, r);
}

}  // namespace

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
  } else if (beyond) {
    // With a point beyond, only that point decides the contact.
    contact = TickCheckMovingBallCollidingWithExistingBall(beyond->x, beyond->y, nullptr, nullptr);
  } else {
    contact = TickCheckMovingBallCollidingWithExistingBall(next->x, next->y, nullptr, nullptr) ||
              TickCheckMovingBallCollidingWithExistingBall(x, y, nullptr, nullptr);
  }
  if (!contact) return 0;

  // Rings of growing size around the ball's position before this step.
  for (int k = 1; k <= 8; k++) {
    const float d = static_cast<float>(k) * ball_size * 0.25f;
    const float h = d / 2.0f;
    const Vector2d ring[6] = {{x - h, y - d}, {x + h, y - d}, {x - d, y}, {x + d, y}, {x - h, y + d}, {x + h, y + d}};
    for (const Vector2d& point : ring) {
      TickGetBallGridPos(point.x, point.y, &c, &r);
      if (TickIsGridSpaceOkForLanding(c, r)) return Land(ball, c, r, column, row);
    }
  }

  DebugErrorAlt(ENG_FUNC, "Cannot land ball anywhere");
  TickRemoveMovingBall(ball);
  return 1;
}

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
  if (num_moving_balls == 0) {
    game_seams.SoundStop(kSoundFlight);
    sound_rolling_on = 0;
  }
}

namespace {

// The step of one tick, at most one cell pitch along each axis.
Vector2d FlightStep(const Vector3d& velocity, float dt) {
  Vector2d d = {velocity.x * dt, velocity.y * dt};
  if (std::fabs(d.x) < balls_xgap && std::fabs(d.y) < balls_ygap) return d;
  if (std::fabs(d.x) > std::fabs(d.y)) {
    d.x = velocity.x >= 0.0f ? balls_xgap : -balls_xgap;
    if (velocity.x != 0.0f) d.y = balls_xgap * velocity.y / std::fabs(velocity.x);
    // A steep ball's vertical part can still be longer than the row pitch
    // (the column pitch is the longer one): shorten it to the row pitch too.
    if (std::fabs(d.y) > balls_ygap) {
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
  const float dt = game_frames_per_second;
  const Vector2d d = FlightStep(ball.velocity, dt);
  const bool look_beyond = std::fabs(d.x) < balls_xgap / 2.0f && std::fabs(d.y) < balls_ygap / 2.0f;

  Vector2d next = {ball.position.x + d.x, ball.position.y + d.y};
  Vector2d beyond = {next.x + d.x, next.y + d.y};

  const float left_wall = grid[1][0].x;
  const float right_wall = grid[grid_w - 2][1].x;
  bool bounced = false;
  if (next.x < left_wall || next.x > right_wall) {
    const float wall = next.x < left_wall ? left_wall : right_wall;
    ball.velocity.x = -ball.velocity.x;
    next.x = wall;
    beyond.x = wall - d.x;
    game_seams.SoundPlay(kSoundBounce);
    bounced = true;
  }

  if (TickCheckMovingBallHittingGrid(i, &next, look_beyond ? &beyond : nullptr, nullptr, nullptr)) return 1;

  ball.roll = QuobeWrapRoll(ball.roll - dt * 1000.0f * moving_ball_speed);
  ball.position.x = next.x;
  ball.position.y = next.y;
  if (bounced) {
    ball.spin_angle = -ball.spin_angle;
    ball.bounce_side = next.x >= grid[grid_w / 2][0].x ? 1 : 0;
    ball.bounces++;
  }
  return 0;
}

}  // namespace

// ---- Descent ------------------------------------------------------------------

namespace {

void RollGridContinuous(float s) {
  const bool climbing = arcade_rollback_amount > 0.0f;
  float acceleration;
  if (climbing) {
    arcade_desired_roll_speed = -l_arcade_max_roll_back_speed;
    acceleration = l_arcade_roll_back_velocity;
  } else {
    acceleration =
        arcade_current_roll_speed > arcade_desired_roll_speed ? l_arcade_roll_back_velocity : l_arcade_roll_velocity;
  }

  if (arcade_current_roll_speed < arcade_desired_roll_speed) {
    arcade_current_roll_speed += acceleration * s;
    if (arcade_current_roll_speed > arcade_desired_roll_speed) arcade_current_roll_speed = arcade_desired_roll_speed;
  } else if (arcade_current_roll_speed > arcade_desired_roll_speed) {
    arcade_current_roll_speed -= acceleration * s;
    if (arcade_current_roll_speed < arcade_desired_roll_speed) arcade_current_roll_speed = arcade_desired_roll_speed;
  }

  float move = arcade_current_roll_speed * 0.03f * s;
  grid_pos += move;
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
    const float frequency = l_arcade_max_roll_back_speed > 0.0f
                                ? std::fabs(arcade_current_roll_speed) / l_arcade_max_roll_back_speed
                                : 0.0f;
    if (frequency != main_roll_sound_freq) {
      game_seams.SoundSetFrequency(kSoundArcadeRoll, frequency);
      main_roll_sound_freq = frequency;
    }
  }
}

void RollGridStepwise(float s) {
  float a = strategic_amount_to_roll;
  float v = strategic_current_roll_speed;
  const float top = l_strategic_max_roll_speed;
  const float acceleration = v > 0.0f ? l_strategic_roll_velocity : l_strategic_roll_back_velocity;

  // The part of this step's move that reaches the amount, when it would pass it.
  const float step = 0.003f * v * s;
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
    v -= acceleration * 5.0f * s;
    if (v < 0.0f) v = 0.0f;
  } else if (v < 0.0f) {
    v += acceleration * 5.0f * s;
    if (v > 0.0f) v = 0.0f;
  }

  float move = 0.003f * v * s;
  if (a > 0.0f && move > a) move = a;
  if (a < 0.0f && move < a) move = a;
  grid_pos += move;
  if (a != 0.0f) a -= move;
  AddGridRoll(1000.0f * move);

  if (grid_pos < 0.0f) {
    grid_pos = 0.0f;
    if (v < 0.0f) v = 0.0f;
    if (a < 0.0f) a = 0.0f;
  }
  strategic_amount_to_roll = a;
  strategic_current_roll_speed = v;

  if (!Fading()) {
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
  bool overflow = bottom.y + grid_pos > QUOBE_OVERFLOW_Y;
  if (play_game_type == PLAY_CONTINUOUS && arcade_rollback_amount > 0.0f) overflow = false;

  bool out_of_balls = false;
  if (game_type == GT_PUZZLE || game_type == GT_MY_PUZZLES)
    out_of_balls = game_seams.PuzzlesNumNextBalls() == 0 && QuobeIsNoBall(next_turret_ball_type) &&
                   QuobeIsNoBall(turret_ball_type) && num_moving_balls == 0 && strategic_current_roll_speed == 0.0f &&
                   strategic_amount_to_roll == 0.0f;

  const int reason = out_of_balls ? 2 : (overflow ? 1 : 0);
  if (!reason) return;
  if (game_seams.PuzzlesTestingMode()) {
    game_seams.PuzzlesTestingDone();
    return;
  }
  game_seams.LevelsGameOver();
  if (!game_over) return;
  if (reason == 1)
    game_seams.EffectsDoGameOver(bottom.x, bottom.y + grid_pos, 0.0f);
  else
    game_seams.EffectsDoGameOver(base_pos.x, base_pos.y, base_pos.z);
}

void WrapAngle(float* angle) {
  if (*angle >= ENG_MATH_TWO_PI) *angle -= ENG_MATH_TWO_PI;
}

}  // namespace

void TickGoFromGameToPauseScreen() {
  if (Fading() || game_seams.LevelsBusy())
    DebugNoteAlt(DEBUG_NOTE_TYPE_STANDARD, ENG_FUNC, "Warning: Should not be called now.");
  if (game_seams.PuzzlesTestingMode()) {
    game_seams.PuzzlesTestingDone();
    return;
  }
  if (!game_over) game_seams.SaveGameToBeResumed(0);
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
  if (game_speed_mult == 1.0f) {
    game_frames_per_second = eng_main_frames_per_second;
    game_current_time = now;
  } else {
    game_frames_per_second = eng_main_frames_per_second * game_speed_mult;
    game_current_time += static_cast<double>(game_speed_mult) * (now - last_ct);
  }
  last_ct = now;
  const float dt = game_frames_per_second;

  if (!Fading() && !game_seams.LevelsBusy()) {
    if (eng_key_down[kKeyEscape] >= 2) {
      eng_key_down[kKeyEscape] = 0;
      TickGoFromGameToPauseScreen();
      return;
    }
    if (game_seams.PuzzlesTestingMode() && eng_key_down['U'] >= 2) {
      eng_key_down['U'] = 0;
      game_seams.RestoreGameFromUndo();
      return;
    }
  }

  special_zrot += 20.0f * dt;
  WrapAngle(&special_zrot);
  special_zrot2 += 0.1f * dt;
  WrapAngle(&special_zrot2);

  game_seams.QuobeScoresTick();

  if (game_seams.LevelsTick()) {
    game_seams.BordersTick(0);
    game_seams.TickDoRemovingAndFallingBalls();
    return;
  }
  if (game_over) return;

  if (turret_ball_scale < 1.0f) {
    turret_ball_scale += 4.0f * dt;
    if (turret_ball_scale > 1.0f) turret_ball_scale = 1.0f;
    QuobeSetTurretRot(QUOBE_TURRET_ROT_UNCHANGED, 0, 1);
  }

  if (!Fading()) TickRollGrid();
  game_seams.BordersTick(0);

  for (int i = 0; i < num_moving_balls;) {
    const int before = num_moving_balls;
    if (MoveBall(i) && num_moving_balls < before) {
      if (QuobeToolkitIsOn()) break;
      continue;  // the next ball moved into place i
    }
    i++;
  }
  if (QuobeToolkitIsOn()) return;

  game_seams.TickDoRemovingAndFallingBalls();
  TickDoGridScale();

  if (!Fading() && !game_seams.LevelsBusy()) CheckForGameOver();
}
