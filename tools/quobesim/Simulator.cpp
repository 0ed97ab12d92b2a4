#include "Simulator.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "EngMain.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PlayState.h"
#include "Quobe.h"
#include "Tick.h"
#include "UserInfo.h"

namespace {

typedef EngUInt8 GridTypes[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];

// Balls of `type` around a cell of a grid of types.
int SameNeighbours(const GridTypes& types, int column, int row, int type) {
  int count = 0;
  for (const auto& offset : touching_pieces[row & 1]) {
    const int c = column + offset[0], r = row + offset[1];
    if (QuobeIsCellOnGrid(c, r) && types[c][r] == type) count++;
  }
  return count;
}

// The landing of a shot the greedy bot tries.
struct TriedLanding {
  bool landed = false;
  int removed = 0, dropped = 0, row = -1, same_neighbours = 0;
};

// One tick of a shot of `type` in flight (the only ball in flight) over a
// grid that held `types` when it was launched (nothing but a landing changes
// the grid while a single ball flies): what its landing did, from the rules'
// landing counts before and after the tick, and how many balls of its colour
// stood around its cell.
void TickTheShot(const GridTypes& types, int type, TriedLanding* tried) {
  const TickLandingCounts before = tick_landing_counts;
  QuobeTick();
  const TickLandingCounts& after = tick_landing_counts;
  if (after.landings == before.landings) return;
  tried->landed = true;
  tried->removed = static_cast<int>(after.removed - before.removed);
  tried->dropped = static_cast<int>(after.dropped - before.dropped);
  tried->row = after.last.row;
  tried->same_neighbours = SameNeighbours(types, after.last.column, after.last.row, type);
}

bool RollInRange(float roll) { return roll >= 0.0f && roll < QUOBE_ROLL_STEPS; }

// The turret ball can go.
bool TurretReady() {
  return !game_over && !LevelsBusy() && turret_ball_scale >= 1.0f && !QuobeIsNoBall(turret_ball_type) &&
         num_moving_balls < QUOBE_MAX_MOVING_BALLS;
}

const int kGreedyAngles = 57;
// A shot still in flight after this many ticks is given up.
const int kGreedyMaxTicks = 2000;

}  // namespace

double SimNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string SimCheckOptions(const SimOptions& o) {
  if (o.game_type != GT_ARCADE && o.game_type != GT_STRATEGIC)
    return "game type " + std::to_string(o.game_type) + ": only 0 (Arcade) and 1 (Strategic) can be simulated";
  const int difficulties = QuobeGetNumDifficultiesForGameType(static_cast<GameType>(o.game_type));
  if (o.difficulty < 0 || o.difficulty >= difficulties)
    return "difficulty " + std::to_string(o.difficulty) + ": this game type has 0.." + std::to_string(difficulties - 1);
  if (o.start_level < 0 || o.start_level > 9) return "start level " + std::to_string(o.start_level) + ": 0..9";
  if (!(o.frame_time > 0.0 && o.frame_time <= 0.25)) return "frame time: above 0 and at most 0.25 seconds";
  if (o.ticks < 0 || o.levels < 0) return "ticks and levels: 0 or more";
  return "";
}

void SimResetRules(int type, int difficulty, int start_level, double frame_time, uint32_t seed) {
  // Every run starts from the rules' first state, whatever ran before it in
  // this process (balls still falling would delay the first level).
  static PlayState first_state;
  static bool first_state_taken = false;
  if (!first_state_taken) {
    PlayStateTransfer(&first_state, 1);
    first_state_taken = true;
  }
  PlayStateTransfer(&first_state, 0);

  GameSeamsResetAll();

  memset(::options.difficulty, 0, sizeof(::options.difficulty));
  ::options.difficulty[type] = static_cast<EngInt8>(difficulty);
  ::options.arcade_start_level = static_cast<EngInt8>(start_level);
  ::options.strategic_start_level = static_cast<EngInt8>(start_level);
  memset(::options.puzzle_start_level, 0, sizeof(::options.puzzle_start_level));
  ::options.sensitivity = 4;
  eng_main_window_x_widescreen_ratio = 1.0f;
  eng_main_frames_per_second = static_cast<float>(frame_time);
  eng_main_current_time = 0.0;
  memset(eng_key_down, 0, sizeof(eng_key_down));
  // Cosmetic roll phases come from the platform's generator.
  srand(seed);
}

Simulator::Simulator(const SimOptions& options)
    : options_(options), bot_random_(options.seed * 2654435761u + 12345u), next_seed_(options.seed) {
  SimResetRules(options_.game_type, options_.difficulty, options_.start_level, options_.frame_time, options_.seed);
  StartGame();
}

Simulator::~Simulator() { GameSeamsResetAll(); }

void Simulator::StartGame() {
  game_type = static_cast<GameType>(options_.game_type);
  QuobeNewGame();
  // The run's own seeds, so that a run replays: the first game takes the
  // given seed, later ones the numbers after it.
  game_seed = next_seed_ ? next_seed_ : 1;
  next_seed_ = next_seed_ * 747796405u + 2891336453u;
  result_.games++;
  level_start_tick_ = result_.ticks;
  level_start_seconds_ = result_.rules_seconds;
  previous_stage_ = level_stage;
}

float Simulator::GreedyAngle() {
  PlayState saved;
  PlayStateTransfer(&saved, 1);
  const double saved_time = eng_main_current_time.load();
  GridTypes types;
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) types[c][r] = grid[c][r].type;

  float best_angle = 0.0f;
  float best_value = -1.0e30f;
  for (int i = 0; i < kGreedyAngles; i++) {
    const float angle =
        -QUOBE_MAX_TURRET_ROT + 2.0f * QUOBE_MAX_TURRET_ROT * static_cast<float>(i) / (kGreedyAngles - 1);
    PlayStateTransfer(&saved, 0);
    eng_main_current_time = saved_time;
    QuobeSetTurretRot(angle, 0, 0);
    QuobeLaunchBall(0);
    if (num_moving_balls == 0) continue;
    const int type = static_cast<EngUInt8>(moving_balls[0].type);
    TriedLanding tried;
    for (int t = 0; t < kGreedyMaxTicks && num_moving_balls > 0 && !game_over; t++) {
      eng_main_current_time = eng_main_current_time.load() + options_.frame_time;
      TickTheShot(types, type, &tried);
    }
    if (!tried.landed) continue;
    float value = static_cast<float>(tried.removed) + 1.5f * static_cast<float>(tried.dropped) +
                  0.4f * static_cast<float>(tried.same_neighbours) - 0.05f * static_cast<float>(tried.row);
    if (level_stage == LEVEL_STAGE_DONE) value += 1000.0f;
    if (game_over || level_stage == LEVEL_STAGE_LIFE_LOST) value -= 1000.0f;
    if (value > best_value) {
      best_value = value;
      best_angle = angle;
    }
  }

  PlayStateTransfer(&saved, 0);
  eng_main_current_time = saved_time;
  return best_angle;
}

void Simulator::BotMove() {
  if (!TurretReady()) return;
  float angle;
  if (options_.bot == SIM_BOT_GREEDY) {
    if (num_moving_balls > 0) return;
    const double start = SimNow();
    angle = GreedyAngle();
    result_.bot_seconds += SimNow() - start;
  } else {
    const double unit = static_cast<double>(bot_random_.RandomUnsigned()) / 4294967296.0;
    angle = static_cast<float>((unit * 2.0 - 1.0) * QUOBE_MAX_TURRET_ROT);
  }
  QuobeSetTurretRot(angle, 0, 0);
  QuobeLaunchBall(0);
}

void Simulator::CheckState() {
  long long bad = 0;
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) bad += RollInRange(grid[c][r].roll) ? 0 : 1;
  for (int i = 0; i < num_moving_balls; i++) bad += RollInRange(moving_balls[i].roll) ? 0 : 1;
  for (int i = 0; i < num_removing_balls; i++) bad += RollInRange(removing_balls[i].roll) ? 0 : 1;
  for (int i = 0; i < num_falling_balls; i++) bad += RollInRange(falling_balls[i].roll) ? 0 : 1;
  bad += RollInRange(turret_ball_roll) ? 0 : 1;
  bad += RollInRange(grid_roll) ? 0 : 1;
  result_.rolls_out_of_range += bad;

  // A ball in flight never stands inside a ball that the grid held all
  // through the tick: every step is at most one cell pitch and is tested
  // before it is taken. (A ball landing next to another ball in flight may
  // take the cell that ball is crossing; that one then lands at once.)
  for (int i = 0; i < num_moving_balls; i++) {
    int c, r;
    if (!TickCheckMovingBallCollidingWithExistingBall(moving_balls[i].position.x, moving_balls[i].position.y, &c, &r))
      continue;
    if (occupied_before_[c][r]) result_.balls_inside_grid++;
  }
}

void Simulator::AfterTick() {
  result_.score = score;
  if (score > result_.best_score) result_.best_score = score;

  if (level_stage == LEVEL_STAGE_DONE && previous_stage_ != LEVEL_STAGE_DONE) {
    result_.levels_done++;
    result_.level_ticks.push_back(result_.ticks - level_start_tick_);
    result_.level_seconds.push_back(result_.rules_seconds - level_start_seconds_);
    level_start_tick_ = result_.ticks;
    level_start_seconds_ = result_.rules_seconds;
    if (options_.digest_trace) {
      PlayState state;
      PlayStateTransfer(&state, 1);
      fprintf(options_.digest_trace, "level done: tick %lld level %d score %d digest %016llx\n", result_.ticks, level,
              score, static_cast<unsigned long long>(PlayStateDigest(state)));
    }
    if (options_.levels > 0 && result_.levels_done >= options_.levels) finished_ = true;
  }
  previous_stage_ = level_stage;

  if (game_over && level_stage == LEVEL_STAGE_GAME_OVER) {
    result_.game_overs++;
    if (options_.digest_trace) {
      PlayState state;
      PlayStateTransfer(&state, 1);
      fprintf(options_.digest_trace, "game over: tick %lld level %d score %d digest %016llx\n", result_.ticks, level,
              score, static_cast<unsigned long long>(PlayStateDigest(state)));
    }
    if (options_.ticks == 0) {
      finished_ = true;
    } else {
      // Escape leaves the game-over stage; a new game follows.
      eng_key_down[27] = 2;
      LevelsTick();
      StartGame();
    }
  }
  if (options_.ticks > 0 && result_.ticks >= options_.ticks) finished_ = true;
}

bool Simulator::Step() {
  if (finished_) return false;
  BotMove();
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) occupied_before_[c][r] = !QuobeIsNoBall(grid[c][r].type);
  eng_main_current_time = eng_main_current_time.load() + options_.frame_time;
  const TickLandingCounts before = tick_landing_counts;
  const double start = SimNow();
  QuobeTick();
  const double seconds = SimNow() - start;
  result_.landings += tick_landing_counts.landings - before.landings;
  result_.removals += tick_landing_counts.removed - before.removed;
  result_.drops += tick_landing_counts.dropped - before.dropped;
  result_.tick_seconds.push_back(static_cast<float>(seconds));
  result_.rules_seconds += seconds;
  result_.ticks++;
  result_.game_seconds += options_.frame_time;
  CheckState();
  AfterTick();
  return !finished_;
}

void Simulator::Run() {
  while (Step()) {
  }
}

const SimResult& Simulator::Result() {
  PlayState state;
  PlayStateTransfer(&state, 1);
  result_.digest = PlayStateDigest(state);
  return result_;
}
