// Saving a game to be resumed, resuming it, and the puzzle editor's undo.
//
// The whole play state is one fixed record of 38,552 bytes (little-endian,
// IEEE single floats, 32-bit integers unless a field says otherwise, padding
// written as zero): the grid, the turret, the balls in flight, removing and
// falling, the descent, score, lives, level and the level's amounts and
// stage, the puzzle in play with the turret's list and the test run's
// launches, and the bottom strip's layout. It goes to one file per player
// and game type in the player's folder, "Users/<name>.SavedGame<type>_0.dat",
// and a flag per game type in the player's options tells the menus that a
// saved game waits. My Puzzles games are never saved this way.
//
// A saved game is outside input: resuming checks every count, type, index,
// level, stage, slot, sound and float of the record before anything of it
// is used, and refuses the whole record when one is wrong. Files are
// written to a temporary file that is renamed over the old one, so a failed
// save keeps the previous one.
//
// The same record, kept in memory, gives the editor's test runs ten levels
// of undo.
//
// Main thread only.
#ifndef SAVE_GAME_H
#define SAVE_GAME_H

#include "EngTypes.h"

// ---- The record -------------------------------------------------------------------

#define SAVE_GAME_SIZE 38552
#define SAVE_GAME_VERSION 2.4f
// The most random draws a resume replays (a small part of a second). Play
// makes about 200 draws in 1,000 ticks, and a level starts counting again
// from 0: no session comes near this many. A game that gets past it is saved
// from a fresh seed (see SaveGameToBeResumed).
#define SAVE_GAME_MAX_RANDOM_CALLS 10000000u
#define SAVE_GAME_NUM_UNDOS 10
// Lengths of the test run's launch list and the turret's ball list.
#define SAVE_GAME_NUM_LAUNCHES 50
#define SAVE_GAME_NUM_NEXT_BALLS 50
// Path buffers of the saved-game files.
#define SAVE_GAME_PATH_SIZE 1025

// One recorded launch of the editor's test run.
struct SaveGameLaunch {
  float x, y, z;
  float angle;
  EngUInt8 recorded;
};

// The puzzle editor's share of the play state: whether the editor and its
// test run are on, the turret's own list of coming balls and the test run's
// recorded launches.
struct SaveGamePuzzleState {
  EngUInt8 creating_puzzle;
  EngUInt8 testing_mode;
  EngUInt8 use_next_balls;  // the turret takes its balls from the list
  EngInt32 num_next_balls;
  EngInt8 next_balls[SAVE_GAME_NUM_NEXT_BALLS];
  SaveGameLaunch launches[SAVE_GAME_NUM_LAUNCHES];
  EngInt32 next_launch;
};

// The play state as a record.
void SaveGameWriteRecord(EngUInt8 record[SAVE_GAME_SIZE]);
// Whether a record may be resumed; what is wrong is logged.
char SaveGameCheckRecord(const EngUInt8 record[SAVE_GAME_SIZE]);
// The play state from a record (checked before); the game sounds and the
// game-over music stop.
void SaveGameRestoreRecord(const EngUInt8 record[SAVE_GAME_SIZE]);

// ---- Files --------------------------------------------------------------------------

// What a player's saved-game file name adds to the player's name:
// ".SavedGame<type>_<slot>.dat". Null when the buffer is too small.
const char* SaveGameGetFileEnding(int type, int slot, char* buffer, int size);
// The current player's file of the chosen game type (a type of 4 or more
// is an internal error and becomes 0); 0 with no player loaded.
char SaveGameGetFileName(EngInt8 slot, char* buffer, int size);

// Saves the play state to be resumed; 0 with no player, for My Puzzles,
// for a game of another type than the chosen one, or when the file cannot
// be written (the previous file is kept). The flag is set in memory; the
// player's next save writes it. A game that has made more draws in its
// level than a resume replays first goes on from a fresh seed taken from
// its generator, with no draws made: the record then replays nothing, and
// the game saved and the game resumed draw the same numbers.
char SaveGameToBeResumed(EngInt8 slot);
// Whether the current player has a saved game of the chosen type (never for
// My Puzzles).
char DoesASavedGameExist(EngInt8 slot);
// Resumes the saved game: the flag is cleared, the record read and checked,
// the play state restored with the generator where it stood, and the pause
// screen entered. 0 when there is no file or the record is refused. The
// flag is cleared in memory only (the player's file is not written here),
// and the file stays until the game ends.
char ResumeSavedGame(EngInt8 slot);
// A game ended: the flag is cleared and the file deleted (with the undo
// points). When there was a saved game (its flag or its file), the player
// is saved first with the flag clear, so that the player's file never names
// a saved game that is gone.
void SaveGameRemoveAnyCurrentSavedGame();
// The player is being saved: a started game that is not over, of the chosen
// game type (Arcade, Strategic or Puzzle), is saved too.
void SaveGameUserBeingSaved();

// ---- Undo ---------------------------------------------------------------------------

extern EngUInt8 sg_undos[SAVE_GAME_NUM_UNDOS][SAVE_GAME_SIZE];  // 0 the newest
extern EngInt32 sg_num_undos_saved;

// No undo points.
void SaveGameResetForNewGame();
// The play state becomes the newest undo point (the eleventh is dropped).
void SaveCurrentGameForUndo();
// Back to the newest undo point; the last one stays, so undoing again
// returns to it. Nothing without one.
void RestoreGameFromUndo();

#endif
