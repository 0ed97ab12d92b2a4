// libFuzzer harness: player records as a damaged or foreign player file may
// hold them, through the checks a load runs after decryption.
//
// The input patches a valid record: its first byte chooses the form of the
// load, the rest are patches of four bytes each (a 24-bit offset into the
// record and the byte to put there), so that every field of the 195,164
// bytes can be reached by short inputs. The record is then
//  - decoded and put right directly, and
//  - written as a plain player file (file mode 2 reads those) and loaded,
//    check-only or in full.
// Whatever a load accepts must hold: every text ends inside its field,
// every table count lies in 0..100, a last-score flag only with an index
// inside its table, the name equal to the file's name. A violation aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "EngDebug.h"
#include "EngWindow.h"
#include "FuzzGameChecks.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "User.h"

namespace {

const char kName[] = "Fuzz";

std::string users_file;

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  char folder[] = "/tmp/fuzz-user-record-XXXXXX";
  if (!mkdtemp(folder)) abort();
  setenv("XDG_DATA_HOME", folder, 1);
  DebugSetLogFilename((std::string(folder) + "/log.txt").c_str(), 1);
  PrefFolderSetup("FuzzUsers", 0, nullptr, 1);
  eng_main_window_windowed = 0;
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "", "", "Resolution", "", nullptr,
                        nullptr, 1, 2);
  UserModule module = {};
  module.file_mode = 2;
  ModulesSetup(&module, nullptr);
  char path[USER_PATH_SIZE];
  if (!UserGetUserFileName(kName, path, nullptr)) abort();
  users_file = path;
}

// A valid record of the player kName.
const std::vector<uint8_t>& BaseRecord() {
  static std::vector<uint8_t> bytes;
  if (bytes.empty()) {
    UserInfo* r = new UserInfo();
    r->file_version = USER_INFO_FILE_VERSION;
    r->user_id = 1;
    UserInfoSetDefaultOptions(&r->options);
    strcpy(r->name, kName);
    strcpy(r->country, "GB");
    strcpy(r->game_version, "2420");
    bytes.resize(USER_INFO_FILE_SIZE);
    UserInfoEncode(r, bytes.data());
    delete r;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpOnce();
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  std::vector<uint8_t> bytes = BaseRecord();
  for (size_t i = 1; i + 4 <= size; i += 4) {
    size_t offset = (data[i] | data[i + 1] << 8 | static_cast<size_t>(data[i + 2]) << 16) % USER_INFO_FILE_SIZE;
    bytes[offset] = data[i + 3];
  }

  // Directly: whatever the bytes, the record put right holds.
  UserInfo* direct = new UserInfo;
  UserInfoDecode(bytes.data(), direct);
  UserInfoPutRightLoadedRecord(direct);
  fuzz::CheckPlayerRecord(*direct);
  delete direct;

  // Through a player file.
  FILE* f = fopen(users_file.c_str(), "wb");
  if (!f) abort();
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  UserClass user(nullptr, nullptr, 0);
  char check_only = (flags & 1) ? 0 : 1;
  char always_load = 0, country[USER_INFO_COUNTRY_SIZE] = "";
  if (user.LoadUser(kName, check_only, &always_load, country)) {
    fuzz::RequireText(country, "country output");
    if (!check_only) {
      fuzz::Require(user.IsLoaded(), "loaded");
      fuzz::Require(strcmp(user.GetInfo()->name, kName) == 0, "the file's own player");
      fuzz::CheckPlayerRecord(*user.GetInfo());
      UserInfoAfterUserCreatedOrLoaded(user.GetInfo(), 0, 0);
      user.GetGameVersion();
    }
  } else {
    fuzz::Require(!user.IsLoaded(), "nothing loaded after a failure");
  }
  return 0;
}
