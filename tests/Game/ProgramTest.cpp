// The game's program object on a real window with its OpenGL device under
// X: the start-up results and the start-up dialog decision, the calls into
// the other modules (through the seam registry, recorded here) in their
// order at start-up, at device creation, on a full-screen toggle and at
// exit, and the routing of ticks, drawing and input with the toolkit on and
// off.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Country.h"
#include "EngDevice.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "GameTestSupport.h"
#include "Levels.h"
#include "MWinFonts.h"
#include "Main.h"
#include "Platform.h"
#include "Program.h"
#include "QuobeMWin.h"
#include "Resolution.h"
#include "ResolutionDialog_LINUX.h"
#include "ScoresHooks.h"
#include "SeamRecorder.h"
#include "Splash.h"
#include "TestLog.h"
#include "Tick.h"
#include "User.h"
#include "Various.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// ---- A recorder behind every seam ------------------------------------------------------

std::vector<std::string>& calls = seamrec::calls;
// What the toolkit, its font registry and the screen map are while a test
// pretends they exist.
int fake_object;

void InstallRecorder() { seamrec::Install(); }

using seamrec::Names;

// Answers of the seams that return a number, by name (else their neutral one).
std::map<std::string, long>& answers = seamrec::answers;

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The calls of each step, as the game makes them with the toolkit off.
const std::vector<std::string> kDeviceStart = {
    "QuobeMWinSetMWinSettings", "MWinSetDisabledTextAlpha", "MWinPopupSetupTexturesAndFonts",
    "QuobeMWinSetupTexturesAndTexButs", "MWinGetFonts", "EffectsInitVars", "SoundPre3dInit", "QuobePre3dInit"};
const std::vector<std::string> kCreate = {"SplashCreateGraphics", "EffectsCreateGraphics", "QuobeCreateGraphics",
                                          "MWinCreateGraphicsObjects", "QuobeScreensCreateGraphics"};
const std::vector<std::string> kResized = {"BordersInitSizes", "LevelsResolutionChanged", "RenderResolutionChanged",
                                           "MWinAreScreensOn"};
const std::vector<std::string> kDestroy = {"EffectsDestroyGraphics",     "QuobeDeleteGraphics",
                                           "RenderDestroyGraphics",      "QuobeScreensDestroyGraphics",
                                           "MWinDestroyGraphicsObjects", "SplashDestroyGraphics"};
const std::vector<std::string> kExit = {"GameSaveUser",          "PuzzlesDestroyGraphics", "ScoresExit",
                                        "MWinScreensRemoveAllScreens", "MWinDestroy", "SoundExit"};

// ---- The start-up dialog and the updater --------------------------------------------

int dialog_showings = 0;
std::function<void(ResDialogDriver&)> dialog_body;
void DialogDriver(ResDialogDriver& driver, void*) {
  dialog_showings++;
  if (dialog_body) dialog_body(driver);
}

char weekly_check_answer = 0;
char WeeklyCheck(EngMiscDate*, UpdaterProgramName, float, UpdaterProgramType) { return weekly_check_answer; }

// ---- The fixture ----------------------------------------------------------------------

char ToolkitOn(MWin*) { return 1; }
char popup_on = 0;
char PopupOn(MWin*) { return popup_on; }

class GameProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    const char* data_home = getenv("XDG_DATA_HOME");
    ASSERT_TRUE(data_home && *data_home) << "run it through ctest: the game's data folder must be the test's own";
    ASSERT_EQ(EngPlatformInstall_LINUX(), 1);
    installed = true;
    resources = testsupport::ThisProgramDir() + "/Resources";
    gametest::PrepareResources(resources);
    testsupport::RemoveTree(gametest::DataFolder());
    calls.clear();
    answers.clear();
    seamrec::pointers.clear();
    popup_on = 0;
    dialog_showings = 0;
    dialog_body = [](ResDialogDriver& d) { d.Click("startGameButton"); };
    ResolutionDialogSetTestDriver(DialogDriver, nullptr);
    weekly_check_answer = 0;
    ResolutionUpdaterHooks hooks = {};
    hooks.weekly_version_check = WeeklyCheck;
    ResolutionInstallUpdaterHooks(&hooks);
    MWinInstallEngineHooks();
  }
  void TearDown() override {
    MainExitAndDeleteMainProgram(0);
    GameSeamsResetAll();
    MWinInstallEngineHooks();
    ResolutionInstallUpdaterHooks(nullptr);
    ResolutionDialogSetTestDriver(nullptr, nullptr);
    if (installed) EngPlatformUninstall_LINUX();
    installed = false;
    gametest::PrepareResources(resources);
  }

  // The toolkit as its module will have it: there and on.
  static void PretendToolkitIsOn() {
    seamrec::pointers["GameGetMWin"] = &fake_object;
    EngToolkitHooks hooks = {};
    hooks.is_on = ToolkitOn;
    hooks.popup_is_on = PopupOn;
    EngToolkitInstallHooks(&hooks);
  }

  // The once-per-process start-up again (with the settings as they are on
  // disk now), the recorder behind every seam, then the program object.
  // Returns MainCreateAndInitMainProgram's result; the exit code in *exit_code.
  static char CreateProgram(int* exit_code) {
    MainResetSettingsSetupForTests();
    MainSetupMainSettings();
    InstallRecorder();
    calls.clear();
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
    calls.clear();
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

TEST_F(GameProgram, TheSetUpConnectsTheModulesThatExist) {
  GameSeamsResetAll();
  MainResetSettingsSetupForTests();
  MainSetupMainSettings();
  EXPECT_NE(game_seams.QuobePre3dInit, game_seams_defaults.QuobePre3dInit);
  EXPECT_NE(game_seams.GameMousePressCB, game_seams_defaults.GameMousePressCB);
  EXPECT_NE(game_seams.GameMouseMoveCB, game_seams_defaults.GameMouseMoveCB);
  // Landing, levels and the levels' drawing, with the game's font.
  EXPECT_EQ(game_seams.TickLandMovingBall, &TickLandMovingBall);
  EXPECT_EQ(game_seams.TickDoRemovingAndFallingBalls, &TickDoRemovingAndFallingBalls);
  EXPECT_EQ(game_seams.LevelsTick, &LevelsTick);
  EXPECT_EQ(game_seams.LevelsBusy, &LevelsBusy);
  EXPECT_EQ(game_seams.LevelsGameOver, &LevelsGameOver);
  EXPECT_EQ(game_seams.LevelsResolutionChanged, &LevelsResolutionChanged);
  EXPECT_EQ(game_seams.LevelsGameOverTextTick, &LevelsGameOverTextTick);
  EXPECT_EQ(game_seams.LevelsGameOverTextClear, &LevelsGameOverTextClear);
  EXPECT_EQ(game_seams.GameGetFont(), &ft_font);
  EXPECT_NE(game_seams.UserInfoTakeOverLastPlayersOptions, game_seams_defaults.UserInfoTakeOverLastPlayersOptions);
  // Sounds, the splash and the platform icons.
  EXPECT_NE(game_seams.SoundPlay, game_seams_defaults.SoundPlay);
  EXPECT_NE(game_seams.SoundPlayLooped, game_seams_defaults.SoundPlayLooped);
  EXPECT_NE(game_seams.SoundStop, game_seams_defaults.SoundStop);
  EXPECT_NE(game_seams.SoundSetFrequency, game_seams_defaults.SoundSetFrequency);
  EXPECT_NE(game_seams.SoundPlaySpecial, game_seams_defaults.SoundPlaySpecial);
  EXPECT_NE(game_seams.SoundPre3dInit, game_seams_defaults.SoundPre3dInit);
  EXPECT_NE(game_seams.SoundInit, game_seams_defaults.SoundInit);
  EXPECT_NE(game_seams.SoundExit, game_seams_defaults.SoundExit);
  EXPECT_NE(game_seams.SoundStopSpecial, game_seams_defaults.SoundStopSpecial);
  EXPECT_NE(game_seams.SoundPlayRemoveSound, game_seams_defaults.SoundPlayRemoveSound);
  EXPECT_NE(game_seams.SoundSetRemoveFrequency, game_seams_defaults.SoundSetRemoveFrequency);
  EXPECT_NE(game_seams.SoundStopRemoveSound, game_seams_defaults.SoundStopRemoveSound);
  EXPECT_NE(game_seams.SoundPlayFallingSound, game_seams_defaults.SoundPlayFallingSound);
  EXPECT_NE(game_seams.SoundSetFallingFrequency, game_seams_defaults.SoundSetFallingFrequency);
  EXPECT_NE(game_seams.SoundStopFallingSound, game_seams_defaults.SoundStopFallingSound);
  EXPECT_NE(game_seams.SoundStopGameSounds, game_seams_defaults.SoundStopGameSounds);
  EXPECT_NE(game_seams.SoundUpdateVolumes, game_seams_defaults.SoundUpdateVolumes);
  EXPECT_NE(game_seams.SoundPlayGameOverMusic, game_seams_defaults.SoundPlayGameOverMusic);
  EXPECT_NE(game_seams.SoundStopGameOverMusic, game_seams_defaults.SoundStopGameOverMusic);
  EXPECT_NE(game_seams.SaveGameToBeResumed, game_seams_defaults.SaveGameToBeResumed);
  EXPECT_NE(game_seams.SaveCurrentGameForUndo, game_seams_defaults.SaveCurrentGameForUndo);
  EXPECT_NE(game_seams.RestoreGameFromUndo, game_seams_defaults.RestoreGameFromUndo);
  EXPECT_NE(game_seams.SaveGameRemoveAnyCurrentSavedGame, game_seams_defaults.SaveGameRemoveAnyCurrentSavedGame);
  EXPECT_NE(game_seams.GameGetPlayerFileName, game_seams_defaults.GameGetPlayerFileName);
  EXPECT_NE(game_seams.ScoresExit, game_seams_defaults.ScoresExit);
  EXPECT_NE(game_seams.SplashSetup, game_seams_defaults.SplashSetup);
  EXPECT_NE(game_seams.SplashStart, game_seams_defaults.SplashStart);
  EXPECT_NE(game_seams.SplashCreateGraphics, game_seams_defaults.SplashCreateGraphics);
  EXPECT_NE(game_seams.SplashDestroyGraphics, game_seams_defaults.SplashDestroyGraphics);
  // The online score lists look countries up in the country table.
  EXPECT_EQ(ScoresHooksCountryNumFromCode("UK", 0), 223);
  EXPECT_EQ(ScoresHooksCountryNumFromCode("G2", 1), CountryGetCountryNumFromCode("G2", 1));
  EXPECT_EQ(ScoresHooksCountryNumFromCode("ZZ", 1), -1);
  // Their messages go to the toolkit's popups; only the platform letters
  // are still to be connected.
  std::vector<std::string> scores_defaults;
  ScoresHooksListDefaults(
      [](const char* name, void* out) { static_cast<std::vector<std::string>*>(out)->push_back(name); },
      &scores_defaults);
  EXPECT_TRUE(scores_defaults.empty());
  EXPECT_EQ(ScoresHooksCurrentPlatform(), 'L');
  EXPECT_EQ(ScoresHooksPlatformIsValid('S', 0), 0) << "'S' has an icon but is no platform";
  // The game flow, the play field's drawing, the frame and the effects:
  // every entry they connect.
  std::vector<std::string> left;
  GameSeamsListDefaults(
      [](const char* name, int issue, void* context) {
        if (issue == 21) static_cast<std::vector<std::string>*>(context)->push_back(name);
      },
      &left);
  EXPECT_TRUE(left.empty()) << left.front();
  // The splash, the platform letters, the sounds, the scores and the saved
  // games: every entry they connect (the splash's frame calls among them,
  // without which the menus never open).
  left.clear();
  GameSeamsListDefaults(
      [](const char* name, int issue, void* context) {
        if (issue == 24) static_cast<std::vector<std::string>*>(context)->push_back(name);
      },
      &left);
  std::string names;
  for (const std::string& name : left) names += name + " ";
  EXPECT_EQ(names, "");
  // The toolkit: the one root, its settings and input.
  EXPECT_EQ(GameGetMWin(), &mwin);
  EXPECT_EQ(game_seams.MWinGetFonts(&mwin), mwin.GetFonts());
  game_seams.MWinSetDisabledTextAlpha(&mwin, 0.3f);
  _MWinSettings settings;
  mwin.GetSettings(&settings);
  EXPECT_FLOAT_EQ(settings.disabled_text_alpha, 0.3f);
  EngInputParm p;
  p.i = 0;
  EXPECT_EQ(game_seams.MWinProcessInput(&mwin, 2, p, p), 0) << "a toolkit that is off takes no input";
  EXPECT_EQ(EngToolkitIsOn(GameGetMWin()), 0);
  // Its look, fonts and screens.
  EXPECT_EQ(game_seams.MWinPopupSetupTexturesAndFonts(&mwin, "Back1", "Back1", "Main", "Main", "Main", 1, 1, 1, 0.7f,
                                                      1.2f, 1.2f, 1, 1, 1, 0.7f, 1.4f, 1.4f, 1),
            1);
  EXPECT_STREQ(mwin.GetPopupState()->box_texbut, "Back1");
  EXPECT_FLOAT_EQ(mwin.GetPopupState()->title_text_scale[0], 1.4f);
  EXPECT_EQ(mwin.GetPopupState()->title_align, MWIN_TEXT_ALIGN_CENTRE);
  static EngFont font;  // borrowed by the one toolkit root for the run
  if (!mwin.GetFonts()->GetUserFont("SeamTest", 0)) {
    EXPECT_EQ(game_seams.MWinFontsAddUserFontPointer(mwin.GetFonts(), "SeamTest", &font), 1);
    EXPECT_EQ(mwin.GetFonts()->GetUserFont("SeamTest", 1), &font);
  }
  EXPECT_EQ(game_seams.MWinAreScreensOn(&mwin), 0);
  EXPECT_EQ(game_seams.MWinScreensSetupAllScreens(nullptr), 0) << "no screen set yet";
  game_seams.MWinScreensTick(nullptr);
  game_seams.MWinScreensRender(nullptr, 1);
  game_seams.MWinScreensRemoveAllScreens(nullptr);
  game_seams.MWinScreensReloadCurrentScreen(nullptr);
}

// ---- Start-up results ----------------------------------------------------------------------

TEST_F(GameProgram, StartUpResults) {
  enum Settings { NONE, NORMAL, FLAG_SET, OLDER_VERSION };
  enum Dialog { START, CLOSE };
  struct Case {
    const char* name;
    Settings settings;
    gametest::ResourceSet resources;
    Dialog dialog;
    char weekly_check;
    char result;
    int exit_code;
    int showings;
    bool init_failed;
    int memory_flag;  // -1: not checked
  };
  gametest::ResourceSet all;
  gametest::ResourceSet no_dialog_file;
  no_dialog_file.dialog = false;
  gametest::ResourceSet no_texts;
  no_texts.language = false;
  const Case cases[] = {
      {"first run", NONE, all, START, 0, 1, 99, 1, false, 0},
      {"normal run", NORMAL, all, START, 0, 1, 99, 0, false, 0},
      {"flag left set", FLAG_SET, all, START, 0, 1, 99, 1, false, 0},
      {"after a version change", OLDER_VERSION, all, START, 0, 1, 99, 1, false, 0},
      {"dialog closed", NONE, all, CLOSE, 0, 0, 0, 1, false, -1},
      {"dialog cannot be made", NONE, no_dialog_file, START, 0, 0, -1, 0, true, -1},
      {"updater took over", NORMAL, all, START, 1, 0, 0, 0, false, 1},
      {"no language texts", NORMAL, no_texts, START, 0, 0, -1, 0, true, -1},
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
    gametest::PrepareResources(resources, c.resources);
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
    MainExitAndDeleteMainProgram(0);
    EXPECT_EQ(main_program, nullptr);
    EXPECT_EQ(g_user, nullptr);
  }
}

// ---- The calls in their order --------------------------------------------------------------

int font_created_at_render_destroy = -1;
void RecordFontAtRenderDestroy() {
  seamrec::Note("RenderDestroyGraphics", "");
  font_created_at_render_destroy = ft_font.created;
}

TEST_F(GameProgram, CallsInOrderFromStartToExit) {
  NormalSettings();
  country_want_high_res_tex = -1;
  cc_border_y2 = 99;
  int exit_code = 0;
  ASSERT_EQ(CreateProgram(&exit_code), 1) << LogText();
  EXPECT_EQ(calls, (std::vector<std::string>{"UserInfoTakeOverLastPlayersOptions()"}));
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

  // The device's start: once.
  calls.clear();
  ASSERT_EQ(OpenWindowAndDevice(), 1) << LogText();
  EXPECT_EQ(Names(calls), Join({kDeviceStart, kCreate, kResized,
                                {"PuzzlesLoadAllPuzzles", "MWinScreensSetupAllScreens", "SoundInit"}, kResized,
                                {"SplashSetup", "SplashStart", "GameStartupEnterMenus"}}));
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      "MWinPopupSetupTexturesAndFonts(null,Back1,Back1,Main,Main,Main,1,1,1,0.7,1.2,1.2,1,1,1,0.7,"
                      "1.4,1.4,1)"),
            calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "MWinSetDisabledTextAlpha(null,0.3)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      "SplashSetup(Splash1.jpg,Splash2.jpg,Splash3.jpg,Splash4.jpg,NormalEffect.png,null,LogoMono.wav,"
                      "p,0,0,null,null,p,null,1)"),
            calls.end());
  EXPECT_EQ(ft_font.created, 1);
  EXPECT_EQ(eng_main_window->IsCursorShown(), 0) << "no menus: no pointer";
  EXPECT_EQ(mac_win_corner_tex.IsOk(), 0) << "the corner belongs to the menus";
  // The resolution lines, in order.
  int res1 = LogIndex("Res1: [Windowed: 1  W:640  H:480  B:32  AA:0]");
  int res2 = LogIndex("Res2: [Windowed: 1  W:640  H:480  B:32  AA:0]");
  int res3 = LogIndex("Res3: [Windowed: 1  W:640  H:480  B:32  AA:0]");
  EXPECT_GE(res1, 0) << LogText();
  EXPECT_LT(res1, res2);
  EXPECT_LT(res2, res3);

  // A full-screen toggle makes the graphics again and nothing else.
  game_seams.RenderDestroyGraphics = RecordFontAtRenderDestroy;
  calls.clear();
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  EXPECT_EQ(eng_main_window_windowed, 0);
  EXPECT_EQ(Names(calls), Join({kDestroy, kCreate, kResized, kResized}));
  EXPECT_EQ(font_created_at_render_destroy, 0) << "the font is destroyed with the graphics";
  EXPECT_EQ(ft_font.created, 1) << "and made again";

  // Exit.
  calls.clear();
  MainExitAndDeleteMainProgram(1);
  EXPECT_EQ(Names(calls), Join({kExit, kDestroy}));
  EXPECT_EQ(calls.front(), "GameSaveUser(1)");
  EXPECT_EQ(g_user, nullptr);
  EXPECT_EQ(main_program, nullptr);
  EXPECT_EQ(ft_font.created, 0);
  // Without a program there is nothing to do.
  calls.clear();
  MainExitAndDeleteMainProgram(1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameProgram, WithTheToolkitOnTheMenusGraphicsAndTheCornerAreMade) {
  const std::string flags = resources + "/" COUNTRY_FLAGS_FILE_512;
  gametest::CopyFile(std::string(QUOBE_RESOURCES_DIR) + "/" COUNTRY_FLAGS_FILE_512, flags);
  const std::string icons = resources + "/" PLATFORM_ATLAS_FILE;
  gametest::CopyFile(std::string(QUOBE_RESOURCES_DIR) + "/" PLATFORM_ATLAS_FILE, icons);
  PretendToolkitIsOn();
  StartNormally();
  EXPECT_EQ(eng_main_window->IsCursorShown(), 1);
  ASSERT_EQ(mac_win_corner_tex.IsOk(), 1);
  EXPECT_TRUE(CountryGetFlagsTexture()->IsOk()) << "the flags belong to the menus' graphics";

  // A resize while a popup is open closes it and reloads the screen.
  answers["MWinAreScreensOn"] = 1;
  popup_on = 1;
  GamePostResolutionChangeCB();
  EXPECT_EQ(Names(calls),
            (std::vector<std::string>{"RenderCreateGraphics", "BordersInitSizes", "LevelsResolutionChanged",
                                      "RenderResolutionChanged", "MWinAreScreensOn", "MWinPopupCloseCollection",
                                      "MWinScreensReloadCurrentScreen"}));

  // The corner: 14 window pixels in the lower right corner of the 640 x 480
  // window (its picture is opaque on and below the diagonal).
  ASSERT_EQ(eng_main_device->BeginRendering(), 1);
  eng_main_device->SetClearColour(0, 0, 0);
  eng_main_device->ClearScreenBuffer();
  eng_main_device->PrepareFor2DIfNeeded(1);
  eng_main_device->EnableBlendingType(0);
  mac_win_corner_tex.Draw();
  unsigned char inside[4] = {0}, diagonal_above[4] = {0}, outside[4] = {0};
  glFinish();
  glReadBuffer(GL_BACK);
  glReadPixels(638, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);          // (638, 478) from the top
  glReadPixels(627, 479 - 467, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, diagonal_above);  // (627, 467)
  glReadPixels(620, 479 - 470, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);  // left of the corner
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
  gametest::Remove(flags);
  gametest::Remove(icons);
}

TEST_F(GameProgram, GraphicsFailures) {
  struct Case {
    const char* name;
    bool font_file;
    bool toolkit_on;
    const char* failing;  // a seam answering 0, or null
    char device_made;
    const char* logged;
    bool menus_entered;
  };
  const Case cases[] = {
      {"font file missing", false, false, nullptr, 0, "QuobeMWinCreateFontApart() failed", false},
      {"play-field graphics", true, false, "QuobeCreateGraphics", 0, nullptr, false},
      {"menu graphics", true, true, "RenderCreateGraphics", 0, nullptr, false},
      {"menu graphics with the toolkit off", true, false, "RenderCreateGraphics", 1, nullptr, true},
      {"sounds", true, false, "SoundInit", 1, "Problem loading sounds", true},
      // A splash that starts enters the menus itself when it is done.
      {"splash started", true, false, nullptr, 1, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugResetForTests();
    gametest::ResourceSet set;
    set.font = c.font_file;
    gametest::PrepareResources(resources, set);
    answers.clear();
    if (c.failing) answers[c.failing] = 0;
    if (!c.menus_entered && c.device_made) answers["SplashStart"] = 1;
    if (c.toolkit_on) {
      PretendToolkitIsOn();
    } else {
      seamrec::pointers.clear();
      MWinInstallEngineHooks();
    }
    NormalSettings();
    int exit_code = 0;
    ASSERT_EQ(CreateProgram(&exit_code), 1);
    EXPECT_EQ(OpenWindowAndDevice(), c.device_made) << LogText();
    if (c.logged) {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
    }
    bool entered = std::find(calls.begin(), calls.end(), "GameStartupEnterMenus()") != calls.end();
    EXPECT_EQ(entered, c.menus_entered);
    MainExitAndDeleteMainProgram(0);
  }
}

// ---- Routing --------------------------------------------------------------------------------

TEST_F(GameProgram, TickAndRenderRouting) {
  StartNormally();
  // Toolkit off: the play tick and play drawing.
  EXPECT_EQ(eng_main_program->TickCB(), 1);
  eng_main_program->RenderCB();
  EXPECT_EQ(calls, (std::vector<std::string>{"GameTickMWinOffCB()", "GameRenderMWinOffCB()"}));

  // Toolkit on: the screens and the menus, the eight drawing steps in order.
  PretendToolkitIsOn();
  calls.clear();
  EXPECT_EQ(eng_main_program->TickCB(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"MWinScreensTick(p)", "GameTickMWinOnCB()"}));
  calls.clear();
  eng_main_program->RenderCB();
  EXPECT_EQ(calls, (std::vector<std::string>{"GameRenderMWinBackground()", "GameRenderMWinOnPreMWinCB()",
                                             "MWinScreensRender(p,0)", "MWinRenderMain(p)", "MWinScreensRender(p,1)",
                                             "GameRenderMWinOnPostMWinFullVpCB()", "MWinRenderPopups(p)",
                                             "MWinScreensRender(p,2)"}));

  // No device: no tick, nothing drawn; no window: the tick goes on idle.
  calls.clear();
  EngDevice* device = eng_main_device;
  eng_main_device = nullptr;
  EXPECT_EQ(eng_main_program->TickCB(), 0);
  eng_main_program->RenderCB();
  eng_main_device = device;
  EngWindow* window = eng_main_window;
  eng_main_window = nullptr;
  EXPECT_EQ(eng_main_program->TickCB(), 1);
  eng_main_window = window;
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameProgram, InputRouting) {
  StartNormally();
  struct Case {
    const char* name;
    bool toolkit_on;
    char consumed;  // the toolkit's answer
    EngDesktopInputType type;
    float x, y;  // a move's parameters
    int p1, p2;  // the others'
    std::vector<std::string> expect_calls;
    char expect_result;
  };
  answers["GameMousePressCB"] = 1;
  const Case cases[] = {
      {"move", false, 0, 1, 12.5f, 7.25f, 0, 0, {"MWinProcessInput", "GameMouseMoveCB(12.5,7.25)"}, 0},
      {"press", false, 0, 2, 0, 0, 1, 1, {"MWinProcessInput", "GameMousePressCB(1,1)"}, 1},
      {"release", false, 0, 2, 0, 0, 0, 0, {"MWinProcessInput", "GameMousePressCB(0,0)"}, 1},
      {"double click", false, 0, 3, 0, 0, 2, 1, {"MWinProcessInput", "GameMousePressCB(2,1)"}, 1},
      {"wheel", false, 0, 4, 0, 0, 1, 0, {"MWinProcessInput"}, 0},
      {"key down", false, 0, 5, 0, 0, 32, 0, {"MWinProcessInput"}, 0},
      {"key character", false, 0, 7, 0, 0, 97, 0, {"MWinProcessInput"}, 0},
      {"move, toolkit on, not taken", true, 0, 1, 3, 4, 0, 0, {"MWinProcessInput", "GameMouseMoveCB(3,4)"}, 0},
      {"move taken by the toolkit", true, 1, 1, 3, 4, 0, 0, {"MWinProcessInput"}, 1},
      {"press taken by the toolkit", true, 1, 2, 0, 0, 0, 1, {"MWinProcessInput"}, 1},
      {"double click taken by the toolkit", true, 1, 3, 0, 0, 0, 1, {"MWinProcessInput"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.toolkit_on) PretendToolkitIsOn();
    answers["MWinProcessInput"] = c.consumed;
    EngInputParm p1, p2;
    if (c.type == 1) {
      p1.f = c.x;
      p2.f = c.y;
    } else {
      p1.i = c.p1;
      p2.i = c.p2;
    }
    calls.clear();
    EXPECT_EQ(eng_main_program->InputCB(c.type, p1, p2), c.expect_result);
    ASSERT_EQ(calls.size(), c.expect_calls.size());
    EXPECT_EQ(calls[0], "MWinProcessInput(" + std::string(c.toolkit_on ? "p" : "null") + "," +
                            std::to_string(c.type) + "," + std::to_string(p1.i) + "," + std::to_string(p2.i) + ")");
    for (size_t i = 1; i < calls.size(); i++) EXPECT_EQ(calls[i], c.expect_calls[i]);
  }
  // Without a window nothing is routed.
  calls.clear();
  EngWindow* window = eng_main_window;
  eng_main_window = nullptr;
  EngInputParm p;
  p.i = 0;
  EXPECT_EQ(eng_main_program->InputCB(2, p, p), 0);
  eng_main_window = window;
  EXPECT_TRUE(calls.empty());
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

}  // namespace
