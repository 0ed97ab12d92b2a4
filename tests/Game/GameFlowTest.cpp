// The game flow between menus and play on a manual clock: the fade's timing
// and callbacks, what entering and leaving the menus do, input during a
// fade, the ticks' routing, and saving the player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Effects.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "Game.h"
#include "GameSideFixture.h"
#include "Main.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "Quobe.h"
#include "Resolution.h"
#include "Scores.h"
#include "TestSupport.h"
#include "User.h"
#include "UserInfo.h"

namespace {

using seamrec::calls;
using seamrec::Count;
using seamrec::Index;
using testsupport::LogHas;
using testsupport::LogText;

const float kDt = 1.0f / 60.0f;

void FirstCallback() { seamrec::calls.push_back("callback"); }

std::string Id(euint id) { return std::to_string(id); }

class GameFlow : public GameSideTest {
 protected:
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
  PretendToolkit(0);
  GameEnterMenus('PAUS', FirstCallback, 0);
  EXPECT_EQ(GameIsGameEnteringMenus(), 1);
  EXPECT_EQ(GameIsGameEnteringOrLeavingMenus(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"SoundStopGameSounds(1)"})) << "nothing but the sounds changes at once";

  // Half way: half as bright.
  for (int i = 0; i < 18; i++) Tick(true);
  EXPECT_NEAR(g_menus_cur_fade_level, 0.5f, 0.01f);
  EXPECT_EQ(Index(Id('PAUS'), true), -1);

  double to_black = 0.3 + TicksToBlack(true);
  EXPECT_GE(to_black, 0.6 - 1e-6);
  EXPECT_LE(to_black, 0.6 + kDt + 1e-6);
  EXPECT_EQ(g_menus_cur_fade_level, 0.0f);
  // At black: the screen starts, then the caller's callback, once each.
  int start = Index("MWinScreensStartScreen(p," + Id('PAUS') + ",-1)");
  int callback = Index("callback");
  ASSERT_GE(start, 0);
  EXPECT_GT(callback, start);
  EXPECT_EQ(Count("callback"), 1);
  EXPECT_EQ(GameIsGameEnteringMenus(), 0);
  EXPECT_EQ(GameIsGameEnteringOrLeavingMenus(), 1);

  double to_full = TicksToEndOfFade(false);
  EXPECT_GE(to_full, 1.0 - 1e-6);
  EXPECT_LE(to_full, 1.0 + kDt + 1e-6);
  EXPECT_EQ(g_menus_cur_fade_level, 1.0f);
  EXPECT_EQ(Count("callback"), 1);
  EXPECT_EQ(Count("MWinScreensStartScreen(p," + Id('PAUS') + ",-1)"), 1);
}

TEST_F(GameFlow, AtOnceEntersAndLeavesWithoutAFade) {
  PretendToolkit(0);
  GameEnterMenus('MAIN', FirstCallback, 1);
  EXPECT_EQ(g_menus_fading, 0);
  EXPECT_EQ(calls.back(), "callback");
  EXPECT_GE(Index("MWinScreensStartScreen(p," + Id('MAIN') + ",-1)"), 0);
  calls.clear();
  GameLeaveMenus(FirstCallback, 1);
  EXPECT_EQ(g_menus_fading, 0);
  EXPECT_EQ(calls.back(), "callback");
  EXPECT_GE(Index("MWinScreensEnd(p,-1)"), 0);
}

// A saved game taken up while the menus show (from a screen's start) must
// change the screens over: starting them again only renamed the current
// screen and left the old one showing.
TEST_F(GameFlow, EnteringWhileTheMenusShowChangesTheScreenOver) {
  PretendToolkit(1);
  seamrec::answers["MWinScreensAreOn"] = 1;
  GameEnterMenus('PAUS', nullptr, 1);
  EXPECT_GE(Index("MWinScreensGotoScreen(p," + Id('PAUS') + ",null)"), 0);
  EXPECT_EQ(Index("MWinScreensStartScreen", true), -1);
}

TEST_F(GameFlow, NoPressAndNoSpaceLaunchesWhileFadingInEitherHalf) {
  PretendToolkit(0);
  GameEnterMenus('PAUS', nullptr, 0);
  int halves_seen[2] = {0, 0};
  while (g_menus_fading) {
    ReadyTurret();
    EXPECT_EQ(GameMousePressCB(0, 1), 0);
    eng_key_down[' '] = 2;
    Tick(true);
    ASSERT_EQ(num_moving_balls, 0) << "fading " << (g_menus_fading_dir ? "out" : "in");
    halves_seen[g_menus_fading_dir ? 0 : 1]++;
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
  PretendToolkit(0);
  g_menus_cur_fade_level = 0.0f;  // after the splash
  GameStartupEnterMenus();
  EXPECT_EQ(Count("MWinScreensStart(p,-1,1,1)"), 1);
  EXPECT_EQ(calls.front(), "SoundUpdateGameMusicVolume(" + std::to_string(options.menu_music_volume) + ")");
  PretendToolkit(1);
  EXPECT_LT(TicksToBlack(false), 2.5 * kDt) << "already black";
  double to_full = TicksToEndOfFade(false);
  EXPECT_NEAR(to_full, 1.0, kDt + 1e-6);
  EXPECT_EQ(Count("MWinScreensStart(p,-1,1,1)"), 1);
  EXPECT_EQ(Index("MWinScreensStartScreen", true), -1);
  EXPECT_EQ(g_enter_menus_screen_num, GAME_SCREEN_NONE);
  EXPECT_TRUE(effects.menu->IsActive());
}

// ---- Entering and leaving -----------------------------------------------------------------

TEST_F(GameFlow, EnteringStartsTheScreenTheMenuEffectsAndMusicAndShowsTheCursor) {
  PretendToolkit(0);
  OpenWindow(800, 600, 1);
  window_->TurnOffCursor();  // as during play
  game_side_cursor_events.clear();
  options.menu_effects = 2;
  options.menu_music_volume = 6;
  int glow = effects.StartExplosionBall(&turret_ball_pos);
  ASSERT_GE(glow, 0);
  GameEnterMenus('PAUS', nullptr, 1);
  EXPECT_GE(Index("MWinScreensStartScreen(p," + Id('PAUS') + ",-1)"), 0);
  EXPECT_GE(Index("SoundUpdateGameMusicVolume(6)"), 0);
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
  PretendToolkit(1);
  OpenWindow(800, 600, 1);
  window_->TurnOnCursor();
  game_side_cursor_events.clear();
  seamrec::pointers["QuobeGetInGameScores"] = &game_side_fake_object;
  options.chosen_type = GT_STRATEGIC;
  options.difficulty[GT_STRATEGIC] = 2;
  options.online_position = 1;
  options.play_music_volume = 3;
  effects.StartMenuEffects();
  g_last_x_cursor_pos = 55.0f;
  g_menus_cur_fade_level = 1.0f;

  GameLeaveMenus(FirstCallback, 0);
  while (g_menus_fading && g_menus_fading_dir) Tick(false);
  EXPECT_EQ(g_last_x_cursor_pos, -1000.0f);
  EXPECT_FALSE(effects.menu->IsActive());
  EXPECT_EQ(game_side_cursor_events, (std::vector<std::string>{"hide", "warp 400,300"}));
  const std::vector<std::string> expected = {
      "MWinScreensEnd(p,-1)", "SoundUpdateGameMusicVolume(3)", "QuobeScreensDestroyGraphics()",
      "MWinDestroyGraphicsObjects(p)", "QuobeGetInGameScores()", "ScoresInGameScoresClear(p)", "ScoresExit()",
      // The place follows the list of the chosen game type and difficulty.
      "ScoresInGameScoresSetup(p,50,240,100," + std::to_string(ScoresGetSetNum(GT_STRATEGIC, 2)) + ",15,1,0)",
      "ScoresInGameScoresSetupUpdateTime(p," + seamrec::Fmt(eng_main_current_time.load() + 1.0) + ",0)", "callback"};
  int at = Index(expected[0]);
  ASSERT_GE(at, 0);
  std::vector<std::string> seen(calls.begin() + at, calls.begin() + std::min(calls.size(), at + expected.size()));
  EXPECT_EQ(seen, expected);
}

TEST_F(GameFlow, WithoutAPlaceObjectThereIsNoPlace) {
  GameLeaveMenus(nullptr, 1);
  EXPECT_EQ(Index("ScoresInGameScoresSetup", true), -1);
  EXPECT_EQ(Count("ScoresExit()"), 1);
  EXPECT_EQ(b_in_game_scores, nullptr);
  EXPECT_EQ(b_show_scores_place, 0);
}

// ---- The ticks --------------------------------------------------------------------------------

TEST_F(GameFlow, PlayTickRouting) {
  struct Case {
    const char* name;
    const char* answer;  // a seam answering 1
    std::vector<std::string> expect;  // the calls' names, in order
  };
  const Case cases[] = {
      {"splash", "SplashTick", {"SplashTick"}},
      {"editor", "PuzzlesCreatingPuzzle", {"SplashTick", "PuzzlesCreatingPuzzle", "PuzzlesTick", "SoundMusicFadeTick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seamrec::answers.clear();
    seamrec::answers[c.answer] = 1;
    calls.clear();
    EXPECT_EQ(GameTickMWinOffCB(), 1);
    EXPECT_EQ(seamrec::Names(calls), c.expect);
  }
  // Play: the play tick (its level machine is asked), then the effects
  // and the music fade.
  seamrec::answers.clear();
  calls.clear();
  GameTickMWinOffCB();
  EXPECT_GE(Index("LevelsTick()"), 0);
  EXPECT_EQ(calls.back(), "SoundMusicFadeTick()");
  EXPECT_EQ(Index("PuzzlesTick()"), -1);
}

TEST_F(GameFlow, TheEffectsTickInTheirMode) {
  options.menu_effects = 3;
  effects.StartMenuEffects();
  options.game_effects = 3;
  effects.DoGameOver(0.0f, 0.0f, 0.0f);
  float menu_time = effects.menu->GetEffectTime();
  float game_over_time = effects.game_over->GetEffectTime();
  GameTickMWinOnCB();
  EXPECT_GT(effects.menu->GetEffectTime(), menu_time);
  EXPECT_EQ(effects.game_over->GetEffectTime(), game_over_time);
  GameTickMWinOffCB();
  EXPECT_GT(effects.game_over->GetEffectTime(), game_over_time);
  EXPECT_EQ(Count("SoundMusicFadeTick()"), 2);
}

// ---- Saving the player ------------------------------------------------------------------------

class GameSaving : public GameFlow {
 protected:
  void SetUp() override {
    GameFlow::SetUp();
    UserModule module = {};
    module.file_mode = 0;
    ModulesSetup(&module, nullptr);
    g_user = new UserClass(nullptr, "Quobe", 1);
    ASSERT_EQ(g_user->CreateNewUser("ANNA", "FR"), 1);
    user_file_ = std::string(PrefFolderGetSubFolder("Users", 1)) + "/ANNA.usr";
    settings_file_ = std::string(data_folder_) + "/Resolution.dat";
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
    const char* answer;  // a seam answering 1
    GameType chosen;
    bool game_saved;
  };
  const Case cases[] = {
      {"playing", true, 0, nullptr, GT_STRATEGIC, true},
      {"in the menus", true, 1, nullptr, GT_STRATEGIC, false},
      {"before any game", false, 0, nullptr, GT_STRATEGIC, false},
      {"in the editor", true, 0, "PuzzlesCreatingPuzzle", GT_STRATEGIC, false},
      {"in a test run", true, 0, "PuzzlesTestingMode", GT_STRATEGIC, false},
      {"during the splash", true, 0, "SplashIsOn", GT_STRATEGIC, false},
      {"another type chosen", true, 0, nullptr, GT_ARCADE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink(user_file_.c_str());
    GameEnterMenus(GAME_SCREEN_NONE, nullptr, 1);
    if (c.in_play) GameLeaveMenus(nullptr, 1);
    PretendToolkit(c.toolkit_on);
    seamrec::answers.clear();
    if (c.answer) seamrec::answers[c.answer] = 1;
    options.chosen_type = c.chosen;
    calls.clear();
    GameSaveUser(1);
    EXPECT_EQ(Count("SaveGameUserBeingSaved()"), c.game_saved ? 1 : 0);
    EXPECT_TRUE(testsupport::FileExists(user_file_)) << "the player is saved all the same";
    EXPECT_EQ(GameIsGameBeingPlayed(), c.game_saved ? 1 : 0);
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
    EXPECT_EQ(Index("SaveGameUserBeingSaved()"), -1);
    // A normal exit leaves the settings without the start-up dialog's flag.
    std::string saved = testsupport::ReadFile(settings_file_);
    ASSERT_EQ(saved.size(), 412u);
    EXPECT_EQ(saved[8], 0);
  }
}

TEST_F(GameSaving, AfterAPlayerIsLoaded) {
  PretendToolkit(1);
  UserInfo* record = g_user->GetInfo();
  record->options.sensitivity = 2;
  record->load_count = 4;
  options.menu_music_volume = 9;
  record->options.menu_music_volume = 5;
  GameAfterUserCreatedOrLoaded(0, 0);
  EXPECT_EQ(options.sensitivity, 2) << "the record's options are the game's";
  EXPECT_EQ(record->load_count, 5u);
  EXPECT_EQ(calls, (std::vector<std::string>{"SoundUpdateGameMusicVolume(5)",
                                             "MWinScreensGotoScreen(p," + Id('SLCT') + ",null)"}));
}

}  // namespace
