// The helper of bench/whole_game.sh.
//   whole_game_data prepare <data home>
//     Makes the game's data folder under <data home> as a returning player
//     leaves it: settings that need no start-up dialog (a 640 x 480
//     window) naming the last player, and that player's file, which asks
//     to be loaded without a choice.
//   whole_game_data launch <program> [arguments]
//     Writes "MARK launch <t>" (CLOCK_MONOTONIC seconds) to the standard
//     error stream and becomes <program> in the same process: the stamp
//     the program's own stamps are measured from.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "EngEncryption.h"
#include "GameTestSupport.h"
#include "Main.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "QuobeSecrets.h"
#include "Resolution.h"
#include "User.h"

namespace {

const char* const kPlayer = "BENCH";

int Prepare(const char* data_home) {
  setenv("XDG_DATA_HOME", data_home, 1);
  ResolutionSetupModule(2, 0, MAIN_GAME_VERSION, MAIN_RES_FILE_VERSION, nullptr, 0, 1, 1, 0, 0, "Resolution",
                        "LicenseFull", "", "Resolution", "", nullptr, nullptr, 1, 2);
  const std::string folder = gametest::DataFolder(data_home);
  const std::string bytes = gametest::SettingsFile(0, MAIN_GAME_VERSION, true);
  ResolutionSettings settings;
  ResolutionDecode(reinterpret_cast<const EngUInt8*>(bytes.data()), &settings);
  snprintf(settings.last_player_name, sizeof(settings.last_player_name), "%s", kPlayer);
  EngUInt8 encoded[RESOLUTION_FILE_SIZE];
  ResolutionEncode(&settings, encoded);
  gametest::WriteSettings(folder, std::string(reinterpret_cast<const char*>(encoded), sizeof(encoded)));

  EngEncryptionInit(QUOBE_PLAYER_FILE_KEY);
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  UserModule user_module;
  memset(&user_module, 0, sizeof(user_module));
  user_module.file_mode = 1;
  user_module.device_choice = 1;
  if (ModulesSetup(&user_module, nullptr) != 1) {
    fprintf(stderr, "whole_game_data: the player module did not set up\n");
    return 1;
  }
  UserClass user(nullptr, "Quobe", 0);
  if (user.CreateNewUser(kPlayer, "GB") != 1) {
    fprintf(stderr, "whole_game_data: could not make the player\n");
    return 1;
  }
  user.AlwaysLoadThisUser(1);
  if (user.Save(1) != 1) {
    fprintf(stderr, "whole_game_data: could not save the player\n");
    return 1;
  }
  return 0;
}

int Launch(char** argv) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  fprintf(stderr, "MARK launch %.6f\n", static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9);
  fflush(stderr);
  execv(argv[0], argv);
  perror(argv[0]);
  return 127;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "prepare") == 0) return Prepare(argv[2]);
  if (argc >= 3 && strcmp(argv[1], "launch") == 0) return Launch(argv + 2);
  fprintf(stderr, "usage: whole_game_data prepare <data home>\n       whole_game_data launch <program> [arguments]\n");
  return 2;
}
