// Where the online services are and the key of the score submission.
//
// The values come from build settings (CMake cache variables): the score
// server's base address QUOBE_SCORE_BASE (empty by default) and the
// submission key QUOBE_SUBMISSION_KEY (in the generated secrets header).
// A base address is "http://host[:port]" or "https://host[:port]", with no
// path; anything else counts as not set. Without a score server the game
// runs offline: lists come from their cache files only, the set-up screen's
// score box shows the local tables, a submission says that online scores
// are not available in this version, and the game never asks whether
// scores go online by themselves. Without an update server, a check asked
// for says that update checks are not available in this version. The key
// is never logged or shown.
#ifndef ONLINE_SETTINGS_H
#define ONLINE_SETTINGS_H

#include "EngTypes.h"

#define ONLINE_SETTINGS_BASE_SIZE 256
// 10 characters (capitals, underscore, digits) and the terminator.
#define ONLINE_SETTINGS_KEY_SIZE 11

struct OnlineSettings {
  char score_base[ONLINE_SETTINGS_BASE_SIZE];
  char submission_key[ONLINE_SETTINGS_KEY_SIZE];
  // The puzzle server (QUOBE_PUZZLE_BASE), the update server
  // (QUOBE_UPDATE_BASE) and the makers' web site (QUOBE_WEB_SITE): base
  // addresses like score_base.
  char puzzle_base[ONLINE_SETTINGS_BASE_SIZE];
  char update_base[ONLINE_SETTINGS_BASE_SIZE];
  char web_site[ONLINE_SETTINGS_BASE_SIZE];
  // Whole addresses: the game's product page (QUOBE_PRODUCT_PAGE) and the
  // folder of the other games' downloads, ending in "/"
  // (QUOBE_DOWNLOADS_BASE).
  char product_page[ONLINE_SETTINGS_BASE_SIZE];
  char downloads_base[ONLINE_SETTINGS_BASE_SIZE];
};

// The settings in force (the build's until OnlineSettingsSet).
const OnlineSettings* OnlineSettingsGet();
// Replaces the settings (tests point them at a local server); null puts
// the build's values back. Texts that do not fit are cut.
void OnlineSettingsSet(const OnlineSettings* settings);
// The build's values.
OnlineSettings OnlineSettingsFromBuild();

// 1 when `base` is "http://" or "https://" followed by a host (letters,
// digits, '.', '-', '_', or an IPv6 address in brackets: hexadecimal digits,
// ':' and '.') and an optional ":port" (1 to 5 digits, 1 to 65535), with
// nothing behind it. The build checks its settings by the same rule
// (cmake/QuobeServerAddress.cmake).
char OnlineSettingsIsBaseValid(const char* base);

// The score server's base address, or null when none (valid) is set; the
// first time it is found missing or refused in a run the log names the
// setting and the refused address.
const char* OnlineSettingsGetScoreBase();
// The other services' addresses, or null when none (valid) is set; the log
// names the missing setting the first time each is asked for in a run.
const char* OnlineSettingsGetPuzzleBase();
const char* OnlineSettingsGetUpdateBase();
const char* OnlineSettingsGetWebSite();
// A whole "http[s]://host[:port]/path" address (no query, no blanks), or
// null as above.
const char* OnlineSettingsGetProductPage();
const char* OnlineSettingsGetDownloadsBase();
// 1 for "http[s]://host[:port]" optionally followed by a path of letters,
// digits and "._~/-".
char OnlineSettingsIsAddressValid(const char* address);

// The submission key text.
const char* OnlineSettingsGetSubmissionKey();

#endif
