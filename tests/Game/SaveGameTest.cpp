// Saving and resuming: the record's bytes at their offsets, the refusals of
// a damaged record, per-player files, the editor's undo points, and games
// that are saved, thrown away, resumed and played on exactly as they would
// have run (the headless simulator plays them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "EngFile.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Main.h"
#include "PrefFolder.h"
#include "Program.h"
#include "PuzzlePlay.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "SaveGame.h"
#include "Simulator.h"
#include "TestLog.h"
#include "Tick.h"
#include "User.h"
#include "UserInfo.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

typedef std::vector<EngUInt8> Bytes;

// ---- Little-endian fields of a record, at the offsets the format fixes ----------------

template <typename T>
T At(const Bytes& b, size_t offset) {
  T value;
  memcpy(&value, &b[offset], sizeof(value));
  return value;
}
template <typename T>
void Set(Bytes& b, size_t offset, T value) {
  memcpy(&b[offset], &value, sizeof(value));
}

const size_t kSize = 38552;
size_t Cell(int c, int r) { return 20 + (c * 14 + r) * 24; }
size_t Moving(int i) { return 7480 + i * 52; }
size_t Removing(int i) { return 10084 + i * 44; }
size_t Falling(int i) { return 23640 + i * 40; }
size_t Launch(int i) { return 37524 + i * 20; }

// The record's padding bytes, which must be written as zero.
std::vector<bool> PaddingMap() {
  std::vector<bool> pad(kSize, false);
  auto span = [&](size_t from, size_t count) {
    for (size_t i = 0; i < count; i++) pad[from + i] = true;
  };
  for (int c = 0; c < 22; c++)
    for (int r = 0; r < 14; r++) {
      span(Cell(c, r) + 9, 3);
      span(Cell(c, r) + 22, 2);
    }
  span(7474, 2);
  for (int i = 0; i < 50; i++) {
    span(Moving(i) + 25, 3);
    span(Moving(i) + 49, 3);
  }
  for (int i = 0; i < 308; i++) {
    span(Removing(i) + 17, 3);
    span(Removing(i) + 41, 3);
    span(Falling(i) + 17, 3);
    span(Falling(i) + 37, 3);
  }
  span(36618, 2);
  span(36629, 3);
  span(36733, 3);
  span(37058, 2);
  span(37060 + 74, 2);
  span(37060 + 85, 3);
  span(37465, 3);
  span(37522, 2);
  for (int i = 0; i < 50; i++) span(Launch(i) + 17, 3);
  return pad;
}

// ---- Seams the tests install ------------------------------------------------------------

float strip_layout[6];
void GetStrip(float* layout) { memcpy(layout, strip_layout, sizeof(strip_layout)); }
char being_played = 1;
char BeingPlayed() { return being_played; }
// The built-in puzzles' lists by difficulty, as shipped: EASY, MEDIUM, HARD.
const int kShippedLists[3] = {12, 11, 11};
std::vector<std::string> resume_calls;
void PauseResumed() { resume_calls.push_back("PauseGameBeingResumed"); }
void EnterMenus(int screen, void (*)(), char at_once) {
  resume_calls.push_back("GameEnterMenus " + std::string(EngGetFourCharIDAsString(screen)) + " " +
                         std::to_string(at_once));
}

// The bytes of a saved-game file.
Bytes ReadBytes(const std::string& path) {
  std::string s = testsupport::ReadFile(path);
  return Bytes(s.begin(), s.end());
}
void WriteBytes(const std::string& path, const Bytes& b, size_t size) {
  testsupport::WriteFile(path, std::string(b.begin(), b.begin() + std::min(size, b.size())));
}

Bytes Record() {
  Bytes b(kSize);
  SaveGameWriteRecord(b.data());
  return b;
}

// ---- The fixture ------------------------------------------------------------------------

class SaveGames : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    PrefFolderSetup("QuobeSaveGameTest", 0, nullptr, 1);
    testsupport::RemoveTree(PrefFolderGetMainFolder());
    PrefFolderGetSubFolder("Users", 1);
    InstallSeams();
    UserInfoSetDefaultOptions(&options);
    // The shipped puzzles give the Puzzle game type its lists.
    PuzzlesSetBuiltInFolder(QUOBE_PUZZLES_DIR);
    PuzzlesLoadAllPuzzles();
    memset(strip_layout, 0, sizeof(strip_layout));
    being_played = 1;
    resume_calls.clear();
    Player("Ann");
    // The play as the test found it (the simulator takes the first play
    // state of the process as the start of every run).
    found_ = Record();
  }
  void TearDown() override {
    SaveGameRestoreRecord(found_.data());
    delete g_user;
    g_user = nullptr;
    PuzzlesSetBuiltInFolder(nullptr);
    GameSeamsResetAll();
    OwnLogTest::TearDown();
  }
  static void InstallSeams() {
    game_seams.GameGetPlayerFileName = GameGetPlayerFileName;
    game_seams.BordersGetBottomStripLayout = GetStrip;
    game_seams.GameIsGameBeingPlayed = BeingPlayed;
    game_seams.PauseGameBeingResumed = PauseResumed;
    game_seams.GameEnterMenus = EnterMenus;
  }
  // A loaded player of that name (only in memory).
  static void Player(const char* name) {
    delete g_user;
    g_user = nullptr;
    if (!name) return;
    g_user = new UserClass(nullptr, "Quobe", 0);
    ASSERT_EQ(g_user->CreateNewUser(name, "GB"), 1);
  }
  Bytes found_;

  static std::string SaveFile(const char* name, int type) {
    return std::string(PrefFolderGetMainFolder()) + "/Users/" + name + ".SavedGame" + std::to_string(type) + "_0.dat";
  }
  // A game of the rules, started and played for a while by the simulator.
  static Bytes PlayedRecord(int type, int ticks) {
    SimOptions o;
    o.game_type = type;
    o.difficulty = 1;
    o.seed = 5;
    {
      Simulator sim(o);
      for (int i = 0; i < ticks; i++) sim.Step();
    }
    // (The simulator puts every seam back to its default when it goes.)
    InstallSeams();
    options.chosen_type = static_cast<EngInt8>(type);
    return Record();
  }
};

// ---- The record -------------------------------------------------------------------------

// Every global of the record set to the byte 0xA5: the record holds 0xA5 in
// every field and 0 in every padding byte, 38,552 bytes in all.
TEST_F(SaveGames, EveryFieldAtItsPlaceAndThePaddingZero) {
  auto fill = [](auto& object) { memset(&object, 0xA5, sizeof(object)); };
  fill(grid);
  fill(moving_balls);
  fill(removing_balls);
  fill(falling_balls);
  fill(balls_to_be_removed);
  fill(balls_to_fall);
  fill(connected);
  fill(ball_type_num);
  fill(puzzle);
  fill(cp_creating_puzzle);
  fill(cp_testing_mode);
  fill(use_next_balls);
  fill(num_next_balls);
  fill(next_balls_types);
  fill(cp_next_balls_launch_infos);
  fill(cp_num_next_balls_launch_infos);
  fill(strip_layout);
  for (void* p : std::vector<void*>{&game_seed, &game_random_calls, &game_type, &play_game_type, &grid_w, &grid_h,
                                    &grid_roll, &grid_rollback, &grid_pos, &balls_xgap, &balls_ygap,
                                    &ball_left_margin, &ball_right_margin, &ball_top_margin, &turret_zrot,
                                    &turret_ball_scale, &turret_ball_roll, &num_moving_balls, &num_removing_balls,
                                    &num_falling_balls, &grid_scale, &grid_aspect, &arcade_current_roll_speed,
                                    &arcade_desired_roll_speed, &arcade_rollback_amount,
                                    &strategic_current_roll_speed, &strategic_amount_to_roll, &score, &lives, &level,
                                    &l_arcade_max_roll_speed, &l_arcade_max_roll_back_speed, &l_arcade_roll_velocity,
                                    &l_arcade_roll_back_velocity, &l_arcade_land_rollback_amount,
                                    &l_arcade_remove_rollback_amount, &l_arcade_falling_rollback_amount,
                                    &l_strategic_max_roll_speed, &l_strategic_roll_velocity,
                                    &l_strategic_roll_back_velocity, &l_stategic_land_roll_amount,
                                    &l_strategic_falling_rollback_amount, &l_strategic_remove_rollback_amount,
                                    &l_num_rows, &l_wildcard_ball_chance, &l_exploding_ball_chance,
                                    &l_num_ball_types, &l_grid_w, &l_score_arcade_level_up,
                                    &l_score_strategic_level_up, &l_score_puzzle_level_up, &l_score_falling_ball,
                                    &l_score_removing_balls, &next_level, &l_font_size, &l_fade_col, &l_ypos})
    memset(p, 0xA5, 4);
  fill(turret_ball_pos);
  fill(turret_ball_type);
  fill(next_turret_ball_type);
  fill(game_over);
  fill(level_stage);

  Bytes b = Record();
  ASSERT_EQ(b.size(), kSize);
  EXPECT_EQ(At<float>(b, 0), 2.4f);
  EXPECT_EQ(At<EngUInt32>(b, 0), 0x4019999Au) << "the version's bits";
  std::vector<bool> pad = PaddingMap();
  int wrong = 0;
  for (size_t i = 4; i < kSize; i++) {
    EngUInt8 expected = pad[i] ? 0 : 0xA5;
    if (b[i] != expected && wrong++ < 10) ADD_FAILURE() << "byte " << i << " is " << int(b[i]);
  }
  EXPECT_EQ(wrong, 0);
}

// Distinctive values, each read back at its offset.
TEST_F(SaveGames, DistinctiveValuesAtTheirOffsets) {
  game_seed = 0x01020304;
  game_random_calls = 777;
  game_type = GT_PUZZLE;
  play_game_type = PLAY_STEPWISE;
  grid[0][0].x = -0.5f;
  grid[3][5].type = 9;
  grid[3][5].roll = 12.5f;
  grid[3][5].spin_angle = 0.25f;
  grid[3][5].row_parity = 1;
  grid[3][5].start_layout = 1;
  grid[21][13].y = 0.75f;
  grid_w = 13;
  grid_h = 14;
  grid_roll = 3.5f;
  grid_rollback = -2;
  grid_pos = 0.125f;
  balls_ygap = 0.117f;
  ball_top_margin = -0.97f;
  turret_zrot = -1.25f;
  turret_ball_pos = Vector3d{0.1f, 0.2f, 0.3f};
  turret_ball_scale = 0.5f;
  turret_ball_type = 11;
  next_turret_ball_type = BALL_NONE_INT8;
  turret_ball_roll = 33.0f;
  moving_balls[0].velocity.y = -2.5f;
  moving_balls[49].type = 10;
  moving_balls[49].wildcard_effect = 3;
  moving_balls[49].bounce_side = 1;
  num_moving_balls = 50;
  removing_balls[307].column = 7;
  removing_balls[307].sound = 4;
  removing_balls[307].done = 1;
  num_removing_balls = 308;
  falling_balls[1].last_frequency = 0.625f;
  falling_balls[1].row = 12;
  num_falling_balls = 2;
  balls_to_be_removed[21][13] = 1;
  balls_to_fall[1][2] = 1;
  connected[4][0] = 1;
  grid_aspect = 0.75f;
  strategic_amount_to_roll = 0.0625f;
  ball_type_num[9] = 3;
  score = 123456;
  lives = 2;
  game_over = 1;
  level = 19;
  l_arcade_max_roll_speed = 1.5f;
  l_arcade_falling_rollback_amount = 0.006f;
  l_strategic_max_roll_speed = 20.0f;
  l_strategic_remove_rollback_amount = 0.5f;
  l_num_rows = 7;
  l_score_removing_balls = 55;
  next_level = 20;
  level_stage = 6;
  l_font_size = 201.0f;
  l_ypos = 30.0f;
  strcpy(puzzle.name, "TRIO");
  puzzle.type = GT_MY_PUZZLES;
  puzzle.next_balls_types[49] = 12;
  puzzle.width = 11;
  puzzle.difficulty = 2;
  puzzle.level = 4;
  puzzle.cells[21][13] = -1;
  puzzle.arcade_land_up_amount = 29;
  cp_creating_puzzle = 1;
  cp_testing_mode = 1;
  use_next_balls = 1;
  num_next_balls = 12;
  next_balls_types[0] = 5;
  cp_next_balls_launch_infos[49].angle = 1.375f;
  cp_next_balls_launch_infos[49].recorded = 1;
  cp_num_next_balls_launch_infos = 50;
  strip_layout[0] = 27.0f;
  strip_layout[5] = 615.0f;

  Bytes b = Record();
  EXPECT_EQ(At<EngUInt32>(b, 4), 0x01020304u);
  EXPECT_EQ(At<EngUInt32>(b, 8), 777u);
  EXPECT_EQ(At<EngInt32>(b, 12), 2);
  EXPECT_EQ(At<EngInt32>(b, 16), 1);
  EXPECT_EQ(At<float>(b, Cell(0, 0)), -0.5f);
  EXPECT_EQ(b[Cell(3, 5) + 8], 9);
  EXPECT_EQ(At<float>(b, Cell(3, 5) + 12), 12.5f);
  EXPECT_EQ(At<float>(b, Cell(3, 5) + 16), 0.25f);
  EXPECT_EQ(b[Cell(3, 5) + 20], 1);
  EXPECT_EQ(b[Cell(3, 5) + 21], 1);
  EXPECT_EQ(At<float>(b, Cell(21, 13) + 4), 0.75f);
  EXPECT_EQ(At<EngInt32>(b, 7412), 13);
  EXPECT_EQ(At<EngInt32>(b, 7416), 14);
  EXPECT_EQ(At<float>(b, 7420), 3.5f);
  EXPECT_EQ(At<EngInt32>(b, 7424), -2);
  EXPECT_EQ(At<float>(b, 7428), 0.125f);
  EXPECT_EQ(At<float>(b, 7436), 0.117f);
  EXPECT_EQ(At<float>(b, 7448), -0.97f);
  EXPECT_EQ(At<float>(b, 7452), -1.25f);
  EXPECT_EQ(At<float>(b, 7456), 0.1f);
  EXPECT_EQ(At<float>(b, 7464), 0.3f);
  EXPECT_EQ(At<float>(b, 7468), 0.5f);
  EXPECT_EQ(At<EngInt8>(b, 7472), 11);
  EXPECT_EQ(b[7473], 255);
  EXPECT_EQ(At<float>(b, 7476), 33.0f);
  EXPECT_EQ(At<float>(b, Moving(0) + 16), -2.5f);
  EXPECT_EQ(At<EngInt8>(b, Moving(49) + 24), 10);
  EXPECT_EQ(At<EngInt32>(b, Moving(49) + 40), 3);
  EXPECT_EQ(b[Moving(49) + 48], 1);
  EXPECT_EQ(At<EngInt32>(b, 10080), 50);
  EXPECT_EQ(At<EngInt32>(b, Removing(307) + 8), 7);
  EXPECT_EQ(At<EngInt32>(b, Removing(307) + 32), 4);
  EXPECT_EQ(b[Removing(307) + 40], 1);
  EXPECT_EQ(At<EngInt32>(b, 23636), 308);
  EXPECT_EQ(At<float>(b, Falling(1) + 32), 0.625f);
  EXPECT_EQ(At<EngInt32>(b, Falling(1) + 12), 12);
  EXPECT_EQ(At<EngInt32>(b, 35960), 2);
  EXPECT_EQ(b[35964 + 21 * 14 + 13], 1);
  EXPECT_EQ(b[36272 + 1 * 14 + 2], 1);
  EXPECT_EQ(b[36748 + 4 * 14 + 0], 1);
  EXPECT_EQ(At<float>(b, 36584), 0.75f);
  EXPECT_EQ(At<float>(b, 36604), 0.0625f);
  EXPECT_EQ(At<EngInt8>(b, 36617), 3);
  EXPECT_EQ(At<EngInt32>(b, 36620), 123456);
  EXPECT_EQ(At<EngInt32>(b, 36624), 2);
  EXPECT_EQ(b[36628], 1);
  EXPECT_EQ(At<EngInt32>(b, 36632), 19);
  EXPECT_EQ(At<float>(b, 36636), 1.5f);
  EXPECT_EQ(At<float>(b, 36660), 0.006f);
  EXPECT_EQ(At<float>(b, 36664), 20.0f);
  EXPECT_EQ(At<float>(b, 36684), 0.5f);
  EXPECT_EQ(At<EngInt32>(b, 36688), 7);
  EXPECT_EQ(At<EngInt32>(b, 36724), 55);
  EXPECT_EQ(At<EngInt32>(b, 36728), 20);
  EXPECT_EQ(At<EngInt8>(b, 36732), 6);
  EXPECT_EQ(At<float>(b, 36736), 201.0f);
  EXPECT_EQ(At<float>(b, 36744), 30.0f);
  EXPECT_EQ(b[37056], 1);
  EXPECT_EQ(b[37057], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[37060])), "TRIO");
  EXPECT_EQ(At<EngInt32>(b, 37060 + 16), 3);
  EXPECT_EQ(At<EngInt8>(b, 37060 + 24 + 49), 12);
  EXPECT_EQ(At<EngInt32>(b, 37060 + 76), 11);
  EXPECT_EQ(At<EngInt8>(b, 37060 + 84), 2);
  EXPECT_EQ(At<EngInt32>(b, 37060 + 88), 4);
  EXPECT_EQ(At<EngInt8>(b, 37060 + 92 + 21 * 14 + 13), -1);
  EXPECT_EQ(At<EngInt8>(b, 37060 + 403), 29);
  EXPECT_EQ(b[37464], 1);
  EXPECT_EQ(At<EngInt32>(b, 37468), 12);
  EXPECT_EQ(At<EngInt8>(b, 37472), 5);
  EXPECT_EQ(At<float>(b, Launch(49) + 12), 1.375f);
  EXPECT_EQ(b[Launch(49) + 16], 1);
  EXPECT_EQ(At<EngInt32>(b, 38524), 50);
  EXPECT_EQ(At<float>(b, 38528), 27.0f);
  EXPECT_EQ(At<float>(b, 38548), 615.0f);

  // Read back into other values, it writes the same bytes again, and the
  // editor's share is back in the puzzles.
  cp_creating_puzzle = cp_testing_mode = use_next_balls = 0;
  num_next_balls = 0;
  next_balls_types[0] = 0;
  memset(cp_next_balls_launch_infos, 0, sizeof(cp_next_balls_launch_infos));
  cp_num_next_balls_launch_infos = 0;
  SaveGameRestoreRecord(b.data());
  EXPECT_EQ(Record(), b);
  EXPECT_EQ(cp_creating_puzzle, 1);
  EXPECT_EQ(cp_testing_mode, 1);
  EXPECT_EQ(use_next_balls, 1);
  EXPECT_EQ(num_next_balls, 12);
  EXPECT_EQ(next_balls_types[0], 5);
  EXPECT_EQ(cp_num_next_balls_launch_infos, 50);
  EXPECT_EQ(cp_next_balls_launch_infos[49].angle, 1.375f);
  EXPECT_EQ(cp_next_balls_launch_infos[49].recorded, 1);
}

// ---- Refusals ---------------------------------------------------------------------------

TEST_F(SaveGames, DamagedRecordsAreRefused) {
  Bytes base = PlayedRecord(GT_STRATEGIC, 600);
  ASSERT_EQ(SaveGameCheckRecord(base.data()), 1) << LogText();
  const std::string file = SaveFile("Ann", GT_STRATEGIC);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> spoil;
    size_t size;
    const char* message;
  };
  const float nan = std::nanf("");
  auto one_removing = [](Bytes& b) {
    Set<EngInt32>(b, 23636, 1);
    Set<EngInt32>(b, Removing(0) + 8, 1);
    Set<EngInt32>(b, Removing(0) + 12, 0);
    b[Removing(0) + 16] = 0;
    Set<EngInt32>(b, Removing(0) + 32, -1);
  };
  const Case cases[] = {
      {"one byte short", [](Bytes&) {}, kSize - 1, "Could not read from file"},
      {"version 2.39", [](Bytes& b) { Set<float>(b, 0, 2.39f); }, kSize, "Invalid version"},
      {"51 balls in flight", [](Bytes& b) { Set<EngInt32>(b, 10080, 51); }, kSize, "balls in flight (51)"},
      {"309 removing balls", [](Bytes& b) { Set<EngInt32>(b, 23636, 309); }, kSize, "removing balls (309)"},
      {"309 falling balls", [](Bytes& b) { Set<EngInt32>(b, 35960, 309); }, kSize, "falling balls (309)"},
      {"no colours", [](Bytes& b) { Set<EngInt32>(b, 36700, 0); }, kSize, "level's colours (0)"},
      {"grid width 3", [](Bytes& b) { Set<EngInt32>(b, 7412, 3); }, kSize, "grid width (3)"},
      {"grid width 23", [](Bytes& b) { Set<EngInt32>(b, 7412, 23); }, kSize, "grid width (23)"},
      {"cell type 13", [](Bytes& b) { b[Cell(5, 3) + 8] = 13; }, kSize, "cell type (13)"},
      {"game type 4", [](Bytes& b) { Set<EngInt32>(b, 12, 4); }, kSize, "game type (4)"},
      {"stage 7", [](Bytes& b) { b[36732] = 7; }, kSize, "level stage (7)"},
      {"sound 7",
       [&](Bytes& b) {
         one_removing(b);
         Set<EngInt32>(b, Removing(0) + 32, 7);
       },
       kSize, "sound of a leaving ball (7)"},
      {"removing ball off the grid",
       [&](Bytes& b) {
         one_removing(b);
         Set<EngInt32>(b, Removing(0) + 12, 14);
       },
       kSize, "cell of a leaving ball"},
      {"level -5", [](Bytes& b) { Set<EngInt32>(b, 36632, -5); }, kSize, "level (-5)"},
      {"next level -1", [](Bytes& b) { Set<EngInt32>(b, 36728, -1); }, kSize, "next level (-1)"},
      {"grid position NaN", [&](Bytes& b) { Set<float>(b, 7428, nan); }, kSize, "float at offset (7428)"},
      {"an infinite roll", [](Bytes& b) { Set<float>(b, Cell(21, 13) + 12, INFINITY); }, kSize, "float at offset"},
      {"a huge draw count", [](Bytes& b) { Set<EngUInt32>(b, 8, 4000000000u); }, kSize, "random draws"},
      // No session makes ten million draws in one level; replaying many
      // more would keep a resume busy for seconds.
      {"ten million and one draws", [](Bytes& b) { Set<EngUInt32>(b, 8, 10000001u); }, kSize,
       "random draws (10000001)"},
      // Levels no game reaches: the level's amounts would overflow.
      {"level 100,000,000",
       [](Bytes& b) {
         Set<EngInt32>(b, 36632, 100000000);
         Set<EngInt32>(b, 36728, 100000000);
       },
       kSize, "level (100000000)"},
      {"next level 100,000,000", [](Bytes& b) { Set<EngInt32>(b, 36728, 100000000); }, kSize, "next level (100000000)"},
      {"level past the last", [](Bytes& b) { Set<EngInt32>(b, 36632, LEVELS_MAX_LEVEL + 1); }, kSize, "level"},
      {"effect slot 5",
       [](Bytes& b) {
         Set<EngInt32>(b, 10080, 1);
         b[Moving(0) + 24] = 0;
         Set<EngInt32>(b, Moving(0) + 36, 5);
       },
       kSize, "effect slot (5)"},
      {"colour 10 chosen", [](Bytes& b) { b[36608] = 10; }, kSize, "colour (10)"},
      {"turret type 13", [](Bytes& b) { b[7472] = 13; }, kSize, "turret ball type (13)"},
      {"51 listed balls", [](Bytes& b) { Set<EngInt32>(b, 37468, 51); }, kSize, "listed balls (51)"},
      {"launch index 51", [](Bytes& b) { Set<EngInt32>(b, 38524, 51); }, kSize, "launch index (51)"},
      {"unterminated puzzle name", [](Bytes& b) { memset(&b[37060], 'A', 16); }, kSize, "puzzle name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    Bytes b = base;
    c.spoil(b);
    WriteBytes(file, b, c.size);
    options.saved_game[GT_STRATEGIC] = 1;
    Bytes before = Record();
    EXPECT_EQ(ResumeSavedGame(0), 0);
    EXPECT_TRUE(LogHas(c.message)) << LogText();
    EXPECT_EQ(options.saved_game[GT_STRATEGIC], 0) << "the flag is cleared";
    EXPECT_EQ(Record(), before) << "the play state is untouched";
    EXPECT_TRUE(resume_calls.empty());
  }
  // The last level is taken, with its amounts in their ranges.
  ResetLog();
  Bytes last = base;
  Set<EngInt32>(last, 36632, LEVELS_MAX_LEVEL);
  Set<EngInt32>(last, 36728, LEVELS_MAX_LEVEL);
  WriteBytes(file, last, kSize);
  options.difficulty[GT_STRATEGIC] = 5;
  ASSERT_EQ(ResumeSavedGame(0), 1) << LogText();
  EXPECT_EQ(level, LEVELS_MAX_LEVEL);
  EXPECT_EQ(l_score_falling_ball, 300 * (LEVELS_MAX_LEVEL + 20) / 20);
  EXPECT_EQ(l_score_removing_balls, 30 * (LEVELS_MAX_LEVEL + 20) / 20);
  // A longer file is read in part.
  ResetLog();
  Bytes longer = base;
  longer.resize(kSize + 100, 0x77);
  WriteBytes(file, longer, longer.size());
  EXPECT_EQ(ResumeSavedGame(0), 1) << LogText();
  EXPECT_EQ(score, At<EngInt32>(base, 36620));
}

// A Puzzle game's level lies in the list of the difficulty the player plays
// Puzzle at, whatever game type ran before in the program (a new run starts
// with Arcade): the difficulty of another type never chooses the list.
TEST_F(SaveGames, APuzzleLevelLiesInThePuzzleDifficultysList) {
  Bytes b = PlayedRecord(GT_STRATEGIC, 10);
  Set<EngInt32>(b, 12, GT_PUZZLE);
  // The puzzle in play.
  Set<EngInt32>(b, 37060 + 16, GT_PUZZLE);
  Set<EngInt32>(b, 37060 + 20, 1);
  b[37060 + 24] = 0;
  Set<EngInt32>(b, 37060 + 76, 11);
  Set<EngInt32>(b, 37060 + 80, 3);
  struct Case {
    const char* name;
    GameType last_type;   // the game type that ran last
    int last_difficulty;  // its difficulty
    int puzzle_difficulty;
    EngInt32 level, next_level;
    const char* refusal;  // null: taken
  };
  const Case cases[] = {
      {"a new run, Arcade at VERY HARD", GT_ARCADE, 3, 1, 4, 4, nullptr},
      {"the 12th EASY puzzle after Arcade at MEDIUM", GT_ARCADE, 1, 0, 11, 11, nullptr},
      {"after Strategic at LARGE", GT_STRATEGIC, 3, 2, 10, 10, nullptr},
      {"after Strategic at MASSIVE", GT_STRATEGIC, 5, 0, 0, 1, nullptr},
      {"after a Puzzle game", GT_PUZZLE, 2, 2, 10, 10, nullptr},
      {"after My Puzzles", GT_MY_PUZZLES, 0, 1, 10, 10, nullptr},
      {"the 12th of a list of 11, after Arcade at EASY", GT_ARCADE, 0, 2, 11, 11, "level beyond its puzzle list (11)"},
      {"past the EASY list", GT_PUZZLE, 0, 0, 12, 12, "level beyond its puzzle list (12)"},
      {"the next puzzle past the list", GT_ARCADE, 0, 1, 10, 11, "next level beyond its puzzle list (11)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    game_type = c.last_type;
    options.difficulty[c.last_type] = static_cast<EngInt8>(c.last_difficulty);
    options.difficulty[GT_PUZZLE] = static_cast<EngInt8>(c.puzzle_difficulty);
    Set<EngInt32>(b, 36632, c.level);
    Set<EngInt32>(b, 36728, c.next_level);
    EXPECT_EQ(SaveGameCheckRecord(b.data()), c.refusal ? 0 : 1) << LogText();
    if (c.refusal) {
      EXPECT_TRUE(LogHas(c.refusal)) << LogText();
    }
  }
  // An Arcade or Strategic game carries an empty puzzle or a sound one.
  Set<EngInt32>(b, 12, GT_STRATEGIC);
  memset(&b[37060], 0, 404);
  EXPECT_EQ(SaveGameCheckRecord(b.data()), 1) << LogText();
  Set<EngInt32>(b, 37060 + 76, 40);
  EXPECT_EQ(SaveGameCheckRecord(b.data()), 0);
  EXPECT_TRUE(LogHas("puzzle type (0)")) << LogText();
}

// ---- Players, types and the flag ----------------------------------------------------------

TEST_F(SaveGames, EachPlayerHasHisOwnSavedGames) {
  PlayedRecord(GT_ARCADE, 100);
  ASSERT_EQ(SaveGameToBeResumed(0), 1) << LogText();
  EXPECT_TRUE(testsupport::FileExists(SaveFile("Ann", GT_ARCADE)));
  EXPECT_EQ(options.saved_game[GT_ARCADE], 1);
  EXPECT_EQ(DoesASavedGameExist(0), 1);
  // Bob sees none and resumes none.
  Player("Bob");
  EXPECT_EQ(DoesASavedGameExist(0), 0);
  EXPECT_EQ(ResumeSavedGame(0), 0);
  EXPECT_TRUE(LogHas("Could not open saved game file")) << LogText();
  ASSERT_EQ(SaveGameToBeResumed(0), 1);
  Player("Ann.B");
  ASSERT_EQ(SaveGameToBeResumed(0), 1);
  Player("Ann");
  options.chosen_type = GT_STRATEGIC;
  game_type = GT_STRATEGIC;
  ASSERT_EQ(SaveGameToBeResumed(0), 1);
  EXPECT_TRUE(testsupport::FileExists(SaveFile("Ann", GT_STRATEGIC)));
  // Deleting (or resetting) Ann removes exactly her saves.
  GameDeleteExtraUserFilesCB("Ann", 0, nullptr);
  EXPECT_FALSE(testsupport::FileExists(SaveFile("Ann", GT_ARCADE)));
  EXPECT_FALSE(testsupport::FileExists(SaveFile("Ann", GT_STRATEGIC)));
  EXPECT_TRUE(testsupport::FileExists(SaveFile("Bob", GT_ARCADE)));
  EXPECT_TRUE(testsupport::FileExists(SaveFile("Ann.B", GT_ARCADE)));
  GameDeleteExtraUserFilesCB("Bob", 1, nullptr);
  EXPECT_FALSE(testsupport::FileExists(SaveFile("Bob", GT_ARCADE)));
  EXPECT_TRUE(testsupport::FileExists(SaveFile("Ann.B", GT_ARCADE)));
  // Names that could lead elsewhere delete nothing.
  GameDeleteExtraUserFilesCB("../Ann.B", 0, nullptr);
  EXPECT_TRUE(testsupport::FileExists(SaveFile("Ann.B", GT_ARCADE)));
}

TEST_F(SaveGames, WithoutAPlayerNothingIsSavedOrResumed) {
  PlayedRecord(GT_ARCADE, 10);
  Player(nullptr);
  EXPECT_EQ(SaveGameToBeResumed(0), 0);
  EXPECT_TRUE(LogHas("No player loaded: the game is not saved")) << LogText();
  EXPECT_EQ(options.saved_game[GT_ARCADE], 0);
  EXPECT_EQ(ResumeSavedGame(0), 0);
  EXPECT_TRUE(LogHas("No player loaded: no saved game to resume")) << LogText();
  EXPECT_EQ(DoesASavedGameExist(0), 0);
  SaveGameRemoveAnyCurrentSavedGame();
  EXPECT_FALSE(testsupport::FileExists(SaveFile("Ann", GT_ARCADE)));
}

TEST_F(SaveGames, OnlyAStartedGameOfTheChosenTypeIsSavedWithThePlayer) {
  struct Case {
    const char* name;
    GameType type;
    EngInt8 chosen;
    char played, over;
    bool saved;
  };
  const Case cases[] = {
      {"Arcade being played", GT_ARCADE, GT_ARCADE, 1, 0, true},
      {"Puzzle being played", GT_PUZZLE, GT_PUZZLE, 1, 0, true},
      {"no game being played", GT_ARCADE, GT_ARCADE, 0, 0, false},
      {"game over", GT_ARCADE, GT_ARCADE, 1, 1, false},
      {"another type chosen", GT_ARCADE, GT_STRATEGIC, 1, 0, false},
      {"My Puzzles", GT_MY_PUZZLES, GT_MY_PUZZLES, 1, 0, false},
  };
  PlayedRecord(GT_ARCADE, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::RemoveTree(std::string(PrefFolderGetMainFolder()) + "/Users");
    memset(options.saved_game, 0, sizeof(options.saved_game));
    game_type = c.type;
    options.chosen_type = c.chosen;
    being_played = c.played;
    game_over = c.over;
    SaveGameUserBeingSaved();
    bool any = false;
    for (int t = 0; t < 4; t++) any = any || testsupport::FileExists(SaveFile("Ann", t));
    EXPECT_EQ(any, c.saved);
    EXPECT_EQ(options.saved_game[c.chosen] == 1, c.saved);
  }
  game_over = 0;
  // The pause path refuses the same mismatches.
  game_type = GT_ARCADE;
  options.chosen_type = GT_STRATEGIC;
  EXPECT_EQ(SaveGameToBeResumed(0), 0);
  EXPECT_TRUE(LogHas("is not the chosen type")) << LogText();
  // An impossible chosen type is an internal error and becomes 0.
  options.chosen_type = 4;
  char path[SAVE_GAME_PATH_SIZE];
  ASSERT_EQ(SaveGameGetFileName(0, path, sizeof(path)), 1);
  EXPECT_EQ(options.chosen_type, 0);
  EXPECT_TRUE(LogHas("Internal error.")) << LogText();
  EXPECT_EQ(std::string(path), SaveFile("Ann", 0));
}

TEST_F(SaveGames, RemovingTheSavedGame) {
  PlayedRecord(GT_ARCADE, 10);
  ASSERT_EQ(SaveGameToBeResumed(0), 1);
  SaveCurrentGameForUndo();
  SaveGameRemoveAnyCurrentSavedGame();
  EXPECT_EQ(options.saved_game[GT_ARCADE], 0);
  EXPECT_FALSE(testsupport::FileExists(SaveFile("Ann", GT_ARCADE)));
  EXPECT_EQ(sg_num_undos_saved, 0) << "the undo points go with it";
  EXPECT_EQ(DoesASavedGameExist(0), 0);
}

// ---- Undo ---------------------------------------------------------------------------------

TEST_F(SaveGames, TenUndoPoints) {
  SaveGameResetForNewGame();
  auto state = [](int n) {
    score = n;
    grid[1][0].type = static_cast<EngUInt8>(n % 10);
  };
  state(0);
  for (int i = 1; i <= 10; i++) {
    SaveCurrentGameForUndo();
    state(i);
  }
  EXPECT_EQ(sg_num_undos_saved, 10);
  for (int i = 9; i >= 0; i--) {
    RestoreGameFromUndo();
    EXPECT_EQ(score, i);
  }
  RestoreGameFromUndo();
  EXPECT_EQ(score, 0) << "the last point stays";
  EXPECT_EQ(sg_num_undos_saved, 1);

  // Eleven launches: the state before the first is gone.
  SaveGameResetForNewGame();
  state(0);
  for (int i = 1; i <= 11; i++) {
    SaveCurrentGameForUndo();
    state(i);
  }
  for (int i = 0; i < 12; i++) RestoreGameFromUndo();
  EXPECT_EQ(score, 1);
  EXPECT_EQ(grid[1][0].type, 1);

  SaveGameResetForNewGame();
  score = 42;
  RestoreGameFromUndo();
  EXPECT_EQ(score, 42) << "nothing without an undo point";
}

// ---- Save, throw away, resume and play on -----------------------------------------------------

// A digest of the play state: the record's bytes (the window is pinned, so
// the window-dependent fields do not vary) without the roll phases, which
// only show how a ball is drawn and come from the platform's generator (a
// resume, like a new run of the program, draws from it).
uint64_t Digest() {
  Bytes b = Record();
  for (int c = 0; c < 22; c++)
    for (int r = 0; r < 14; r++) Set<float>(b, Cell(c, r) + 12, 0.0f);
  Set<float>(b, 7476, 0.0f);
  for (int i = 0; i < 50; i++) Set<float>(b, Moving(i) + 28, 0.0f);
  for (int i = 0; i < 308; i++) {
    Set<float>(b, Removing(i) + 20, 0.0f);
    Set<float>(b, Falling(i) + 20, 0.0f);
  }
  uint64_t hash = 14695981039346656037ull;
  for (EngUInt8 byte : b) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Everything of the play state that the record holds, thrown away, and the
// state outside it back to what a new process has.
void ThrowThePlayAway() {
  memset(grid, 0x5A, sizeof(grid));
  memset(moving_balls, 0x5A, sizeof(moving_balls));
  memset(removing_balls, 0x5A, sizeof(removing_balls));
  memset(falling_balls, 0x5A, sizeof(falling_balls));
  memset(balls_to_be_removed, 1, sizeof(balls_to_be_removed));
  memset(connected, 0, sizeof(connected));
  num_moving_balls = num_removing_balls = num_falling_balls = 7;
  score = lives = level = next_level = -3;
  grid_pos = 0.4f;
  level_stage = 5;
  l_num_ball_types = 2;
  game_random.Init();
  game_random_calls = 12345;
  special_zrot = special_zrot2 = 0.0f;
  bottom_ball = GridCellPos{0, 0};
  game_type = GT_ARCADE;
}

struct SavePoint {
  const char* name;
  std::function<bool()> reached;
};

class PlayOn : public SaveGames {
 protected:
  // Runs a game to `ticks` recording per-tick digests; with a save point,
  // the game is saved there, thrown away and resumed, and plays on.
  std::vector<uint64_t> Play(const SimOptions& o, long long ticks, const SavePoint* point, long long* saved_at,
                             int* final_score) {
    Simulator sim(o);
    InstallSeams();
    options.chosen_type = static_cast<EngInt8>(o.game_type);
    std::vector<uint64_t> digests;
    bool done = false;
    for (long long t = 0; t < ticks && !sim.Finished(); t++) {
      sim.Step();
      if (point && !done && level_stage == 0 && !game_over && point->reached()) {
        done = true;
        *saved_at = t;
        EXPECT_EQ(SaveGameToBeResumed(0), 1) << LogText();
        Bytes file = ReadBytes(SaveFile("Ann", o.game_type));
        ThrowThePlayAway();
        EXPECT_EQ(ResumeSavedGame(0), 1) << LogText();
        EXPECT_EQ(Record(), file) << "saving right after the resume gives the same bytes";
      }
      digests.push_back(Digest());
    }
    if (point) {
      EXPECT_TRUE(done) << "save point " << point->name << " never reached";
    }
    *final_score = score;
    return digests;
  }
};

TEST_F(PlayOn, AResumedGameRunsOnAsIfItHadNeverStopped) {
  SimOptions arcade;
  arcade.game_type = GT_ARCADE;
  arcade.difficulty = 1;
  arcade.start_level = 1;  // level 3
  arcade.seed = 21;
  arcade.bot = SIM_BOT_GREEDY;
  SimOptions strategic;
  strategic.game_type = GT_STRATEGIC;
  strategic.difficulty = 2;
  strategic.seed = 9;
  strategic.bot = SIM_BOT_GREEDY;
  int level_at_start = -1;
  const SavePoint points[] = {
      {"balls in flight", [] { return num_moving_balls > 0; }},
      {"animations alive", [] { return num_removing_balls > 0 && num_falling_balls > 0; }},
      {"right after a level start", [&] { return level > 0 && level != level_at_start; }},
  };
  for (const SimOptions& o : {arcade, strategic}) {
    // The game played through without a stop.
    const long long ticks = 8000;
    long long saved_at = -1;
    int score_a = 0;
    std::vector<uint64_t> a = Play(o, ticks, nullptr, &saved_at, &score_a);
    for (const SavePoint& p : points) {
      SCOPED_TRACE(std::string(o.game_type == GT_ARCADE ? "Arcade: " : "Strategic: ") + p.name);
      saved_at = -1;
      int score_b = 0;
      level_at_start = o.game_type == GT_ARCADE ? 3 : 0;
      std::vector<uint64_t> b = Play(o, ticks, &p, &saved_at, &score_b);
      ASSERT_GE(saved_at, 0);
      ASSERT_EQ(a.size(), b.size());
      long long first_difference = -1;
      for (size_t t = saved_at; t < a.size() && first_difference < 0; t++) {
        if (a[t] != b[t]) first_difference = static_cast<long long>(t);
      }
      EXPECT_EQ(first_difference, -1) << "saved at tick " << saved_at;
      EXPECT_EQ(score_a, score_b);
      EXPECT_GT(score_a, 0);
    }
  }
}

TEST_F(PlayOn, ASeedZeroRecordResumesItsGrid) {
  PlayedRecord(GT_STRATEGIC, 300);
  game_seed = 0;
  ASSERT_EQ(SaveGameToBeResumed(0), 1);
  GridCell kept[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
  memcpy(kept, grid, sizeof(grid));
  ThrowThePlayAway();
  ASSERT_EQ(ResumeSavedGame(0), 1) << LogText();
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) {
      EXPECT_EQ(grid[c][r].type, kept[c][r].type) << c << "," << r;
      EXPECT_EQ(grid[c][r].x, kept[c][r].x) << c << "," << r;
      EXPECT_EQ(grid[c][r].roll, kept[c][r].roll) << c << "," << r;
    }
  EXPECT_EQ(resume_calls, (std::vector<std::string>{"PauseGameBeingResumed", "GameEnterMenus PAUS 1"}));
}

// ---- Every record a game writes is taken by its reader -----------------------------------

// Levels that last longer than any session: the game's generator moved on
// to the most draws a resume replays, as if they had been made.
void DrawToTheBound() {
  game_random.InitWithSeed(game_seed + static_cast<EngUInt32>(level) + 1);
  for (EngUInt32 i = 0; i < SAVE_GAME_MAX_RANDOM_CALLS; i++) game_random.RandomUnsigned();
  game_random_calls = SAVE_GAME_MAX_RANDOM_CALLS;
}

class EveryRecord : public PlayOn {
 protected:
  // Saves the game as the pause screen and the exit do, and takes the file
  // up again as a new run of the program would (its game type Arcade, at
  // whatever difficulty the player plays Arcade): the record must be taken,
  // and the game resumed must save the same bytes again.
  void SaveAndResume(int type) {
    ResetLog();
    ASSERT_EQ(SaveGameToBeResumed(0), 1) << LogText();
    Bytes file = ReadBytes(SaveFile("Ann", type));
    ThrowThePlayAway();
    ASSERT_EQ(ResumeSavedGame(0), 1) << "stage " << int(At<EngInt8>(file, 36732)) << ", level "
                                     << At<EngInt32>(file, 36632) << ": " << LogText();
    // (Before a new game's first level is built, its amounts are still the
    // last game's, and a resume works them out for the new one: either way
    // they are set again when the level is built.)
    if (level_stage != LEVEL_STAGE_STARTING) {
      ASSERT_EQ(Record(), file);
    }
    stages_saved_.insert(level_stage);
    levels_saved_.insert(level);
  }
  std::set<int> stages_saved_, levels_saved_;
};

// Arcade (at VERY HARD) and Strategic games played by the simulator's bots,
// saved and resumed at every change of stage and every five seconds: the
// greedy bot's games run through several levels (and one level's draws are
// taken to the bound and past it), the random bot's games end one after the
// other and a new game follows each.
TEST_F(EveryRecord, ArcadeAndStrategicGamesSavedAndResumedThroughoutTheirPlay) {
  for (int type : {GT_ARCADE, GT_STRATEGIC}) {
    SCOPED_TRACE(type == GT_ARCADE ? "Arcade" : "Strategic");
    stages_saved_.clear();
    levels_saved_.clear();
    int levels_done = 0, games = 0;
    for (SimBot bot : {SIM_BOT_GREEDY, SIM_BOT_RANDOM}) {
      SimOptions o;
      o.game_type = type;
      o.difficulty = type == GT_ARCADE ? 3 : 4;
      o.seed = 12;
      o.bot = bot;
      o.ticks = bot == SIM_BOT_GREEDY ? 9000 : 3000;  // a game over is followed by a new game
      Simulator sim(o);
      InstallSeams();
      options.chosen_type = static_cast<EngInt8>(type);
      options.difficulty[GT_ARCADE] = 3;
      int stage = level_stage;
      // (A game over starts the next game within the same step: its stage 1
      // is saved before its first tick.)
      for (long long t = 0; sim.Step(); t++) {
        if (level_stage != stage || t % 300 == 0) {
          ASSERT_NO_FATAL_FAILURE(SaveAndResume(type)) << "tick " << t;
        }
        stage = level_stage;
        // The draws of a level that never ends, then more of them.
        if (bot == SIM_BOT_GREEDY && t == 2000) {
          while (LevelsBusy() && sim.Step()) {
          }
          DrawToTheBound();
          ASSERT_NO_FATAL_FAILURE(SaveAndResume(type));
        }
      }
      levels_done += sim.Result().levels_done;
      games += sim.Result().games;
    }
    EXPECT_GE(levels_done, 1);
    EXPECT_GE(games, 4);
    for (int s : {0, 1, 2, 3, 4}) EXPECT_EQ(stages_saved_.count(s), 1u) << "stage " << s;
    EXPECT_GE(levels_saved_.size(), 2u);
  }
}

// At rest, as the puzzle solver takes its shots: nothing moves and the
// turret ball is ready.
bool PuzzleAtRest() {
  return level_stage == LEVEL_STAGE_PLAYING && num_moving_balls == 0 && num_removing_balls == 0 &&
         num_falling_balls == 0 && strategic_amount_to_roll == 0.0f && strategic_current_roll_speed == 0.0f &&
         turret_ball_scale >= 1.0f && !QuobeIsNoBall(turret_ball_type);
}

// A Puzzle game with the shipped lists: the first EASY puzzle completed with
// the solver's shots, the second missed until three lives are lost; saved
// and resumed before its first tick, at every change of stage and every two
// seconds, each time by a new run that played Arcade at VERY HARD before
// (after an Arcade game that had reached level 40).
TEST_F(EveryRecord, APuzzleGameSavedAndResumedThroughoutItsPlay) {
  const double dt = 1.0 / 60.0;
  for (int d = 0; d < 3; d++) ASSERT_EQ(PuzzlesDiffListCount(d), kShippedLists[d]);
  const std::string first = PuzzlesDiffListName(0, 0);
  ASSERT_TRUE(PuzzlesLoadFromFile(GT_PUZZLE, first.c_str()));
  const PuzzleData first_puzzle = puzzle;
  const PuzzleSolveResult solution = PuzzleSolve(first_puzzle, PuzzleSolveOptions());
  ASSERT_TRUE(solution.solved) << first;

  SimResetRules(GT_PUZZLE, 0, 0, dt, 3);
  InstallSeams();
  options.chosen_type = GT_PUZZLE;
  options.difficulty[GT_ARCADE] = 3;
  options.difficulty[GT_PUZZLE] = 0;
  game_type = GT_ARCADE;
  level = next_level = 40;
  // As the set-up screen starts it.
  ASSERT_TRUE(PuzzlesLoadFromFile(GT_PUZZLE, first.c_str()));
  game_type = GT_PUZZLE;
  play_game_type = PLAY_STEPWISE;
  QuobeNewGame();

  std::mt19937 bot(5);
  std::uniform_real_distribution<float> angles(-QUOBE_MAX_TURRET_ROT, QUOBE_MAX_TURRET_ROT);
  size_t shots = 0;
  int stage = -1;
  long long t = 0;
  for (; t < 200000 && !game_over; t++) {
    if (level_stage != stage || t % 120 == 0) {
      ASSERT_NO_FATAL_FAILURE(SaveAndResume(GT_PUZZLE)) << "tick " << t;
    }
    stage = level_stage;
    if (PuzzleAtRest()) {
      const bool solving = level == 0 && shots < solution.angles.size();
      QuobeSetTurretRot(solving ? solution.angles[shots++] : angles(bot), 0, 0);
      QuobeLaunchBall(0);
    }
    eng_main_current_time = eng_main_current_time.load() + dt;
    QuobeTick();
  }
  EXPECT_TRUE(game_over) << "after " << t << " ticks";
  for (int s : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(stages_saved_.count(s), 1u) << "stage " << s;
  EXPECT_EQ(levels_saved_, (std::set<int>{0, 1})) << "the first puzzle completed, the second played";
}

// A game that has made more draws in its level than a resume replays goes
// on from a fresh seed of its own when it is saved: its record replays
// nothing, and the game that went on and the game resumed draw the same.
TEST_F(EveryRecord, AGamePastTheDrawBoundIsSavedFromAFreshSeed) {
  PlayedRecord(GT_STRATEGIC, 600);
  const EngUInt32 seed = game_seed;
  game_random_calls = SAVE_GAME_MAX_RANDOM_CALLS + 1;
  ASSERT_EQ(SaveGameToBeResumed(0), 1) << LogText();
  Bytes file = ReadBytes(SaveFile("Ann", GT_STRATEGIC));
  EXPECT_EQ(At<EngUInt32>(file, 8), 0u) << "nothing to replay";
  EXPECT_NE(At<EngUInt32>(file, 4), 0u);
  EXPECT_NE(At<EngUInt32>(file, 4), seed);
  EXPECT_EQ(game_random_calls, 0u);
  std::vector<EngUInt32> went_on;
  for (int i = 0; i < 5; i++) went_on.push_back(game_random.RandomUnsigned());
  ThrowThePlayAway();
  ASSERT_EQ(ResumeSavedGame(0), 1) << LogText();
  std::vector<EngUInt32> resumed;
  for (int i = 0; i < 5; i++) resumed.push_back(game_random.RandomUnsigned());
  EXPECT_EQ(went_on, resumed);
}

}  // namespace
