// The player record and the player's options.
//
// A player profile is one fixed record, `UserInfo`, written to the player's
// file as one block of 195,164 bytes (little-endian, no header besides its
// own fields). It holds the player's identity and the whole game
// configuration, the `UserOptions` block, which in turn holds the local
// high-score tables. The game works on one global copy of the current
// player's options, `options`: it is copied out of the record after a load
// and back into the record before a save.
//
// Padding bytes are named fields (except the two at the end of a date), so
// the layout is plain to see and a zeroed record stays zero where nothing
// is stored. The offsets are checked at compile time below.
#ifndef USER_INFO_H
#define USER_INFO_H

#include <cstddef>

#include "EngMiscDate.h"
#include "EngTypes.h"

class Game;

// ---- Sizes --------------------------------------------------------------------------

// Game types with a score table (Arcade, Strategic, Puzzle, My Puzzles) and
// the difficulties per type that the tables make room for.
#define USER_NUM_GAME_TYPES 4
#define USER_NUM_DIFFICULTIES 10
// Entries of one local high-score table.
#define GAME_SCORES_MAX_ENTRIES 100

#define HIGH_SCORE_NAME_SIZE 20
#define HIGH_SCORE_COUNTRY_SIZE 3
#define USER_OPTIONS_MY_PUZZLE_NAME_SIZE 15
#define USER_OPTIONS_SEND_NAME_SIZE 50
#define USER_OPTIONS_SEND_EMAIL_SIZE 50
#define USER_INFO_COUNTRY_SIZE 3
#define USER_INFO_NAME_SIZE 20
#define USER_INFO_GAME_VERSION_SIZE 10

// The options block's own version; another value found after a load means
// the defaults.
#define USER_OPTIONS_VERSION 2200

// ---- One high score (48 bytes) ------------------------------------------------------

struct HighScore {
  EngInt8 game_type;                         // 0: game type 0..2
  EngInt8 difficulty;                        // 1: difficulty of that type
  char name[HIGH_SCORE_NAME_SIZE];           // 2: the player's name
  char country[HIGH_SCORE_COUNTRY_SIZE];     // 22: the player's country code
  EngUInt8 reserved_25;                      // 25
  EngUInt16 user_id;                         // 26: the player's id
  EngMiscDate date;                          // 28: the day it was entered (year, month, day, 2 padding)
  EngInt8 start_level;                       // 36: the start level chosen in the options
  EngInt8 level_reached;                     // 37: Arcade: the level / 3; others: the level
  EngInt8 speed;                             // 38: the speed option of that game type
  EngUInt8 reserved_39;                      // 39
  EngInt32 score;                            // 40
  EngUInt8 newest;                           // 44: 1 on the entry entered last
  EngUInt8 reserved_45[3];                   // 45
};

// ---- One local high-score table (4,868 bytes) ---------------------------------------

struct GameScores {
  EngInt32 count;                              // 0: valid entries, 0..100
  HighScore entries[GAME_SCORES_MAX_ENTRIES];  // 4: valid entries first, highest score first
  EngUInt8 last_score_exists;                  // 4804: 1 while last_score describes a valid entry
  EngUInt8 reserved_4805[3];                   // 4805
  HighScore last_score;                        // 4808: copy of the entry entered last
  EngInt32 last_score_entry_num;               // 4856: index of that entry in the table
  EngInt8 submit_state;                        // 4860: result of the last submission of it
  EngUInt8 reserved_4861[3];                   // 4861
  EngInt32 online_minimum;                     // 4864: lowest score the online list took; 0 unknown
};

// ---- The player's options (195,012 bytes) -------------------------------------------

struct UserOptions {
  EngUInt32 version;                                   // 0: USER_OPTIONS_VERSION
  EngInt8 chosen_type;                                 // 4: 0 Arcade, 1 Strategic, 2 Puzzle, 3 My Puzzles
  EngUInt8 play_type;                                  // 5: 0 Arcade, 1 the others (set when a game starts)
  EngInt8 difficulty[4];                               // 6: per game type (Puzzle: 0..2)
  EngInt8 arcade_start_level;                          // 10: choice 0..9; a game starts at level 3 x choice
  EngInt8 puzzle_start_level[3];                       // 11: per puzzle difficulty
  EngInt8 speed[4];                                    // 14: per game type
  char my_puzzle_name[USER_OPTIONS_MY_PUZZLE_NAME_SIZE];  // 18: selected puzzle of My Puzzles
  EngUInt8 saved_game[4];                              // 33: 1 when a saved game of that type waits
  EngInt8 game_effects;                                // 37: effects during play 0..3
  EngInt8 menu_effects;                                // 38: effects in the menus 0..3
  EngInt8 power;                                       // 39: processing-power choice 0..3 (kept only)
  EngInt8 sensitivity;                                 // 40: turret sensitivity index 0..9
  EngUInt8 reserved_41[3];                             // 41
  EngInt8 sound_volume;                                // 44: 0..10
  EngInt8 play_music_volume;                           // 45: 0..10
  EngInt8 menu_music_volume;                           // 46: 0..10
  EngUInt8 reserved_47;                                // 47
  EngInt32 music_position;                             // 48: play music position in thousandths
  EngInt8 game_over_music_volume;                      // 52: 0..10
  EngUInt8 reserved_53[3];                             // 53
  GameScores scores[USER_NUM_GAME_TYPES][USER_NUM_DIFFICULTIES];  // 56: by game type and difficulty
  EngUInt8 auto_submit_asked;                          // 194,776: 1 once asked about automatic submission
  EngInt8 auto_submit;                                 // 194,777: -1 ask, 0 no, 1 yes
  EngUInt8 online_scores;                              // 194,778: score box shows online (1) or local (0)
  EngInt8 scores_range;                                // 194,779: online score range 1..4
  char send_name[USER_OPTIONS_SEND_NAME_SIZE];         // 194,780: sender name for sending a puzzle
  char send_email[USER_OPTIONS_SEND_EMAIL_SIZE];       // 194,830: sender e-mail address
  EngUInt8 always_load;                                // 194,880: 1 loads this player at start
  EngUInt8 reserved_194881;                            // 194,881
  EngInt8 online_position;                             // 194,882: 0 with the score, 1 place only, 2 hidden
  EngUInt8 reserved_194883;                            // 194,883
  EngInt16 ad_num;                                     // 194,884: current row of the other-games pages
  EngUInt8 reserved_194886[60];                        // 194,886
  EngInt8 strategic_start_level;                       // 194,946: Strategic starting-level choice 0..9
  EngUInt8 reserved_194947[65];                        // 194,947
};

// ---- The player record (195,164 bytes) ----------------------------------------------

struct UserInfo {
  float file_version;                          // 0: MainGetUserFileVersion (2.2)
  EngUInt16 user_id;                           // 4: 1..30,000, drawn at creation
  EngUInt8 reserved_6[2];                      // 6
  UserOptions options;                         // 8
  EngUInt8 reserved_195020[4];                 // 195,020
  EngUInt32 load_count;                        // 195,024: times created or loaded
  char country[USER_INFO_COUNTRY_SIZE];        // 195,028: two capitals or "??", NUL
  char name[USER_INFO_NAME_SIZE];              // 195,031: at most 19 characters, NUL
  EngUInt8 reserved_195051[2];                 // 195,051
  char game_version[USER_INFO_GAME_VERSION_SIZE];  // 195,053: round(game version x 1000) as text
  EngUInt8 reserved_195063[101];               // 195,063
};

// ---- Layout checks ------------------------------------------------------------------

static_assert(sizeof(HighScore) == 48, "HighScore is 48 bytes");
static_assert(offsetof(HighScore, difficulty) == 1, "");
static_assert(offsetof(HighScore, name) == 2, "");
static_assert(offsetof(HighScore, country) == 22, "");
static_assert(offsetof(HighScore, user_id) == 26, "");
static_assert(offsetof(HighScore, date) == 28, "");
static_assert(sizeof(EngMiscDate) == 8, "a date is year, month, day and two padding bytes");
static_assert(offsetof(HighScore, start_level) == 36, "");
static_assert(offsetof(HighScore, level_reached) == 37, "");
static_assert(offsetof(HighScore, speed) == 38, "");
static_assert(offsetof(HighScore, score) == 40, "");
static_assert(offsetof(HighScore, newest) == 44, "");

static_assert(sizeof(GameScores) == 4868, "GameScores is 4,868 bytes");
static_assert(offsetof(GameScores, entries) == 4, "");
static_assert(offsetof(GameScores, last_score_exists) == 4804, "");
static_assert(offsetof(GameScores, last_score) == 4808, "");
static_assert(offsetof(GameScores, last_score_entry_num) == 4856, "");
static_assert(offsetof(GameScores, submit_state) == 4860, "");
static_assert(offsetof(GameScores, online_minimum) == 4864, "");

static_assert(sizeof(UserOptions) == 195012, "UserOptions is 195,012 bytes");
static_assert(offsetof(UserOptions, chosen_type) == 4, "");
static_assert(offsetof(UserOptions, play_type) == 5, "");
static_assert(offsetof(UserOptions, difficulty) == 6, "");
static_assert(offsetof(UserOptions, arcade_start_level) == 10, "");
static_assert(offsetof(UserOptions, puzzle_start_level) == 11, "");
static_assert(offsetof(UserOptions, speed) == 14, "");
static_assert(offsetof(UserOptions, my_puzzle_name) == 18, "");
static_assert(offsetof(UserOptions, saved_game) == 33, "");
static_assert(offsetof(UserOptions, game_effects) == 37, "");
static_assert(offsetof(UserOptions, menu_effects) == 38, "");
static_assert(offsetof(UserOptions, power) == 39, "");
static_assert(offsetof(UserOptions, sensitivity) == 40, "");
static_assert(offsetof(UserOptions, sound_volume) == 44, "");
static_assert(offsetof(UserOptions, play_music_volume) == 45, "");
static_assert(offsetof(UserOptions, menu_music_volume) == 46, "");
static_assert(offsetof(UserOptions, music_position) == 48, "");
static_assert(offsetof(UserOptions, game_over_music_volume) == 52, "");
static_assert(offsetof(UserOptions, scores) == 56, "");
static_assert(offsetof(UserOptions, auto_submit_asked) == 194776, "");
static_assert(offsetof(UserOptions, auto_submit) == 194777, "");
static_assert(offsetof(UserOptions, online_scores) == 194778, "");
static_assert(offsetof(UserOptions, scores_range) == 194779, "");
static_assert(offsetof(UserOptions, send_name) == 194780, "");
static_assert(offsetof(UserOptions, send_email) == 194830, "");
static_assert(offsetof(UserOptions, always_load) == 194880, "");
static_assert(offsetof(UserOptions, online_position) == 194882, "");
static_assert(offsetof(UserOptions, ad_num) == 194884, "");
static_assert(offsetof(UserOptions, strategic_start_level) == 194946, "");

static_assert(sizeof(UserInfo) == 195164, "UserInfo is 195,164 bytes");
static_assert(offsetof(UserInfo, user_id) == 4, "");
static_assert(offsetof(UserInfo, options) == 8, "");
static_assert(offsetof(UserInfo, load_count) == 195024, "");
static_assert(offsetof(UserInfo, country) == 195028, "");
static_assert(offsetof(UserInfo, name) == 195031, "");
static_assert(offsetof(UserInfo, game_version) == 195053, "");

// ---- The current player's options ---------------------------------------------------

// The options of the current player (the defaults from the program's start
// until a player is taken over). Every part of the game reads and writes the player's choices here.
extern UserOptions options;

// Zeroes the block and writes the defaults of every option; a null block is
// refused ('BAPA').
void UserInfoSetDefaultOptions(UserOptions* block);

// Setting a record's defaults: its counter becomes 0 and the defaults are
// written both into `options` and into the record's options; a null record
// only sets `options`.
void UserInfoSetDefaultOptionsCB(Game* game, UserInfo* record);

// Start-up, once the player-profile module has its settings: `options`
// gets the defaults, then the last player's options are taken over when
// that player's file loads (through the player files' seam).
void UserInfoGameBeingInitialised();

// ---- The record in a player file ----------------------------------------------------

// Bytes of the record as stored.
#define USER_INFO_FILE_SIZE 195164
// The record's own version (the player file's version), compared exactly.
#define USER_INFO_FILE_VERSION 2.2f

// The record as the file's bytes and back, field by field at the offsets
// above, little-endian. Only the two padding bytes at the end of each date
// are not kept: they are written as zero and skipped when read.
void UserInfoEncode(const UserInfo* record, EngUInt8 bytes[USER_INFO_FILE_SIZE]);
void UserInfoDecode(const EngUInt8 bytes[USER_INFO_FILE_SIZE], UserInfo* record);

// Puts right what a damaged or foreign record could hold, keeping the
// layout: every text ends inside its field; every option with a range is
// kept in it or set to its default; score-table counts are kept to 0..100
// and a table whose last index lies outside its entries loses its
// last-score flag.
void UserInfoPutRightLoadedRecord(UserInfo* record);

// ---- Hooks around the player-profile object -----------------------------------------
// `record` is the current player's record; null is refused ('BAPA').

// After a player was created or loaded: the record's options become
// `options`; an options block of another version than
// USER_OPTIONS_VERSION is logged ("V%d not %d") and replaced by the
// defaults, in `options` and in the record.
void UserInfoAfterUserCreatedOrLoaded(UserInfo* record, char created, char flag);
// Before the player is saved: the record's own always-load flag goes into
// `options` first, then `options` into the record, so that flag changes only
// through the player-profile object.
void UserInfoUserBeingSaved(UserInfo* record);
// A new player was saved for the first time: logs ".".
void UserInfoNewUserJustSavedCB();

#endif
