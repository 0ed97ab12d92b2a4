// The play tick at its worst, against the 16.7 ms frame: 50 balls in flight
// over a 20-column grid, one of them landing this tick in the top row:
// - a full grid of 13 rows whose top row the landing removes, so that the
//   240 balls below it all fall;
// - a snake of 127 balls winding down the grid in runs that lead right to
//   left, against the order in which the hanging test spreads, so that it
//   needs a pass per ball of those runs, while a group elsewhere goes;
// - a wildcard landing on a full grid of colour stripes hanging between
//   columns of wildcards from a top row of wildcards, so that each of the
//   ten colours' groups takes in all 140 wildcards.
// Each tick is timed on the thread's CPU clock from the same state 201
// times. Prints the figures; checks nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRules.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngMain.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PlayState.h"
#include "Quobe.h"
#include "Tick.h"

namespace {

const double kFrameMs = 1000.0 / 60.0;
const int kTarget = 10;  // the top-row cell the landing takes

void SetUpLevel() {
  GameSeamsResetAll();
  level_stage = LEVEL_STAGE_PLAYING;
  l_score_falling_ball = 100;
  l_score_removing_balls = 10;
  bench::StartWideLevel(13);
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) grid[c][r].type = BALL_NONE;
}

// Ball 0 stands in the empty top-row cell kTarget and lands there this
// tick; the other 49 fly up in free space below the grid.
void PlaceBalls(EngInt8 landing_type) {
  bench::PlaceFlyingBalls(0.78f);
  moving_balls[0].position.x = grid[kTarget][0].x;
  moving_balls[0].position.y = grid[kTarget][0].y;
  moving_balls[0].type = landing_type;
  turret_ball_type = 0;
  TickGetBottomBall();
}

void FullGridDroppingAll() {
  SetUpLevel();
  for (int c = 1; c <= 20; c++) {
    grid[c][0].type = 0;
    for (int r = 1; r < 13; r++) grid[c][r].type = static_cast<EngUInt8>(1 + (c + r) % 9);
  }
  grid[kTarget][0].type = BALL_NONE;
  PlaceBalls(0);
}

void SnakeWithAGroupElsewhere() {
  SetUpLevel();
  auto put = [](int c, int r) { grid[c][r].type = static_cast<EngUInt8>(5 + (c + r) % 5); };
  put(20, 0);
  put(20, 1);
  for (int r = 2; r <= 12; r += 2) {
    for (int c = 1; c <= 20; c++) put(c, r);
    if (r < 12) put((r / 2) % 2 ? 1 : 20, r + 1);
  }
  // The group the landing completes, clear of the snake.
  grid[kTarget - 1][0].type = 0;
  grid[kTarget + 1][0].type = 0;
  PlaceBalls(0);
}

void WildcardOverStripes() {
  SetUpLevel();
  for (int c = 1; c <= 20; c++)
    for (int r = 0; r < 13; r++)
      grid[c][r].type =
          r > 0 && c % 2 ? static_cast<EngUInt8>(((c - 1) / 2) % 10) : static_cast<EngUInt8>(BALL_WILDCARD);
  grid[kTarget][0].type = BALL_NONE;
  PlaceBalls(static_cast<EngInt8>(BALL_WILDCARD));
}

void Measure(const char* what, void (*build)()) {
  build();
  int balls = 0;
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) balls += QuobeIsNoBall(grid[c][r].type) ? 0 : 1;
  PlayState start;
  PlayStateTransfer(&start, 1);
  std::vector<double> times;
  int removed = 0, dropped = 0, flying = 0;
  for (int i = 0; i < 201; i++) {
    PlayStateTransfer(&start, 0);
    const double t0 = bench::ThreadCpu();
    QuobeTick();
    times.push_back((bench::ThreadCpu() - t0) * 1e6);
    removed = num_removing_balls;
    dropped = num_falling_balls;
    flying = num_moving_balls;
  }
  std::sort(times.begin(), times.end());
  printf("%s\n  %d balls on the grid; the tick removed %d, dropped %d, left %d in flight\n", what, balls, removed,
         dropped, flying);
  printf("  one tick: median %.1f us, max %.1f us (max %.2f %% of the frame)\n", times[times.size() / 2], times.back(),
         times.back() / 1000.0 / kFrameMs * 100.0);
}

}  // namespace

int main() {
  const std::string folder = bench::MakeTempFolder("bench-game-worst-tick");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  printf("The worst play tick: 50 balls in flight over 20 columns, one landing in the top row\n");
  Measure("Full grid of 13 rows, the top row removed, everything below falls", FullGridDroppingAll);
  Measure("A snake of 127 balls in right-to-left runs stays, a group elsewhere goes", SnakeWithAGroupElsewhere);
  Measure("A wildcard lands on colour stripes between a lattice of wildcards", WildcardOverStripes);
  bench::RemoveFolder(folder);
  return 0;
}
