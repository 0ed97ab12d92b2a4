// The puzzle editor's rules: entering (cursor limits, the path of the
// coming balls, the test file), the keys through eng_key_down in grid and
// next-ball mode, leaving with both files written, test runs started with T
// and from the properties screen, and launches recorded and replayed with
// their undo points. The real play rules, puzzles and saved games run; the
// menus, sounds and frame are the recording fakes of the rules' fixture.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "GameRulesFixture.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "SaveGame.h"
#include "TestLog.h"
#include "TestSupport.h"

namespace {

using testsupport::FileExists;

// These codes index eng_key_down, the same array the tests index with letters, digits and the
// erase codes 8 and 127.
const int kLeft = 244, kRight = 245, kUp = 246, kDown = 247;
const int kTab = 9, kEscape = 27;

// Both helpers ask the preference folder for the path on each call, so they follow whatever
// PrefFolderSetup last chose.
std::string MyPuzzlesDir() { return PrefFolderGetSubFolder(PUZZLE_MY_PUZZLES_FOLDER, 1); }
std::string TestingDir() { return PrefFolderGetSubFolder(PUZZLE_TESTING_FOLDER, 1); }

// The editor works on globals (puzzle, grid, the cp_ variables and eng_key_down), so the fixture
// puts them into a known state and the tests drive them through small helpers. A typical test
// edits puzzle, calls Enter, then presses keys with Tick and reads the globals back.
class PuzzlesEditorTest : public GameRulesTest {
 protected:
  // The preference folder is set up before the two directories are removed, because their paths
  // come from it. Removing them means no puzzle or test file from an earlier test can be read on
  // entering.
  void SetUp() override {
    GameRulesTest::SetUp();
    game_seams.PuzzlesLoadBottomTexture = [] {
      fake.calls.push_back("PuzzlesLoadBottomTexture");
      return static_cast<char>(1);
    };
    game_seams.PuzzlesDestroyGraphics = [] { fake.calls.push_back("PuzzlesDestroyGraphics"); };
    // The fixed panel width of 440 gives the palette spacing a known value, which the layout test
    // divides by the grid's size.
    game_seams.BordersGetBottomPanel = [](float* x, float* width) {
      *x = 100.0f;
      *width = 440.0f;
    };
    PrefFolderSetup("Quobe", 0, nullptr, 1);
    testsupport::RemoveTree(MyPuzzlesDir());
    testsupport::RemoveTree(TestingDir());
    ResetEditor();
    ASSERT_TRUE(PuzzlesReset(GT_MY_PUZZLES, "EDIT"));
    // Ten colours make every digit key a valid ball, and a width of 9 leaves columns 1 to 7 for
    // the cursor. Tests that need other limits change these before entering or ticking.
    puzzle.num_ball_types = 10;
    puzzle.width = 9;
  }
  void TearDown() override {
    ResetEditor();
    GameRulesTest::TearDown();
  }

  // Runs before and after each test because the editor's globals outlive the fixture. The cursor
  // starts at column 1, since column 0 is a border. The launch records need clearing by hand:
  // entering without a test file leaves them as they are.
  static void ResetEditor() {
    cp_creating_puzzle = 0;
    cp_testing_mode = 0;
    cp_mode = 0;
    cp_cur_x = 1;
    cp_cur_y = 0;
    cp_cur_next_ball = 0;
    cp_show_msg = 0.0f;
    memset(cp_next_balls_launch_infos, 0, sizeof(cp_next_balls_launch_infos));
    cp_num_next_balls_launch_infos = 0;
  }

  // Clearing the recorded calls after entering means a later CallIndex finds only what the test
  // itself caused.
  void Enter() {
    ASSERT_TRUE(PuzzlesPrepareToStart());
    fake.calls.clear();
  }

  // Holds the keys down (as a key-down event leaves them) for one tick.
  void Tick(std::initializer_list<int> keys = {}) {
    // The keys are not released after the tick. A key the editor takes drops to 0 by itself, while
    // one it leaves alone stays at 2 and is seen again on the next tick.
    for (int key : keys) eng_key_down[key] = 2;
    PuzzlesTick();
  }
  void ReleaseAll() { memset(eng_key_down, 0, sizeof(eng_key_down)); }

  // Only the count marks the end of the list; entries beyond it keep their old values. The list
  // must fit in PUZZLE_MAX_NEXT_BALLS.
  void SetList(std::initializer_list<int> balls) {
    int i = 0;
    for (int b : balls) puzzle.next_balls_types[i++] = static_cast<EngInt8>(b);
    puzzle.num_next_balls = i;
  }
  // Copies just the counted entries, so leftovers behind the end never affect a comparison.
  std::vector<int> List() const {
    std::vector<int> balls;
    for (int i = 0; i < puzzle.num_next_balls; i++) balls.push_back(puzzle.next_balls_types[i]);
    return balls;
  }

  // Play ticks of a test run until the level has started and the turret
  // ball has grown.
  void PlayUntilReady() {
    // The limit of 2000 ticks turns a level that never gets ready into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 2000 && (LevelsBusy() || turret_ball_scale < 1.0f); i++) QuobeTick();
    ASSERT_FALSE(LevelsBusy());
    ASSERT_EQ(1.0f, turret_ball_scale);
  }
};

// ---- Entering -----------------------------------------------------------------------------

TEST_F(PuzzlesEditorTest, OnlyAMyPuzzlesPuzzleCanBeEdited) {
  // SetUp loaded the puzzle as GT_MY_PUZZLES, so the type is the only thing that makes entering
  // fail. The refusal comes before the bottom texture is loaded.
  puzzle.type = GT_PUZZLE;
  EXPECT_FALSE(PuzzlesPrepareToStart());
  EXPECT_TRUE(testsupport::LogHas("Invalid type"));
  EXPECT_EQ(0, cp_creating_puzzle);
  EXPECT_EQ(-1, CallIndex("PuzzlesLoadBottomTexture"));
}

TEST_F(PuzzlesEditorTest, EnteringKeepsTheCursorsInsideAndLaysThePuzzleOutUnmapped) {
  // Entering limits x to 1..width-2, y to 0..12 and the list cursor to the existing balls. Width
  // 11 with three balls turns (10, 13, 7) into (9, 12, 2); an empty list gives 0. The free slot
  // after the last ball is reachable only later, in next-ball mode.
  const struct {
    int x, y, next, width, count;
    int want_x, want_y, want_next;
  } cases[] = {
      {1, 0, 0, 11, 1, 1, 0, 0},    {9, 12, 0, 11, 1, 9, 12, 0},     {10, 13, 7, 11, 3, 9, 12, 2},
      {0, -3, -4, 9, 0, 1, 0, 0},   {30, 5, 60, 22, 50, 20, 5, 49},  {4, 4, 1, 7, 0, 4, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " next " << c.next << " width " << c.width);
    ResetEditor();
    cp_cur_x = c.x;
    cp_cur_y = c.y;
    cp_cur_next_ball = c.next;
    puzzle.width = c.width;
    puzzle.num_next_balls = c.count;
    ASSERT_TRUE(PuzzlesPrepareToStart());
    EXPECT_EQ(c.want_x, cp_cur_x);
    EXPECT_EQ(c.want_y, cp_cur_y);
    EXPECT_EQ(c.want_next, cp_cur_next_ball);
    EXPECT_EQ(c.width, grid_w);
  }

  // The layout, unmapped; the grid still and whole; the palette's spacing.
  for (int i = 0; i < 10; i++) ball_type_num[i] = static_cast<EngInt8>(9 - i);
  puzzle.width = 9;
  puzzle.cells[2][0] = 3;
  puzzle.cells[3][1] = 12;
  // A position other than 0 is set first, so the check below shows that entering resets it.
  grid_pos = 0.4f;
  fake.calls.clear();
  ASSERT_TRUE(PuzzlesPrepareToStart());
  // ball_type_num is reversed here, so a mapped 3 would appear as 6. Finding 3 shows that the
  // editor displays the puzzle's own values.
  EXPECT_EQ(3, grid[2][0].type);
  EXPECT_EQ(12, grid[3][1].type);
  EXPECT_EQ(BALL_NONE, grid[4][0].type);
  EXPECT_EQ(1.0f, grid_scale);
  EXPECT_EQ(0.0f, grid_pos);
  EXPECT_EQ(1, cp_creating_puzzle);
  EXPECT_EQ(0, cp_mode);
  EXPECT_NE(-1, CallIndex("PuzzlesLoadBottomTexture"));
  EXPECT_NE(-1, CallIndex("BordersInitSizes"));
  EXPECT_FLOAT_EQ(440.0f / (grid_aspect * 3150.0f), cp_ball_pos_mult);
}

TEST_F(PuzzlesEditorTest, ComingBallsPathTurnsUpAtTheLeftAndRightAtTheTop) {
  // Narrow fields turn at slot 15 (x at or left of -0.915) and slot 44 (y
  // above -0.9); the widest field's bottom run is longer and never reaches
  // the top.
  const struct {
    // A top_left of -1 means the path ends before it reaches the top.
    int width, bottom_left, top_left;
  } cases[] = {{7, 15, 44}, {11, 15, 44}, {22, 22, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    puzzle.width = c.width;
    ASSERT_TRUE(PuzzlesPrepareToStart());
    // Read after entering, because the ball size depends on the width just set.
    const float b = ball_size;
    EXPECT_FLOAT_EQ(0.5f * b, cp_next_balls_pos[0].x);
    EXPECT_FLOAT_EQ(next_balls_list_ypos, cp_next_balls_pos[0].y);
    for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) {
      // The later conditions override the earlier ones. For width 7 this gives bottom for slots 0
      // to 14, the corner at 15, left for 16 to 43, the corner at 44 and top for 45 to 49.
      int want = CP_SLOT_BOTTOM;
      if (i == c.bottom_left) want = CP_SLOT_BOTTOM_LEFT;
      if (i > c.bottom_left) want = CP_SLOT_LEFT;
      if (c.top_left >= 0 && i == c.top_left) want = CP_SLOT_TOP_LEFT;
      if (c.top_left >= 0 && i > c.top_left) want = CP_SLOT_TOP;
      EXPECT_EQ(want, cp_next_balls_dir[i]) << "slot " << i;
      if (i == 0) continue;
      // Each slot is one ball radius from the one before, along its run.
      const Vector2d step = {cp_next_balls_pos[i].x - cp_next_balls_pos[i - 1].x,
                             cp_next_balls_pos[i].y - cp_next_balls_pos[i - 1].y};
      // The slot being left decides the direction of the step. Slot 15 is still reached by going
      // left, and the first step up leads from 15 to 16.
      const int before = cp_next_balls_dir[i - 1];
      if (before == CP_SLOT_BOTTOM) {
        EXPECT_NEAR(-b, step.x, 1e-5f);
        EXPECT_NEAR(0.0f, step.y, 1e-5f);
      } else if (before == CP_SLOT_BOTTOM_LEFT || before == CP_SLOT_LEFT) {
        EXPECT_NEAR(0.0f, step.x, 1e-5f);
        EXPECT_NEAR(-b, step.y, 1e-5f);
      } else {
        EXPECT_NEAR(b, step.x, 1e-5f);
        EXPECT_NEAR(0.0f, step.y, 1e-5f);
      }
    }
  }
}

TEST_F(PuzzlesEditorTest, EnteringReadsThePuzzlesTestFileAndKeepsTheRecordsWithoutOne) {
  // SetUp removed the testing folder, so this record can only survive if entering leaves memory
  // alone when there is no file.
  cp_next_balls_launch_infos[3].angle = 0.25f;
  cp_next_balls_launch_infos[3].recorded = 1;
  Enter();
  EXPECT_EQ(0.25f, cp_next_balls_launch_infos[3].angle);  // no test file: kept

  cp_next_balls_launch_infos[3].angle = 0.7f;
  ASSERT_TRUE(PuzzlesSaveTestFile());
  // Wiping the record in memory after saving means the values checked below must come from the
  // file. The angle is compared exactly, so the float has to survive the round trip unchanged.
  cp_next_balls_launch_infos[3].angle = 0.0f;
  cp_next_balls_launch_infos[3].recorded = 0;
  Enter();
  EXPECT_EQ(0.7f, cp_next_balls_launch_infos[3].angle);
  EXPECT_EQ(1, cp_next_balls_launch_infos[3].recorded);
}

// ---- Keys in grid mode -------------------------------------------------------------------

TEST_F(PuzzlesEditorTest, GridModeBallKeys) {
  // Digit d stands for colour d-1 and '0' for colour 9; a colour must be below num_ball_types, so
  // with 5 colours '5' places 4 and '6' leaves the cell alone. When several keys are down the
  // later choice wins: higher digits over lower, erase over digits, W over erase and S over W.
  const struct {
    const char* what;
    std::vector<int> keys;
    int colours;
    int before;  // the cell's value before the tick
    int after;
  } cases[] = {
      {"1 is colour 0", {'1'}, 10, -1, 0},
      {"9 is colour 8", {'9'}, 10, -1, 8},
      {"0 is colour 9", {'0'}, 10, -1, 9},
      {"the highest digit wins", {'3', '7'}, 10, -1, 6},
      {"0 above 9", {'9', '0'}, 10, -1, 9},
      {"the last colour", {'5'}, 5, -1, 4},
      {"a colour at the count does nothing", {'6'}, 5, -1, -1},
      {"a colour above the count does nothing", {'0'}, 5, 2, 2},
      {"W is the wildcard", {'W'}, 10, -1, 10},
      {"S is the stone", {'S'}, 10, 3, 12},
      {"E does nothing on the grid", {'E'}, 10, -1, -1},
      {"E overrides a digit and still does nothing", {'2', 'E'}, 10, 5, 5},
      {"delete 8 erases", {8}, 10, 2, -1},
      {"delete 127 erases", {127}, 10, 2, -1},
      {"erase overrides a digit", {'4', 8}, 10, 2, -1},
      {"W overrides erase", {8, 'W'}, 10, 2, 10},
      {"S overrides W", {'W', 'S'}, 10, -1, 12},
  };
  Enter();
  cp_cur_x = 3;
  // Row 0 is the top row, where a ball may be placed without a neighbour, so only the keys decide
  // the result.
  cp_cur_y = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    puzzle.num_ball_types = c.colours;
    puzzle.cells[3][0] = static_cast<EngInt8>(c.before);
    // The puzzle marks an empty cell with -1 and the grid with BALL_NONE. Both copies are set,
    // because the editor must keep them in step.
    grid[3][0].type = c.before < 0 ? BALL_NONE : static_cast<EngUInt8>(c.before);
    // Needed between cases: an erase key stays down in grid mode and would otherwise act in the
    // next case too.
    ReleaseAll();
    for (int key : c.keys) eng_key_down[key] = 2;
    PuzzlesTick();
    EXPECT_EQ(c.after, puzzle.cells[3][0]);
    EXPECT_EQ(c.after < 0 ? BALL_NONE : c.after, grid[3][0].type);
  }
}

TEST_F(PuzzlesEditorTest, KeysActOncePerPressButEraseRepeatsWhileHeldInGridMode) {
  Enter();
  cp_cur_x = 2;
  Tick({'2'});
  EXPECT_EQ(1, puzzle.cells[2][0]);
  EXPECT_EQ(0, eng_key_down['2']);
  // The cell is emptied by hand so that a second placement would show.
  puzzle.cells[2][0] = -1;
  Tick();  // still held, but already taken
  EXPECT_EQ(-1, puzzle.cells[2][0]);

  puzzle.cells[2][0] = 4;
  Tick({8});
  EXPECT_EQ(-1, puzzle.cells[2][0]);
  // Unlike the digit above, the erase key is left at 2, which is why the next tick erases again
  // without a new press.
  EXPECT_EQ(2, eng_key_down[8]);
  puzzle.cells[2][0] = 4;
  Tick();
  EXPECT_EQ(-1, puzzle.cells[2][0]);
  // Without this the held 8 would carry over into next-ball mode and take a ball from the list.
  ReleaseAll();

  // In next-ball mode erase takes one ball per press.
  SetList({0, 1, 2});
  cp_mode = 1;
  cp_cur_next_ball = 0;
  // Two ticks follow a single press, and only ball 0 goes: {0, 1, 2} becomes {1, 2}.
  Tick({127});
  Tick();
  EXPECT_EQ((std::vector<int>{1, 2}), List());
  EXPECT_EQ(0, eng_key_down[127]);
}

TEST_F(PuzzlesEditorTest, APlacedBallMustTouchABallOrTheTopRow) {
  Enter();
  // Row 3 with nothing around it is the refused case: both copies of the cell stay empty and the
  // message is raised.
  cp_cur_x = 4;
  cp_cur_y = 3;
  Tick({'1'});
  EXPECT_EQ(-1, puzzle.cells[4][3]);
  EXPECT_EQ(BALL_NONE, grid[4][3].type);
  EXPECT_EQ(1.0f, cp_show_msg);
  EXPECT_STREQ("BALL MUST BE TOUCHING ANOTHER BALL OR IN THE TOP ROW", cp_msg_str);

  cp_show_msg = 0.0f;
  // Only the grid gets this neighbour while the puzzle's cell stays empty, so the touching rule is
  // shown to read the grid.
  grid[5][2].type = 0;  // above to the right of an odd row's cell
  Tick({'1'});
  EXPECT_EQ(0, puzzle.cells[4][3]);
  EXPECT_EQ(0.0f, cp_show_msg);

  // Erasing needs no neighbour.
  grid[5][2].type = BALL_NONE;
  Tick({8});
  EXPECT_EQ(-1, puzzle.cells[4][3]);
}

TEST_F(PuzzlesEditorTest, GridCursorNeverReachesABorderColumnOrTheBottomRow) {
  puzzle.width = 9;
  Enter();
  for (int i = 0; i < 5; i++) Tick({kLeft});
  EXPECT_EQ(1, cp_cur_x);
  // More presses than there are columns, so the cursor runs into the limit: with width 9 it stops
  // at 7, since column 8 is a border.
  for (int i = 0; i < 20; i++) Tick({kRight});
  EXPECT_EQ(7, cp_cur_x);
  Tick({kUp});
  EXPECT_EQ(0, cp_cur_y);
  for (int i = 0; i < 20; i++) Tick({kDown});
  EXPECT_EQ(12, cp_cur_y);
  // One move per press.
  eng_key_down[kUp] = 2;
  Tick();
  Tick();
  EXPECT_EQ(11, cp_cur_y);
}

TEST_F(PuzzlesEditorTest, TabSwitchesModesOncePerPress) {
  Enter();
  // Two ticks for one press: if Tab were not taken by the first, the second would switch back to
  // mode 0.
  eng_key_down[kTab] = 2;
  Tick();
  Tick();
  EXPECT_EQ(1, cp_mode);
  Tick({kTab});
  EXPECT_EQ(0, cp_mode);
}

TEST_F(PuzzlesEditorTest, NothingHappensWhileTheToolkitIsOnOrATestRuns) {
  Enter();
  fake.toolkit_on = 1;
  Tick({'1', kEscape});
  EXPECT_EQ(-1, puzzle.cells[1][0]);
  // A blocked tick does not take its keys. The '1' is therefore still down when the toolkit goes
  // off, and the empty cell afterwards shows that a running test blocks the editor as well.
  EXPECT_EQ(2, eng_key_down['1']);
  fake.toolkit_on = 0;
  cp_testing_mode = 1;
  Tick();
  EXPECT_EQ(-1, puzzle.cells[1][0]);
  EXPECT_EQ(-1, CallIndex("BordersTick(0)"));
}

// ---- Keys in next-ball mode ----------------------------------------------------------------

TEST_F(PuzzlesEditorTest, NextBallModeInsertsReplacesAndErases) {
  // Inserting in front of a ball leaves the cursor on the new ball; inserting on the free slot,
  // where the cursor equals the count, moves it to the next free slot. Erasing the last ball steps
  // back: {0, 1, 2} at 2 becomes {0, 1} at 1. E, ignored on the grid, inserts an 11 here.
  const struct {
    const char* what;
    std::vector<int> list;
    int cursor;
    std::vector<int> keys;
    int colours;
    std::vector<int> after;
    int cursor_after;
  } cases[] = {
      {"insert at the cursor", {0, 1, 2}, 1, {'5'}, 10, {0, 4, 1, 2}, 1},
      {"insert on the free slot moves on", {0, 1, 2}, 3, {'5'}, 10, {0, 1, 2, 4}, 4},
      {"insert into an empty list", {}, 0, {'1'}, 10, {0}, 1},
      {"W, E and S are coming balls too", {0}, 0, {'E'}, 10, {11, 0}, 0},
      {"wildcard", {0}, 1, {'W'}, 10, {0, 10}, 2},
      {"stone", {0}, 0, {'S'}, 10, {12, 0}, 0},
      {"a colour at the count does nothing", {0}, 0, {'4'}, 3, {0}, 0},
      {"erase takes the ball, the rest move up", {0, 1, 2}, 1, {8}, 10, {0, 2}, 1},
      {"erasing the last ball moves to the new last", {0, 1, 2}, 2, {8}, 10, {0, 1}, 1},
      {"erasing the only ball", {5}, 0, {127}, 10, {}, 0},
      {"erase on the free slot does nothing", {0, 1}, 2, {8}, 10, {0, 1}, 2},
      {"the cursor is kept at the free slot", {0, 1}, 7, {}, 10, {0, 1}, 2},
  };
  Enter();
  cp_mode = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    puzzle.num_ball_types = c.colours;
    puzzle.num_next_balls = 0;
    // Filled by hand because SetList takes only a braced list, not a vector.
    for (int b : c.list) puzzle.next_balls_types[puzzle.num_next_balls++] = static_cast<EngInt8>(b);
    cp_cur_next_ball = c.cursor;
    ReleaseAll();
    for (int key : c.keys) eng_key_down[key] = 2;
    PuzzlesTick();
    EXPECT_EQ(c.after, List());
    EXPECT_EQ(c.cursor_after, cp_cur_next_ball);
  }
}

TEST_F(PuzzlesEditorTest, AFullListReplacesTheBallUnderTheCursor) {
  Enter();
  cp_mode = 1;
  // With all 50 slots used there is no room to insert. Slot 10 changes from 1 to 8, and slot 11
  // still holds 11 % 3 = 2, so nothing was shifted.
  puzzle.num_next_balls = 50;
  for (int i = 0; i < 50; i++) puzzle.next_balls_types[i] = static_cast<EngInt8>(i % 3);
  cp_cur_next_ball = 10;
  Tick({'9'});
  EXPECT_EQ(50, puzzle.num_next_balls);
  EXPECT_EQ(8, puzzle.next_balls_types[10]);
  EXPECT_EQ(2, puzzle.next_balls_types[11]);
  EXPECT_EQ(10, cp_cur_next_ball);
  // The 50th slot is the last: a list of 49 filled there stays on it.
  puzzle.num_next_balls = 49;
  // Index 49 is the free slot of a 49-ball list. Filling it would normally move the cursor on to
  // 50, which is past the last slot.
  cp_cur_next_ball = 49;
  Tick({'1'});
  EXPECT_EQ(50, puzzle.num_next_balls);
  EXPECT_EQ(0, puzzle.next_balls_types[49]);
  EXPECT_EQ(49, cp_cur_next_ball);
}

TEST_F(PuzzlesEditorTest, ArrowsMoveTheCursorAlongThePath) {
  puzzle.width = 7;  // corners at slots 15 and 44
  // A full list lets the cursor reach every slot up to 49; with fewer balls it would be held at
  // the free slot.
  puzzle.num_next_balls = 50;
  Enter();
  cp_mode = 1;
  const struct {
    // Left advances along the bottom, up along the left side and right along the top, and the
    // opposite key goes back. A corner accepts the keys of both its runs: from 15, right returns
    // to 14 and up goes on to 16. Other keys, and moves beyond 0 or 49, change nothing.
    int from, key, to;
  } cases[] = {
      {0, kLeft, 1},   {5, kRight, 4},  {0, kRight, 0},  {10, kUp, 10},   {14, kLeft, 15},
      {15, kUp, 16},   {15, kRight, 14}, {15, kLeft, 15}, {16, kUp, 17},   {16, kDown, 15},
      {16, kLeft, 16}, {43, kUp, 44},   {44, kRight, 45}, {44, kDown, 43}, {44, kUp, 44},
      {45, kRight, 46}, {45, kLeft, 44}, {49, kRight, 49}, {47, kDown, 47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << c.key);
    cp_cur_next_ball = c.from;
    ReleaseAll();
    Tick({c.key});
    EXPECT_EQ(c.to, cp_cur_next_ball);
  }
}

// ---- Leaving and test runs ------------------------------------------------------------------

TEST_F(PuzzlesEditorTest, EscapeWritesBothFilesAndEntersThePropertiesScreen) {
  Enter();
  // Escape is not acted on during a fade, and the key is not lost either: it stays down, so the
  // tick after the fade leaves the editor without a new press.
  fake.fading = 1;
  Tick({kEscape});
  EXPECT_EQ(1, cp_creating_puzzle);
  EXPECT_EQ(-1, CallIndex("GameEnterMenus(CPPR,callback,0)"));
  fake.fading = 0;

  Tick();
  EXPECT_EQ(0, cp_creating_puzzle);
  EXPECT_TRUE(FileExists(MyPuzzlesDir() + "/EDIT.bpz"));
  // The test file has this size although no launch has been recorded.
  EXPECT_EQ(1004u, testsupport::ReadFile(TestingDir() + "/EDIT.tes").size());
  // Leaving also updates the list of the player's puzzles, so the new file shows up in it at once.
  ASSERT_EQ(1, num_my_puzzles);
  EXPECT_STREQ("EDIT", my_puzzle_files[0].name);
  EXPECT_NE(-1, CallIndex("SoundStopGameSounds(1)"));
  EXPECT_NE(-1, CallIndex("PuzzlesDestroyGraphics"));
  EXPECT_NE(-1, CallIndex("GameEnterMenus(CPPR,callback,0)"));

  // Escape has already cleared the flag, so it is set again to let the callback end the editor by
  // itself.
  cp_creating_puzzle = 1;
  fake.calls.clear();
  PuzzlesDoneCB();
  EXPECT_EQ(0, cp_creating_puzzle);
  EXPECT_NE(-1, CallIndex("PuzzlesDestroyGraphics"));
}

TEST_F(PuzzlesEditorTest, ATestRunStartedWithTReturnsToTheEditor) {
  puzzle.cells[2][0] = 1;
  puzzle.cells[3][0] = 1;
  SetList({1, 0});
  // The reversed map would turn colour 1 into 8, so the checks after the start can tell mapped
  // from unmapped balls.
  for (int i = 0; i < 10; i++) ball_type_num[i] = static_cast<EngInt8>(9 - i);
  Enter();
  // Gives the run something to clear; without it the zero undo count below would prove nothing.
  SaveCurrentGameForUndo();  // an undo point of an earlier run
  Tick({'T'});
  // The value records where the run came from: 1 returns to the editor and 2, used by the next
  // test, to the properties screen.
  EXPECT_EQ(1, cp_testing_mode);
  EXPECT_EQ(0, cp_creating_puzzle);
  EXPECT_TRUE(FileExists(MyPuzzlesDir() + "/EDIT.bpz"));
  EXPECT_EQ(GT_MY_PUZZLES, game_type);
  EXPECT_EQ(PLAY_STEPWISE, play_game_type);
  EXPECT_EQ(LEVEL_STAGE_STARTING, level_stage);
  EXPECT_EQ(0, cp_num_next_balls_launch_infos);
  EXPECT_EQ(0, sg_num_undos_saved) << "the run starts without undo points";

  PlayUntilReady();
  // Colours are not mapped in a test run; the turret takes the list.
  EXPECT_EQ(1, grid[2][0].type);
  // The list {1, 0} is handed out in order, the first ball to the turret and the second as the one
  // after it.
  EXPECT_EQ(1, turret_ball_type);
  EXPECT_EQ(0, next_turret_ball_type);

  // Escape during the run ends it: back in the editor, not in the menus.
  fake.calls.clear();
  // This goes through the game's tick, not PuzzlesTick, since the editor ignores keys while a test
  // runs.
  eng_key_down[kEscape] = 2;
  QuobeTick();
  EXPECT_EQ(0, cp_testing_mode);
  EXPECT_EQ(1, cp_creating_puzzle);
  EXPECT_EQ(-1, CallIndex("GameEnterMenus(CPPR,callback,0)"));
  EXPECT_EQ(-1, CallIndex("GameEnterMenus(PAUS,null,0)"));
  // The editor shows the puzzle's layout again, and the list still has both balls although the run
  // had put them in the turret.
  EXPECT_EQ(1, grid[2][0].type);
  EXPECT_EQ(1.0f, grid_scale);
  EXPECT_EQ(2, puzzle.num_next_balls);
}

TEST_F(PuzzlesEditorTest, ATestRunFromThePropertiesScreenReturnsToIt) {
  SetList({1, 0});
  puzzle.cells[2][0] = 1;
  // Started without entering the editor first; the puzzle comes straight from SetUp.
  PuzzlesStartTestFromMWin();
  EXPECT_EQ(2, cp_testing_mode);
  EXPECT_EQ(0, cp_creating_puzzle);
  PlayUntilReady();

  fake.calls.clear();
  PuzzlesTestingDone();
  EXPECT_EQ(0, cp_testing_mode);
  EXPECT_EQ(0, cp_creating_puzzle);
  EXPECT_NE(-1, CallIndex("GameEnterMenus(CPPR,callback,0)"));
  EXPECT_TRUE(FileExists(MyPuzzlesDir() + "/EDIT.bpz"));
  EXPECT_TRUE(FileExists(TestingDir() + "/EDIT.tes"));

  // Ending is only for a test run.
  fake.calls.clear();
  // The testing mode is already 0 here, so a second call must do nothing at all.
  PuzzlesTestingDone();
  EXPECT_TRUE(fake.calls.empty());
  // A puzzle that cannot be edited starts no run.
  puzzle.type = GT_PUZZLE;
  PuzzlesStartTestFromMWin();
  EXPECT_EQ(0, cp_testing_mode);
}

TEST_F(PuzzlesEditorTest, LaunchesAreRecordedAndReplayedWithTheirAngleKeptInRange) {
  puzzle.cells[2][0] = 1;
  // Three balls also mean at most three launch records, the limit checked at the end.
  SetList({0, 0, 0});
  Enter();
  Tick({'T'});
  PlayUntilReady();

  QuobeSetTurretRot(0.3f, 0, 0);
  // Copied before the launch, because the record must hold the position the ball started from.
  const Vector3d at = turret_ball_pos;
  // Argument 0 is a normal launch, which saves an undo point and fills the next record; argument
  // 1, used below, replays the record at the counter instead.
  QuobeLaunchBall(0);
  ASSERT_EQ(1, num_moving_balls);
  EXPECT_EQ(1, sg_num_undos_saved);
  EXPECT_EQ(1, cp_num_next_balls_launch_infos);
  const PuzzleLaunchInfo& first = cp_next_balls_launch_infos[0];
  EXPECT_EQ(1, first.recorded);
  EXPECT_FLOAT_EQ(0.3f, first.angle);
  EXPECT_EQ(at.x, first.x);
  EXPECT_EQ(at.y, first.y);

  // A later run replays with the right button; a record from a file may
  // hold any angle and position.
  num_moving_balls = 0;
  turret_ball_scale = 1.0f;
  cp_num_next_balls_launch_infos = 0;
  cp_next_balls_launch_infos[0] = {9.0f, 9.0f, 9.0f, 5.0f, 1, {0, 0, 0}};
  fake.calls.clear();
  QuobeLaunchBall(1);
  ASSERT_EQ(1, num_moving_balls);
  EXPECT_EQ(2, sg_num_undos_saved);
  // The recorded 5.0 is cut to 1.4. The stored position of 9 is ignored: the ball starts at the
  // turret's tip, worked out from base_pos, turret_length and the limited angle.
  EXPECT_FLOAT_EQ(1.4f, moving_balls[0].spin_angle);
  EXPECT_NEAR(base_pos.x + std::sin(1.4f) * turret_length, moving_balls[0].position.x, 1e-6f);
  EXPECT_NEAR(base_pos.y - std::cos(1.4f) * turret_length, moving_balls[0].position.y, 1e-6f);
  // A replay moves the counter on just as a recorded launch does, so the next one reads record 1.
  EXPECT_EQ(1, cp_num_next_balls_launch_infos);

  // Without a record (or with an angle that is no number) nothing happens.
  const struct {
    EngUInt8 recorded;
    float angle;
  } none[] = {{0, 0.2f}, {1, NAN}, {1, INFINITY}};
  // The first entry has a usable angle but no recorded flag; the other two have the flag but no
  // finite angle. A refused replay leaves the counter at 1, so each round tests the same record,
  // and it adds no undo point.
  for (const auto& n : none) {
    num_moving_balls = 0;
    turret_ball_scale = 1.0f;
    cp_next_balls_launch_infos[1] = {0.0f, 0.0f, 0.0f, n.angle, n.recorded, {0, 0, 0}};
    fake.calls.clear();
    QuobeLaunchBall(1);
    EXPECT_EQ(0, num_moving_balls);
    EXPECT_EQ(2, sg_num_undos_saved);
    EXPECT_EQ(1, cp_num_next_balls_launch_infos);
  }

  // Recording stops at the puzzle's ball count.
  cp_num_next_balls_launch_infos = 3;
  cp_next_balls_launch_infos[3].recorded = 0;
  PuzzlesSaveBallLaunchInfo();
  EXPECT_EQ(3, cp_num_next_balls_launch_infos);
  EXPECT_EQ(0, cp_next_balls_launch_infos[3].recorded);
}

}  // namespace
