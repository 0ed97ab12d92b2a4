// A player's file as the game writes it (encrypted, file mode 1, under the
// build's key), whatever bytes it holds, loaded as the game loads it and
// then used: the set-up screen's score box (each local table of a game type
// and difficulty with the last score it highlights), a game of each type
// started with the player's start levels as the set-up screen starts it and
// played for two seconds, the game's score entered into the player's table,
// and the player saved and loaded again.
//
// A load either refuses the file or gives a record that holds (every text
// ended in its field, options in their ranges, table counts in 0..100);
// every table the score box shows is there with its highlighted entry
// inside it; every game starts and plays soundly and saves as a record its
// own check takes; a table with a new score is sorted and points at it;
// the saved player loads again as the same record. A violation aborts.
//
// The counter mode of the file leaves every byte of the record where a
// mutation of the file puts it, so the fuzzer reaches every field.
//
// The seeds are player files the game wrote: a new player, and players who
// played games of every type at several difficulties and start levels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "EngEncryption.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "FuzzGameChecks.h"
#include "FuzzHarness.h"
#include "GameSeams.h"
#include "Levels.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeSecrets.h"
#include "Resolution.h"
#include "SaveGame.h"
#include "Scores.h"
#include "Tick.h"
#include "User.h"
#include "UserInfo.h"

class MWin;
class MWinScreens;

// The program object's globals that the score tables use (the program
// object itself is not in this harness): the current player, and no screen
// map. What an entered score tells the menus and the player's saving stand
// in here: the harness saves and loads the player itself.
UserClass* g_user = nullptr;
MWinScreens* GameGetScreens() { return nullptr; }
MWin* GameGetMWin() { return nullptr; }
void MainGameTypeCB() {}
void MainControlSubmitLastHighScore() {}
void OptionsAutoSubmitCB() {}
void GameSaveUserWithoutGame(char) {}

namespace {

using fuzz::Require;

const char kName[] = "Fuzz";

void SetUp() {
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  EngEncryptionInit(QUOBE_PLAYER_FILE_KEY);
  eng_main_window_windowed = 0;
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "", "", "Resolution", "", nullptr,
                        nullptr, 1, 2);
  UserModule module = {};
  module.file_mode = 1;  // as the game keeps its players
  ModulesSetup(&module, nullptr);
  PuzzlesSetBuiltInFolder(QUOBE_SHIPPED_PUZZLES);
  PuzzlesLoadAllPuzzles();
  eng_main_window_x_widescreen_ratio = 1.0f;
  eng_main_frames_per_second = 1.0f / 60.0f;
}

std::string PlayerFile() {
  char path[USER_PATH_SIZE];
  if (!UserGetUserFileName(kName, path, nullptr)) abort();
  return path;
}

int NumDifficulties(int type) { return QuobeGetNumDifficultiesForGameType(static_cast<GameType>(type)); }

// A game of the chosen type started as the set-up screen starts it (a
// Puzzle game at the start level's puzzle of the difficulty's list), played
// for two seconds and ended with its score entered. False when the set-up
// screen would start none.
bool PlayGame(int type, EngInt32 points) {
  GameSeamsResetAll();
  options.chosen_type = static_cast<EngInt8>(type);
  if (type == GT_PUZZLE) {
    const int d = options.difficulty[GT_PUZZLE];
    const char* name = PuzzlesDiffListName(d, options.puzzle_start_level[d]);
    if (!name || !PuzzlesLoadFromFile(GT_PUZZLE, name)) return false;
  } else {
    PuzzlesTurnOff();
  }
  game_type = static_cast<GameType>(type);
  play_game_type = type == GT_ARCADE ? 0 : 1;
  QuobeNewGame();
  for (int i = 0; i < 120; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    if (i % 20 == 10) QuobeLaunchBall(0);
    QuobeTick();
  }
  fuzz::CheckPlayState();

  score = points;
  ScoresCheckGameOverScore();
  const GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(0);
  Require(table != nullptr, "the game's table");
  Require(table->count >= 1 && table->count <= GAME_SCORES_MAX_ENTRIES, "the table's count");
  for (int i = 1; i < table->count; i++)
    Require(table->entries[i - 1].score >= table->entries[i].score, "highest score first");
  if (table->last_score_exists) {
    Require(table->last_score_entry_num >= 0 && table->last_score_entry_num < table->count, "the new entry's index");
    Require(table->entries[table->last_score_entry_num].score == points, "the new entry");
  }
  return true;
}

void MakeSeeds(const fuzz::Seeds& seeds) {
  UserClass user(nullptr, "Quobe", 1);
  g_user = &user;
  if (!user.CreateNewUser(kName, "GB") || !user.Save(1)) abort();
  seeds.Write("new-player.usr", fuzz::ReadFile(PlayerFile()));

  UserInfoAfterUserCreatedOrLoaded(user.GetInfo(), 1, 0);
  options.arcade_start_level = 2;
  options.strategic_start_level = 4;
  for (int d = 0; d < 3; d++) options.puzzle_start_level[d] = static_cast<EngInt8>(d + 1);
  EngInt32 points = 500;
  for (int type = GT_ARCADE; type <= GT_PUZZLE; type++)
    for (int d = 0; d < NumDifficulties(type); d += 2) {
      options.difficulty[type] = static_cast<EngInt8>(d);
      for (int game = 0; game < 3; game++) PlayGame(type, points += 777);
    }
  UserInfoUserBeingSaved(user.GetInfo());
  if (!user.Save(1)) abort();
  seeds.Write("played.usr", fuzz::ReadFile(PlayerFile()));

  // The last start levels, the hardest difficulties.
  options.arcade_start_level = 9;
  options.strategic_start_level = 9;
  for (int d = 0; d < 3; d++) options.puzzle_start_level[d] = static_cast<EngInt8>(PuzzlesDiffListCount(d) - 1);
  for (int type = GT_ARCADE; type <= GT_PUZZLE; type++) {
    options.difficulty[type] = static_cast<EngInt8>(NumDifficulties(type) - 1);
    PlayGame(type, points += 1000);
  }
  options.chosen_type = GT_PUZZLE;
  UserInfoUserBeingSaved(user.GetInfo());
  if (!user.Save(1)) abort();
  seeds.Write("last-levels.usr", fuzz::ReadFile(PlayerFile()));
  g_user = nullptr;
}

}  // namespace

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)
// An encrypted player file, and a little more.
QUOBE_FUZZ_MAX_LEN(USER_ENCRYPTED_FILE_SIZE + 64)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteFile(PlayerFile(), data, size)) abort();
  UserClass user(nullptr, "Quobe", 1);
  g_user = &user;
  struct Reset {
    ~Reset() { g_user = nullptr; }
  } reset;
  if (!user.LoadUser(kName, 0, nullptr, nullptr)) {
    Require(!user.IsLoaded(), "nothing loaded after a failure");
    return 0;
  }
  Require(strcmp(user.GetInfo()->name, kName) == 0, "the file's own player");
  fuzz::CheckPlayerRecord(*user.GetInfo());
  UserInfoAfterUserCreatedOrLoaded(user.GetInfo(), 0, 0);
  static UserOptions loaded;
  loaded = options;

  // The score box: every table of a game type and difficulty, with the
  // last score it highlights.
  for (int type = GT_ARCADE; type <= GT_PUZZLE; type++)
    for (int d = 0; d < NumDifficulties(type); d++) {
      options.chosen_type = static_cast<EngInt8>(type);
      options.difficulty[type] = static_cast<EngInt8>(d);
      const GameScores* table = ScoresGetGameScoresForCurrentGameTypeAndDifficulty(0);
      Require(table == &options.scores[type][d], "the box's table");
      int index = -1;
      if (ScoresGetLastScoreForCurrentGameTypeAndDifficulty(&index))
        Require(index >= 0 && index < table->count, "the highlighted row inside the table");
    }

  // A game of each type with the player's own choices, then the player saved.
  options = loaded;
  EngInt32 points = 1;
  for (int type = GT_ARCADE; type <= GT_PUZZLE; type++) {
    options.chosen_type = loaded.chosen_type;
    PlayGame(type, points *= 1000);
  }
  UserInfoUserBeingSaved(user.GetInfo());
  Require(user.Save(0), "saved");
  UserClass again(nullptr, "Quobe", 0);
  Require(again.LoadUser(kName, 0, nullptr, nullptr), "loads again");
  static EngUInt8 saved[USER_INFO_FILE_SIZE], read[USER_INFO_FILE_SIZE];
  UserInfoEncode(user.GetInfo(), saved);
  UserInfoEncode(again.GetInfo(), read);
  Require(memcmp(saved, read, sizeof(saved)) == 0, "the same record");
  return 0;
}
