// Figures for saved games: saving the play in progress to a player's file
// (the record made, written to a temporary file, synced and renamed) and
// resuming it (read, checked, restored with a fresh grid in between, and the
// game's generator brought back by replaying its draws, here 100,000 of
// them), in a data folder under $TMPDIR (or /tmp). The play state is a
// Strategic game played for a while by the simulator's bot. Prints the
// figures; checks nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "GameSeams.h"
#include "PrefFolder.h"
#include "Quobe.h"
#include "SaveGame.h"
#include "Simulator.h"
#include "UserInfo.h"

namespace {

std::string save_path;

const char* PlayerFile(const char*, char* buffer, int size) {
  if (snprintf(buffer, size, "%s", save_path.c_str()) >= size) return nullptr;
  return buffer;
}

}  // namespace

int main() {
  std::string folder = bench::MakeTempFolder("bench-game-save");
  if (folder.empty()) return 1;
  DebugSetLogFilename("/dev/null", 0);
  save_path = folder + "/Player.SavedGame1_0.dat";
  {
    SimOptions o;
    o.game_type = GT_STRATEGIC;
    o.difficulty = 2;
    o.seed = 3;
    Simulator sim(o);
    for (int i = 0; i < 3000; i++) sim.Step();
  }
  game_seams.GameGetPlayerFileName = PlayerFile;
  options.chosen_type = GT_STRATEGIC;
  const int runs = 101;

  const EngUInt32 draws = 100000;
  double save = bench::Median(runs, [&] {
    game_random_calls = draws;
    if (!SaveGameToBeResumed(0)) {
      fprintf(stderr, "the game was not saved\n");
      exit(1);
    }
  });
  double resume = bench::Median(runs, [] {
    if (!ResumeSavedGame(0)) {
      fprintf(stderr, "the game was not resumed\n");
      exit(1);
    }
  });
  // The same resume with no draws to replay: the replay's own share.
  game_random_calls = 0;
  SaveGameToBeResumed(0);
  double resume_no_draws = bench::Median(runs, [] { ResumeSavedGame(0); });
  static EngUInt8 record[SAVE_GAME_SIZE];
  double make = bench::Median(runs, [] { SaveGameWriteRecord(record); });
  double check = bench::Median(runs, [] { SaveGameCheckRecord(record); });

  printf("saved games (%d-byte record, medians of %d runs, data folder in %s)\n", SAVE_GAME_SIZE, runs,
         folder.c_str());
  printf("  SaveGameToBeResumed:                 %.3f ms\n", save * 1e3);
  printf("    of which making the record:        %.3f ms\n", make * 1e3);
  printf("  ResumeSavedGame, %u draws replayed: %.3f ms\n", draws, resume * 1e3);
  printf("  ResumeSavedGame, no draws replayed:  %.3f ms\n", resume_no_draws * 1e3);
  printf("    of which checking the record:      %.3f ms\n", check * 1e3);
  bench::RemoveFolder(folder);
  return 0;
}
