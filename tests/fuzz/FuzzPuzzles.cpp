// A puzzle file or a puzzle's test file, whatever bytes it holds. The first
// byte chooses which (even: ".bpz", odd: ".tes"); the rest is the file.
// A puzzle file is refused with the current puzzle left as it was, or read
// into a puzzle whose every value that play uses lies in its range, which
// goes onto the grid with ball types only and reads back the same once
// written out again. A test file leaves records whose replayed angle keeps
// the turret within its range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzHarness.h"
#include "GameSeams.h"
#include "PrefFolder.h"
#include "Puzzles.h"

static std::string MyFile(const char* ext) {
  return std::string(PrefFolderGetSubFolder(ext[0] == 'b' ? PUZZLE_MY_PUZZLES_FOLDER : PUZZLE_TESTING_FOLDER, 1)) +
         "/F." + ext;
}

static void SetUp() { PrefFolderSetup("Quobe", 0, nullptr, 1); }

static void MakeSeeds(const fuzz::Seeds& seeds) {
  PuzzleData p = {};
  p.type = GT_MY_PUZZLES;
  p.width = 9;
  p.num_ball_types = 4;
  p.num_next_balls = 4;
  const EngInt8 list[4] = {0, 3, 11, 12};
  memcpy(p.next_balls_types, list, sizeof(list));
  p.move_down_amount = 5;
  p.fall_up_amount = 4;
  memset(p.cells, -1, sizeof(p.cells));
  for (int c = 1; c < 8; c++) p.cells[c][0] = static_cast<EngInt8>(c % 4);
  p.cells[3][1] = 10;
  p.cells[4][1] = 12;
  char text[4096];
  const int n = PuzzlesComposeFile(&p, text, sizeof(text));
  if (n <= 0) abort();
  seeds.Write("puzzle", std::string(1, '\0') + std::string(text, static_cast<size_t>(n)));
  seeds.Write("puzzle-old-keys",
              std::string(1, '\0') + "# hand made\r\nUSE_NEXT_BALLS: 1\r\nSPECIAL_BALL_FREQ: 3\r\n" +
                  std::string(text, static_cast<size_t>(n)) + "\r\n05: 1 2 3\r\n");

  std::string tes(1 + PUZZLE_TEST_FILE_SIZE, '\0');
  tes[0] = 1;
  const float version = PUZZLE_FILE_VERSION;
  memcpy(&tes[1], &version, 4);
  for (int i = 0; i < 3; i++) {
    const float record[4] = {0.1f * i, 0.6f, 0.0f, 0.5f - 0.4f * i};
    memcpy(&tes[1 + 4 + 20 * i], record, sizeof(record));
    tes[1 + 4 + 20 * i + 16] = 1;
  }
  seeds.Write("test-file", tes);
  seeds.Write("test-file-short", tes.substr(0, 1 + 4 + 20 * 2 + 7));
}

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

static void CheckPuzzleFile(const uint8_t* data, size_t size) {
  if (!fuzz::WriteFile(MyFile("bpz"), data, size)) abort();
  PuzzleData before;
  memset(&before, 0x5A, sizeof(before));
  puzzle = before;
  if (!PuzzlesLoadFromFile(GT_MY_PUZZLES, "F")) {
    if (memcmp(&before, &puzzle, sizeof(puzzle)) != 0) abort();
    return;
  }
  const PuzzleData& p = puzzle;
  if (strcmp(p.name, "F") != 0 || p.type != GT_MY_PUZZLES) abort();
  if (p.width < PUZZLE_MIN_WIDTH || p.width > PUZZLE_MAX_WIDTH) abort();
  if (p.num_ball_types < 1 || p.num_ball_types > QUOBE_NUM_COLOURS) abort();
  if (p.num_next_balls < 0 || p.num_next_balls > PUZZLE_MAX_NEXT_BALLS) abort();
  for (int i = 0; i < p.num_next_balls; i++)
    if (p.next_balls_types[i] < 0 || p.next_balls_types[i] > BALL_STONE) abort();
  const EngInt8 amounts[4] = {p.move_down_amount, p.remove_up_amount, p.fall_up_amount, p.arcade_land_up_amount};
  for (EngInt8 a : amounts)
    if (a < 0 || a > PUZZLE_MAX_AMOUNT) abort();

  // On the grid: ball types or nothing, borders empty.
  for (int i = 0; i < QUOBE_NUM_COLOURS; i++) ball_type_num[i] = static_cast<EngInt8>(i);
  PuzzleUpdateGridAndNextBallsFromPuzzle(1);
  for (int c = 0; c < QUOBE_MAX_GRID_W; c++)
    for (int r = 0; r < QUOBE_MAX_GRID_H; r++) {
      const EngUInt8 t = grid[c][r].type;
      if (t != BALL_NONE && (t > BALL_STONE || t == BALL_EXPLODING)) abort();
      if (t != BALL_NONE && (c == 0 || c >= p.width - 1)) abort();
    }
  for (int i = 0; i < num_next_balls; i++)
    if (next_balls_types[i] < 0 || next_balls_types[i] > BALL_STONE) abort();

  // Written out and read again: the same record.
  char text[4096];
  const int n = PuzzlesComposeFile(&p, text, sizeof(text));
  if (n <= 0) abort();
  const PuzzleData loaded = puzzle;
  if (!fuzz::WriteFile(MyFile("bpz"), reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(n))) abort();
  if (!PuzzlesLoadFromFile(GT_MY_PUZZLES, "F")) abort();
  if (memcmp(&loaded, &puzzle, sizeof(puzzle)) != 0) abort();
}

static void CheckTestFile(const uint8_t* data, size_t size) {
  if (!fuzz::WriteFile(MyFile("tes"), data, size)) abort();
  memset(&puzzle, 0, sizeof(puzzle));
  puzzle.type = GT_MY_PUZZLES;
  puzzle.name[0] = 'F';
  memset(cp_next_balls_launch_infos, 0, sizeof(cp_next_balls_launch_infos));
  PuzzlesLoadTestFile();
  turret_ball_scale = 1.0f;
  for (int i = 0; i < PUZZLE_MAX_NEXT_BALLS; i++) {
    cp_num_next_balls_launch_infos = i;
    if (!PuzzlesGetBallLaunchInfo(0)) continue;
    if (!(turret_zrot >= -QUOBE_MAX_TURRET_ROT && turret_zrot <= QUOBE_MAX_TURRET_ROT)) abort();
    if (!std::isfinite(turret_ball_pos.x) || !std::isfinite(turret_ball_pos.y)) abort();
    if (std::fabs(turret_ball_pos.x) > turret_length + 1e-4f) abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1)
    CheckTestFile(data + 1, size - 1);
  else
    CheckPuzzleFile(data + 1, size - 1);
  return 0;
}
