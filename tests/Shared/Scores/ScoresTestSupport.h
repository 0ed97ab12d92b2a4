// Shared pieces of the online score tests: score records, the list replies
// a score server gives for them, a small country table, the wall clock and
// engine clock under the test's control, and the reference peer that
// decodes a submission the way the score server does.
#ifndef SCORES_TEST_SUPPORT_H
#define SCORES_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngMiscDate.h"
#include "EngToolkitHooks.h"
#include "EngZlibUtils.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "ScoresHooks.h"
#include "ScoresMain.h"
#include "TestLog.h"
#include "TestSupport.h"

namespace scorestest {

// The key the tests submit with (10 characters: capitals, underscore,
// digits), never the game's own.
inline const char* TestKey() { return "TEST_KEY01"; }

// A list entry as the server sends it.
inline ScoresScore Entry(EngInt32 v1, const char* name, const char* country = "GB", EngUInt16 uid = 7,
                         const char* text = "-", int year = 2024, int month = 5, int day = 17, char platform = 'L') {
  ScoresScore s = {};
  s.v1 = v1;
  s.uid = uid;
  snprintf(s.name, sizeof(s.name), "%s", name);
  snprintf(s.country, sizeof(s.country), "%s", country);
  snprintf(s.text, sizeof(s.text), "%s", text);
  s.date.year = year;
  s.date.month = static_cast<EngInt8>(month);
  s.date.day = static_cast<EngInt8>(day);
  s.platform = platform;
  return s;
}

// One list line: "v1 v2 v3 v4 uid name country text date platform\n",
// blanks in the name sent as "_".
inline std::string ListLine(const ScoresScore& s) {
  std::string name = s.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  char line[256];
  snprintf(line, sizeof(line), "%d %d %u %u %u %s %s %s %04d-%02d-%02d %c\n", s.v1, s.v2, s.v3, s.v4, s.uid,
           name.c_str(), s.country, s.text, s.date.year, s.date.month, s.date.day, s.platform);
  return line;
}

// The list reply for these entries.
inline std::string ListReply(const std::vector<ScoresScore>& entries) {
  std::string reply = "Y \n";
  for (const ScoresScore& s : entries) reply += ListLine(s);
  return reply;
}

// The country table of the tests: a few real codes; "UK" counts as "GB"
// when mapped.
// The build's online settings with this score server ("" none) and, when
// given, this submission key.
inline void UseScoreServer(const std::string& base, const char* key = nullptr) {
  OnlineSettings settings = OnlineSettingsFromBuild();
  snprintf(settings.score_base, sizeof(settings.score_base), "%s", base.c_str());
  if (key) snprintf(settings.submission_key, sizeof(settings.submission_key), "%s", key);
  OnlineSettingsSet(&settings);
}

// A score server where nothing answers: a fetch is refused at once.
inline const char* RefusingScoreServer() { return "http://127.0.0.1:9"; }

inline int TestCountryNumFromCode(const char* code, char map_uk) {
  static const char* const known[] = {"AU", "DE", "FR", "GB", "G2", "G3", "US"};
  if (!code) return -1;
  std::string c = code;
  if (c == "UK" && map_uk) c = "GB";
  for (int i = 0; i < static_cast<int>(sizeof(known) / sizeof(known[0])); i++)
    if (c == known[i]) return i;
  return -1;
}

inline void InstallTestCountries() {
  ScoresHooks hooks = {};
  hooks.country_num_from_code = TestCountryNumFromCode;
  ScoresInstallHooks(&hooks);
}

// The wall clock of the tests (seconds since 1970, UTC).
inline std::atomic<EngInt64>& FakeWallClock() {
  static std::atomic<EngInt64> now{0};
  return now;
}
inline EngInt64 ReadFakeWallClock() { return FakeWallClock().load(); }

// 2024-05-17 12:00:00 UTC.
const EngInt64 kTestNow = 1715947200;

// Folders, clocks, settings and hooks as every score test wants them: the
// data folder of this test program with an empty "Scores" folder, the log
// in a folder of the test's own, UTC at a fixed wall-clock time, the
// server's base address (or offline) and the test key.
class ScoresTestBase : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    FakeWallClock() = kTestNow;
    EngMiscSetWallClockSource(ReadFakeWallClock);
    PrefFolderSetup("Quobe", 0, nullptr, 1);
    testsupport::RemoveTree(ScoresFolder());
    ScoresInstallHooks(nullptr);
    InstallTestCountries();
    SetBase("");
  }
  void TearDown() override {
    EngMiscSetWallClockSource(nullptr);
    OnlineSettingsSet(nullptr);
    ScoresInstallHooks(nullptr);
    OwnLogTest::TearDown();
  }

  static std::string ScoresFolder() { return std::string(PrefFolderGetMainFolder()) + "/Scores"; }

  static void SetBase(const std::string& base) { UseScoreServer(base, TestKey()); }

  static std::string CacheName(ScoresProgram program, EngUInt32 set, ScoresRange range) {
    char name[SCORES_FILE_NAME_SIZE];
    EXPECT_EQ(1, ScoresMain_GetFileName(program, set, range, name, sizeof(name)));
    return name;
  }
};

// Polls a fetch as the game does once per frame (refreshing the engine
// clock first), until it is no longer running; the result of the last
// poll.
inline char PollFetch(ScoresMain* list, EngInternetThreadReadResult* status, const char** message,
                      double max_seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
  char result = 0;
  while (std::chrono::steady_clock::now() < end) {
    EngMainUpdateCurrentTime();
    result = list->IsUpdateFinished(status, message);
    if (result != 0) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "fetch still running after " << max_seconds << " s";
  return result;
}

// The reference peer's decoding of a submission body: the text chain with
// `key`, undone; the body must be the chain's text and one NUL, and the
// plain data the JSON text and one NUL. True with the JSON text in `json`.
inline bool DecodeSubmission(const std::string& body, const char* key, std::string* json) {
  if (body.empty() || body.back() != '\0') return false;
  std::string text = body.substr(0, body.size() - 1);
  if (text.find('\0') != std::string::npos) return false;
  EngUInt32 length = 0;
  char* plain = EngZlibDecodeDataFromBase64UncompressItAndDecrpytIt(key, text.c_str(), &length);
  if (!plain) return false;
  bool ok = length > 0 && plain[length - 1] == '\0' && strlen(plain) == length - 1;
  if (ok) *json = std::string(plain, length - 1);
  EngFree(plain, 1, "DecodeSubmission");
  return ok;
}

// ---- The toolkit as the submission sees it: whether it is on, whether a
// popup shows, and every message and notice shown ------------------------------------------

struct Shown {
  std::string kind;  // "message", "notice", "remove"
  std::string title;
  std::string text;
  double seconds;
};

struct ToolkitStandIn {
  static std::vector<Shown>& shown() {
    static std::vector<Shown> list;
    return list;
  }
  static char& on() {
    static char value = 1;
    return value;
  }
  static char& popup_up() {
    static char value = 0;
    return value;
  }
  static MWin* Toolkit() {
    static int toolkit;
    return reinterpret_cast<MWin*>(&toolkit);
  }
  static char IsOn(MWin*) { return on(); }
  static char PopupIsOn(MWin*) { return popup_up(); }
  static char Notice(MWin*, const char* title, const char* text) {
    shown().push_back({"notice", title ? title : "(none)", text, 0});
    return 1;
  }
  static char Message(MWin*, const char* title, const char* text) {
    shown().push_back({"message", title ? title : "(none)", text, 0});
    return 1;
  }
  static void RemoveAfter(MWin*, double seconds) { shown().push_back({"remove", "", "", seconds}); }

  // Installs it: on, no popup up, nothing shown yet.
  static void Install() {
    shown().clear();
    on() = 1;
    popup_up() = 0;
    EngToolkitHooks toolkit = {};
    toolkit.is_on = IsOn;
    toolkit.popup_is_on = PopupIsOn;
    toolkit.popup_notice_show_it_and_remove_it = Notice;
    EngToolkitInstallHooks(&toolkit);
    ScoresHooks hooks = {};
    hooks.popup_message = Message;
    hooks.popup_remove_message_after_time = RemoveAfter;
    ScoresInstallHooks(&hooks);
  }
  static void Remove() { EngToolkitInstallHooks(nullptr); }
};

// The record the submission tests send.
inline ScoresScore SubmittedRecord(EngInt32 v1 = 1500) {
  ScoresScore s = Entry(v1, "Ann Lee", "GB", 42, "", 2024, 5, 17, 'L');
  s.v4 = (3u << 16) + 5;
  return s;
}

}  // namespace scorestest

#endif
