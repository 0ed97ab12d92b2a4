/*
 * Copies the play between the rules' globals and a PlayState, in either direction. A transfer
 * moves three parts, the saved-game record, the random generator and the values listed in Running,
 * while the digest reads only the record of a saved state.
 */
#include "PlayState.h"

#include "Levels.h"
#include "SaveGame.h"
#include "Tick.h"

namespace {

// Copies each value the record leaves out one way or the other.
template <typename F>
void Running(PlayStateRunning& r, F f) {
  // Each pair names the kept field first and its global second, and the functor decides which is
  // written. A field without a line here is neither saved nor restored.
  f(r.game_current_time, game_current_time);
  f(r.game_frames_per_second, game_frames_per_second);
  f(r.next_balls_list_xpos, next_balls_list_xpos);
  f(r.next_balls_list_ypos, next_balls_list_ypos);
  f(r.turret_ball_exploding_ball_effects_num, turret_ball_exploding_ball_effects_num);
  f(r.turret_ball_wildcard_ball_effects_num, turret_ball_wildcard_ball_effects_num);
  f(r.sound_rolling_on, sound_rolling_on);
  f(r.g_last_x_cursor_pos, g_last_x_cursor_pos);
  f(r.g_over_game_over_menu_button, g_over_game_over_menu_button);
  f(r.bottom_ball, bottom_ball);
  f(r.special_zrot, special_zrot);
  f(r.special_zrot2, special_zrot2);
  f(r.last_ct, last_ct);
  f(r.arcade_roll_sound_on, arcade_roll_sound_on);
  f(r.strategic_roll_sound_on, strategic_roll_sound_on);
  f(r.main_roll_sound_freq, main_roll_sound_freq);
  f(r.tick_in_loop, tick_in_loop);
  f(r.l_menu_button_dim, l_menu_button_dim);
  f(r.l_text_col, l_text_col);
  f(r.l_font_throb_ang, l_font_throb_ang);
  f(r.l_font_throb, l_font_throb);
  f(r.l_menu_button_font_scale, l_menu_button_font_scale);
}

}  // namespace

void PlayStateTransfer(PlayState* state, char save) {
  if (save) {
    state->bytes.resize(SAVE_GAME_SIZE);
    SaveGameWriteRecord(state->bytes.data());
    state->random = game_random;
    Running(state->running, [](auto& kept, const auto& global) { kept = global; });
  } else {
    // A record of another length is refused before anything is written, so the globals keep their
    // values.
    if (state->bytes.size() != SAVE_GAME_SIZE) return;
    SaveGameRestoreRecord(state->bytes.data());
    game_random = state->random;
    Running(state->running, [](const auto& kept, auto& global) { global = kept; });
  }
}

uint64_t PlayStateDigest(const PlayState& state) {
  uint64_t hash = 14695981039346656037ull;
  // The generator and the running values stay out of the hash, so states that differ only there
  // share a digest.
  for (unsigned char byte : state.bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}
