#include "OnlineSettings.h"

#include <atomic>
#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"
#include "QuobeOnlineSettings.h"
#include "QuobeSecrets.h"

static OnlineSettings os_settings = OnlineSettingsFromBuild();
// The missing score server is named in the log once per run (and again
// after the settings change).
static std::atomic<char> os_offline_logged{0};

OnlineSettings OnlineSettingsFromBuild() {
  OnlineSettings settings;
  EngSafeStrcpy(settings.score_base, QUOBE_SCORE_BASE, sizeof(settings.score_base));
  EngSafeStrcpy(settings.submission_key, QUOBE_SUBMISSION_KEY, sizeof(settings.submission_key));
  return settings;
}

const OnlineSettings* OnlineSettingsGet() { return &os_settings; }

void OnlineSettingsSet(const OnlineSettings* settings) {
  OnlineSettings next = settings ? *settings : OnlineSettingsFromBuild();
  next.score_base[sizeof(next.score_base) - 1] = 0;
  next.submission_key[sizeof(next.submission_key) - 1] = 0;
  os_settings = next;
  os_offline_logged = 0;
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
    if (*p != ']' || p == host + 1) return 0;
    p++;
  } else {
    while (IsHostChar(*p)) p++;
    if (p == host) return 0;
  }
  if (*p == ':') {
    p++;
    const char* port = p;
    while (*p >= '0' && *p <= '9') p++;
    if (p == port || p - port > 5) return 0;
  }
  return *p == 0 ? 1 : 0;
}

const char* OnlineSettingsGetScoreBase() {
  if (os_settings.score_base[0] && OnlineSettingsIsBaseValid(os_settings.score_base)) return os_settings.score_base;
  if (!os_offline_logged.exchange(1)) {
    if (os_settings.score_base[0])
      DebugErrorAlt(ENG_FUNC, "The score server's address is not a http or https base address (build setting "
                              "QUOBE_SCORE_BASE): online scores are off.");
    else
      DebugInfoAlt(ENG_FUNC, "No score server set (build setting QUOBE_SCORE_BASE): online scores are off.");
  }
  return nullptr;
}

const char* OnlineSettingsGetSubmissionKey() { return os_settings.submission_key; }
