// Saved games: a player's saved-game file read and checked by the resume,
// and, when the resume takes it, the game played on for a second.
//
// Whatever the file holds, a resumed game must be a sound one: every count,
// size, type, cell, index, stage, effect slot and sound inside its range,
// every float of the play state a number, and its play must run without a
// fault (the sanitizers watch the ticks). A violation aborts.
//
// The seeds are the records of real games of the rules: Arcade and
// Strategic games played for a while by the simulator's bot.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EngMain.h"
#include "FuzzHarness.h"
#include "GameSeams.h"
#include "Levels.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "SaveGame.h"
#include "Simulator.h"
#include "Tick.h"
#include "UserInfo.h"

namespace {

std::string& SavePath() {
  static std::string path;
  return path;
}

const char* PlayerFile(const char*, char* buffer, int size) {
  if (snprintf(buffer, size, "%s", SavePath().c_str()) >= size) return nullptr;
  return buffer;
}

void Require(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "FuzzSavedGame: %s\n", what);
  abort();
}

bool In(long long value, long long min, long long max) { return value >= min && value <= max; }
bool TypeOrNone(int type) { return In(static_cast<EngUInt8>(type), 0, BALL_STONE) || QuobeIsNoBall(type); }

// What every resumed game must hold.
void CheckPlayState() {
  Require(In(num_moving_balls, 0, QUOBE_MAX_MOVING_BALLS), "balls in flight");
  Require(In(num_removing_balls, 0, QUOBE_MAX_REMOVING_BALLS), "removing balls");
  Require(In(num_falling_balls, 0, QUOBE_MAX_FALLING_BALLS), "falling balls");
  Require(In(grid_w, 4, QUOBE_MAX_GRID_W) && In(grid_h, 1, QUOBE_MAX_GRID_H), "grid size");
  Require(In(game_type, GT_ARCADE, GT_MY_PUZZLES) && In(play_game_type, 0, 1), "game and play type");
  for (auto& column : grid)
    for (GridCell& cell : column) Require(TypeOrNone(cell.type), "cell type");
  Require(TypeOrNone(turret_ball_type) && TypeOrNone(next_turret_ball_type), "turret types");
  for (int i = 0; i < num_moving_balls; i++) {
    const MovingBall& b = moving_balls[i];
    Require(In(b.type, 0, BALL_STONE), "ball in flight type");
    Require(In(b.exploding_effect, -1, 4) && In(b.wildcard_effect, -1, 4), "effect slots");
  }
  for (int i = 0; i < num_removing_balls; i++) {
    const RemovingBall& b = removing_balls[i];
    Require(In(b.column, 0, grid_w - 1) && In(b.row, 0, grid_h - 1), "removing ball cell");
    Require(In(b.sound, -1, 4) && In(b.type, 0, BALL_STONE), "removing ball sound and type");
  }
  for (int i = 0; i < num_falling_balls; i++) {
    const FallingBall& b = falling_balls[i];
    Require(In(b.column, 0, grid_w - 1) && In(b.row, 0, grid_h - 1), "falling ball cell");
    Require(In(b.sound, -1, 4) && In(b.type, 0, BALL_STONE), "falling ball sound and type");
  }
  for (EngInt8 colour : ball_type_num) Require(In(colour, 0, QUOBE_NUM_COLOURS - 1), "colour");
  Require(In(l_num_ball_types, 1, QUOBE_NUM_COLOURS) && In(l_grid_w, 2, 20) && In(l_num_rows, 0, 14), "amounts");
  Require(level >= 0 && next_level >= 0 && In(level_stage, 0, 6), "level and stage");
  Require(game_random_calls <= SAVE_GAME_MAX_RANDOM_CALLS, "random draws");
  Require(memchr(puzzle.name, 0, sizeof(puzzle.name)) != nullptr, "puzzle name");
  static EngUInt8 record[SAVE_GAME_SIZE];
  SaveGameWriteRecord(record);
  Require(SaveGameCheckRecord(record) == 1, "the resumed state saves as a sound record");
}

void InstallSeams() {
  GameSeamsResetAll();
  TickInstallSeams();
  LevelsInstallSeams();
  SaveGameInstallSeams();
  game_seams.GameGetPlayerFileName = PlayerFile;
}

void SetUp() {
  PrefFolderSetup("FuzzSavedGame", 0, nullptr, 1);
  SavePath() = fuzz::WorkFile("Player.SavedGame1_0.dat");
  eng_main_window_x_widescreen_ratio = 1.0f;
  eng_main_frames_per_second = 1.0f / 60.0f;
}

std::string PlayedRecord(int type, int difficulty, int ticks) {
  SimOptions o;
  o.game_type = type;
  o.difficulty = difficulty;
  o.seed = static_cast<uint32_t>(ticks + type);
  Simulator sim(o);
  for (int i = 0; i < ticks; i++) sim.Step();
  InstallSeams();
  EngUInt8 record[SAVE_GAME_SIZE];
  SaveGameWriteRecord(record);
  return std::string(reinterpret_cast<const char*>(record), SAVE_GAME_SIZE);
}

void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("strategic-start.dat", PlayedRecord(GT_STRATEGIC, 0, 10));
  seeds.Write("strategic-played.dat", PlayedRecord(GT_STRATEGIC, 2, 900));
  seeds.Write("arcade-played.dat", PlayedRecord(GT_ARCADE, 1, 1500));
}

}  // namespace

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallSeams();
  if (!fuzz::WriteFile(SavePath(), data, size)) return 0;
  options.chosen_type = GT_STRATEGIC;
  if (size >= 16) {
    // The record's own game type chooses the type the player has chosen.
    EngInt32 type;
    memcpy(&type, data + 12, sizeof(type));
    if (type >= GT_ARCADE && type <= GT_MY_PUZZLES) options.chosen_type = static_cast<EngInt8>(type);
  }
  if (!ResumeSavedGame(0)) return 0;
  CheckPlayState();
  // A second of play on the resumed state.
  for (int i = 0; i < 60; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    if (i % 20 == 0) QuobeLaunchBall(0);
    QuobeTick();
  }
  return 0;
}
