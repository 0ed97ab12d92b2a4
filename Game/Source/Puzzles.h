// The puzzle being played, edited or sent: one record, `puzzle`. A puzzle
// fixes the grid's width, its colours, the start layout, the fixed sequence
// of balls the turret receives and how far the grid moves for each landing,
// removal and drop. The saved game stores the record whole, so its layout is
// fixed (404 bytes).
//
// Main thread only.
#ifndef PUZZLES_H
#define PUZZLES_H

#include <cstddef>

#include "EngTypes.h"
#include "Quobe.h"

#define PUZZLE_NAME_SIZE 16
#define PUZZLE_MAX_NEXT_BALLS 50
// A puzzle's amounts run 0..29 (tenths of a ball radius).
#define PUZZLE_MAX_AMOUNT 29

struct PuzzleData {
  char name[PUZZLE_NAME_SIZE];                        // 1 to 15 characters, the base name of its file
  GameType type;                                      // GT_PUZZLE (built in) or GT_MY_PUZZLES
  EngInt32 num_next_balls;                            // valid entries of next_balls_types, 0..50
  EngInt8 next_balls_types[PUZZLE_MAX_NEXT_BALLS];    // the turret's balls in order
  EngInt32 width;                                     // grid width with the two empty border columns, 7..22
  EngInt32 num_ball_types;                            // colours in use, 1..10
  EngInt8 difficulty;                                 // built in: the difficulty list it belongs to, 0..2
  EngInt32 level;                                     // built in: sort key inside its list; My Puzzles: suggested level
  EngInt8 cells[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];  // start layout, column-major; -1 empty
  EngInt8 move_down_amount;                           // advance per landing
  EngInt8 remove_up_amount;                           // climb-back per removal
  EngInt8 fall_up_amount;                             // climb-back per dropped ball
  EngInt8 arcade_land_up_amount;                      // stored, not used in play
};

static_assert(sizeof(PuzzleData) == 404, "PuzzleData is 404 bytes");
static_assert(offsetof(PuzzleData, type) == 16, "");
static_assert(offsetof(PuzzleData, num_next_balls) == 20, "");
static_assert(offsetof(PuzzleData, next_balls_types) == 24, "");
static_assert(offsetof(PuzzleData, width) == 76, "");
static_assert(offsetof(PuzzleData, num_ball_types) == 80, "");
static_assert(offsetof(PuzzleData, difficulty) == 84, "");
static_assert(offsetof(PuzzleData, level) == 88, "");
static_assert(offsetof(PuzzleData, cells) == 92, "");
static_assert(offsetof(PuzzleData, move_down_amount) == 400, "");
static_assert(offsetof(PuzzleData, arcade_land_up_amount) == 403, "");

// The current puzzle.
extern PuzzleData puzzle;

#endif
