// The game's calls into modules that are connected later, in one registry.
//
// Every entry is a function pointer with a default that does nothing and
// answers neutrally (success, "not consumed", "nothing there"). The module
// that provides the real call installs it at start-up (see
// GameSeamsInstall... in that module); tests install recording fakes.
// GameSeamsListDefaults names every entry still at its default, so a start-up
// check can prove that nothing is left unconnected.
//
// One line per entry:
//   SEAM(return type, name, (parameters), (argument names), neutral answer, issue)
//   SEAM_VOID(name, (parameters), (argument names), issue)
// "issue" is the tracker number of the issue that connects the entry.
// Keep the lists grouped by the connecting issue.
#ifndef GAME_SEAMS_H
#define GAME_SEAMS_H

#include "EngTypes.h"

// Types named by the entries; only pointers to them pass through here.
class MWin;
class EngFont;

// Grouped by the issue that connects them.
#define QUOBE_GAME_SEAMS(SEAM, SEAM_VOID) \
  /* 21: game flow (taking a created or loaded player over) */ \
  SEAM_VOID(GameAfterUserCreatedOrLoaded, (char created, char flag), (created, flag), 21) \
  /* 23: player files and countries */ \
  SEAM_VOID(UserInfoTakeOverLastPlayersOptions, (), (), 23) \
  SEAM(char, CountrySetupModule, \
       (char high_res, char free_when_done, void* on_continue_cb, void* context, float border_y1, float border_y2), \
       (high_res, free_when_done, on_continue_cb, context, border_y1, border_y2), 1, 23) \
  SEAM(char, CountryCreateGraphics, (), (), 1, 23) \
  SEAM_VOID(CountryDestroyGraphics, (), (), 23) \
  /* 30: the player screens (the load-player screen's clean-up) */ \
  SEAM_VOID(UserLoadCleanup, (), (), 30)

// The table of installed calls.
struct GameSeams {
#define QUOBE_SEAM_FIELD(ret, name, params, args, neutral, issue) ret(*name) params;
#define QUOBE_SEAM_FIELD_VOID(name, params, args, issue) void(*name) params;
  QUOBE_GAME_SEAMS(QUOBE_SEAM_FIELD, QUOBE_SEAM_FIELD_VOID)
#undef QUOBE_SEAM_FIELD
#undef QUOBE_SEAM_FIELD_VOID
};

// The installed calls; every entry starts at its default.
extern GameSeams game_seams;

// The defaults themselves, for tests and for putting one entry back.
extern const GameSeams game_seams_defaults;

// Puts every entry back to its default.
void GameSeamsResetAll();

// Calls `cb(name, issue, context)` for every entry still at its default and
// returns how many there were.
int GameSeamsListDefaults(void (*cb)(const char* name, int issue, void* context), void* context);

#endif
