// A copy of the play in progress: every global of the play rules (grid,
// turret, balls in flight, removing and falling, descent, score, lives,
// level, the level's amounts and stage, the puzzle) and the game's random
// generator, so that a bot can try a move and put everything back.
#ifndef QUOBESIM_PLAY_STATE_H
#define QUOBESIM_PLAY_STATE_H

#include <cstdint>
#include <vector>

#include "EngRandom.h"

struct PlayState {
  // The globals, field by field in a fixed order (no padding bytes).
  std::vector<unsigned char> bytes;
  // The generator's whole state.
  EngRandom random;
};

// Copies the play state into `state` (save set) or back out of it.
void PlayStateTransfer(PlayState* state, char save);

// A digest of a saved state (FNV-1a, 64 bits, over its bytes).
uint64_t PlayStateDigest(const PlayState& state);

#endif
