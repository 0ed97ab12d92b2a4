/*
 * Builds and takes down the state that each play-side test runs in. SetUp fills the global seam
 * table in layers, puts the shared player, options, clock and turret globals at known values, then
 * starts a level and empties the recorder last, so that a test finds just the calls made after
 * set-up. A test may then open a window whose cursor callbacks append to the shared event list.
 * TearDown takes away window, menus and hooks before it removes the data folder.
 */
#include "GameSideFixture.h"

#include <cstring>

#include "Borders.h"
#include "Effects.h"
#include "EngMain.h"
#include "EngToolkitHooks.h"
#include "Game.h"
#include "HeadlessLook.h"
#include "MWin.h"
#include "Main.h"
#include "Modules.h"
#include "OnlineSettings.h"
#include "Program.h"
#include "QuietSounds.h"
#include "QuobeScreens.h"
#include "Scores.h"
#include "Sound.h"
#include "User.h"
#include "PrefFolder.h"
#include "Quobe.h"
#include "Render.h"
#include "Resolution.h"
#include "Tick.h"
#include "UserInfo.h"

std::vector<std::string> game_side_cursor_events;

namespace {

void RecordShow(EngWindow*, char show) { game_side_cursor_events.push_back(show ? "show" : "hide"); }
void RecordWarp(EngWindow*, int x, int y) {
  game_side_cursor_events.push_back("warp " + std::to_string(x) + "," + std::to_string(y));
}

}  // namespace

void GameSideTest::SetUp() {
  OwnLogTest::SetUp();
  // A data folder of this test's own, under the test program's data home.
  static int serial = 0;
  // The counter lasts as long as the process, so the first test gets GameSide1 and the next
  // GameSide2, and no two tests of one run share a folder name.
  std::string name = "GameSide" + std::to_string(++serial);
  PrefFolderSetup(name.c_str(), 0, nullptr, 1);
  data_folder_ = PrefFolderGetMainFolder();
  ResolutionResetModuleForTests();
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "", "Resolution", "",
                        nullptr, nullptr, 1, 2);

  // The order matters: the reset drops what an earlier test installed, the recorder goes in next,
  // and the real installers follow so that their entries replace the recorder's.
  GameSeamsResetAll();
  seamrec::Reset();
  seamrec::Install();
  GameInstallSeams();
  BordersInstallSeams();
  RenderInstallSeams();
  QuobeRenderInstallSeams();
  EffectsInstallSeams();
  game_seams.GameGetMWin = GameGetMWin;
  game_side_cursor_events.clear();
  MWinInstallEngineHooks();
  quietsound::Install();
  // No score server: the online lists come from the data folder's caches.
  OnlineSettings offline = OnlineSettingsFromBuild();
  offline.score_base[0] = 0;
  OnlineSettingsSet(&offline);
  resolution.sounds_on = 1;
  resolution.music_on = 1;

  // The player module as the game sets it up, and the screen map.
  UserModule user_module;
  memset(&user_module, 0, sizeof(user_module));
  user_module.file_mode = 0;
  ModulesSetup(&user_module, GameGetModulesItemFilenameCB);
  // The player object is made once and kept for later tests, so it is unloaded each time.
  if (!g_user) g_user = new UserClass(nullptr, "Quobe", 1);
  g_user->Unload();
  gametest::SetUpGameLookOnce();
  ASSERT_EQ(screens.SetupAllScreens(), 1) << testsupport::LogText();

  UserInfoSetDefaultOptions(&options);
  eng_main_window_x_widescreen_ratio = 1.0f;
  eng_main_window_width = 640;
  eng_main_window_height = 480;
  eng_main_window_windowed = 1;
  memset(eng_key_down, 0, sizeof(eng_key_down));
  SetTime(100.0);
  SetFrameTime(1.0f / 60.0f);
  tick_in_loop = 0;
  game_type = GT_STRATEGIC;
  options.chosen_type = GT_STRATEGIC;
  play_game_type = PLAY_STEPWISE;
  game_over = 0;
  score = 0;
  lives = 0;
  level = 0;
  turret_zrot = 0.0f;
  turret_ball_exploding_ball_effects_num = -1;
  turret_ball_wildcard_ball_effects_num = -1;
  g_last_x_cursor_pos = -1000.0f;
  effects.InitVars();
  b_col = {1.0f, 1.0f, 1.0f};
  b_need_to_change_cols = 0;
  // No fade, full brightness, and the game not in play.
  g_menus_fading = 0;
  g_menus_cur_fade_level = 1.0f;
  GameEnterMenus(GAME_SCREEN_NONE, nullptr, 1);
  effects.StopMenuEffects();
  StartLevel(7, 6, 5);
  seamrec::calls.clear();
}

void GameSideTest::TearDown() {
  if (window_) {
    // OpenWindow set this flag by hand with no platform window behind it, so it is cleared before
    // the window object is destroyed.
    window_->SetPlatformWindowCreated(0);
    window_.reset();
  }
  EngWindowBackend none = {};
  EngWindowInstallBackend(&none);
  eng_main_window = nullptr;
  EndMenus();
  screens.RemoveAllScreens();
  ScoresExit();
  quietsound::Remove();
  OnlineSettingsSet(nullptr);
  effects.InitVars();
  GameSeamsResetAll();
  seamrec::Reset();
  testsupport::RemoveTree(data_folder_);
  OwnLogTest::TearDown();
}

void GameSideTest::StartLevel(int playable_width, int rows, int colours, unsigned seed) {
  l_grid_w = playable_width;
  l_num_rows = rows;
  l_num_ball_types = colours;
  game_seed = seed;
  // The grid is two columns wider than the playable part: a width of 7 gives 9.
  grid_w = playable_width + 2;
  grid_h = QUOBE_MAX_GRID_H;
  QuobeSetupBallTypes();
  QuobeInitGrid();
  TickNewLevelOrGameLoaded();
  grid_scale = 1.0f;
}

void GameSideTest::ReadyTurret() {
  turret_ball_type = 0;
  turret_ball_scale = 1.0f;
  QuobeSetTurretRot(0.0f, 0, 0);
}

void GameSideTest::SetTime(double seconds) { eng_main_current_time = seconds; }

// Despite the variables' names the value is the length of a frame in seconds, and the engine's and
// the game's copies are kept equal.
void GameSideTest::SetFrameTime(float seconds) {
  eng_main_frames_per_second = seconds;
  game_frames_per_second = seconds;
}

void GameSideTest::StartMenus(euint id) { screens.StartScreen(id, -1); }

// Each part is asked first, so this may be called with the menus already off, as TearDown may do.
void GameSideTest::EndMenus() {
  if (screens.AreScreensOn()) screens.End(-1);
  if (mwin.IsOn()) mwin.Shutdown();
}

char GameSideTest::ToolkitOn() { return EngToolkitIsOn(&mwin); }

void GameSideTest::OpenWindow(int width, int height, char windowed) {
  EngWindowBackend backend = {};
  backend.set_cursor_pos = RecordWarp;
  backend.show_cursor = RecordShow;
  EngWindowInstallBackend(&backend);
  // The backend is installed before the window is made. The fixture owns the window; the engine's
  // global only borrows the pointer, so TearDown nulls it.
  window_.reset(new EngWindow(nullptr, "GameSide"));
  window_->SetPlatformWindowCreated(1);
  eng_main_window = window_.get();
  eng_main_window_width = width;
  eng_main_window_height = height;
  eng_main_window_windowed = windowed;
}
