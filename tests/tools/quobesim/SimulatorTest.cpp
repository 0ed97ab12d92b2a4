// The headless simulator: the same seed replays the same game, slow frame
// times keep every roll phase in range and let no ball into a ball of the
// grid, the play-state copy puts everything back, and bad options are
// refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngMain.h"
#include "Levels.h"
#include "PlayState.h"
#include "Quobe.h"
#include "Simulator.h"

namespace {

SimOptions Options(int type, int difficulty, uint32_t seed, SimBot bot) {
  SimOptions o;
  o.game_type = type;
  o.difficulty = difficulty;
  o.seed = seed;
  o.bot = bot;
  return o;
}

// Plays a whole run and copies the result out before the simulator goes. The game's own globals,
// such as game_over, can still be read afterwards.
uint64_t RunDigest(const SimOptions& o, SimResult* out = nullptr) {
  Simulator sim(o);
  sim.Run();
  if (out) *out = sim.Result();
  return sim.Result().digest;
}

TEST(Simulator, SameSeedReplaysTheSameGame) {
  struct Case {
    const char* name;
    SimOptions options;
  } cases[] = {
      {"Strategic, greedy, three levels", Options(GT_STRATEGIC, 2, 7, SIM_BOT_GREEDY)},
      {"Arcade, random, to the end", Options(GT_ARCADE, 1, 11, SIM_BOT_RANDOM)},
  };
  // Ends the first case after three levels; the Arcade case has no such limit and plays on to its
  // end.
  cases[0].options.levels = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimResult first, second;
    const uint64_t a = RunDigest(c.options, &first);
    const uint64_t b = RunDigest(c.options, &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.ticks, second.ticks);
    EXPECT_EQ(first.score, second.score);
    // Two runs in which nothing happened would also agree, so each case must have landed and
    // removed balls.
    EXPECT_GT(first.landings, 0);
    EXPECT_GT(first.removals, 0);
  }
  EXPECT_EQ(3, cases[0].options.levels);

  SimOptions other = cases[0].options;
  other.seed = 8;
  // Guards against a digest that ignores the play: seeds 7 and 8 must differ.
  EXPECT_NE(RunDigest(cases[0].options), RunDigest(other));
}

TEST(Simulator, AStrategicGameRunsToItsEnd) {
  SimResult r;
  RunDigest(Options(GT_STRATEGIC, 0, 3, SIM_BOT_RANDOM), &r);
  EXPECT_EQ(1, r.game_overs);
  EXPECT_EQ(1, r.games);
  EXPECT_EQ(1, game_over);
  // The run keeps one timing for each tick.
  EXPECT_EQ(r.ticks, static_cast<long long>(r.tick_seconds.size()));
}

TEST(Simulator, GreedyBotFinishesLevels) {
  SimOptions o = Options(GT_ARCADE, 1, 5, SIM_BOT_GREEDY);
  o.levels = 1;
  SimResult r;
  RunDigest(o, &r);
  EXPECT_EQ(1, r.levels_done);
  ASSERT_EQ(1u, r.level_ticks.size());
  // The run stops with the level it was asked for, so that level's ticks are the ticks of the
  // whole run.
  EXPECT_EQ(r.ticks, r.level_ticks[0]);
  EXPECT_GT(r.score, 0);
}

TEST(Simulator, SlowFramesKeepRollsInRangeAndBallsOutOfTheGrid) {
  // From 60 frames a second down to 10; the longer the frame, the further a ball travels in one
  // step.
  for (double dt : {1.0 / 60.0, 1.0 / 30.0, 1.0 / 15.0, 0.1}) {
    for (int type : {GT_ARCADE, GT_STRATEGIC}) {
      for (uint32_t seed = 1; seed <= 4; seed++) {
        SCOPED_TRACE(testing::Message() << "frame time " << dt << " type " << type << " seed " << seed);
        // Odd seeds play the random bot and even seeds the greedy one, so each frame time and game
        // type gets two games of both.
        SimOptions o = Options(type, 1, seed, seed % 2 ? SIM_BOT_RANDOM : SIM_BOT_GREEDY);
        o.frame_time = dt;
        o.ticks = 3000;
        SimResult r;
        RunDigest(o, &r);
        // The zero counts below mean something only if enough balls have landed.
        EXPECT_GT(r.landings, 10);
        EXPECT_EQ(0, r.rolls_out_of_range);
        EXPECT_EQ(0, r.balls_inside_grid);
      }
    }
  }
}

TEST(Simulator, PlayStateCopyPutsEverythingBack) {
  SimOptions o = Options(GT_STRATEGIC, 1, 9, SIM_BOT_RANDOM);
  // Far above the 200 + 5000 + 2 * 300 = 5800 steps this test can take, so the tick limit does not
  // end the run early.
  o.ticks = 100000;
  Simulator sim(o);
  // Into play, then on to a tick with balls in flight and balls going.
  for (int i = 0; i < 200; i++) ASSERT_TRUE(sim.Step());
  // Stops at the first tick that has both kinds of ball. The bound keeps a game that never gets
  // there from looping on, and the two checks after it then fail.
  for (int i = 0; i < 5000 && !(num_moving_balls > 0 && num_falling_balls > 0); i++) ASSERT_TRUE(sim.Step());
  ASSERT_GT(num_moving_balls, 0);
  ASSERT_GT(num_falling_balls, 0);

  PlayState saved;
  // With 1 the live game is copied into the struct; with 0, as below, the struct is put back into
  // the game.
  PlayStateTransfer(&saved, 1);
  // The bot's random state and the clock are saved beside the copy, because both runs must start
  // from the same values of these too.
  const EngRandom bot = sim.BotRandom();
  const double time = eng_main_current_time.load();
  const uint64_t saved_digest = PlayStateDigest(saved);
  const int game_overs = sim.Result().game_overs;

  // Play on, twice from the same point: the same game both times.
  uint64_t after[2];
  for (int run = 0; run < 2; run++) {
    PlayStateTransfer(&saved, 0);
    sim.BotRandom() = bot;
    eng_main_current_time = time;
    srand(4242);  // the cosmetic roll phases
    // Copied out again before any step, so a field lost in putting the state back shows here and
    // not only as a different game later.
    PlayState check;
    PlayStateTransfer(&check, 1);
    EXPECT_EQ(saved_digest, PlayStateDigest(check));
    for (int i = 0; i < 300; i++) sim.Step();
    ASSERT_EQ(game_overs, sim.Result().game_overs);  // a new game would take the run's next seed
    PlayState end;
    PlayStateTransfer(&end, 1);
    after[run] = PlayStateDigest(end);
  }
  EXPECT_EQ(after[0], after[1]);
  // The play must have moved on from the saved point, or the equal digests above would prove
  // nothing.
  EXPECT_NE(saved_digest, after[0]);
}

// The accepted rows sit at the edges: difficulty 3 for type 0 and 5 for type 1, start level 9,
// frame time 0.1. The refused rows step past them, such as difficulty 4 for type 0, 6 for type 1
// or start level 10, or give an unknown type or a frame time of 0 or 0.5.
TEST(Simulator, OptionsAreChecked) {
  struct Case {
    int type, difficulty, start_level;
    double frame_time;
    bool ok;
  } cases[] = {
      {0, 3, 9, 1.0 / 60.0, true},   {1, 5, 0, 0.1, true},          {2, 0, 0, 1.0 / 60.0, false},
      {3, 0, 0, 1.0 / 60.0, false},  {0, 4, 0, 1.0 / 60.0, false},  {1, 6, 0, 1.0 / 60.0, false},
      {1, -1, 0, 1.0 / 60.0, false}, {1, 0, 10, 1.0 / 60.0, false}, {1, 0, 0, 0.0, false},
      {1, 0, 0, 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.difficulty << " " << c.start_level << " " << c.frame_time);
    SimOptions o = Options(c.type, c.difficulty, 1, SIM_BOT_RANDOM);
    o.start_level = c.start_level;
    o.frame_time = c.frame_time;
    // SimCheckOptions answers with the reason for refusing, empty when the options are accepted; a
    // failed check prints it.
    EXPECT_EQ(c.ok, SimCheckOptions(o).empty()) << SimCheckOptions(o);
  }
}

}  // namespace
