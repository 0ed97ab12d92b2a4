#include "PlayState.h"

#include <cstring>

#include "Levels.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "Tick.h"

namespace {

// Appends a field's bytes to the state, or takes them back from it.
class Transfer {
 public:
  Transfer(PlayState* state, char save) : state_(state), save_(save) {
    if (save_) state_->bytes.clear();
  }

  template <typename T>
  void operator()(T& field) {
    unsigned char* p = reinterpret_cast<unsigned char*>(&field);
    if (save_) {
      state_->bytes.insert(state_->bytes.end(), p, p + sizeof(T));
    } else if (at_ + sizeof(T) <= state_->bytes.size()) {
      memcpy(p, state_->bytes.data() + at_, sizeof(T));
      at_ += sizeof(T);
    }
  }
  void operator()(Vector3d& v) {
    (*this)(v.x);
    (*this)(v.y);
    (*this)(v.z);
  }

 private:
  PlayState* state_;
  char save_;
  size_t at_ = 0;
};

// The fields that removing and falling balls share.
template <typename Ball>
void LeavingBall(Transfer& f, Ball& ball) {
  f(ball.x);
  f(ball.y);
  f(ball.column);
  f(ball.row);
  f(ball.type);
  f(ball.roll);
  f(ball.spin_angle);
  f(ball.sound);
  f(ball.last_frequency);
  f(ball.done);
}

}  // namespace

void PlayStateTransfer(PlayState* state, char save) {
  Transfer f(state, save);
  if (save) state->bytes.reserve(40000);

  f(game_type);
  f(play_game_type);
  f(level);
  f(score);
  f(lives);
  f(game_over);
  f(game_seed);
  f(game_random_calls);
  f(game_current_time);
  f(game_frames_per_second);
  f(grid_aspect);

  for (auto& column : grid) {
    for (GridCell& cell : column) {
      f(cell.x);
      f(cell.y);
      f(cell.type);
      f(cell.roll);
      f(cell.spin_angle);
      f(cell.row_parity);
      f(cell.start_layout);
    }
  }
  f(grid_w);
  f(grid_h);
  f(grid_pos);
  f(grid_roll);
  f(grid_rollback);
  f(grid_scale);
  f(balls_xgap);
  f(balls_ygap);
  f(ball_left_margin);
  f(ball_right_margin);
  f(ball_top_margin);
  f(next_balls_list_xpos);
  f(next_balls_list_ypos);
  f(ball_type_num);

  f(turret_zrot);
  f(turret_ball_pos);
  f(turret_ball_scale);
  f(turret_ball_roll);
  f(turret_ball_type);
  f(next_turret_ball_type);
  f(turret_ball_exploding_ball_effects_num);
  f(turret_ball_wildcard_ball_effects_num);
  f(sound_rolling_on);
  f(g_last_x_cursor_pos);
  f(g_over_game_over_menu_button);

  for (MovingBall& ball : moving_balls) {
    f(ball.position);
    f(ball.velocity);
    f(ball.type);
    f(ball.roll);
    f(ball.spin_angle);
    f(ball.exploding_effect);
    f(ball.wildcard_effect);
    f(ball.bounces);
    f(ball.bounce_side);
  }
  f(num_moving_balls);
  for (RemovingBall& ball : removing_balls) {
    LeavingBall(f, ball);
    f(ball.scale);
  }
  f(num_removing_balls);
  for (FallingBall& ball : falling_balls) LeavingBall(f, ball);
  f(num_falling_balls);
  f(balls_to_be_removed);
  f(balls_to_fall);
  f(connected);
  f(bottom_ball.column);
  f(bottom_ball.row);

  f(arcade_current_roll_speed);
  f(arcade_desired_roll_speed);
  f(arcade_rollback_amount);
  f(strategic_current_roll_speed);
  f(strategic_amount_to_roll);
  f(special_zrot);
  f(special_zrot2);
  f(last_ct);
  f(arcade_roll_sound_on);
  f(strategic_roll_sound_on);
  f(main_roll_sound_freq);
  f(tick_in_loop);

  f(l_grid_w);
  f(l_num_rows);
  f(l_num_ball_types);
  f(l_wildcard_ball_chance);
  f(l_exploding_ball_chance);
  f(l_arcade_max_roll_speed);
  f(l_arcade_max_roll_back_speed);
  f(l_arcade_roll_velocity);
  f(l_arcade_roll_back_velocity);
  f(l_arcade_land_rollback_amount);
  f(l_arcade_remove_rollback_amount);
  f(l_arcade_falling_rollback_amount);
  f(l_strategic_max_roll_speed);
  f(l_strategic_roll_velocity);
  f(l_strategic_roll_back_velocity);
  f(l_stategic_land_roll_amount);
  f(l_strategic_falling_rollback_amount);
  f(l_strategic_remove_rollback_amount);
  f(l_score_arcade_level_up);
  f(l_score_strategic_level_up);
  f(l_score_puzzle_level_up);
  f(l_score_falling_ball);
  f(l_score_removing_balls);
  f(l_menu_button_dim.x);
  f(l_menu_button_dim.y);
  f(l_menu_button_dim.width);
  f(l_menu_button_dim.height);

  f(next_level);
  f(level_stage);
  f(l_text_col.r);
  f(l_text_col.g);
  f(l_text_col.b);
  f(l_font_size);
  f(l_font_throb_ang);
  f(l_font_throb);
  f(l_fade_col);
  f(l_ypos);
  f(l_menu_button_font_scale.x);
  f(l_menu_button_font_scale.y);

  f(puzzle.name);
  f(puzzle.type);
  f(puzzle.num_next_balls);
  f(puzzle.next_balls_types);
  f(puzzle.width);
  f(puzzle.num_ball_types);
  f(puzzle.difficulty);
  f(puzzle.level);
  f(puzzle.cells);
  f(puzzle.move_down_amount);
  f(puzzle.remove_up_amount);
  f(puzzle.fall_up_amount);
  f(puzzle.arcade_land_up_amount);

  if (save)
    state->random = game_random;
  else
    game_random = state->random;
}

uint64_t PlayStateDigest(const PlayState& state) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : state.bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}
