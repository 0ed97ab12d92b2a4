// Saved games: a player's saved-game file read and checked by the resume,
// and, when the resume takes it, the game played on for a second, saved
// again as the pause screen saves it and resumed from that file.
//
// Whatever the file holds, a resumed game must be a sound one: every count,
// size, type, cell, index, stage, effect slot and sound inside its range,
// every float of the play state a number, and its play must run without a
// fault (the sanitizers watch the ticks). The game played on must save, and
// the resume must take what the save wrote (a game whose draws went past
// the most a resume replays is saved from a fresh seed). A violation aborts.
//
// The seeds are the records of real games of the rules: Arcade and
// Strategic games played for a while by the simulator's bot, at a level's
// start, in play and after the game is over.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EngMain.h"
#include "FuzzGameChecks.h"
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

void InstallSeams() {
  GameSeamsResetAll();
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
  // Games in play, with balls in flight.
  seeds.Write("strategic-in-play.dat", PlayedRecord(GT_STRATEGIC, 1, 400));
  seeds.Write("arcade-in-play.dat", PlayedRecord(GT_ARCADE, 2, 600));
}

}  // namespace

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)
// A saved game is one record of SAVE_GAME_SIZE bytes; a little more lets
// longer files be tried too.
QUOBE_FUZZ_MAX_LEN(SAVE_GAME_SIZE + 64)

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
  fuzz::CheckPlayState();
  // A second of play on the resumed state.
  for (int i = 0; i < 60; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    if (i % 20 == 0) QuobeLaunchBall(0);
    QuobeTick();
  }
  // Saved as the pause screen saves a game not over (My Puzzles games, and
  // a game of another type than the chosen one, are not saved) and resumed
  // again.
  if (game_over || options.chosen_type == GT_MY_PUZZLES || game_type != options.chosen_type) return 0;
  fuzz::Require(SaveGameToBeResumed(0) == 1, "the played game saves");
  fuzz::Require(ResumeSavedGame(0) == 1, "the resume takes what the save wrote");
  return 0;
}
