/*
 * Builds one merged, sorted list out of four online ranges and finds the index at which the
 * current score would stand in it. The work is spread over ticks: a recalculation takes the first
 * range not yet done, starts its list, marks itself due again and returns, and a later tick merges
 * the finished list and moves on. Only one list object exists at a time, shared through
 * current_list, while range_done and merged carry the progress between calls. Setup has to come
 * before anything is calculated, and Clear makes the next recalculation begin again with the year.
 */
#include "ScoresInGameScores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"

// While a range is being fetched the next look comes at the next tick;
// the time is a fallback.
#define SIGS_FETCH_RETRY_SECONDS 5.0
// With no entries at all.
#define SIGS_EMPTY_RETRY_SECONDS 30.0

ScoresInGameScores::ScoresInGameScores()
    : set_up(0),
      program(0),
      game_version(0),
      max_scores(0),
      set(0),
      filter(nullptr),
      refresh_minutes(0),
      all_caps(0),
      long_text(0),
      update_time(0),
      due(0),
      current_list(nullptr),
      range_done(),
      place(SCORES_IN_GAME_PLACE_UNKNOWN),
      position_text(static_cast<char*>(EngMalloc(SCORES_IN_GAME_TEXT_SIZE, "ScoresInGameScores", 1))) {}

ScoresInGameScores::~ScoresInGameScores() {
  DeleteCurrentList();
  if (position_text) EngFree(position_text, 1, "ScoresInGameScores");
}

double ScoresInGameScores::Now() const { return eng_main_current_time.load(); }

void ScoresInGameScores::DeleteCurrentList() {
  // Deleting a list cancels its fetch.
  delete current_list;
  current_list = nullptr;
}

char ScoresInGameScores::Setup(ScoresProgram program_, EngUInt16 game_version_, EngInt32 max_scores_,
                               EngUInt32 set_, SCORES_FILTER_CB filter_, EngUInt32 refresh_minutes_,
                               char all_caps_, char long_text_) {
  // A list still being fetched was made with the old values, so it goes; the next recalculation
  // builds a new one from the values stored here.
  DeleteCurrentList();
  program = program_;
  game_version = game_version_;
  max_scores = max_scores_;
  set = set_;
  filter = filter_;
  refresh_minutes = refresh_minutes_;
  all_caps = all_caps_;
  long_text = long_text_;
  set_up = 1;
  return 1;
}

void ScoresInGameScores::Clear() {
  merged.clear();
  memset(range_done, 0, sizeof(range_done));
  place = SCORES_IN_GAME_PLACE_UNKNOWN;
  DeleteCurrentList();
}

void ScoresInGameScores::SetupUpdateTime(double time, char due_) {
  update_time = time;
  due = due_;
}

char ScoresInGameScores::Tick(EngInt32 score) {
  if (!set_up) return 0;
  if (!due) {
    if (!(update_time > 0 && Now() > update_time)) return 0;
    // Zeroed so that one stored time triggers a single recalculation.
    update_time = 0;
  }
  // Cleared before the calculation, not after it: the calculation may set it again to ask for
  // another tick, and that request would be lost.
  due = 0;
  return CalcPlaceInOnlineScoresList(score, 0);
}

char ScoresInGameScores::IsScoresActive(ScoresRange range) {
  if (!current_list) return 0;
  if (current_list->GetSet() != set) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return 0;
  }
  return current_list->GetRange() == range ? 1 : 0;
}

char ScoresInGameScores::RefreshOnlineScores(ScoresRange range, char force) {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  DeleteCurrentList();
  current_list = new (std::nothrow) ScoresMain();
  if (!current_list) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  if (!current_list->Setup(program, static_cast<EngUInt16>(game_version), max_scores, set, range, filter, 1,
                           refresh_minutes)) {
    DeleteCurrentList();
    return 0;
  }
  if (all_caps) current_list->UseAllCaps();
  // Without force the cache file is tried first and the server is asked only when the file is
  // missing, stale or refused.
  return force ? current_list->Update() : current_list->UpdateIfNeeded(1);
}

char ScoresInGameScores::IsUpdating() {
  if (!current_list) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // The query itself takes in a reply that has arrived, so the list is filled by this call. A
  // failed fetch, or a list filled from its cache file, also counts as no longer updating.
  return current_list->IsUpdateFinished(nullptr, nullptr) == 0 ? 1 : 0;
}

char ScoresInGameScores::CalcPlaceInOnlineScoresList(EngInt32 score, char) {
  if (!set_up) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  // With four usable cache files, tick 1 loads the year, ticks 2 to 4 each merge one range and
  // load the next, and tick 5 merges the day and reaches the place.
  for (int r = SCORES_RANGE_YEAR; r <= SCORES_RANGE_DAY; r++) {
    ScoresRange range = static_cast<ScoresRange>(r);
    if (range_done[range]) continue;
    if (!current_list || !IsScoresActive(range)) {
      DeleteCurrentList();
      RefreshOnlineScores(range, 0);
      SetupUpdateTime(Now() + SIGS_FETCH_RETRY_SECONDS, 1);
      return 0;
    }
    if (IsUpdating()) {
      SetupUpdateTime(Now() + SIGS_FETCH_RETRY_SECONDS, 1);
      return 0;
    }
    // Merge: an entry with the same score and exactly the same name as one
    // merged before is left out (the earlier range keeps it).
    EngInt32 count = current_list->GetNumScores();
    for (EngInt32 i = 0; i < count; i++) {
      ScoresScore* entry = current_list->GetScore(i);
      if (!entry) continue;
      bool seen = false;
      for (const ScoresInGameScoreListEntry& m : merged) {
        if (m.score.v1 == entry->v1 && strncmp(m.score.name, entry->name, sizeof(entry->name)) == 0) {
          seen = true;
          break;
        }
      }
      if (seen) continue;
      ScoresInGameScoreListEntry merged_entry;
      merged_entry.range = static_cast<EngUInt8>(range);
      // The index within the range's own list, kept even when entries before it were left out as
      // duplicates, because the position text is made from it.
      merged_entry.index = static_cast<EngUInt16>(i);
      merged_entry.score = *entry;
      merged.push_back(merged_entry);
    }
    // A range whose fetch failed has no entries to merge but is marked as well, so it is not asked
    // for again until Clear.
    range_done[range] = 1;
    DeleteCurrentList();
  }

  if (merged.empty()) {
    place = SCORES_IN_GAME_PLACE_UNKNOWN;
    SetupUpdateTime(Now() + SIGS_EMPTY_RETRY_SECONDS, 1);
    return 0;
  }
  // Highest score first; equal scores keep the order they were merged in.
  std::stable_sort(merged.begin(), merged.end(),
                   [](const ScoresInGameScoreListEntry& a, const ScoresInGameScoreListEntry& b) {
                     return a.score.v1 > b.score.v1;
                   });
  if (merged.back().score.v1 > score) {
    place = SCORES_IN_GAME_PLACE_BELOW;
    return 0;
  }
  // The check above ensures that the last entry is not greater than the score, so the search stops
  // inside the list. With 900, 700, 700, 400 and a score of 700 the place is 1: an equal score is
  // enough to reach an entry.
  EngInt32 new_place = 0;
  while (merged[static_cast<size_t>(new_place)].score.v1 > score) new_place++;
  if (new_place == place) return 0;
  if (place == SCORES_IN_GAME_PLACE_UNKNOWN) {
    place = new_place;
    return 0;
  }
  place = new_place;
  if (!position_text) return 0;
  const ScoresInGameScoreListEntry& at = merged[static_cast<size_t>(place)];
  // The text names the entry's own range and its position there, not the merged place: an entry at
  // merged place 5 that is first in the week list gives "WEEK POSITION 1".
  const char* word = scores_ranges_caps_strs[at.range < SCORES_NUM_RANGES ? at.range : 0];
  char name[SCORES_NAME_SIZE];
  memcpy(name, at.score.name, sizeof(name) - 1);
  name[sizeof(name) - 1] = 0;
  if (long_text)
    snprintf(position_text, SCORES_IN_GAME_TEXT_SIZE, "%s POSITION %d  -  %s  %d", word, at.index + 1, name,
             at.score.v1);
  else
    snprintf(position_text, SCORES_IN_GAME_TEXT_SIZE, "%s POSITION %d", word, at.index + 1);
  return 1;
}
