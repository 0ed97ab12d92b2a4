// Player files: creating, saving, loading (full and check-only), the last
// player, always-load, deleting and resetting, and the start-up load. Real
// files in a data folder of each test's own, encrypted under a test key.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "EngEncryption.h"
#include "EngMain.h"
#include "EngProgram.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "TestLog.h"
#include "User.h"

namespace {

using testsupport::FileExists;
using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;
using testsupport::ReadFile;
using testsupport::WriteFile;

const char kTestKey[] = "Test-Key-0042";

// The delete hook's calls: "name/reset".
std::vector<std::string> deleted_hook_calls;
// The third parameter is ignored. The reset flag is a char holding 0 or 1, and std::to_string
// promotes it to a number, so deleting "Ann" records "Ann/0" and resetting her "Ann/1".
void RecordDeleteHook(const char* name, char reset, void*) {
  deleted_hook_calls.push_back(std::string(name) + "/" + std::to_string(reset));
}

// The order in which the calls after a creation or load happen.
std::vector<std::string> after_calls;
// The player file at `after_path` when the game took the player over.
std::string after_path, after_file;
// Reads the file at the moment of the call, so a test can tell whether the save came before the
// game took over. An absent file leaves "" behind, which also wipes what an earlier call read.
void RecordGameAfter(char created, char flag) {
  after_calls.push_back("game " + std::to_string(created) + " " + std::to_string(flag));
  after_file = FileExists(after_path) ? ReadFile(after_path) : "";
}
void RecordCleanup() { after_calls.push_back("cleanup"); }

// The code of the first message of the ring that holds `text`, -1 if none.
int CodeOf(const std::string& text) {
  // Searches from index 0 upwards and skips null messages. The result -1 lets a caller tell a
  // missing message from one with the wrong code.
  for (int i = 0; i < DebugGetNumMessages(); i++) {
    const char* m = DebugGetMessage(i);
    if (m && testsupport::Has(m, text)) return DebugGetMessageCode(i);
  }
  return -1;
}

bool AnyError() {
  for (int i = 0; i < DebugGetNumMessages(); i++)
    if (DebugGetMessageCode(i) == DEBUG_MSG_ERROR) return true;
  return false;
}

// The record of a player as the game would write it, with a few options
// away from their defaults.
std::vector<EngUInt8> RecordBytes(const std::string& name, const std::function<void(UserInfo&)>& edit = nullptr) {
  // A record takes about 195 KB in its file form, so it is kept off the stack. Zeroing it first
  // makes the encoded bytes the same on each call, which the whole-record comparisons rely on.
  UserInfo* r = new UserInfo;
  memset(r, 0, sizeof(*r));
  r->file_version = USER_INFO_FILE_VERSION;
  r->user_id = 321;
  UserInfoSetDefaultOptions(&r->options);
  r->options.sound_volume = 3;
  r->options.scores[0][1].count = 1;
  // This strcpy has no length limit, so callers must pass names that fit a table entry. The player
  // name below is cut to its field instead.
  strcpy(r->options.scores[0][1].entries[0].name, name.c_str());
  r->options.scores[0][1].entries[0].score = 4200;
  strcpy(r->country, "FR");
  snprintf(r->name, sizeof(r->name), "%s", name.c_str());
  strcpy(r->game_version, "2410");
  // Runs after the other fields are set and just before encoding, so an edit can override any of
  // them, even with values the game would not write, such as a name without its final zero.
  if (edit) edit(*r);
  std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
  UserInfoEncode(r, bytes.data());
  delete r;
  return bytes;
}

// Copies by length, not up to a zero, since a record is full of zero bytes.
std::string AsString(const std::vector<EngUInt8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Fixture that gives each test its own folder, key, file mode and recording hooks. Its members are
// public because the capture-free lambdas in the LoadOutcomes table call them from outside through
// a reference.
class UserFiles : public testsupport::OwnLogTest {
 public:
  void SetUp() override {
    OwnLogTest::SetUp();
    // A data folder of this test's own.
    static int serial = 0;
    // The counter is static, so it goes on across the tests of one process: "UserTest1",
    // "UserTest2" and so on. No test meets files another left behind.
    folder_name_ = "UserTest" + std::to_string(++serial);
    PrefFolderSetup(folder_name_.c_str(), 0, nullptr, 1);
    main_ = PrefFolderGetMainFolder();
    users_ = main_ + "/Users";
    eng_main_window_windowed = 0;
    ResolutionResetModuleForTests();
    ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "", "Resolution",
                          "", nullptr, nullptr, 1, 2);
    ASSERT_EQ(EngEncryptionInit(kTestKey), 1);
    SetFileMode(1);
    // The order matters: the reset drops whatever was connected, the module then installs its own
    // functions, and the recorders go in last. A later reset would disconnect the recorders and
    // leave after_calls empty.
    GameSeamsResetAll();
    UserInstallSeams();
    game_seams.GameAfterUserCreatedOrLoaded = RecordGameAfter;
    game_seams.UserLoadCleanup = RecordCleanup;
    // These lists are globals that outlive a test, so calls from the previous test would otherwise
    // be counted in this one.
    deleted_hook_calls.clear();
    after_calls.clear();
    // The game's current options are global too, and several tests change them to see whether a
    // call puts them back.
    UserInfoSetDefaultOptions(&options);
  }
  void TearDown() override {
    GameSeamsResetAll();
    // Some tests point this at an EngProgram on their own stack. A failed ASSERT returns early,
    // before the test clears the pointer itself, so it is cleared here as well.
    eng_main_program = nullptr;
    testsupport::RemoveTree(main_);
    OwnLogTest::TearDown();
  }

  // Sets up the player module again with another file form. As the load cases show, mode 0 takes
  // plain records, mode 1 encrypted ones and mode 2 either. The delete hook has to be passed each
  // time, because the module description starts out zeroed.
  static void SetFileMode(char mode) {
    UserModule m = {};
    m.file_mode = mode;
    m.delete_user_files_cb = RecordDeleteHook;
    ModulesSetup(&m, nullptr);
  }
  std::string UserFile(const std::string& name) const { return users_ + "/" + name; }
  // Writes a player file: the record encrypted under the test key, or plain.
  void PutFile(const std::string& name, const std::vector<EngUInt8>& record, bool encrypted = true) {
    // The result is ignored because the folder often exists already.
    mkdir(users_.c_str(), 0700);
    std::string path = UserFile(name + ".usr");
    if (encrypted) {
      ASSERT_EQ(EngEncryptionEncryptAndWriteToFile(path.c_str(), record.data(), USER_INFO_FILE_SIZE), 1);
    } else {
      WriteFile(path, AsString(record));
    }
  }
  // The plain record bytes of an encrypted player file.
  std::vector<EngUInt8> Decrypted(const std::string& name) {
    // Uses EXPECT because ASSERT needs a function that returns void. The buffer starts as zeros
    // and has the full record size even if reading fails, so callers can index it.
    std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
    EXPECT_EQ(EngEncryptionReadFromFileAndDecrypt(UserFile(name + ".usr").c_str(), bytes.data(), USER_INFO_FILE_SIZE),
              1);
    return bytes;
  }
  // Records are compared in their file form, so padding bytes inside the struct play no part.
  static std::vector<EngUInt8> BytesOf(const UserInfo* r) {
    std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
    UserInfoEncode(r, bytes.data());
    return bytes;
  }
  // The last player's name as the settings file holds it.
  std::string LastPlayerInSettingsFile() const {
    // The name is read from byte 306 up to its final zero. A file that is missing or of the wrong
    // size gives a text that matches no expected name, so a test for "" cannot pass by accident.
    std::string bytes = ReadFile(main_ + "/Resolution.dat");
    if (bytes.size() != RESOLUTION_FILE_SIZE) return "(no settings file)";
    return std::string(bytes.c_str() + 306);
  }
  // A regular file's bytes in the "Users" folder; "" for anything else.
  std::string Contents(const std::string& name) const {
    // The S_ISREG test gives a folder called "Ann.usr" the same result as no file, so LoadOutcomes
    // can compare before and after in each of its cases.
    struct stat st;
    std::string path = UserFile(name);
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? ReadFile(path) : "";
  }
  // A missing folder gives an empty list. readdir promises no order, so a test that expects
  // several names has to compare them as a set.
  std::vector<std::string> UsersFolderNames() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(users_.c_str())) {
      while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }

  std::string folder_name_, main_, users_;
};

// ---- The record in its files ----------------------------------------------------------

// Distinctive values in every field the game uses, each inside its range,
// so that the file round trip must keep every one of them.
std::vector<EngUInt8> FixtureRecord() {
  // The name has 18 characters and includes a hyphen, a full stop and spaces, so it also tries the
  // less common characters a file name may hold.
  return RecordBytes("Ann-Marie O. Smith", [](UserInfo& r) {
    UserOptions& o = r.options;
    r.user_id = 29999;
    // Four different bytes, so one that is lost or moved changes the number. The round trip
    // expects the same value back, so a load must not count itself here.
    r.load_count = 0x01020304;
    strcpy(r.country, "NC");
    strcpy(r.game_version, "2420");
    o.chosen_type = 2;
    o.play_type = 1;
    const EngInt8 difficulty[4] = {3, 5, 2, 1};
    memcpy(o.difficulty, difficulty, 4);
    o.arcade_start_level = 7;
    const EngInt8 puzzle[3] = {4, 5, 6};
    memcpy(o.puzzle_start_level, puzzle, 3);
    const EngInt8 speed[4] = {0, 1, 3, 4};
    memcpy(o.speed, speed, 4);
    strcpy(o.my_puzzle_name, "FOURTEEN CHARS");
    const EngUInt8 saved[4] = {1, 0, 1, 1};
    memcpy(o.saved_game, saved, 4);
    o.game_effects = 1;
    o.menu_effects = 2;
    o.power = 3;
    o.sensitivity = 8;
    o.sound_volume = 9;
    o.play_music_volume = 10;
    o.menu_music_volume = 5;
    o.music_position = 777;
    o.game_over_music_volume = 6;
    for (int t = 0; t < 4; t++)
      for (int d = 0; d < 10; d++) {
        GameScores& s = o.scores[t][d];
        // Gives each of the 40 tables its own length, from 1 (t 0, d 0) to 40 (t 3, d 9: 30 + 9 +
        // 1), so two tables that changed places would be noticed.
        s.count = t * 10 + d + 1;
        for (int i = 0; i < s.count; i++) {
          HighScore& h = s.entries[i];
          h.game_type = static_cast<EngInt8>(t);
          h.difficulty = static_cast<EngInt8>(d);
          snprintf(h.name, sizeof(h.name), "P%d-%d-%d", t, d, i);
          strcpy(h.country, "GB");
          h.user_id = static_cast<EngUInt16>(1000 + i);
          // The remainders keep each date valid: months run from 1 to 12 and days from 1 to 28.
          // Entry 39 gets month 1 + 3 = 4 and day 1 + 11 = 12.
          h.date = {2024, static_cast<EngInt8>(1 + i % 12), static_cast<EngInt8>(1 + i % 28)};
          h.start_level = 2;
          h.level_reached = 9;
          h.speed = 3;
          // Scores fall by one per entry, so the table is in descending order, and only its first
          // entry is marked newest.
          h.score = 100000 - i;
          h.newest = i == 0;
        }
        s.last_score_exists = 1;
        // The last score is a copy of entry 0, and the entry number below says 0 as well, so the
        // two agree.
        s.last_score = s.entries[0];
        s.last_score_entry_num = 0;
        // A negative value, to check that the sign survives the file.
        s.submit_state = -2;
        s.online_minimum = 5000 + d;
      }
    o.auto_submit_asked = 1;
    o.auto_submit = 1;
    o.online_scores = 0;
    o.scores_range = 3;
    strcpy(o.send_name, "Sender Name");
    strcpy(o.send_email, "sender@example.org");
    o.always_load = 1;
    o.online_position = 2;
    o.ad_num = 17;
    o.strategic_start_level = 4;
  });
}

TEST_F(UserFiles, AFullRecordRoundTripsThroughEncryptedAndPlainFiles) {
  const std::vector<EngUInt8> fixture = FixtureRecord();
  const std::string name = "Ann-Marie O. Smith";

  for (char mode : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetFileMode(mode);
    // The file is put down in the form the mode accepts; mode 1 would refuse the plain one and
    // mode 0 the encrypted one.
    PutFile(name, fixture, mode != 0);
    UserClass user(nullptr, "Quobe", 0);
    ASSERT_EQ(user.LoadUser(name.c_str(), 0, nullptr, nullptr), 1) << LogText();
    EXPECT_EQ(BytesOf(user.GetInfo()), fixture);
    // The load wrote the file again: same record, in the mode's form.
    std::string file = ReadFile(UserFile(name + ".usr"));
    if (mode == 0) {
      // In mode 0 the file is the encoded record and nothing else, so it can be compared byte for
      // byte. Encrypted bytes change with each write, so the other branch compares the size and
      // the decrypted record.
      EXPECT_EQ(file, AsString(fixture));
    } else {
      EXPECT_EQ(file.size(), 195180u);
      EXPECT_EQ(Decrypted(name), fixture);
    }
  }
}

// ---- Load outcomes --------------------------------------------------------------------

struct LoadCase {
  // One row of the table: `make` prepares "Ann.usr", and both kinds of load must then return
  // `result`. `logged` is null for rows that succeed, and `loaded_ok` may be left out.
  const char* what;
  char mode;
  std::function<void(UserFiles&)> make;  // writes "Ann.usr" (or not)
  char result;
  const char* logged;  // what a failure logs (for the full form)
  std::function<bool(const UserInfo&)> loaded_ok = nullptr;  // what a load must give
};

// What each damage does to a load. After a failure the object keeps the
// player it held; a check only reads.
TEST_F(UserFiles, LoadOutcomes) {
  const LoadCase cases[] = {
      {"valid", 1, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann")); }, 1, nullptr},
      {"one byte more", 1,
       [](UserFiles& f) {
         // A proper file is written first and then changed, so its length is the one thing wrong
         // with it.
         f.PutFile("Ann", RecordBytes("Ann"));
         std::string bytes = ReadFile(f.UserFile("Ann.usr"));
         WriteFile(f.UserFile("Ann.usr"), bytes + "x");
       },
       0, "Could not load user file (Ann)"},
      {"one byte less", 1,
       [](UserFiles& f) {
         f.PutFile("Ann", RecordBytes("Ann"));
         std::string bytes = ReadFile(f.UserFile("Ann.usr"));
         WriteFile(f.UserFile("Ann.usr"), bytes.substr(0, bytes.size() - 1));
       },
       0, "Could not load user file (Ann)"},
      {"empty file", 1, [](UserFiles& f) { WriteFile(f.UserFile("Ann.usr"), ""); }, 0,
       "Could not load user file (Ann)"},
      {"another key", 1,
       [](UserFiles& f) {
         // The file is written under the other key and the test key is put back before the load.
         // Its size is right, so the load gets as far as decrypting, and the version it then finds
         // is what gives the wrong key away.
         EngEncryptionInit("Another-Key-1");
         f.PutFile("Ann", RecordBytes("Ann"));
         EngEncryptionInit(kTestKey);
       },
       0, "Invalid version in user file"},
      {"version 2.20000029", 1,
       [](UserFiles& f) {
         f.PutFile("Ann", RecordBytes("Ann", [](UserInfo& r) {
                     // Adding one to the bits gives the next float above 2.2, about 2.20000029.
                     // Both print as 2.200000, hence the odd-looking message: the load compares
                     // versions exactly, not as rounded text.
                     EngUInt32 bits;
                     memcpy(&bits, &r.file_version, 4);
                     bits++;
                     memcpy(&r.file_version, &bits, 4);
                   }));
       },
       0, "Invalid version in user file (2.200000 not 2.200000) (Ann)"},
      {"plain record, mode 1", 1, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann"), false); }, 0,
       "Could not load user file (Ann)"},
      {"plain record, mode 2", 2, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann"), false); }, 1, nullptr},
      {"plain record of another version, mode 2", 2,
       [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann", [](UserInfo& r) { r.file_version = 2.3f; }), false); },
       0, "Could not load user file (Ann)"},
      {"encrypted record, mode 2", 2, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann")); }, 1, nullptr},
      {"plain record, mode 0", 0, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann"), false); }, 1, nullptr},
      {"encrypted record, mode 0", 0, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann")); }, 0,
       "Invalid user size (Ann)"},
      {"table count 500 and sensitivity 200", 1,
       [](UserFiles& f) {
         // Values out of range are repaired and the player still loads: the count of 500 comes
         // back as 100, and the sensitivity, which is -56 once 200 is squeezed into a signed byte,
         // comes back as 4.
         f.PutFile("Ann", RecordBytes("Ann", [](UserInfo& r) {
                     r.options.scores[2][0].count = 500;
                     r.options.sensitivity = static_cast<EngInt8>(200);
                   }));
       },
       1, nullptr,
       [](const UserInfo& r) { return r.options.scores[2][0].count == 100 && r.options.sensitivity == 4; }},
      {"unterminated e-mail", 1,
       [](UserFiles& f) {
         // Fills all 50 bytes and leaves no final zero. The load has to put one in, which leaves
         // 49 characters.
         f.PutFile("Ann", RecordBytes("Ann", [](UserInfo& r) { memset(r.options.send_email, 'm', 50); }));
       },
       1, nullptr, [](const UserInfo& r) { return strlen(r.options.send_email) == 49; }},
      {"unterminated name", 1,
       [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Ann", [](UserInfo& r) { memset(r.name, 'A', 20); })); }, 0,
       "User file of another player (Ann)"},
      {"record of another player", 1, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("Bob")); }, 0,
       "User file of another player (Ann)"},
      {"record named with a different case", 1, [](UserFiles& f) { f.PutFile("Ann", RecordBytes("ann")); }, 0,
       "User file of another player (Ann)"},
      {"no file", 1, [](UserFiles&) {}, 0, "User file does not exist <"},
      {"a folder of that name", 1, [](UserFiles& f) { mkdir(f.UserFile("Ann.usr").c_str(), 0700); }, 0,
       "User file does not exist <"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case with an empty folder. Otherwise the "no file" case would find the "Ann.usr"
    // of the case before it.
    testsupport::RemoveTree(users_);
    mkdir(users_.c_str(), 0700);
    SetFileMode(c.mode);
    // Another player is loaded first; a failed load keeps it.
    PutFile("Zed", RecordBytes("Zed"), c.mode == 0 ? false : true);
    UserClass user(nullptr, nullptr, 0);
    ASSERT_EQ(user.LoadUser("Zed", 0, nullptr, nullptr), 1) << LogText();
    // Taken after the load and before "Ann.usr" is made, as the state that a check or a failed
    // load must leave alone.
    std::vector<EngUInt8> zed = BytesOf(user.GetInfo());
    c.make(*this);
    std::string file_before = Contents("Ann.usr");

    // Check only: the result, the outputs, the object untouched, and notes
    // (never errors) for what the file holds.
    ResetLog();
    // Values that no row expects back, so a successful check has to overwrite both to pass.
    char always = 9, country[3] = "xx";
    EXPECT_EQ(user.LoadUser("Ann", 1, &always, country), c.result);
    EXPECT_EQ(BytesOf(user.GetInfo()), zed);
    EXPECT_FALSE(AnyError()) << LogText();
    // The order of the branches matters: `logged` is null in rows that succeed, and building a
    // std::string from null is undefined. Rows without a usable file are left out of the note
    // test.
    if (c.result) {
      EXPECT_EQ(always, 0);
      EXPECT_STREQ(country, "FR");
    } else if (std::string(c.logged).find("does not exist") == std::string::npos) {
      EXPECT_EQ(CodeOf(c.logged), DEBUG_MSG_NOTE) << LogText();
    }
    // A full load writes the file again, but a check must not, so the bytes have to be the same as
    // before it.
    EXPECT_EQ(Contents("Ann.usr"), file_before);

    // Full load.
    ResetLog();
    // Runs on the same object and file as the check, so the two forms of load have to agree on the
    // result.
    EXPECT_EQ(user.LoadUser("Ann", 0, nullptr, nullptr), c.result);
    if (c.result) {
      EXPECT_STREQ(user.GetInfo()->name, "Ann");
      EXPECT_EQ(user.GetInfo()->options.sound_volume, 3);
      if (c.loaded_ok) {
        EXPECT_TRUE(c.loaded_ok(*user.GetInfo()));
      }
    } else {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
      EXPECT_EQ(BytesOf(user.GetInfo()), zed);
      EXPECT_TRUE(user.IsLoaded());
    }
  }
}

// Each refused name goes through the path function, a load, the existence test and a delete, since
// each of them turns a name into a path. "../x" would lead to the x.usr made here, which must
// still be there at the end.
TEST_F(UserFiles, RefusedNamesNeverReachAPath) {
  mkdir(users_.c_str(), 0700);
  // A file outside the folder that a name could lead to.
  WriteFile(main_ + "/x.usr", AsString(RecordBytes("x")));
  UserClass user(nullptr, nullptr, 0);
  for (const char* name : {"a/b", "..", "../x", "Ann\tB", "Line\nBreak", "TwentyOneCharacters!!"}) {
    SCOPED_TRACE(name);
    ResetLog();
    // The buffer starts with text in it, so the test sees that a refusal empties it instead of
    // leaving an old path for the caller to use.
    char path[USER_PATH_SIZE] = "unchanged";
    EXPECT_EQ(UserGetUserFileName(name, path, nullptr), nullptr);
    EXPECT_STREQ(path, "");
    EXPECT_TRUE(LogHas("Invlalid name parameter"));
    EXPECT_EQ(user.LoadUser(name, 0, nullptr, nullptr), 0);
    EXPECT_EQ(user.DoesUserFileExist(name), 0);
    EXPECT_EQ(UserDeleteUser(name, 0), 0);
  }
  EXPECT_TRUE(FileExists(main_ + "/x.usr"));

  char path[USER_PATH_SIZE];
  ResetLog();
  EXPECT_EQ(UserGetUserFileName("", path, nullptr), nullptr);
  EXPECT_TRUE(LogHas("No name"));
  // A null extension gives ".usr", while ".dat" below takes its place. Twenty characters are still
  // accepted; the 21 of "TwentyOneCharacters!!" are not.
  ASSERT_NE(UserGetUserFileName("Ann-Marie O. Smith", path, nullptr), nullptr);
  EXPECT_EQ(std::string(path), users_ + "/Ann-Marie O. Smith.usr");
  ASSERT_NE(UserGetUserFileName("TwentyCharacters1234", path, ".dat"), nullptr);
  EXPECT_EQ(std::string(path), users_ + "/TwentyCharacters1234.dat");
}

// ---- Saving and the last player ---------------------------------------------------------

TEST_F(UserFiles, AFullLoadRewritesTheFileAndForgetsTheLastPlayerUntilTheNextSave) {
  PutFile("Ann", RecordBytes("Ann"));
  std::string before = ReadFile(UserFile("Ann.usr"));
  strcpy(resolution.last_player_name, "Ann");

  // The last argument, 1, makes this object record its player as the last one when it saves. The
  // object further down passes 0 and leaves the name alone.
  UserClass user(nullptr, "Quobe", 1);
  ASSERT_EQ(user.LoadUser("Ann", 0, nullptr, nullptr), 1);
  std::string after = ReadFile(UserFile("Ann.usr"));
  ASSERT_EQ(after.size(), 195180u);
  EXPECT_NE(after.substr(0, 16), before.substr(0, 16)) << "a new initialisation vector";
  EXPECT_EQ(Decrypted("Ann"), RecordBytes("Ann"));
  EXPECT_STREQ(resolution.last_player_name, "");
  EXPECT_EQ(LastPlayerInSettingsFile(), "") << "the settings file says so too";

  // The next save records the player again; the stamp writes the version.
  EXPECT_STREQ(user.GetInfo()->game_version, "2410");
  // The argument 1 asks for the stamp: the load kept the "2410" of the file, and this save changes
  // it to "2420".
  ASSERT_EQ(user.Save(1), 1);
  EXPECT_STREQ(resolution.last_player_name, "Ann");
  EXPECT_EQ(LastPlayerInSettingsFile(), "Ann");
  std::vector<EngUInt8> saved = Decrypted("Ann");
  // Byte 195053 is where the game version starts in the encoded record, so this offset depends on
  // the file layout.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&saved[195053])), "2420");
  EXPECT_FLOAT_EQ(user.GetGameVersion(), 2.42f);

  // A short-lived object never records a last player.
  resolution.last_player_name[0] = 0;
  UserClass check(nullptr, nullptr, 0);
  ASSERT_EQ(check.LoadUser("Ann", 0, nullptr, nullptr), 1);
  ASSERT_EQ(check.Save(0), 1);
  EXPECT_STREQ(resolution.last_player_name, "");
}

TEST_F(UserFiles, SavingNeedsALoadedPlayer) {
  // The object is of the kind that records a last player, so a save that went ahead by mistake
  // would show in the settings as well as in the folder.
  UserClass user(nullptr, nullptr, 1);
  EXPECT_EQ(user.Save(1), 0);
  EXPECT_EQ(UsersFolderNames().size(), 0u);
  EXPECT_STREQ(resolution.last_player_name, "");
}

// A save that cannot be written completely keeps the previous file whole
// and leaves no temporary file behind.
TEST_F(UserFiles, AFailedSaveKeepsTheOldFile) {
  PutFile("Ann", RecordBytes("Ann"));
  UserClass user(nullptr, nullptr, 0);
  ASSERT_EQ(user.LoadUser("Ann", 0, nullptr, nullptr), 1);
  std::string before = ReadFile(UserFile("Ann.usr"));
  // A value different from the file's 3, so the test can tell the record in memory from the one on
  // disk.
  user.GetInfo()->options.sound_volume = 10;

  // Files may grow to 4,096 bytes only: the write fails part-way.
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // By default SIGXFSZ ends the process when a file passes its size limit. With the signal
  // ignored, the write returns an error that the save can handle.
  sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
  // lowering that would hold for the tests that follow too.
  struct rlimit small = {4096, old_limit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept and checked after the limit is back, since the limit covers each file the
  // process writes, test output included. An encrypted file needs 195,180 bytes, so the write
  // stops far short.
  char saved = user.Save(0);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);

  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(LogHas("Error writing to user file")) << LogText();
  EXPECT_EQ(ReadFile(UserFile("Ann.usr")), before);
  EXPECT_EQ(UsersFolderNames(), std::vector<std::string>{"Ann.usr"});
  // The record stays in memory and the next save works.
  EXPECT_EQ(user.GetInfo()->options.sound_volume, 10);
  ASSERT_EQ(user.Save(0), 1);
  // The options start at byte 8 of the encoded record and the sound volume is 44 bytes into them,
  // so this reads byte 52.
  EXPECT_EQ(Decrypted("Ann")[8 + 44], 10);
}

// ---- Creating ---------------------------------------------------------------------------

TEST_F(UserFiles, CreatingKeepsNamesOfTwentyToNineteenAndRefusesLongerOnes) {
  EngProgram program;
  eng_main_program = &program;
  UserClass user(nullptr, "Quobe", 0);

  // Twenty characters are accepted, but the name field has 20 bytes with its final zero, so
  // "TwentyCharacters1234" loses its 4.
  ASSERT_EQ(user.CreateNewUser("TwentyCharacters1234", "GB"), 1);
  EXPECT_STREQ(user.GetInfo()->name, "TwentyCharacters123");
  EXPECT_FALSE(program.IsExiting());

  ResetLog();
  EXPECT_EQ(user.CreateNewUser("TwentyOneCharacters12", "GB"), 0);
  EXPECT_TRUE(LogHas("Invalid name or country"));
  EXPECT_TRUE(program.IsExiting());
  EXPECT_STREQ(user.GetInfo()->name, "TwentyCharacters123");

  // The first program is already exiting, so a fresh one is needed to show that the missing
  // country causes an exit by itself.
  EngProgram second;
  eng_main_program = &second;
  EXPECT_EQ(user.CreateNewUser("Ann", nullptr), 0);
  EXPECT_TRUE(second.IsExiting());
  eng_main_program = nullptr;
}

TEST_F(UserFiles, ANewPlayerHasTheDefaultsAndAnIdWithinRange) {
  UserClass user(nullptr, "Quobe", 0);
  // Moves the global options off their defaults, so the comparison below shows that creating a
  // player resets them too.
  options.sound_volume = 1;
  ASSERT_EQ(user.CreateNewUser("Bob", "UKX"), 1);
  const UserInfo* r = user.GetInfo();
  EXPECT_TRUE(user.IsLoaded());
  EXPECT_EQ(r->file_version, 2.2f);
  EXPECT_STREQ(r->country, "UK");
  EXPECT_STREQ(r->game_version, "2420");
  EXPECT_EQ(r->load_count, 0u);
  UserOptions defaults;
  UserInfoSetDefaultOptions(&defaults);
  // memcmp looks at padding as well, and `defaults` starts uninitialised, so this works only as
  // long as UserInfoSetDefaultOptions fills the struct to the last byte.
  EXPECT_EQ(0, memcmp(&r->options, &defaults, sizeof(defaults)));
  EXPECT_EQ(0, memcmp(&options, &defaults, sizeof(defaults)));
  EXPECT_EQ(UsersFolderNames().size(), 0u) << "nothing is written yet";

  std::set<int> ids;
  // Drawn evenly from 1 to 30000, 3,000 ids would give about 2,855 different ones. The bound of
  // 2,500 leaves room for chance but catches a generator that repeats itself.
  for (int i = 0; i < 3000; i++) {
    ASSERT_EQ(user.CreateNewUser("Bob", "GB"), 1);
    int id = user.GetInfo()->user_id;
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 30000);
    ids.insert(id);
  }
  EXPECT_GT(ids.size(), 2500u);
}

// A created player is saved (stamped) before the game takes it over; the
// load-player screen cleans up last.
TEST_F(UserFiles, AfterCreatingThePlayerIsSavedThenTakenOverThenTheListIsCleanedUp) {
  UserClass user(nullptr, "Quobe", 1);
  ASSERT_EQ(user.CreateNewUser("Cat", "FR"), 1);
  // Has to be set before the call below, because RecordGameAfter reads the file at this path.
  after_path = UserFile("Cat.usr");
  user.AfterUserCreatedOrLoaded(1, 1);
  EXPECT_EQ(after_calls, (std::vector<std::string>{"game 1 1", "cleanup"}));
  EXPECT_EQ(after_file.size(), 195180u) << "saved before the game took it over";
  EXPECT_STREQ(resolution.last_player_name, "Cat");
  EXPECT_TRUE(LogHas("NewUserJustSavedCB > ."));

  // A load is not saved here.
  after_calls.clear();
  // With the file gone, any content the recorder found would have been written by the call itself.
  testsupport::RemoveTree(after_path);
  user.AfterUserCreatedOrLoaded(0, 0);
  EXPECT_EQ(after_file, "");
  EXPECT_EQ(after_calls, (std::vector<std::string>{"game 0 0", "cleanup"}));
}

// ---- Always load ------------------------------------------------------------------------

TEST_F(UserFiles, AlwaysLoadIsSetInTheRecordOfALoadedPlayerOnly) {
  UserClass user(nullptr, "Quobe", 0);
  user.AlwaysLoadThisUser(1);
  EXPECT_TRUE(LogHas("User not loaded."));
  // GetInfo gives a record to look at even when no player is loaded, and the refused call must not
  // have changed it.
  EXPECT_EQ(user.GetInfo()->options.always_load, 0);

  PutFile("Ann", RecordBytes("Ann"));
  ASSERT_EQ(user.LoadUser("Ann", 0, nullptr, nullptr), 1);
  // Sets the global flag to a known value, to show that the call changes the player's record and
  // not the current options.
  options.always_load = 0;
  user.AlwaysLoadThisUser(1);
  EXPECT_EQ(user.GetInfo()->options.always_load, 1);
  EXPECT_EQ(options.always_load, 0);
  // The flag is in memory only until this save; the check below then reads it back from the file.
  ASSERT_EQ(user.Save(0), 1);
  char always = 0;
  ASSERT_EQ(user.LoadUser("Ann", 1, &always, nullptr), 1);
  EXPECT_EQ(always, 1);
}

// ---- Deleting and resetting --------------------------------------------------------------

TEST_F(UserFiles, DeletingRemovesThatPlayersFilesOnly) {
  PutFile("Ann", RecordBytes("Ann"));
  // Names close to "Ann" that a prefix or case-blind match would remove too; of these only
  // "Ann.dat" belongs to her. "ann.usr" is a separate file only on a file system that tells case
  // apart.
  for (const char* other : {"Anna.usr", "ann.usr", "Ann.B.usr", "Ann.B.dat", "Ann.usr.bak", "Ann.dat"})
    WriteFile(UserFile(other), "other");
  ASSERT_EQ(UserDeleteUser("Ann", 0), 1);
  std::vector<std::string> left = UsersFolderNames();
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
            (std::set<std::string>{"Anna.usr", "ann.usr", "Ann.B.usr", "Ann.B.dat", "Ann.usr.bak"}));
  EXPECT_EQ(deleted_hook_calls, std::vector<std::string>{"Ann/0"});
  EXPECT_TRUE(LogHas("Deleting user Ann"));

  // A folder under the extra file's name stays.
  PutFile("Bob", RecordBytes("Bob"));
  mkdir(UserFile("Bob.dat").c_str(), 0700);
  WriteFile(UserFile("Bob.dat/inside"), "kept");
  // The delete still returns 1, although something called "Bob.dat" remains.
  ASSERT_EQ(UserDeleteUser("Bob", 0), 1);
  EXPECT_FALSE(FileExists(UserFile("Bob.usr")));
  EXPECT_EQ(ReadFile(UserFile("Bob.dat/inside")), "kept");
}

TEST_F(UserFiles, AResetKeepsTheFileForTheNewRecordsSaveToReplace) {
  PutFile("Ann", RecordBytes("Ann"));
  WriteFile(UserFile("Ann.dat"), "extra");
  std::string before = ReadFile(UserFile("Ann.usr"));
  ASSERT_EQ(UserDeleteUser("Ann", 1), 1);
  EXPECT_TRUE(LogHas("Reseting user Ann"));
  EXPECT_EQ(ReadFile(UserFile("Ann.usr")), before);
  EXPECT_TRUE(FileExists(UserFile("Ann.dat")));
  // The hook runs for a reset as well, and the 1 lets it tell the two apart.
  EXPECT_EQ(deleted_hook_calls, std::vector<std::string>{"Ann/1"});

  // The new record's save replaces it.
  UserClass user(nullptr, "Quobe", 1);
  ASSERT_EQ(user.CreateNewUser("Ann", "GB"), 1);
  user.AfterUserCreatedOrLoaded(1, 1);
  char country[3] = "";
  ASSERT_EQ(user.LoadUser("Ann", 1, nullptr, country), 1);
  // The old file holds "FR", so "GB" can come only from the new record.
  EXPECT_STREQ(country, "GB");
}

// Deleting the last player of the settings takes the name out of them, in
// memory and on disk, so that the next start misses no player; deleting
// another player, or resetting the last one (the player stays), keeps it.
TEST_F(UserFiles, DeletingTheLastPlayerTakesItOutOfTheSettings) {
  struct Case {
    const char* name;
    const char* deleted;
    char reset;
    const char* last_before;
    const char* last_after;
  };
  // "Anna" begins with "Ann", so comparing only the start of the names would wrongly clear the
  // last player in the second case.
  const Case cases[] = {
      {"the last player deleted", "Ann", 0, "Ann", ""},
      {"another player deleted", "Anna", 0, "Ann", "Ann"},
      {"the last player reset", "Ann", 1, "Ann", "Ann"},
      {"no last player", "Ann", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written again in each round, because the rounds before may have deleted them.
    PutFile("Ann", RecordBytes("Ann"));
    PutFile("Anna", RecordBytes("Anna"));
    strcpy(resolution.last_player_name, c.last_before);
    // Puts the starting name on disk as well. Without it the file would still hold what the
    // previous round left.
    ResolutionSaveSettings();
    ASSERT_EQ(UserDeleteUser(c.deleted, c.reset), 1);
    EXPECT_STREQ(resolution.last_player_name, c.last_after);
    EXPECT_EQ(LastPlayerInSettingsFile(), c.last_after);
  }
}

TEST_F(UserFiles, DeletingNeedsAnExistingPlayer) {
  EXPECT_EQ(UserDeleteUser("", 0), 0);
  EXPECT_TRUE(LogHas("Bad parameters."));
  EXPECT_EQ(UserDeleteUser("Nobody", 0), 0);
  EXPECT_EQ(UserDeleteUser("Nobody", 1), 0);
  // Deleting and resetting each log the message once. The empty name is turned away earlier with a
  // message of its own, so it does not add to the count.
  EXPECT_EQ(LogCount("User <Nobody> does not exist."), 2);
  EXPECT_TRUE(deleted_hook_calls.empty());
}

// ---- Start-up ----------------------------------------------------------------------------

TEST_F(UserFiles, StartUpTakesTheLastPlayersOptionsOverAndKeepsItsName) {
  PutFile("Ann", RecordBytes("Ann"));
  strcpy(resolution.last_player_name, "Ann");
  // The name was set in memory only, so the "Ann" found in the settings file below was written
  // during this call. An ordinary full load by an object that records the last player would have
  // left the name empty.
  UserInfoGameBeingInitialised();
  EXPECT_EQ(options.sound_volume, 3);
  EXPECT_EQ(options.scores[0][1].entries[0].score, 4200);
  EXPECT_STREQ(resolution.last_player_name, "Ann");
  EXPECT_EQ(LastPlayerInSettingsFile(), "Ann");
}

TEST_F(UserFiles, StartUpWithoutTheLastPlayersFileKeepsTheDefaultsAndTheName) {
  // "Gone" is a proper name without a file, while "../Gone" is refused as a name. Both must end
  // the same way, with the name kept.
  for (const char* last : {"Gone", "../Gone"}) {
    SCOPED_TRACE(last);
    strcpy(resolution.last_player_name, last);
    // Off the default, so the comparison fails unless the start-up sets the options itself.
    options.sound_volume = 1;
    UserInfoGameBeingInitialised();
    UserOptions defaults;
    UserInfoSetDefaultOptions(&defaults);
    EXPECT_EQ(0, memcmp(&options, &defaults, sizeof(defaults)));
    EXPECT_STREQ(resolution.last_player_name, last);
  }
}

TEST_F(UserFiles, StartUpKeepsTheDefaultsForOptionsOfAnotherVersion) {
  // Only the version inside the options is changed; the record's own file version still fits. The
  // file holds volume 3, so the 7 expected below shows that the defaults stayed.
  PutFile("Ann", RecordBytes("Ann", [](UserInfo& r) { r.options.version = 2100; }));
  strcpy(resolution.last_player_name, "Ann");
  UserInfoGameBeingInitialised();
  EXPECT_EQ(options.version, 2200u);
  EXPECT_EQ(options.sound_volume, 7);
}

// ---- Seams -------------------------------------------------------------------------------

TEST_F(UserFiles, InstallingConnectsThePlayerFileSeams) {
  // SetUp has already installed the seams, so they are reset first to get a list from before the
  // installation.
  GameSeamsResetAll();
  std::vector<std::string> before;
  // A lambda without captures can serve as a plain function pointer, so the vector travels through
  // the context argument.
  auto collect = [](const char* name, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(name);
  };
  GameSeamsListDefaults(collect, &before);
  UserInstallSeams();
  std::vector<std::string> after;
  GameSeamsListDefaults(collect, &after);
  // The list holds seams still at their defaults, so connecting one makes it shorter by one. A
  // further seam installed by UserInstallSeams would change this number.
  EXPECT_EQ(before.size() - after.size(), 1u);
  EXPECT_EQ(std::count(after.begin(), after.end(), "UserInfoTakeOverLastPlayersOptions"), 0);
}

}  // namespace
