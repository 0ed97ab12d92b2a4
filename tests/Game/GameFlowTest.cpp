// The game flow between menus and play on a manual clock, on the game's own
// screen map: the fade's timing and callbacks, what entering and leaving
// the menus do, input during a fade, the ticks' routing, and saving the
// player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Effects.h"
#include "EngKeys.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "Game.h"
#include "GameSideFixture.h"
#include "Levels.h"
#include "MWin.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "Main.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Program.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "SaveGame.h"
#include "Scores.h"
#include "ScoresInGameScores.h"
#include "ScoresMain.h"
#include "Sound.h"
#include "Splash.h"
#include "TestSupport.h"
#include "Tick.h"
#include "User.h"
#include "UserInfo.h"

namespace {

using seamrec::Count;
using seamrec::Index;
using testsupport::LogHas;
using testsupport::LogText;

const float kDt = 1.0f / 60.0f;

// The callbacks given to the flow, and what the menus were at each.
struct Seen {
  euint screen;
  char menus_on;
};
std::vector<Seen> callbacks;
void FirstCallback() { callbacks.push_back({screens.GetCurrentScreen(), screens.AreScreensOn()}); }

// The game sounds that a stop ends, all on.
void GameSoundsOn() {
  sound_rolling_on = 1;
  arcade_roll_sound_on = 1;
  strategic_roll_sound_on = 1;
}
bool GameSoundsOff() { return !sound_rolling_on && !arcade_roll_sound_on && !strategic_roll_sound_on; }

class GameFlow : public GameSideTest {
 protected:
  void SetUp() override {
    GameSideTest::SetUp();
    callbacks.clear();
  }
  // Ticks one frame of `dt` with the play tick (toolkit off) or the menus'
  // tick.
  void Tick(bool play, float dt = kDt) {
    SetTime(eng_main_current_time.load() + dt);
    if (play) {
      GameTickMWinOffCB();
    } else {
      GameTickMWinOnCB();
    }
  }
  // Ticks until the fade is black; the seconds it took.
  double TicksToBlack(bool play) {
    double start = eng_main_current_time.load();
    for (int i = 0; i < 600 && g_menus_fading_dir == 1; i++) Tick(play);
    return eng_main_current_time.load() - start;
  }
  double TicksToEndOfFade(bool play) {
    double start = eng_main_current_time.load();
    for (int i = 0; i < 600 && g_menus_fading; i++) Tick(play);
    return eng_main_current_time.load() - start;
  }
};

// ---- The fade ------------------------------------------------------------------------------

TEST_F(GameFlow, EnteringFadesToBlackInAboutSixTenthsThenBackInAboutASecond) {
  GameSoundsOn();
  GameEnterMenus('PAUS', FirstCallback, 0);
  EXPECT_EQ(GameIsGameEnteringMenus(), 1);
  EXPECT_EQ(GameIsGameEnteringOrLeavingMenus(), 1);
  // Nothing but the sounds changes at once.
  EXPECT_TRUE(GameSoundsOff());
  EXPECT_EQ(screens.AreScreensOn(), 0);

  // Half way: half as bright, the menus not yet on.
  for (int i = 0; i < 18; i++) Tick(true);
  EXPECT_NEAR(g_menus_cur_fade_level, 0.5f, 0.01f);
  EXPECT_EQ(screens.AreScreensOn(), 0);

  double to_black = 0.3 + TicksToBlack(true);
  EXPECT_GE(to_black, 0.6 - 1e-6);
  EXPECT_LE(to_black, 0.6 + kDt + 1e-6);
  EXPECT_EQ(g_menus_cur_fade_level, 0.0f);
  // At black: the screen starts, then the caller's callback runs, once.
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].screen, static_cast<euint>('PAUS'));
  EXPECT_EQ(callbacks[0].menus_on, 1);
  EXPECT_EQ(ToolkitOn(), 1);
  EXPECT_EQ(GameIsGameEnteringMenus(), 0);
  EXPECT_EQ(GameIsGameEnteringOrLeavingMenus(), 1);

  double to_full = TicksToEndOfFade(false);
  EXPECT_GE(to_full, 1.0 - 1e-6);
  EXPECT_LE(to_full, 1.0 + kDt + 1e-6);
  EXPECT_EQ(g_menus_cur_fade_level, 1.0f);
  EXPECT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('PAUS'));
}

TEST_F(GameFlow, AtOnceEntersAndLeavesWithoutAFade) {
  GameEnterMenus('MAIN', FirstCallback, 1);
  EXPECT_EQ(g_menus_fading, 0);
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].screen, static_cast<euint>('MAIN'));
  EXPECT_EQ(callbacks[0].menus_on, 1);
  GameLeaveMenus(FirstCallback, 1);
  EXPECT_EQ(g_menus_fading, 0);
  ASSERT_EQ(callbacks.size(), 2u);
  EXPECT_EQ(callbacks[1].menus_on, 0) << "the screens end before the callback";
  EXPECT_EQ(ToolkitOn(), 0);
}

// A saved game taken up while the menus show (from a screen's start) must
// change the screens over: starting them again only renamed the current
// screen and left the old one showing.
TEST_F(GameFlow, EnteringWhileTheMenusShowChangesTheScreenOver) {
  StartMenus('MAIN');
  ASSERT_EQ(screens.GetCurrentScreen(), static_cast<euint>('MAIN'));
  const MWinCollection* title = mwin.GetDesktop()->GetFirstCollection();
  ASSERT_NE(title, nullptr);
  GameEnterMenus('PAUS', nullptr, 1);
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('PAUS'));
  // One collection shows, and it is not the title menu's.
  const MWinCollection* shown = mwin.GetDesktop()->GetFirstCollection();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetNext(), nullptr);
  EXPECT_NE(shown, title);
}

TEST_F(GameFlow, NoPressAndNoSpaceLaunchesWhileFadingInEitherHalf) {
  GameEnterMenus('PAUS', nullptr, 0);
  int halves_seen[2] = {0, 0};
  while (g_menus_fading) {
    ReadyTurret();
    EXPECT_EQ(GameMousePressCB(0, 1), 0);
    eng_key_down[' '] = 2;
    Tick(true);
    ASSERT_EQ(num_moving_balls, 0) << "fading " << (g_menus_fading_dir ? "out" : "in");
    halves_seen[g_menus_fading_dir ? 0 : 1]++;
    // Play goes on under the fade in this test: the menus stay off.
    EndMenus();
  }
  EXPECT_GT(halves_seen[0], 10);
  EXPECT_GT(halves_seen[1], 10);
  // The key still held once the fade is over launches.
  ReadyTurret();
  Tick(true);
  EXPECT_EQ(num_moving_balls, 1);
  EXPECT_EQ(eng_key_down[' '], 0) << "the key is taken";
  // A click launches too.
  num_moving_balls = 0;
  ReadyTurret();
  GameMousePressCB(0, 1);
  EXPECT_EQ(num_moving_balls, 1);
}

TEST_F(GameFlow, StartUpStartsTheRegistryOnceAndFadesInFromBlack) {
  options.menu_music_volume = 7;
  g_menus_cur_fade_level = 0.0f;  // after the splash
  GameSoundsOn();
  GameStartupEnterMenus();
  // The registry's start screen, the menus' song, no game sound.
  EXPECT_EQ(ToolkitOn(), 1);
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('uUSR'));
  EXPECT_EQ(s_game_music_on, 1);
  EXPECT_EQ(s_game_music_desired_vol, SoundGetMappedMusicVolume(7));
  EXPECT_TRUE(GameSoundsOff());
  EXPECT_LT(TicksToBlack(false), 2.5 * kDt) << "already black";
  double to_full = TicksToEndOfFade(false);
  EXPECT_NEAR(to_full, 1.0, kDt + 1e-6);
  // The black point starts no screen of its own.
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('uUSR'));
  EXPECT_EQ(g_enter_menus_screen_num, GAME_SCREEN_NONE);
  EXPECT_TRUE(effects.menu->IsActive());
}

// ---- Entering and leaving -----------------------------------------------------------------

TEST_F(GameFlow, EnteringStartsTheScreenTheMenuEffectsAndMusicAndShowsTheCursor) {
  OpenWindow(800, 600, 1);
  window_->TurnOffCursor();  // as during play
  game_side_cursor_events.clear();
  options.menu_effects = 2;
  options.menu_music_volume = 6;
  int glow = effects.StartExplosionBall(&turret_ball_pos);
  ASSERT_GE(glow, 0);
  GameEnterMenus('PAUS', nullptr, 1);
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('PAUS'));
  EXPECT_EQ(ToolkitOn(), 1);
  EXPECT_EQ(s_game_music_desired_vol, SoundGetMappedMusicVolume(6));
  EXPECT_TRUE(effects.menu->IsActive());
  EXPECT_EQ(effects.menu->GetPercentage(), 66);
  EXPECT_FALSE(effects.explosion_balls[glow]->IsActive()) << "the balls' effects stop";
  EXPECT_EQ(game_side_cursor_events, (std::vector<std::string>{"warp 400,300", "show"}));

  // Menu effects off: none starts.
  effects.StopMenuEffects();
  options.menu_effects = 0;
  GameEnterMenus(GAME_SCREEN_NONE, nullptr, 1);
  EXPECT_FALSE(effects.menu->IsActive());
}

TEST_F(GameFlow, LeavingEndsTheScreensAndSetsThePlaceUp) {
  StartMenus('SLCT');
  ASSERT_EQ(ToolkitOn(), 1);
  OpenWindow(800, 600, 1);
  window_->TurnOnCursor();
  game_side_cursor_events.clear();
  ScoresExit();
  s_scores_main = new ScoresMain();  // an online list of the title menu
  options.chosen_type = GT_STRATEGIC;
  options.difficulty[GT_STRATEGIC] = 2;
  options.online_position = 1;
  options.menu_music_volume = 8;
  options.play_music_volume = 3;
  SoundUpdateGameMusicVolume(8);
  effects.StartMenuEffects();
  g_last_x_cursor_pos = 55.0f;
  g_menus_cur_fade_level = 1.0f;

  GameLeaveMenus(FirstCallback, 0);
  while (g_menus_fading && g_menus_fading_dir) Tick(false);
  EXPECT_EQ(g_last_x_cursor_pos, -1000.0f);
  EXPECT_FALSE(effects.menu->IsActive());
  EXPECT_EQ(game_side_cursor_events, (std::vector<std::string>{"hide", "warp 400,300"}));
  // The screens end and the toolkit with them, the play song's volume,
  // then the caller's callback.
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0].menus_on, 0);
  EXPECT_EQ(ToolkitOn(), 0);
  EXPECT_EQ(s_game_music_desired_vol, SoundGetMappedMusicVolume(3));
  // The title menu's online list goes; the place is set up afresh, its
  // first calculation a second after the fade's black point.
  EXPECT_EQ(s_scores_main, nullptr);
  ASSERT_NE(b_in_game_scores, nullptr);
  EXPECT_EQ(b_in_game_scores->IsSetup(), 1);
  EXPECT_TRUE(b_in_game_scores->GetMergedEntries().empty());
  EXPECT_EQ(b_in_game_scores->GetPlace(), SCORES_IN_GAME_PLACE_UNKNOWN);
  EXPECT_EQ(b_in_game_scores->IsDue(), 0);
  EXPECT_DOUBLE_EQ(b_in_game_scores->GetUpdateTime(), eng_main_current_time.load() + 1.0);
  EXPECT_EQ(b_show_scores_place, 0);
  // It follows the list of the chosen game type and difficulty.
  QuobeGetPlaceInOnlineScoresList(0, 0);
  const ScoresMain* list = b_in_game_scores->GetCurrentList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSet(), ScoresGetSetNum(GT_STRATEGIC, 2));
  EXPECT_EQ(list->GetRange(), SCORES_RANGE_YEAR);
}

TEST_F(GameFlow, BeforeAnyGameThereIsNoPlace) {
  b_in_game_scores = nullptr;
  b_show_scores_place = 0;
  QuobeScoresTick();
  QuobeGetPlaceInOnlineScoresList(0, 0);
  EXPECT_EQ(b_show_scores_place, 0);
  GameLeaveMenus(nullptr, 1);
  EXPECT_NE(b_in_game_scores, nullptr) << "a game has a place";
}

// ---- The ticks --------------------------------------------------------------------------------

TEST_F(GameFlow, PlayTickRouting) {
  options.play_music_volume = 5;
  SoundUpdateGameMusicVolume(5);
  // Play: the play tick (its level machine runs: a lost life's message
  // moves up), then the music fade.
  level_stage = LEVEL_STAGE_LIFE_LOST;
  l_ypos = 30.0f;
  float volume = s_game_music_current_vol;
  seamrec::calls.clear();
  GameTickMWinOffCB();
  EXPECT_LT(l_ypos, 30.0f);
  EXPECT_GT(s_game_music_current_vol, volume);
  // The editor: its own tick in place of the play tick, then the music fade.
  cp_creating_puzzle = 1;
  cp_mode = 0;
  cp_cur_x = 1;
  eng_key_down[ENG_KEY_RIGHT] = 2;
  volume = s_game_music_current_vol;
  const float message_at = l_ypos;
  seamrec::calls.clear();
  GameTickMWinOffCB();
  EXPECT_EQ(l_ypos, message_at) << "no play tick";
  EXPECT_EQ(cp_cur_x, 2) << "the editor's cursor moved";
  EXPECT_GT(s_game_music_current_vol, volume);
  cp_creating_puzzle = 0;
  level_stage = LEVEL_STAGE_PLAYING;
}

TEST_F(GameFlow, TheEffectsTickInTheirMode) {
  options.menu_effects = 3;
  effects.StartMenuEffects();
  options.game_effects = 3;
  effects.DoGameOver(0.0f, 0.0f, 0.0f);
  options.menu_music_volume = 5;
  SoundUpdateGameMusicVolume(5);
  float menu_time = effects.menu->GetEffectTime();
  float game_over_time = effects.game_over->GetEffectTime();
  float volume = s_game_music_current_vol;
  GameTickMWinOnCB();
  EXPECT_GT(effects.menu->GetEffectTime(), menu_time);
  EXPECT_EQ(effects.game_over->GetEffectTime(), game_over_time);
  EXPECT_GT(s_game_music_current_vol, volume) << "the music fades on in the menus";
  volume = s_game_music_current_vol;
  GameTickMWinOffCB();
  EXPECT_GT(effects.game_over->GetEffectTime(), game_over_time);
  EXPECT_GT(s_game_music_current_vol, volume) << "and in play";
}

// ---- Saving the player ------------------------------------------------------------------------

class GameSaving : public GameFlow {
 protected:
  void SetUp() override {
    GameFlow::SetUp();
    UserModule module = {};
    module.file_mode = 0;
    ModulesSetup(&module, nullptr);
    delete g_user;
    g_user = new UserClass(nullptr, "Quobe", 1);
    ASSERT_EQ(g_user->CreateNewUser("ANNA", "FR"), 1);
    user_file_ = std::string(PrefFolderGetSubFolder("Users", 1)) + "/ANNA.usr";
    settings_file_ = std::string(data_folder_) + "/Resolution.dat";
    game_seams.GameGetPlayerFileName = GameGetPlayerFileName;
  }
  // The player's saved game of the current type.
  static std::string SavedGameFile() {
    char ending[32], path[USER_PATH_SIZE];
    if (!SaveGameGetFileEnding(game_type, 0, ending, sizeof(ending)) || !UserGetUserFileName("ANNA", path, ending))
      return "";
    return path;
  }
  void TearDown() override {
    delete g_user;
    g_user = nullptr;
    GameFlow::TearDown();
  }
  std::string user_file_, settings_file_;
};

TEST_F(GameSaving, AGameIsSavedOnlyWhileReallyPlayed) {
  struct Case {
    const char* name;
    bool in_play;
    char toolkit_on;
    EngUInt8* state;  // a state of the editor or the splash that is on, or null
    GameType chosen;
    bool game_saved;
  };
  EngUInt8 splash_on = 0;
  const Case cases[] = {
      {"playing", true, 0, nullptr, GT_STRATEGIC, true},
      {"in the menus", true, 1, nullptr, GT_STRATEGIC, false},
      {"before any game", false, 0, nullptr, GT_STRATEGIC, false},
      {"in the editor", true, 0, &cp_creating_puzzle, GT_STRATEGIC, false},
      {"in a test run", true, 0, &cp_testing_mode, GT_STRATEGIC, false},
      {"during the splash", true, 0, &splash_on, GT_STRATEGIC, false},
      {"another type chosen", true, 0, nullptr, GT_ARCADE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(user_file_.c_str());
    GameEnterMenus(GAME_SCREEN_NONE, nullptr, 1);
    if (c.in_play) GameLeaveMenus(nullptr, 1);
    if (c.toolkit_on) StartMenus('PAUS');
    if (c.state) *c.state = 1;
    splash_is_on = static_cast<char>(splash_on);
    options.chosen_type = c.chosen;
    const std::string saved_game = SavedGameFile();
    ASSERT_FALSE(saved_game.empty());
    unlink(saved_game.c_str());
    GameSaveUser(1);
    EXPECT_EQ(testsupport::FileExists(saved_game), c.game_saved) << "the game in play is kept";
    EXPECT_TRUE(testsupport::FileExists(user_file_)) << "the player is saved all the same";
    EXPECT_EQ(GameIsGameBeingPlayed(), c.game_saved ? 1 : 0);
    if (c.state) *c.state = 0;
    splash_is_on = 0;
    EndMenus();
  }
}

TEST_F(GameSaving, ThePlayersOptionsGoIntoTheFile) {
  options.sensitivity = 7;
  GameSaveUser(1);
  UserClass reader(nullptr, nullptr, 0);
  ASSERT_EQ(reader.LoadUser("ANNA", 0, nullptr, nullptr), 1) << LogText();
  EXPECT_EQ(reader.GetInfo()->options.sensitivity, 7);
}

TEST_F(GameSaving, WithoutAPlayerItComplainsAndStillSavesTheSettings) {
  struct Case {
    const char* name;
    bool object;
    char complain;
    const char* note;
  };
  const Case cases[] = {
      {"no object", false, 1, "No user."},
      {"not loaded", true, 1, "User is not loaded."},
      {"not loaded, quiet", true, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetLog();
    delete g_user;
    g_user = c.object ? new UserClass(nullptr, "Quobe", 1) : nullptr;
    unlink(settings_file_.c_str());
    resolution.show_startup_dialog = 0;
    GameSaveUser(c.complain);
    EXPECT_EQ(LogHas("No user."), c.note && std::string(c.note) == "No user.") << LogText();
    EXPECT_EQ(LogHas("User is not loaded."), c.note && std::string(c.note) == "User is not loaded.") << LogText();
    EXPECT_FALSE(testsupport::FileExists(SavedGameFile())) << "no game is kept";
    // A normal exit leaves the settings without the start-up dialog's flag.
    std::string saved = testsupport::ReadFile(settings_file_);
    ASSERT_EQ(saved.size(), 412u);
    EXPECT_EQ(saved[8], 0);
  }
}

// A kept game that goes (a game given up, over or completed) leaves the
// player's file without its flag, however it was kept; the player's file
// is written while the game's file is still there, so that a kill between
// the two never leaves a flag that names a missing file. With nothing kept
// the player's file is not written (a life lost removes the kept game).
bool game_file_at_players_save = false;
void SaveUserSeeingTheGameFile(char complain) {
  char path[SAVE_GAME_PATH_SIZE];
  game_file_at_players_save = SaveGameGetFileName(0, path, sizeof(path)) && testsupport::FileExists(path);
  GameSaveUserWithoutGame(complain);
}

TEST_F(GameSaving, AGameRemovedIsUnnamedInThePlayersFileBeforeItsFileGoes) {
  struct Case {
    const char* name;
    EngUInt8 flag;  // in memory
    bool file;
    bool player_saved;
  };
  const Case cases[] = {
      {"kept in this run", 1, true, true},
      {"resumed: the flag cleared, the file kept", 0, true, true},
      {"a flag without its file", 1, false, true},
      {"nothing kept", 0, false, false},
  };
  game_seams.GameSaveUserWithoutGame = SaveUserSeeingTheGameFile;
  options.chosen_type = GT_STRATEGIC;
  game_type = GT_STRATEGIC;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(SavedGameFile().c_str());
    if (c.file) {
      ASSERT_EQ(SaveGameToBeResumed(0), 1);
    }
    options.saved_game[GT_STRATEGIC] = c.flag;
    unlink(user_file_.c_str());
    game_file_at_players_save = false;

    SaveGameRemoveAnyCurrentSavedGame();

    EXPECT_EQ(options.saved_game[GT_STRATEGIC], 0);
    EXPECT_FALSE(testsupport::FileExists(SavedGameFile()));
    ASSERT_EQ(testsupport::FileExists(user_file_), c.player_saved);
    EXPECT_EQ(game_file_at_players_save, c.file) << "the player's file was written before the game's file went";
    if (c.player_saved) {
      UserClass reader(nullptr, nullptr, 0);
      ASSERT_EQ(reader.LoadUser("ANNA", 0, nullptr, nullptr), 1) << LogText();
      EXPECT_EQ(reader.GetInfo()->options.saved_game[GT_STRATEGIC], 0);
    }
  }
}

TEST_F(GameSaving, AfterAPlayerIsLoaded) {
  StartMenus('uUSR');
  UserInfo* record = g_user->GetInfo();
  record->options.sensitivity = 2;
  record->load_count = 4;
  options.menu_music_volume = 9;
  record->options.menu_music_volume = 5;
  GameAfterUserCreatedOrLoaded(0, 0);
  EXPECT_EQ(options.sensitivity, 2) << "the record's options are the game's";
  EXPECT_EQ(record->load_count, 5u);
  EXPECT_EQ(s_game_music_desired_vol, SoundGetMappedMusicVolume(5)) << "the player's menu music";
  EXPECT_EQ(screens.GetCurrentScreen(), static_cast<euint>('SLCT'));
}

}  // namespace
