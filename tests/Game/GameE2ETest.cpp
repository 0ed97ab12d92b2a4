// End to end: the game itself on the test display, started from a folder
// of its own (a copy of the program with its resources folder beside it)
// with a data folder of its own.
//
// A first run shows the agreement, which is accepted, then the start-up
// dialog, where xdotool presses Start (Alt+S); the game runs until SIGTERM
// ends it with status 0. Its log holds the banner, then the resolution lines
// of the set-up, the window and the device in that order, and no error;
// the settings file asks for the dialog until the normal save at exit, so
// the next start needs no dialog. A run with settings that need no dialog
// starts the game at once. A start whose graphics cannot be made leaves the
// settings asking for the dialog, where they can be changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "GameTestSupport.h"
#include "MultisampleVisual.h"
#include "TestSupport.h"

namespace {

using childprocess::Output;

// Waits until the file holds `text` (true), or the child has ended or
// `seconds` have passed (false).
bool WaitForText(childprocess::Child& child, const std::string& file, const std::string& text, double seconds) {
  double end = childprocess::Now() + seconds;
  for (;;) {
    if (testsupport::FileExists(file) && testsupport::Has(testsupport::ReadFile(file), text)) return true;
    if (!child.Running() || childprocess::Now() >= end) return false;
    childprocess::SleepSeconds(0.05);
  }
}

// The first window of the child with this title, waited for (both must
// match: without --all xdotool takes a window that matches either).
std::string WindowOf(childprocess::Child& child, const std::string& title) {
  return Output("timeout 60 xdotool search --sync --onlyvisible --all --pid " + std::to_string(child.Pid()) +
                " --name '" + title + "' | head -n 1");
}

int LineIndex(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); i++)
    if (testsupport::Has(lines[i], text)) return static_cast<int>(i);
  return -1;
}

class GameEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    // Anything the program writes before it has its data folder stays here.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    mkdir(dir.File("game").c_str(), 0755);
    gametest::CopyFile(QUOBE_GAME_EXE, game);
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
    // The build's whole resources folder (pictures, sounds, music), then
    // the files this test chooses.
    ASSERT_EQ(system(("cp -R '" + std::string(QUOBE_RESOURCES_DIR) + "' '" + dir.File("game/Resources") + "'").c_str()),
              0);
    gametest::ResourceSet set;
    set.agreement = true;
    gametest::PrepareResources(dir.File("game/Resources"), set);
  }

  void Start() {
    const char* asan = getenv("ASAN_OPTIONS");
    asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    // No sound card here: OpenAL-soft's null back end plays the sounds.
    ASSERT_TRUE(child.Start(game, {},
                            {{"ASAN_OPTIONS", asan_options.c_str()},
                             {"XDG_DATA_HOME", data.c_str()},
                             {"ALSOFT_DRIVERS", "null"}},
                            output));
  }

  // Runs until the device is up, then ends it with SIGTERM: status 0.
  void RunThenTerminate() {
    ASSERT_TRUE(WaitForText(child, log, "Res3: ", 120)) << testsupport::ReadFile(output);
    ASSERT_FALSE(WindowOf(child, "^Quobe!$").empty());
    // While it runs the settings ask for the dialog.
    std::string settings = testsupport::ReadFile(gametest::DataFolder(data) + "/Resolution.dat");
    ASSERT_EQ(settings.size(), 412u);
    EXPECT_EQ(settings[8], 1) << "the dialog comes back after a run that ends abnormally";
    childprocess::SleepSeconds(0.5);
    kill(child.Pid(), SIGTERM);
    EXPECT_EQ(child.Wait(60), 0) << testsupport::ReadFile(output);
  }

  // The log: the banner, then Res1, Res2 and Res3 in order, no error.
  void ExpectCleanLog() {
    std::vector<std::string> lines = childprocess::Lines(log);
    std::string text = testsupport::ReadFile(log);
    int banner = LineIndex(lines, "Quobe! (Daro Version)");
    ASSERT_GE(banner, 0) << text;
    EXPECT_EQ(lines[banner + 1], std::string(75, '-'));
    EXPECT_EQ(lines[banner + 2], "Game Version 2.42");
    EXPECT_EQ(lines[banner + 3], "File Version 2.20");
    EXPECT_EQ(lines[banner + 5].rfind("Architecture: Linux - x86-64 [Linux: 0x", 0), 0u) << lines[banner + 5];
    int res1 = LineIndex(lines, "Res1: [Windowed: ");
    int res2 = LineIndex(lines, "Res2: [Windowed: ");
    int res3 = LineIndex(lines, "Res3: [Windowed: ");
    EXPECT_LT(banner, res1);
    EXPECT_LT(res1, res2);
    EXPECT_LT(res2, res3);
    for (const std::string& line : lines) {
      // Without a system bus (a container, a CI machine) sleep and wake
      // cannot be followed; the engine says so and goes on.
      if (testsupport::Has(line, "Could not register for sleep and wake notifications")) continue;
      EXPECT_FALSE(testsupport::Has(line, "<ERROR>") || testsupport::Has(line, "EXITING")) << line;
    }
  }

  testsupport::TempDir dir;
  std::string game = dir.File("game/Quobe");
  std::string data = dir.File("data");
  std::string log = gametest::DataFolder(data) + "/LogFile.txt";
  std::string output = dir.File("output.txt");
  std::string asan_options;
  childprocess::Child child;
};

TEST_F(GameEndToEnd, FirstRunAgreesAndStartsFromTheDialog) {
  Start();
  // The terms come first, headed by the game's name.
  std::string agreement = WindowOf(child, "^Quobe!$");
  ASSERT_FALSE(agreement.empty()) << testsupport::ReadFile(output);
  ASSERT_EQ(system(("xdotool windowfocus --sync " + agreement + " key Return").c_str()), 0);
  std::string dialog = WindowOf(child, "Quobe! - Settings");
  ASSERT_FALSE(dialog.empty()) << testsupport::ReadFile(output);
  childprocess::SleepSeconds(0.3);
  ASSERT_EQ(system(("xdotool windowfocus --sync " + dialog + " key alt+s").c_str()), 0);
  RunThenTerminate();
  ExpectCleanLog();

  std::string settings = testsupport::ReadFile(gametest::DataFolder(data) + "/Resolution.dat");
  ASSERT_EQ(settings.size(), 412u);
  EXPECT_EQ(settings[8], 0) << "the normal exit saved the settings";
  EXPECT_EQ(settings[345], 0) << "the agreement was accepted";

  // The next start goes straight into the game.
  Start();
  RunThenTerminate();
  EXPECT_EQ(Output("xdotool search --name 'Quobe! - Settings'"), "");
}

// A start whose graphics cannot be made says so and ends with a failure
// status; the settings it leaves ask for the start-up dialog, which the
// next start shows, and anti-aliasing turned off there lets the game start.
// The test display has no visual with 8 samples per pixel, so anti-aliasing
// 8 fails; a display that has one is checked first, and the test skips
// there, saying why.
TEST_F(GameEndToEnd, AStartWhoseGraphicsFailBringsTheDialogBack) {
  if (testsupport::DisplayHasMultisampleVisual(8)) {
    GTEST_SKIP() << "this display has an OpenGL visual with 8 samples per pixel: a start with anti-aliasing 8 "
                    "does not fail on it";
  }
  const std::string settings_file = gametest::DataFolder(data) + "/Resolution.dat";
  gametest::WriteSettings(gametest::DataFolder(data), gametest::SettingsFile(0, 2.42f, true, 8));
  Start();
  for (const char* title : {"Error setting up display context", "Error Running Program"}) {
    SCOPED_TRACE(title);
    std::string alert = WindowOf(child, std::string("^") + title + "$");
    ASSERT_FALSE(alert.empty()) << testsupport::ReadFile(output);
    childprocess::SleepSeconds(0.3);
    ASSERT_EQ(system(("xdotool windowfocus --sync " + alert + " key Return").c_str()), 0);
  }
  EXPECT_EQ(child.Wait(60), 255) << testsupport::ReadFile(output);
  EXPECT_TRUE(testsupport::Has(testsupport::ReadFile(log), "Could not find pixel format"))
      << testsupport::ReadFile(log);
  std::string settings = testsupport::ReadFile(settings_file);
  ASSERT_EQ(settings.size(), 412u);
  EXPECT_EQ(settings[8], 1) << "the failed start asks for the dialog";
  EXPECT_EQ(settings[60], 8) << "the anti-aliasing is left for the player to change";

  // The dialog comes back; anti-aliasing Off (its list is the next stop
  // after the Windowed button, the window's lists being unusable), Start.
  Start();
  std::string dialog = WindowOf(child, "Quobe! - Settings");
  ASSERT_FALSE(dialog.empty()) << testsupport::ReadFile(output);
  childprocess::SleepSeconds(0.3);
  ASSERT_EQ(system(("xdotool windowfocus --sync " + dialog + " key alt+w Tab Home").c_str()), 0);
  childprocess::SleepSeconds(0.3);
  ASSERT_EQ(system(("xdotool windowfocus --sync " + dialog + " key alt+s").c_str()), 0);
  RunThenTerminate();
  EXPECT_TRUE(testsupport::Has(testsupport::ReadFile(log), "Res3: [Windowed: 1  W:640  H:480  B:32  AA:0]"))
      << testsupport::ReadFile(log);
  settings = testsupport::ReadFile(settings_file);
  ASSERT_EQ(settings.size(), 412u);
  EXPECT_EQ(settings[8], 0) << "the normal exit saved the settings";
  EXPECT_EQ(settings[60], 0) << "anti-aliasing off";
}

TEST_F(GameEndToEnd, SettingsThatNeedNoDialogStartTheGameAtOnce) {
  gametest::WriteSettings(gametest::DataFolder(data), gametest::SettingsFile(0, 2.42f, true));
  Start();
  RunThenTerminate();
  ExpectCleanLog();
  EXPECT_EQ(Output("xdotool search --name 'Quobe! - Settings'"), "");
}

}  // namespace
