// Figures for the play rules against the 16.7 ms frame: the CPU time of one
// play tick with 50 balls in flight over a full 20-column grid, and of the
// coming-ball choice that gives up after 100,000 draws when no colour is left.
// Every seam stays at its neutral default (no landing takes a ball, so every
// tick repeats the same hit tests). Prints the figures; checks nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRules.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngMain.h"
#include "Quobe.h"
#include "Tick.h"

namespace {

const double kFrameMs = 1000.0 / 60.0;

struct Figures {
  double median_us, p99_us, max_us;
};

// Runs one tick `runs` times from the same state, timing each on the
// thread's CPU clock.
Figures TimeTicks(int runs) {
  MovingBall saved[QUOBE_MAX_MOVING_BALLS];
  memcpy(saved, moving_balls, sizeof(saved));
  const int saved_count = num_moving_balls;
  std::vector<double> times;
  times.reserve(runs);
  for (int i = 0; i < runs; i++) {
    memcpy(moving_balls, saved, sizeof(saved));
    num_moving_balls = saved_count;
    double start = bench::ThreadCpu();
    QuobeTick();
    times.push_back((bench::ThreadCpu() - start) * 1e6);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times[times.size() * 99 / 100], times.back()};
}

void Print(const char* what, const Figures& f) {
  printf("%-58s median %7.2f us  p99 %7.2f us  max %7.2f us  (%.3f %% of the frame at the median)\n", what, f.median_us,
         f.p99_us, f.max_us, 100.0 * f.median_us / 1000.0 / kFrameMs);
}

}  // namespace

int main() {
  const std::string folder = bench::MakeTempFolder("bench-game-rules");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);

  bench::StartWideLevel(12);

  printf("Play rules, one tick at 60 frames per second; 20 columns x 12 full rows\n");
  // Just under the full rows: every ball touches the grid and searches a cell.
  bench::PlaceFlyingBalls(grid[0][12].y);
  Print("QuobeTick, 50 balls touching the grid (ring search each)", TimeTicks(20001));
  // Well below: every ball only looks ahead.
  bench::PlaceFlyingBalls(0.75f);
  Print("QuobeTick, 50 balls in free flight", TimeTicks(20001));

  // The coming ball with no colour left anywhere: 100,000 draws, then given up.
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) grid[c][r].type = BALL_NONE;
  num_moving_balls = 0;
  turret_ball_type = 3;
  turret_ball_scale = 0.0f;
  EngUInt32 draws = 0;
  std::vector<double> give_ups;
  for (int i = 0; i < 51; i++) {
    EngUInt32 before = game_random_calls;
    double start = bench::ThreadCpu();
    QuobeGetNextTurretBallColour(0);
    give_ups.push_back(bench::ThreadCpu() - start);
    draws = game_random_calls - before;
  }
  std::sort(give_ups.begin(), give_ups.end());
  const double give_up = give_ups[give_ups.size() / 2];
  printf("%-58s median %7.1f us  (%u draws; %.2f %% of the frame)\n", "Next colour giving up", give_up * 1e6,
         static_cast<unsigned>(draws), 100.0 * give_up * 1000.0 / kFrameMs);

  bench::RemoveFolder(folder);
  return 0;
}
