// Whole games played without a window: the play rules run tick by tick at a
// fixed frame time while a bot aims and launches, and the simulator counts
// what happened, checks that every roll phase stays in range and that no
// ball in flight ever stands inside a ball of the grid, and times the ticks.
//
// Bots draw from their own generator, never from the game's:
// - random: a uniform angle within the turret's range whenever the turret
//   ball is ready;
// - greedy: once no ball is in flight, tries 57 angles across the range by
//   saving the play state, playing each shot to its landing and putting the
//   state back; the shot that removes and drops the most balls (and lands
//   highest) is taken.
//
// Every seam up out of the rules stays at its neutral default; the landings
// are counted from the rules' landing counts before and after each tick.
// The simulator owns the rules' globals while it runs: one simulator at a
// time.
#ifndef QUOBESIM_SIMULATOR_H
#define QUOBESIM_SIMULATOR_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "EngRandom.h"

enum SimBot { SIM_BOT_RANDOM, SIM_BOT_GREEDY };

struct SimOptions {
  int game_type = 1;    // 0 Arcade, 1 Strategic
  int difficulty = 0;   // of that game type
  int start_level = 0;  // the start-level choice 0..9 (Arcade starts at 3 x choice)
  uint32_t seed = 1;    // the game's seed and the bot's
  double frame_time = 1.0 / 60.0;
  long long ticks = 0;  // stop after this many ticks (0: no limit); new games follow a game over
  int levels = 0;       // stop once this many levels are done (0: no limit)
  SimBot bot = SIM_BOT_RANDOM;
  // Where a digest line goes at every level done and game over (null: none).
  FILE* digest_trace = nullptr;
};

// Seconds on the steady clock.
double SimNow();

// Puts the rules' globals back to their first state, every seam up out of
// the rules at its neutral default, and sets the options, the frame time
// and the clock for a game of this type.
void SimResetRules(int type, int difficulty, int start_level, double frame_time, uint32_t seed);

// Checks the names and ranges of the options; "" when they are fine.
std::string SimCheckOptions(const SimOptions& options);

struct SimResult {
  long long ticks = 0;
  double game_seconds = 0.0;
  long long landings = 0;
  long long removals = 0;  // balls removed in groups and explosions
  long long drops = 0;     // balls that fell
  int levels_done = 0;
  int game_overs = 0;
  int games = 0;
  int score = 0;  // of the last game
  int best_score = 0;
  uint64_t digest = 0;
  // Checks: roll phases outside 0..70, balls in flight inside a ball of the grid.
  long long rolls_out_of_range = 0;
  long long balls_inside_grid = 0;
  // Timing on the steady clock (cheap enough to time a tick of a
  // microsecond; a tick during which the thread was not running counts
  // that time too): the rules' ticks (seconds each), the bot's thinking,
  // per level.
  std::vector<float> tick_seconds;
  double rules_seconds = 0.0;
  double bot_seconds = 0.0;
  std::vector<long long> level_ticks;  // ticks of each level done, from its start
  std::vector<double> level_seconds;   // the rules' time of those ticks
};

class Simulator {
 public:
  // Sets up the rules and starts the first game.
  explicit Simulator(const SimOptions& options);
  ~Simulator();

  // One tick: the bot's move, the rules' tick, counting and checks. False
  // once the run is over.
  bool Step();
  // Steps until the run is over.
  void Run();
  bool Finished() const { return finished_; }
  // The result so far (the digest of the current state).
  const SimResult& Result();

  // The bot's generator (saved and restored with the play state by tests).
  EngRandom& BotRandom() { return bot_random_; }

 private:
  void StartGame();
  void BotMove();
  float GreedyAngle();
  void CheckState();
  void AfterTick();

  SimOptions options_;
  SimResult result_;
  EngRandom bot_random_;
  uint32_t next_seed_;
  bool finished_ = false;
  long long level_start_tick_ = 0;
  double level_start_seconds_ = 0.0;
  signed char previous_stage_ = 0;
  // Which cells held a ball before the tick (22 x 14).
  bool occupied_before_[22][14] = {};
};

#endif
