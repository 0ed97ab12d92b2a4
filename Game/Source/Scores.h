// The current player's local high scores, one table per game type and
// difficulty inside the player's options, and the game's one point of
// contact with the online score lists: the list object the set-up screen
// shows, and the submission of the last local score.
//
// A finished game's score is entered into its table; the entry entered
// last is remembered (a copy and its index), so that the menus can show and
// submit it. My Puzzles games have no scores.
//
// Main thread only.
#ifndef SCORES_H
#define SCORES_H

#include "EngTypes.h"
#include "ScoresMain.h"
#include "UserInfo.h"

// The online score service: this game's program number and version.
#define SCORES_QUOBE_PROGRAM 50
#define SCORES_QUOBE_GAME_VERSION 240
// The online list object: its size and how often it is fetched again.
#define SCORES_ONLINE_MAX_SCORES 100
#define SCORES_ONLINE_REFRESH_MINUTES 15
// The submit states a table keeps: the result of the last submission of
// its last score, or, once a score is entered, whether it may reach the
// online list (its score is at least the list's known minimum) or not.
#define SCORES_SUBMIT_STATE_CAN_SUBMIT 2
#define SCORES_SUBMIT_STATE_BELOW_ONLINE_MINIMUM 3

// The place the last score was entered at (0 the top).
extern EngInt8 s_high_score_place;
// The online list object, or null.
extern ScoresMain* s_scores_main;

// The table of the game type and difficulty chosen in the options; null for
// My Puzzles ("No scores for game type %d") and a difficulty outside the
// type's range ("Bad diff value %d (%d)"), the messages only with `complain`.
GameScores* ScoresGetGameScoresForCurrentGameTypeAndDifficulty(char complain);
// Enters the finished game's score (the global `score`) into the current
// table. Every table's last score is cleared first, so a game that ends
// with 0 points leaves none; a full table takes only a score above its
// lowest, which it replaces. The table is sorted by score (highest first),
// equal scores by name; the new entry becomes the last score.
void ScoresCheckGameOverScore();
// The current table's last score when it checks out (type, difficulty,
// index and contents), with its place in `index` (-1 when none); a check
// that fails is logged and clears the table's last-score flag.
HighScore* ScoresGetLastScoreForCurrentGameTypeAndDifficulty(int* index);
// Empties every table the game uses (the last-score index is kept).
void ScoresClearAllLocalScores();
// The online score set of a game type and difficulty.
EngUInt32 ScoresGetSetNum(int type, int difficulty);
// The online form of a local entry: v4 packs the start level and the level
// reached (each + 1) when both are known.
void ScoresMakeOnlineRecord(const HighScore* entry, ScoresScore* record);

// Submits the last score online; 1 when the result counts as a
// submission. The result goes into the table's submit state, the minimum a
// refusing list reports into its online minimum. 0 without a valid last
// score ("No last score exists.") and for a user id or score of 0 ("Problem
// with score [%u,%d]").
char ScoresAddLastScore();

// ---- The online list ----------------------------------------------------------------

// A new list object for a set and range (the old one goes first), fetched
// now (`force`) or when its cache is stale; 0 when it cannot be set up.
char ScoresRefreshOnlineScores(int type, int difficulty, ScoresRange range, char force);
// Deletes the cached lists of the five ranges of a set.
void ScoresRemoveSavedFilesForAllRanges(int type, int difficulty);
char ScoresIsSetup();
// Whether the list object holds that set and range.
char ScoresIsScoresActive(int type, int difficulty, ScoresRange range);
char ScoresDoUpdate();
char ScoresIsUpdating();
EngInt32 ScoresGetNumOnlineScores();
ScoresScore* ScoresGetOnlineScoresList(char complain);
ScoresScore* ScoresGetOnlineScore(EngInt32 index, char complain);
char ScoresDeleteOnlineScore(ScoresScore* score);
// Deletes the list object (a running fetch is cancelled).
void ScoresExit();

#endif
