// A puzzle played shot by shot through the play rules, and the search for a
// series of turret angles that completes it.
//
// A shot is taken only once the play has come to rest (nothing in flight,
// removing or falling, the grid no longer moving, the turret ball grown),
// so the outcome of a shot depends on the angle and the position alone,
// never on when it was taken: a solution found here completes the puzzle
// again whenever its angles are played the same way. The game's colours are
// a permutation of the puzzle's (the colour mapping), which changes nothing
// about which angles complete it.
//
// These own the rules' globals while they run, like the simulator.
#ifndef QUOBESIM_PUZZLE_PLAY_H
#define QUOBESIM_PUZZLE_PLAY_H

#include <cstdint>
#include <vector>

#include "Puzzles.h"

enum PuzzleShot {
  PUZZLE_SHOT_AT_REST,    // the play came to rest: the next shot can go
  PUZZLE_SHOT_COMPLETED,  // no colour ball is left: the puzzle is done
  PUZZLE_SHOT_FAILED,     // lost (the grid reached the turret, or no ball left)
};

// Starts a Puzzle game of this puzzle (its type: built in or My Puzzles) at
// this frame time, and plays until the first shot can go. Every seam up out
// of the rules stays at its neutral default. False when the play never came
// to rest.
bool PuzzlePlayStart(const PuzzleData& data, double frame_time);

// Launches at `angle` (kept within the turret's range) and plays until the
// play comes to rest, the puzzle is completed or lost.
PuzzleShot PuzzlePlayShoot(float angle);

// Plays a whole series of angles from the start; true when the puzzle was
// completed by the last of them (and not before).
bool PuzzlePlayAngles(const PuzzleData& data, const std::vector<float>& angles, double frame_time);

struct PuzzleSolveOptions {
  int max_shots = 0;  // the depth limit; 0 or more than its balls: the puzzle's ball count
  int angles = 81;    // angles tried for each shot, spread evenly across the turret's range
  long long max_shots_simulated = 1000000;  // the search gives up after this many shots
  double frame_time = 1.0 / 60.0;
};

struct PuzzleSolveResult {
  bool solved = false;
  std::vector<float> angles;     // a solution: the angle of every shot
  long long shots_simulated = 0;
  long long positions = 0;       // distinct positions searched from
  double seconds = 0.0;
};

// A depth-limited search over turret angles, the positions each shot
// leads to tried most promising first and every position at most once.
PuzzleSolveResult PuzzleSolve(const PuzzleData& data, const PuzzleSolveOptions& options);

#endif
