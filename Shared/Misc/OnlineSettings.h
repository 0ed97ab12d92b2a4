// Where the online services are and the key of the score submission.
//
// The values come from build settings (CMake cache variables): the score
// server's base address QUOBE_SCORE_BASE (empty by default) and the
// submission key QUOBE_SUBMISSION_KEY (in the generated secrets header).
// A base address is "http://host[:port]" or "https://host[:port]", with no
// path; anything else counts as not set. Without a score server the game
// runs offline: lists come from their cache files only and submissions
// report no connection. The key is never logged or shown.
#ifndef ONLINE_SETTINGS_H
#define ONLINE_SETTINGS_H

#include "EngTypes.h"

#define ONLINE_SETTINGS_BASE_SIZE 256
// 10 characters (capitals, underscore, digits) and the terminator.
#define ONLINE_SETTINGS_KEY_SIZE 11

struct OnlineSettings {
  char score_base[ONLINE_SETTINGS_BASE_SIZE];
  char submission_key[ONLINE_SETTINGS_KEY_SIZE];
};

// The settings in force (the build's until OnlineSettingsSet).
const OnlineSettings* OnlineSettingsGet();
// Replaces the settings (tests point them at a local server); null puts
// the build's values back. Texts that do not fit are cut.
void OnlineSettingsSet(const OnlineSettings* settings);
// The build's values.
OnlineSettings OnlineSettingsFromBuild();

// 1 when `base` is "http://" or "https://" followed by a host (letters,
// digits, '.', '-', '_', or an address in brackets) and an optional ":port",
// with nothing behind it.
char OnlineSettingsIsBaseValid(const char* base);

// The score server's base address, or null when none (valid) is set; the
// first time it is found missing in a run the log names the setting.
const char* OnlineSettingsGetScoreBase();
// The submission key text.
const char* OnlineSettingsGetSubmissionKey();

#endif
