// Figures for the player files: saving a player (encoding, encryption, the
// write to a temporary file, its flush to the disk and the rename), checking
// a player file (read, decryption, decoding and the field checks, as the
// player screens do for every file they list) and loading one in full
// (the check, then the rewrite under a new initialisation vector and the
// settings save). The player has full high-score tables. Prints the
// figures; checks nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "EngDebug.h"
#include "EngEncryption.h"
#include "EngWindow.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "User.h"

int main() {
  const std::string folder = bench::MakeTempFolder("bench-user-files");
  if (folder.empty()) return 1;
  // The data folder inside the temporary one (read once, before any lookup).
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  DebugSetLogFilename((folder + "/log.txt").c_str(), 1);
  PrefFolderSetup("BenchUsers", 0, nullptr, 1);
  // No window: the settings save has no window size to keep on the desktop.
  eng_main_window_windowed = 0;
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "", "", "Resolution", "", nullptr,
                        nullptr, 1, 2);
  EngEncryptionInit("Bench-Key-001");
  UserModule module = {};
  module.file_mode = 1;
  ModulesSetup(&module, nullptr);

  UserClass user(nullptr, "Quobe", 0);
  user.CreateNewUser("Bench Player", "GB");
  for (auto& type : user.GetInfo()->options.scores)
    for (GameScores& table : type) {
      table.count = GAME_SCORES_MAX_ENTRIES;
      for (int i = 0; i < table.count; i++) {
        snprintf(table.entries[i].name, sizeof(table.entries[i].name), "Player %d", i);
        strcpy(table.entries[i].country, "FR");
        table.entries[i].score = 100000 - i;
      }
    }
  if (!user.Save(1)) {
    fprintf(stderr, "bench_user_files: the first save failed\n");
    return 1;
  }

  int saved = 0, checked = 0, loaded = 0;
  const int kRuns = 51;
  double save = bench::Median(kRuns, [&] { saved += user.Save(0); });
  UserClass reader(nullptr, nullptr, 0);
  double check = bench::Median(kRuns, [&] { checked += reader.LoadUser("Bench Player", 1, nullptr, nullptr); });
  double load = bench::Median(kRuns, [&] { loaded += reader.LoadUser("Bench Player", 0, nullptr, nullptr); });

  printf("Player file of %d bytes (record %d):\n", USER_ENCRYPTED_FILE_SIZE, USER_INFO_FILE_SIZE);
  printf("  save (encode, encrypt, write, flush to disk, rename): %.3f ms (median of %d; %d saved)\n", save * 1e3,
         kRuns, saved);
  printf("  check-only load (read, decrypt, decode, field checks): %.3f ms (median of %d; %d loaded)\n", check * 1e3,
         kRuns, checked);
  printf("  full load (check-only load, then the rewrite and the settings save): %.3f ms (median of %d; %d loaded)\n",
         load * 1e3, kRuns, loaded);

  bench::RemoveFolder(folder);
  return 0;
}
