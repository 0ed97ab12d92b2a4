// The player's place in the online lists during play.
//
// One object per game: set up at the start or resumption of every game,
// ticked every frame, and asked again whenever points are added. It fetches
// the lists of the year, the month, the week and the day for the game's
// score set one after the other (cache files included), merges them into
// one list without duplicates, sorts it by score and finds where the
// current score would stand. A change of place comes with a short text for
// the play field, such as "MONTH POSITION 4".
#ifndef SCORES_IN_GAME_SCORES_H
#define SCORES_IN_GAME_SCORES_H

#include <vector>

#include "ScoresMain.h"

// Room of the position text, terminator included.
#define SCORES_IN_GAME_TEXT_SIZE 128
// Place before any is known, or when the lists hold no entry.
#define SCORES_IN_GAME_PLACE_UNKNOWN (-2)
// Place of a score below every merged entry.
#define SCORES_IN_GAME_PLACE_BELOW (-1)

struct ScoresInGameScoreListEntry {
  EngUInt8 range;   // the range whose list the entry came from (1..4)
  EngUInt16 index;  // its index in that list (0 = first)
  ScoresScore score;
};

class ScoresInGameScores {
 public:
  ScoresInGameScores();
  ~ScoresInGameScores();
  ScoresInGameScores(const ScoresInGameScores&) = delete;
  ScoresInGameScores& operator=(const ScoresInGameScores&) = delete;

  // Stores the values the lists are made with; merged entries, finished
  // ranges and the place stay until Clear. Always 1.
  char Setup(ScoresProgram program, EngUInt16 game_version, EngInt32 max_scores, EngUInt32 set,
             SCORES_FILTER_CB filter, EngUInt32 refresh_minutes, char all_caps, char long_text);
  // Forgets the merged entries, the finished ranges and the place.
  void Clear();
  // The next recalculation: at engine time `time` (0: none), or at the next
  // tick when `due` is set.
  void SetupUpdateTime(double time, char due);
  // Called every frame with the current score: recalculates when due or
  // when the update time has passed. 1 when the place changed and the
  // position text was written.
  char Tick(EngInt32 score);
  // Recalculates the place of `score` (fetching a range still missing
  // first). 1 when the place changed and the text was written; the first
  // place found after Clear is stored without a text. `flag` is not used.
  char CalcPlaceInOnlineScoresList(EngInt32 score, char flag);

  // -2 not known yet (or no entries), -1 below every entry, otherwise the
  // index in the sorted merged list.
  EngInt32 GetPlace() const { return place; }
  // "<RANGE> POSITION <n>", or with the long text
  // "<RANGE> POSITION <n>  -  <name>  <score>"; empty until a place change.
  const char* GetPositionText() const { return position_text; }
  const std::vector<ScoresInGameScoreListEntry>& GetMergedEntries() const { return merged; }
  char IsRangeDone(ScoresRange range) const { return range >= 0 && range < SCORES_NUM_RANGES ? range_done[range] : 0; }
  char IsSetup() const { return set_up; }
  double GetUpdateTime() const { return update_time; }
  char IsDue() const { return due; }
  // The list being fetched, or null.
  const ScoresMain* GetCurrentList() const { return current_list; }

 private:
  char IsScoresActive(ScoresRange range);
  char RefreshOnlineScores(ScoresRange range, char force);
  char IsUpdating();
  void DeleteCurrentList();
  double Now() const;

  char set_up;
  ScoresProgram program;
  EngUInt32 game_version;
  EngInt32 max_scores;
  EngUInt32 set;
  SCORES_FILTER_CB filter;
  EngUInt32 refresh_minutes;
  char all_caps;
  char long_text;
  double update_time;
  char due;
  ScoresMain* current_list;
  char range_done[SCORES_NUM_RANGES];
  EngInt32 place;
  char* position_text;
  std::vector<ScoresInGameScoreListEntry> merged;
};

#endif
