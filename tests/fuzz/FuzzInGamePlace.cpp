// The player's place in the online lists during play, fed through the four
// cache files (year, month, week, day) of a score set, offline. The input
// is a flags byte (bit 0 the long position text, bit 1 capitals), the
// score (4 bytes, little-endian), then the four files, each after its
// length (2 bytes, little-endian; the last file takes the rest); a length
// of 0 leaves that file out.
//
// Whatever the files hold, every range is merged within a few calls; the
// merged entries pass the entry checks, hold plain one-line names, come
// from their range's list, have no two alike (score and name) and are
// sorted, highest first; the place is where the score stands among them;
// a position text, when one is written, names a range and holds no control
// character. A violation aborts.
//
// The seeds are cache files as the lists write them, from list replies.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "EngMiscDate.h"
#include "EngMisc.h"
#include "FuzzHarness.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "ScoresInGameScores.h"
#include "ScoresMain.h"

namespace {

const EngUInt16 kVersion = 240;
const EngUInt32 kSet = 5101;
const EngInt32 kMax = 100;
const EngUInt32 kRefreshMinutes = 15;
// 12:07:00 on 2024-05-17, UTC.
const EngInt64 kNow = 1715947620;

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "FuzzInGamePlace: %s\n", what);
  abort();
}

void SetUp() {
  setenv("TZ", "UTC", 1);
  tzset();
  EngMiscSetWallClockSource([] { return kNow; });
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  PrefFolderGetSubFolder("Scores", 1);
  // Offline: the lists come from their cache files only.
  OnlineSettings settings = OnlineSettingsFromBuild();
  settings.score_base[0] = 0;
  OnlineSettingsSet(&settings);
}

std::string CacheFile(int range) {
  char name[SCORES_FILE_NAME_SIZE];
  if (!ScoresMain_GetFileName(SCORES_PROGRAM_QUOBE, kSet, static_cast<ScoresRange>(range), name, sizeof(name))) abort();
  return name;
}

// A cache file as a list writes it after taking `reply`, at the fixed now.
std::string CacheFromReply(const std::string& reply) {
  ScoresMain list;
  if (!list.Setup(SCORES_PROGRAM_TEST, kVersion, kMax, kSet, SCORES_RANGE_WEEK, nullptr, 0, kRefreshMinutes)) abort();
  list.TakeReply(reply.data(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr);
  EngMiscDateAndTime now;
  EngMiscGetCurrentDateAndTime(&now);
  return list.MakeCacheData(&now);
}

std::string Input(char flags, EngInt32 score, const std::vector<std::string>& files) {
  std::string in(1, flags);
  for (int i = 0; i < 4; i++) in.push_back(static_cast<char>((static_cast<EngUInt32>(score) >> (8 * i)) & 0xff));
  for (size_t i = 0; i < files.size(); i++) {
    if (i + 1 < files.size()) {
      in.push_back(static_cast<char>(files[i].size() & 0xff));
      in.push_back(static_cast<char>(files[i].size() >> 8));
    }
    in += files[i];
  }
  return in;
}

void MakeSeeds(const fuzz::Seeds& seeds) {
  const std::string year = CacheFromReply(
      "Y \n3000 0 0 196617 7 ANN GB - 2024-01-02 L\n2000 0 0 0 8 BOB_LEE DE txt 2024-03-04 W\n"
      "1000 0 0 0 9 CY US - 2024-05-06 M\n");
  const std::string month =
      CacheFromReply("Y \n2500 0 0 0 10 DEE FR - 2024-05-01 L\n2000 0 0 0 8 BOB_LEE DE txt 2024-03-04 W\n");
  const std::string week = CacheFromReply("Y \n1500 0 0 0 11 EVE G2 - 2024-05-15 L\n");
  const std::string day = CacheFromReply("Y \n3000 0 0 196617 7 ANN GB - 2024-01-02 L\n");
  const std::string empty = CacheFromReply("Y \n");
  seeds.Write("four-lists", Input(0, 1800, {year, month, week, day}));
  seeds.Write("four-lists-long-text", Input(1, 2200, {year, month, week, day}));
  seeds.Write("capitals-below-all", Input(2, 5, {year, empty, week, empty}));
  seeds.Write("empty-lists", Input(0, 100, {empty, empty, empty, empty}));
}

bool Plain(const char* text, size_t size) {
  for (size_t i = 0; i < size && text[i]; i++) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return false;
  }
  return memchr(text, 0, size) != nullptr;
}

void CheckPlace(const ScoresInGameScores& place, EngInt32 score) {
  const auto& merged = place.GetMergedEntries();
  const EngInt32 p = place.GetPlace();
  if (merged.empty()) {
    Require(p == SCORES_IN_GAME_PLACE_UNKNOWN, "no entries: no place");
  } else if (merged.back().score.v1 > score) {
    Require(p == SCORES_IN_GAME_PLACE_BELOW, "below every entry");
  } else {
    Require(p >= 0 && p < static_cast<EngInt32>(merged.size()), "place inside the list");
    Require(merged[static_cast<size_t>(p)].score.v1 <= score, "the place's entry is not above the score");
    Require(p == 0 || merged[static_cast<size_t>(p) - 1].score.v1 > score, "the entry before it is above");
  }
}

}  // namespace

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)
// Four files of a full list each (22 + 99 records of 88 bytes).
QUOBE_FUZZ_MAX_LEN(5 + 4 * (2 + SCORES_CACHE_HEADER_SIZE + (kMax - 1) * 88))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const char flags = static_cast<char>(data[0]);
  EngInt32 score;
  memcpy(&score, data + 1, sizeof(score));
  size_t at = 5;
  for (int range = SCORES_RANGE_YEAR; range <= SCORES_RANGE_DAY; range++) {
    size_t length = size - at;
    if (range != SCORES_RANGE_DAY) {
      length = at + 2 <= size ? static_cast<size_t>(data[at] | data[at + 1] << 8) : 0;
      at = at + 2 <= size ? at + 2 : size;
      if (length > size - at) length = size - at;
    }
    const std::string path = CacheFile(range);
    remove(path.c_str());
    if (length > 0 && !fuzz::WriteFile(path, data + at, length)) abort();
    at += length;
  }

  ScoresInGameScores place;
  place.Setup(SCORES_PROGRAM_QUOBE, kVersion, kMax, kSet, nullptr, kRefreshMinutes, (flags & 2) ? 1 : 0,
              (flags & 1) ? 1 : 0);
  // Each range: a call that reads its list, a call that merges it.
  for (int i = 0; i < 9; i++) place.CalcPlaceInOnlineScoresList(score, 0);
  for (int range = SCORES_RANGE_YEAR; range <= SCORES_RANGE_DAY; range++)
    Require(place.IsRangeDone(static_cast<ScoresRange>(range)), "every range merged");
  Require(place.GetCurrentList() == nullptr, "no list left open");

  const auto& merged = place.GetMergedEntries();
  Require(merged.size() <= 4u * kMax, "at most four lists");
  for (size_t i = 0; i < merged.size(); i++) {
    const ScoresInGameScoreListEntry& e = merged[i];
    Require(ScoresMainIsListEntryOk(&e.score), "entry checks");
    Require(Plain(e.score.name, sizeof(e.score.name)), "plain one-line name");
    Require(e.range >= SCORES_RANGE_YEAR && e.range <= SCORES_RANGE_DAY && e.index < kMax, "range and index");
    Require(i == 0 || merged[i - 1].score.v1 >= e.score.v1, "highest first");
    for (size_t j = 0; j < i; j++)
      Require(merged[j].score.v1 != e.score.v1 || strcmp(merged[j].score.name, e.score.name) != 0, "no duplicate");
  }
  CheckPlace(place, score);

  // Points come in: the place moves up through the list.
  const EngInt32 steps[] = {merged.empty() ? score : merged.back().score.v1,
                            merged.empty() ? score : merged[merged.size() / 2].score.v1,
                            merged.empty() ? score : merged.front().score.v1, 0x7fffffff};
  for (EngInt32 next : steps) {
    const char changed = place.CalcPlaceInOnlineScoresList(next, 0);
    CheckPlace(place, next);
    const char* text = place.GetPositionText();
    Require(Plain(text, SCORES_IN_GAME_TEXT_SIZE), "plain position text");
    if (changed) {
      bool named = false;
      for (int r = SCORES_RANGE_YEAR; r <= SCORES_RANGE_DAY; r++) {
        const std::string word = std::string(scores_ranges_caps_strs[r]) + " POSITION ";
        named |= strncmp(text, word.c_str(), word.size()) == 0;
      }
      Require(named, "the text names a range");
    }
  }
  return 0;
}
