// The resolution settings record and module without a display: the file's
// bytes field by field, loading with its size and version checks, the
// defaults from the desktop, what a damaged file is put right to, applying
// the record to the engine and the game's window parameters, copying the
// window back, saving through a temporary file (and what a failed save
// leaves and reports), and the weekly version check through its hook.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "TestGame.h"
#include "TestLog.h"
#include "TestSupport.h"

namespace {

using testsupport::Has;
using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;

// Every field of the record holds a value of its own, the reserved bytes
// and the two unnamed bytes at 141 included.
const char* const kGoldenHex[] = {
    "cdcc0c4048e11a4000a1a2a3e8070000030fb1b201c1c2c36400000032000000",
    "00050000d0020000200000008007000038040000200000004b00000004000000",
    "0800000002034465757473636800000000000000000000000000000000000000",
    "0000000000000000000000000000000000000000000000000000000000000000",
    "00000000000001d1d2d3d4d5d6e1e20001080f161d242b323940474e555c636a",
    "71787f868d949ba2a9b0b7bec5ccd3dae1e8eff6fd040b121920272e353c434a",
    "51585f666d747b828990979ea5acb3bac1c8cfd6dde4ebf2f95a070e151c232a",
    "31383f464d545b626970777e858c939aa1a8afb6bdc4cbd2d9e0e7eef5fc030a",
    "11181f262d343b424950575e656c737a81888f969da4abb2b9c0c7ced5dce3ea",
    "f1f8ff060d141b222930373e454c535a61005a6feb0000000000000000000000",
    "0000000000000000000000000000000000000000f1f2f3f4f50001ff01909396",
    "999c9fa2a5a8abaeb1b4b7babdc0c3c6c9cccfd2d5d8dbdee1e4e7eaedf0f3f6",
    "f9fcff0205080b0e1114171a1d202326292c2f3235383b3e4144474a",
};

// Joins the table's lines and turns each pair of hex digits into one byte. Twelve lines of 64
// digits and a last one of 56 give 12 * 32 + 28 = 412 bytes, the size the tests expect of the
// file. Each call returns a new string, so a test can change its copy freely.
std::string Golden() {
  std::string hex;
  for (const char* line : kGoldenHex) hex += line;
  std::string bytes;
  // The cast to char keeps the bit pattern of values above 127, so the string holds raw bytes and
  // may contain zeros. Its length has to come from size(), not strlen.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// Overwrites four bytes in place, lowest byte first: 1280 is 0x500 and becomes 00 05 00 00. The
// shift works on the unsigned value, so a negative number gives its two's complement bytes, -1
// being ff ff ff ff. The string is not grown: offset + 3 must lie inside it.
void PutInt32(std::string& bytes, size_t offset, int32_t value) {
  for (int i = 0; i < 4; i++) bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}

// Goes through the float's bit pattern, not its numeric value: 1.0f is 0x3f800000 and is stored as
// 00 00 80 3f. memcpy is the well-defined way to get at those bits.
void PutFloat(std::string& bytes, size_t offset, float value) {
  uint32_t v;
  memcpy(&v, &value, 4);
  PutInt32(bytes, offset, static_cast<int32_t>(v));
}

// The desktop: one screen of 1920 x 1080 whose usable area is 40 pixels
// shorter (a panel).
int desktop_width = 1920, desktop_height = 1080;
// Installed by SetUp in place of the real desktop query, so sizes don't depend on the machine.
// Each output pointer may be null. With visible_only the height is 1080 - 40 = 1040, from which
// the default and the largest window sizes follow; the width is the same either way.
char FakeDesktop(int* x, int* y, int* width, int* height, char visible_only, char) {
  if (x) *x = 0;
  if (y) *y = 0;
  if (width) *width = desktop_width;
  if (height) *height = visible_only ? desktop_height - 40 : desktop_height;
  return 1;
}

const char* LinkCB(ResolutionLinkType link) {
  return link == RESOLUTION_LINK_HOME_PAGE ? "https://example.com/home" : "https://example.com/forum";
}

// Sets the module up with game version 2.42, which a save writes into the record, and file version
// 2.2, which a file must have to be loaded. The program number is a parameter because 19 is
// treated differently by loading and by the weekly check.
void SetupLikeTheGame(UpdaterProgramName program = 2) {
  ResolutionSetupModule(program, 0, 2.42f, 2.2f, LinkCB, 0, 1, 1, 0, 0, "Resolution", "LicenseFull",
                        "LicenseWebDaro.txt", "Resolution", "QuobeDaroText.png", nullptr, nullptr, 1, 2);
}

// Gives each test a module that is set up but has loaded nothing, a desktop of fixed size, an
// empty log and no settings file. The record, the engine's window values and the module are
// globals, so whatever a test changes there has to be put back by SetUp or TearDown.
class ResolutionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLog();
    TestGameReset();
    desktop_width = 1920;
    desktop_height = 1080;
    EngMiscSetDesktopDimensionsFunc(FakeDesktop);
    // The folder has to be set up before its name is asked for. It is not the temporary folder
    // `dir`, which only takes the log, so the settings file outlives a test unless it is removed.
    PrefFolderSetup("Quobe", 0, nullptr, 1);
    folder = PrefFolderGetMainFolder();
    path = folder + "/Resolution.dat";
    // RemoveTree and not a plain file removal, since some tests put a folder with a file in it at
    // this path.
    testsupport::RemoveTree(path);
    // The reset comes before the set-up, so no module state of an earlier test is left when the
    // game's values go in.
    ResolutionResetModuleForTests();
    ResolutionInstallUpdaterHooks(nullptr);
    SetupLikeTheGame();
    SetEngineSentinels();
  }
  void TearDown() override {
    // Also runs for tests that started no program or have already ended it. It comes before the
    // file is removed because a game callback can save during the exit.
    MainExitAndDeleteMainProgram(0);
    EngMiscSetDesktopDimensionsFunc(nullptr);
    ResolutionInstallUpdaterHooks(nullptr);
    testsupport::RemoveTree(path);
  }
  // Starts the message count and the log again, so that later checks of either see only what
  // follows. Loops over cases call it for every case.
  void ResetLog() {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
  }
  // Gives seven engine values that a load would not produce together, such as 9 for the windowed
  // flag, which a load sets to 0 or 1. EngineUntouched compares with the same numbers, so the two
  // must be changed together.
  static void SetEngineSentinels() {
    eng_main_window_windowed = 9;
    eng_main_window_width = 11;
    eng_main_window_height = 12;
    eng_main_window_bitdepth = 13;
    eng_main_window_frequency_GL = 14;
    eng_main_window_vsync_type = 15;
    eng_main_window_aa_GL = 16;
  }
  // True only if all seven values are still the sentinels. The game's window parameters are not
  // looked at.
  static bool EngineUntouched() {
    return eng_main_window_windowed == 9 && eng_main_window_width == 11 && eng_main_window_height == 12 &&
           eng_main_window_bitdepth == 13 && eng_main_window_frequency_GL == 14 && eng_main_window_vsync_type == 15 &&
           eng_main_window_aa_GL == 16;
  }
  // Holds only for the 1920 x 1080 desktop of SetUp and edition 0. A test that changes the desktop
  // size has to check its own numbers.
  static void ExpectDefaults() {
    const ResolutionSettings& r = resolution;
    EXPECT_EQ(r.file_version, 2.2f);
    EXPECT_EQ(r.game_version, 2.42f);
    EXPECT_EQ(r.show_startup_dialog, 1);
    EXPECT_EQ(r.windowed, 0);
    // -1 for both x and y stands for a centred window, not for a place on the screen.
    EXPECT_EQ(r.window_x, -1);
    EXPECT_EQ(r.window_y, -1);
    // The window is 80 pixels smaller than the usable area each way: 1920 - 80 = 1840 and 1040 -
    // 80 = 960.
    EXPECT_EQ(r.windowed_width, 1840);
    EXPECT_EQ(r.windowed_height, 960);
    EXPECT_EQ(r.windowed_bits, 32);
    EXPECT_EQ(r.fullscreen_width, 1920);
    EXPECT_EQ(r.fullscreen_height, 1080);
    EXPECT_EQ(r.fullscreen_bits, 32);
    EXPECT_EQ(r.fullscreen_refresh_rate, 60);
    EXPECT_EQ(r.windowed_anti_aliasing, 0);
    EXPECT_EQ(r.fullscreen_anti_aliasing, 0);
    EXPECT_EQ(r.board_texture_quality, 1);
    EXPECT_EQ(r.card_texture_quality, 1);
    EXPECT_STREQ(r.language, "English");
    EXPECT_EQ(r.language_chosen, 1);
    EXPECT_EQ(r.sounds_on, 1);
    EXPECT_EQ(r.music_on, 1);
    EXPECT_STREQ(r.last_player_name, "");
    // The flag of edition 0 is the first byte. Edition 1 uses the second, which therefore stays 0
    // here.
    EXPECT_EQ(r.agreement_pending[0], 1);
    EXPECT_EQ(r.agreement_pending[1], 0);
    EXPECT_EQ(r.last_weekly_check.year, 0);
  }
  // Starts the recording test game with its window and device, as the
  // game runs after start-up.
  static void StartProgram() {
    int code = 0;
    // The order matters: the program first, then its window, then the device. A failing ASSERT
    // leaves only this function, so the calling test still runs on.
    ASSERT_EQ(MainCreateAndInitMainProgram(nullptr, 0, nullptr, &code), 1);
    ASSERT_EQ(EngMainCreateMainWindow(), 1);
    ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
    ASSERT_TRUE(eng_main_device && EngDeviceHooksIsCreated(eng_main_device));
  }
  // Lists what is in the settings folder, hidden names included, to show that a save leaves no
  // temporary file. The order is that of readdir, which is not sorted, so comparing with a list is
  // only reliable for a single name. A folder that can't be opened gives an empty list.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (struct dirent* e = readdir(d)) {
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    closedir(d);
    return names;
  }

  testsupport::TempDir dir;
  std::string folder;
  std::string path;
};

TEST_F(ResolutionTest, GoldenFileReadsToEveryFieldAndIsWrittenBackByteForByte) {
  const std::string golden = Golden();
  // Checked first because the tests write at fixed offsets into this string.
  ASSERT_EQ(golden.size(), 412u);
  testsupport::WriteFile(path, golden);

  ASSERT_EQ(ResolutionLoadSettings(), 1) << LogText();
  const ResolutionSettings& r = resolution;
  EXPECT_EQ(r.file_version, 2.2f);
  EXPECT_EQ(r.game_version, 2.42f);
  EXPECT_EQ(r.show_startup_dialog, 0);
  EXPECT_EQ(r.last_weekly_check.year, 2024);
  EXPECT_EQ(r.last_weekly_check.month, 3);
  EXPECT_EQ(r.last_weekly_check.day, 15);
  EXPECT_EQ(r.windowed, 1);
  EXPECT_EQ(r.window_x, 100);
  EXPECT_EQ(r.window_y, 50);
  EXPECT_EQ(r.windowed_width, 1280);
  EXPECT_EQ(r.windowed_height, 720);
  EXPECT_EQ(r.windowed_bits, 32);
  EXPECT_EQ(r.fullscreen_width, 1920);
  EXPECT_EQ(r.fullscreen_height, 1080);
  EXPECT_EQ(r.fullscreen_bits, 32);
  EXPECT_EQ(r.fullscreen_refresh_rate, 75);
  EXPECT_EQ(r.windowed_anti_aliasing, 4);
  EXPECT_EQ(r.fullscreen_anti_aliasing, 8);
  EXPECT_EQ(r.board_texture_quality, 2);
  EXPECT_EQ(r.card_texture_quality, 3);
  EXPECT_STREQ(r.language, "Deutsch");
  EXPECT_EQ(r.language_chosen, 1);
  EXPECT_EQ(r.reserved_141[0], 0xE1);
  EXPECT_EQ(r.reserved_141[1], 0xE2);
  EXPECT_EQ(r.sounds_on, 0);
  EXPECT_EQ(r.music_on, 0);
  // One raw byte above 0x7f must come through as it is, without any conversion of the text.
  EXPECT_STREQ(r.last_player_name, "Zo\xeb");
  EXPECT_EQ(r.agreement_pending[0], 0);
  EXPECT_EQ(r.agreement_pending[1], 1);
  EXPECT_EQ(r.fullscreen_vsync, -1);
  EXPECT_EQ(r.windowed_vsync, 1);

  // Applied in windowed mode: the windowed fields, no refresh rate.
  EXPECT_EQ(eng_main_window_windowed, 1);
  EXPECT_EQ(eng_main_window_width, 1280);
  EXPECT_EQ(eng_main_window_height, 720);
  EXPECT_EQ(eng_main_window_bitdepth, 32);
  EXPECT_EQ(eng_main_window_frequency_GL, 0);
  EXPECT_EQ(eng_main_window_vsync_type, 1);
  EXPECT_EQ(eng_main_window_aa_GL, 4);
  const EngCreateWindowParms* p = MainGetCreateWindowParms();
  EXPECT_EQ(p->windowed, 1);
  EXPECT_EQ(p->x, 100);
  EXPECT_EQ(p->y, 50);
  EXPECT_EQ(p->width, 1280);
  EXPECT_EQ(p->height, 720);
  EXPECT_EQ(p->bits_per_pixel, 32);
  EXPECT_EQ(p->refresh_rate, 0);
  EXPECT_EQ(p->vertical_sync, 1);
  EXPECT_EQ(p->anti_aliasing, 4);
  // A good file has to load without a single log message.
  EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();

  // The file comes back identical only because its game version is already the module's 2.42; a
  // save writes the module's version whatever was loaded.
  ResolutionSaveSettings();
  EXPECT_EQ(testsupport::ReadFile(path), golden);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Resolution.dat"});

  // The codec alone, both ways.
  ResolutionSettings decoded;
  // Neither call needs the file or the checks made on loading. `decoded` is given no values first,
  // so decoding has to supply every byte that encoding writes, the reserved ones too.
  ResolutionDecode(reinterpret_cast<const EngUInt8*>(golden.data()), &decoded);
  EngUInt8 encoded[RESOLUTION_FILE_SIZE];
  ResolutionEncode(&decoded, encoded);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(encoded), sizeof(encoded)), golden);
}

TEST_F(ResolutionTest, FullScreenRecordAppliesItsOwnFieldsAndLeavesThePositionAlone) {
  std::string bytes = Golden();
  // Byte 20 is the windowed flag. With 0 the same record has to be applied through its full-screen
  // fields.
  bytes[20] = 0;
  testsupport::WriteFile(path, bytes);
  // The pointer is taken before the load and read after it, so the load has to change this same
  // object. 7 and 8 differ from the 100 and 50 in the file and would be overwritten if the
  // position were applied.
  EngCreateWindowParms* p = MainGetCreateWindowParms();
  p->x = 7;
  p->y = 8;
  ASSERT_EQ(ResolutionLoadSettings(), 1);
  EXPECT_EQ(eng_main_window_windowed, 0);
  EXPECT_EQ(eng_main_window_width, 1920);
  EXPECT_EQ(eng_main_window_height, 1080);
  EXPECT_EQ(eng_main_window_frequency_GL, 75);
  EXPECT_EQ(eng_main_window_vsync_type, -1);
  EXPECT_EQ(eng_main_window_aa_GL, 8);
  EXPECT_EQ(p->windowed, 0);
  EXPECT_EQ(p->x, 7);
  EXPECT_EQ(p->y, 8);
  EXPECT_EQ(p->refresh_rate, 75);
  EXPECT_EQ(p->anti_aliasing, 8);
}

TEST_F(ResolutionTest, FilesOfAnotherSizeOrVersionGiveTheDefaultsSilently) {
  const std::string golden = Golden();
  // Each case changes a fresh copy of the good file. The step just above 2.2f shows that the
  // version is compared exactly, with no tolerance.
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;  // null: no file at all
  } cases[] = {
      {"no file", nullptr},
      {"411 bytes", [](std::string& b) { b.resize(411); }},
      {"413 bytes", [](std::string& b) { b += '\0'; }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"version 2.21", [](std::string& b) { PutFloat(b, 0, 2.21f); }},
      {"version one step above 2.2", [](std::string& b) { PutFloat(b, 0, std::nextafter(2.2f, 3.0f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case has to go, or the case without a file would read it.
    testsupport::RemoveTree(path);
    if (c.change) {
      std::string bytes = golden;
      c.change(bytes);
      testsupport::WriteFile(path, bytes);
    }
    ResetLog();
    SetEngineSentinels();
    // Clears the defaults left by the previous case, so that ExpectDefaults can only pass if this
    // load has set them again.
    memset(&resolution, 0, sizeof(resolution));
    EXPECT_EQ(ResolutionLoadSettings(), 0);
    ExpectDefaults();
    EXPECT_TRUE(EngineUntouched()) << "defaults are not applied";
    EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
  }
  // A folder in the file's place reads as no file.
  testsupport::RemoveTree(path);
  // opening a folder's name must count as a missing file and not as an error.
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  EXPECT_EQ(ResolutionLoadSettings(), 0);
  ExpectDefaults();
}

TEST_F(ResolutionTest, SizesOutOfRangeAreBadResolutionValues) {
  // Offsets 32, 36 and 40 are the windowed width, height and bits, and 44, 48 and 52 the
  // full-screen ones. Zero and negative values are bad in either group. A width or height may be
  // 16384 but not 16385, and 100 bits still pass.
  struct Case {
    size_t offset;
    int32_t value;
    bool bad;
  } cases[] = {
      {32, 0, true},      {36, -5, true},     {40, 0, true},    {44, -1, true},
      {48, 0, true},      {52, -32, true},    {32, 16385, true}, {48, 100000, true},
      {44, 16384, false}, {36, 16384, false}, {40, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + " value " + std::to_string(c.value));
    std::string bytes = Golden();
    PutInt32(bytes, c.offset, c.value);
    bytes[345] = 0x77;  // kept as read when loaded, back to 1 with the defaults
    testsupport::WriteFile(path, bytes);
    ResetLog();
    SetEngineSentinels();
    // One bad size rejects the whole record, also when it belongs to the mode that is not in use:
    // the golden record is windowed, yet a bad full-screen size fails it.
    EXPECT_EQ(ResolutionLoadSettings(), c.bad ? 0 : 1);
    EXPECT_EQ(LogHas("Bad resolution values"), c.bad) << LogText();
    if (c.bad) {
      ExpectDefaults();
      EXPECT_TRUE(EngineUntouched());
      // The bytes nobody names stay as the file had them.
      EXPECT_EQ(resolution.reserved_141[0], 0xE1);
    } else {
      // Byte 345 is the first agreement flag. An accepted record keeps its odd value of 0x77,
      // while a rejected one has it set to 1 by ExpectDefaults' rule.
      EXPECT_EQ(resolution.agreement_pending[0], 0x77);
    }
  }
}

TEST_F(ResolutionTest, WhatADamagedFileHoldsIsPutRightOnLoading) {
  // These faults are corrected one field at a time and the load still succeeds, unlike bad sizes,
  // which bring back all the defaults.
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;
    std::function<void()> check;
  } cases[] = {
      {"language without terminator", [](std::string& b) { memset(&b[70], 'A', 64); },
       [] {
         // The field has 64 bytes and the last is forced to zero, so 63 letters remain, the last
         // of them at index 62.
         EXPECT_EQ(strlen(resolution.language), 63u);
         EXPECT_EQ(resolution.language[62], 'A');
       }},
      {"player name without terminator", [](std::string& b) { memset(&b[306], 'B', 34); },
       [] {
         // 34 bytes less the terminator leave 33. The music flag sits at 305, directly before the
         // name at 306, and must not be touched.
         EXPECT_EQ(strlen(resolution.last_player_name), 33u);
         EXPECT_EQ(resolution.music_on, 0);
       }},
      {"windowed flag 7 is windowed", [](std::string& b) { b[20] = 7; },
       [] {
         // Any value but 0 counts as windowed and is stored as exactly 1, in the engine as well.
         EXPECT_EQ(resolution.windowed, 1);
         EXPECT_EQ(eng_main_window_windowed, 1);
       }},
      {"windowed flag 255 is windowed", [](std::string& b) { b[20] = '\xff'; },
       [] { EXPECT_EQ(resolution.windowed, 1); }},
      {"anti-aliasing 3 and 64", [](std::string& b) { PutInt32(b, 60, 3), PutInt32(b, 64, 64); },
       [] {
         // Values that are not accepted become 0, which is no anti-aliasing. The engine gets 0
         // too, so the correction happens before the record is applied.
         EXPECT_EQ(resolution.windowed_anti_aliasing, 0);
         EXPECT_EQ(resolution.fullscreen_anti_aliasing, 0);
         EXPECT_EQ(eng_main_window_aa_GL, 0);
       }},
      {"anti-aliasing -2 and 2", [](std::string& b) { PutInt32(b, 60, 2), PutInt32(b, 64, -2); },
       [] {
         // The two modes are judged separately: the valid 2 stays while -2 becomes 0.
         EXPECT_EQ(resolution.windowed_anti_aliasing, 2);
         EXPECT_EQ(resolution.fullscreen_anti_aliasing, 0);
       }},
      {"qualities 200 and 4", [](std::string& b) { b[68] = static_cast<char>(200), b[69] = 4; },
       [] {
         // Qualities run from 0 to 3, and anything above goes back to the default 1. The 200 has
         // to be seen as too large and not as a negative char.
         EXPECT_EQ(resolution.board_texture_quality, 1);
         EXPECT_EQ(resolution.card_texture_quality, 1);
       }},
      {"qualities 0 and 0 stay", [](std::string& b) { b[68] = 0, b[69] = 0; },
       [] {
         // 0 is a valid quality and must not be mistaken for a missing value.
         EXPECT_EQ(resolution.board_texture_quality, 0);
         EXPECT_EQ(resolution.card_texture_quality, 0);
       }},
      {"window right of the screen", [](std::string& b) { PutInt32(b, 24, 5000); },
       [] {
         // Only x was wrong, but y goes to -1 with it, since half a position would be neither a
         // place nor centred. The window parameters get the corrected value.
         EXPECT_EQ(resolution.window_x, -1);
         EXPECT_EQ(resolution.window_y, -1);
         EXPECT_EQ(MainGetCreateWindowParms()->x, -1);
       }},
      {"window above the screen", [](std::string& b) { PutInt32(b, 28, -300); },
       [] { EXPECT_EQ(resolution.window_y, -1); }},
      {"just past the last pixel", [](std::string& b) { PutInt32(b, 24, 1920), PutInt32(b, 28, 0); },
       [] { EXPECT_EQ(resolution.window_x, -1); }},
      {"x -1 alone is off the screen", [](std::string& b) { PutInt32(b, 24, -1); },
       [] { EXPECT_EQ(resolution.window_y, -1); }},
      {"last pixel of the screen stays", [](std::string& b) { PutInt32(b, 24, 1919), PutInt32(b, 28, 1079); },
       [] {
         // Pixels 0 to 1919 and 0 to 1079 are on the screen. y is held against the full height of
         // 1080, not the usable 1040, so 1079 passes.
         EXPECT_EQ(resolution.window_x, 1919);
         EXPECT_EQ(resolution.window_y, 1079);
       }},
      {"centred stays centred", [](std::string& b) { PutInt32(b, 24, -1), PutInt32(b, 28, -1); },
       [] {
         // Only the pair -1, -1 means centred. An x of -1 with y at 50 is off the screen, as the
         // case further up shows.
         EXPECT_EQ(resolution.window_x, -1);
         EXPECT_EQ(resolution.window_y, -1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = Golden();
    c.change(bytes);
    testsupport::WriteFile(path, bytes);
    ResetLog();
    // Stops at the first case that does not load, because the checks would then look at a record
    // of defaults.
    ASSERT_EQ(ResolutionLoadSettings(), 1) << LogText();
    c.check();
  }
}

TEST_F(ResolutionTest, DefaultsComeFromTheDesktopAndKeepTheUnnamedBytes) {
  // Fills the record with a value that is no default, so a field that the defaults forget shows up
  // in the checks.
  memset(&resolution, 0x55, sizeof(resolution));
  resolution.reserved_141[0] = 7;
  resolution.reserved_141[1] = 8;
  ResolutionSetDefaultResolution();
  ExpectDefaults();
  EXPECT_EQ(resolution.reserved_141[0], 7);
  EXPECT_EQ(resolution.reserved_141[1], 8);
  // Unlike the two bytes at 141, the other reserved areas are cleared by the defaults.
  EXPECT_EQ(resolution.reserved_144[0], 0);
  EXPECT_EQ(resolution.reserved_349[62], 0);
  EXPECT_EQ(resolution.windowed_vsync, 0);

  // A smaller desktop.
  desktop_width = 1280;
  desktop_height = 1024;
  ResolutionSetDefaultResolution();
  EXPECT_EQ(resolution.fullscreen_width, 1280);
  EXPECT_EQ(resolution.fullscreen_height, 1024);
  EXPECT_EQ(resolution.windowed_width, 1200);
  // 1024 less the panel's 40 and the margin of 80 is 904.
  EXPECT_EQ(resolution.windowed_height, 904);
}

TEST_F(ResolutionTest, TheWindowedCutChangesTheEngineOnly) {
  std::string bytes = Golden();
  PutInt32(bytes, 32, 2500);
  PutInt32(bytes, 36, 1500);
  testsupport::WriteFile(path, bytes);
  ASSERT_EQ(ResolutionLoadSettings(), 1);
  EXPECT_EQ(eng_main_window_width, 1920);
  // The limit is the usable area without a margin: 2500 x 1500 becomes 1920 x 1040. The record
  // keeps the user's own numbers, so they can apply again on a larger desktop.
  EXPECT_EQ(eng_main_window_height, 1040);
  EXPECT_EQ(MainGetCreateWindowParms()->width, 1920);
  EXPECT_EQ(MainGetCreateWindowParms()->height, 1040);
  EXPECT_EQ(resolution.windowed_width, 2500);
  EXPECT_EQ(resolution.windowed_height, 1500);

  // Saving cuts again, and still only the engine's values.
  eng_main_window_width = 3000;
  ResolutionSaveSettings();
  EXPECT_EQ(eng_main_window_width, 1920);
  std::string saved = testsupport::ReadFile(path);
  // The file still holds 2500 x 1500: the save takes the record's sizes and not the engine's cut
  // ones.
  EXPECT_EQ(saved, bytes);

  // In full screen nothing is cut.
  eng_main_window_windowed = 0;
  eng_main_window_width = 3000;
  // Called directly, as the cut must look at the engine's windowed flag and not at the record,
  // which is still windowed here.
  ResolutionEnsureWindowedModeNotTooBig();
  EXPECT_EQ(eng_main_window_width, 3000);
}

TEST_F(ResolutionTest, SavingWritesTheGameVersionAndReplacesTheOldFile) {
  std::string old = Golden();
  // Only the file version decides whether a file is loaded. A different game version is accepted
  // and kept until the next save.
  PutFloat(old, 4, 2.40f);
  testsupport::WriteFile(path, old);
  ASSERT_EQ(ResolutionLoadSettings(), 1);
  EXPECT_EQ(resolution.game_version, 2.40f);
  resolution.sounds_on = 1;
  ResolutionSaveSettings();
  std::string saved = testsupport::ReadFile(path);
  ASSERT_EQ(saved.size(), 412u);
  // The golden bytes already carry 2.42, so the sounds byte at 143 is the only one that needs
  // changing.
  std::string expected = Golden();
  expected[143] = 1;
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(resolution.game_version, 2.42f);
  EXPECT_TRUE(test_popups.empty());
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Resolution.dat"});
}

TEST_F(ResolutionTest, AFailedSaveKeepsWhatIsInTheFilesPlaceAndReports) {
  // The file's name is taken by a folder with a file in it: the new
  // settings cannot be put in its place.
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  // With a file inside, the folder can be neither replaced by a rename nor removed as an empty
  // one.
  testsupport::WriteFile(path + "/keep.txt", "keep");
  ResolutionSetDefaultResolution();
  ResolutionSaveSettings();
  // No program is running, so the popup comes at once. The later tests show it held back while the
  // game runs.
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_EQ(test_popups[0], "Problem Writing to Resolution File|Could not write to file  " + path + "  .");
  EXPECT_STREQ(res_err_str, ("Could not write to file  " + path + "  .").c_str());
  EXPECT_EQ(testsupport::ReadFile(path + "/keep.txt"), "keep");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Resolution.dat"}) << "no temporary file left behind";
}

// Runs `body` in a child process and returns what it wrote to the pipe
// (a few lines, which the pipe holds until the child has ended). A child
// still running after 30 s is killed.
std::string InChild(const std::function<void(int fd)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  // The child works on a copy of the memory, so its limits and its changes to the record never
  // reach the tests that follow.
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
    close(fds[1]);
    // _exit skips the exit handlers and static destructors, which belong to the parent's test run.
    _exit(0);
  }
  // The parent must give up its own write end, or reading could never reach the end of the pipe.
  close(fds[1]);
  int status = 0;
  const bool ended = testsupport::WaitForChild(pid, 30, &status, "the child of InChild");
  std::string out;
  char buf[512];
  // A timeout of 0 makes poll return at once, so the loop ends when nothing is left and can't
  // hang, even if some process still holds the write end.
  struct pollfd ready = {fds[0], POLLIN, 0};
  ssize_t n;
  while (poll(&ready, 1, 0) > 0 && (n = read(fds[0], buf, sizeof(buf))) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  // The marks become part of the text, so a child that hung or crashed fails the caller's
  // comparison and shows why.
  if (!ended) out += "[child killed]";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "[child ended badly]";
  return out;
}

// Makes one write call and ignores its result. Text that gets lost shows up in the parent as a
// string that does not match.
void WriteAll(int fd, const std::string& text) {
  ssize_t n = write(fd, text.data(), text.size());
  (void)n;
}

TEST_F(ResolutionTest, AWriteThatFailsHalfwayLeavesTheOldSettingsWhole) {
  const std::string old = Golden();
  testsupport::WriteFile(path, old);
  ASSERT_EQ(ResolutionLoadSettings(), 1);
  // Files may not grow beyond 100 bytes in the child: the write stops
  // part of the way through.
  std::string popups = InChild([](int fd) {
    struct rlimit limit = {100, 100};
    // Passing the size limit raises SIGXFSZ, which would end the child. With the signal ignored,
    // write fails with an error that the save can report. The limit does not apply to pipes, so
    // the answer still gets through.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    // Changes the record so that a save that did reach the file would differ from the old bytes.
    resolution.sounds_on = 1;
    strcpy(resolution.language, "Nederlands");
    ResolutionSaveSettings();
    // The popups are recorded in the child's own memory, so the pipe is the only way to bring them
    // to the parent.
    for (const std::string& p : test_popups) WriteAll(fd, p + "\n");
  });
  EXPECT_EQ(popups, "Problem Writing to Resolution File|Could not write to file  " + path + "  .\n");
  // The old file survives because the new bytes go to a temporary file, which takes its place only
  // once it is complete.
  EXPECT_EQ(testsupport::ReadFile(path), old);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Resolution.dat"});
}

TEST_F(ResolutionTest, AFileThatCannotBeCreatedIsReportedAsSuch) {
  const std::string old = Golden();
  testsupport::WriteFile(path, old);
  ASSERT_EQ(ResolutionLoadSettings(), 1);
  // No file can be opened in the child: every descriptor is taken. (Not
  // even the data folder can be looked at, so the path falls back to the
  // current folder; the report names whatever path was tried.)
  std::string out = InChild([](int fd) {
    // A low limit keeps the loop below short: dup takes the lowest free number each time and fails
    // when all 64 are in use. The pipe is already open and stays usable.
    struct rlimit limit = {64, 64};
    setrlimit(RLIMIT_NOFILE, &limit);
    while (dup(fd) >= 0) {
    }
    ResolutionSaveSettings();
    // The path goes first on a line of its own. The parent cuts at the first line break and builds
    // the expected message from it.
    WriteAll(fd, std::string(res_file_str) + "\n");
    for (const std::string& p : test_popups) WriteAll(fd, p + "\n");
  });
  std::string tried = out.substr(0, out.find('\n'));
  EXPECT_TRUE(Has(tried, "Resolution.dat")) << out;
  EXPECT_EQ(out.substr(tried.size() + 1), "Problem Creating to Resolution File|Could not create file  " + tried +
                                              "  . \n\n Ensure the disk is not full and has writing permission.\n");
  EXPECT_EQ(testsupport::ReadFile(path), old);
}

TEST_F(ResolutionTest, ASaveThatFailsWhileTheGameRunsIsShownAfterTheExit) {
  StartProgram();
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  testsupport::WriteFile(path + "/keep.txt", "keep");
  // The program and its device exist now, so the failure may only be logged and remembered.
  ResolutionSaveSettings();
  // The game goes on: no popup yet, the device and the program are there.
  EXPECT_TRUE(test_popups.empty());
  EXPECT_NE(eng_main_program, nullptr);
  EXPECT_TRUE(eng_main_device && EngDeviceHooksIsCreated(eng_main_device));
  EXPECT_TRUE(LogHas("Problem Writing to Resolution File")) << LogText();
  // The exit callback has not run, so the failed save did not end the game.
  EXPECT_EQ(std::count(test_trace.begin(), test_trace.end(), "PreDeviceExitCB"), 0);

  MainExitAndDeleteMainProgram(0);
  // The remembered message is shown by the exit, and only once.
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_EQ(test_popups[0], "Problem Writing to Resolution File|Could not write to file  " + path + "  .");
}

TEST_F(ResolutionTest, ASaveThatFailsWhileTheGameEndsIsShownOnceAfterTheExit) {
  StartProgram();
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  testsupport::WriteFile(path + "/keep.txt", "keep");
  // Here the failure happens inside the exit itself, while the device still exists.
  test_game.on_pre_device_exit = [] { ResolutionSaveSettings(); };
  MainExitAndDeleteMainProgram(0);
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_EQ(test_popups[0], "Problem Writing to Resolution File|Could not write to file  " + path + "  .");
  // A count of 1 shows that reporting the failure does not start a second exit from within the
  // first.
  EXPECT_EQ(std::count(test_trace.begin(), test_trace.end(), "PreDeviceExitCB"), 1);
}

TEST_F(ResolutionTest, CopyingTheWindowBackAndArmingTheToggle) {
  ResolutionSetDefaultResolution();
  // Windowed: the windowed fields; the position only from a window.
  eng_main_window_windowed = 1;
  eng_main_window_width = 800;
  eng_main_window_height = 600;
  eng_main_window_bitdepth = 24;
  eng_main_window_vsync_type = 1;
  eng_main_window_aa_GL = 2;
  eng_main_window_frequency_GL = 99;
  // The engine's windowed flag chooses which group of fields is written. The frequency of 99 is
  // not copied, so the full-screen rate is still 60 below.
  ResolutionUpdateSettingsFromCurrent();
  EXPECT_EQ(resolution.windowed, 1);
  EXPECT_EQ(resolution.windowed_width, 800);
  EXPECT_EQ(resolution.windowed_height, 600);
  EXPECT_EQ(resolution.windowed_bits, 24);
  EXPECT_EQ(resolution.windowed_vsync, 1);
  EXPECT_EQ(resolution.windowed_anti_aliasing, 2);
  // No window has been created yet, so there is no position to read and the default stays.
  EXPECT_EQ(resolution.window_x, -1);
  EXPECT_EQ(resolution.fullscreen_width, 1920);
  EXPECT_EQ(resolution.fullscreen_refresh_rate, 60);

  // Too large for the desktop: cut in the engine first, then copied.
  eng_main_window_width = 2500;
  ResolutionUpdateSettingsFromCurrent();
  EXPECT_EQ(eng_main_window_width, 1920);
  EXPECT_EQ(resolution.windowed_width, 1920);

  // Full screen: the full-screen fields, the windowed ones stay.
  eng_main_window_windowed = 0;
  eng_main_window_width = 1600;
  eng_main_window_height = 900;
  eng_main_window_frequency_GL = 72;
  eng_main_window_vsync_type = -1;
  eng_main_window_aa_GL = 8;
  ResolutionUpdateSettingsFromCurrent();
  EXPECT_EQ(resolution.windowed, 0);
  EXPECT_EQ(resolution.fullscreen_width, 1600);
  EXPECT_EQ(resolution.fullscreen_height, 900);
  // The 24 was set in the windowed part above and has not changed since; the record's full-screen
  // bits were 32 until this copy.
  EXPECT_EQ(resolution.fullscreen_bits, 24);
  EXPECT_EQ(resolution.fullscreen_refresh_rate, 72);
  EXPECT_EQ(resolution.fullscreen_vsync, -1);
  EXPECT_EQ(resolution.fullscreen_anti_aliasing, 8);
  EXPECT_EQ(resolution.windowed_width, 1920);

  // The toggle: nothing without a window; the record's two modes with one.
  ResolutionSetupFullscreenToggleVars();
  StartProgram();
  // Set after the start so that the toggle values have to come from the record and not from the
  // real window's place.
  resolution.window_x = 30;
  resolution.window_y = 40;
  ResolutionSetupFullscreenToggleVars();
  const EngInt32* t = eng_main_window->GetToggleTargets();
  // The windowed size 1920 x 600 with 24 bits comes first, and the position 30, 40 is at indexes 4
  // and 5. The full-screen mode follows: 1600 x 900, 24 bits, 72 Hz.
  const std::vector<EngInt32> expected = {1920, 600, 24, -1, 30, 40, 1600, 900, 24, 72};
  EXPECT_EQ(std::vector<EngInt32>(t, t + 10), expected);
}

TEST_F(ResolutionTest, TheModuleRefusesToWorkBeforeItIsSetUp) {
  // Undoes the set-up made by SetUp.
  ResolutionResetModuleForTests();
  testsupport::WriteFile(path, Golden());
  EXPECT_EQ(ResolutionLoadSettings(), 0);
  EXPECT_EQ(ResolutionDoWeeklyVersionCheck(), 0);
  EXPECT_EQ(ResolutionDoDialog(), 0);
  ResolutionSaveSettings();
  // Each of the four calls above logs the message once, the save included, though it returns
  // nothing.
  EXPECT_EQ(LogCount("Module not setup"), 4) << LogText();
  EXPECT_EQ(testsupport::ReadFile(path), Golden());

  // Set-up copies its texts, cut to their fields; null gives "".
  const std::string long_name(40, 'n');
  ResolutionSetupModule(2, 1, 1.5f, 2.2f, nullptr, 0, 1, 1, 0, 0, long_name.c_str(), nullptr, "Agree.txt",
                        "Resolution", "Title.png", "Board", nullptr, 0, 2);
  // The field has room for 31 characters and the terminator, so the 40 letters are cut to 31.
  EXPECT_EQ(std::string(res_module_info.name_1), std::string(31, 'n'));
  EXPECT_STREQ(res_module_info.name_2, "");
  EXPECT_STREQ(res_module_info.agreement_file, "Agree.txt");
  EXPECT_STREQ(res_module_info.board_texture_label, "Board");
  EXPECT_STREQ(res_module_info.card_texture_label, "");
  EXPECT_EQ(res_module_info.card_texture_options, 2);
  // Edition 1 keeps its agreement flag in the second byte.
  EXPECT_EQ(ResolutionGetAgreementFlag(&resolution), &resolution.agreement_pending[1]);
}

// ---- Weekly version check ----

struct WeeklyCall {
  int calls = 0;
  EngMiscDate date_seen = {};
  // The starting values of program and edition differ from the expected 2 and 0, so a match can
  // only come from a call.
  UpdaterProgramName program = 0;
  float version = 0;
  UpdaterProgramType edition = -1;
  // What the fake returns to the module; the test sets it before the call.
  char answer = 0;
};
// Global because the hook is a plain function pointer and can't carry state. Tests assign a new
// WeeklyCall before use.
WeeklyCall weekly;

// Stands in for the updater. It notes its arguments, copying the date before overwriting it, then
// stores 1 June 2025 through the pointer, which is how the new date gets back to the module.
char FakeWeeklyCheck(EngMiscDate* last_check, UpdaterProgramName program, float version, UpdaterProgramType edition) {
  weekly.calls++;
  weekly.date_seen = *last_check;
  weekly.program = program;
  weekly.version = version;
  weekly.edition = edition;
  // A date of all zeros is long ago: it checks and stores today.
  last_check->year = 2025;
  last_check->month = 6;
  last_check->day = 1;
  return weekly.answer;
}

TEST_F(ResolutionTest, WeeklyCheckRunsThroughTheHookAndKeepsTheNewDate) {
  // Both answers are tried because the new date must be saved whether or not the check finds
  // something.
  for (char answer : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(answer));
    // Without a file the defaults are loaded, whose date is all zeros. The second pass would
    // otherwise read the date saved by the first.
    testsupport::RemoveTree(path);
    weekly = WeeklyCall();
    weekly.answer = answer;
    ResolutionUpdaterHooks hooks = {FakeWeeklyCheck, nullptr};
    ResolutionInstallUpdaterHooks(&hooks);
    EXPECT_EQ(ResolutionDoWeeklyVersionCheck(), answer);
    EXPECT_EQ(weekly.calls, 1);
    EXPECT_EQ(weekly.date_seen.year, 0);
    EXPECT_EQ(weekly.date_seen.month, 0);
    EXPECT_EQ(weekly.date_seen.day, 0);
    EXPECT_EQ(weekly.program, 2);
    EXPECT_EQ(weekly.version, 2.42f);
    EXPECT_EQ(weekly.edition, 0);
    std::string saved = testsupport::ReadFile(path);
    ASSERT_EQ(saved.size(), 412u);
    // At offset 12 the year takes four bytes, lowest first: 2025 is 0x7e9, so e9 07 00 00. Month 6
    // and day 1 follow with a byte each. The length of 6 is needed because the text contains
    // zeros.
    EXPECT_EQ(saved.substr(12, 6), std::string("\xe9\x07\x00\x00\x06\x01", 6));
  }
}

TEST_F(ResolutionTest, WeeklyCheckWithoutAnUpdaterFindsNothing) {
  testsupport::WriteFile(path, Golden());
  // SetUp has installed null hooks, so there is nobody to ask: the answer is 0 and the file, its
  // date included, stays as it was.
  EXPECT_EQ(ResolutionDoWeeklyVersionCheck(), 0);
  EXPECT_EQ(testsupport::ReadFile(path), Golden());
}

TEST_F(ResolutionTest, ProgramNineteenNeverChecksAndNeverLoads) {
  ResolutionResetModuleForTests();
  SetupLikeTheGame(19);
  weekly = WeeklyCall();
  ResolutionUpdaterHooks hooks = {FakeWeeklyCheck, nullptr};
  ResolutionInstallUpdaterHooks(&hooks);
  testsupport::WriteFile(path, Golden());
  // The hook is in place and a good file exists, so only the program number can be what stops the
  // check.
  EXPECT_EQ(ResolutionDoWeeklyVersionCheck(), 0);
  EXPECT_EQ(weekly.calls, 0);
  EXPECT_EQ(resolution.language[0], 0) << "the record was not loaded";
  EXPECT_EQ(testsupport::ReadFile(path), Golden());
  // This 0 is a quiet one, unlike that of a module not set up, which logs a message.
  EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
}

}  // namespace
