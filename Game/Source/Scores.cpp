/*
 * Enters a finished game's score into the high-score table of the chosen game type and difficulty,
 * and hands that score on to the online service. The tables live in the global options, so changes
 * through the returned pointers alter the player's data directly. ScoresCheckGameOverScore adds an
 * entry, sorts, and keeps a copy of it with its index;
 * ScoresGetLastScoreForCurrentGameTypeAndDifficulty checks that copy against the table before
 * ScoresAddLastScore submits it. The second half forwards calls to a single list object, which
 * ScoresRefreshOnlineScores must have created first and ScoresExit deletes.
 */
#include "Scores.h"

#include <algorithm>
#include <cstring>

#include "EngDebug.h"
#include "EngMisc.h"
#include "EngMiscDate.h"
#include "Game.h"
#include "Main.h"
#include "OnlineSettings.h"
#include "EngFile.h"
#include "Platform.h"
#include "Quobe.h"
#include "ScoresSubmit.h"
#include "User.h"
#include "MWinScreens.h"
#include "MainCC.h"
#include "OptionsCC.h"

// Stays -1 until a score is entered. A later game that enters no score leaves the old place here,
// so it does not show by itself that a last score exists.
EngInt8 s_high_score_place = -1;
ScoresMain* s_scores_main = nullptr;

namespace {

// The game set-up screen, whose buttons show the last score.
const EngUInt32 kMainScreen = 'MAIN';

// The difficulties a game type uses (none for My Puzzles and anything else).
int NumDifficulties(int type) {
  if (type < GT_ARCADE || type > GT_PUZZLE) return 0;
  return QuobeGetNumDifficultiesForGameType(static_cast<GameType>(type));
}

// Calls `f` with every table the game uses.
template <typename F>
void ForEachUsedTable(F f) {
  // The second bound keeps the index inside the row of the table even if the game reports more
  // difficulties than the options have room for.
  for (int type = 0; type < USER_NUM_GAME_TYPES; type++)
    for (int d = 0; d < NumDifficulties(type) && d < USER_NUM_DIFFICULTIES; d++) f(options.scores[type][d]);
}

// The entry index is left as it was; it means nothing while last_score_exists is 0, which readers
// have to test first.
void ClearLastScore(GameScores& table) {
  table.last_score_exists = 0;
  memset(&table.last_score, 0, sizeof(table.last_score));
}

// Whether two entries hold the same values, field by field (the bytes a
// player file stores).
bool SameEntry(const HighScore& a, const HighScore& b) {
  // Name and country are compared over their whole arrays, including bytes after the terminator.
  // That works because the last score is a byte copy of its entry, taken with newest already set
  // to 1.
  return a.game_type == b.game_type && a.difficulty == b.difficulty && memcmp(a.name, b.name, sizeof(a.name)) == 0 &&
         memcmp(a.country, b.country, sizeof(a.country)) == 0 && a.reserved_25 == b.reserved_25 &&
         a.user_id == b.user_id && a.date.year == b.date.year && a.date.month == b.date.month &&
         a.date.day == b.date.day && a.start_level == b.start_level && a.level_reached == b.level_reached &&
         a.speed == b.speed && a.reserved_39 == b.reserved_39 && a.score == b.score && a.newest == b.newest &&
         memcmp(a.reserved_45, b.reserved_45, sizeof(a.reserved_45)) == 0;
}

// Highest score first; equal scores by name in byte order.
bool Before(const HighScore& a, const HighScore& b) {
  // Two entries with equal score and name compare false both ways, so the stable sort leaves them
  // in their present order and the older one stays ahead of the one just added.
  if (a.score != b.score) return a.score > b.score;
  return strncmp(a.name, b.name, sizeof(a.name)) < 0;
}

// The start level the options give for a game type and difficulty.
EngInt8 StartLevel(int type, int difficulty) {
  switch (type) {
    case GT_ARCADE:
      return options.arcade_start_level;
    case GT_STRATEGIC:
      return options.strategic_start_level;
    case GT_PUZZLE:
      return difficulty >= 0 && difficulty < 3 ? options.puzzle_start_level[difficulty] : 0;
    default:
      return 0;
  }
}

// Expects a type that already passed the table lookup, since it indexes options.speed unchecked.
// Without a player the entry is still made, with an empty name and a user id of 0, which
// ScoresAddLastScore later refuses to submit.
void FillEntry(HighScore& entry, int type, int difficulty) {
  memset(&entry, 0, sizeof(entry));
  entry.score = score;
  const UserInfo* player = g_user && g_user->IsLoaded() ? g_user->GetInfo() : nullptr;
  if (player) {
    EngSafeStrcpy(entry.name, player->name, sizeof(entry.name));
    memcpy(entry.country, player->country, sizeof(entry.country));
    entry.country[sizeof(entry.country) - 1] = 0;
    entry.user_id = player->user_id;
  } else {
    DebugErrorAlt(ENG_FUNC, "No player");
  }
  if (entry.user_id == 0) DebugErrorAlt(ENG_FUNC, "No user id");
  entry.game_type = static_cast<EngInt8>(type);
  entry.difficulty = static_cast<EngInt8>(difficulty);
  entry.speed = options.speed[type];
  entry.start_level = StartLevel(type, difficulty);
  // Arcade records a third of the level counter, rounded down: a level of 7 is stored as 2.
  entry.level_reached = static_cast<EngInt8>(type == GT_ARCADE ? level / 3 : level);
  EngMiscDate today = {};
  EngMiscGetTodaysDate(&today);
  entry.date.year = today.year;
  entry.date.month = today.month;
  entry.date.day = today.day;
}

}  // namespace

GameScores* ScoresGetGameScoresForCurrentGameTypeAndDifficulty(char complain) {
  int type = options.chosen_type;
  int num = NumDifficulties(type);
  // Must come before options.difficulty is indexed, because a type outside the known range also
  // ends here with 0 difficulties.
  if (num == 0) {
    if (complain) DebugErrorAlt(ENG_FUNC, "No scores for game type %d", type);
    return nullptr;
  }
  int difficulty = options.difficulty[type];
  if (difficulty < 0 || difficulty >= num || difficulty >= USER_NUM_DIFFICULTIES) {
    if (complain) DebugErrorAlt(ENG_FUNC, "Bad diff value %d (%d)", difficulty, num);
    return nullptr;
  }
  return &options.scores[type][difficulty];
}

void ScoresCheckGameOverScore() {
  int type = options.chosen_type;
  // Returns ahead of the clearing below, so a My Puzzles game leaves the last scores of the other
  // types as they were.
  if (type == GT_MY_PUZZLES) return;
  ForEachUsedTable(ClearLastScore);
  if (score == 0) return;
  GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(1);
  if (!table) return;
  // A count out of range would index past the entries, so such a table is treated as empty and its
  // old entries are given up.
  if (table->count < 0 || table->count > GAME_SCORES_MAX_ENTRIES) table->count = 0;

  int place;
  if (table->count == GAME_SCORES_MAX_ENTRIES) {
    // A tie with the lowest score does not get in: with 300 at the bottom, 300 is turned away and
    // 301 replaces it. This relies on the table being sorted already.
    if (score <= table->entries[GAME_SCORES_MAX_ENTRIES - 1].score) return;
    place = GAME_SCORES_MAX_ENTRIES - 1;
  } else {
    place = table->count++;
  }
  FillEntry(table->entries[place], type, options.difficulty[type]);
  // The flag is cleared in the whole array and set on one entry, because the sort moves the entry
  // and the loop after it finds its new place by this flag.
  for (HighScore& entry : table->entries) entry.newest = 0;
  table->entries[place].newest = 1;
  std::stable_sort(table->entries, table->entries + table->count, Before);

  for (int i = 0; i < table->count; i++) {
    if (!table->entries[i].newest) continue;
    table->last_score_exists = 1;
    // Copied only after the sort, so that copy and index describe the same final position, as the
    // later check requires.
    memcpy(&table->last_score, &table->entries[i], sizeof(HighScore));
    table->last_score_entry_num = i;
    s_high_score_place = static_cast<EngInt8>(i);
    break;
  }
  // A minimum of 0 counts as not known and lets every score through. With a minimum of 1000, a
  // score of 999 is below it and 1000 can be submitted.
  table->submit_state = table->online_minimum == 0 || score >= table->online_minimum
                            ? SCORES_SUBMIT_STATE_CAN_SUBMIT
                            : SCORES_SUBMIT_STATE_BELOW_ONLINE_MINIMUM;
  ForEachUsedTable([table](GameScores& other) {
    if (&other != table) ClearLastScore(other);
  });
  // Kept at once: a session ended by a crash or a kill keeps its scores.
  GameSaveUserWithoutGame(0);

  MWinScreens* screens = GameGetScreens();
  if (screens && screens->GetCurrentScreen() == kMainScreen) MainGameTypeCB();
  // A build without a score server neither asks nor submits; the question
  // stays unasked in the player's file for a build with one.
  if (!OnlineSettingsGetScoreBase()) return;
  // The first score to get this far only raises the question; this function starts a submission
  // itself only for later scores, and only when auto_submit is 1.
  if (!options.auto_submit_asked) {
    options.auto_submit_asked = 1;
    OptionsAutoSubmitCB();
  } else if (options.auto_submit == 1) {
    MainControlSubmitLastHighScore();
  }
}

HighScore* ScoresGetLastScoreForCurrentGameTypeAndDifficulty(int* index) {
  if (index) *index = -1;
  GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(0);
  if (!table || !table->last_score_exists) return nullptr;
  const HighScore& copy = table->last_score;
  int type = options.chosen_type, difficulty = options.difficulty[type];
  const char* problem = nullptr;
  if (copy.game_type != type) {
    DebugErrorAlt(ENG_FUNC, "Game type problem [%d != %d]", copy.game_type, type);
    problem = "type";
  } else if (copy.difficulty != difficulty) {
    DebugErrorAlt(ENG_FUNC, "Difficulty problem [%d != %d]", copy.difficulty, difficulty);
    problem = "difficulty";
  } else if (table->last_score_entry_num < 0 || table->last_score_entry_num >= table->count ||
             table->count > GAME_SCORES_MAX_ENTRIES) {
    DebugErrorAlt(ENG_FUNC, "last_score_entry_num problem (%d,%d)", table->last_score_entry_num, table->count);
    problem = "index";
  } else if (!SameEntry(table->entries[table->last_score_entry_num], copy)) {
    // Reached only once the index has been found in range, so the order of these tests matters:
    // the contents test indexes the entries with it.
    DebugErrorAlt(ENG_FUNC, "contents problem");
    problem = "contents";
  }
  if (problem) {
    // With the flag cleared, the next call returns null at the top, so the same mismatch is not
    // logged again.
    table->last_score_exists = 0;
    return nullptr;
  }
  if (index) *index = table->last_score_entry_num;
  // Points at the copy inside the options, not at the table entry; clearing the last score zeroes
  // what the caller holds.
  return &table->last_score;
}

// Entries are not wiped, as a count of 0 is enough to hide them. The known online minimum is kept,
// and nothing is written to disk here.
void ScoresClearAllLocalScores() {
  ForEachUsedTable([](GameScores& table) {
    table.count = 0;
    table.submit_state = 0;
    ClearLastScore(table);
  });
}

EngUInt32 ScoresGetSetNum(int type, int difficulty) {
  // Type 1 with difficulty 2 gives 1000 + 200 + 5100 = 6300. Numbers stay distinct as long as
  // difficulty is between 0 and 9.
  return static_cast<EngUInt32>(type * 1000 + difficulty * 100 + 5100);
}

void ScoresMakeOnlineRecord(const HighScore* entry, ScoresScore* record) {
  memset(record, 0, sizeof(*record));
  if (!entry) return;
  record->v1 = entry->score;
  // Adding 1 to each half keeps a real level 0 apart from an unknown one, which leaves v4 at 0.
  // Start level 2 and level reached 9 give (3 << 16) + 10 = 196618.
  if (entry->start_level >= 0 && entry->level_reached >= 0)
    record->v4 = (static_cast<EngUInt32>(entry->start_level + 1) << 16) + static_cast<EngUInt32>(entry->level_reached + 1);
  record->date.year = entry->date.year;
  record->date.month = entry->date.month;
  record->date.day = entry->date.day;
  record->uid = entry->user_id;
  // The entry's name field is the shorter: nothing past it is read.
  static_assert(sizeof(entry->name) <= sizeof(record->name), "a local name fits an online one");
  EngSafeStrcpy(record->name, entry->name, sizeof(entry->name));
  memcpy(record->country, entry->country, sizeof(record->country));
  record->country[sizeof(record->country) - 1] = 0;
  record->platform = PlatformGetCurrentPlatform(0);
}

char ScoresAddLastScore() {
  HighScore* last = ScoresGetLastScoreForCurrentGameTypeAndDifficulty(nullptr);
  if (!last) {
    DebugErrorAlt(ENG_FUNC, "No last score exists.");
    return 0;
  }
  if (last->user_id == 0 || last->score == 0) {
    DebugErrorAlt(ENG_FUNC, "Problem with score [%u,%d]", static_cast<unsigned>(last->user_id), last->score);
    return 0;
  }
  // Cannot be null here, since the last score was just found through the same lookup with the same
  // options.
  GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(1);
  ScoresScore record;
  ScoresMakeOnlineRecord(last, &record);
  // The online minimum is passed by address, so a value reported back is what the next finished
  // game in this table is compared with.
  ScoresSubmitResult result = ScoresSubmitScore(SCORES_QUOBE_PROGRAM, SCORES_QUOBE_GAME_VERSION,
                                                ScoresGetSetNum(last->game_type, last->difficulty), &record,
                                                GameGetMWin(), &table->online_minimum);
  table->submit_state = static_cast<EngInt8>(result);
  return ScoresSubmitIsSubmitResultCodeASubmission(result);
}

// ---- The online list ----------------------------------------------------------------

namespace {

// The list object, or null after reporting that there is none.
ScoresMain* List(char complain, DebugStandardErrorNumber code = 'NSTP') {
  if (!s_scores_main && complain) DebugStandardError("Scores", code);
  return s_scores_main;
}

}  // namespace

// The old list object is deleted even when the new one fails, so pointers to it must not be kept
// across this call. A result of 1 means the list was set up, not that scores have arrived: the
// outcome of the update is not looked at.
char ScoresRefreshOnlineScores(int type, int difficulty, ScoresRange range, char force) {
  ScoresExit();
  s_scores_main = new ScoresMain();
  if (!s_scores_main->Setup(SCORES_QUOBE_PROGRAM, SCORES_QUOBE_GAME_VERSION, SCORES_ONLINE_MAX_SCORES,
                            ScoresGetSetNum(type, difficulty), range, nullptr, 1, SCORES_ONLINE_REFRESH_MINUTES)) {
    ScoresExit();
    return 0;
  }
  s_scores_main->UseAllCaps();
  if (force) {
    s_scores_main->Update();
  } else {
    s_scores_main->UpdateIfNeeded(1);
  }
  return 1;
}

// Works on the cache files only; a list object already in memory keeps what it holds. A range
// whose file name cannot be built is skipped and the others still go.
void ScoresRemoveSavedFilesForAllRanges(int type, int difficulty) {
  for (int range = 0; range < SCORES_NUM_RANGES; range++) {
    char path[SCORES_FILE_NAME_SIZE];
    if (!ScoresMain_GetFileName(SCORES_QUOBE_PROGRAM, ScoresGetSetNum(type, difficulty),
                                static_cast<ScoresRange>(range), path, sizeof(path)))
      continue;
    if (EngFileExists(path, 0)) EngFileDelete(path, 1);
  }
}

char ScoresIsSetup() {
  ScoresMain* list = List(1);
  return list ? list->IsSetup() : 0;
}

// Having no list object is reported as an error here as well as answered with 0.
char ScoresIsScoresActive(int type, int difficulty, ScoresRange range) {
  ScoresMain* list = List(1);
  return list && list->GetSet() == ScoresGetSetNum(type, difficulty) && list->GetRange() == range ? 1 : 0;
}

char ScoresDoUpdate() {
  ScoresMain* list = List(1);
  return list ? list->Update() : 0;
}

char ScoresIsUpdating() {
  ScoresMain* list = List(1);
  return list ? list->IsUpdating() : 0;
}

EngInt32 ScoresGetNumOnlineScores() {
  ScoresMain* list = List(1);
  return list ? list->GetNumScores() : 0;
}

ScoresScore* ScoresGetOnlineScoresList(char complain) {
  ScoresMain* list = List(complain);
  return list ? list->GetScoresList(complain) : nullptr;
}

// The complain flag covers only a missing list object; it is not passed on to the lookup of the
// index.
ScoresScore* ScoresGetOnlineScore(EngInt32 index, char complain) {
  ScoresMain* list = List(complain);
  return list ? list->GetScore(index) : nullptr;
}

// The parameter hides the global score of the running game inside this function.
char ScoresDeleteOnlineScore(ScoresScore* score) {
  ScoresMain* list = List(1, 'BAPA');
  return list ? list->DeleteScore(score) : 0;
}

void ScoresExit() {
  delete s_scores_main;
  // Resetting the pointer makes a second call harmless and lets List recognise that there is no
  // object.
  s_scores_main = nullptr;
}
