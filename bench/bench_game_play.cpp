// Figures for whole games of the play rules, headless, against the 16.7 ms
// frame:
// - landings per second: Strategic at difficulty 5 (20 columns, 7 rows),
//   the random bot launching whenever the turret ball is ready, one million
//   ticks at 1/60 s (new games follow each game over);
// - whole levels: Arcade difficulty 1 and Strategic difficulty 2 from level
//   0, the greedy bot, 100 seeds each: time and ticks per level and the
//   time of single ticks (p50, p99, maximum).
// Times of the rules are the play ticks alone (the bots' thinking and the
// simulator's own checks apart). Prints the figures; checks nothing.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "Simulator.h"

namespace {

const double kFrameMs = 1000.0 / 60.0;

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void LandingsPerSecond() {
  SimOptions o;
  o.game_type = 1;
  o.difficulty = 5;
  o.seed = 20;
  o.ticks = 1000000;
  o.bot = SIM_BOT_RANDOM;
  const double start = bench::Wall();
  Simulator sim(o);
  sim.Run();
  const double wall = bench::Wall() - start;
  const SimResult& r = sim.Result();
  printf("Landings per second: Strategic difficulty 5, random bot, %lld ticks at 1/60 s (%d games)\n", r.ticks,
         r.games);
  printf("  rules alone: %.3f s: %.0f ticks/s, %.0f landings/s (%lld landings, %lld removed, %lld dropped)\n",
         r.rules_seconds, r.ticks / r.rules_seconds, r.landings / r.rules_seconds, r.landings, r.removals, r.drops);
  printf("  with the bot and the checks: %.3f s: %.0f ticks/s, %.0f landings/s\n", wall, r.ticks / wall,
         r.landings / wall);
}

void WholeLevels(int type, int difficulty, const char* name) {
  std::vector<double> level_ms, level_ticks, tick_us, bot_ms;
  int done = 0, lost = 0;
  for (uint32_t seed = 1; seed <= 100; seed++) {
    SimOptions o;
    o.game_type = type;
    o.difficulty = difficulty;
    o.seed = seed;
    o.levels = 1;
    o.bot = SIM_BOT_GREEDY;
    Simulator sim(o);
    sim.Run();
    const SimResult& r = sim.Result();
    if (r.levels_done > 0) {
      done++;
      level_ms.push_back(r.level_seconds[0] * 1e3);
      level_ticks.push_back(static_cast<double>(r.level_ticks[0]));
    } else {
      lost++;
    }
    bot_ms.push_back(r.bot_seconds * 1e3);
    for (float t : r.tick_seconds) tick_us.push_back(t * 1e6);
  }
  printf("Whole level: %s from level 0, greedy bot, 100 seeds: %d levels done, %d games lost first\n", name, done,
         lost);
  printf("  rules per level: p50 %.2f ms, p99 %.2f ms, max %.2f ms; ticks per level p50 %.0f, max %.0f\n",
         Percentile(level_ms, 0.5), Percentile(level_ms, 0.99), Percentile(level_ms, 1.0), Percentile(level_ticks, 0.5),
         Percentile(level_ticks, 1.0));
  printf("  one tick: p50 %.2f us, p99 %.2f us, max %.2f us (max %.3f %% of the frame)\n", Percentile(tick_us, 0.5),
         Percentile(tick_us, 0.99), Percentile(tick_us, 1.0), Percentile(tick_us, 1.0) / 1000.0 / kFrameMs * 100.0);
  printf("  the greedy bot's thinking per game: p50 %.1f ms\n", Percentile(bot_ms, 0.5));
}

}  // namespace

int main() {
  const std::string folder = bench::MakeTempFolder("bench-game-play");
  if (folder.empty()) return 1;
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  LandingsPerSecond();
  WholeLevels(0, 1, "Arcade difficulty 1");
  WholeLevels(1, 2, "Strategic difficulty 2");
  bench::RemoveFolder(folder);
  return 0;
}
