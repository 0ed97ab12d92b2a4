// The game's program object on a real window with its OpenGL device under
// X, with the game's modules as they are (the toolkit, the screen map, the
// splash, the sounds on OpenAL-soft's null output, the play field's
// pictures from the build's resources): the start-up results and the
// start-up dialog decision, what each step leaves made at start-up, at
// device creation, on a full-screen toggle and at exit, where ticks,
// drawing and input go with the toolkit on and off, what each way a run
// ends leaves of the start-up dialog's flag on disk, that a still
// screen drawing flags writes nothing to the log frame after frame, and
// that what the player was told is kept (a game kept for later, a game
// given up or over, the always-load tick, a deleted player) is what the
// next start finds after a kill.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Country.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngPlatform_LINUX.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "Effects.h"
#include "Game.h"
#include "GameSeams.h"
#include "GameTestSupport.h"
#include "Levels.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinFonts.h"
#include "MWinTextures.h"
#include "Main.h"
#include "MainCC.h"
#include "Platform.h"
#include "Program.h"
#include "QuobeMWin.h"
#include "Resolution.h"
#include "ResolutionDialog_LINUX.h"
#include "Scores.h"
#include "ScoresHooks.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"
#include "ScreenControls.h"
#include "ProgramRestart.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Render.h"
#include "Sound.h"
#include "Splash.h"
#include "TestLog.h"
#include "Tick.h"
#include "User.h"
#include "UserLoadCollectionController.h"
#include "UserInfo.h"
#include "UserScreens.h"
#include "UsersCollectionController.h"
#include "Various.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// ---- The start-up dialog and the updater --------------------------------------------

int dialog_showings = 0;
std::function<void(ResDialogDriver&)> dialog_body;
void DialogDriver(ResDialogDriver& driver, void*) {
  dialog_showings++;
  if (dialog_body) dialog_body(driver);
}

char weekly_check_answer = 0;
char WeeklyCheck(EngMiscDate*, UpdaterProgramName, float, UpdaterProgramType) { return weekly_check_answer; }
char NoUpdate(UpdaterProgramName, float, UpdaterProgramType) { return 0; }

// ---- The fixture ----------------------------------------------------------------------

class GameProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    const char* data_home = getenv("XDG_DATA_HOME");
    ASSERT_TRUE(data_home && *data_home) << "run it through ctest: the game's data folder must be the test's own";
    setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_EQ(EngPlatformInstall_LINUX(), 1);
    installed = true;
    resources = testsupport::ThisProgramDir() + "/Resources";
    UseResources({});
    testsupport::RemoveTree(gametest::DataFolder());
    dialog_showings = 0;
    dialog_body = [](ResDialogDriver& d) { d.Click("startGameButton"); };
    ResolutionDialogSetTestDriver(DialogDriver, nullptr);
    weekly_check_answer = 0;
    ResolutionUpdaterHooks hooks = {};
    hooks.weekly_version_check = WeeklyCheck;
    hooks.updater = NoUpdate;
    ResolutionInstallUpdaterHooks(&hooks);
    MWinInstallEngineHooks();
  }
  void TearDown() override {
    gametest::ExitProgram();
    GameSeamsResetAll();
    OnlineSettingsSet(nullptr);
    ResolutionInstallUpdaterHooks(nullptr);
    ResolutionDialogSetTestDriver(nullptr, nullptr);
    if (installed) EngPlatformUninstall_LINUX();
    installed = false;
    UseResources({});
  }

  // The build's resources beside the test program (one link each), less
  // the entries named and the agreement text (whose dialog would wait for
  // a player).
  void UseResources(const std::vector<const char*>& missing) {
    testsupport::RemoveTree(resources);
    gametest::LinkBuiltResources(resources);
    gametest::Remove(resources + "/LicenseWebDaro.txt");
    for (const char* name : missing) gametest::Remove(resources + "/" + name);
  }

  // The once-per-process start-up again (with the settings as they are on
  // disk now), then the program object. Returns
  // MainCreateAndInitMainProgram's result; the exit code in *exit_code.
  static char CreateProgram(int* exit_code) {
    MainResetSettingsSetupForTests();
    MainSetupMainSettings();
    *exit_code = 99;
    return MainCreateAndInitMainProgram(nullptr, 0, nullptr, exit_code);
  }

  // A settings file that skips the dialog: flag 0, this version, agreement
  // accepted; a 640 x 480 window.
  static void NormalSettings() { gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(0, 2.42f, true)); }

  // The program with its window and device as the engine's start-up makes them.
  static char OpenWindowAndDevice() {
    if (EngMainCreateMainWindow() != 1) return 0;
    if (eng_platform_hooks.main_window_created && eng_platform_hooks.main_window_created() != 1) return 0;
    return EngMainCreateMainGraphicsDevice() > 0 ? 1 : 0;
  }
  void StartNormally() {
    NormalSettings();
    int exit_code = 0;
    ASSERT_EQ(CreateProgram(&exit_code), 1) << LogText();
    ASSERT_EQ(OpenWindowAndDevice(), 1) << LogText();
  }
  // Started, the splash over and the menus on their first screen.
  void StartToTheMenus() {
    StartNormally();
    ASSERT_EQ(SplashIsOn(), 1);
    SplashEnd();
    ASSERT_EQ(EngToolkitIsOn(&mwin), 1) << LogText();
    ASSERT_EQ(screens.GetCurrentScreen(), static_cast<euint>('uUSR'));
  }

  // What the error popup says of a resource missing at the start.
  std::string MissingSentence(const char* file) const {
    char real[PATH_MAX];
    const std::string folder = realpath(resources.c_str(), real) ? real : resources;
    return "The file " + folder + "/" + file + " is missing.";
  }

  static std::string SavedSettings() {
    return testsupport::ReadFile(gametest::DataFolder() + "/Resolution.dat");
  }

  // Index of the first message of the log ring holding `text`, or -1.
  static int LogIndex(const std::string& text) {
    for (int i = 0; i < DebugGetNumMessages(); i++) {
      const char* m = DebugGetMessage(i);
      if (m && testsupport::Has(m, text)) return i;
    }
    return -1;
  }

  // The back buffer's pixel at (x, y) from the top.
  static std::array<int, 3> Pixel(int x, int y) {
    unsigned char p[4] = {0};
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(x, eng_main_window_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }

  // The whole back buffer, RGBA.
  static std::vector<unsigned char> Frame() {
    std::vector<unsigned char> pixels(4 * 640 * 480);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // How many pixels of two frames differ by more than 60 in their colour.
  static int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      int d = 0;
      for (size_t c = 0; c < 3; c++) d += std::abs(a[i + c] - b[i + c]);
      n += d > 60 ? 1 : 0;
    }
    return n;
  }

  // How many pixels Linux's platform icon lights in a 32 x 32 square on a
  // black frame.
  static int LitPixelsOfPlatformIcon() {
    if (eng_main_device->BeginRendering() != 1) return -1;
    eng_main_device->SetClearColour(0, 0, 0);
    eng_main_device->ClearScreenBuffer();
    eng_main_device->PrepareFor2DIfNeeded(1);
    Dimension rect = {100, 100, 32, 32};
    PlatformDrawIcon('L', &rect, 1.0f);
    std::vector<unsigned char> pixels(4 * 32 * 32);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(100, 479 - 131, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    eng_main_device->EndRendering();
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0 ? 1 : 0;
    return lit;
  }

  // Frames of the program: its tick a sixtieth of a second on each, then
  // its drawing.
  static void TickAndDraw(int frames) {
    for (int i = 0; i < frames; i++) {
      eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
      eng_main_program->TickCB();
      eng_main_program->RenderCB();
    }
  }
  // Frames until `done` holds (true), or `most` frames (false).
  static bool FramesUntil(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most && !done(); i++) TickAndDraw(1);
    return done();
  }
  // The menus faded in, with their effects off: a screen that is not used
  // draws the same frame again and again.
  static void StillMenus() {
    ASSERT_TRUE(FramesUntil([] { return !g_menus_fading; }, 300));
    options.menu_effects = 0;
    effects.StopMenuEffects();
  }
  // The largest difference of one colour channel between two frames inside
  // a rectangle of window pixels (y from the top).
  static int LargestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                               const Dimension& r) {
    int most = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y++)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x++) {
        const size_t at = (static_cast<size_t>(479 - y) * 640 + x) * 4;
        for (size_t c = 0; c < 3 && at + c < a.size() && at + c < b.size(); c++)
          most = std::max(most, std::abs(a[at + c] - b[at + c]));
      }
    return most;
  }

  // The area of the flag beside a control's area (inside its right edge,
  // or just outside it), a pixel in from each side.
  static Dimension FlagInside(const MWinArea& area, char outside) {
    Dimension flag = {};
    EXPECT_EQ(CountryGetFlagAreaBesideButton(&area, outside, &flag), 1);
    return {flag.x + 1, flag.y + 1, flag.width - 2, flag.height - 2};
  }

  std::string resources;
  bool installed = false;
};

// ---- The start-up dialog decision --------------------------------------------------------

TEST(GameStartup, DialogDecision) {
  struct Case {
    const char* name;
    char loaded;
    EngUInt8 flag;
    float version;
    char shown;
  };
  const Case cases[] = {
      {"no settings file", 0, 0, 2.42f, 1},
      {"flag set", 1, 1, 2.42f, 1},
      {"stored version 2.41", 1, 0, 2.41f, 1},
      {"next version", 1, 0, 2.43f, 1},
      {"normal", 1, 0, 2.42f, 0},
  };
  for (const Case& c : cases) {
    MainStartupSettings found = {c.loaded, c.flag, c.version};
    EXPECT_EQ(MainIsStartupDialogNeeded(&found), c.shown) << c.name;
  }
  EXPECT_EQ(MainIsStartupDialogNeeded(nullptr), 1);
}

TEST(GameStartup, LinksOfTheSettingsDialog) {
  EXPECT_STREQ(MainGetResolutionLinkCB(RESOLUTION_LINK_HOME_PAGE), VARIOUS_BRENK_GAMES_SITE "/quobe/index.html");
  EXPECT_STREQ(MainGetResolutionLinkCB(RESOLUTION_LINK_FORUM), VARIOUS_BRENK_GAMES_SITE "/quobe/forum/index.html");
  EXPECT_EQ(MainGetResolutionLinkCB(static_cast<ResolutionLinkType>(3)), nullptr);
}

TEST_F(GameProgram, TheSetUpConnectsEveryCallUpIntoTheGame) {
  GameSeamsResetAll();
  MainResetSettingsSetupForTests();
  MainSetupMainSettings();
  // Nothing of the registry is left at its default.
  std::string left;
  EXPECT_EQ(GameSeamsListDefaults([](const char* name, void* out) { *static_cast<std::string*>(out) += name; }, &left),
            0)
      << left;
  // The levels' drawing halves, with the game's font and toolkit root.
  EXPECT_EQ(game_seams.LevelsResolutionChanged, &LevelsResolutionChanged);
  EXPECT_EQ(game_seams.LevelsGameOverTextTick, &LevelsGameOverTextTick);
  EXPECT_EQ(game_seams.LevelsGameOverTextClear, &LevelsGameOverTextClear);
  EXPECT_EQ(game_seams.GameGetFont(), &ft_font);
  EXPECT_EQ(game_seams.GameGetMWin(), &mwin);
  EXPECT_EQ(GameGetMWin(), &mwin);
  // The online score lists look countries up in the country table.
  EXPECT_EQ(ScoresHooksCountryNumFromCode("UK", 0), 223);
  EXPECT_EQ(ScoresHooksCountryNumFromCode("G2", 1), CountryGetCountryNumFromCode("G2", 1));
  EXPECT_EQ(ScoresHooksCountryNumFromCode("ZZ", 1), -1);
  // Their messages go to the toolkit's popups; every hook is connected.
  std::vector<std::string> scores_defaults;
  ScoresHooksListDefaults(
      [](const char* name, void* out) { static_cast<std::vector<std::string>*>(out)->push_back(name); },
      &scores_defaults);
  EXPECT_TRUE(scores_defaults.empty());
  EXPECT_EQ(ScoresHooksCurrentPlatform(), 'L');
  EXPECT_EQ(ScoresHooksPlatformIsValid('S', 0), 0) << "'S' has an icon but is no platform";
}

// ---- Start-up results ----------------------------------------------------------------------

TEST_F(GameProgram, StartUpResults) {
  enum Settings { NONE, NORMAL, FLAG_SET, OLDER_VERSION };
  enum Dialog { START, CLOSE };
  struct Case {
    const char* name;
    Settings settings;
    const char* missing;  // a resource taken away, or null
    Dialog dialog;
    char weekly_check;
    char result;
    int exit_code;
    int showings;
    bool init_failed;
    int memory_flag;  // -1: not checked
  };
  const Case cases[] = {
      {"first run", NONE, nullptr, START, 0, 1, 99, 1, false, 0},
      {"normal run", NORMAL, nullptr, START, 0, 1, 99, 0, false, 0},
      {"flag left set", FLAG_SET, nullptr, START, 0, 1, 99, 1, false, 0},
      {"after a version change", OLDER_VERSION, nullptr, START, 0, 1, 99, 1, false, 0},
      {"dialog closed", NONE, nullptr, CLOSE, 0, 0, 0, 1, false, -1},
      {"dialog cannot be made", NONE, "Resolution.ui", START, 0, 0, -1, 0, true, -1},
      {"updater took over", NORMAL, nullptr, START, 1, 0, 0, 0, false, 1},
      {"no language texts", NORMAL, "CommonTexts", START, 0, 0, -1, 0, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugResetForTests();
    testsupport::RemoveTree(gametest::DataFolder());
    if (c.settings == NORMAL) NormalSettings();
    if (c.settings == FLAG_SET) {
      gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(1, 2.42f, true));
    }
    if (c.settings == OLDER_VERSION) {
      gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(0, 2.41f, true));
    }
    if (c.missing) {
      UseResources({c.missing});
    } else {
      UseResources({});
    }
    dialog_showings = 0;
    if (c.dialog == START) {
      dialog_body = [](ResDialogDriver& d) { d.Click("startGameButton"); };
    } else {
      dialog_body = [](ResDialogDriver& d) { d.CloseWindow(); };
    }
    weekly_check_answer = c.weekly_check;

    int exit_code = 0;
    EXPECT_EQ(CreateProgram(&exit_code), c.result) << LogText();
    EXPECT_EQ(exit_code, c.exit_code);
    EXPECT_EQ(dialog_showings, c.showings);
    EXPECT_EQ(LogHas("Init Failed"), c.init_failed) << LogText();
    if (c.memory_flag >= 0) {
      EXPECT_EQ(resolution.show_startup_dialog, c.memory_flag);
    }
    if (c.result == 1) {
      // Until the normal save at exit the file asks for the dialog.
      std::string saved = SavedSettings();
      ASSERT_EQ(saved.size(), 412u);
      EXPECT_EQ(saved[8], 1);
      float version = 0;
      memcpy(&version, saved.data() + 4, 4);
      EXPECT_EQ(version, 2.42f);
      EXPECT_NE(g_user, nullptr);
    }
    gametest::ExitProgram();
    EXPECT_EQ(main_program, nullptr);
    EXPECT_EQ(g_user, nullptr);
  }
}

// Every save that the running game makes (a finished game's score, the
// options or controls screen left, a player chosen, the options' question
// about the dialog) keeps the start-up dialog's flag set in the file, and
// writes the other settings as they are; only the save of a normal exit
// writes the flag as it is in memory: clear, or set when the player asked
// for the dialog in the options.
TEST_F(GameProgram, TheSettingsFileAsksForTheDialogUntilTheExitsSave) {
  struct Save {
    const char* name;
    void (*save)();
  };
  const Save saves[] = {
      {"the player without the game", [] { GameSaveUserWithoutGame(1); }},
      {"the player with the game", [] { GameSaveUser(1); }},
      {"the settings alone", [] { ResolutionSaveSettings(); }},
  };
  for (EngUInt8 asked : {0, 1}) {
    SCOPED_TRACE(asked ? "the dialog asked for in the options" : "the dialog not asked for");
    StartToTheMenus();
    if (HasFatalFailure()) return;
    ASSERT_EQ(SavedSettings()[8], 1);
    resolution.show_startup_dialog = asked;
    for (const Save& s : saves) {
      SCOPED_TRACE(s.name);
      snprintf(resolution.last_player_name, sizeof(resolution.last_player_name), "%s", s.name);
      s.save();
      const std::string saved = SavedSettings();
      ASSERT_EQ(saved.size(), static_cast<size_t>(RESOLUTION_FILE_SIZE));
      ResolutionSettings on_disk;
      ResolutionDecode(reinterpret_cast<const EngUInt8*>(saved.data()), &on_disk);
      EXPECT_EQ(on_disk.show_startup_dialog, 1) << "a run that ends now must show the dialog next time";
      EXPECT_STREQ(on_disk.last_player_name, s.name) << "the other settings are written";
      EXPECT_EQ(resolution.show_startup_dialog, asked) << "the flag in memory is left as it was";
    }
    gametest::ExitProgram();
    EXPECT_EQ(SavedSettings()[8], asked) << "the exit's save writes the flag as it is";
  }
}

// ---- How a run ends, and the start-up dialog's flag it leaves on disk ------------------

std::vector<std::string> end_popup_titles;
int RecordEndPopup(int, const char* title, const char*) {
  end_popup_titles.push_back(title ? title : "");
  return 1;
}
std::vector<int> process_ends;
void RecordProcessEnd(int status) { process_ends.push_back(status); }
char RefuseEveryPixelFormat(const EngInt32*) { return 0; }

// Every way a run ends, on the real program: a run that ends through a
// failure (its graphics not made at the start or again later, a fatal
// error, a popup that tears the running game down) leaves the settings
// file asking for the start-up dialog, where the settings can be changed;
// the normal ends (EXIT, Ctrl+Q or the window closed, SIGTERM or SIGINT)
// write the flag as it is in memory: clear, or set after the player's
// STARTUP "Yes" in the options.
TEST_F(GameProgram, TheWayARunEndsDecidesTheDialogFlagOnDisk) {
  enum Start { MENUS, ANTI_ALIASING_8, PICTURE_MISSING };
  struct Case {
    const char* name;
    Start start;
    bool startup_yes;  // the player asked for the dialog in the options
    std::function<void()> end;
    EngUInt8 flag_on_disk;
    std::vector<std::string> popup_titles;
    std::vector<int> process_ends;  // the statuses the process was ended with
  };
  // The normal ends run the main loop as the engine does, then its exit.
  auto exit_in_the_menus = [] {
    EngMiscCloseProgram();
    main_program->RunMainLoop();
    EngMainExit(1);
  };
  auto window_closed = [] {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    main_program->RunMainLoop();
    EXPECT_EQ(eng_main_program, nullptr) << "the window's close ended the program";
    EngMainExit(1);
  };
  auto signal_received = [](int number) {
    return [number] {
      ASSERT_EQ(raise(number), 0);
      main_program->RunMainLoop();
      EngMainExit(1);
    };
  };
  // The whole start as the engine runs it; its graphics cannot be made.
  auto failed_start = [] { EXPECT_EQ(EngMainRunProgram(nullptr, 0, nullptr), -1) << LogText(); };
  // Anti-aliasing 8 on a display without a visual of 8 samples per pixel,
  // whatever the test display has: every format the start asks for asks
  // for them, and the pixel-format hook refuses each.
  auto failed_start_without_8_samples = [failed_start] {
    EngDeviceGL_SetPixelFormatChooser(RefuseEveryPixelFormat);
    failed_start();
    EngDeviceGL_SetPixelFormatChooser(nullptr);
  };
  auto toggle_not_remade = [] {
    EngDeviceGL_SetPixelFormatChooser(RefuseEveryPixelFormat);
    EXPECT_EQ(eng_main_window->ToggleFullscreenMode(0), 0);
    EngDeviceGL_SetPixelFormatChooser(nullptr);
    EXPECT_EQ(eng_main_program, nullptr) << "the program was ended";
  };
  const std::string internal_error = "INTERNAL PROGRAM ERROR";
  const std::string no_context = "Error setting up display context";
  const Case cases[] = {
      {"EXIT in the menus", MENUS, false, exit_in_the_menus, 0, {}, {}},
      {"EXIT in the menus after STARTUP Yes", MENUS, true, exit_in_the_menus, 1, {}, {}},
      {"Ctrl+Q or the window closed", MENUS, false, window_closed, 0, {}, {}},
      {"Ctrl+Q or the window closed after STARTUP Yes", MENUS, true, window_closed, 1, {}, {}},
      {"SIGTERM", MENUS, false, signal_received(SIGTERM), 0, {}, {0}},
      {"SIGINT after STARTUP Yes", MENUS, true, signal_received(SIGINT), 1, {}, {0}},
      {"the context not made at the start (anti-aliasing 8)",
       ANTI_ALIASING_8,
       false,
       failed_start_without_8_samples,
       1,
       {no_context, "Error Running Program"},
       {}},
      {"the graphics not made at the start (a picture missing)",
       PICTURE_MISSING,
       false,
       failed_start,
       1,
       {"Error Running Program"},
       {}},
      {"the device not made again on a full-screen toggle",
       MENUS,
       false,
       toggle_not_remade,
       1,
       {no_context, no_context, "ERROR"},
       {}},
      {"a fatal error",
       MENUS,
       false,
       [] { DebugExitPopup("GameTickCB", "The grid is broken."); },
       1,
       {internal_error},
       {-1}},
      {"an error popup while the game runs",
       MENUS,
       false,
       [] { EngMiscShowPopupMessage(ENG_POPUP_ERROR, "", "The download was not completed."); },
       1,
       {""},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugResetForTests();
    EngMainClearFileNotLoaded();
    EngMainClearSignalForTests();
    testsupport::RemoveTree(gametest::DataFolder());
    end_popup_titles.clear();
    process_ends.clear();
    if (c.start == MENUS) {
      UseResources({});
      StartToTheMenus();
      if (HasFatalFailure()) return;
      ASSERT_EQ(SavedSettings()[8], 1);
      if (c.startup_yes) resolution.show_startup_dialog = 1;
    } else {
      UseResources(c.start == PICTURE_MISSING ? std::vector<const char*>{"Bottom.jpg"} : std::vector<const char*>{});
      const EngInt32 samples = c.start == ANTI_ALIASING_8 ? 8 : 0;
      gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(0, 2.42f, true, samples));
      MainResetSettingsSetupForTests();
    }
    int (*platform_popup)(int, const char*, const char*) = eng_platform_hooks.show_native_popup;
    eng_platform_hooks.show_native_popup = RecordEndPopup;
    EngMainSetProcessExitFunc(RecordProcessEnd);

    c.end();

    EngMainSetProcessExitFunc(nullptr);
    eng_platform_hooks.show_native_popup = platform_popup;
    EXPECT_EQ(end_popup_titles, c.popup_titles) << LogText();
    EXPECT_EQ(process_ends, c.process_ends);
    const std::string saved = SavedSettings();
    ASSERT_EQ(saved.size(), static_cast<size_t>(RESOLUTION_FILE_SIZE));
    EXPECT_EQ(saved[8], c.flag_on_disk) << LogText();
    gametest::ExitProgram();
    EXPECT_EQ(SavedSettings()[8], c.flag_on_disk) << "nothing after the end writes the flag again";
  }
  UseResources({});
  EngMainClearFileNotLoaded();
}

// ---- What each step makes, from start to exit -----------------------------------------------

TEST_F(GameProgram, WhatEachStepLeavesFromStartToExit) {
  NormalSettings();
  country_want_high_res_tex = -1;
  cc_border_y2 = 99;
  int exit_code = 0;
  ASSERT_EQ(CreateProgram(&exit_code), 1) << LogText();
  // The country module: the small flag atlas, the country screen without a
  // callback of its own.
  EXPECT_EQ(country_want_high_res_tex, 0);
  EXPECT_EQ(cc_destroy_tex_when_done, 0);
  EXPECT_EQ(cc_on_continue_cb, nullptr);
  EXPECT_EQ(cc_on_continue_cb_context, nullptr);
  EXPECT_EQ(cc_border_y1, 0.0f);
  EXPECT_EQ(cc_border_y2, 0.0f);
  EXPECT_STREQ(GameGetUser()->GetLabel(), "Quobe");
  EXPECT_EQ(GameGetUser()->RemembersLastPlayer(), 1);
  EXPECT_EQ(options.sensitivity, 4) << "the options have their defaults";
  // The player-profile module's settings: encrypted player files, the
  // game's delete hook, no item files.
  EXPECT_EQ(mwm_user_mod.setup, 1);
  EXPECT_EQ(mwm_user_mod.file_mode, 1);
  EXPECT_EQ(mwm_user_mod.device_choice, 1);
  EXPECT_EQ(mwm_user_mod.no_countries, 0);
  EXPECT_EQ(mwm_user_mod.delete_user_files_cb, GameDeleteExtraUserFilesCB);
  EXPECT_EQ(mwm_user_mod.delete_user_files_context, nullptr);
  ASSERT_EQ(mwm_get_item_filename_cb, GameGetModulesItemFilenameCB);
  EXPECT_EQ(mwm_get_item_filename_cb(MODULES_ITEM_MENU_BG), nullptr);
  EXPECT_TRUE(LogHas("Unexpected item 14"));
  // Nothing of the device's start has run yet.
  EXPECT_EQ(mwin.GetFonts()->GetUserFont("Main", 1), nullptr);
  EXPECT_EQ(SplashIsOn(), 0);

  // The device's start.
  ASSERT_EQ(OpenWindowAndDevice(), 1) << LogText();
  // The toolkit's look: its settings, the popups' look, the game's font.
  _MWinSettings settings;
  mwin.GetSettings(&settings);
  EXPECT_FLOAT_EQ(settings.disabled_text_alpha, 0.3f);
  EXPECT_STREQ(mwin.GetPopupState()->box_texbut, "Back1");
  EXPECT_STREQ(mwin.GetPopupState()->title_texbut, "Back1");
  EXPECT_FLOAT_EQ(mwin.GetPopupState()->title_text_scale[0], 1.4f);
  EXPECT_EQ(mwin.GetPopupState()->title_align, MWIN_TEXT_ALIGN_CENTRE);
  EXPECT_EQ(mwin.GetFonts()->GetUserFont("Main", 1), &ft_font);
  EXPECT_EQ(ft_font.created, 1);
  // The graphics: the effects' texture, the play field's pictures, the
  // toolkit's; the menus' own wait for the menus.
  ASSERT_NE(effects.texture, nullptr);
  EXPECT_TRUE(effects.texture->IsOk());
  EXPECT_TRUE(bottom_tex.IsOk());
  EXPECT_FALSE(g_menu_bg_tex.IsOk());
  EXPECT_EQ(mac_win_corner_tex.IsOk(), 0) << "the corner belongs to the menus";
  EXPECT_EQ(eng_main_window->IsCursorShown(), 0) << "no menus: no pointer";
  // The puzzles, the screen map with its start screen, the sounds, and
  // nothing left unconnected.
  EXPECT_GT(PuzzlesDiffListCount(0), 0);
  ASSERT_NE(screens.GetRegistry(), nullptr);
  EXPECT_EQ(screens.GetRegistry()->GetNumScreens(), 17);
  EXPECT_EQ(sounds_loaded, 1);
  EXPECT_FALSE(LogHas("Problem loading sounds")) << LogText();
  EXPECT_FALSE(LogHas("Seam not connected")) << LogText();
  // The splash runs over black; the menus wait for its end.
  EXPECT_EQ(SplashIsOn(), 1);
  EXPECT_EQ(splash_setup_ok, SPLASH_SET_UP_TILES);
  EXPECT_EQ(EngToolkitIsOn(&mwin), 0);
  EXPECT_EQ(screens.AreScreensOn(), 0);
  // The resolution lines, in order.
  int res1 = LogIndex("Res1: [Windowed: 1  W:640  H:480  B:32  AA:0]");
  int res2 = LogIndex("Res2: [Windowed: 1  W:640  H:480  B:32  AA:0]");
  int res3 = LogIndex("Res3: [Windowed: 1  W:640  H:480  B:32  AA:0]");
  EXPECT_GE(res1, 0) << LogText();
  EXPECT_LT(res1, res2);
  EXPECT_LT(res2, res3);

  // The splash's end starts the menus on the start screen, with the
  // pointer and the menus' graphics.
  SplashEnd();
  EXPECT_EQ(EngToolkitIsOn(&mwin), 1);
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('uUSR'));
  EXPECT_TRUE(g_menu_bg_tex.IsOk());
  EXPECT_EQ(eng_main_window->IsCursorShown(), 1);

  // A full-screen toggle makes the graphics again: the font and the
  // pictures go and come back, the menus stay where they were.
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  EXPECT_EQ(eng_main_window_windowed, 0);
  EXPECT_EQ(ft_font.created, 1);
  EXPECT_TRUE(bottom_tex.IsOk());
  EXPECT_TRUE(g_menu_bg_tex.IsOk());
  EXPECT_TRUE(effects.texture->IsOk());
  EXPECT_TRUE(mwin.GetTextures()->AreTexturesLoaded());
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('uUSR'));
  EXPECT_EQ(EngToolkitIsOn(&mwin), 1);
  // Its two halves: everything goes, then everything comes back.
  GameDestroyGraphicsCB();
  EXPECT_EQ(ft_font.created, 0);
  EXPECT_FALSE(bottom_tex.IsOk());
  EXPECT_FALSE(g_menu_bg_tex.IsOk());
  EXPECT_FALSE(effects.texture && effects.texture->IsOk());
  EXPECT_FALSE(mwin.GetTextures()->AreTexturesLoaded());
  EXPECT_FALSE(CountryGetFlagsTexture()->IsOk());
  EXPECT_EQ(GameCreateGraphicsCB(), 1) << LogText();
  EXPECT_EQ(ft_font.created, 1);
  EXPECT_TRUE(bottom_tex.IsOk());
  EXPECT_TRUE(g_menu_bg_tex.IsOk());

  // Exit: the settings saved as a normal exit leaves them (the start-up
  // dialog's flag clear), the screens, the toolkit, the sounds and the
  // graphics gone.
  std::string saved = SavedSettings();
  ASSERT_EQ(saved.size(), 412u);
  EXPECT_EQ(saved[8], 1) << "until the exit the file asks for the dialog";
  MainExitAndDeleteMainProgram(1);
  saved = SavedSettings();
  ASSERT_EQ(saved.size(), 412u);
  EXPECT_EQ(saved[8], 0);
  EXPECT_EQ(screens.GetRegistry()->GetNumScreens(), 0);
  EXPECT_EQ(mwin.GetFonts(), nullptr) << "the toolkit root is destroyed";
  EXPECT_EQ(sounds_loaded, 0);
  EXPECT_EQ(g_user, nullptr);
  EXPECT_EQ(main_program, nullptr);
  EXPECT_EQ(ft_font.created, 0);
  EXPECT_FALSE(bottom_tex.IsOk());
  // Without a program there is nothing to do.
  MainExitAndDeleteMainProgram(1);
  EXPECT_EQ(main_program, nullptr);
}

TEST_F(GameProgram, InTheMenusTheirGraphicsAndTheCornerAreMade) {
  const std::string flags = resources + "/" COUNTRY_FLAGS_FILE_512;
  ASSERT_TRUE(testsupport::FileExists(flags));
  StartToTheMenus();
  EXPECT_EQ(eng_main_window->IsCursorShown(), 1);
  ASSERT_EQ(mac_win_corner_tex.IsOk(), 1);
  EXPECT_TRUE(CountryGetFlagsTexture()->IsOk()) << "the flags belong to the menus' graphics";

  // A resize while a popup is open closes it and loads the screen again.
  ASSERT_EQ(mwin.PopupMessage("A message"), 1);
  ASSERT_EQ(mwin.PopupIsOn(), 1);
  const euint screen = screens.GetCurrentScreen();
  GamePostResolutionChangeCB();
  EXPECT_EQ(mwin.PopupIsOn(), 0);
  EXPECT_EQ(screens.GetCurrentScreen(), screen);
  EXPECT_EQ(EngToolkitIsOn(&mwin), 1);

  // The corner: 14 window pixels in the lower right corner of the 640 x 480
  // window (its picture is opaque on and below the diagonal).
  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  eng_main_device->SetClearColour(0, 0, 0);
  eng_main_device->ClearScreenBuffer();
  eng_main_device->PrepareFor2DIfNeeded(1);
  eng_main_device->EnableBlendingType(0);
  mac_win_corner_tex.Draw();
  const auto inside = Pixel(638, 478);
  const auto diagonal_above = Pixel(627, 467);
  const auto outside = Pixel(620, 470);  // left of the corner
  eng_main_device->EndRendering();
  EXPECT_GT(inside[0], 100);
  EXPECT_LT(diagonal_above[0], 40);
  EXPECT_EQ(outside[0], 0);

  // The platform icons are part of the menus' graphics too.
  EXPECT_GT(LitPixelsOfPlatformIcon(), 0);

  // The graphics go, the flags and the icons with them.
  GameDestroyGraphicsCB();
  EXPECT_FALSE(CountryGetFlagsTexture()->IsOk());
  EXPECT_EQ(LitPixelsOfPlatformIcon(), 0);
}

TEST_F(GameProgram, GraphicsFailures) {
  // Roll_00_00.tga a folder: the first roll frame cannot be written.
  const std::string rolls = gametest::DataFolder() + "/Rolls";
  struct Case {
    const char* name;
    std::vector<const char*> missing;  // resources taken away
    bool frame_unwritable;
    char device_made;
    const char* logged;
    bool splash;  // the splash runs (the menus follow its end)
    // The file that the error popup of a failed start names, or null.
    const char* named;
  };
  const Case cases[] = {
      {"font file missing", {"VeraBd.ttf"}, false, 0, "QuobeMWinCreateFontApart() failed", false, "VeraBd.ttf"},
      {"play-field graphics", {"Bottom.jpg"}, false, 0, "Could not load bottom back texture", false, "Bottom.jpg"},
      // The menus' pictures are made only with the menus.
      {"menu picture, the menus not on", {"MenuBg.jpg"}, false, 1, nullptr, true, nullptr},
      {"sounds", {"Click_.wav"}, false, 1, "Problem loading sounds", true, nullptr},
      // Without the splash's picture the menus start at once.
      {"splash picture", {"Splash1.jpg"}, false, 1, nullptr, false, nullptr},
      // The effects (the splash's too) go on without their picture.
      {"effects' picture", {"NormalEffect.png"}, false, 1, "Could not load normal effect texture", true, nullptr},
      {"effects' picture, then the play field's",
       {"NormalEffect.png", "Bottom.jpg"},
       false,
       0,
       "Could not load bottom back texture",
       false,
       "Bottom.jpg"},
      {"effects' picture, then a roll frame not written",
       {"NormalEffect.png"},
       true,
       0,
       "Could not save roll texture",
       false,
       nullptr},
      {"everything there", {}, false, 1, nullptr, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugResetForTests();
    EngMainClearFileNotLoaded();
    UseResources(c.missing);
    NormalSettings();
    testsupport::RemoveTree(rolls);
    if (c.frame_unwritable) {
      ASSERT_EQ(mkdir(rolls.c_str(), 0755), 0);
      ASSERT_EQ(mkdir((rolls + "/Roll_00_00.tga").c_str(), 0755), 0);
    }
    int exit_code = 0;
    ASSERT_EQ(CreateProgram(&exit_code), 1);
    EXPECT_EQ(OpenWindowAndDevice(), c.device_made) << LogText();
    if (c.logged) {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
    }
    EXPECT_EQ(SplashIsOn(), c.splash ? 1 : 0);
    EXPECT_EQ(EngToolkitIsOn(&mwin), c.device_made && !c.splash ? 1 : 0) << "the menus are entered";
    EXPECT_EQ(EngMainGetFileNotLoadedText(), c.named ? MissingSentence(c.named) : std::string());
    gametest::ExitProgram();
  }
  testsupport::RemoveTree(rolls);

  // The menus go on without a menu picture that cannot be made...
  UseResources({"MenuBg.jpg"});
  EngMainClearFileNotLoaded();
  StartToTheMenus();
  EXPECT_EQ(EngMainGetFileNotLoadedText(), std::string());
  // ...but the graphics made again fail for it, and name it.
  GameDestroyGraphicsCB();
  DebugResetForTests();
  EXPECT_EQ(GameCreateGraphicsCB(), 0);
  EXPECT_TRUE(LogHas("Could not load <MenuBg.jpg>")) << LogText();
  EXPECT_EQ(EngMainGetFileNotLoadedText(), MissingSentence("MenuBg.jpg"));
  EngMainClearFileNotLoaded();
}

// ---- Where ticks, drawing and input go ---------------------------------------------------------

TEST_F(GameProgram, TickAndRenderRouting) {
  StartNormally();
  // Toolkit off: the splash's tick and drawing (the play's own are behind
  // it while it runs).
  ASSERT_EQ(SplashIsOn(), 1);
  g_menus_fading = 1;
  g_menus_fading_dir = 0;
  g_menus_cur_fade_level = 0.5f;
  eng_main_current_time = eng_main_current_time.load() + 0.1;
  EXPECT_EQ(eng_main_program->TickCB(), 1);
  EXPECT_EQ(splash_set_start_time, 0) << "the splash took its start time";
  EXPECT_EQ(g_menus_cur_fade_level, 0.5f) << "the splash has the tick to itself";
  g_menus_fading = 0;
  const double splash_start = splash_start_time;
  eng_main_program->RenderCB();

  // Toolkit on: the menus fade in from black on the menus' tick, and the
  // frame shows the menus' background, the screen's window over it and a
  // popup over that.
  SplashEnd();
  ASSERT_EQ(EngToolkitIsOn(&mwin), 1);
  ASSERT_EQ(g_menus_fading, 1);
  const float level = g_menus_cur_fade_level;
  for (int i = 0; i < 120 && g_menus_fading; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    EXPECT_EQ(eng_main_program->TickCB(), 1);
  }
  EXPECT_EQ(g_menus_fading, 0);
  EXPECT_GT(g_menus_cur_fade_level, level);
  EXPECT_EQ(splash_start_time, splash_start) << "the splash ticks no more";
  // Without the menu effect, the frame against the background alone: the
  // screen's window stands over the background, a popup over the window;
  // a fade to black darkens the background and the window, not the popup.
  options.menu_effects = 0;
  effects.StopMenuEffects();
  auto background = [] {
    eng_main_device->BeginRendering();
    eng_main_device->ClearScreenBuffer();
    GameRenderMWinBackground();
    std::vector<unsigned char> f = Frame();
    eng_main_device->EndRendering();
    return f;
  };
  auto frame = [] {
    eng_main_program->RenderCB();
    return Frame();
  };
  const std::vector<unsigned char> back = background();
  const std::vector<unsigned char> menus = frame();
  const int window_pixels = Differing(back, menus);
  EXPECT_GT(window_pixels, 2000) << "the window covers part of the background";
  EXPECT_LT(window_pixels, 640 * 480 * 9 / 10) << "the background shows around it";
  ASSERT_EQ(mwin.PopupMessage("Over everything"), 1);
  for (int i = 0; i < 30; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    eng_main_program->TickCB();
  }
  const int popup_pixels = Differing(menus, frame());
  EXPECT_GT(popup_pixels, 1000) << "the popup is drawn over the window";
  const std::vector<unsigned char> black(menus.size(), 0);
  g_menus_fading = 1;
  g_menus_cur_fade_level = 0.0f;
  const int lit = Differing(black, frame());
  EXPECT_GT(lit, 0) << "the popup stays";
  EXPECT_LE(lit, popup_pixels);
  mwin.PopupCloseCollection();
  EXPECT_EQ(Differing(black, frame()), 0) << "all black";
  g_menus_fading = 0;
  g_menus_cur_fade_level = 1.0f;

  // No device: no tick, nothing drawn; no window: the tick goes on idle.
  g_menus_cur_fade_level = 0.5f;
  g_menus_fading = 1;
  EngDevice* device = eng_main_device;
  eng_main_device = nullptr;
  EXPECT_EQ(eng_main_program->TickCB(), 0);
  eng_main_program->RenderCB();
  eng_main_device = device;
  EngWindow* window = eng_main_window;
  eng_main_window = nullptr;
  EXPECT_EQ(eng_main_program->TickCB(), 1);
  eng_main_window = window;
  EXPECT_EQ(g_menus_cur_fade_level, 0.5f) << "nothing ticked";
  g_menus_fading = 0;
}

TEST_F(GameProgram, InputRouting) {
  StartNormally();
  SplashEnd();
  for (int i = 0; i < 200 && g_menus_fading; i++) {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    eng_main_program->TickCB();
  }
  ASSERT_EQ(g_menus_fading, 0);
  // Play: the menus left, a level set up, the turret ready.
  GameLeaveMenus(nullptr, 1);
  ASSERT_EQ(EngToolkitIsOn(&mwin), 0);
  game_type = GT_STRATEGIC;
  l_grid_w = 7;
  l_num_rows = 4;
  l_num_ball_types = 4;
  grid_w = 9;
  grid_h = QUOBE_MAX_GRID_H;
  QuobeSetupBallTypes();
  QuobeInitGrid();
  TickNewLevelOrGameLoaded();
  level_stage = LEVEL_STAGE_PLAYING;
  game_over = 0;
  auto ready = [] {
    num_moving_balls = 0;
    turret_ball_type = 0;
    turret_ball_scale = 1.0f;
    QuobeSetTurretRot(0.0f, 0, 0);
  };
  auto move = [](float x, float y) {
    EngInputParm p1, p2;
    p1.f = x;
    p2.f = y;
    return eng_main_program->InputCB(1, p1, p2);
  };
  auto send = [](EngDesktopInputType type, int a, int b) {
    EngInputParm p1, p2;
    p1.i = a;
    p2.i = b;
    return eng_main_program->InputCB(type, p1, p2);
  };

  // Moves turn the turret.
  g_last_x_cursor_pos = -1000.0f;
  EXPECT_EQ(move(300.0f, 200.0f), 0);
  EXPECT_EQ(move(340.0f, 200.0f), 0);
  EXPECT_NE(turret_zrot, 0.0f);
  // A press launches; a release, a double click's second press, the wheel
  // and keys do not.
  struct Case {
    const char* name;
    EngDesktopInputType type;
    int p1, p2;
    int launched;
  };
  const Case cases[] = {
      {"press", 2, 0, 1, 1}, {"release", 2, 0, 0, 0},   {"double click", 3, 0, 1, 1},
      {"wheel", 4, 1, 0, 0}, {"key down", 5, 32, 0, 0}, {"key character", 7, 97, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ready();
    EXPECT_EQ(send(c.type, c.p1, c.p2), 0);
    EXPECT_EQ(num_moving_balls, c.launched);
  }
  // Over the game-over screen's menu button a press is taken, and its
  // release asks for the menus.
  ready();
  game_over = 1;
  g_over_game_over_menu_button = 1;
  eng_key_down[27] = 0;
  EXPECT_EQ(send(2, 0, 1), 1);
  EXPECT_EQ(send(2, 0, 0), 1);
  EXPECT_EQ(eng_key_down[27], 2);
  EXPECT_EQ(num_moving_balls, 0);
  game_over = 0;
  eng_key_down[27] = 0;

  // In the menus the toolkit has the input first: it follows the pointer,
  // and the turret stays.
  GameEnterMenus(GAME_SCREEN_REGISTRY, nullptr, 1);
  ASSERT_EQ(EngToolkitIsOn(&mwin), 1);
  const float turret = turret_zrot;
  move(100.0f, 50.0f);
  move(150.0f, 60.0f);
  EXPECT_FLOAT_EQ(mwin.GetMouseX(), 150.0f);
  EXPECT_FLOAT_EQ(mwin.GetMouseY(), 60.0f);
  EXPECT_EQ(turret_zrot, turret);
  ready();
  send(2, 0, 1);
  send(2, 0, 0);
  EXPECT_EQ(num_moving_balls, 0);

  // Without a window nothing is routed.
  EngWindow* window = eng_main_window;
  eng_main_window = nullptr;
  EXPECT_EQ(send(2, 0, 1), 0);
  EXPECT_EQ(move(10.0f, 10.0f), 0);
  eng_main_window = window;
  EXPECT_FLOAT_EQ(mwin.GetMouseX(), 150.0f);
}

// ---- The game's font --------------------------------------------------------------------------

TEST_F(GameProgram, FontApart) {
  StartNormally();  // a window and its OpenGL context
  struct Case {
    const char* name;
    int font_num;
    const char* file;
    bool with_font;
    char result;
    const char* logged;  // null: nothing logged
  };
  std::string missing = resources + "/NoSuchFont.ttf";
  const Case cases[] = {
      {"no font", 0, "VeraBd.ttf", false, 0, nullptr},
      {"no file", 0, nullptr, true, 0, nullptr},
      {"empty name", 0, "", true, 0, nullptr},
      {"font 1", 1, "VeraBd.ttf", true, 0, "Bad font number 1"},
      {"missing file", 0, missing.c_str(), true, 0, "EngFont::Create failed <Main>"},
      {"VeraBd", 0, "VeraBd.ttf", true, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugResetForTests();
    EngFont font;
    EXPECT_EQ(QuobeMWinCreateFontApart(c.font_num, c.file, c.with_font ? &font : nullptr), c.result);
    if (c.logged) {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
    } else if (!c.result) {
      EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
    }
    EXPECT_EQ(font.created, c.result);
    if (c.result) {
      EXPECT_FLOAT_EQ(font.height, 32 * 0.204889f + 6.747f);
      EXPECT_GT(font.sheet_count, 0);
      EXPECT_GT(font.GetStringWidth("QUOBE"), 0.0f);
    }
  }
}

// ---- Flags on a still screen ---------------------------------------------------------------

// A screen that stands still notes nothing on every frame: a country code
// that the country table does not know ("??", the country of a player made
// where the locale names none) is noted at most once, when the screen
// starts or its rows are filled. The start screen's Continue with the last
// player's flag beside it, and the load-player list with the player's flag
// in its row: each screen is started anew for each code of the player's
// file (coming from the other screen) and drawn for a hundred frames. A
// known code draws its flag and notes nothing, and "UK" draws the flag of
// "GB".
TEST_F(GameProgram, AStillPlayerScreenNotesAnUnknownCountryAtMostOnce) {
  StartToTheMenus();
  StillMenus();
  if (HasFatalFailure()) return;
  struct Screen {
    const char* what;
    euint id;
    euint from;
    // The area of the flag on that screen, a pixel in from each side.
    Dimension (*flag)();
  };
  const Screen screens_drawn[] = {
      {"start screen", USERS_SCREEN_ID, USER_LOAD_SCREEN_ID,
       [] {
         EXPECT_TRUE(mwinUsersMainWinContinueButton && mwinUsersMainWinContinueButton->IsVisible())
             << "Continue is shown";
         return mwinUsersMainWinContinueButton ? FlagInside(*mwinUsersMainWinContinueButton->GetOrigArea(), 1)
                                               : Dimension{0, 0, 1, 1};
       }},
      {"load-player list", USER_LOAD_SCREEN_ID, USERS_SCREEN_ID,
       [] {
         MWinArea row = {};
         EXPECT_TRUE(mwinUserLoadMainWinPanelButton &&
                     mwinUserLoadMainWinPanelButton->PanelGetNthDisplayedItemsDimension(0, &row))
             << "the player's row";
         return FlagInside(row, 0);
       }},
  };
  struct Code {
    const char* code;
    int most_notes;
  };
  // The code of a player made where the locale names no country, a
  // well-formed code that the table lacks, a known code and the code that
  // is drawn as another's.
  const Code codes[] = {{"??", 1}, {"ZZ", 1}, {"GB", 0}, {"UK", 0}};
  const char not_found[] = "not found.";
  EngSafeStrcpy(resolution.last_player_name, "Ann", sizeof(resolution.last_player_name));
  for (const Screen& s : screens_drawn) {
    SCOPED_TRACE(s.what);
    std::vector<std::vector<unsigned char>> frames;
    Dimension flag = {};
    for (const Code& c : codes) {
      SCOPED_TRACE(c.code);
      UserClass player(nullptr, nullptr, 0);
      ASSERT_EQ(player.CreateNewUser("Ann", c.code), 1);
      ASSERT_EQ(player.Save(1), 1);
      screens.GotoScreen(s.from, nullptr);
      TickAndDraw(1);
      DebugClearLog(0);
      screens.GotoScreen(s.id, nullptr);
      ASSERT_EQ(screens.GetCurrentScreen(), s.id);
      TickAndDraw(1);
      const int first = testsupport::LogCount(not_found);
      TickAndDraw(99);
      EXPECT_LE(testsupport::LogCount(not_found), c.most_notes);
      EXPECT_EQ(testsupport::LogCount(not_found), first) << "noted after the first frame";
      flag = s.flag();
      frames.push_back(Frame());
    }
    // Nothing for the unknown codes, the flag of "GB" for "GB" and "UK".
    EXPECT_LE(LargestDifference(frames[0], frames[1], flag), 12) << "the unknown codes draw alike";
    EXPECT_GT(LargestDifference(frames[0], frames[2], flag), 40) << "the known code's flag";
    EXPECT_LE(LargestDifference(frames[2], frames[3], flag), 12) << "UK is drawn as GB";
  }
}

// The score box's online rows: a code from the score server that the
// country table does not know is noted once when the rows are filled (the
// row is not kept), and the frames after it note nothing.
TEST_F(GameProgram, TheScoreBoxNotesAnUnknownCountryOfTheServerOnce) {
  StartToTheMenus();
  StillMenus();
  if (HasFatalFailure()) return;
  options.chosen_type = GT_ARCADE;
  options.online_scores = 1;
  // The online list is there in a build with a score server (nothing
  // answers there: the list below is given as its reply).
  scorestest::UseScoreServer(scorestest::RefusingScoreServer());
  screens.GotoScreen('MAIN', nullptr);
  ASSERT_EQ(screens.GetCurrentScreen(), static_cast<euint>('MAIN'));
  TickAndDraw(30);
  ASSERT_NE(s_scores_main, nullptr);
  DebugClearLog(0);
  const std::string reply = scorestest::ListReply({scorestest::Entry(900, "ANN", "GB", 1, "-", 2026, 5, 3, 'L'),
                                                   scorestest::Entry(800, "BOB", "??", 2, "-", 2026, 5, 4, 'L'),
                                                   scorestest::Entry(700, "CY", "UK", 3, "-", 2026, 5, 5, 'L')});
  ASSERT_EQ(s_scores_main->TakeReply(reply.c_str(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr), 1);
  MainSetupScores(0);
  TickAndDraw(100);
  EXPECT_EQ(ScoresGetNumOnlineScores(), 2);
  EXPECT_EQ(testsupport::LogCount("not found."), 1) << LogText();
}

// ---- What the player keeps, after a kill ------------------------------------------------------

// The real program driven through its screens, as a player would, and
// ended at a moment where it may be killed: its data folder is kept as it
// is on disk, the program ends (its exit's saves write to the folder) and
// the folder kept takes the place of what the exit wrote.
class KeptAfterAKill : public GameProgram {
 protected:
  static MWinButton* Btn(const char* id) { return gametest::ScreenControl(id); }
  // A click on the control: its screen's behaviour takes it as from the
  // toolkit.
  static void Press(const char* id) {
    MWinButton* button = Btn(id);
    ASSERT_TRUE(button && button->GetWindow() && button->GetWindow()->GetController(0))
        << id << " is not on " << EngGetFourCharIDAsString(screens.GetCurrentScreen());
    EXPECT_EQ(gametest::PressControl(button), 1) << id;
  }
  static std::string PopupText() { return gametest::PopupMessage(); }
  static bool Shows(euint id) { return EngToolkitIsOn(&mwin) && !g_menus_fading && screens.GetCurrentScreen() == id; }
  // The screen shown once the menus' fades are over.
  static bool ShowsSoon(euint id) {
    return FramesUntil([id] { return Shows(id); }, 300);
  }

  // The program started on the data folder as it is, to its first screen
  // (the start screen, or the title menu of a player loaded by itself).
  void StartAgain() {
    int exit_code = 0;
    ASSERT_EQ(CreateProgram(&exit_code), 1) << LogText();
    ASSERT_EQ(OpenWindowAndDevice(), 1) << LogText();
    SplashEnd();
    ASSERT_TRUE(FramesUntil([] { return EngToolkitIsOn(&mwin) && !g_menus_fading; }, 300));
  }
  // The program killed now, and started again on what it left on disk.
  void KillAndStartAgain() {
    namespace fs = std::filesystem;
    const std::string data = gametest::DataFolder(), kept = data + ".at-the-kill";
    testsupport::RemoveTree(kept);
    fs::copy(data, kept, fs::copy_options::recursive);
    gametest::ExitProgram();
    testsupport::RemoveTree(data);
    fs::rename(kept, data);
    DebugResetForTests();
    ASSERT_NO_FATAL_FAILURE(StartAgain());
  }

  // The player, loaded from the load-player screen.
  static void LoadFromTheList() {
    Press("Manage");
    ASSERT_TRUE(ShowsSoon(USER_LOAD_SCREEN_ID));
    ASSERT_TRUE(Btn("Panel") && Btn("Panel")->PanelSetPos(0, 0, 0));
    Press("Load");
    ASSERT_TRUE(ShowsSoon(SELECT_SCREEN_ID)) << LogText();
  }
  // From the title menu, a game of `type` started and played (a few
  // launches), then Escape: the pause screen.
  static void PlayAndPause(int type) {
    Press(kTypeButtons[type]);
    ASSERT_TRUE(ShowsSoon(MAIN_SCREEN_ID)) << PopupText();
    Press("StartGame");
    ASSERT_TRUE(FramesUntil([] { return !EngToolkitIsOn(&mwin) && !g_menus_fading && !LevelsBusy(); }, 1200));
    for (int launch = 0; launch < 3; launch++) {
      eng_key_down[' '] = 2;
      TickAndDraw(40);
    }
    ASSERT_TRUE(FramesUntil([] { return !LevelsBusy(); }, 1200));
    eng_key_down[27] = 2;
    ASSERT_TRUE(ShowsSoon(PAUSE_SCREEN_ID));
  }
  // The player's game of `type` resumed from the title menu: the pause
  // screen.
  static void Resume(int type) {
    Press(kTypeButtons[type]);
    ASSERT_TRUE(ShowsSoon(PAUSE_SCREEN_ID))
        << "shown: " << EngGetFourCharIDAsString(screens.GetCurrentScreen()) << " " << PopupText();
  }

  static constexpr const char* kTypeButtons[3] = {"Arcade", "Strategic", "Puzzle"};
  static constexpr const char* kPlayer = "ANN";
};

// Each place where the player is told that a game is kept or gone, that the
// player is loaded at every start or that the player is deleted, and a
// kill right after it: the next start offers what the player was told.
// The player "ANN" comes from an earlier session, which may have kept an
// Arcade game for later; the session under test takes the player up with
// Continue.
TEST_F(KeptAfterAKill, TheNextStartOffersWhatThePlayerWasTold) {
  enum Next {
    RESUMES,          // the game type resumes its kept game: the pause screen
    SETS_UP,          // the game type shows its set-up screen, no error
    LOADS_BY_ITSELF,  // the player is loaded at the start without a choice
    NAMES_NO_PLAYER,  // the start names no player and misses none
  };
  struct Row {
    const char* place;
    bool kept_earlier;  // an Arcade game kept in the earlier session
    int type;           // the game type played and chosen again
    std::function<void()> place_steps;
    Next next;
  };
  auto keep_for_later = [](int type) {
    return [type] {
      ASSERT_NO_FATAL_FAILURE(PlayAndPause(type));
      Press("Save");
      ASSERT_TRUE(ShowsSoon(SELECT_SCREEN_ID)) << PopupText();
    };
  };
  const Row rows[] = {
      {"CONTINUE GAME LATER, Arcade", false, GT_ARCADE, keep_for_later(GT_ARCADE), RESUMES},
      {"CONTINUE GAME LATER, Strategic", false, GT_STRATEGIC, keep_for_later(GT_STRATEGIC), RESUMES},
      {"CONTINUE GAME LATER, Puzzle", false, GT_PUZZLE, keep_for_later(GT_PUZZLE), RESUMES},
      {"QUIT GAME after the options' save", false, GT_ARCADE,
       [] {
         ASSERT_NO_FATAL_FAILURE(PlayAndPause(GT_ARCADE));
         Press("Options");
         Press("Back");
         ASSERT_TRUE(ShowsSoon(PAUSE_SCREEN_ID));
         Press("Quit");
         ASSERT_TRUE(ShowsSoon(MAIN_SCREEN_ID));
       },
       SETS_UP},
      {"START NEW GAME over a game kept earlier", true, GT_ARCADE,
       [] {
         ASSERT_NO_FATAL_FAILURE(Resume(GT_ARCADE));
         EXPECT_STREQ(Btn("Quit")->GetTextP(), "START NEW GAME");
         Press("Quit");
         ASSERT_TRUE(ShowsSoon(MAIN_SCREEN_ID));
       },
       SETS_UP},
      {"a game kept earlier resumed and played to game over", true, GT_ARCADE,
       [] {
         ASSERT_NO_FATAL_FAILURE(Resume(GT_ARCADE));
         Press("Resume");
         ASSERT_TRUE(FramesUntil([] { return !EngToolkitIsOn(&mwin) && !g_menus_fading; }, 300));
         // The last life is lost.
         lives = 0;
         LevelsGameOver();
         ASSERT_EQ(game_over, 1);
         TickAndDraw(30);
       },
       SETS_UP},
      {"the always-load tick and Continue", false, GT_ARCADE,
       [] {
         ASSERT_TRUE(ShowsSoon(USERS_SCREEN_ID));
         Btn("AlwaysLoad")->CheckboxSet(1, 0);
         Press("Continue");
         ASSERT_TRUE(ShowsSoon(SELECT_SCREEN_ID));
       },
       LOADS_BY_ITSELF},
      {"the player the settings name deleted", false, GT_ARCADE,
       [] {
         Press("Manage");
         ASSERT_TRUE(ShowsSoon(USER_LOAD_SCREEN_ID));
         ASSERT_TRUE(Btn("Panel")->PanelSetPos(0, 0, 0));
         Press("Delete");
         ASSERT_TRUE(gametest::AnswerShownPopup(1));  // Yes
         ASSERT_FALSE(GameGetUser()->DoesUserFileExist(kPlayer));
       },
       NAMES_NO_PLAYER},
  };
  // One row; a row that fails ends there, and the next row runs.
  auto run = [&](const Row& row) {
    DebugResetForTests();
    testsupport::RemoveTree(gametest::DataFolder());
    // The earlier session: the player made, maybe an Arcade game kept, and
    // a normal exit.
    ASSERT_NO_FATAL_FAILURE(StartToTheMenus());
    ASSERT_EQ(GameGetUser()->CreateNewUser(kPlayer, "GB"), 1);
    GameGetUser()->AfterUserCreatedOrLoaded(1, 0);
    ASSERT_TRUE(ShowsSoon(SELECT_SCREEN_ID));
    if (row.kept_earlier) {
      ASSERT_NO_FATAL_FAILURE(keep_for_later(GT_ARCADE)());
    }
    gametest::ExitProgram();

    // The session under test: the player continued (the always-load row
    // and the deleting row take the start screen as it is), the place,
    // and a kill.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Shows(USERS_SCREEN_ID));
    if (row.next != LOADS_BY_ITSELF && row.next != NAMES_NO_PLAYER) {
      Press("Continue");
      ASSERT_TRUE(ShowsSoon(SELECT_SCREEN_ID));
    }
    ASSERT_NO_FATAL_FAILURE(row.place_steps());
    ASSERT_NO_FATAL_FAILURE(KillAndStartAgain());

    // What the next start offers.
    switch (row.next) {
      case RESUMES:
        ASSERT_NO_FATAL_FAILURE(LoadFromTheList());
        ASSERT_NO_FATAL_FAILURE(Resume(row.type));
        EXPECT_EQ(game_type, row.type);
        EXPECT_STREQ(Btn("Quit")->GetTextP(), "START NEW GAME");
        break;
      case SETS_UP:
        ASSERT_NO_FATAL_FAILURE(LoadFromTheList());
        Press(kTypeButtons[row.type]);
        EXPECT_TRUE(ShowsSoon(MAIN_SCREEN_ID));
        EXPECT_EQ(PopupText(), "") << "no ERROR TRYING TO RESUME GAME";
        break;
      case LOADS_BY_ITSELF:
        EXPECT_TRUE(Shows(SELECT_SCREEN_ID)) << "the start screen waits";
        EXPECT_TRUE(GameGetUser()->IsLoaded() && strcmp(GameGetUser()->GetInfo()->name, kPlayer) == 0);
        break;
      case NAMES_NO_PLAYER:
        EXPECT_TRUE(Shows(USERS_SCREEN_ID));
        EXPECT_FALSE(LogHas("User file does not exist")) << LogText();
        EXPECT_STREQ(resolution.last_player_name, "");
        EXPECT_FALSE(Btn("Continue")->IsVisible());
        break;
    }
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.place);
    run(row);
    gametest::ExitProgram();
  }
}

}  // namespace
