// What the benchmarks of the play rules share: a Strategic level of 20
// columns set up from a fixed seed, and 50 balls in flight spread over its
// width. Header only.
#ifndef BENCH_RULES_H
#define BENCH_RULES_H

#include <cmath>
#include <cstring>

#include "EngMain.h"
#include "Quobe.h"
#include "Tick.h"

namespace bench {

// A Strategic level 20 columns wide with `rows` random rows of 10 colours,
// at 60 frames per second.
inline void StartWideLevel(int rows) {
  eng_main_frames_per_second = 1.0f / 60.0f;
  game_type = GT_STRATEGIC;
  play_game_type = PLAY_STEPWISE;
  l_grid_w = 20;
  l_num_rows = rows;
  l_num_ball_types = 10;
  game_seed = 1;
  grid_w = l_grid_w + 2;
  grid_h = QUOBE_MAX_GRID_H;
  QuobeSetupBallTypes();
  QuobeInitGrid();
  TickNewLevelOrGameLoaded();
  turret_ball_scale = 1.0f;
}

// 50 balls spread over the width at `y`, flying up at angles between -0.6
// and 0.6.
inline void PlaceFlyingBalls(float y) {
  num_moving_balls = QUOBE_MAX_MOVING_BALLS;
  for (int i = 0; i < num_moving_balls; i++) {
    MovingBall& ball = moving_balls[i];
    memset(&ball, 0, sizeof(ball));
    float angle = -0.6f + 1.2f * static_cast<float>(i) / (num_moving_balls - 1);
    ball.position.x =
        grid[1][0].x + (grid[grid_w - 2][1].x - grid[1][0].x) * static_cast<float>(i) / (num_moving_balls - 1);
    ball.position.y = y;
    ball.velocity.x = std::sin(angle) * moving_ball_speed;
    ball.velocity.y = -std::cos(angle) * moving_ball_speed;
    ball.type = ball_type_num[i % 10];
    ball.exploding_effect = -1;
    ball.wildcard_effect = -1;
  }
}

}  // namespace bench

#endif
