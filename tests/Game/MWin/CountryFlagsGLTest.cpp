// The flags that the menus draw by a country code, in the game's program
// object on a real window under X: a screen that stands still draws its
// frames without noting an unknown code again and again. A code the
// country table does not know ("??", the country of a player made where
// the locale names none) is noted at most once, when the screen starts or
// its rows are filled; a known code draws its flag and notes nothing, and
// "UK" draws the flag of "GB".
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Country.h"
#include "Effects.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "Game.h"
#include "GameSeams.h"
#include "GameTestSupport.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "MainCC.h"
#include "MainCollectionController.h"
#include "ProgramRestart.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "ResolutionDialog_LINUX.h"
#include "Scores.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"
#include "Splash.h"
#include "TestLog.h"
#include "User.h"
#include "UserInfo.h"
#include "UserLoadCollectionController.h"
#include "UserScreens.h"
#include "UsersCollectionController.h"

namespace {

using testsupport::LogCount;
using testsupport::LogText;

// The note of a code that the country table does not know.
const char kNotFound[] = "not found.";
// The frames a still screen is drawn for.
const int kFrames = 100;

void StartDialog(ResDialogDriver& driver, void*) { driver.Click("startGameButton"); }
char NoCheck(EngMiscDate*, UpdaterProgramName, float, UpdaterProgramType) { return 0; }
char NoUpdate(UpdaterProgramName, float, UpdaterProgramType) { return 0; }

// A window rectangle, y from the top.
struct Rect {
  int x, y, w, h;
};

class CountryFlags : public ::testing::Test {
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
    // The build's resources beside this program, less the agreement (whose
    // dialog would wait for a player); settings that need no dialog.
    const std::string resources = testsupport::ThisProgramDir() + "/Resources";
    gametest::LinkBuiltResources(resources);
    gametest::Remove(resources + "/LicenseWebDaro.txt");
    testsupport::RemoveTree(gametest::DataFolder());
    gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(0, 2.42f, true));
    ResolutionDialogSetTestDriver(StartDialog, nullptr);
    ResolutionUpdaterHooks hooks = {};
    hooks.weekly_version_check = NoCheck;
    hooks.updater = NoUpdate;
    ResolutionInstallUpdaterHooks(&hooks);
    MWinInstallEngineHooks();

    MainResetSettingsSetupForTests();
    MainSetupMainSettings();
    int exit_code = 99;
    ASSERT_EQ(MainCreateAndInitMainProgram(nullptr, 0, nullptr, &exit_code), 1) << LogText();
    ASSERT_EQ(EngMainCreateMainWindow(), 1) << LogText();
    if (eng_platform_hooks.main_window_created) {
      ASSERT_EQ(eng_platform_hooks.main_window_created(), 1);
    }
    ASSERT_GT(EngMainCreateMainGraphicsDevice(), 0) << LogText();
    // The menus after the splash, faded in; their background still.
    if (SplashIsOn()) SplashEnd();
    ASSERT_EQ(screens.GetCurrentScreen(), static_cast<euint>(USERS_SCREEN_ID));
    for (int i = 0; i < 300 && g_menus_fading; i++) Frame();
    ASSERT_EQ(g_menus_fading, 0);
    options.menu_effects = 0;
    effects.StopMenuEffects();
  }
  void TearDown() override {
    gametest::ExitProgram();
    GameSeamsResetAll();
    OnlineSettingsSet(nullptr);
    ResolutionInstallUpdaterHooks(nullptr);
    ResolutionDialogSetTestDriver(nullptr, nullptr);
    if (installed) EngPlatformUninstall_LINUX();
  }

  // One frame of the program: its tick a sixtieth of a second on, then its
  // drawing.
  static void Frame() {
    eng_main_current_time = eng_main_current_time.load() + 1.0 / 60.0;
    eng_main_program->TickCB();
    eng_main_program->RenderCB();
  }

  // A player's file, as a new player's is saved.
  static void SavePlayer(const char* name, const char* country) {
    UserClass u(nullptr, nullptr, 0);
    ASSERT_EQ(u.CreateNewUser(name, country), 1);
    ASSERT_EQ(u.Save(1), 1);
  }

  // The back buffer in a rectangle, RGB.
  static std::vector<unsigned char> Pixels(const Rect& r) {
    std::vector<unsigned char> px(static_cast<size_t>(r.w) * r.h * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(r.x, eng_main_window_height - r.y - r.h, r.w, r.h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  // The largest difference of one colour channel.
  static int Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
  }
  // The flag's rectangle beside a control's area (inside its right edge,
  // or just outside it), a pixel in from each side.
  static Rect FlagRect(const MWinArea& area, char outside) {
    Dimension flag;
    EXPECT_EQ(CountryGetFlagAreaBesideButton(&area, outside, &flag), 1);
    return {static_cast<int>(flag.x) + 1, static_cast<int>(flag.y) + 1, static_cast<int>(flag.width) - 2,
            static_cast<int>(flag.height) - 2};
  }

  bool installed = false;
};

// The start screen's Continue with the last player's flag beside it, and
// the load-player list with the player's flag in its row: each screen is
// started anew for each code of the player's file (coming from the other
// screen) and drawn for a hundred frames.
TEST_F(CountryFlags, AStillPlayerScreenNotesAnUnknownCountryAtMostOnce) {
  struct Screen {
    const char* what;
    euint id;
    euint from;
    // Where the flag is drawn on that screen.
    Rect (*flag)();
  };
  const Screen screens_drawn[] = {
      {"start screen", USERS_SCREEN_ID, USER_LOAD_SCREEN_ID,
       [] {
         EXPECT_TRUE(mwinUsersMainWinContinueButton && mwinUsersMainWinContinueButton->IsVisible())
             << "Continue is shown";
         return mwinUsersMainWinContinueButton ? FlagRect(*mwinUsersMainWinContinueButton->GetOrigArea(), 1)
                                               : Rect{0, 0, 1, 1};
       }},
      {"load-player list", USER_LOAD_SCREEN_ID, USERS_SCREEN_ID,
       [] {
         MWinArea row = {};
         EXPECT_TRUE(mwinUserLoadMainWinPanelButton &&
                     mwinUserLoadMainWinPanelButton->PanelGetNthDisplayedItemsDimension(0, &row))
             << "the player's row";
         return FlagRect(row, 0);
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
  EngSafeStrcpy(resolution.last_player_name, "Ann", sizeof(resolution.last_player_name));
  for (const Screen& s : screens_drawn) {
    SCOPED_TRACE(s.what);
    std::vector<std::vector<unsigned char>> flag;
    for (const Code& c : codes) {
      SCOPED_TRACE(c.code);
      SavePlayer("Ann", c.code);
      screens.GotoScreen(s.from, nullptr);
      Frame();
      DebugClearLog(0);
      screens.GotoScreen(s.id, nullptr);
      ASSERT_EQ(screens.GetCurrentScreen(), s.id);
      Frame();
      const int first = LogCount(kNotFound);
      for (int i = 1; i < kFrames; i++) Frame();
      EXPECT_LE(LogCount(kNotFound), c.most_notes);
      EXPECT_EQ(LogCount(kNotFound), first) << "noted after the first frame";
      flag.push_back(Pixels(s.flag()));
    }
    // Nothing for the unknown codes, the flag of "GB" for "GB" and "UK".
    EXPECT_LE(Difference(flag[0], flag[1]), 12) << "the unknown codes draw alike";
    EXPECT_GT(Difference(flag[0], flag[2]), 40) << "the known code's flag";
    EXPECT_LE(Difference(flag[2], flag[3]), 12) << "UK is drawn as GB";
  }
}

// The score box's online rows: a code from the score server that the
// country table does not know is noted once when the rows are filled (the
// row is not kept), and the frames after it note nothing.
TEST_F(CountryFlags, TheScoreBoxNotesAnUnknownCountryOfTheServerOnce) {
  options.chosen_type = GT_ARCADE;
  options.online_scores = 1;
  // The online list is there in a build with a score server (nothing
  // answers there: the list below is given as its reply).
  scorestest::UseScoreServer(scorestest::RefusingScoreServer());
  screens.GotoScreen('MAIN', nullptr);
  ASSERT_EQ(screens.GetCurrentScreen(), static_cast<euint>('MAIN'));
  for (int i = 0; i < 30; i++) Frame();
  ASSERT_NE(s_scores_main, nullptr);
  DebugClearLog(0);
  const std::string reply = scorestest::ListReply({scorestest::Entry(900, "ANN", "GB", 1, "-", 2026, 5, 3, 'L'),
                                                   scorestest::Entry(800, "BOB", "??", 2, "-", 2026, 5, 4, 'L'),
                                                   scorestest::Entry(700, "CY", "UK", 3, "-", 2026, 5, 5, 'L')});
  ASSERT_EQ(s_scores_main->TakeReply(reply.c_str(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr), 1);
  MainSetupScores(0);
  for (int i = 0; i < kFrames; i++) Frame();
  EXPECT_EQ(ScoresGetNumOnlineScores(), 2);
  EXPECT_EQ(LogCount(kNotFound), 1) << LogText();
}

}  // namespace
