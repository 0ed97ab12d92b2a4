// quobesim: plays games of the play rules without a window and prints what
// happened. See Usage() below.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "Levels.h"
#include "Simulator.h"

namespace {

// Command-line front end for one simulator run. Arguments are parsed into a SimOptions,
// SimCheckOptions judges the result as a whole, and only then is a Simulator built and run to its
// end. The report goes to stdout, while bad arguments give a message on stderr and exit code 2.
// The parsers write their output only on success, and the timing lines are worked out from the
// per-tick samples the simulator kept.
void Usage(FILE* out) {
  fprintf(out,
          "usage: quobesim [--type N] [--difficulty N] [--start-level N] [--seed N] [--frame-time SECONDS]\n"
          "                [--ticks N | --levels N] [--bot random|greedy] [--digest]\n"
          "  --type          0 Arcade, 1 Strategic (default 1)\n"
          "  --difficulty    of the game type: Arcade 0..3, Strategic 0..5 (default 0)\n"
          "  --start-level   the start-level choice 0..9; Arcade starts at level 3 x choice (default 0)\n"
          "  --seed          the game's seed and the bot's, above 0 (default 1)\n"
          "  --frame-time    seconds per tick (default 1/60)\n"
          "  --ticks         stop after this many ticks; a game over starts a new game\n"
          "  --levels        stop once this many levels are done\n"
          "                  (without either, the run ends at the first game over)\n"
          "  --bot           random (default) or greedy\n"
          "  --digest        print the state digest at every level done and game over\n");
}

// Accepts only a whole decimal number within min..max: "12x" fails on the leftover text, and a
// value too large for long long fails through errno. A null text, from an option given last
// without its value, is refused too.
bool ParseLong(const char* text, long long min, long long max, long long* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long long value = strtoll(text, &end, 10);
  if (errno || *end || value < min || value > max) return false;
  *out = value;
  return true;
}

bool ParseSeconds(const char* text, double* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // Cleared once for both strtod calls, so a range error in the numerator or the divisor is caught
  // by the final test.
  errno = 0;
  double value = strtod(text, &end);
  // "1/60" is accepted as a fraction.
  if (*end == '/') {
    char* end2 = nullptr;
    double divisor = strtod(end + 1, &end2);
    // Written as a negated comparison so that a NaN divisor is refused along with zero and
    // negatives. "1/" also ends here, as its empty divisor reads as 0.
    if (*end2 || !(divisor > 0.0)) return false;
    // "1/60" gives 1 / 60 = 0.016667.
    value /= divisor;
    end = end2;
  }
  if (errno || *end) return false;
  *out = value;
  return true;
}

// Takes the vector by value because nth_element reorders it; the caller's samples stay in tick
// order. The index is rounded down: with 5 samples, p 0.5 gives index 2 and p 0.99 gives 3 (from
// 3.96).
double Percentile(std::vector<float> values, double p) {
  // Without this, size() - 1 would wrap around on an empty vector.
  if (values.empty()) return 0.0;
  size_t k = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
  return values[k];
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions o;
  bool digest = false;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long long n = 0;
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--digest") {
      digest = true;
      // Takes no value, so it skips the extra i++ at the end of the loop.
      continue;
    } else if (arg == "--type") {
      // These bounds are looser than the usage text; SimCheckOptions must accept the options
      // before they are used.
      ok = ParseLong(value, 0, 3, &n);
      o.game_type = static_cast<int>(n);
    } else if (arg == "--difficulty") {
      ok = ParseLong(value, 0, 100, &n);
      o.difficulty = static_cast<int>(n);
    } else if (arg == "--start-level") {
      ok = ParseLong(value, 0, 100, &n);
      o.start_level = static_cast<int>(n);
    } else if (arg == "--seed") {
      ok = ParseLong(value, 1, 4294967295LL, &n);
      o.seed = static_cast<uint32_t>(n);
    } else if (arg == "--frame-time") {
      ok = ParseSeconds(value, &o.frame_time);
    } else if (arg == "--ticks") {
      // The minimum is 1 because 0 in SimOptions means no limit.
      ok = ParseLong(value, 1, 1000000000000LL, &n);
      o.ticks = n;
    } else if (arg == "--levels") {
      ok = ParseLong(value, 1, 1000000, &n);
      o.levels = static_cast<int>(n);
    } else if (arg == "--bot") {
      if (value && strcmp(value, "random") == 0)
        o.bot = SIM_BOT_RANDOM;
      else if (value && strcmp(value, "greedy") == 0)
        o.bot = SIM_BOT_GREEDY;
      else
        ok = false;
    } else {
      fprintf(stderr, "quobesim: unknown argument \"%s\"\n", argv[i]);
      Usage(stderr);
      return 2;
    }
    // A failed parse may have stored n's 0 in the options, but the program exits here before using
    // them.
    if (!ok) {
      fprintf(stderr, "quobesim: bad value for %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    i++;
  }
  const std::string problem = SimCheckOptions(o);
  if (!problem.empty()) {
    fprintf(stderr, "quobesim: %s\n", problem.c_str());
    return 2;
  }
  if (digest) o.digest_trace = stdout;

  // The rules' messages (a ball that cannot land and the like) stay out of
  // the output.
  DebugSetLogFilename("/dev/null", 0);

  const double start = SimNow();
  Simulator sim(o);
  sim.Run();
  const double wall = SimNow() - start;
  // A reference into sim, which must outlive the printing below.
  const SimResult& r = sim.Result();

  // Indexing the name tables relies on SimCheckOptions having passed the type and difficulty.
  printf("game: %s, difficulty %d (%s), start level %d, seed %u, frame time %.6f s, bot %s\n",
         game_type_strs[o.game_type], o.difficulty, difficulty_strs[o.game_type][o.difficulty], o.start_level, o.seed,
         o.frame_time, o.bot == SIM_BOT_GREEDY ? "greedy" : "random");
  printf("ticks: %lld\n", r.ticks);
  printf("game seconds: %.2f\n", r.game_seconds);
  printf("landings: %lld\n", r.landings);
  printf("removals: %lld\n", r.removals);
  printf("drops: %lld\n", r.drops);
  printf("levels done: %d\n", r.levels_done);
  printf("game overs: %d (games %d)\n", r.game_overs, r.games);
  printf("score: %d (best %d)\n", r.score, r.best_score);
  printf("state digest: %016llx\n", static_cast<unsigned long long>(r.digest));
  printf("checks: rolls out of range %lld, balls in flight inside the grid %lld\n", r.rolls_out_of_range,
         r.balls_inside_grid);
  // Samples are in seconds, so 1e6 turns them into microseconds. The wall time also covers
  // building the simulator.
  printf("timing: rules %.3f s (per tick p50 %.2f us, p99 %.2f us, max %.2f us), bot %.3f s, wall %.3f s\n",
         r.rules_seconds, Percentile(r.tick_seconds, 0.5) * 1e6, Percentile(r.tick_seconds, 0.99) * 1e6,
         r.tick_seconds.empty() ? 0.0 : *std::max_element(r.tick_seconds.begin(), r.tick_seconds.end()) * 1e6,
         r.bot_seconds, wall);
  return 0;
}
