/*
 * Keeps one process-wide set of service addresses and checks the form of each before handing it
 * out. The set starts with the build's values and can be replaced whole; the address getters pass
 * their field through one shared check, which returns the stored text or null. That check runs on
 * every request, so a bad value may be stored but does not get out through those getters. Only the
 * log flags are atomic: the settings must not be replaced while another thread reads them.
 */
#include "OnlineSettings.h"

#include <atomic>
#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"
#include "QuobeOnlineSettings.h"
#include "QuobeSecrets.h"
#include "ServerText.h"

static OnlineSettings os_settings = OnlineSettingsFromBuild();
// A missing or refused setting is named in the log once per run (and again
// after the settings change): one flag each.
enum { OS_SCORE, OS_PUZZLE, OS_UPDATE, OS_WEB, OS_PRODUCT, OS_DOWNLOADS, OS_COUNT };
static std::atomic<char> os_missing_logged[OS_COUNT];

// The struct starts uninitialised, so a new field needs its copy here and its terminator in
// OnlineSettingsSet.
OnlineSettings OnlineSettingsFromBuild() {
  OnlineSettings settings;
  EngSafeStrcpy(settings.score_base, QUOBE_SCORE_BASE, sizeof(settings.score_base));
  EngSafeStrcpy(settings.submission_key, QUOBE_SUBMISSION_KEY, sizeof(settings.submission_key));
  EngSafeStrcpy(settings.puzzle_base, QUOBE_PUZZLE_BASE, sizeof(settings.puzzle_base));
  EngSafeStrcpy(settings.update_base, QUOBE_UPDATE_BASE, sizeof(settings.update_base));
  EngSafeStrcpy(settings.web_site, QUOBE_WEB_SITE, sizeof(settings.web_site));
  EngSafeStrcpy(settings.product_page, QUOBE_PRODUCT_PAGE, sizeof(settings.product_page));
  EngSafeStrcpy(settings.downloads_base, QUOBE_DOWNLOADS_BASE, sizeof(settings.downloads_base));
  return settings;
}

const OnlineSettings* OnlineSettingsGet() { return &os_settings; }

void OnlineSettingsSet(const OnlineSettings* settings) {
  // Working on a copy lets `settings` point at os_settings itself. Pointers handed out earlier
  // stay valid but show the new text.
  OnlineSettings next = settings ? *settings : OnlineSettingsFromBuild();
  // A caller may have filled an array to its last byte; without a terminator the string functions
  // would read on into the next field.
  next.score_base[sizeof(next.score_base) - 1] = 0;
  next.submission_key[sizeof(next.submission_key) - 1] = 0;
  next.puzzle_base[sizeof(next.puzzle_base) - 1] = 0;
  next.update_base[sizeof(next.update_base) - 1] = 0;
  next.web_site[sizeof(next.web_site) - 1] = 0;
  next.product_page[sizeof(next.product_page) - 1] = 0;
  next.downloads_base[sizeof(next.downloads_base) - 1] = 0;
  os_settings = next;
  for (auto& flag : os_missing_logged) flag = 0;
}

static bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

char OnlineSettingsIsBaseValid(const char* base) {
  if (!base) return 0;
  const char* p;
  if (strncmp(base, "http://", 7) == 0) {
    p = base + 7;
  } else if (strncmp(base, "https://", 8) == 0) {
    p = base + 8;
  } else {
    return 0;
  }
  const char* host = p;
  if (*p == '[') {
    // An IPv6 address in brackets.
    p++;
    while ((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f') || (*p >= 'A' && *p <= 'F') || *p == ':' ||
           *p == '.')
      p++;
    // Only the characters are checked, not the grouping of an IPv6 address; "[]" is refused
    // because nothing stands between the brackets.
    if (*p != ']' || p == host + 1) return 0;
    p++;
  } else {
    while (IsHostChar(*p)) p++;
    if (p == host) return 0;
  }
  if (*p == ':') {
    // 1 to 5 digits, a port from 1 to 65535.
    p++;
    const char* digits = p;
    long port = 0;
    // Read no further than one digit too many: a long run of digits is
    // refused without its number growing past what a long holds.
    while (*p >= '0' && *p <= '9' && p - digits <= 5) port = port * 10 + (*p++ - '0');
    // "123456" is read to its sixth digit and fails on the count; "65536" has five digits and
    // fails on the range.
    if (p == digits || p - digits > 5 || port < 1 || port > 65535) return 0;
  }
  return *p == 0 ? 1 : 0;
}

char OnlineSettingsIsAddressValid(const char* address) {
  if (!address) return 0;
  const char* scheme_end = strstr(address, "://");
  if (!scheme_end) return 0;
  const char* path = strchr(scheme_end + 3, '/');
  size_t base_length = path ? static_cast<size_t>(path - address) : strlen(address);
  char base[ONLINE_SETTINGS_BASE_SIZE];
  // The limit of 255 characters holds for the base alone, not for the path.
  if (base_length >= sizeof(base)) return 0;
  memcpy(base, address, base_length);
  base[base_length] = 0;
  if (!OnlineSettingsIsBaseValid(base)) return 0;
  for (const char* p = path; p && *p; p++) {
    char c = *p;
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '~' || c == '/' || c == '-';
    if (!ok) return 0;
  }
  return 1;
}

// The setting's value when it is valid; else null. The first time a setting
// is found missing or refused in a run (and again after the settings
// change) the log says so, naming the setting and the refused address.
static const char* CheckedSetting(const char* value, int which, const char* setting, const char* what,
                                  bool whole_address, const char* consequence) {
  if (value[0] && (whole_address ? OnlineSettingsIsAddressValid(value) : OnlineSettingsIsBaseValid(value)))
    return value;
  // exchange returns the old flag, so when several threads find the same setting missing at once,
  // one of them logs it.
  if (!os_missing_logged[which].exchange(1)) {
    if (value[0]) {
      char shown[SERVER_TEXT_LOG_SIZE];
      ServerTextForLog(value, strlen(value), SERVER_TEXT_LOG_MAX_CHARS, shown, sizeof(shown));
      DebugErrorAlt(ENG_FUNC, "The %s address \"%s\" (build setting %s) is not %s: %s", what, shown, setting,
                    whole_address ? "http[s]://host[:port][/path]" : "http[s]://host[:port]", consequence);
    } else {
      DebugInfoAlt(ENG_FUNC, "No %s set (build setting %s): %s", what, setting, consequence);
    }
  }
  return nullptr;
}

const char* OnlineSettingsGetScoreBase() {
  return CheckedSetting(os_settings.score_base, OS_SCORE, "QUOBE_SCORE_BASE", "score server", false,
                        "online scores are off.");
}
const char* OnlineSettingsGetPuzzleBase() {
  return CheckedSetting(os_settings.puzzle_base, OS_PUZZLE, "QUOBE_PUZZLE_BASE", "puzzle server", false,
                        "it is not used.");
}
const char* OnlineSettingsGetUpdateBase() {
  return CheckedSetting(os_settings.update_base, OS_UPDATE, "QUOBE_UPDATE_BASE", "update server", false,
                        "it is not used.");
}
const char* OnlineSettingsGetWebSite() {
  return CheckedSetting(os_settings.web_site, OS_WEB, "QUOBE_WEB_SITE", "web site", false, "it is not used.");
}
const char* OnlineSettingsGetProductPage() {
  // Checked as a whole address, so a path passes here that the base getters would refuse.
  return CheckedSetting(os_settings.product_page, OS_PRODUCT, "QUOBE_PRODUCT_PAGE", "product page", true,
                        "it is not used.");
}
const char* OnlineSettingsGetDownloadsBase() {
  return CheckedSetting(os_settings.downloads_base, OS_DOWNLOADS, "QUOBE_DOWNLOADS_BASE", "downloads folder", true,
                        "it is not used.");
}

// Handed out as stored, without a check, and so never null, unlike the addresses.
const char* OnlineSettingsGetSubmissionKey() { return os_settings.submission_key; }
