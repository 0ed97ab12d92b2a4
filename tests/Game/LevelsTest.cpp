// Levels: new games, the amounts by game type, difficulty and level, the
// stage machine with its timings, lives and game over, the level bonus and
// the built-in puzzles' sequence ending at the level-done screen.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EngMain.h"
#include "EngRandom.h"
#include "GameRulesFixture.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Puzzles.h"
#include "SaveGame.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "UserInfo.h"

namespace {

// Drives the level rules through the game's globals: a test sets game_type, options and sometimes
// puzzle, then builds a level directly or ticks the stage machine, and reads the l_ amounts, grid,
// score and level_stage back. Many calls to sound, effects, menus and textures arrive as text in
// fake.calls, so tests clear that list just before the step whose calls they count. Globals carry
// over from one step to the next within a test, which some checks use on purpose, so the order of
// the builds matters. The helpers make puzzles, write a built-in list to a temporary folder and
// plant a saved game.
class LevelsTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    // With no lives left LevelsGameOver ends the game at once instead of showing the life-lost
    // message. GameOverReachedThroughThePlayTick relies on this start, and tests that want a life
    // lost set lives themselves.
    lives = 0;
  }
  void TearDown() override {
    // The folder setting is global and outlives the fixture, while built_in_ goes with it.
    // Clearing it here keeps a later test from starting with this test's folder.
    PuzzlesSetBuiltInFolder(nullptr);
    GameRulesTest::TearDown();
  }

  // The stage machine's ticks until the stage leaves `stage`, at most `max`.
  int TicksInStage(int stage, int max = 100000) {
    // The tick that leaves the stage is counted too, so a result of 1 means that the first tick
    // already moved on. The bound turns a stage that never ends into a wrong count instead of an
    // endless loop.
    int ticks = 0;
    while (level_stage == stage && ticks < max) {
      LevelsTick();
      ticks++;
    }
    return ticks;
  }

  // Starts level `n` of the current game type as stage 1 does.
  void BuildLevel(int n) {
    // LevelsStartNextLevel takes its level from the global next_level, so the number has to be
    // stored before the call. The count starts at 0: BuildLevel(6) is the level titled "LEVEL 7".
    next_level = n;
    LevelsStartNextLevel();
  }

  // A puzzle of `type` that fits the grid: a pair of colour 1 and a stone.
  static PuzzleData MakePuzzle(GameType type, const char* name) {
    PuzzleData p;
    memset(&p, 0, sizeof(p));
    snprintf(p.name, sizeof(p.name), "%s", name);
    p.type = type;
    // The width includes the border column on each side, so 11 here becomes an l_grid_w of 9 when
    // the puzzle is built.
    p.width = 11;
    p.num_ball_types = 4;
    p.move_down_amount = 5;
    p.remove_up_amount = 2;
    p.fall_up_amount = 5;
    // The zeroes left by the first memset would not do for empty cells: a cell holds a colour
    // index, as the 1 below comes out in the grid as ball_type_num[1]. Setting each byte to -1
    // makes the cells read as empty, which the amounts test sees as BALL_NONE in column 5.
    memset(p.cells, -1, sizeof(p.cells));
    p.cells[2][0] = 1;
    p.cells[3][0] = 1;
    p.cells[4][1] = BALL_STONE;
    return p;
  }
  void SetPuzzle(GameType type, const char* name) { puzzle = MakePuzzle(type, name); }

  // The EASY list of the built-in puzzles, these names in this order, as
  // files in a folder of the test's own.
  void BuiltInList(const std::vector<std::string>& names) {
    // A new folder for each call keeps the files of an earlier list out of this one, as the
    // level-done test calls this once for each of its cases.
    built_in_.reset(new testsupport::TempDir());
    PuzzlesSetBuiltInFolder(built_in_->Path().c_str());
    for (size_t i = 0; i < names.size(); i++) {
      PuzzleData p = MakePuzzle(GT_PUZZLE, names[i].c_str());
      p.level = static_cast<EngInt32>(i);
      char text[4096];
      const int length = PuzzlesComposeFile(&p, text, sizeof(text));
      // A fatal failure leaves just this helper and not the test that called it, so callers wrap
      // the call in ASSERT_NO_FATAL_FAILURE.
      ASSERT_GT(length, 0);
      testsupport::WriteFile(built_in_->File(names[i] + ".bpz"), std::string(text, length));
    }
    // The files have to be written before the load, and the difficulty lists are made from what
    // was loaded. The count then catches a missing or left-over puzzle before a test relies on
    // positions in the list.
    PuzzlesLoadPuzzlesType(GT_PUZZLE);
    PuzzlesUpdateDiffLists();
    ASSERT_EQ(static_cast<int>(names.size()), PuzzlesDiffListCount(0));
  }

  // A saved game of the chosen type waiting for the player.
  static void SavedGameWaits() {
    // A saved game has two halves, the file and the flag in options, and the tests check that both
    // go. The flag is indexed by options.chosen_type, not game_type, so a test sets chosen_type
    // before calling this. The file's text is a dummy, as its presence is all these tests look at.
    testsupport::WriteFile(SavedGameFile(), "saved");
    options.saved_game[options.chosen_type] = 1;
  }

  std::string Title(int line) {
    char main_line[64], second_line[64];
    // One size is passed for both buffers, so the two arrays must stay equally long.
    LevelsGetTitleTexts(main_line, second_line, sizeof(main_line));
    return line == 0 ? main_line : second_line;
  }
  std::string LivesText() {
    char text[32];
    LevelsGetLivesText(text, sizeof(text));
    return text;
  }

  std::unique_ptr<testsupport::TempDir> built_in_;
};

// ---- Names --------------------------------------------------------------------

TEST_F(LevelsTest, NameTablesHoldEachTypesNamesAndEmptyPlacesAfterThem) {
  EXPECT_STREQ("MY PUZZLES", game_type_strs[GT_MY_PUZZLES]);
  EXPECT_STREQ("VERY HARD", difficulty_strs[GT_ARCADE][3]);
  EXPECT_STREQ("", difficulty_strs[GT_ARCADE][4]);
  EXPECT_STREQ("MASSIVE", difficulty_strs[GT_STRATEGIC][5]);
  EXPECT_STREQ("HARD", difficulty_strs[GT_PUZZLE][2]);
  EXPECT_STREQ("", difficulty_strs[GT_PUZZLE][3]);
  EXPECT_STREQ("LEVEL 20", level_strs[19]);
  EXPECT_STREQ("VERY FAST", speed_strs[4]);
}

// ---- Amounts ----------------------------------------------------------------------

TEST_F(LevelsTest, ArcadeAmountsScaleWithDifficultyAndLevel) {
  // k by difficulty (rows) and level 0..8 (columns).
  const float k[4][9] = {
      {0.5f, 0.35f, 0.2f, 0.75f, 0.6f, 0.45f, 1.0f, 0.85f, 0.7f},
      {0.6f, 0.45f, 0.3f, 0.85f, 0.7f, 0.55f, 1.1f, 0.95f, 0.8f},
      {0.7f, 0.55f, 0.4f, 0.95f, 0.8f, 0.65f, 1.2f, 1.05f, 0.9f},
      {0.8f, 0.65f, 0.5f, 1.05f, 0.9f, 0.75f, 1.3f, 1.15f, 1.0f},
  };
  const int bonus[4] = {200, 400, 800, 1200}, drop[4] = {50, 100, 200, 300}, removed[4] = {5, 10, 20, 30};
  const int widths[4] = {7, 9, 11, 13};
  game_type = GT_ARCADE;
  for (int d = 0; d < 4; d++) {
    for (int n = 0; n < 9; n++) {
      SCOPED_TRACE(testing::Message() << "difficulty " << d << " level " << n);
      options.difficulty[GT_ARCADE] = static_cast<EngInt8>(d);
      BuildLevel(n);
      // The table follows 0.5 + 0.1 * d + 0.25 * (n / 3) - 0.15 * (n % 3). Difficulty 1 at level 5
      // gives 0.6 + 0.25 - 0.3 = 0.55. Within each three levels the speeds therefore fall while
      // the ball types go from 5 to 7. The factor r, 1.00 to 1.02, applies to the three rollback
      // amounts alone.
      const float kk = k[d][n], r = 1.0f + 0.01f * static_cast<float>(n % 3);
      EXPECT_EQ(PLAY_CONTINUOUS, play_game_type);
      EXPECT_EQ(widths[d], l_grid_w);
      EXPECT_EQ(widths[d] + 2, grid_w);
      EXPECT_EQ(6, l_num_rows);
      EXPECT_EQ(5 + n % 3, l_num_ball_types);
      EXPECT_NEAR(0.7f * kk, l_arcade_max_roll_speed, 1e-5);
      EXPECT_NEAR(1.3f * kk, l_arcade_max_roll_back_speed, 1e-5);
      EXPECT_NEAR(0.7f * kk, l_arcade_roll_velocity, 1e-5);
      EXPECT_NEAR(3.8f * kk, l_arcade_roll_back_velocity, 1e-5);
      EXPECT_NEAR(0.0001f * kk * r, l_arcade_land_rollback_amount, 1e-8);
      EXPECT_NEAR(0.001f * kk * r, l_arcade_remove_rollback_amount, 1e-7);
      EXPECT_NEAR(0.006f * kk * r, l_arcade_falling_rollback_amount, 1e-6);
      // Truncated products (a float k may land just below a whole number).
      EXPECT_NEAR(bonus[d] * kk, l_score_arcade_level_up, 1.0);
      EXPECT_NEAR(drop[d] * kk, l_score_falling_ball, 1.0);
      EXPECT_NEAR(removed[d] * kk, l_score_removing_balls, 1.0);
      EXPECT_EQ(0, l_score_strategic_level_up);
      EXPECT_EQ(100, l_wildcard_ball_chance);
      EXPECT_EQ(100, l_exploding_ball_chance);
    }
  }
  // A difficulty outside the table plays as the hardest.
  options.difficulty[GT_ARCADE] = 9;
  BuildLevel(0);
  EXPECT_EQ(13, l_grid_w);
  EXPECT_NEAR(0.7f * 0.8f, l_arcade_max_roll_speed, 1e-5);
}

TEST_F(LevelsTest, StrategicAdvanceFollowsTheColourSteps) {
  // e by level at difficulty 0 (colours grow to 10) and 3 (6 throughout).
  const int e0[16] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 6, 7, 8, 12, 13, 14, 15};
  const int e3[18] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 4, 5};
  game_type = GT_STRATEGIC;
  const float b = ball_size;
  for (int n = 0; n < 16; n++) {
    SCOPED_TRACE(testing::Message() << "difficulty 0 level " << n);
    options.difficulty[GT_STRATEGIC] = 0;
    BuildLevel(n);
    EXPECT_EQ(std::min(6 + n / 3, 10), l_num_ball_types);
    // Worked for level 9, where e is 6: 0.1 * 6 * 2 * 0.25 + 0.1 = 0.4 of a ball for each landing.
    // The falling rollback has the same form with 0.125 and gives 0.5, so it stays 1.25 times the
    // landing advance at each level of this loop.
    EXPECT_NEAR((0.1f * e0[n] * 2.0f * 0.25f + 0.1f) * b, l_stategic_land_roll_amount, 1e-7);
    EXPECT_NEAR((0.125f * e0[n] * 2.0f * 0.25f + 0.125f) * b, l_strategic_falling_rollback_amount, 1e-7);
  }
  for (int n = 0; n < 18; n++) {
    SCOPED_TRACE(testing::Message() << "difficulty 3 level " << n);
    options.difficulty[GT_STRATEGIC] = 3;
    BuildLevel(n);
    EXPECT_EQ(6, l_num_ball_types);
    EXPECT_EQ(7, l_num_rows);
    EXPECT_EQ(16, l_grid_w);
    // Difficulty 3 has the factor 1.15 where difficulty 0 has 2. At level 17 e is 5, and the
    // advance is 0.1 * 5 * 1.15 * 0.25 + 0.1 = 0.24375 of a ball.
    EXPECT_NEAR((0.1f * e3[n] * 1.15f * 0.25f + 0.1f) * b, l_stategic_land_roll_amount, 1e-7);
  }
}

TEST_F(LevelsTest, StrategicTablesByDifficulty) {
  struct Row {
    int rows, width, bonus, chance, drop, removed;
  } rows[6] = {{6, 10, 100, 200, 50, 5},   {6, 12, 200, 400, 100, 10},  {7, 14, 300, 600, 150, 15},
               {7, 16, 500, 800, 200, 20}, {7, 18, 600, 1000, 250, 25}, {7, 20, 1000, 1200, 300, 30}};
  game_type = GT_STRATEGIC;
  for (int d = 0; d < 6; d++) {
    SCOPED_TRACE(testing::Message() << "difficulty " << d);
    options.difficulty[GT_STRATEGIC] = static_cast<EngInt8>(d);
    BuildLevel(0);
    EXPECT_EQ(PLAY_STEPWISE, play_game_type);
    EXPECT_EQ(rows[d].rows, l_num_rows);
    EXPECT_EQ(rows[d].width, l_grid_w);
    EXPECT_EQ(rows[d].bonus, l_score_strategic_level_up);
    EXPECT_EQ(rows[d].chance, l_wildcard_ball_chance);
    EXPECT_EQ(rows[d].chance, l_exploding_ball_chance);
    EXPECT_EQ(rows[d].drop, l_score_falling_ball);
    EXPECT_EQ(rows[d].removed, l_score_removing_balls);
    EXPECT_EQ(0.0f, l_strategic_remove_rollback_amount);
    EXPECT_EQ(20.0f, l_strategic_max_roll_speed);
  }
  // Level 10 at difficulty 5: (300) x 30 / 20.
  BuildLevel(10);
  // The loop above builds level 0 and so sees the table's scores unscaled. Ten levels on both are
  // half as high again: 300 becomes 450 and 30 becomes 45.
  EXPECT_EQ(450, l_score_falling_ball);
  EXPECT_EQ(45, l_score_removing_balls);

  // Outside the table the grid keeps its size, the advance is 0.
  options.difficulty[GT_STRATEGIC] = 7;
  BuildLevel(0);
  // The 20 is left over from the difficulty 5 levels built just before, so this check depends on
  // that order. The bonus, in contrast, falls back to 100.
  EXPECT_EQ(20, l_grid_w);
  EXPECT_EQ(100, l_score_strategic_level_up);
  EXPECT_EQ(0.0f, l_stategic_land_roll_amount);
}

TEST_F(LevelsTest, PuzzleAmountsWithTheirFixUpsWrittenBack) {
  struct Case {
    GameType type;
    int difficulty;
    EngInt8 move_down, fall_up, remove_up;
    EngInt8 fixed_move_down, fixed_fall_up;
    int bonus, drop, removed;
  } cases[] = {
      {GT_PUZZLE, 0, 5, 5, 2, 5, 5, 5000, 100, 10},
      {GT_PUZZLE, 2, 30, -1, 3, 4, 4, 15000, 200, 20},
      {GT_PUZZLE, 1, -3, 30, 0, 4, 4, 10000, 150, 15},
      {GT_PUZZLE, 9, 29, 29, 29, 29, 29, 15000, 200, 20},  // difficulty outside 0..2 plays as 2
      {GT_MY_PUZZLES, 0, 7, 0, 1, 7, 0, 10000, 150, 15},   // My Puzzles always as 1
  };
  const float b = ball_size;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " move-down " << int(c.move_down));
    game_type = c.type;
    // The difficulty is also set for the My Puzzles case, where it must not count: 0 would give a
    // bonus of 5000, yet 10000 is expected.
    options.difficulty[GT_PUZZLE] = static_cast<EngInt8>(c.difficulty);
    SetPuzzle(c.type, "P");
    puzzle.move_down_amount = c.move_down;
    puzzle.fall_up_amount = c.fall_up;
    puzzle.remove_up_amount = c.remove_up;
    // Stale chances that are not zero, so that the zeroes checked below prove that the build
    // cleared them.
    l_wildcard_ball_chance = l_exploding_ball_chance = 100;
    BuildLevel(0);
    // A move-down or fall-up amount outside 0..29 is replaced by 4 in the puzzle itself, while 0
    // and 29 stand where the cases use them. In the second case a move-down of 30 becomes 4, and
    // each landing then advances the grid by 4 * 0.1 = 0.4 of a ball. The remove-up amount comes
    // through as it was given.
    EXPECT_EQ(c.fixed_move_down, puzzle.move_down_amount);
    EXPECT_EQ(c.fixed_fall_up, puzzle.fall_up_amount);
    EXPECT_EQ(c.remove_up, puzzle.remove_up_amount);
    EXPECT_NEAR(c.fixed_move_down * 0.1f * b, l_stategic_land_roll_amount, 1e-7);
    EXPECT_NEAR(c.fixed_fall_up * 0.1f * b, l_strategic_falling_rollback_amount, 1e-7);
    EXPECT_NEAR(c.remove_up * 0.1f * b, l_strategic_remove_rollback_amount, 1e-7);
    EXPECT_EQ(c.bonus, l_score_puzzle_level_up);
    EXPECT_EQ(c.drop, l_score_falling_ball);
    EXPECT_EQ(c.removed, l_score_removing_balls);
    EXPECT_EQ(0, l_wildcard_ball_chance);
    EXPECT_EQ(0, l_exploding_ball_chance);
    EXPECT_EQ(PLAY_STEPWISE, play_game_type);
    EXPECT_EQ(9, l_grid_w);
    EXPECT_EQ(4, l_num_ball_types);
    // The puzzle's layout, its colours mapped.
    EXPECT_EQ(ball_type_num[1], grid[2][0].type);
    EXPECT_EQ(ball_type_num[1], grid[3][0].type);
    EXPECT_EQ(BALL_STONE, grid[4][1].type);
    EXPECT_EQ(BALL_NONE, grid[5][0].type);
    EXPECT_EQ(1, use_next_balls);
    fake.calls.clear();
  }
}

TEST_F(LevelsTest, APuzzleOfAnotherTypeIsNotPlayed) {
  game_type = GT_PUZZLE;
  SetPuzzle(GT_MY_PUZZLES, "MINE");
  // A width and a row of balls that differ from the puzzle's own, which would give a width of 9
  // and a pair of colour 1. If the refused puzzle were built after all, both the width and the
  // compared copy of the grid would show it.
  l_grid_w = 5;
  FillRows(0, 0, 2);
  GridCell before[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
  memcpy(before, grid, sizeof(grid));
  BuildLevel(0);
  EXPECT_TRUE(testsupport::LogHas("Puzzle not setup"));
  EXPECT_EQ(5, l_grid_w);
  EXPECT_EQ(0, memcmp(before, grid, sizeof(grid))) << "the grid is not the puzzle's";
  EXPECT_EQ(0, use_next_balls);
}

// ---- Titles and messages ------------------------------------------------------------

TEST_F(LevelsTest, TitlesByGameType) {
  game_type = GT_ARCADE;
  BuildLevel(4);
  // Arcade numbers its levels in threes, both parts counted from 1: level 4 is 4 / 3 + 1 = 2 and 4
  // % 3 + 1 = 2. The same remainder of 1 gives the 5 + 1 = 6 ball types below.
  EXPECT_EQ("LEVEL 2-2", Title(0));
  EXPECT_EQ("", Title(1));
  EXPECT_EQ(6, l_num_ball_types);

  game_type = GT_STRATEGIC;
  options.difficulty[GT_STRATEGIC] = 4;
  BuildLevel(6);
  EXPECT_EQ("HUGE", Title(0));
  EXPECT_EQ("LEVEL 7", Title(1));

  game_type = GT_PUZZLE;
  SetPuzzle(GT_PUZZLE, "CORNERS");
  BuildLevel(2);
  EXPECT_EQ("LEVEL 3", Title(0));
  EXPECT_EQ("CORNERS", Title(1));

  // A name that fills its record is still cut at its end.
  game_type = GT_MY_PUZZLES;
  SetPuzzle(GT_MY_PUZZLES, "");
  // This leaves no terminator inside the name, so copying it as an ordinary string would read on
  // into the fields behind it. The title must stop after 15 characters.
  memset(puzzle.name, 'A', sizeof(puzzle.name));
  EXPECT_EQ(std::string(15, 'A'), Title(0));
  EXPECT_EQ("", Title(1));
}

// ---- The stage machine -------------------------------------------------------------

TEST_F(LevelsTest, StageTimesAtAFixedFrameTime) {
  // With a fixed frame time a number of ticks divided by 60 is a time in seconds. The tolerances
  // of two frames allow for rounding and for the tick that leaves the stage.
  SetFrameTime(1.0f / 60.0f);
  game_type = GT_STRATEGIC;
  QuobeNewGame();
  ASSERT_EQ(LEVEL_STAGE_STARTING, level_stage);
  fake.calls.clear();
  EXPECT_EQ(1, TicksInStage(LEVEL_STAGE_STARTING));
  EXPECT_EQ(1, CallCount("SoundPlay(5)"));
  EXPECT_NEAR(1.767, TicksInStage(LEVEL_STAGE_TITLE_GROWS) / 60.0, 2.0 / 60.0);
  EXPECT_EQ(1.0f, l_fade_col);
  EXPECT_NEAR(1.0, TicksInStage(LEVEL_STAGE_TITLE_FADES) / 60.0, 2.0 / 60.0);
  EXPECT_EQ(LEVEL_STAGE_PLAYING, level_stage);
  // A return of 0 tells the caller that no stage is holding up the play. Stages such as starting
  // and game over return 1.
  EXPECT_EQ(0, LevelsTick());
  EXPECT_EQ(1.0f, grid_scale);

  // A life lost: the message stands three seconds, then the level again.
  lives = 1;
  LevelsGameOver();
  ASSERT_EQ(LEVEL_STAGE_LIFE_LOST, level_stage);
  EXPECT_NEAR(3.0, TicksInStage(LEVEL_STAGE_LIFE_LOST) / 60.0, 2.0 / 60.0);
  EXPECT_EQ(LEVEL_STAGE_STARTING, level_stage);
  // Equal numbers mean that the lost level is built again. After a finished level next_level is
  // normally one higher.
  EXPECT_EQ(level, next_level);
}

TEST_F(LevelsTest, StartingWaitsForTheAnimationsAndTheGridToReturn) {
  SetFrameTime(0.1f);
  game_type = GT_STRATEGIC;
  LevelsNewLevel(3);
  grid_pos = 0.25f;
  num_falling_balls = 1;
  // The test sets and clears this ball's count by hand, as it needs a ball still in the list and
  // not its fall.
  falling_balls[0] = {0, 1.1f, 1, 1, 0, 0, 0, -1, 1, 0};
  EXPECT_EQ(1, LevelsTick());  // the grid climbs back by 1 per second
  EXPECT_NEAR(0.15f, grid_pos, 1e-6);
  LevelsTick();
  LevelsTick();
  // The steps are 0.25, 0.15, 0.05 and then 0. The last full step of 0.1 would pass the top, so
  // the position stops at exactly 0 and can be compared without a tolerance.
  EXPECT_EQ(0.0f, grid_pos);
  EXPECT_EQ(LEVEL_STAGE_STARTING, level_stage);  // a ball is still falling
  num_falling_balls = 0;
  LevelsTick();
  EXPECT_EQ(LEVEL_STAGE_TITLE_GROWS, level_stage);
  EXPECT_EQ(3, level);

  // While the title runs the grid climbs back at a fifth of that.
  grid_pos = 0.1f;
  LevelsTick();
  EXPECT_NEAR(0.08f, grid_pos, 1e-6);
}

TEST_F(LevelsTest, NewLevelStopsFlightSoundsAndEffects) {
  num_moving_balls = 3;
  sound_rolling_on = 1;
  LevelsNewLevel(5);
  EXPECT_EQ(LEVEL_STAGE_STARTING, level_stage);
  EXPECT_EQ(5, next_level);
  // The balls in flight are dropped by their count and never land, so the landing cannot stop
  // their sounds and effects. The stop calls checked below have to do it.
  EXPECT_EQ(0, num_moving_balls);
  EXPECT_EQ(0, sound_rolling_on);
  EXPECT_EQ(0.0f, l_font_size);
  EXPECT_EQ(1.0f, l_fade_col);
  EXPECT_EQ(1, CallCount("SoundStopGameSounds(0)"));
  EXPECT_EQ(1, CallCount("EffectsStopSpecialBallEffects"));
  EXPECT_EQ(1, CallCount("BordersSetNextRandomBorderColour(1)"));
  EXPECT_EQ(1, LevelsBusy());
  LevelsTurnOff();
  EXPECT_EQ(0, LevelsBusy());
}

TEST_F(LevelsTest, TestModeSkipsTheTitleAndEndsTheRunAtLevelDone) {
  cp_testing_mode = 1;
  game_type = GT_MY_PUZZLES;
  SetPuzzle(GT_MY_PUZZLES, "T");
  LevelsNewLevel(0);
  LevelsTick();
  EXPECT_EQ(-1, CallIndex("SoundPlay(5)"));
  ASSERT_EQ(LEVEL_STAGE_TITLE_GROWS, level_stage);
  // The stage is the growing title, yet the tick returns the same 0 as while playing, so a test
  // run is not held up by it.
  EXPECT_EQ(0, LevelsTick());
  level_stage = LEVEL_STAGE_DONE;
  LevelsTick();
  // The run ends: back in the editor.
  EXPECT_EQ(0, cp_testing_mode);
  EXPECT_EQ(1, cp_creating_puzzle);
  EXPECT_EQ(-1, CallIndex("GameEnterMenus(LVDN,null,0)"));
}

TEST_F(LevelsTest, LevelIsDoneWhenOnlySpecialsAndStonesAreLeft) {
  ClearGrid();
  grid[2][0].type = BALL_STONE;
  grid[3][0].type = BALL_WILDCARD;
  grid[4][0].type = BALL_EXPLODING;
  grid[5][0].type = 4;
  EXPECT_EQ(0, LevelsCheckForLevelDone());
  EXPECT_EQ(LEVEL_STAGE_PLAYING, level_stage);
  grid[5][0].type = BALL_NONE;
  // The check is more than a question: when it finds no colour left it moves the stage to done
  // itself.
  EXPECT_EQ(1, LevelsCheckForLevelDone());
  EXPECT_EQ(LEVEL_STAGE_DONE, level_stage);
  // Already in a transition: done at once, whatever the grid holds.
  grid[5][0].type = 4;
  EXPECT_EQ(1, LevelsCheckForLevelDone());
}

TEST_F(LevelsTest, LastBallOfALevelEndsItThroughTheLanding) {
  game_type = GT_STRATEGIC;
  l_score_strategic_level_up = 300;
  ClearGrid();
  grid[1][0].type = 2;
  grid[2][0].type = 2;
  grid[5][0].type = BALL_STONE;
  MovingBall& ball = moving_balls[0];
  memset(&ball, 0, sizeof(ball));
  ball.type = 2;
  ball.exploding_effect = ball.wildcard_effect = -1;
  num_moving_balls = 1;
  level = 4;
  // The third ball of colour 2 completes the group, which leaves just the stone. The landing runs
  // the level-done check itself, so the stage has changed before any LevelsTick.
  ASSERT_EQ(1, TickLandMovingBall(0, 3, 0));
  EXPECT_EQ(LEVEL_STAGE_DONE, level_stage);
  // The bonus comes once the balls are gone and the grid is at the top.
  const int before = score;
  LevelsTick();
  EXPECT_EQ(before, score);
  // Clearing the count takes the place of the shrinking animation. Until then the three removed
  // balls hold back the bonus and the next level.
  num_removing_balls = 0;
  LevelsTick();
  EXPECT_EQ(before + 300, score);
  EXPECT_EQ(LEVEL_STAGE_STARTING, level_stage);
  EXPECT_EQ(5, next_level);
}

TEST_F(LevelsTest, LevelDoneByGameType) {
  struct Case {
    GameType type;
    int level;
    std::vector<std::string> list;
    const char* gone;  // a listed puzzle whose file has gone since
    int bonus;
    int next_level;  // -1: the level-done screen follows
    const char* puzzle_after;
  } cases[] = {
      {GT_ARCADE, 2, {}, nullptr, 200, 3, "CURRENT"},
      {GT_STRATEGIC, 7, {}, nullptr, 300, 8, "CURRENT"},
      // The last level is played again.
      {GT_ARCADE, LEVELS_MAX_LEVEL, {}, nullptr, 200, LEVELS_MAX_LEVEL, "CURRENT"},
      {GT_STRATEGIC, LEVELS_MAX_LEVEL, {}, nullptr, 300, LEVELS_MAX_LEVEL, "CURRENT"},
      {GT_PUZZLE, 0, {"A", "B", "C"}, nullptr, 5000, 1, "B"},
      {GT_PUZZLE, 2, {"A", "B", "C"}, nullptr, 5000, -1, "CURRENT"},  // the last puzzle
      {GT_PUZZLE, 1, {"A", "B", "C"}, "C", 5000, -1, "CURRENT"},
      {GT_PUZZLE, 7, {"A", "B", "C"}, nullptr, 5000, -1, "CURRENT"},   // past the list
      {GT_PUZZLE, -2, {"A", "B", "C"}, nullptr, 5000, -1, "CURRENT"},  // before it
      {GT_MY_PUZZLES, 0, {}, nullptr, 0, -1, "CURRENT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
    fake.calls.clear();
    // Neither 0 nor 1, so the 0 expected later can come just from the menu call having looked for
    // the saved game and found none.
    fake.saved_game_at_menus = -1;
    game_type = c.type;
    options.chosen_type = static_cast<EngInt8>(c.type);
    ASSERT_NO_FATAL_FAILURE(BuiltInList(c.list));
    // The file goes after the list was loaded, so the list still counts three puzzles and the
    // failure comes when the next one is read.
    if (c.gone) testsupport::RemoveTree(built_in_->File(std::string(c.gone) + ".bpz"));
    // The marker name shows whether a puzzle was loaded: it stays "CURRENT" unless the list
    // supplied the next one.
    SetPuzzle(GT_PUZZLE, "CURRENT");
    SavedGameWaits();
    l_score_arcade_level_up = 200;
    l_score_strategic_level_up = 300;
    l_score_puzzle_level_up = 5000;
    score = 0;
    level = c.level;
    // Both numbers start equal, so a higher next_level afterwards is the work of the tick.
    next_level = c.level;
    level_stage = LEVEL_STAGE_DONE;
    LevelsTick();
    EXPECT_EQ(c.bonus, score);
    EXPECT_STREQ(c.puzzle_after, puzzle.name);
    EXPECT_EQ(GT_PUZZLE, puzzle.type);
    if (c.next_level >= 0) {
      EXPECT_EQ(LEVEL_STAGE_STARTING, level_stage);
      EXPECT_EQ(c.next_level, next_level);
      EXPECT_EQ(-1, CallIndex("GameEnterMenus(LVDN,null,0)"));
      EXPECT_TRUE(SavedGameExists()) << "the game goes on";
    } else {
      EXPECT_EQ(LEVEL_STAGE_PLAYING, level_stage);
      EXPECT_EQ(1, CallCount("GameEnterMenus(LVDN,null,0)"));
      // A finished game cannot be resumed and scored again: its saved game
      // is gone before the screen comes.
      EXPECT_EQ(0, fake.saved_game_at_menus);
      EXPECT_FALSE(SavedGameExists());
      EXPECT_EQ(0, options.saved_game[c.type]);
    }
  }
  // The message belongs to the case with the removed file: position 2 in a list that still counts
  // 3 puzzles.
  EXPECT_TRUE(testsupport::LogHas("Could not load puzzle <C> [GT:2][NP:3][L:2]")) << testsupport::LogText();
}

// ---- Lives and game over --------------------------------------------------------------

TEST_F(LevelsTest, PuzzleGameHasTwoExtraLivesThenGameOver) {
  game_type = GT_PUZZLE;
  options.chosen_type = GT_PUZZLE;
  SetPuzzle(GT_PUZZLE, "A");
  QuobeNewGame();
  EXPECT_EQ(2, lives);
  // The message counts the life about to be played as well as the spare ones. The first loss takes
  // lives from 2 to 1 and reads "2 LIVES LEFT", the second takes it to 0 and reads "LAST LIFE !",
  // and the third ends the game.
  const char* expected[2] = {"2 LIVES LEFT", "LAST LIFE !"};
  for (const char* message : expected) {
    SCOPED_TRACE(message);
    fake.calls.clear();
    level_stage = LEVEL_STAGE_PLAYING;
    // Planted again in each round, because the life lost in the round before has deleted it.
    SavedGameWaits();
    LevelsGameOver();
    EXPECT_EQ(LEVEL_STAGE_LIFE_LOST, level_stage);
    EXPECT_EQ(message, LivesText());
    EXPECT_EQ(0, game_over);
    EXPECT_EQ(210.0f, l_font_size);
    EXPECT_EQ(1, CallCount("SoundPlay(15)"));
    EXPECT_EQ(1, CallCount("SoundStopGameSounds(1)"));
    // A lost life ends the saved game.
    EXPECT_FALSE(SavedGameExists());
    EXPECT_EQ(0, options.saved_game[GT_PUZZLE]);
  }
  fake.calls.clear();
  level_stage = LEVEL_STAGE_PLAYING;
  LevelsGameOver();
  EXPECT_EQ(LEVEL_STAGE_GAME_OVER, level_stage);
  EXPECT_EQ(1, game_over);
  EXPECT_EQ(100.0f, l_ypos);
  EXPECT_EQ(1, CallCount("SoundPlayGameOverMusic"));
  EXPECT_EQ(-1, CallIndex("SoundPlay(15)"));
}

TEST_F(LevelsTest, GameOverShowsTheCursorAndEscapeGoesToTheMainMenu) {
  OpenWindow(800, 600, 1);
  lives = 0;
  LevelsGameOver();
  // The cursor is put at the middle of the 800 by 600 window, where the player can find it once it
  // is shown again.
  EXPECT_EQ(std::vector<std::string>{"400,300"}, fake.warps);
  EXPECT_EQ(1, eng_main_window->IsCursorShown());

  SetFrameTime(0.5f);
  fake.calls.clear();
  EXPECT_EQ(1, LevelsTick());
  // The text's position starts at 100 and falls by 10 per second, so half a second brings it to
  // 95.
  EXPECT_EQ(95.0f, l_ypos);
  EXPECT_EQ(1, CallCount("LevelsGameOverTextTick"));

  // Escape while a menu fade runs waits.
  eng_key_down[27] = 2;
  fake.fading = 1;
  LevelsTick();
  EXPECT_EQ(LEVEL_STAGE_GAME_OVER, level_stage);
  fake.fading = 0;
  // The key is not pressed again here, so the press made during the fade must have survived the
  // wait. Once it is acted on it is cleared, and the same press cannot be taken twice.
  EXPECT_EQ(0, LevelsTick());
  EXPECT_EQ(0, eng_key_down[27]);
  EXPECT_EQ(LEVEL_STAGE_PLAYING, level_stage);
  for (const char* call : {"SoundStopGameOverMusic", "EffectsStopGameOver", "LevelsGameOverTextClear",
                           "SetupScreenCheckGameOverScore", "GameEnterMenus(MAIN,null,0)"})
    EXPECT_EQ(1, CallCount(call)) << call;
}

TEST_F(LevelsTest, GameOverReachedThroughThePlayTick) {
  game_type = GT_STRATEGIC;
  FillRows(0, 12, static_cast<EngUInt8>(ball_type_num[0]));
  grid_pos = 0.1f;  // row 12 below the overflow line
  QuobeTick();
  EXPECT_EQ(1, game_over);
  EXPECT_EQ(LEVEL_STAGE_GAME_OVER, level_stage);
  int effects = 0;
  // Searching with rfind from position 0 tests for a prefix, so the call is counted whatever its
  // arguments are.
  for (const std::string& call : fake.calls) effects += call.rfind("EffectsDoGameOver(", 0) == 0 ? 1 : 0;
  EXPECT_EQ(1, effects);
  // Stage 6 holds the play: nothing moves, the turret ball does not grow.
  turret_ball_scale = 0.5f;
  QuobeTick();
  EXPECT_EQ(0.5f, turret_ball_scale);
}

// ---- New games ------------------------------------------------------------------------

// A fixed system source: the new game's seed is the same in every run.
int FixedSource(void* buffer, size_t size, int) {
  memset(buffer, 0x5A, size);
  return 0;
}

TEST_F(LevelsTest, NewGameStoresASeedAndStartsAtTheChosenLevel) {
  struct Case {
    GameType type;
    int difficulty;
    int start_choice;
    int first_level;
    int lives;
  } cases[] = {
      {GT_ARCADE, 1, 2, 6, 0},     {GT_ARCADE, 0, 15, 27, 0},  // a choice past 9 is taken as 9
      {GT_STRATEGIC, 2, 4, 4, 0},  {GT_PUZZLE, 1, 3, 3, 2},
      {GT_PUZZLE, 8, 5, 5, 2},  // difficulty past the table: the hardest list's start
      {GT_MY_PUZZLES, 0, 4, 0, 0},
  };
  EngRandomSetSystemSource(FixedSource);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " choice " << c.start_choice);
    fake.calls.clear();
    game_type = c.type;
    options.difficulty[c.type] = static_cast<EngInt8>(c.difficulty);
    options.arcade_start_level = static_cast<EngInt8>(c.start_choice);
    options.strategic_start_level = static_cast<EngInt8>(c.start_choice);
    memset(options.puzzle_start_level, 0, sizeof(options.puzzle_start_level));
    // The start level is stored for three difficulties, and 8 is read as the last. The other
    // entries are 0, so reading the wrong one gives a wrong first level. Arcade instead counts its
    // choice in threes: 2 starts at level 6, and 15 is cut to 9 and starts at 27.
    options.puzzle_start_level[c.difficulty > 2 ? 2 : c.difficulty] = static_cast<EngInt8>(c.start_choice);
    // Leftovers of a finished game. Each gets a value that the new game must replace, so a reset
    // that is left out shows up below.
    score = 1234;
    game_over = 1;
    game_seed = 0;
    game_random_calls = 77;
    FillRows(0, 3, 1);
    QuobeNewGame();
    EXPECT_NE(0u, game_seed);
    EXPECT_EQ(0u, game_random_calls);
    EXPECT_EQ(0, score);
    EXPECT_EQ(0, game_over);
    EXPECT_EQ(c.lives, lives);
    EXPECT_EQ(c.first_level, next_level);
    EXPECT_EQ(LEVEL_STAGE_STARTING, level_stage);
    EXPECT_EQ(BALL_NONE, grid[1][0].type);
    for (const char* call : {"SoundStopGameOverMusic", "EffectsStopGameOver", "SoundUpdateVolumes",
                             "RenderUpdateScoreTexture", "RenderUpdateLevelTexture", "QuobeGameStartedOrResumed"})
      EXPECT_EQ(1, CallCount(call)) << call;
  }
  // The random source is global, so it is put back before the test ends and before the next game
  // draws its seed.
  EngRandomSetSystemSource(nullptr);

  // The same seed gives the same level twice.
  game_type = GT_STRATEGIC;
  QuobeNewGame();
  const EngUInt32 seed = game_seed;
  LevelsTick();
  std::vector<int> first;
  for (int c = 0; c < grid_w; c++) first.push_back(grid[c][0].type);
  LevelsNewLevel(next_level);
  // The seed goes back after LevelsNewLevel and before the tick that builds the layout, so that
  // the second build starts from the same number as the first.
  game_seed = seed;
  LevelsTick();
  std::vector<int> second;
  for (int c = 0; c < grid_w; c++) second.push_back(grid[c][0].type);
  EXPECT_EQ(first, second);
}

TEST_F(LevelsTest, NewGameInTheEditorOnlyChangesTheBorder) {
  cp_creating_puzzle = 1;
  FillRows(0, 0, 1);
  level_stage = LEVEL_STAGE_PLAYING;
  QuobeNewGame();
  EXPECT_EQ(LEVEL_STAGE_PLAYING, level_stage);
  // The ball placed before the call is still there: a new game in the editor must not wipe the
  // puzzle being made, nor report a game as started.
  EXPECT_EQ(1, grid[1][0].type);
  EXPECT_EQ(1, CallCount("BordersSetNextRandomBorderColour(1)"));
  EXPECT_EQ(-1, CallIndex("QuobeGameStartedOrResumed"));
}

}  // namespace
