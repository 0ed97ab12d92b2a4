// A program that starts like the game with its settings: once launched it
// configures the settings module and loads "Resolution.dat", its InitCB
// shows the start-up dialog (a result below 1 ends the start quietly) and
// saves, and at exit it copies the window's mode back and saves again.
//   resolution_e2e_program <trace file> <log file>
// The trace file gets "dialog:<result>", "running" at the first tick and
// "saved" at exit; popups are recorded there instead of shown.
#include <cstdio>
#include <string>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMain_LINUX.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "TestGame.h"

static int RecordPopup(int, const char* title, const char* message) {
  TestTrace(std::string("popup:") + (title ? title : "") + "|" + (message ? message : ""));
  return 1;
}

static const char* LinkCB(ResolutionLinkType link) {
  return link == RESOLUTION_LINK_HOME_PAGE ? "https://example.com/home" : "https://example.com/forum";
}

// Launched: what the game's start-up does before its program exists.
static void Launched() {
  eng_platform_hooks.show_native_popup = RecordPopup;
  PrefFolderSetup("Quobe", 0, nullptr, 1);
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, LinkCB, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "LicenseWebDaro.txt",
                        "Resolution", "QuobeDaroText.png", nullptr, nullptr, 1, 2);
  ResolutionLoadSettings();
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s <trace file> <log file>\n", argv[0]);
    return 3;
  }
  DebugSetLogFilename(argv[2], 1);
  TestGameReset();
  test_game.trace_file = argv[1];
  test_game.on_init = []() -> char {
    char result = ResolutionDoDialog();
    TestTrace("dialog:" + std::to_string(result));
    if (result < 1) return result;
    ResolutionSaveSettings();
    return 1;
  };
  test_game.on_tick = [] {
    if (test_tick_count == 1) TestTrace("running");
  };
  test_game.on_pre_device_exit = [] {
    ResolutionUpdateSettingsFromCurrent();
    ResolutionSaveSettings();
    TestTrace("saved");
  };
  EngMain_SetLaunchedHookForTests_LINUX(Launched);
  return EngMain_LINUX(argc, argv);
}
