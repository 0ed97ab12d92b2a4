// The puzzles shipped with the game: every file loads, follows the rules
// for a built-in puzzle, fills its difficulty's list in rising order, and
// the solver finds turret angles that complete it, which played again from
// the start through the game's rules leave no colour ball on the grid.
// Also the solver itself on small puzzles of our own.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <queue>
#include <string>
#include <vector>

#include "Levels.h"
#include "PuzzlePlay.h"
#include "Puzzles.h"
#include "Quobe.h"

namespace {

std::vector<std::string> ShippedFiles() {
  std::vector<std::string> files;
  DIR* dir = opendir(QUOBE_PUZZLES_DIR);
  if (!dir) return files;
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') files.push_back(entry->d_name);
  closedir(dir);
  return files;
}

bool NameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// Every ball of the layout hangs from row 0 through touching balls.
bool EveryBallHangs(const PuzzleData& p) {
  bool reached[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H] = {};
  std::queue<std::pair<int, int>> todo;
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    if (p.cells[c][0] >= 0) {
      reached[c][0] = true;
      todo.push({c, 0});
    }
  while (!todo.empty()) {
    const auto [c, r] = todo.front();
    todo.pop();
    for (const auto& offset : touching_pieces[r & 1]) {
      const int nc = c + offset[0], nr = r + offset[1];
      if (nc < 0 || nc >= QUOBE_MAX_GRID_W || nr < 0 || nr >= QUOBE_MAX_GRID_H) continue;
      if (p.cells[nc][nr] < 0 || reached[nc][nr]) continue;
      reached[nc][nr] = true;
      todo.push({nc, nr});
    }
  }
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++)
      if (p.cells[c][r] >= 0 && !reached[c][r]) return false;
  return true;
}

int LayoutBalls(const PuzzleData& p) {
  int count = 0;
  for (const auto& column : p.cells)
    for (EngInt8 cell : column) count += cell >= 0 ? 1 : 0;
  return count;
}

// The rules for a built-in puzzle's record, "" when it follows them all.
std::string RuleBroken(const PuzzleData& p) {
  if (p.type != GT_PUZZLE) return "type";
  if (p.width < PUZZLE_MIN_WIDTH || p.width > PUZZLE_MAX_WIDTH) return "width";
  if (p.num_ball_types < 1 || p.num_ball_types > QUOBE_NUM_COLOURS) return "colour count";
  if (p.num_next_balls < 1 || p.num_next_balls > PUZZLE_MAX_NEXT_BALLS) return "next-ball count";
  for (int i = 0; i < p.num_next_balls; i++)
    if (p.next_balls_types[i] < 0 || p.next_balls_types[i] >= p.num_ball_types) return "a coming ball";
  for (EngInt8 amount : {p.move_down_amount, p.remove_up_amount, p.fall_up_amount, p.arcade_land_up_amount})
    if (amount < 0 || amount > PUZZLE_MAX_AMOUNT) return "an amount";
  if (p.difficulty < 0 || p.difficulty >= PUZZLE_NUM_DIFFICULTIES) return "difficulty";
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) {
      const int cell = p.cells[c][r];
      if (cell < 0) continue;
      if (c < 1 || c > p.width - 2) return "a ball outside the inner columns";
      if (r >= 8) return "a ball below row 7";
      if (cell >= p.num_ball_types) return "a cell's colour";
    }
  if (LayoutBalls(p) == 0) return "an empty layout";
  if (!EveryBallHangs(p)) return "a ball not hanging from row 0";
  return "";
}

class BuiltInPuzzles : public ::testing::Test {
 protected:
  void SetUp() override { PuzzlesSetBuiltInFolder(QUOBE_PUZZLES_DIR); }
  void TearDown() override { PuzzlesSetBuiltInFolder(nullptr); }
};

TEST_F(BuiltInPuzzles, EveryFileLoadsFollowsTheRulesAndFillsItsListInRisingOrder) {
  const std::vector<std::string> files = ShippedFiles();
  ASSERT_FALSE(files.empty()) << QUOBE_PUZZLES_DIR;
  ASSERT_LE(files.size(), static_cast<size_t>(PUZZLE_MAX_FILES));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(".bpz", file.substr(file.size() - 4));
    const std::string base = file.substr(0, file.size() - 4);
    ASSERT_GE(base.size(), 1u);
    ASSERT_LE(base.size(), static_cast<size_t>(PUZZLE_MAX_NAME_LENGTH));
    for (char c : base) EXPECT_TRUE(NameCharacter(static_cast<char>(toupper(c)))) << c;
  }

  PuzzlesLoadPuzzlesType(GT_PUZZLE);
  PuzzlesUpdateDiffLists();
  EXPECT_EQ(static_cast<int>(files.size()), num_puzzles);
  for (int d = 0; d < PUZZLE_NUM_DIFFICULTIES; d++) {
    SCOPED_TRACE(d);
    EXPECT_GE(PuzzlesDiffListCount(d), 10);
    int previous_balls = 0, previous_colours = 0, previous_level = -1;
    for (int i = 0; i < PuzzlesDiffListCount(d); i++) {
      const char* name = PuzzlesDiffListName(d, i);
      ASSERT_NE(nullptr, name);
      SCOPED_TRACE(name);
      ASSERT_TRUE(PuzzlesLoadFromFile(GT_PUZZLE, name));
      EXPECT_EQ("", RuleBroken(puzzle));
      EXPECT_EQ(d, puzzle.difficulty);
      EXPECT_GT(puzzle.level, previous_level);
      // Levels are numbered from 1 without a gap, as the set-up screen
      // numbers the list.
      EXPECT_EQ(puzzle.level, i + 1);
      // Along a list the layouts grow and the colours never get fewer.
      EXPECT_GE(LayoutBalls(puzzle), previous_balls);
      EXPECT_GE(puzzle.num_ball_types, previous_colours);
      previous_level = puzzle.level;
      previous_balls = LayoutBalls(puzzle);
      previous_colours = puzzle.num_ball_types;
    }
  }
}

int ColourBallsOnGrid() {
  int count = 0;
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++) count += QuobeIsColour(grid[c][r].type) ? 1 : 0;
  return count;
}

TEST_F(BuiltInPuzzles, EveryPuzzleHasASolutionThatCompletesItWhenPlayedAgain) {
  const std::vector<std::string> files = ShippedFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string name = file.substr(0, file.size() - 4);
    ASSERT_TRUE(PuzzlesLoadFromFile(GT_PUZZLE, name.c_str()));
    const PuzzleData data = puzzle;
    PuzzleSolveOptions options;
    options.max_shots_simulated = 3000000;
    const PuzzleSolveResult result = PuzzleSolve(data, options);
    ASSERT_TRUE(result.solved);
    ASSERT_FALSE(result.angles.empty());
    EXPECT_LE(result.angles.size(), static_cast<size_t>(data.num_next_balls));
    printf("%-14s %2zu shots, %7lld shots simulated, %.3f s\n", name.c_str(), result.angles.size(),
           result.shots_simulated, result.seconds);

    // Played again from the start: not completed before the last shot,
    // and after it the grid holds no colour ball.
    EXPECT_TRUE(PuzzlePlayAngles(data, result.angles, options.frame_time));
    EXPECT_EQ(0, ColourBallsOnGrid());
    EXPECT_FALSE(game_over);
    if (result.angles.size() > 1) {
      std::vector<float> short_of_one(result.angles.begin(), result.angles.end() - 1);
      EXPECT_FALSE(PuzzlePlayAngles(data, short_of_one, options.frame_time));
      EXPECT_GT(ColourBallsOnGrid(), 0);
    }
  }
}

// A small built-in puzzle: a top row of colours over inner columns 1..7.
PuzzleData SmallPuzzle(std::initializer_list<int> top_row, std::initializer_list<int> next_balls) {
  PuzzleData p;
  memset(&p, 0, sizeof(p));
  memset(p.cells, -1, sizeof(p.cells));
  snprintf(p.name, sizeof(p.name), "SMALL");
  p.type = GT_PUZZLE;
  p.width = 9;
  p.num_ball_types = 3;
  p.move_down_amount = 2;
  int c = 1;
  for (int colour : top_row) p.cells[c++][0] = static_cast<EngInt8>(colour);
  for (int colour : next_balls) p.next_balls_types[p.num_next_balls++] = static_cast<EngInt8>(colour);
  return p;
}

TEST(PuzzleSolver, FindsASolutionWhereThereIsOneAndNoneWhereThereIsNone) {
  struct Case {
    const char* name;
    PuzzleData data;
    bool solvable;
  } cases[] = {
      // One shot of the pair's colour into the gap beside it.
      {"one pair, one ball", SmallPuzzle({0, 0}, {0}), true},
      {"two pairs, two balls", SmallPuzzle({0, 0, -1, -1, -1, 1, 1}, {1, 0}), true},
      // Two balls of a colour the pair cannot take: nothing ever goes.
      {"wrong colours", SmallPuzzle({0, 0}, {1, 2}), false},
      // One ball for two pairs.
      {"too few balls", SmallPuzzle({0, 0, -1, -1, -1, 1, 1}, {0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PuzzleSolveResult result = PuzzleSolve(c.data, PuzzleSolveOptions());
    EXPECT_EQ(c.solvable, result.solved);
    if (!c.solvable) continue;
    EXPECT_TRUE(PuzzlePlayAngles(c.data, result.angles, 1.0 / 60.0));
    EXPECT_EQ(0, ColourBallsOnGrid());
  }
}

TEST(PuzzleSolver, AShotLeavesThePlayAtRestAndTheSameAnglesReplayTheSamePlay) {
  const PuzzleData data = SmallPuzzle({0, 1, 2, 0, 1, 2, 0}, {2, 2, 1, 0, 1});
  const std::vector<float> angles = {-0.6f, 0.3f, 0.9f};
  std::vector<std::vector<int>> grids;
  for (int run = 0; run < 2; run++) {
    ASSERT_TRUE(PuzzlePlayStart(data, 1.0 / 60.0));
    const int coming = PuzzlesNumNextBalls();
    for (float angle : angles) EXPECT_EQ(PUZZLE_SHOT_AT_REST, PuzzlePlayShoot(angle));
    // Each shot took one ball off the list.
    EXPECT_EQ(coming - 3, PuzzlesNumNextBalls());
    EXPECT_EQ(0, num_moving_balls);
    EXPECT_EQ(0, num_falling_balls);
    std::vector<int> cells;
    for (int c = 0; c < grid_w; c++)
      for (int r = 0; r < grid_h; r++) cells.push_back(grid[c][r].type);
    grids.push_back(cells);
  }
  EXPECT_EQ(grids[0], grids[1]);
}

}  // namespace
