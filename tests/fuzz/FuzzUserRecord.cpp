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
//
// The seeds are the patches that make records the game writes out of the
// valid one: a new player made by the player object, a player with played
// tables and chosen options, a full table; and records at the edges of
// what a load puts right or refuses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngWindow.h"
#include "FuzzGameChecks.h"
#include "FuzzHarness.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "User.h"

namespace {

const char kName[] = "Fuzz";

std::string users_file;

void SetUp() {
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
std::unique_ptr<UserInfo> NewRecord() {
  std::unique_ptr<UserInfo> r(new UserInfo());
  r->file_version = USER_INFO_FILE_VERSION;
  r->user_id = 1;
  UserInfoSetDefaultOptions(&r->options);
  strcpy(r->name, kName);
  strcpy(r->country, "GB");
  strcpy(r->game_version, "2420");
  return r;
}

std::vector<uint8_t> Encoded(const UserInfo& record) {
  std::vector<uint8_t> bytes(USER_INFO_FILE_SIZE);
  UserInfoEncode(&record, bytes.data());
  return bytes;
}

// The valid record's bytes, which every input patches.
const std::vector<uint8_t>& BaseRecord() {
  static const std::vector<uint8_t> bytes = Encoded(*NewRecord());
  return bytes;
}

// ---- Seeds ------------------------------------------------------------------------

// The flag byte `flags` and the patches that turn the valid record into
// `bytes`. A seed longer than the harness's inputs ends the seeding.
std::string Patches(uint8_t flags, const std::vector<uint8_t>& bytes) {
  const std::vector<uint8_t>& base = BaseRecord();
  std::string input(1, static_cast<char>(flags));
  for (size_t i = 0; i < USER_INFO_FILE_SIZE; i++)
    if (bytes[i] != base[i])
      input += {static_cast<char>(i & 0xFF), static_cast<char>(i >> 8 & 0xFF), static_cast<char>(i >> 16 & 0xFF),
                static_cast<char>(bytes[i])};
  if (input.size() > fuzz::MaxLen()) {
    fprintf(stderr, "a seed of %zu bytes is longer than the harness's inputs\n", input.size());
    exit(1);
  }
  return input;
}

// The load's forms, as the flag byte chooses them.
const uint8_t kCheckOnly = 0, kFullLoad = 1;

// A high score as the game enters it.
HighScore Entry(int type, int difficulty, const char* name, EngInt32 score) {
  HighScore e = {};
  e.game_type = static_cast<EngInt8>(type);
  e.difficulty = static_cast<EngInt8>(difficulty);
  snprintf(e.name, sizeof(e.name), "%s", name);
  strcpy(e.country, "GB");
  e.user_id = 1;
  e.date.year = 2024;
  e.date.month = 5;
  e.date.day = 17;
  e.start_level = 2;
  e.level_reached = 7;
  e.speed = 2;
  e.score = score;
  return e;
}

// Fills a table with `count` entries, highest score first, the last one
// entered at `last`.
void FillTable(GameScores& table, int type, int difficulty, int count, int last) {
  table.count = count;
  for (int i = 0; i < count; i++) {
    char name[HIGH_SCORE_NAME_SIZE];
    snprintf(name, sizeof(name), "Player %d", i);
    table.entries[i] = Entry(type, difficulty, name, 100000 - 731 * i);
  }
  table.entries[last].newest = 1;
  table.last_score_exists = 1;
  table.last_score = table.entries[last];
  table.last_score_entry_num = last;
  table.online_minimum = 5000;
}

// A player who chose options and played games of three types.
void Played(UserInfo& r) {
  UserOptions& o = r.options;
  o.chosen_type = 2;
  o.play_type = 1;
  o.difficulty[0] = 3;
  o.difficulty[1] = 5;
  o.difficulty[2] = 2;
  o.arcade_start_level = 4;
  o.strategic_start_level = 9;
  o.puzzle_start_level[2] = 12;
  o.speed[1] = 4;
  strcpy(o.my_puzzle_name, "Spiral");
  o.saved_game[1] = 1;
  o.sensitivity = 9;
  o.sound_volume = 10;
  o.play_music_volume = 3;
  o.music_position = 640;
  o.auto_submit_asked = 1;
  o.auto_submit = 1;
  o.scores_range = 4;
  strcpy(o.send_name, "A Puzzle Maker");
  strcpy(o.send_email, "maker@example.org");
  o.always_load = 1;
  o.online_position = 2;
  o.ad_num = 31;
  FillTable(o.scores[0][3], 0, 3, 4, 1);
  FillTable(o.scores[1][0], 1, 0, 1, 0);
  FillTable(o.scores[2][2], 2, 2, 7, 6);
  r.load_count = 41;
  r.user_id = 30000;
}

void MakeSeeds(const fuzz::Seeds& seeds) {
  seeds.Write("valid-check-only", std::string(1, static_cast<char>(kCheckOnly)));
  seeds.Write("valid-full-load", std::string(1, static_cast<char>(kFullLoad)));

  // A new player as the player object creates it.
  {
    UserClass user(nullptr, nullptr, 0);
    if (!user.CreateNewUser(kName, "GB")) abort();
    seeds.Write("created-full-load", Patches(kFullLoad, Encoded(*user.GetInfo())));
  }

  // Records the game writes, and records at the edges of what a load puts
  // right or refuses.
  struct Case {
    const char* name;
    std::function<void(UserInfo&)> edit;
  };
  const Case cases[] = {
      {"played", Played},
      {"full-table", [](UserInfo& r) { FillTable(r.options.scores[1][5], 1, 5, GAME_SCORES_MAX_ENTRIES, 99); }},
      {"table-count-past-max",
       [](UserInfo& r) {
         FillTable(r.options.scores[0][0], 0, 0, 3, 2);
         r.options.scores[0][0].count = GAME_SCORES_MAX_ENTRIES + 1;
         r.options.scores[0][0].last_score_entry_num = GAME_SCORES_MAX_ENTRIES;
       }},
      {"table-count-negative",
       [](UserInfo& r) {
         FillTable(r.options.scores[3][1], 3, 1, 2, 0);
         r.options.scores[3][1].count = -1;
       }},
      {"last-index-past-count",
       [](UserInfo& r) {
         FillTable(r.options.scores[2][0], 2, 0, 3, 2);
         r.options.scores[2][0].last_score_entry_num = 3;
       }},
      {"table-lowest-first",
       [](UserInfo& r) {
         GameScores& t = r.options.scores[1][1];
         FillTable(t, 1, 1, 5, 0);
         for (int i = 0; i < t.count; i++) t.entries[i].score = 100 * (i + 1);
       }},
      {"texts-unended",
       [](UserInfo& r) {
         UserOptions& o = r.options;
         memset(r.country, 'Z', sizeof(r.country));
         memset(r.game_version, '9', sizeof(r.game_version));
         memset(o.my_puzzle_name, 'P', sizeof(o.my_puzzle_name));
         memset(o.send_name, 'N', sizeof(o.send_name));
         memset(o.send_email, 'E', sizeof(o.send_email));
         FillTable(o.scores[0][1], 0, 1, 2, 1);
         memset(o.scores[0][1].entries[0].name, 'H', HIGH_SCORE_NAME_SIZE);
         memset(o.scores[0][1].entries[1].country, 'C', HIGH_SCORE_COUNTRY_SIZE);
         memset(o.scores[0][1].last_score.name, 'L', HIGH_SCORE_NAME_SIZE);
       }},
      {"options-past-ranges",
       [](UserInfo& r) {
         UserOptions& o = r.options;
         o.chosen_type = USER_NUM_GAME_TYPES;
         o.play_type = 2;
         o.difficulty[1] = 6;
         o.difficulty[3] = -1;
         o.speed[0] = 5;
         o.arcade_start_level = 10;
         o.strategic_start_level = -1;
         o.puzzle_start_level[0] = -1;
         o.game_effects = 4;
         o.menu_effects = -1;
         o.power = 4;
         o.sensitivity = 10;
         o.sound_volume = 11;
         o.play_music_volume = -1;
         o.menu_music_volume = 11;
         o.game_over_music_volume = 11;
         o.music_position = 1001;
         o.auto_submit = 2;
         o.scores_range = 0;
         o.online_position = 3;
         o.ad_num = 32;
       }},
      {"other-options-version", [](UserInfo& r) { r.options.version = USER_OPTIONS_VERSION - 100; }},
      {"other-file-version", [](UserInfo& r) { r.file_version = 2.1f; }},
      {"other-player", [](UserInfo& r) { strcpy(r.name, "Other"); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<UserInfo> record = NewRecord();
    c.edit(*record);
    const std::vector<uint8_t> bytes = Encoded(*record);
    seeds.Write(std::string(c.name) + "-check-only", Patches(kCheckOnly, bytes));
    seeds.Write(std::string(c.name) + "-full-load", Patches(kFullLoad, bytes));
  }

  // The patches themselves: an offset past the record's end (it wraps) and
  // a patch cut short.
  seeds.Write("patch-offset-wraps", std::string("\x01\xff\xff\xff\x7f", 5));
  seeds.Write("patch-cut-short", std::string("\x01\x2b\xfa\x02", 4));
}

}  // namespace

QUOBE_FUZZ_HARNESS_WITH_SET_UP(MakeSeeds, SetUp)
// The flag byte and a patch for every byte of one score table: room to
// write a whole table anew (the longest seed, a full table, is shorter).
QUOBE_FUZZ_MAX_LEN(1 + 4 * sizeof(GameScores))

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
