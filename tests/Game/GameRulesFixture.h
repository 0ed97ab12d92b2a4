// The play rules' tests: the rules' own modules (grid, turret, tick,
// landing, levels, puzzles, saved games) run for real; a recording fake
// stands behind every call the rules make up into the game (menus, sounds,
// effects, frame), with answers the tests choose; the toolkit's on-state
// comes through the engine's toolkit hooks; a window's cursor warps are
// recorded, and reported to the mouse handler at once as the platform's
// are; a player's saved games go to the test program's data folder; and a
// level is set up in a known state.
#ifndef GAME_RULES_FIXTURE_H
#define GAME_RULES_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EngWindow.h"
#include "Quobe.h"
#include "Tick.h"

// A removal or explosion burst the rules started.
struct EffectCall {
  std::string kind;  // "remove" or "explosion"
  Vector3d centre;
  Vector3d scale;
  float colour[3];
};

// What the fakes answer and what they saw.
struct FakeGame {
  std::vector<std::string> calls;
  std::vector<std::string> warps;  // "x,y" in window pixels
  // The deepest nesting of warps reported from inside a warp; the stand-in
  // stops reporting past a bound (where the platform's stack would run out).
  int deepest_warp = 0;

  char toolkit_on = 0;
  char fading = 0;
  // Whether the player's saved game existed when the menus were last
  // entered (-1: they were not entered).
  int saved_game_at_menus = -1;
  // The toolkit comes on with the landing's sound (as a popup of the menus
  // may come during a landing).
  char landing_sound_turns_toolkit_on = 0;
  int next_effect_slot = 0;
  std::vector<Vector3d*> effect_positions;  // what the last updates pointed at
  std::vector<EffectCall> effects;
  // Pool places handed out by the removal and falling sounds (five each,
  // -1 when full, as the sound module does).
  int remove_sounds_used = 0;
  int falling_sounds_used = 0;
};

extern FakeGame fake;

// Number of recorded calls equal to `call`.
int CallCount(const std::string& call);
// Index of the first recorded call equal to `call`, -1 when absent.
int CallIndex(const std::string& call);

// The saved game of the chosen game type of the tests' player, and whether
// it is there.
std::string SavedGameFile();
bool SavedGameExists();

// The mt19937 that game_random must equal for the same seed.
struct ReferenceDraws {
  explicit ReferenceDraws(unsigned seed) : mt(seed) {}
  unsigned Next() {
    count++;
    return static_cast<unsigned>(mt());
  }
  std::mt19937 mt;
  unsigned count = 0;
};

class GameRulesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A level of `playable_width` columns with `rows` random rows and
  // `colours` colours, seeded with `seed` (the grid's draws included).
  void StartLevel(int playable_width, int rows, int colours, EngUInt32 seed = 7);
  // Every cell empty.
  void ClearGrid();
  void Put(int column, int row, EngUInt8 type) { grid[column][row].type = type; }
  // Fills rows first..last of the inner columns with colour `type`.
  void FillRows(int first, int last, EngUInt8 type);
  // Sets the engine's frame time (the tick copies it into the game's).
  void SetFrameTime(float seconds);
  // A grown turret ball of `type` at `angle`.
  void ReadyTurret(float angle, EngInt8 type = 0);
  // Launches (through the space key's path) and runs ticks until the ball
  // has left the flight or `max_ticks` passed; true when it landed (its cell
  // is then tick_landing_counts.last).
  bool LaunchAndFly(float angle, int max_ticks = 4000);
  // A window of this size whose cursor warps are recorded.
  void OpenWindow(int width, int height, char windowed);

  std::unique_ptr<EngWindow> window_;
};

#endif
