// Figures for the play rules against the 16.7 ms frame: the CPU time of one
// play tick with 50 balls in flight over a full 20-column grid, and of the
// coming-ball choice that gives up after 100,000 draws when no colour is left.
// Every seam up out of the rules stays at its neutral default; the whole play
// state is put back before each tick, so every tick starts from the same
// balls in flight (those touching the grid land in it). Prints the figures;
// checks nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRules.h"
#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngMain.h"
#include "PlayState.h"
#include "Quobe.h"
#include "Tick.h"

namespace {

const double kFrameMs = 1000.0 / 60.0;

struct Figures {
  double median_us, p99_us, max_us;
};

// Runs one tick `runs` times from the same play state, timing each on the
// thread's CPU clock.
Figures TimeTicks(int runs) {
  PlayState saved;
  PlayStateTransfer(&saved, 1);
  std::vector<double> times;
  times.reserve(runs);
  for (int i = 0; i < runs; i++) {
    PlayStateTransfer(&saved, 0);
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
  PlayState level;
  PlayStateTransfer(&level, 1);

  printf("Play rules, one tick at 60 frames per second; 20 columns x 12 full rows\n");
  // One ball under each column, just under the full rows: it touches the
  // grid, searches a cell and lands in the one below it (its group goes and
  // what no longer hangs falls). The other 30 fly in free space.
  bench::PlaceFlyingBalls(0.75f);
  for (int c = 1; c <= 20; c++) {
    moving_balls[c - 1].position.x = grid[c][12].x;
    moving_balls[c - 1].position.y = grid[c][12].y;
  }
  Print("QuobeTick, 20 balls landing under the full rows, 30 flying", TimeTicks(20001));
  // Well below: every ball only looks ahead.
  PlayStateTransfer(&level, 0);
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
