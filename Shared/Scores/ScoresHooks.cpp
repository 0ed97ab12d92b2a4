/*
 * Routes the score modules' calls to other modules through one table of function pointers. The
 * table starts as a copy of the defaults, and ScoresInstallHooks overwrites entries but never
 * stores a null, so the wrappers call through it without testing. ScoresHooksListDefaults compares
 * the table with the untouched defaults to find what has not been connected yet.
 */
#include "ScoresHooks.h"

#include "EngDebug.h"

static bool IsCodeChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

static int DefaultCountryNumFromCode(const char* code, char) {
  // The tests run left to right and stop at the first failure, so a short code is never read past
  // its end: "G" fails at its terminating zero. "GBR" fails because its third character is not
  // zero.
  if (!code || !IsCodeChar(code[0]) || !IsCodeChar(code[1]) || code[2]) return -1;
  return 0;
}

static char DefaultPlatformIsValid(char letter, char complain) {
  if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) return 1;
  if (complain) DebugErrorAlt(ENG_FUNC, "Invalid platform '%d'.", letter);
  return 0;
}

static char DefaultPlatformCurrent(char) { return 'L'; }

static char DefaultPopupMessage(MWin*, const char*, const char*) { return 0; }

static void DefaultPopupRemoveMessageAfterTime(MWin*, double) {}

static const ScoresHooks scores_hooks_defaults = {
    DefaultCountryNumFromCode, DefaultPlatformIsValid, DefaultPlatformCurrent, DefaultPopupMessage,
    DefaultPopupRemoveMessageAfterTime,
};

static ScoresHooks scores_hooks = scores_hooks_defaults;

void ScoresInstallHooks(const ScoresHooks* hooks) {
  if (!hooks) {
    scores_hooks = scores_hooks_defaults;
    return;
  }
  // A null entry keeps the hook installed at the moment, not the default, so several modules can
  // each install their own part in separate calls and in any order.
  if (hooks->country_num_from_code) scores_hooks.country_num_from_code = hooks->country_num_from_code;
  if (hooks->platform_is_valid) scores_hooks.platform_is_valid = hooks->platform_is_valid;
  if (hooks->platform_current) scores_hooks.platform_current = hooks->platform_current;
  if (hooks->popup_message) scores_hooks.popup_message = hooks->popup_message;
  if (hooks->popup_remove_message_after_time)
    scores_hooks.popup_remove_message_after_time = hooks->popup_remove_message_after_time;
}

int ScoresHooksCountryNumFromCode(const char* code, char map_uk_to_gb) {
  return scores_hooks.country_num_from_code(code, map_uk_to_gb);
}

char ScoresHooksPlatformIsValid(char letter, char complain) { return scores_hooks.platform_is_valid(letter, complain); }

char ScoresHooksCurrentPlatform() { return scores_hooks.platform_current(0); }

char ScoresHooksPopupMessage(MWin* mwin, const char* title, const char* text) {
  return scores_hooks.popup_message(mwin, title, text);
}

void ScoresHooksPopupRemoveMessageAfterTime(MWin* mwin, double seconds) {
  scores_hooks.popup_remove_message_after_time(mwin, seconds);
}

int ScoresHooksListDefaults(void (*cb)(const char* name, void* context), void* context) {
  int count = 0;
  // An entry counts as default when it points to the default function, even if it was installed
  // explicitly. With a null `cb` the entries are only counted: 5 before any installation, 0 once
  // all are replaced.
  auto check = [&](bool is_default, const char* name) {
    if (!is_default) return;
    count++;
    if (cb) cb(name, context);
  };
  check(scores_hooks.country_num_from_code == scores_hooks_defaults.country_num_from_code, "country_num_from_code");
  check(scores_hooks.platform_is_valid == scores_hooks_defaults.platform_is_valid, "platform_is_valid");
  check(scores_hooks.platform_current == scores_hooks_defaults.platform_current, "platform_current");
  check(scores_hooks.popup_message == scores_hooks_defaults.popup_message, "popup_message");
  check(scores_hooks.popup_remove_message_after_time == scores_hooks_defaults.popup_remove_message_after_time,
        "popup_remove_message_after_time");
  return count;
}
