// A copy of the play in progress, so that a bot can try a move and put
// everything back: the saved-game record (every global of the play that a
// saved game keeps), the game's random generator whole, and the few values
// of the running game that a saved game does without (the clock, the
// title's throb, the effect and sound bookkeeping, the bottom ball).
#ifndef QUOBESIM_PLAY_STATE_H
#define QUOBESIM_PLAY_STATE_H

#include <cstdint>
#include <vector>

#include "EngMath.h"
#include "EngRandom.h"
#include "Quobe.h"

// What the record leaves out.
struct PlayStateRunning {
  double game_current_time;
  float game_frames_per_second;
  float next_balls_list_xpos, next_balls_list_ypos;
  EngInt32 turret_ball_exploding_ball_effects_num, turret_ball_wildcard_ball_effects_num;
  EngUInt8 sound_rolling_on;
  float g_last_x_cursor_pos;
  EngUInt8 g_over_game_over_menu_button;
  GridCellPos bottom_ball;
  float special_zrot, special_zrot2;
  double last_ct;
  EngUInt8 arcade_roll_sound_on, strategic_roll_sound_on;
  float main_roll_sound_freq;
  EngUInt8 tick_in_loop;
  Dimension l_menu_button_dim;
  ColourRGB l_text_col;
  float l_font_throb_ang, l_font_throb;
  Vector2d l_menu_button_font_scale;
};

struct PlayState {
  // The saved-game record of the play state.
  std::vector<unsigned char> bytes;
  // The generator's whole state.
  EngRandom random;
  PlayStateRunning running;
};

// Copies the play state into `state` (save set) or back out of it.
void PlayStateTransfer(PlayState* state, char save);

// A digest of a saved state (FNV-1a, 64 bits, over its record).
uint64_t PlayStateDigest(const PlayState& state);

#endif
