/*
 * Builds the table of function pointers through which modules call each other. QUOBE_GAME_SEAMS is
 * expanded once each for the default functions, the initial table and the check, so the three stay
 * in step; the install functions then overwrite entries.
 */
#include "GameSeams.h"

namespace {

// The default of each entry: does nothing, answers neutrally.
#define QUOBE_SEAM_DEFAULT(ret, name, params, args, neutral) \
  ret SeamDefault_##name params { return neutral; }
#define QUOBE_SEAM_DEFAULT_VOID(name, params, args) \
  void SeamDefault_##name params {}
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
QUOBE_GAME_SEAMS(QUOBE_SEAM_DEFAULT, QUOBE_SEAM_DEFAULT_VOID)
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#undef QUOBE_SEAM_DEFAULT
#undef QUOBE_SEAM_DEFAULT_VOID

}  // namespace

#define QUOBE_SEAM_INIT(ret, name, params, args, neutral) SeamDefault_##name,
#define QUOBE_SEAM_INIT_VOID(name, params, args) SeamDefault_##name,
// The initialisers go by position, so the members of GameSeams must stand in the list's order.
const GameSeams game_seams_defaults = {QUOBE_GAME_SEAMS(QUOBE_SEAM_INIT, QUOBE_SEAM_INIT_VOID)};
#undef QUOBE_SEAM_INIT
#undef QUOBE_SEAM_INIT_VOID

GameSeams game_seams = game_seams_defaults;

void GameSeamsResetAll() { game_seams = game_seams_defaults; }

// Counts the entries still on their defaults; a null cb gives the count alone.
int GameSeamsListDefaults(void (*cb)(const char* name, void* context), void* context) {
  int count = 0;
#define QUOBE_SEAM_CHECK(ret, name, params, args, neutral) \
  if (game_seams.name == game_seams_defaults.name) {       \
    ++count;                                               \
    if (cb) cb(#name, context);                            \
  }
// The neutral value is left empty because the check does not use it.
#define QUOBE_SEAM_CHECK_VOID(name, params, args) QUOBE_SEAM_CHECK(void, name, params, args, )
  QUOBE_GAME_SEAMS(QUOBE_SEAM_CHECK, QUOBE_SEAM_CHECK_VOID)
#undef QUOBE_SEAM_CHECK
#undef QUOBE_SEAM_CHECK_VOID
  return count;
}
