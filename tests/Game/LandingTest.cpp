// Landing, matching, falling and scoring on small grids written as text:
// groups and wildcards, the exploding ball and stones, the score with its
// Arcade start-layout rule, the bounce multiplier, rounding and saturation,
// the 308-ball lists, the falling pass and the animations' ends.
#include <climits>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GameRulesFixture.h"
#include "GameSeams.h"
#include "Levels.h"
#include "TestLog.h"

namespace {

// One cell of a text grid: '.' empty, '0'..'9' a colour of the level's start
// layout, 'a'..'j' colours 0..9 of launched balls, 'W' wildcard, 'X'
// exploding ball, 'S' stone.
EngUInt8 CellType(char c, EngUInt8* start_layout) {
  *start_layout = 1;
  if (c >= '0' && c <= '9') return static_cast<EngUInt8>(c - '0');
  if (c >= 'a' && c <= 'j') {
    *start_layout = 0;
    return static_cast<EngUInt8>(c - 'a');
  }
  switch (c) {
    case 'W':
      return BALL_WILDCARD;
    case 'X':
      return BALL_EXPLODING;
    case 'S':
      return BALL_STONE;
  }
  return BALL_NONE;
}

char CellChar(const GridCell& cell) {
  if (QuobeIsColour(cell.type)) return static_cast<char>((cell.start_layout ? '0' : 'a') + cell.type);
  switch (cell.type) {
    case BALL_WILDCARD:
      return 'W';
    case BALL_EXPLODING:
      return 'X';
    case BALL_STONE:
      return 'S';
  }
  return '.';
}

class LandingTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    StartLevel(7, 0, 10);  // columns 1..7
    ClearGrid();
    num_removing_balls = num_falling_balls = 0;
    turret_ball_type = 0;
    next_turret_ball_type = 0;
    play_game_type = PLAY_STEPWISE;
    strategic_amount_to_roll = 0.0f;
    arcade_rollback_amount = 0.0f;
    fake.calls.clear();
  }

  // Rows of the inner columns, cells separated by blanks (odd rows may start
  // with a blank, as they stand half a ball to the right).
  void SetGrid(const std::vector<std::string>& rows) {
    ClearGrid();
    for (size_t r = 0; r < rows.size(); r++) {
      std::istringstream in(rows[r]);
      std::string cell;
      for (int c = 1; in >> cell; c++) {
        EngUInt8 start = 1;
        grid[c][r].type = CellType(cell[0], &start);
        grid[c][r].start_layout = start;
      }
    }
    TickGetBottomBall();
  }

  // The first `count` rows in the same form (odd rows with their blank).
  std::vector<std::string> GridText(size_t count) {
    std::vector<std::string> rows;
    for (size_t r = 0; r < count; r++) {
      std::string row = r % 2 ? " " : "";
      for (int c = 1; c <= grid_w - 2; c++) {
        if (c > 1) row += ' ';
        row += CellChar(grid[c][r]);
      }
      rows.push_back(row);
    }
    return rows;
  }

  // A ball of `type` in flight lands in (column, row).
  char Land(int type, int column, int row, int bounces = 0, int side = 0) {
    MovingBall& ball = moving_balls[num_moving_balls];
    memset(&ball, 0, sizeof(ball));
    ball.type = static_cast<EngInt8>(type);
    ball.roll = 12.5f;
    ball.exploding_effect = -1;
    ball.wildcard_effect = -1;
    ball.bounces = bounces;
    ball.bounce_side = static_cast<EngUInt8>(side);
    num_moving_balls++;
    return TickLandMovingBall(num_moving_balls - 1, column, row);
  }

  // Runs the removing and falling animations for `seconds`.
  void Animate(float seconds) {
    for (float t = 0.0f; t < seconds; t += game_frames_per_second) TickDoRemovingAndFallingBalls();
  }
};

// ---- Matching -------------------------------------------------------------------

TEST_F(LandingTest, GroupsWildcardsExplosionsAndStones) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    int type, column, row;
    std::vector<std::string> after;
    int removed, dropped;
  } cases[] = {
      {"a trio goes, a pair of another colour stays", {"1 1 . 2 2 . ."}, 1, 3, 0, {". . . 2 2 . ."}, 3, 0},
      {"a pair and a ball of another colour stay", {"1 1 . . . . ."}, 2, 3, 0, {"1 1 c . . . ."}, 0, 0},
      {"a wildcard in the grid joins the landing ball's group", {"1 W . . . . ."}, 1, 3, 0, {". . . . . . ."}, 3, 0},
      {"a landing wildcard removes a red pair and a blue pair, a single neighbour stays",
       {"1 1 . 2 2 4 .", " . . 3 4 4 . ."},
       BALL_WILDCARD,
       3,
       0,
       {". . . . . 4 .", " . . 3 4 4 . ."},
       5,
       0},
      {"a wildcard next to nothing big enough stays", {"1 . . 2 . . ."}, BALL_WILDCARD, 2, 0, {"1 W . 2 . . ."}, 0, 0},
      {"an exploding ball takes its neighbours but stones, with no group",
       {"1 2 . S 3 . .", " . 4 5 . . . ."},
       BALL_EXPLODING,
       3,
       0,
       {"1 . . S 3 . .", " . . . . . . ."},
       4,
       0},
      {"an exploding ball with no neighbours goes off alone",
       {". . . . . . ."},
       BALL_EXPLODING,
       4,
       0,
       {". . . . . . ."},
       1,
       0},
      {"a stone matches nothing", {"S S . . . . ."}, BALL_STONE, 3, 0, {"S S S . . . ."}, 0, 0},
      {"balls hanging from the group fall",
       {"1 1 . 5 . . .", " 2 . . 5 . . .", "3 . . . . . ."},
       1,
       3,
       0,
       {". . . 5 . . .", " . . . 5 . . .", ". . . . . . ."},
       3,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetGrid(c.before);
    num_removing_balls = num_falling_balls = 0;
    fake.effects.clear();
    const TickLandingCounts before = tick_landing_counts;
    ASSERT_EQ(1, Land(c.type, c.column, c.row));
    EXPECT_EQ(0, num_moving_balls);
    EXPECT_EQ(c.after, GridText(c.after.size()));
    EXPECT_EQ(c.removed, num_removing_balls);
    EXPECT_EQ(c.dropped, num_falling_balls);
    EXPECT_EQ(c.removed > 0 ? 1u : 0u, fake.effects.size());
    // The landing counts follow (the simulator reads them).
    EXPECT_EQ(before.landings + 1, tick_landing_counts.landings);
    EXPECT_EQ(before.removed + c.removed, tick_landing_counts.removed);
    EXPECT_EQ(before.dropped + c.dropped, tick_landing_counts.dropped);
    EXPECT_EQ(c.column, tick_landing_counts.last.column);
    EXPECT_EQ(c.row, tick_landing_counts.last.row);
  }
}

TEST_F(LandingTest, LandedBallTakesTheCellAndAdvancesTheGrid) {
  l_stategic_land_roll_amount = 0.015f;
  l_arcade_land_rollback_amount = 0.0001f;
  SetGrid({"1 1 . . . . ."});
  ASSERT_EQ(1, Land(2, 3, 0));
  const GridCell& cell = grid[3][0];
  EXPECT_EQ(2, cell.type);
  EXPECT_EQ(12.5f, cell.roll);
  EXPECT_EQ(0.0f, cell.spin_angle);
  EXPECT_EQ(0, cell.start_layout);
  EXPECT_FLOAT_EQ(0.015f, strategic_amount_to_roll);
  EXPECT_EQ(0.0f, arcade_rollback_amount);
  EXPECT_GE(CallIndex("SoundPlay(0)"), 0);
  // The bottom ball follows the landing.
  EXPECT_EQ(3, bottom_ball.column);

  // In Arcade play a landing that removes nothing still climbs back a little.
  play_game_type = PLAY_CONTINUOUS;
  ASSERT_EQ(1, Land(3, 4, 0));
  EXPECT_FLOAT_EQ(0.0001f, arcade_rollback_amount);
}

TEST_F(LandingTest, ExplosionAndRemovalBurstsStandOverTheRemovedBalls) {
  grid_pos = 0.25f;
  SetGrid({"1 1 . . . . ."});
  ASSERT_EQ(1, Land(1, 3, 0));
  ASSERT_EQ(1u, fake.effects.size());
  EffectCall e = fake.effects[0];
  EXPECT_EQ("remove", e.kind);
  EXPECT_FLOAT_EQ((grid[1][0].x + grid[3][0].x) / 2.0f, e.centre.x);
  EXPECT_FLOAT_EQ(grid[1][0].y + 0.25f, e.centre.y);
  // Three balls side by side: twice the pitch wide, one ball high; x1.5.
  EXPECT_FLOAT_EQ(2.0f * 1.5f, e.scale.x);
  EXPECT_FLOAT_EQ(1.5f, e.scale.y);
  EXPECT_FLOAT_EQ(1.5f, e.scale.z);
  EXPECT_EQ(ball_colours[1][0], e.colour[0]);
  EXPECT_EQ(ball_colours[1][2], e.colour[2]);
  EXPECT_EQ(-1, CallIndex("SoundPlay(14)"));

  fake.effects.clear();
  SetGrid({". . 2 . . . .", " . . 3 . . . ."});
  ASSERT_EQ(1, Land(BALL_EXPLODING, 4, 0));
  ASSERT_EQ(1u, fake.effects.size());
  e = fake.effects[0];
  EXPECT_EQ("explosion", e.kind);
  EXPECT_FLOAT_EQ(2.2f, e.scale.z);
  EXPECT_FLOAT_EQ((grid[3][0].y + grid[3][1].y) / 2.0f + 0.25f, e.centre.y);
  EXPECT_GE(CallIndex("SoundPlay(14)"), 0);
}

TEST_F(LandingTest, SpecialBallsStopTheirSoundAndEffectsWhenTheyLeaveTheFlight) {
  struct Case {
    const char* name;
    int column, row;
    bool occupied;
  } cases[] = {{"landing", 3, 0, false}, {"cell taken", 3, 0, true}, {"off the grid", 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetGrid({c.occupied ? ". . 1 . . . ." : ". . . . . . ."});
    fake.calls.clear();
    MovingBall& ball = moving_balls[0];
    memset(&ball, 0, sizeof(ball));
    ball.type = BALL_EXPLODING;
    ball.exploding_effect = 3;
    ball.wildcard_effect = -1;
    num_moving_balls = 1;
    EXPECT_EQ(1, TickLandMovingBall(0, c.column, c.row));
    EXPECT_EQ(0, num_moving_balls);
    EXPECT_EQ(1, CallCount("SoundStopSpecial(11,0)"));
    EXPECT_EQ(1, CallCount("EffectsStopExplosionBall(3)"));
  }
}

TEST_F(LandingTest, BadBallsAndCellsAreRefusedWithTheirMessages) {
  SetGrid({"1 . . . . . ."});
  const EngInt64 landings = tick_landing_counts.landings;
  EXPECT_EQ(0, TickLandMovingBall(0, 2, 0));
  EXPECT_TRUE(testsupport::LogHas("Bad moving ball number 0"));

  Land(2, 8, 0);
  EXPECT_TRUE(testsupport::LogHas("Grid [8][0] not on grid"));
  Land(2, 3, 14);
  EXPECT_TRUE(testsupport::LogHas("Grid [3][14] not on grid"));
  Land(2, 1, 0);
  EXPECT_TRUE(testsupport::LogHas("Grid [1][0] not empty"));
  EXPECT_EQ(0, num_moving_balls);
  EXPECT_EQ(std::vector<std::string>{"1 . . . . . ."}, GridText(1));
  EXPECT_EQ(-1, CallIndex("SoundPlay(0)"));
  EXPECT_EQ(landings, tick_landing_counts.landings) << "no landing counted";
}

// ---- Scoring --------------------------------------------------------------------

TEST_F(LandingTest, ScoresFollowThePlayTypeTheStartLayoutAndTheBounces) {
  struct Case {
    const char* name;
    int play;
    std::vector<std::string> before;
    int bounces, side;
    int score;
    float pitch;  // sound 6's frequency, 0 when it does not play
  } cases[] = {
      {"stepwise: 5 x 3 x 1 = 15 is added as 20", PLAY_STEPWISE, {"a a . . . . ."}, 0, 0, 20, 0.0f},
      {"Arcade, one ball from the start layout: 20", PLAY_CONTINUOUS, {"0 a . . . . ."}, 0, 0, 20, 0.0f},
      {"Arcade, launched balls only: the group scores 0, the drop 50",
       PLAY_CONTINUOUS,
       {"a a . . . . .", " 1 . . . . . ."},
       0,
       0,
       50,
       0.0f},
      // After a bounce on the right the ball crossed grid_w - 1 - 3 = 5
      // columns: m = 3, the group 45 (added as 50) and the drop 150.
      {"bounce on the right", PLAY_STEPWISE, {"a a . . . . .", " 1 . . . . . ."}, 1, 1, 50 + 150, 2.0f / 7.0f},
      // On the left it crossed 3: m = 2.2, the group 33 (30), the drop 110.
      {"bounce on the left", PLAY_STEPWISE, {"a a . . . . .", " 1 . . . . . ."}, 2, 0, 30 + 110, 1.2f / 7.0f},
  };
  l_score_removing_balls = 5;
  l_score_falling_ball = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play_game_type = c.play;
    score = 0;
    SetGrid(c.before);
    fake.calls.clear();
    ASSERT_EQ(1, Land(0, 3, 0, c.bounces, c.side));
    EXPECT_EQ(c.score, score);
    char call[64];
    snprintf(call, sizeof(call), "SoundSetFrequency(6,%g)", c.pitch);
    EXPECT_EQ(c.pitch > 0.0f ? 1 : 0, CallCount(call)) << call;
    EXPECT_EQ(c.pitch > 0.0f ? 1 : 0, CallCount("SoundPlay(6)"));
  }
}

TEST_F(LandingTest, AddToScoreRoundsToTensAndNeverWraps) {
  struct Case {
    int start, amount, result;
  } cases[] = {
      {0, 15, 20},
      {0, 14, 10},
      {0, 5, 10},
      {0, 0, 10},  // at least 10
      {0, -30, 10},
      {100, 50, 150},
      {INT_MAX - 21, 15, INT_MAX - 1},
      {INT_MAX - 20, 15, INT_MAX - 20},  // would reach the limit: stays
      {INT_MAX - 5, 1, INT_MAX - 5},
      {0, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount);
    score = c.start;
    fake.calls.clear();
    QuobeAddToScore(c.amount);
    EXPECT_EQ(c.result, score);
    EXPECT_EQ(1, CallCount("RenderUpdateScoreTexture"));
    EXPECT_EQ(1, CallCount("QuobeGetPlaceInOnlineScoresList(0,0)"));
  }
}

TEST_F(LandingTest, BallsBeyondTheListsLeaveWithoutAnimationButScore) {
  // 12 balls of colour 1 go and the 5 of colour 2 below them fall, while
  // 300 balls are still shrinking and 305 falling.
  SetGrid({"1 1 1 1 1 1 .", " 1 1 1 1 1 . .", "2 2 2 2 2 . ."});
  for (int i = 0; i < 300; i++) removing_balls[i] = {0, 0, 1, 1, 0, 0, 0, 0.5f, -1, 1, 0};
  for (int i = 0; i < 305; i++) falling_balls[i] = {0, 0, 1, 1, 0, 0, 0, -1, 1, 0};
  num_removing_balls = 300;
  num_falling_balls = 305;
  l_score_removing_balls = 5;
  l_score_falling_ball = 50;
  ASSERT_EQ(1, Land(1, 7, 0));
  EXPECT_EQ(std::vector<std::string>({". . . . . . .", " . . . . . . .", ". . . . . . ."}), GridText(3));
  EXPECT_EQ(QUOBE_MAX_REMOVING_BALLS, num_removing_balls);
  EXPECT_EQ(QUOBE_MAX_FALLING_BALLS, num_falling_balls);
  EXPECT_EQ(60 + 5 * 50, score);
  // Only the animated drops are marked.
  int marked = 0;
  for (int c = 1; c <= 5; c++) marked += balls_to_fall[c][2];
  EXPECT_EQ(3, marked);
}

// ---- Falling and the animations ------------------------------------------------

TEST_F(LandingTest, AnimationsEndAfterAThirdOfASecondAndPastTheBottom) {
  SetFrameTime(1.0f / 60.0f);
  SetGrid({"1 1 . . . . .", " 2 . . . . . ."});
  ASSERT_EQ(1, Land(1, 3, 0));
  ASSERT_EQ(3, num_removing_balls);
  ASSERT_EQ(1, num_falling_balls);
  EXPECT_EQ(1, balls_to_fall[1][1]);
  // The third removed ball has a removal sound; the drop has its sound.
  EXPECT_EQ(-1, removing_balls[0].sound);
  EXPECT_EQ(-1, removing_balls[1].sound);
  EXPECT_EQ(0, removing_balls[2].sound);
  EXPECT_EQ(0, falling_balls[0].sound);

  int ticks = 0;
  while (num_removing_balls > 0 && ticks < 100) {
    TickDoRemovingAndFallingBalls();
    ticks++;
  }
  // Scale 1 shrinking by 3 per second: gone after about 20 frames.
  EXPECT_GE(ticks, 20);
  EXPECT_LE(ticks, 21);
  EXPECT_EQ(1, CallCount("SoundStopRemoveSound(0)"));

  float last_y = falling_balls[0].y;
  while (num_falling_balls > 0 && ticks < 1000) {
    last_y = falling_balls[0].y;
    TickDoRemovingAndFallingBalls();
    ticks++;
  }
  EXPECT_EQ(0, num_falling_balls);
  EXPECT_LE(last_y, 1.16f);
  EXPECT_GT(last_y + game_frames_per_second, 1.16f);
  EXPECT_EQ(0, balls_to_fall[1][1]);
  EXPECT_EQ(1, CallCount("SoundStopFallingSound(0)"));
}

TEST_F(LandingTest, RemovingAndFallingListsStayInOrderWhenPacked) {
  num_removing_balls = 3;
  const float scales[3] = {0.5f, 0.01f, 0.9f};
  for (int i = 0; i < 3; i++) removing_balls[i] = {0, 0, i, 0, 0, 0, 0, scales[i], -1, 1, 0};
  TickDoRemovingAndFallingBalls();
  ASSERT_EQ(2, num_removing_balls);
  EXPECT_EQ(0, removing_balls[0].column);
  EXPECT_EQ(2, removing_balls[1].column);
}

TEST_F(LandingTest, BallLandingWhereABallIsStillFallingCompletesItsGroup) {
  // The 2 in row 1 hangs from the two 1s; removing them drops it.
  SetGrid({". 1 1 5 . . .", " . 2 . . . . ."});
  ASSERT_EQ(1, Land(1, 1, 0));
  ASSERT_EQ(1, num_falling_balls);
  ASSERT_EQ(1, balls_to_fall[2][1]);
  Animate(0.5f);
  ASSERT_EQ(1, num_falling_balls);  // still falling

  // Two 2s now hang from the 5; a 2 lands in the vacated cell beside them.
  grid[3][1].type = 2;
  grid[4][0].type = 2;
  ASSERT_EQ(1, Land(2, 2, 1));
  EXPECT_EQ(std::vector<std::string>({". . . . . . .", " . . . . . . ."}), GridText(2));
  EXPECT_EQ(0, balls_to_fall[2][1]);
}

TEST_F(LandingTest, FlightLandsAndRemovesThroughThePlayTick) {
  SetGrid({"1 1 . . . . ."});
  // Straight up from the turret in the middle column (4) of row 0... aimed
  // left so that it lands next to the pair.
  ReadyTurret(0.0f, 1);
  grid[3][0].type = BALL_NONE;
  QuobeLaunchBall(-1);
  ASSERT_EQ(1, num_moving_balls);
  for (int i = 0; i < 400 && num_moving_balls > 0; i++) QuobeTick();
  EXPECT_EQ(0, num_moving_balls);
  EXPECT_EQ(1, grid[4][0].type);
  // Not adjacent to the pair: nothing was removed.
  EXPECT_EQ(0, num_removing_balls);

  ReadyTurret(-0.08f, 1);
  QuobeLaunchBall(-1);
  for (int i = 0; i < 400 && num_moving_balls > 0; i++) QuobeTick();
  EXPECT_EQ(std::vector<std::string>({". . . . . . ."}), GridText(1));
  EXPECT_EQ(4, num_removing_balls);
}

}  // namespace
