// The grid: geometry, cell lookup, aspect, neighbours, connectivity, landing
// fitness, the bottom ball, and the counted draws that fill it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "GameRulesFixture.h"
#include "Levels.h"
#include "Puzzles.h"
#include "TestLog.h"

namespace {

using GridTest = GameRulesTest;

// The fixture's level has 7 playable columns plus an empty border column on each side, which makes
// 9.
TEST_F(GridTest, NineColumnGridStandsInItsGeometry) {
  ASSERT_EQ(9, grid_w);
  // The side walls of the flight are the centres of (1, 0) and (7, 1).
  EXPECT_NEAR(-0.4225f, grid[1][0].x, 1e-6);
  EXPECT_NEAR(0.41925f, grid[7][1].x, 1e-6);
  EXPECT_NEAR(0.13f, balls_xgap, 1e-6);
  EXPECT_NEAR(0.117f, balls_ygap, 1e-6);
  // Margins lie half a ball, 0.065, outside the outermost ball centres: -0.4225 - 0.065 = -0.4875
  // on the left and 0.41925 + 0.065 = 0.48425 on the right.
  EXPECT_NEAR(-0.4875f, ball_left_margin, 1e-6);
  EXPECT_NEAR(0.48425f, ball_right_margin, 1e-6);
  EXPECT_NEAR(-0.9675f, ball_top_margin, 1e-6);
  EXPECT_NEAR(0.9 + 1.05 * 0.065, next_balls_list_ypos, 1e-6);

  for (int c = 0; c < QUOBE_MAX_GRID_W; c++) {
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) {
      SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
      const GridCell& cell = grid[c][r];
      // Columns past the grid's width only have to be empty; their positions are not checked.
      if (c >= grid_w) {
        EXPECT_EQ(BALL_NONE, cell.type);
        continue;
      }
      EXPECT_NEAR(0.117 * r - 0.9025, cell.y, 1e-5);
      // Odd rows stand 0.06175 further right, a little less than half a ball. Column 4 is at
      // -0.0325 in an even row and at 0.02925 in an odd one.
      EXPECT_NEAR(0.95 * 0.065 * (r % 2) + (c - 4.5) * 0.13 + 0.0325, cell.x, 1e-5);
      EXPECT_EQ(r % 2, cell.row_parity);
      EXPECT_EQ(1, cell.start_layout);
      EXPECT_EQ(0.0f, cell.spin_angle);
      EXPECT_GE(cell.roll, 0.0f);
      EXPECT_LT(cell.roll, 69.999f);
      bool holds_ball = c >= 1 && c <= 7 && r < 6;
      if (holds_ball) {
        // std::find gives the end pointer when nothing matches, so this says the cell holds one of
        // the five colours in play.
        EXPECT_NE(ball_type_num + 5, std::find(ball_type_num, ball_type_num + 5, static_cast<EngInt8>(cell.type)));
      } else {
        EXPECT_EQ(BALL_NONE, cell.type);
      }
    }
  }
}

// Rows are 0.117 apart but cells are 0.13 high, so neighbouring rows share a strip of 0.013. Row 3
// begins 0.052 below the centre of row 2, which itself reaches 0.065 down: a point at 0.06 is in
// both and goes to row 2. A point beside the field still gets its row with column -1, so callers
// must check both results.
TEST_F(GridTest, LookupFindsTheCellUnderAPointAndTheUpperRowInTheOverlap) {
  const float x2 = grid[4][2].x, y2 = grid[4][2].y;
  struct Case {
    const char* what;
    float x, y, grid_shift;
    int column, row;
  } cases[] = {
      {"centre of an even-row cell", x2, y2, 0.0f, 4, 2},
      {"centre of an odd-row cell", grid[3][3].x, grid[3][3].y, 0.0f, 3, 3},
      {"overlap of rows 2 and 3", x2, y2 + 0.06f, 0.0f, 4, 2},
      {"just below the overlap", grid[4][3].x, y2 + 0.066f, 0.0f, 4, 3},
      {"left edge of the cell is inside", x2 - 0.065f, y2, 0.0f, 4, 2},
      {"above the top row", x2, -0.97f, 0.0f, -1, -1},
      {"below the bottom row", x2, grid[4][13].y + 0.066f, 0.0f, -1, -1},
      {"right of the field", 2.0f, y2, 0.0f, -1, 2},
      {"the grid shifted down", x2, y2 + 0.2f, 0.2f, 4, 2},
      {"a point of the unshifted row 2 is now in row 0", x2, y2, 0.2f, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid_pos = c.grid_shift;
    // Values no lookup should give, so an output left unwritten shows up.
    int column = 99, row = 99;
    TickGetBallGridPos(c.x, c.y, &column, &row);
    EXPECT_EQ(c.column, column);
    EXPECT_EQ(c.row, row);
  }
}

// With 20 playable columns the margins are 2.66175 apart and the left one is 1.3325 from the
// middle; the expected values scale these to 1.8 and 0.9. Seven columns span only 0.97175, so
// there the ratio passes through unchanged.
TEST_F(GridTest, AspectFollowsWidthAndWidescreenRatio) {
  struct Case {
    int playable_width;
    float ratio;
    double aspect;
  } cases[] = {
      {7, 1.0f, 1.0},             // narrow enough: the ratio itself
      {7, 0.75f, 0.75},           //
      {20, 1.0f, 1.8 / 2.66175},  // wider than 1.8 after the ratio
      {20, 0.75f, 0.9 / 1.3325},  // the left margin would leave the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.playable_width + 2 << " ratio " << c.ratio);
    // Has to be set before StartLevel, since the aspect is checked as that call leaves it.
    eng_main_window_x_widescreen_ratio = c.ratio;
    StartLevel(c.playable_width, 6, 5);
    EXPECT_NEAR(c.aspect, grid_aspect, 1e-5);
  }
}

// Being connected and being fit for landing are separate answers: an occupied cell or a border
// column in row 0 is connected yet not fit. Odd rows are shifted right, so the upper neighbours of
// an odd-row cell are in its own column and the one to the right, those of an even-row cell in its
// own column and the one to the left.
TEST_F(GridTest, ConnectivityAndLandingFitFollowTheNeighboursOfEachParity) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> balls;
    int column, row;
    char connected, fit;
  } cases[] = {
      {"row 0 always hangs", {}, 4, 0, 1, 1},
      {"even row, up-left neighbour", {{2, 1}}, 3, 2, 1, 1},
      {"even row, up-right is not a neighbour", {{4, 1}}, 3, 2, 0, 0},
      {"odd row, up-right neighbour", {{4, 2}}, 3, 3, 1, 1},
      {"odd row, up-left is not a neighbour", {{2, 2}}, 3, 3, 0, 0},
      {"a ball below also holds", {{3, 3}}, 3, 2, 1, 1},
      {"a ball beside also holds", {{4, 2}}, 3, 2, 1, 1},
      {"a border-column ball does not hold", {{0, 3}}, 1, 3, 0, 0},
      {"an occupied cell is not fit", {{2, 1}, {3, 2}}, 3, 2, 1, 0},
      {"the left border column is not fit", {}, 0, 0, 1, 0},
      {"the right border column is not fit", {}, 8, 0, 1, 0},
      {"below the grid is not fit", {{4, 13}}, 4, 14, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A ball left from the case before could hold the cell under test.
    ClearGrid();
    for (auto& ball : c.balls) Put(ball.first, ball.second, 1);
    EXPECT_EQ(c.connected, TickIsGridSpaceConnected(c.column, c.row));
    EXPECT_EQ(c.fit, TickIsGridSpaceOkForLanding(c.column, c.row));
  }
  // Even rows look up-left, odd rows up-right.
  EXPECT_EQ(-1, touching_pieces[0][0][0]);
  EXPECT_EQ(1, touching_pieces[1][1][0]);
}

// The lowest row wins first and the rightmost column breaks ties: (1, 5) beats (7, 4), and (5, 3)
// beats (2, 3). An empty grid answers (0, 0), a border cell.
TEST_F(GridTest, BottomBallIsTheLastInRowOrder) {
  struct Case {
    std::vector<std::pair<int, int>> balls;
    int column, row;
  } cases[] = {
      {{}, 0, 0},
      {{{2, 3}, {5, 3}, {4, 2}}, 5, 3},
      {{{7, 4}, {1, 5}}, 1, 5},
      {{{1, 0}}, 1, 0},
  };
  for (const Case& c : cases) {
    ClearGrid();
    for (auto& ball : c.balls) Put(ball.first, ball.second, 2);
    TickGetBottomBall();
    EXPECT_EQ(c.column, bottom_ball.column);
    EXPECT_EQ(c.row, bottom_ball.row);
  }
}

// The colours chosen from a reference generator: draws mod 10 until `count`
// different ones, in draw order.
std::vector<int> ReferenceColours(ReferenceDraws& ref, int count) {
  std::vector<int> colours;
  // Repeated colours are thrown away but their draws still count, so ref.count can exceed the
  // number of colours. A count above 10 would never finish.
  while (static_cast<int>(colours.size()) < count) {
    int colour = static_cast<int>(ref.Next() % 10);
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
  }
  return colours;
}

TEST_F(GridTest, DrawsFollowTheSeededGeneratorColumnByColumnThenTurretThenNext) {
  // The level number is part of the seed, so it is set before StartLevel.
  level = 3;
  StartLevel(7, 6, 5, 1234);
  // The seed is the game seed plus the level plus one, here 1238; the ten-colour test gets 99 + 0
  // + 1 = 100 the same way.
  ReferenceDraws ref(1234 + 3 + 1);
  std::vector<int> colours = ReferenceColours(ref, 5);
  for (int i = 0; i < 5; i++) EXPECT_EQ(colours[i], ball_type_num[i]);

  // Column outside, row inside is the order of the draws. Swapping the loops would compare each
  // cell with another cell's draw, and one extra draw would shift everything after it.
  for (int c = 1; c <= 7; c++)
    for (int r = 0; r < 6; r++) ASSERT_EQ(colours[ref.Next() % 5], grid[c][r].type) << c << "," << r;
  EXPECT_EQ(colours[ref.Next() % 5], turret_ball_type);
  EXPECT_EQ(colours[ref.Next() % 5], next_turret_ball_type);
  // Covers the rejected colour draws, the 42 grid balls and the two turret balls.
  EXPECT_EQ(ref.count, game_random_calls);

  // Every further ball is exactly one counted draw.
  for (int i = 0; i < 25; i++) {
    EXPECT_EQ(colours[ref.Next() % 5], QuobeGetRandomType());
    EXPECT_EQ(ref.count, game_random_calls);
  }
}

TEST_F(GridTest, TenColoursAreEachUsedOnceInDrawOrder) {
  l_num_ball_types = 10;
  game_seed = 99;
  level = 0;
  QuobeSetupBallTypes();
  ReferenceDraws ref(100);
  std::vector<int> colours = ReferenceColours(ref, 10);
  for (int i = 0; i < 10; i++) EXPECT_EQ(colours[i], ball_type_num[i]);
  EXPECT_EQ(ref.count, game_random_calls);
  // Ten different values from 0 to 9 must be exactly those ten, so the sorted list equals its own
  // indices.
  std::vector<int> sorted(ball_type_num, ball_type_num + 10);
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 10; i++) EXPECT_EQ(i, sorted[i]);
}

TEST_F(GridTest, TestModeGivesTheRawIndex) {
  // Index i maps to 9 - i, which differs from i for all five, so a raw index cannot pass for a
  // mapped colour.
  const EngInt8 mapped[5] = {9, 8, 7, 6, 5};
  std::copy(mapped, mapped + 5, ball_type_num);
  l_num_ball_types = 5;
  game_random.InitWithSeed(5);
  ReferenceDraws ref(5);
  cp_testing_mode = 1;
  for (int i = 0; i < 10; i++) EXPECT_EQ(static_cast<int>(ref.Next() % 5), QuobeGetRandomType());
  cp_testing_mode = 0;
  // The same reference continues from the first loop, so this also shows that test mode takes one
  // draw for each ball.
  for (int i = 0; i < 10; i++) EXPECT_EQ(mapped[ref.Next() % 5], QuobeGetRandomType());
}

// Each case first dirties the play state with nonzero values, so a field that InitGrid leaves
// alone is caught. The layout and coming balls are taken for puzzles and for the player's own
// puzzles when played, but not while one is being edited.
TEST_F(GridTest, InitGridResetsThePlayStateAndTakesThePuzzleOnlyWhereItBelongs) {
  struct Case {
    GameType type;
    char creating;
    bool puzzle_layout;
  } cases[] = {
      {GT_ARCADE, 0, false},    {GT_STRATEGIC, 0, false},  {GT_PUZZLE, 0, true},
      {GT_MY_PUZZLES, 0, true}, {GT_MY_PUZZLES, 1, false},
  };
  // A puzzle with a stone below the level's rows and two coming balls.
  puzzle.width = grid_w;
  puzzle.num_ball_types = 5;
  memset(puzzle.cells, -1, sizeof(puzzle.cells));
  // The level's random balls fill rows 0 to 5 only, so a ball in row 8 can come from nowhere but
  // the puzzle.
  puzzle.cells[3][8] = BALL_STONE;
  puzzle.num_next_balls = 2;
  puzzle.next_balls_types[0] = BALL_WILDCARD;
  puzzle.next_balls_types[1] = BALL_STONE;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " editor " << static_cast<int>(c.creating));
    fake.calls.clear();
    // Cleared because an earlier puzzle case leaves the list switched on, which would spoil the
    // editor case that follows.
    use_next_balls = 0;
    num_next_balls = 0;
    game_type = c.type;
    cp_creating_puzzle = c.creating;
    grid_pos = 0.3f;
    grid_roll = 12.0f;
    grid_rollback = 3;
    grid_scale = 1.0f;
    num_moving_balls = 4;
    num_removing_balls = 5;
    num_falling_balls = 6;
    // Entries 100 and 307 lie far past the counts of 5 and 6 set above, so resetting only the
    // entries in use would not be enough.
    removing_balls[100].sound = 3;
    falling_balls[307].sound = 2;
    arcade_current_roll_speed = 0.5f;
    arcade_rollback_amount = 0.2f;
    strategic_current_roll_speed = 4.0f;
    strategic_amount_to_roll = 0.1f;
    turret_ball_scale = 1.0f;
    l_arcade_max_roll_speed = 0.9f;

    QuobeInitGrid();

    // The puzzle's layout and its coming balls, the first two in the turret.
    EXPECT_EQ(c.puzzle_layout ? BALL_STONE : BALL_NONE, grid[3][8].type);
    EXPECT_EQ(c.puzzle_layout ? 1 : 0, use_next_balls);
    if (c.puzzle_layout) {
      EXPECT_EQ(BALL_WILDCARD, turret_ball_type);
      EXPECT_EQ(BALL_STONE, next_turret_ball_type);
      // Both of the puzzle's coming balls have moved into the turret.
      EXPECT_EQ(0, num_next_balls);
    }
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ("BordersInitSizes", fake.calls.back());
    EXPECT_EQ(0.0f, grid_pos);
    EXPECT_EQ(0.0f, grid_roll);
    EXPECT_EQ(0, grid_rollback);
    EXPECT_EQ(0.0f, grid_scale);
    EXPECT_EQ(0, num_moving_balls);
    EXPECT_EQ(0, num_removing_balls);
    EXPECT_EQ(0, num_falling_balls);
    EXPECT_EQ(-1, removing_balls[100].sound);
    EXPECT_EQ(-1, falling_balls[307].sound);
    EXPECT_EQ(0.0f, arcade_current_roll_speed);
    // The current speed starts at zero while the desired one is the level's maximum.
    EXPECT_EQ(0.9f, arcade_desired_roll_speed);
    EXPECT_EQ(0.0f, arcade_rollback_amount);
    EXPECT_EQ(0.0f, strategic_current_roll_speed);
    EXPECT_EQ(0.0f, strategic_amount_to_roll);
    EXPECT_EQ(0.0f, turret_ball_scale);
  }
}

TEST_F(GridTest, PuzzleListGivesTurretThenNextBallWithoutDraws) {
  use_next_balls = 1;
  num_next_balls = 3;
  const EngInt8 list[3] = {3, 11, 4};
  memcpy(next_balls_types, list, sizeof(list));
  // With no rows to fill, the grid takes no draws, so any change in the count would come from the
  // turret balls.
  l_num_rows = 0;
  EngUInt32 calls_before = game_random_calls;
  QuobeInitGrid();
  EXPECT_EQ(3, turret_ball_type);
  EXPECT_EQ(11, next_turret_ball_type);
  ASSERT_EQ(1, num_next_balls);
  // The list moves up as balls are taken: after 3 and 11 have gone to the turret, 4 is at the
  // front.
  EXPECT_EQ(4, PuzzlesGetNextBallTypeAt(0));
  EXPECT_EQ(calls_before, game_random_calls);
}

TEST_F(GridTest, DifficultiesPerGameType) {
  EXPECT_EQ(4, QuobeGetNumDifficultiesForGameType(GT_ARCADE));
  EXPECT_EQ(6, QuobeGetNumDifficultiesForGameType(GT_STRATEGIC));
  EXPECT_EQ(3, QuobeGetNumDifficultiesForGameType(GT_PUZZLE));
  EXPECT_EQ(0, QuobeGetNumDifficultiesForGameType(GT_MY_PUZZLES));
  // A value outside the known types is answered with 0 and logged.
  EXPECT_EQ(0, QuobeGetNumDifficultiesForGameType(static_cast<GameType>(7)));
  EXPECT_TRUE(testsupport::LogHas("Unexpected gt 7")) << testsupport::LogText();
}

// The range includes 0 but not 70. Far phases need several turns, which a single added or
// subtracted 70 would not cover: -1000.5 needs fifteen and ends at 49.5, and 1e6 comes down to 50.
TEST_F(GridTest, RollWrapKeepsEveryPhaseInRange) {
  const float phases[] = {0.0f, 69.9f, 70.0f, -0.0001f, -41.6667f, -250.0f, -1000.5f, 140.0f, 1e6f};
  for (float phase : phases) {
    float wrapped = QuobeWrapRoll(phase);
    EXPECT_GE(wrapped, 0.0f) << phase;
    EXPECT_LT(wrapped, 70.0f) << phase;
  }
  // A normal frame's step keeps its exact value (one 70 added).
  EXPECT_FLOAT_EQ(30.0f - 41.6667f + 70.0f, QuobeWrapRoll(30.0f - 41.6667f));
  // Two turns are needed here: -100 + 140 = 40.
  EXPECT_NEAR(40.0f, QuobeWrapRoll(-100.0f), 1e-4);
}

}  // namespace
