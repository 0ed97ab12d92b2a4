// The turret: angle and sensitivity, the mouse in a window and full screen,
// presses, the launch and its gates, the choice of the coming ball and the
// special balls' start.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GameRulesFixture.h"
#include "Levels.h"
#include "Puzzles.h"
#include "SaveGame.h"
#include "UserInfo.h"

namespace {

using TurretTest = GameRulesTest;

TEST_F(TurretTest, AngleIsScaledBySensitivityAndClamped) {
  struct Case {
    int sensitivity;
    float start, angle;
    char relative, use_sensitivity;
    float expected;
  } cases[] = {
      {4, 0.0f, 2.1f, 0, 1, 1.0f},       // standard: angle / 2.1
      {0, 0.0f, 2.1f, 0, 1, 0.3f},       //
      {7, 0.0f, 0.21f, 0, 1, 0.175f},    //
      {9, 0.0f, 2.1f, 0, 1, 1.4f},       // 2.75 clamped
      {4, 1.2f, 0.42f, 1, 1, 1.4f},      // relative, clamped at the right
      {4, -1.2f, -0.42f, 1, 1, -1.4f},   // and at the left
      {4, 0.5f, 0.3f, 1, 0, 0.8f},       // relative without sensitivity
      {4, 0.5f, -3.0f, 0, 0, -1.4f},     //
      {42, 0.0f, 2.1f, 0, 1, 1.4f},      // a broken option counts as 9
      {-3, 0.0f, 2.1f, 0, 1, 0.3f},      // and as 0 below
      {127, 0.0f, 0.21f, 0, 1, 0.275f},  //
  };
  turret_ball_scale = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << " angle " << c.angle);
    options.sensitivity = static_cast<EngInt8>(c.sensitivity);
    turret_zrot = c.start;
    QuobeSetTurretRot(c.angle, c.relative, c.use_sensitivity);
    EXPECT_NEAR(c.expected, turret_zrot, 1e-6);
    EXPECT_NEAR(std::sin(c.expected) * 0.33, turret_ball_pos.x, 1e-6);
    EXPECT_NEAR(0.9 - std::cos(c.expected) * 0.33, turret_ball_pos.y, 1e-6);
  }
}

TEST_F(TurretTest, UnchangedAngleOnlyMovesTheBallAndGameOverTellsTheEffect) {
  turret_zrot = 0.7f;
  turret_ball_scale = 0.5f;
  QuobeSetTurretRot(QUOBE_TURRET_ROT_UNCHANGED, 1, 1);
  EXPECT_FLOAT_EQ(0.7f, turret_zrot);
  EXPECT_NEAR(std::sin(0.7) * 0.165, turret_ball_pos.x, 1e-6);
  EXPECT_TRUE(fake.calls.empty());

  game_over = 1;
  QuobeSetTurretRot(5.0f, 0, 0);
  EXPECT_EQ(1, CallCount("EffectsChangeGameOverFromTurretRot(1.4)"));
}

TEST_F(TurretTest, WindowedMouseTurnsRelativelyAndEdgeWarpsNeverTurnBack) {
  OpenWindow(801, 600, 1);
  options.sensitivity = 0;
  const float per_pixel = 2.0f * 3.1415927f / 801.0f * 0.3f / 2.1f;
  GameMouseMoveCB(400.0f, 300.0f);  // the first move only sets the position
  EXPECT_EQ(0.0f, turret_zrot);
  GameMouseMoveCB(410.0f, 300.0f);
  EXPECT_NEAR(10 * per_pixel, turret_zrot, 1e-5);

  // Right edge: the turret turns by the move, then the cursor goes to the
  // centre; the move that the warp reports, and a later one there, turn
  // nothing.
  GameMouseMoveCB(797.0f, 300.0f);
  const float after_edge = turret_zrot;
  EXPECT_NEAR(397 * per_pixel, after_edge, 1e-5);
  ASSERT_EQ(1u, fake.warps.size());
  EXPECT_EQ("400,300", fake.warps[0]);
  GameMouseMoveCB(400.0f, 300.0f);
  EXPECT_EQ(after_edge, turret_zrot);

  // Top and bottom edges keep x and warp to the middle height.
  GameMouseMoveCB(390.0f, 3.0f);
  const float after_top = turret_zrot;
  GameMouseMoveCB(390.0f, 300.0f);
  EXPECT_EQ(after_top, turret_zrot);
  GameMouseMoveCB(390.0f, 597.0f);
  ASSERT_EQ(3u, fake.warps.size());
  EXPECT_EQ("390,300", fake.warps[1]);
  EXPECT_EQ("390,300", fake.warps[2]);

  // Far moves stop at the limit.
  for (int i = 0; i < 20; i++) {
    GameMouseMoveCB(797.0f, 300.0f);
    GameMouseMoveCB(400.0f, 300.0f);
  }
  EXPECT_FLOAT_EQ(1.4f, turret_zrot);
}

// A player turning the turret in a window: the pointer moves toward a side
// in steps until the window's edge (a pointer that leaves the window is
// reported at its last pixel), where the cursor is warped back to the
// centre; the warp's own move, reported from inside the warp, must not turn
// the turret back, nor may the moves that go on from the centre.
TEST_F(TurretTest, WindowedEdgeWarpKeepsTheTurretAtItsLimit) {
  struct Case {
    const char* what;
    int sensitivity, step;
    float limit;
  } cases[] = {
      {"right edge, standard sensitivity", 4, 10, 1.4f},   //
      {"right edge, highest sensitivity", 9, 10, 1.4f},    //
      {"left edge, standard sensitivity", 4, -10, -1.4f},  //
      {"left edge, highest sensitivity", 9, -10, -1.4f},   //
      {"right edge, small steps", 4, 5, 1.4f},             //
      {"left edge, small steps", 9, -5, -1.4f},            //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake = FakeGame();
    OpenWindow(640, 480, 1);
    options.sensitivity = static_cast<EngInt8>(c.sensitivity);
    turret_zrot = 0.0f;
    g_last_x_cursor_pos = -1000.0f;
    int x = 320;
    GameMouseMoveCB(static_cast<float>(x), 240.0f);
    for (int i = 0; i < 100 && fake.warps.empty(); i++) {
      x = std::min(std::max(x + c.step, 0), 639);
      GameMouseMoveCB(static_cast<float>(x), 240.0f);
      if (fake.warps.empty()) {
        EXPECT_GE(c.step > 0 ? turret_zrot : -turret_zrot, 0.0f) << "at x " << x;
      }
    }
    ASSERT_EQ(std::vector<std::string>{"320,240"}, fake.warps);
    EXPECT_FLOAT_EQ(c.limit, turret_zrot) << "after the warp to the centre";
    // On from the centre, the same way.
    for (int i = 1; i <= 3; i++) GameMouseMoveCB(static_cast<float>(320 + i * c.step), 240.0f);
    EXPECT_FLOAT_EQ(c.limit, turret_zrot);
  }
}

// Very small windows, as a window manager without a minimum size lets the
// player make them: where the middle of the window is itself within 5
// pixels of an edge (every window at most 11 pixels across), the cursor is
// not warped there, since the warp's own move would warp again without
// end; a window of 12 pixels has a middle to go back to. The pointer is
// pushed toward a side, and the turret never turns back.
TEST_F(TurretTest, VerySmallWindowsNeverWarpWithoutEndNorTurnTheTurretBack) {
  struct Case {
    int width, height, sensitivity, step;
    const char* only_warp;  // the one place warped to, or "" for no warp
    bool reaches_limit;
  } cases[] = {
      {1, 1, 4, 10, "", false},         //
      {10, 10, 4, 10, "", false},       //
      {10, 10, 9, -10, "", false},      //
      {11, 11, 4, 10, "", false},       //
      {11, 11, 9, -1, "", false},       //
      {12, 12, 4, 10, "6,6", true},     //
      {12, 12, 9, -1, "6,6", true},     //
      {640, 10, 4, 10, "320,5", true},  // a window short but wide
      {10, 480, 4, 10, "", false},      // and one narrow but tall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", sensitivity " << c.sensitivity << ", step "
                                    << c.step);
    fake = FakeGame();
    OpenWindow(c.width, c.height, 1);
    options.sensitivity = static_cast<EngInt8>(c.sensitivity);
    turret_zrot = 0.0f;
    g_last_x_cursor_pos = -1000.0f;
    int x = c.width / 2;
    const int y = c.height / 2;
    GameMouseMoveCB(static_cast<float>(x), static_cast<float>(y));
    float turned = 0.0f;
    for (int i = 0; i < 60; i++) {
      const size_t warps = fake.warps.size();
      x = std::min(std::max(x + c.step, 0), c.width - 1);
      GameMouseMoveCB(static_cast<float>(x), static_cast<float>(y));
      // A warp puts the cursor where it went.
      if (fake.warps.size() > warps) x = c.width / 2;
      const float now = c.step > 0 ? turret_zrot : -turret_zrot;
      EXPECT_GE(now, turned) << "turned back at move " << i;
      turned = now;
    }
    EXPECT_LE(fake.deepest_warp, 1) << "a warp's own move warped again";
    std::vector<std::string> allowed;
    if (*c.only_warp) allowed.assign(fake.warps.size(), c.only_warp);
    EXPECT_EQ(allowed, fake.warps);
    if (*c.only_warp) {
      EXPECT_FALSE(fake.warps.empty());
    }
    if (c.reaches_limit) {
      EXPECT_FLOAT_EQ(1.4f, turned);
    }
  }
}

TEST_F(TurretTest, FullScreenMouseSetsTheAngleAbsolutely) {
  OpenWindow(1000, 600, 0);
  struct Case {
    float x, expected;
  } cases[] = {{500.0f, 0.0f}, {750.0f, 3.1415927f / 2.0f / 2.1f}, {250.0f, -3.1415927f / 2.0f / 2.1f}, {0.0f, -1.4f}};
  for (const Case& c : cases) {
    turret_zrot = 0.9f;
    GameMouseMoveCB(c.x, 3.0f);
    EXPECT_NEAR(c.expected, turret_zrot, 1e-5) << c.x;
  }
  EXPECT_TRUE(fake.warps.empty());
}

TEST_F(TurretTest, MouseDoesNothingWhileTheToolkitIsOn) {
  OpenWindow(800, 600, 0);
  fake.toolkit_on = 1;
  GameMouseMoveCB(100.0f, 300.0f);
  EXPECT_EQ(0.0f, turret_zrot);
}

TEST_F(TurretTest, GameOverMenuButtonIsHitTestedAndPressedThroughEscape) {
  OpenWindow(1280, 960, 1);  // twice the virtual screen
  game_over = 1;
  struct Case {
    float x, y;
    EngUInt8 over;
  } cases[] = {
      {1150.0f, 8.0f, 1},   // (575, 4): left and top edges belong to it
      {1270.0f, 8.0f, 0},   // (635, 4): the right edge does not
      {1149.0f, 20.0f, 0},  //
      {1200.0f, 67.0f, 1},  // (600, 33.5)
      {1200.0f, 68.0f, 0},  // (600, 34): the bottom edge does not
  };
  for (const Case& c : cases) {
    GameMouseMoveCB(c.x, c.y);
    EXPECT_EQ(c.over, g_over_game_over_menu_button) << c.x << "," << c.y;
  }
  EXPECT_EQ(0.0f, turret_zrot);
  EXPECT_TRUE(fake.warps.empty());

  GameMouseMoveCB(1200.0f, 20.0f);
  EXPECT_EQ(1, GameMousePressCB(0, 1));
  EXPECT_EQ(0, eng_key_down[27]);
  EXPECT_EQ(1, GameMousePressCB(0, 0));
  EXPECT_EQ(2, eng_key_down[27]);
  EXPECT_EQ(0, g_over_game_over_menu_button);
  // Off the button a game-over press launches nothing and is not consumed.
  EXPECT_EQ(0, GameMousePressCB(0, 1));
  EXPECT_EQ(0, num_moving_balls);
}

TEST_F(TurretTest, PressLaunchesOnlyOnAPressOutsideFades) {
  ClearGrid();
  ReadyTurret(0.0f);
  fake.fading = 1;
  EXPECT_EQ(0, GameMousePressCB(0, 1));
  EXPECT_EQ(0, num_moving_balls);
  fake.fading = 0;
  EXPECT_EQ(0, GameMousePressCB(0, 0));
  EXPECT_EQ(0, num_moving_balls);
  EXPECT_EQ(0, GameMousePressCB(0, 1));
  EXPECT_EQ(1, num_moving_balls);
}

TEST_F(TurretTest, LaunchTurnsTheTurretBallIntoAFlyingBall) {
  const EngInt8 colour = ball_type_num[0];
  ClearGrid();
  Put(3, 0, colour);
  ReadyTurret(0.6f, colour);
  next_turret_ball_type = colour;
  turret_ball_roll = 33.0f;
  turret_ball_exploding_ball_effects_num = 3;
  const Vector3d from = turret_ball_pos;

  QuobeLaunchBall(0);

  ASSERT_EQ(1, num_moving_balls);
  const MovingBall& ball = moving_balls[0];
  EXPECT_EQ(from.x, ball.position.x);
  EXPECT_EQ(from.y, ball.position.y);
  EXPECT_NEAR(std::sin(0.6) * 2.5, ball.velocity.x, 1e-5);
  EXPECT_NEAR(-std::cos(0.6) * 2.5, ball.velocity.y, 1e-5);
  EXPECT_EQ(colour, ball.type);
  EXPECT_EQ(33.0f, ball.roll);
  EXPECT_FLOAT_EQ(0.6f, ball.spin_angle);
  EXPECT_EQ(3, ball.exploding_effect);
  EXPECT_EQ(-1, ball.wildcard_effect);
  EXPECT_EQ(0, ball.bounces);
  // The glow now follows the flying ball.
  EXPECT_EQ(1, CallCount("EffectsUpdateExplosionBallPos(3)"));
  ASSERT_EQ(1u, fake.effect_positions.size());
  EXPECT_EQ(&moving_balls[0].position, fake.effect_positions[0]);
  EXPECT_EQ(-1, turret_ball_exploding_ball_effects_num);

  EXPECT_EQ(0.0f, turret_ball_scale);
  EXPECT_EQ(base_pos.x, turret_ball_pos.x);
  EXPECT_EQ(base_pos.y, turret_ball_pos.y);
  EXPECT_EQ(colour, turret_ball_type);       // the next ball moved up
  EXPECT_EQ(colour, next_turret_ball_type);  // the only colour on the field
  EXPECT_EQ(1, CallCount("SoundPlay(13)"));
  EXPECT_EQ(1, CallCount("SoundPlayLooped(2)"));

  // A second launch does not restart the flight loop.
  turret_ball_scale = 1.0f;
  QuobeLaunchBall(0);
  EXPECT_EQ(2, num_moving_balls);
  EXPECT_EQ(1, CallCount("SoundPlayLooped(2)"));
}

TEST_F(TurretTest, LaunchGatesStopEverything) {
  struct Case {
    const char* what;
    void (*set)();
  } cases[] = {
      {"toolkit on", [] { fake.toolkit_on = 1; }},
      {"menus fading", [] { fake.fading = 1; }},
      {"level busy", [] { level_stage = LEVEL_STAGE_DONE; }},
      {"50 in flight", [] { num_moving_balls = 50; }},
      {"still growing", [] { turret_ball_scale = 0.99f; }},
      {"no turret ball", [] { turret_ball_type = BALL_NONE_INT8; }},
      {"test mode, right button without a record", [] { cp_testing_mode = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake = FakeGame();
    num_moving_balls = 0;
    ClearGrid();
    Put(4, 0, 1);
    ReadyTurret(0.0f, 1);
    c.set();
    const float scale = turret_ball_scale;
    const int before = num_moving_balls;
    const EngUInt32 draws = game_random_calls;
    QuobeLaunchBall(1);
    EXPECT_EQ(before, num_moving_balls);
    EXPECT_EQ(draws, game_random_calls);
    EXPECT_EQ(scale, turret_ball_scale);
    EXPECT_EQ(0, CallCount("SoundPlay(13)"));
  }
}

TEST_F(TurretTest, NoLaunchWhenTheGridHasReachedTheTurret) {
  const EngInt8 colour = ball_type_num[0];
  ClearGrid();
  ReadyTurret(0.0f, colour);
  int column, row;
  TickGetBallGridPos(turret_ball_pos.x, turret_ball_pos.y, &column, &row);
  ASSERT_GE(row, 0);
  ASSERT_GE(column, 0);
  Put(column, row, colour);
  QuobeLaunchBall(0);
  EXPECT_EQ(0, num_moving_balls);

  // The same cell two rows up, reached by the grid's descent.
  Put(column, row, BALL_NONE);
  Put(column, row - 2, colour);
  QuobeLaunchBall(0);
  EXPECT_EQ(1, num_moving_balls);
  num_moving_balls = 0;
  ReadyTurret(0.0f, colour);
  grid_pos = 2 * 0.117f;
  QuobeLaunchBall(0);
  EXPECT_EQ(0, num_moving_balls);
}

// In a test run every launch first leaves an undo point; the left button
// records the launch (when the turret takes the puzzle's list), the right
// one replays the recorded one, and the undo point is the play before it.
TEST_F(TurretTest, TestModeRecordsOrReplaysLaunches) {
  struct Case {
    const char* what;
    char button;
    char using_list, recorded;
    bool launched;
  } cases[] = {
      {"left button: recorded", 0, 1, 0, true},                  //
      {"keyboard, no list: nothing to record", -1, 0, 0, true},  //
      {"right button, nothing recorded", 1, 1, 0, false},        //
      {"right button without the list", 1, 0, 1, false},         //
      {"right button: replayed", 1, 1, 1, true},                 //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cp_testing_mode = 1;
    SaveGameResetForNewGame();
    puzzle.num_next_balls = 2;
    use_next_balls = c.using_list;
    num_next_balls = 2;
    next_balls_types[0] = 1;
    next_balls_types[1] = 2;
    cp_num_next_balls_launch_infos = 0;
    memset(cp_next_balls_launch_infos, 0, sizeof(cp_next_balls_launch_infos));
    // A recorded launch holds an angle and a position from its file.
    if (c.recorded) cp_next_balls_launch_infos[0] = {9.0f, 9.0f, 9.0f, 0.3f, 1, {0, 0, 0}};
    num_moving_balls = 0;
    ClearGrid();
    ReadyTurret(-0.2f, 1);
    QuobeLaunchBall(c.button);
    ASSERT_EQ(c.launched ? 1 : 0, num_moving_balls);
    EXPECT_EQ(c.launched ? 1 : 0, sg_num_undos_saved);
    EXPECT_EQ(c.launched && c.using_list ? 1 : 0, cp_num_next_balls_launch_infos);
    if (!c.launched) continue;
    const bool replayed = c.button == 1;
    EXPECT_FLOAT_EQ(replayed ? 0.3f : -0.2f, moving_balls[0].spin_angle);
    EXPECT_EQ(c.using_list ? 1 : 0, cp_next_balls_launch_infos[0].recorded);
    if (!replayed && c.using_list) {
      EXPECT_FLOAT_EQ(-0.2f, cp_next_balls_launch_infos[0].angle);
    }
    // The undo point: before the launch, before its record and before the
    // replay turned the turret.
    RestoreGameFromUndo();
    EXPECT_EQ(0, num_moving_balls);
    EXPECT_EQ(0, cp_num_next_balls_launch_infos);
    EXPECT_EQ(c.recorded, cp_next_balls_launch_infos[0].recorded);
    EXPECT_FLOAT_EQ(-0.2f, turret_zrot);
  }
}

TEST_F(TurretTest, ReplayedLaunchKeepsItsAngleInRangeAndAimsFromIt) {
  cp_testing_mode = 1;
  use_next_balls = 1;
  cp_next_balls_launch_infos[0] = {9.0f, 9.0f, 0.0f, 3.0f, 1, {0, 0, 0}};  // from a damaged test file
  ClearGrid();
  ReadyTurret(0.0f, 1);
  QuobeLaunchBall(1);
  ASSERT_EQ(1, num_moving_balls);
  EXPECT_FLOAT_EQ(1.4f, moving_balls[0].spin_angle);
  EXPECT_NEAR(std::sin(1.4) * 0.33, moving_balls[0].position.x, 1e-5);
  EXPECT_NEAR(0.9 - std::cos(1.4) * 0.33, moving_balls[0].position.y, 1e-5);
}

class NextColourTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    const EngInt8 colours[5] = {4, 7, 1, 9, 0};
    std::copy(colours, colours + 5, ball_type_num);
    l_num_ball_types = 5;
    ClearGrid();
    turret_ball_type = 4;
    turret_ball_scale = 0.0f;
    game_random.InitWithSeed(2024);
    game_random_calls = 0;
  }
  // The next colour from a reference generator: draws until a present
  // colour, at most `limit`, then the two chances when they are at least 1.
  int Reference(ReferenceDraws& ref, const bool present[10], int limit, int wildcard, int exploding) {
    int type = -1;
    for (int i = 0; i < limit; i++) {
      type = ball_type_num[ref.Next() % 5];
      if (present[type]) break;
    }
    if (wildcard >= 1 && ref.Next() % (wildcard + 1) == 0) type = 10;
    if (exploding >= 1 && ref.Next() % (exploding + 1) == 0) type = 11;
    return type;
  }
};

TEST_F(NextColourTest, OnlyColoursOnTheFieldAreChosen) {
  Put(2, 0, 7);
  Put(3, 0, 9);
  bool present[10] = {};
  present[7] = present[9] = true;
  ReferenceDraws ref(2024);
  for (int i = 0; i < 200; i++) {
    QuobeGetNextTurretBallColour(0);
    ASSERT_EQ(Reference(ref, present, 100000, 0, 0), next_turret_ball_type);
    ASSERT_TRUE(next_turret_ball_type == 7 || next_turret_ball_type == 9);
    ASSERT_EQ(ref.count, game_random_calls);
  }
}

TEST_F(NextColourTest, BallsInFlightAndAGrownTurretBallCountAsPresent) {
  bool present[10] = {};
  present[1] = present[4] = true;
  num_moving_balls = 1;
  moving_balls[0].type = 1;
  turret_ball_scale = 0.25f;  // turret colour 4
  ReferenceDraws ref(2024);
  for (int i = 0; i < 50; i++) {
    QuobeGetNextTurretBallColour(0);
    ASSERT_EQ(Reference(ref, present, 100000, 0, 0), next_turret_ball_type);
  }
}

TEST_F(NextColourTest, ChanceDrawsAreCountedOnlyWhenTaken) {
  Put(2, 0, 0);
  bool present[10] = {};
  present[0] = true;
  struct Case {
    int wildcard, exploding;
  } cases[] = {{0, 0}, {3, 0}, {0, 3}, {1, 1}, {-2, 0}, {0, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chances " << c.wildcard << ", " << c.exploding);
    l_wildcard_ball_chance = c.wildcard;
    l_exploding_ball_chance = c.exploding;
    game_random.InitWithSeed(77);
    game_random_calls = 0;
    ReferenceDraws ref(77);
    int specials = 0;
    for (int i = 0; i < 100; i++) {
      QuobeGetNextTurretBallColour(0);
      int expected = Reference(ref, present, 100000, c.wildcard, c.exploding);
      // A chance below 1 takes no draw and answers "no", which makes the special ball.
      if (c.wildcard < 0) expected = 10;
      if (c.exploding < 0) expected = 11;
      ASSERT_EQ(expected, next_turret_ball_type);
      ASSERT_EQ(ref.count, game_random_calls);
      // The generator itself agrees with the count.
      if (next_turret_ball_type >= 10) specials++;
    }
    EngRandom probe(0);
    probe.state = game_random.state;
    EXPECT_EQ(ref.Next(), probe.RandomUnsigned());
    if (c.wildcard == 1) {
      EXPECT_GT(specials, 20);
    }
  }
}

TEST_F(NextColourTest, KeepReturnsWithoutDrawsWhenTheNextBallStillFits) {
  Put(2, 0, 7);
  l_wildcard_ball_chance = 5;
  l_exploding_ball_chance = 5;
  struct Case {
    EngInt8 next;
    bool kept;
  } cases[] = {{7, true}, {10, true}, {11, true}, {12, true}, {9, false}, {BALL_NONE_INT8, false}};
  for (const Case& c : cases) {
    next_turret_ball_type = c.next;
    const EngUInt32 before = game_random_calls;
    QuobeGetNextTurretBallColour(1);
    if (c.kept) {
      EXPECT_EQ(c.next, next_turret_ball_type);
      EXPECT_EQ(before, game_random_calls);
    } else {
      EXPECT_GT(game_random_calls, before + 2);  // a colour and both chances
    }
  }
}

TEST_F(NextColourTest, WithNoColourPresentItGivesUpAfter100000DrawsKeepingTheLast) {
  bool present[10] = {};
  ReferenceDraws ref(2024);
  QuobeGetNextTurretBallColour(0);
  EXPECT_EQ(100000u, game_random_calls);
  EXPECT_EQ(Reference(ref, present, 100000, 0, 0), next_turret_ball_type);

  // The editor's test run takes one draw.
  cp_testing_mode = 1;
  QuobeGetNextTurretBallColour(0);
  EXPECT_EQ(100001u, game_random_calls);
}

TEST_F(NextColourTest, NoTurretBallMeansNoNextBallAndThePuzzleListDecidesItself) {
  turret_ball_type = BALL_NONE_INT8;
  next_turret_ball_type = 4;
  QuobeGetNextTurretBallColour(0);
  EXPECT_EQ(BALL_NONE_INT8, next_turret_ball_type);
  EXPECT_EQ(0u, game_random_calls);

  turret_ball_type = 4;
  next_turret_ball_type = 9;
  use_next_balls = 1;
  QuobeGetNextTurretBallColour(0);
  EXPECT_EQ(9, next_turret_ball_type);
  EXPECT_EQ(0u, game_random_calls);
}

TEST_F(TurretTest, SpecialTurretBallStartsItsSoundAndEffect) {
  struct Case {
    EngInt8 type;
    char busy;
    std::vector<std::string> calls;
    int exploding_slot, wildcard_slot;
  } cases[] = {
      {11, 0, {"SoundPlaySpecial(11)", "EffectsStartExplosionBall(turret)"}, 0, -1},
      {10, 0, {"SoundPlaySpecial(10)", "EffectsStartWildcardBall(turret)"}, -1, 0},
      {12, 0, {"SoundPlaySpecial(12)"}, -1, -1},
      {3, 0, {}, -1, -1},
      {BALL_NONE_INT8, 0, {}, -1, -1},
      {11, 1, {}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    fake = FakeGame();
    level_stage = c.busy ? LEVEL_STAGE_DONE : LEVEL_STAGE_PLAYING;
    turret_ball_type = c.type;
    turret_ball_exploding_ball_effects_num = -1;
    turret_ball_wildcard_ball_effects_num = -1;
    QuobeUpdateTurretSpecialBall();
    EXPECT_EQ(c.calls, fake.calls);
    EXPECT_EQ(c.exploding_slot, turret_ball_exploding_ball_effects_num);
    EXPECT_EQ(c.wildcard_slot, turret_ball_wildcard_ball_effects_num);
  }
}

TEST_F(TurretTest, DeviceStartPlacesTheTurretBall) {
  turret_zrot = -0.5f;
  turret_ball_scale = 1.0f;
  turret_ball_pos = {0.0f, 0.0f, 0.0f};
  QuobePre3dInit();
  EXPECT_NEAR(std::sin(-0.5) * 0.33, turret_ball_pos.x, 1e-6);
  EXPECT_NEAR(0.9 - std::cos(-0.5) * 0.33, turret_ball_pos.y, 1e-6);
}

}  // namespace
