// The play tick: flight with bounces and hit tests, the grid's descent, the
// game-over test, the pause key and the order of a tick's steps, on the
// real landing and level machine.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "EngMain.h"
#include "GameRulesFixture.h"
#include "Levels.h"
#include "Puzzles.h"
#include "SaveGame.h"
#include "TestLog.h"

namespace {

using TickTest = GameRulesTest;

// Seconds per tick: 60, 20 and 10 frames a second. The slower ones make long steps, where a ball
// could jump past a wall or a row.
const float kFrameTimes[] = {1.0f / 60.0f, 1.0f / 20.0f, 0.1f};

// ---- Flight ---------------------------------------------------------------

TEST_F(TickTest, StraightUpSticksInTheTopRowAtEveryFrameTime) {
  for (float dt : kFrameTimes) {
    SCOPED_TRACE(testing::Message() << "frame time " << dt);
    ClearGrid();
    SetFrameTime(dt);
    // Angle 0 is straight up, so the ball meets no wall and must end in column 4, where the centre
    // line meets the top row.
    ASSERT_TRUE(LaunchAndFly(0.0f));
    EXPECT_EQ(4, tick_landing_counts.last.column);
    EXPECT_EQ(0, tick_landing_counts.last.row);
    EXPECT_EQ(0, grid[4][0].type);
    EXPECT_EQ(0, num_moving_balls);
  }
}

TEST_F(TickTest, WallBounceReflectsAndRecordsSideAndCount) {
  // The expected position is where the ball's centre stops at each wall. The two values are not
  // mirror images, so each side needs its own; side 1 is the right wall and 0 the left.
  struct Case {
    float angle;
    float wall;
    EngUInt8 side;
  } cases[] = {{0.8f, 0.41925f, 1}, {-0.8f, -0.4225f, 0}};
  for (float dt : kFrameTimes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "frame time " << dt << " angle " << c.angle);
      // The recorded calls start empty for each case, or the single bounce sound expected below
      // would be counted over several cases.
      fake = FakeGame();
      num_moving_balls = 0;
      ClearGrid();
      SetFrameTime(dt);
      ReadyTurret(c.angle);
      QuobeLaunchBall(-1);
      ASSERT_EQ(1, num_moving_balls);
      // The flight is ticked until this value changes. The comparison can be exact, because the
      // sideways speed stays untouched until a bounce.
      const float vx = moving_balls[0].velocity.x;
      int ticks = 0;
      while (num_moving_balls == 1 && moving_balls[0].velocity.x == vx && ticks++ < 1000) QuobeTick();
      ASSERT_EQ(1, num_moving_balls);
      const MovingBall& ball = moving_balls[0];
      // A bounce changes the sign and nothing else, so the ball loses no speed.
      EXPECT_EQ(-vx, ball.velocity.x);
      // The ball is put onto the wall's line in the tick of the bounce, even when a long step
      // would have carried it beyond.
      EXPECT_NEAR(c.wall, ball.position.x, 1e-6);
      EXPECT_EQ(1, ball.bounces);
      EXPECT_EQ(c.side, ball.bounce_side);
      EXPECT_FLOAT_EQ(-c.angle, ball.spin_angle);
      EXPECT_EQ(1, CallCount("SoundPlay(1)"));
    }
  }
}

TEST_F(TickTest, NoBallPassesARowAtAnyFrameTimeOrAngle) {
  // A block of one colour; the ball of another stays where it lands.
  const EngInt8 colour = ball_type_num[0], other = ball_type_num[1];
  std::vector<float> angles;
  // Twenty-nine angles from -1.4 to 1.4 in steps of 0.1, from nearly flat on one side to nearly
  // flat on the other.
  for (int i = 0; i <= 28; i++) angles.push_back(-1.4f + 0.1f * static_cast<float>(i));
  angles.push_back(0.82f);
  angles.push_back(-0.82f);
  for (float dt : kFrameTimes) {
    for (float angle : angles) {
      SCOPED_TRACE(testing::Message() << "frame time " << dt << " angle " << angle);
      fake = FakeGame();
      num_moving_balls = 0;
      ClearGrid();
      FillRows(0, 3, static_cast<EngUInt8>(colour));
      SetFrameTime(dt);
      ReadyTurret(angle, other);
      const EngInt64 landings = tick_landing_counts.landings;
      QuobeLaunchBall(-1);
      ASSERT_EQ(1, num_moving_balls);
      // The bound ends the case if the ball never lands; the landing count below then reports it.
      for (int t = 0; t < 3000 && num_moving_balls == 1; t++) {
        const Vector3d before = moving_balls[0].position;
        QuobeTick();
        if (num_moving_balls == 0) break;
        // The rule that keeps a ball from jumping over a row: within one tick it may move no
        // further than the distance between neighbouring cells, however long the frame is.
        ASSERT_LE(std::fabs(moving_balls[0].position.y - before.y), balls_ygap + 1e-6f);
        ASSERT_LE(std::fabs(moving_balls[0].position.x - before.x), balls_xgap + 1e-6f);
      }
      // Exactly one more landing, so the ball was neither lost nor landed twice.
      ASSERT_EQ(landings + 1, tick_landing_counts.landings);
      const GridCellPos at = tick_landing_counts.last;
      EXPECT_EQ(4, at.row);  // the first empty row under the block
      EXPECT_EQ(other, grid[at.column][at.row].type);
    }
  }
}

TEST_F(TickTest, RollStaysInRangeAtSlowFrames) {
  ClearGrid();
  SetFrameTime(0.1f);
  ReadyTurret(0.3f);
  turret_ball_roll = 10.0f;
  QuobeLaunchBall(-1);
  for (int t = 0; t < 6 && num_moving_balls == 1; t++) {
    QuobeTick();
    if (num_moving_balls == 0) break;
    // The roll has to wrap into the range from 0 up to, but not including, 70; at 0.1 s a tick the
    // steps are the largest of the frame times used here.
    EXPECT_GE(moving_balls[0].roll, 0.0f);
    EXPECT_LT(moving_balls[0].roll, 70.0f);
  }
}

// A ball at the centre of the taken cell (4, 2) (a hair off, to stay clear of
// the band edges): the rings first leave that cell at size 4, whose points lie
// in (3, 1), (4, 1), (4, 2) itself, (5, 2), (3, 3) and (4, 3) in that order.
TEST_F(TickTest, RingSearchTakesTheFirstFitCellInRingOrder) {
  // Each case fills the cell that the case before it expected, so the search must move on to the
  // next one in the ring's order. The cell (4, 2) comes up in between but is taken in all the
  // cases.
  struct Case {
    std::vector<std::pair<int, int>> taken;
    int column, row;
  } cases[] = {
      {{}, 3, 1},
      {{{3, 1}}, 4, 1},
      {{{3, 1}, {4, 1}}, 5, 2},
      {{{3, 1}, {4, 1}, {5, 2}}, 3, 3},
      {{{3, 1}, {4, 1}, {5, 2}, {3, 3}}, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expecting " << c.column << "," << c.row);
    fake = FakeGame();
    ClearGrid();
    FillRows(0, 0, 1);
    Put(4, 2, 1);
    for (auto& cell : c.taken) Put(cell.first, cell.second, 1);
    num_moving_balls = 1;
    moving_balls[0] = MovingBall();
    moving_balls[0].position = {grid[4][2].x + 0.001f, grid[4][2].y + 0.001f, 0.0f};
    moving_balls[0].type = 2;
    // -1 means that no effect is tied to the ball; other values are taken as effect numbers that
    // follow its position.
    moving_balls[0].exploding_effect = moving_balls[0].wildcard_effect = -1;
    Vector2d next = {moving_balls[0].position.x, moving_balls[0].position.y};
    int column = -1, row = -1;
    // Without a point beyond, the next position alone decides whether there is contact.
    EXPECT_EQ(1, TickCheckMovingBallHittingGrid(0, &next, nullptr, &column, &row));
    EXPECT_EQ(c.column, column);
    EXPECT_EQ(c.row, row);
    // The ball has type 2 and the cells set up before have type 1, so a 2 here can come from
    // nothing but the landing.
    EXPECT_EQ(2, grid[c.column][c.row].type) << "the ball landed there";
    EXPECT_EQ(0, num_moving_balls);
  }
}

TEST_F(TickTest, ContactWhenThePointBeyondOrTheStepTouches) {
  const float x = grid[4][5].x, y = grid[4][5].y;
  // The centre of a taken cell in row 3, the lowest row of the block, so this point touches for
  // certain.
  const Vector2d in_block = {grid[4][3].x, grid[4][3].y};
  // A little above the ball, since y grows downwards, but still short of the block.
  const Vector2d free_space = {x, y - 0.05f};
  struct Case {
    const char* what;
    Vector2d next;
    bool with_beyond;
    Vector2d beyond;
    bool landed;
  } cases[] = {
      // The look-ahead missed it (a ball landed after it, or a corner): the
      // ball must not step into the ball.
      {"next touches, beyond is free", in_block, true, free_space, true},
      {"beyond touches, next is free", free_space, true, in_block, true},
      {"no beyond: next touches", in_block, false, {}, true},
      {"no beyond: nothing touches", free_space, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake = FakeGame();
    ClearGrid();
    FillRows(0, 3, 1);
    num_moving_balls = 1;
    moving_balls[0] = MovingBall();
    moving_balls[0].position = {x, y, 0.0f};
    moving_balls[0].exploding_effect = moving_balls[0].wildcard_effect = -1;
    const EngInt64 landings = tick_landing_counts.landings;
    // The call takes pointers it may write through, so it gets copies and the table of cases stays
    // as it is.
    Vector2d next = c.next, beyond = c.beyond;
    int column = -1, row = -1;
    char result = TickCheckMovingBallHittingGrid(0, &next, c.with_beyond ? &beyond : nullptr, &column, &row);
    EXPECT_EQ(c.landed ? 1 : 0, result);
    // The difference is taken because the counter runs on over the cases and is not reset with the
    // fake.
    EXPECT_EQ(c.landed ? 1 : 0, tick_landing_counts.landings - landings);
    EXPECT_EQ(c.landed ? 0 : 1, num_moving_balls);
    if (c.landed) {
      ASSERT_GE(row, 4) << "under the block";
      EXPECT_EQ(0, grid[column][row].type);
    }
  }
}

TEST_F(TickTest, TopRowShortcutTakesOnlyAFreeCellAndNeverDeletesTheBall) {
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "top cell taken" : "top cell free");
    fake = FakeGame();
    ClearGrid();
    // The cells on both sides are taken, which leaves (4, 0) as a gap one ball wide.
    Put(3, 0, 1);
    Put(5, 0, 1);
    if (taken) Put(4, 0, 1);
    num_moving_balls = 1;
    moving_balls[0] = MovingBall();
    // The ball is already 0.05 above the centre of the top row, where the next points lie outside
    // the grid and a plain cell lookup has little to go by.
    const float x = grid[4][0].x, y = grid[4][0].y - 0.05f;
    moving_balls[0].position = {x, y, 0.0f};
    moving_balls[0].type = 2;
    moving_balls[0].exploding_effect = moving_balls[0].wildcard_effect = -1;
    // Moving up at 60 frames per second: the point beyond is above the grid.
    Vector2d next = {x, y - 0.04f}, beyond = {x, y - 0.08f};
    int column = -1, row = -1;
    ASSERT_EQ(1, TickCheckMovingBallHittingGrid(0, &next, &beyond, &column, &row));
    if (!taken) {
      EXPECT_EQ(4, column);
      EXPECT_EQ(0, row);
    } else {
      // The taken top cell keeps its ball. The new one has to go to a free cell nearby, no lower
      // than row 1.
      EXPECT_FALSE(column == 4 && row == 0);
      EXPECT_LE(row, 1);
      EXPECT_EQ(1, grid[4][0].type);
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(2, grid[column][row].type);  // it went into a free cell
    EXPECT_FALSE(testsupport::LogHas("Cannot land ball anywhere"));
  }
}

TEST_F(TickTest, BallWithNowhereToLandIsRemovedWithAMessage) {
  // Rows 0 to 13 without a gap, so the search for a free cell must come back empty.
  FillRows(0, 13, 1);
  num_moving_balls = 1;
  sound_rolling_on = 1;
  moving_balls[0] = MovingBall();
  moving_balls[0].position = {grid[4][6].x, grid[4][6].y, 0.0f};
  moving_balls[0].exploding_effect = moving_balls[0].wildcard_effect = -1;
  const EngInt64 landings = tick_landing_counts.landings;
  Vector2d next = {grid[4][5].x, grid[4][5].y};
  // The answer is still 1, as the ball is gone from the flight, and the two null pointers show
  // that the caller need not ask for the cell.
  EXPECT_EQ(1, TickCheckMovingBallHittingGrid(0, &next, nullptr, nullptr, nullptr));
  EXPECT_EQ(landings, tick_landing_counts.landings);
  // Columns 1 to grid_w - 2 are the ones that were filled; none of their cells may be overwritten
  // by the ball that found no place.
  for (int c = 1; c <= grid_w - 2; c++)
    for (int r = 0; r < grid_h; r++) ASSERT_EQ(1, grid[c][r].type) << "cell " << c << "," << r;
  EXPECT_EQ(0, num_moving_balls);
  EXPECT_TRUE(testsupport::LogHas("Cannot land ball anywhere")) << testsupport::LogText();
  // It was the last ball in flight, so the rolling loop stops with it and the flag is cleared.
  EXPECT_EQ(1, CallCount("SoundStop(2)"));
  EXPECT_EQ(0, sound_rolling_on);
}

TEST_F(TickTest, RemovingABallKeepsTheOrderAndMovesTheEffectsAlong) {
  num_moving_balls = 3;
  sound_rolling_on = 1;
  for (int i = 0; i < 3; i++) {
    moving_balls[i] = MovingBall();
    // The x position serves as a name tag: after the removal it shows which ball moved to which
    // index.
    moving_balls[i].position.x = static_cast<float>(i);
    moving_balls[i].exploding_effect = -1;
    moving_balls[i].wildcard_effect = -1;
  }
  moving_balls[1].exploding_effect = 2;
  moving_balls[2].wildcard_effect = 4;

  // The balls behind the removed one move down by one index. An effect holds the address of its
  // ball's position, so it must be given the new address, or it would follow a neighbour.
  TickRemoveMovingBall(0);
  ASSERT_EQ(2, num_moving_balls);
  EXPECT_EQ(1.0f, moving_balls[0].position.x);
  EXPECT_EQ(2.0f, moving_balls[1].position.x);
  EXPECT_EQ(1, CallCount("EffectsUpdateExplosionBallPos(2)"));
  EXPECT_EQ(1, CallCount("EffectsUpdateWildcardBallPos(4)"));
  ASSERT_EQ(2u, fake.effect_positions.size());
  EXPECT_EQ(&moving_balls[0].position, fake.effect_positions[0]);
  EXPECT_EQ(&moving_balls[1].position, fake.effect_positions[1]);
  // Two balls still fly, so the rolling loop goes on.
  EXPECT_EQ(0, CallCount("SoundStop(2)"));

  // An index past the count is reported and changes nothing.
  TickRemoveMovingBall(5);
  EXPECT_TRUE(testsupport::LogHas("Invalid ball num 5"));
  EXPECT_EQ(2, num_moving_balls);

  // From the back to the front, so that the first of these calls has nothing to move and the
  // second empties the list.
  TickRemoveMovingBall(1);
  TickRemoveMovingBall(0);
  EXPECT_EQ(0, num_moving_balls);
  EXPECT_EQ(1, CallCount("SoundStop(2)"));
  EXPECT_EQ(0, sound_rolling_on);
}

// ---- Descent ------------------------------------------------------------------

class DescentTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    ClearGrid();
    grid_pos = 0.0f;
    grid_roll = 0.0f;
  }
  void StartArcade() {
    game_type = GT_ARCADE;
    play_game_type = PLAY_CONTINUOUS;
    // Starts from rest with the top speed as the target, so a test sees the speeding up first.
    arcade_current_roll_speed = 0.0f;
    arcade_desired_roll_speed = l_arcade_max_roll_speed;
    arcade_rollback_amount = 0.0f;
  }
  void Roll(int ticks) {
    for (int i = 0; i < ticks; i++) {
      TickRollGrid();
      // Checked after every tick, because a value that leaves its range for one tick could be back
      // in it at the end.
      ASSERT_GE(grid_pos, 0.0f);
      ASSERT_GE(grid_roll, 0.0f);
      ASSERT_LT(grid_roll, 70.0f);
    }
  }
};

TEST_F(DescentTest, ArcadeReversesWhileClimbingBackThenResumesFullSpeed) {
  StartArcade();
  Roll(60);
  EXPECT_NEAR(0.7f, arcade_current_roll_speed, 1e-4);
  Roll(60);
  EXPECT_EQ(0.7f, arcade_current_roll_speed);
  // The first 60 ticks speed up evenly and cover half of what full speed would, the next 60 run at
  // full speed; together that is 1.5 times 0.7 * 0.03, or 0.0315.
  EXPECT_NEAR(0.7 * 0.03 * 1.5, grid_pos, 5e-4);
  EXPECT_EQ(1, CallCount("SoundPlayLooped(3)"));

  // At full speed the frequency is not set again.
  fake.calls.clear();
  Roll(30);
  EXPECT_TRUE(fake.calls.empty());

  arcade_rollback_amount = 0.02f;
  bool reversed = false;
  int ticks = 0;
  while (arcade_rollback_amount > 0.0f && ticks++ < 10000) {
    const float before = grid_pos;
    TickRollGrid();
    // The tick that uses up the last of the amount also sets the target back to 0.7, so the
    // reverse target is checked just while some amount is left.
    if (arcade_rollback_amount > 0.0f) {
      EXPECT_EQ(-1.3f, arcade_desired_roll_speed);
    }
    // The grid does not turn at once: it still moves down while its speed falls from 0.7 through
    // 0.
    if (grid_pos < before) reversed = true;
    ASSERT_GE(grid_pos, 0.0f);
  }
  EXPECT_TRUE(reversed);
  EXPECT_EQ(0.0f, arcade_rollback_amount);
  EXPECT_EQ(0.7f, arcade_desired_roll_speed);
  // The amount is used up, but the grid is still moving up; from here it has to brake and turn
  // under the normal acceleration.
  EXPECT_LT(arcade_current_roll_speed, 0.0f);
  // The change is at most from -1.3 to 0.7, or 2.0. At the 0.7 per 60 ticks seen above this takes
  // about 171 ticks, so 240 are enough.
  Roll(240);
  EXPECT_EQ(0.7f, arcade_current_roll_speed);
  EXPECT_EQ(0, CallCount("SoundPlayLooped(3)"));      // the loop runs on
  EXPECT_GE(CallCount("SoundSetFrequency(3,1)"), 1);  // |-1.3| / 1.3 at full climb-back speed
}

TEST_F(DescentTest, ArcadeGridNeverRisesAboveItsStart) {
  for (float dt : kFrameTimes) {
    SCOPED_TRACE(testing::Message() << "frame time " << dt);
    SetFrameTime(dt);
    StartArcade();
    // Nearly at the top, with far more to climb back than there is room for, so the climb must be
    // cut short by the top and not by its amount.
    grid_pos = 0.0005f;
    arcade_current_roll_speed = 0.7f;
    arcade_rollback_amount = 1.0f;
    int ticks = 0;
    while (arcade_rollback_amount > 0.0f && ticks++ < 1000) {
      TickRollGrid();
      ASSERT_GE(grid_pos, 0.0f);
    }
    // Reaching the top ends the climb-back at once.
    EXPECT_EQ(0.0f, grid_pos);
    EXPECT_EQ(0.7f, arcade_desired_roll_speed);
    // The climb ends after a short way, so no more than a little upward speed may be left over.
    EXPECT_GE(arcade_current_roll_speed, -0.07f);
    Roll(300);
    EXPECT_EQ(0.7f, arcade_current_roll_speed);
  }
}

TEST_F(DescentTest, StepwiseStopsExactlyAtItsAmountThenBrakesFiveTimesAsHard) {
  game_type = GT_STRATEGIC;
  play_game_type = PLAY_STEPWISE;
  struct Case {
    // The braking per second: five times the forward acceleration of 10 on the way down, and five
    // times the back acceleration of 5 on the way up.
    float start, amount, brake;
  } cases[] = {
      {0.2f, 0.05f, 10.0f * 5.0f},  // down: braking uses the forward acceleration
      {0.3f, -0.03f, 5.0f * 5.0f},  // up: the back acceleration
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "amount " << c.amount);
    fake = FakeGame();
    grid_pos = c.start;
    strategic_amount_to_roll = c.amount;
    strategic_current_roll_speed = 0.0f;
    strategic_roll_sound_on = 0;
    int ticks = 0;
    // The first phase, the way itself. The amount left counts towards 0 from either side, and in
    // no tick may the grid pass its goal.
    while (strategic_amount_to_roll != 0.0f && ticks++ < 10000) {
      TickRollGrid();
      if (c.amount > 0)
        ASSERT_LE(grid_pos, c.start + c.amount + 1e-6f);
      else
        ASSERT_GE(grid_pos, c.start + c.amount - 1e-6f);
    }
    EXPECT_NEAR(c.start + c.amount, grid_pos, 1e-5);
    EXPECT_EQ(1, CallCount("SoundPlayLooped(4)"));
    // The grid arrives with speed left, which the second phase takes away without moving the
    // grid's goal.
    ASSERT_NE(0.0f, strategic_current_roll_speed);
    while (strategic_current_roll_speed != 0.0f && ticks++ < 20000) {
      const float v = strategic_current_roll_speed;
      TickRollGrid();
      // One tick's braking, stopped at 0 so that the speed does not change sign;
      // game_frames_per_second holds the seconds of the tick.
      const float expected = v > 0.0f ? std::max(0.0f, v - c.brake * game_frames_per_second)
                                      : std::min(0.0f, v + c.brake * game_frames_per_second);
      ASSERT_NEAR(expected, strategic_current_roll_speed, 1e-4);
    }
    EXPECT_EQ(1, CallCount("SoundStop(4)"));  // at rest the loop stops, once
    TickRollGrid();
    EXPECT_EQ(1, CallCount("SoundStop(4)"));
    EXPECT_EQ(0.0f, strategic_amount_to_roll);
  }
}

TEST_F(DescentTest, StepwiseGridStopsAtTheTop) {
  game_type = GT_STRATEGIC;
  play_game_type = PLAY_STEPWISE;
  grid_pos = 0.01f;
  // The way up is 0.05 but there is room for 0.01. The grid has to stop at 0 and drop the
  // remaining 0.04, or it would go on pressing against the top.
  strategic_amount_to_roll = -0.05f;
  strategic_current_roll_speed = 0.0f;
  Roll(2000);
  EXPECT_EQ(0.0f, grid_pos);
  EXPECT_EQ(0.0f, strategic_amount_to_roll);
  EXPECT_EQ(0.0f, strategic_current_roll_speed);
}

// ---- Game over ------------------------------------------------------------------

TEST_F(TickTest, OverflowEndsTheGameJustAboveTheLine) {
  // Each case puts one ball at a small distance from the line, positive being past it, and changes
  // one condition. Both sides of the line are tried at 1e-4, and the rest lie clearly past it, so
  // there the condition alone decides.
  struct Case {
    const char* what;
    GameType type;
    float margin, rollback;
    char busy, fading, lives, test_mode;
    EngInt8 stage;  // the level's stage after the tick
    bool effect;    // the game-over effect started at the bottom ball
  } cases[] = {
      {"just below", GT_STRATEGIC, -1e-4f, 0, 0, 0, 0, 0, LEVEL_STAGE_PLAYING, false},
      {"just above", GT_STRATEGIC, 1e-4f, 0, 0, 0, 0, 0, LEVEL_STAGE_GAME_OVER, true},
      {"Arcade above", GT_ARCADE, 0.01f, 0, 0, 0, 0, 0, LEVEL_STAGE_GAME_OVER, true},
      {"Arcade climbing back", GT_ARCADE, 0.01f, 0.01f, 0, 0, 0, 0, LEVEL_STAGE_PLAYING, false},
      {"level busy", GT_STRATEGIC, 0.01f, 0, 1, 0, 0, 0, LEVEL_STAGE_DONE, false},
      {"menus fading", GT_STRATEGIC, 0.01f, 0, 0, 1, 0, 0, LEVEL_STAGE_PLAYING, false},
      {"a life lost", GT_STRATEGIC, 0.01f, 0, 0, 0, 1, 0, LEVEL_STAGE_LIFE_LOST, false},
      // A test run ends instead (back in the editor).
      {"test run", GT_STRATEGIC, 0.01f, 0, 0, 0, 0, 1, LEVEL_STAGE_PLAYING, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake = FakeGame();
    level_stage = c.busy ? LEVEL_STAGE_DONE : LEVEL_STAGE_PLAYING;
    fake.fading = c.fading;
    lives = c.lives;
    cp_testing_mode = c.test_mode;
    cp_creating_puzzle = 0;
    game_over = 0;
    game_type = c.type;
    play_game_type = c.type == GT_ARCADE ? PLAY_CONTINUOUS : PLAY_STEPWISE;
    // With speeds and amounts at 0 the grid does not move during the tick, and the margin set
    // below is still exact when the test for the end is made.
    arcade_current_roll_speed = arcade_desired_roll_speed = 0.0f;
    arcade_rollback_amount = c.rollback;
    strategic_current_roll_speed = strategic_amount_to_roll = 0.0f;
    ClearGrid();
    Put(4, 10, 1);
    // The bottom ball is looked up again after the grid was changed, since the overflow test works
    // from the stored one.
    TickGetBottomBall();
    // Solved for the grid's position: the ball's own y plus grid_pos gives the line plus the
    // margin.
    grid_pos = QUOBE_OVERFLOW_Y - grid[4][10].y + c.margin;
    turret_ball_scale = 1.0f;
    QuobeTick();
    EXPECT_EQ(c.stage, level_stage);
    EXPECT_EQ(c.stage == LEVEL_STAGE_GAME_OVER ? 1 : 0, game_over);
    EXPECT_EQ(0, lives);
    EXPECT_EQ(0, cp_testing_mode);
    // A test run that overflows goes back to creating the puzzle and is not counted as a lost
    // game.
    EXPECT_EQ(c.test_mode, cp_creating_puzzle);
    int effects = 0;
    for (const std::string& call : fake.calls) effects += call.rfind("EffectsDoGameOver", 0) == 0 ? 1 : 0;
    EXPECT_EQ(c.effect ? 1 : 0, effects);
    if (c.effect) {
      char expected[80];
      // The effect starts where the ball is seen, at its y in the grid plus the grid's descent.
      // The %g form has to match the way the call was recorded.
      snprintf(expected, sizeof(expected), "EffectsDoGameOver(%g,%g,%g)", grid[4][10].x, grid[4][10].y + grid_pos, 0.0);
      EXPECT_EQ(1, CallCount(expected));
    }
  }
}

TEST_F(TickTest, PuzzleOutOfBallsEndsOnlyAtRestAndWinsOverOverflow) {
  // The first three cases must end the game; each of the others spoils one of the conditions and
  // must let it go on.
  struct Case {
    const char* what;
    GameType type;
    int list;
    EngInt8 next, turret;
    int moving;
    float speed, amount;
    bool overflow;
    bool over;
  } cases[] = {
      {"everything used, at rest", GT_PUZZLE, 0, BALL_NONE_INT8, BALL_NONE_INT8, 0, 0, 0, false, true},
      {"My Puzzles too", GT_MY_PUZZLES, 0, BALL_NONE_INT8, BALL_NONE_INT8, 0, 0, 0, false, true},
      {"and overflowing", GT_PUZZLE, 0, BALL_NONE_INT8, BALL_NONE_INT8, 0, 0, 0, true, true},
      {"grid still moving", GT_PUZZLE, 0, BALL_NONE_INT8, BALL_NONE_INT8, 0, 1.0f, 0, false, false},
      {"grid still to move", GT_PUZZLE, 0, BALL_NONE_INT8, BALL_NONE_INT8, 0, 0, 0.01f, false, false},
      {"a ball in the list", GT_PUZZLE, 1, BALL_NONE_INT8, BALL_NONE_INT8, 0, 0, 0, false, false},
      {"a next ball", GT_PUZZLE, 0, 3, BALL_NONE_INT8, 0, 0, 0, false, false},
      {"a turret ball", GT_PUZZLE, 0, BALL_NONE_INT8, 3, 0, 0, 0, false, false},
      {"a ball in flight", GT_PUZZLE, 0, BALL_NONE_INT8, BALL_NONE_INT8, 1, 0, 0, false, false},
      {"not a puzzle", GT_STRATEGIC, 0, BALL_NONE_INT8, BALL_NONE_INT8, 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake = FakeGame();
    num_next_balls = c.list;
    game_over = 0;
    level_stage = LEVEL_STAGE_PLAYING;
    game_type = c.type;
    play_game_type = PLAY_STEPWISE;
    next_turret_ball_type = c.next;
    turret_ball_type = c.turret;
    turret_ball_scale = 1.0f;
    strategic_current_roll_speed = c.speed;
    strategic_amount_to_roll = c.amount;
    ClearGrid();
    grid_pos = 0.0f;
    num_moving_balls = c.moving;
    // Moving up through an empty grid from y 0.5, the ball is still in flight at the end of the
    // tick.
    if (c.moving) {
      moving_balls[0] = MovingBall();
      moving_balls[0].position = {0.0f, 0.5f, 0.0f};
      moving_balls[0].velocity = {0.0f, -2.5f, 0.0f};
    }
    // A ball in row 13 is past the line even with the grid at its start, so both reasons to end
    // are true in the same tick and the one expected is being out of balls.
    if (c.overflow) {
      Put(4, 13, 1);
      TickGetBottomBall();
    }
    QuobeTick();
    EXPECT_EQ(c.over ? 1 : 0, game_over);
    EXPECT_EQ(c.over ? LEVEL_STAGE_GAME_OVER : LEVEL_STAGE_PLAYING, level_stage);
    // Out of balls is reason 2: the effect starts at the turret base.
    EXPECT_EQ(c.over ? 1 : 0, CallCount("EffectsDoGameOver(0,0.9,0)"));
  }
}

// ---- Pause key and the tick's steps -------------------------------------------------

TEST_F(TickTest, EscapeSavesThenAsksForThePauseScreen) {
  struct Case {
    const char* what;
    char busy, fading, test_mode;
    EngUInt8 over;
    bool pause, saved;
    EngUInt8 key_after;
  } cases[] = {
      {"playing", 0, 0, 0, 0, true, true, 0},              // saved, then paused
      {"game over: no save", 0, 0, 0, 1, true, false, 0},  //
      {"test run ends", 0, 0, 1, 0, false, false, 0},      // back in the editor
      {"level busy", 1, 0, 0, 0, false, false, 2},         // the key waits
      {"menus fading", 0, 1, 0, 0, false, false, 2},       //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake = FakeGame();
    // A saved game from the case before would make the check for a new one pass for nothing.
    testsupport::RemoveTree(SavedGameFile());
    level_stage = c.busy ? LEVEL_STAGE_DONE : LEVEL_STAGE_PLAYING;
    fake.fading = c.fading;
    cp_testing_mode = c.test_mode;
    cp_creating_puzzle = 0;
    game_over = c.over;
    // 27 is the Escape key. The press stays at 2 until the tick takes it and sets it to 0, so a
    // press that comes at a bad moment is kept for a later tick.
    eng_key_down[27] = 2;
    QuobeTick();
    // Gathers the calls that enter another part of the game, so a second or a different one fails
    // the test as well.
    std::vector<std::string> seen;
    for (const std::string& call : fake.calls)
      if (call.rfind("GameEnter", 0) == 0) seen.push_back(call);
    EXPECT_EQ(c.pause ? std::vector<std::string>{"GameEnterMenus(PAUS,null,0)"} : std::vector<std::string>{}, seen);
    // The game is saved before the pause screen is asked for.
    EXPECT_EQ(c.saved, SavedGameExists());
    if (c.pause) {
      // The fake notes whether the saved game was there when the menus were entered, which proves
      // the order and not just that both things happened.
      EXPECT_EQ(c.saved ? 1 : 0, fake.saved_game_at_menus);
    }
    // A test run ends instead: back in the editor.
    EXPECT_EQ(0, cp_testing_mode);
    EXPECT_EQ(c.test_mode, cp_creating_puzzle);
    EXPECT_EQ(c.key_after, eng_key_down[27]);
    // The key ends the tick.
    EXPECT_EQ(c.key_after == 0 ? 0 : 1, CallCount("QuobeScoresTick"));
  }
  // These are globals, so they are put back for the tests that follow.
  game_over = 0;
  eng_key_down[27] = 0;
}

TEST_F(TickTest, PauseEntryWhileBusyWarnsAndGoesOn) {
  level_stage = LEVEL_STAGE_DONE;
  TickGoFromGameToPauseScreen();
  EXPECT_TRUE(testsupport::LogHas("Warning: Should not be called now.")) << testsupport::LogText();
  // The warning does not stop the call: the game is saved and the pause screen is still asked for.
  EXPECT_TRUE(SavedGameExists());
  EXPECT_EQ(1, CallCount("GameEnterMenus(PAUS,null,0)"));
  EXPECT_EQ(1, fake.saved_game_at_menus);
}

TEST_F(TickTest, UndoKeyWorksOnlyInATestRun) {
  score = 10;
  SaveCurrentGameForUndo();
  score = 20;
  eng_key_down['U'] = 2;
  QuobeTick();
  EXPECT_EQ(20, score);
  // Outside a test run the press is not taken, so the same press serves the second half without
  // being set again.
  EXPECT_EQ(2, eng_key_down['U']);

  fake = FakeGame();
  cp_testing_mode = 1;
  QuobeTick();
  EXPECT_EQ(10, score) << "back to the undo point";
  EXPECT_EQ(0, eng_key_down['U']);
  // The undo ends the tick.
  EXPECT_EQ(-1, CallIndex("QuobeScoresTick"));
}

// One ball in the removal animation, which shrinks by 3 x the frame time
// each time the animations' step runs.
void OneRemovingBall() {
  num_removing_balls = 1;
  removing_balls[0] = RemovingBall();
  // No sound belongs to this ball: -1 is also what the pool answers when it has no free place.
  removing_balls[0].column = 1;
  removing_balls[0].scale = 1.0f;
  removing_balls[0].last_frequency = 1.0f;
  removing_balls[0].sound = -1;
}

TEST_F(TickTest, TickRunsItsStepsInOrderAndStopsWhereItMust) {
  ClearGrid();
  OneRemovingBall();
  eng_main_current_time = 12.5;
  SetFrameTime(0.02f);
  // A wrong value on purpose: the tick must replace it with the frame time before its steps use
  // it.
  game_frames_per_second = 1.0f;
  special_zrot = 6.27f;
  turret_ball_scale = 0.5f;
  grid_scale = 0.0f;
  QuobeTick();
  EXPECT_EQ(0.02f, game_frames_per_second);
  EXPECT_EQ(12.5, game_current_time);
  // The angle grows by 20 * 0.02 = 0.4 to 6.67 and is brought back by a full turn to about 0.387.
  EXPECT_NEAR(6.27f + 0.4f - 2.0f * 3.1415927f, special_zrot, 1e-5);
  EXPECT_NEAR(0.002f, special_zrot2, 1e-7);
  EXPECT_EQ((std::vector<std::string>{"QuobeScoresTick", "BordersTick(0)"}), fake.calls);
  // Worked out with the tick's 0.02 s: the removed ball shrinks by 3 * 0.02 to 0.94, the turret
  // ball grows by 4 * 0.02 to 0.58 and the grid by 3 * 0.02 to 0.06.
  EXPECT_NEAR(0.94f, removing_balls[0].scale, 1e-6);
  EXPECT_NEAR(0.58f, turret_ball_scale, 1e-6);
  EXPECT_NEAR(0.06f, grid_scale, 1e-6);

  // A running level transition only animates: the stage machine and the
  // animations run, the turret ball and the grid wait.
  fake = FakeGame();
  level_stage = LEVEL_STAGE_LIFE_LOST;
  l_ypos = 30.0f;
  QuobeTick();
  // The transition moved by 10 * 0.02 = 0.2, so the stage machine ran in this tick.
  EXPECT_NEAR(29.8f, l_ypos, 1e-5);
  EXPECT_EQ((std::vector<std::string>{"QuobeScoresTick", "BordersTick(0)"}), fake.calls);
  EXPECT_NEAR(0.88f, removing_balls[0].scale, 1e-6);
  EXPECT_NEAR(0.58f, turret_ball_scale, 1e-6);
  EXPECT_NEAR(0.06f, grid_scale, 1e-6);

  // A lost game stops after the stage machine.
  fake = FakeGame();
  level_stage = LEVEL_STAGE_PLAYING;
  game_over = 1;
  QuobeTick();
  // No borders step here, unlike in the two ticks above, and the scales below keep the values they
  // had.
  EXPECT_EQ((std::vector<std::string>{"QuobeScoresTick"}), fake.calls);
  EXPECT_NEAR(0.88f, removing_balls[0].scale, 1e-6);
  EXPECT_NEAR(0.58f, turret_ball_scale, 1e-6);
}

TEST_F(TickTest, TurretBallGrowsInAQuarterSecondAndFollowsTheTurret) {
  ClearGrid();
  turret_ball_scale = 0.0f;
  turret_zrot = 0.5f;
  // At 60 ticks a second the ball grows by 4 / 60 a tick: 14 ticks give about 0.93. The two after
  // that reach 1, where the scale must stop exactly.
  for (int i = 0; i < 14; i++) QuobeTick();
  EXPECT_LT(turret_ball_scale, 1.0f);
  for (int i = 0; i < 2; i++) QuobeTick();
  EXPECT_EQ(1.0f, turret_ball_scale);
  // The ball sits 0.33 from the turret's base at (0, 0.9). For an angle of 0.5 that is about
  // (0.158, 0.610), with up being the smaller y.
  EXPECT_NEAR(std::sin(0.5) * 0.33, turret_ball_pos.x, 1e-6);
  EXPECT_NEAR(0.9 - std::cos(0.5) * 0.33, turret_ball_pos.y, 1e-6);
}

TEST_F(TickTest, ToolkitComingOnDuringFlightsEndsTheTick) {
  ClearGrid();
  OneRemovingBall();
  // The fake switches the toolkit on from within the landing sound, so it comes on in the middle
  // of the loop over the flying balls.
  fake.landing_sound_turns_toolkit_on = 1;
  num_moving_balls = 2;
  moving_balls[0] = MovingBall();
  // In a free cell of the top row and moving up, so this ball lands in the first tick.
  moving_balls[0].position = {grid[4][0].x, grid[4][0].y, 0.0f};
  moving_balls[0].velocity = {0.0f, -2.5f, 0.0f};
  moving_balls[0].type = 3;
  moving_balls[1] = MovingBall();
  moving_balls[1].position = {0.0f, 0.3f, 0.0f};
  moving_balls[1].velocity = {0.0f, -2.5f, 0.0f};
  for (MovingBall* ball : {&moving_balls[0], &moving_balls[1]}) ball->exploding_effect = ball->wildcard_effect = -1;
  QuobeTick();
  EXPECT_EQ(3, grid[4][0].type) << "the first ball landed";
  ASSERT_EQ(1, num_moving_balls);
  // The second ball moved down to index 0 when the first was removed. Its unchanged y shows that
  // the loop ended there and did not go on to it.
  EXPECT_EQ(0.3f, moving_balls[0].position.y);  // not moved in this tick
  EXPECT_EQ(1.0f, removing_balls[0].scale) << "no animation step";
}

TEST_F(TickTest, NewLevelTicksTheFrameAndFindsTheBottomBall) {
  ClearGrid();
  Put(6, 4, 1);
  TickNewLevelOrGameLoaded();
  // The argument is 1 here and 0 in a normal tick, so the borders can tell a new level from a
  // running one.
  EXPECT_EQ(std::vector<std::string>{"BordersTick(1)"}, fake.calls);
  EXPECT_EQ(6, bottom_ball.column);
  EXPECT_EQ(4, bottom_ball.row);

  // Close enough to full size that one step would overshoot; the scale must end at exactly 1.
  grid_scale = 0.99f;
  TickDoGridScale();
  EXPECT_EQ(1.0f, grid_scale);
}

}  // namespace
