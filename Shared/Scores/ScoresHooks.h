// What the online score modules need of modules that are connected later:
// the country table, the platform letters and the toolkit's message popups.
// Each hook has a default that stands in until the module that provides the
// real call installs it:
//   country lookup          the country table (players' countries)
//   platform letters        the platform letter module
//   message popups          the toolkit's popups
// ScoresHooksListDefaults names the hooks still at their defaults, so that
// a start-up check can prove that all are connected.
#ifndef SCORES_HOOKS_H
#define SCORES_HOOKS_H

#include "EngTypes.h"

class MWin;

struct ScoresHooks {
  // Row of a two-letter country code in the country table, -1 when there
  // is none; with `map_uk_to_gb` set "UK" is looked up as "GB". Default: any
  // two capitals or digits count as a row (0), anything else -1.
  int (*country_num_from_code)(const char* code, char map_uk_to_gb);
  // 1 for a valid platform letter; with `complain` a refusal is logged.
  // Default: any ASCII letter.
  char (*platform_is_valid)(char letter, char complain);
  // This build's platform letter. Default: 'L'.
  char (*platform_current)(char unused);
  // Shows a message popup with an OK button; a null title shows the text
  // alone. 1 when shown. Default: nothing shown, 0.
  char (*popup_message)(MWin* mwin, const char* title, const char* text);
  // Closes the shown popup once `seconds` have passed. Default: nothing.
  void (*popup_remove_message_after_time)(MWin* mwin, double seconds);
};

// Installs the non-null entries of `hooks`; null puts every default back.
void ScoresInstallHooks(const ScoresHooks* hooks);

// Calls through the installed hooks.
int ScoresHooksCountryNumFromCode(const char* code, char map_uk_to_gb);
char ScoresHooksPlatformIsValid(char letter, char complain);
char ScoresHooksCurrentPlatform();
char ScoresHooksPopupMessage(MWin* mwin, const char* title, const char* text);
void ScoresHooksPopupRemoveMessageAfterTime(MWin* mwin, double seconds);

// Calls `cb(name, context)` for every hook still at its default and returns
// how many there are.
int ScoresHooksListDefaults(void (*cb)(const char* name, void* context), void* context);

#endif
