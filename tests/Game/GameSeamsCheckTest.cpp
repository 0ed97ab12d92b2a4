// The start-up check that nothing is left unconnected: the game's set-up as
// main runs it (without a window) leaves nothing to report; each kind of
// gap (a registry entry at its default, an empty table operation, a wrong
// screen map) is named and logged; a strict program ends with status 255
// and the list on its standard error stream, the shipped one goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngScreens.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "GameSeamsCheck.h"
#include "HeadlessStartup.h"
#include "MWin.h"
#include "HelpCC.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "TestLog.h"

namespace {

using testsupport::LogCount;
using testsupport::LogText;

void Collect(const char* name, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(name); }

std::vector<std::string> Findings() {
  std::vector<std::string> names;
  GameCheckSeams(Collect, &names);
  return names;
}

class SeamCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    ASSERT_EQ(headless::GameSetup(), 1) << LogText();
  }
  void TearDown() override {
    GameSetStrictSeams(0);
    screens.RemoveAllScreens();
  }
};

TEST_F(SeamCheck, TheGameAsSetUpLeavesNothingUnconnected) {
  EXPECT_EQ(Findings(), std::vector<std::string>{});
  EXPECT_EQ(LogCount("Seam not connected"), 0) << LogText();
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('uUSR'));
}

TEST_F(SeamCheck, EachGapIsNamedAndLogged) {
  struct Case {
    const char* what;
    std::function<void()> make_gap;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a registry entry back at its default",
       [] { game_seams.UserLoadCleanup = game_seams_defaults.UserLoadCleanup; },
       {"UserLoadCleanup"}},
      {"two registry entries of different groups",
       [] {
         game_seams.SoundPlay = game_seams_defaults.SoundPlay;
         game_seams.GameEnterMenus = game_seams_defaults.GameEnterMenus;
       },
       {"GameEnterMenus", "SoundPlay"}},
      {"a toolkit operation removed",
       [] {
         EngToolkitHooks hooks = eng_toolkit_hooks;
         hooks.popup_ok_cancel = nullptr;
         EngToolkitInstallHooks(&hooks);
       },
       {"EngToolkitHooks.popup_ok_cancel"}},
      {"the device's operations removed",
       [] {
         EngDeviceHooks hooks = eng_device_hooks;
         hooks.swap_buffers = nullptr;
         hooks.window_resized = nullptr;
         EngDeviceInstallHooks(&hooks);
       },
       {"EngDeviceHooks.swap_buffers", "EngDeviceHooks.window_resized"}},
      {"the platform's popup removed",
       [] {
         EngPlatformHooks hooks = eng_platform_hooks;
         hooks.show_native_popup = nullptr;
         EngMainInstallPlatformHooks(&hooks);
       },
       {"EngPlatformHooks.show_native_popup"}},
      {"a window back end operation removed",
       [] {
         EngWindowBackend backend = eng_window_backend;
         backend.recreate = nullptr;
         EngWindowInstallBackend(&backend);
       },
       {"EngWindowBackend.recreate"}},
      {"the updater never installed",
       [] { ResolutionInstallUpdaterHooks(nullptr); },
       {"ResolutionUpdaterHooks.weekly_version_check", "ResolutionUpdaterHooks.updater"}},
      {"the device's light calls not installed",
       [] { eng_device_gl_lights_init = nullptr; },
       {"EngLightsDeviceHooks.lights_init"}},
      {"the screen map starting elsewhere",
       [] { screens.SetCurrentScreen('MAIN'); },
       {"QuobeScreens start screen 'MAIN'"}},
      {"a screen missing from the map",
       [] {
         int index = -1;
         ASSERT_NE(screens.GetRegistry()->GetScreenFromID('HELP', &index), nullptr);
         screens.GetRegistry()->RemoveScreen(index);
       },
       {"QuobeScreens 'HELP'"}},
      {"a screen the game does not have",
       [] { ASSERT_EQ(screens.AddScreen('XTRA', screens.GetHelpCC()), 1); },
       {"QuobeScreens extra 'XTRA'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the whole game (the toolkit's operations are
    // installed when the toolkit root is made, before main).
    MWinInstallEngineHooks();
    ASSERT_EQ(headless::GameSetup(), 1) << LogText();
    DebugResetForTests();
    c.make_gap();
    std::vector<std::string> found = Findings();
    std::vector<std::string> expected = c.expected;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    for (const std::string& name : c.expected) {
      EXPECT_EQ(LogCount("Seam not connected: " + name), 1) << LogText();
    }
  }
}

TEST_F(SeamCheck, TheShippedBuildLogsAndGoesOn) {
  game_seams.PauseGameBeingResumed = game_seams_defaults.PauseGameBeingResumed;
  GameSetStrictSeams(0);
  GameCheckSeamsAtStartup();  // returns
  EXPECT_EQ(LogCount("Seam not connected: PauseGameBeingResumed"), 1) << LogText();
}

// ---- A strict program, as the game is built for tests ----------------------------------

class StrictProgram : public ::testing::Test {
 protected:
  // Runs the strict child; `seam` is put back to its default after the
  // set-up ("" for none). Returns its exit status.
  int Run(const std::string& seam) {
    // Leaks of the half-made program are not what is looked at here.
    const char* asan = getenv("ASAN_OPTIONS");
    asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    // A data folder of its own: this test program holds its own one.
    const std::string data = dir.File("data");
    childprocess::Child child;
    EXPECT_TRUE(child.Start(QUOBE_STRICT_SEAMS_CHILD, {seam},
                            {{"ASAN_OPTIONS", asan_options.c_str()}, {"XDG_DATA_HOME", data.c_str()}}, Output()));
    return child.Wait(120);
  }
  std::string Output() const { return dir.File("output.txt"); }
  std::string OutputText() const { return testsupport::FileExists(Output()) ? testsupport::ReadFile(Output()) : ""; }

  testsupport::TempDir dir;
  std::string asan_options;
};

TEST_F(StrictProgram, ASeamLeftAtItsDefaultEndsTheStartupWith255) {
  EXPECT_EQ(Run("UserLoadCleanup"), 255) << OutputText();
  EXPECT_NE(OutputText().find("Seams not connected:\n  UserLoadCleanup\n"), std::string::npos) << OutputText();
  EXPECT_EQ(OutputText().find("set-up went on"), std::string::npos) << OutputText();
}

TEST_F(StrictProgram, AWholeGameStartsOn) {
  EXPECT_EQ(Run(""), 0) << OutputText();
  EXPECT_NE(OutputText().find("set-up went on"), std::string::npos) << OutputText();
  EXPECT_EQ(OutputText().find("not connected"), std::string::npos) << OutputText();
}

}  // namespace
