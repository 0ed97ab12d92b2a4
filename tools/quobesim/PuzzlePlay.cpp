/*
 * Plays a puzzle shot by shot, ticking the rules' globals until they settle, and searches depth
 * first for angles that clear it. PuzzlePlayStart resets the rules and comes before
 * PuzzlePlayShoot, which works on whatever position the globals hold. The search snapshots a
 * position, shoots each angle from it, keeps the distinct outcomes as children and goes down into
 * the most promising first.
 */
#include "PuzzlePlay.h"

#include <algorithm>
#include <unordered_set>

#include "EngMain.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PlayState.h"
#include "Quobe.h"
#include "Simulator.h"
#include "Tick.h"

namespace {

// A shot that has not come to rest after this many ticks is taken as lost.
const int kMaxTicksPerShot = 20000;

// Set by PuzzlePlayStart and kept for the ticks after it, since PuzzlePlayShoot takes no frame
// time.
double play_frame_time = 1.0 / 60.0;

void Tick() {
  eng_main_current_time = eng_main_current_time.load() + play_frame_time;
  QuobeTick();
}

bool Lost() {
  return game_over || level_stage == LEVEL_STAGE_LIFE_LOST || level_stage == LEVEL_STAGE_GAME_OVER;
}

bool AtRest() {
  return level_stage == LEVEL_STAGE_PLAYING && num_moving_balls == 0 && num_removing_balls == 0 &&
         num_falling_balls == 0 && strategic_amount_to_roll == 0.0f && strategic_current_roll_speed == 0.0f &&
         turret_ball_scale >= 1.0f && !QuobeIsNoBall(turret_ball_type);
}

// Plays until the next shot can go, the puzzle is completed or lost.
PuzzleShot PlayToRest() {
  // The tests come before the tick, so a play already at rest uses no time, and completion is
  // looked for before loss.
  for (int t = 0; t < kMaxTicksPerShot; t++) {
    if (level_stage == LEVEL_STAGE_DONE) return PUZZLE_SHOT_COMPLETED;
    if (Lost()) return PUZZLE_SHOT_FAILED;
    if (AtRest()) return PUZZLE_SHOT_AT_REST;
    Tick();
  }
  return PUZZLE_SHOT_FAILED;
}

int ColourBalls() {
  int count = 0;
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) count += QuobeIsColour(grid[c][r].type) ? 1 : 0;
  return count;
}

// What a position is, for telling positions apart: the grid's balls, how far
// it has come down and the balls still to come.
uint64_t PositionKey() {
  uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](int value) {
    hash ^= static_cast<uint64_t>(static_cast<uint32_t>(value));
    hash *= 1099511628211ull;
  };
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) add(grid[c][r].type);
  // Cut to thousandths, so that tiny float differences need not split a position: 2.5 and 2.5004
  // both add 2500.
  add(static_cast<int>(grid_pos * 1000.0f + 0.5f));
  add(turret_ball_type);
  add(next_turret_ball_type);
  add(num_next_balls);
  return hash;
}

// The lowest grid position of a colour ball (larger is nearer the turret).
float LowestBall() {
  float lowest = 0.0f;
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++)
      if (QuobeIsColour(grid[c][r].type) && grid[c][r].y + grid_pos > lowest) lowest = grid[c][r].y + grid_pos;
  return lowest;
}

// The outcome of one shot with the state and clock to resume from, so that going deeper needs no
// replay of it.
struct Child {
  float angle;
  int colour_balls;
  float lowest;
  PlayState state;
  double time;
};

struct Search {
  const PuzzleSolveOptions* options;
  PuzzleSolveResult* result;
  // Keys of the positions already entered, shared by all depths of the search.
  std::unordered_set<uint64_t> seen;
  std::vector<float> path;
  std::vector<float> angles;

  bool Out() const { return result->shots_simulated >= options->max_shots_simulated; }

  // From the position now in the rules' globals.
  bool Solve(int shots_left) {
    if (shots_left <= 0 || Out()) return false;
    if (!seen.insert(PositionKey()).second) return false;
    result->positions++;

    PlayState here;
    PlayStateTransfer(&here, 1);
    // The engine clock is kept beside the snapshot and set back with it, so each angle starts at
    // the same time as well as from the same position.
    const double here_time = eng_main_current_time.load();
    std::vector<Child> children;
    std::unordered_set<uint64_t> child_keys;
    for (float angle : angles) {
      if (Out()) break;
      PlayStateTransfer(&here, 0);
      eng_main_current_time = here_time;
      const PuzzleShot shot = PuzzlePlayShoot(angle);
      result->shots_simulated++;
      if (shot == PUZZLE_SHOT_COMPLETED) {
        // The calls above have already pushed their angles, so this one completes the path, and
        // returning true leaves it whole.
        path.push_back(angle);
        return true;
      }
      if (shot != PUZZLE_SHOT_AT_REST) continue;
      // Neighbouring angles often lead to the same position.
      if (!child_keys.insert(PositionKey()).second || seen.count(PositionKey())) continue;
      Child child;
      child.angle = angle;
      child.colour_balls = ColourBalls();
      child.lowest = LowestBall();
      PlayStateTransfer(&child.state, 1);
      child.time = eng_main_current_time.load();
      children.push_back(std::move(child));
    }
    // Fewest balls left first, then the grid highest.
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
      if (a.colour_balls != b.colour_balls) return a.colour_balls < b.colour_balls;
      return a.lowest < b.lowest;
    });
    for (Child& child : children) {
      // The globals still hold the last angle tried or a deeper position, so this child's state
      // goes in before the recursion reads them.
      PlayStateTransfer(&child.state, 0);
      eng_main_current_time = child.time;
      path.push_back(child.angle);
      if (Solve(shots_left - 1)) return true;
      path.pop_back();
      if (Out()) break;
    }
    return false;
  }
};

}  // namespace

bool PuzzlePlayStart(const PuzzleData& data, double frame_time) {
  play_frame_time = frame_time;
  // Clamped to 0..2, so 5 becomes 2 and -1 becomes 0; other game types use 0.
  const int difficulty = data.type == GT_PUZZLE ? std::min(std::max<int>(data.difficulty, 0), 2) : 0;
  SimResetRules(data.type, difficulty, 0, frame_time, 1);
  PuzzlesTurnOff();
  // Set after SimResetRules, which puts back the rules' first state, and before QuobeNewGame
  // starts the game.
  puzzle = data;
  game_type = data.type;
  QuobeNewGame();
  // A fixed seed of the game's own, so that a play replays.
  game_seed = 1;
  return PlayToRest() == PUZZLE_SHOT_AT_REST;
}

PuzzleShot PuzzlePlayShoot(float angle) {
  // When the play is not at rest nothing is launched and the angle goes unused; merely coming to
  // rest then counts as failed.
  if (!AtRest()) return PlayToRest() == PUZZLE_SHOT_COMPLETED ? PUZZLE_SHOT_COMPLETED : PUZZLE_SHOT_FAILED;
  QuobeSetTurretRot(std::min(std::max(angle, -QUOBE_MAX_TURRET_ROT), QUOBE_MAX_TURRET_ROT), 0, 0);
  QuobeLaunchBall(0);
  if (num_moving_balls == 0) return PUZZLE_SHOT_FAILED;
  return PlayToRest();
}

bool PuzzlePlayAngles(const PuzzleData& data, const std::vector<float>& angles, double frame_time) {
  if (angles.empty() || !PuzzlePlayStart(data, frame_time)) return false;
  for (size_t i = 0; i < angles.size(); i++) {
    const PuzzleShot shot = PuzzlePlayShoot(angles[i]);
    // With three angles, completion on the second compares 2 with 3 and returns false.
    if (shot == PUZZLE_SHOT_COMPLETED) return i + 1 == angles.size();
    if (shot == PUZZLE_SHOT_FAILED) return false;
  }
  return false;
}

PuzzleSolveResult PuzzleSolve(const PuzzleData& data, const PuzzleSolveOptions& options) {
  PuzzleSolveResult result;
  const double start = SimNow();
  if (PuzzlePlayStart(data, options.frame_time)) {
    Search search;
    search.options = &options;
    search.result = &result;
    // At least two, because the spacing divides by count - 1. With 81 angles, index 40 falls on
    // angle 0.
    const int count = std::max(options.angles, 2);
    for (int i = 0; i < count; i++)
      search.angles.push_back(-QUOBE_MAX_TURRET_ROT +
                              2.0f * QUOBE_MAX_TURRET_ROT * static_cast<float>(i) / static_cast<float>(count - 1));
    // The middle angles first: straight shots are the likeliest to matter.
    std::stable_sort(search.angles.begin(), search.angles.end(),
                     [](float a, float b) { return std::abs(a) < std::abs(b); });
    // At most one shot for each ball: with 10 balls, a max_shots of 4 gives 4, while 0 or 12 gives
    // 10.
    int depth = data.num_next_balls;
    if (options.max_shots > 0 && options.max_shots < depth) depth = options.max_shots;
    result.solved = search.Solve(depth);
    if (result.solved) result.angles = search.path;
  }
  result.seconds = SimNow() - start;
  GameSeamsResetAll();
  return result;
}
