// The pause and level-done screens: the wording after a resume lasts one
// visit, giving up deletes the saved game, a failed save keeps the screen,
// RESUME goes back to play; what was completed and the score, the score
// recorded, PLAY AGAIN only where another game can follow, Escape.
#include <string>
#include <vector>

#include "Game.h"
#include "GameSeams.h"
#include "LevelDoneCC.h"
#include "Levels.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinWindow.h"
#include "Main.h"
#include "MenusFixture.h"
#include "OnlineSettings.h"
#include "PauseCC.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuietSounds.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "SaveGame.h"
#include "User.h"
#include "UserInfo.h"

namespace {

class PauseScreen : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // A player with a Strategic game in play.
    ASSERT_EQ(g_user->CreateNewUser("ANNA", "FR"), 1);
    options.chosen_type = GT_STRATEGIC;
    game_type = GT_STRATEGIC;
    resolution.sounds_on = 1;
    options.sound_volume = 5;
    quietsound::volume_sets = 0;
    g_menus_fading = 0;
    g_menus_faded_out_cb1 = g_menus_faded_out_cb2 = nullptr;
    pc_resuming_game = 0;
  }
  void TearDown() override {
    g_menus_fading = 0;
    MenusTest::TearDown();
  }
  // The player's saved game of the chosen type.
  static std::string SavedGame() {
    char path[SAVE_GAME_PATH_SIZE];
    return SaveGameGetFileName(0, path, sizeof(path)) ? path : "";
  }
  static std::string Text(const char* id) {
    MWinButton* b = Btn(id);
    return b && b->GetTextP() ? b->GetTextP() : "(none)";
  }
  // The button Escape presses on the current screen (null: none).
  static MWinButton* EscapeButton(const char* any_control) {
    MWinButton* b = Btn(any_control);
    return b && b->GetWindow() ? b->GetWindow()->GetEscapeButton() : nullptr;
  }
};

TEST_F(PauseScreen, TheSeamsAreConnected) { EXPECT_EQ(game_seams.PauseGameBeingResumed, &PauseGameBeingResumed); }

TEST_F(PauseScreen, AfterAResumeQuitReadsStartNewGameForOneVisitOnly) {
  ASSERT_EQ(SaveGameToBeResumed(0), 1);
  ASSERT_TRUE(testsupport::FileExists(SavedGame()));
  game_seams.PauseGameBeingResumed();
  StartOn(PAUSE_SCREEN_ID);
  ASSERT_EQ(Screen(), PAUSE_SCREEN_ID);
  EXPECT_EQ(Text("Quit"), "START NEW GAME");
  EXPECT_EQ(pc_resuming_game, 0);
  EXPECT_EQ(EscapeButton("Quit"), nullptr);

  // To the options and back: the usual wording, and it still gives up.
  EXPECT_EQ(Press("Options"), 1);
  ASSERT_EQ(Screen(), OPTIONS_SCREEN_ID);
  EXPECT_EQ(Press("Back"), 1);
  ASSERT_EQ(Screen(), PAUSE_SCREEN_ID);
  EXPECT_EQ(Text("Quit"), "QUIT GAME");
  EXPECT_EQ(Press("Quit"), 1);
  EXPECT_GT(quietsound::volume_sets, 0) << "the options' volumes were applied on the way back";
  EXPECT_FALSE(testsupport::FileExists(SavedGame())) << "the game given up is not kept";
  EXPECT_EQ(Screen(), MAIN_SCREEN_ID);
}

TEST_F(PauseScreen, ContinueLaterSavesForTheTitleMenuOrStaysWithAPopup) {
  StartOn(PAUSE_SCREEN_ID);
  EXPECT_EQ(Text("Quit"), "QUIT GAME");
  // A game of another type than the chosen one is not saved.
  game_type = GT_ARCADE;
  EXPECT_EQ(Press("Save"), 1);
  EXPECT_EQ(PopupText(), "ERROR|PROBLEM SAVING GAME");
  EXPECT_EQ(Screen(), PAUSE_SCREEN_ID);
  AnswerPopup(1);
  EXPECT_FALSE(testsupport::FileExists(SavedGame()));
  // The game in progress is kept: the save may be tried again.
  game_type = GT_STRATEGIC;
  EXPECT_EQ(Press("Save"), 1);
  EXPECT_TRUE(testsupport::FileExists(SavedGame()));
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
}

TEST_F(PauseScreen, ResumeLeavesTheMenusAndAppliesTheVolumes) {
  StartOn(PAUSE_SCREEN_ID);
  EXPECT_EQ(Press("Resume"), 1);
  EXPECT_EQ(g_menus_fading, 1);
  EXPECT_EQ(g_menus_faded_out_cb1, &GameDoLeavingMenus);
  EXPECT_EQ(g_menus_faded_out_cb2, nullptr);
  EXPECT_GT(quietsound::volume_sets, 0) << "the volumes are applied";
}

TEST_F(PauseScreen, LevelDoneShowsTheCompletedGameAndOffersPlayAgainOnlyForOwnPuzzles) {
  struct Case {
    GameType type;
    int difficulty;
    const char* name;
    const char* game_text;
    bool play_shown;
  };
  const Case cases[] = {
      {GT_PUZZLE, 0, "LAST ONE", "PUZZLE - EASY", false},
      {GT_PUZZLE, 2, "LAST ONE", "PUZZLE - HARD", false},
      {GT_MY_PUZZLES, 0, "ROCKS 2", "PUZZLE \"ROCKS 2\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_text);
    game_type = c.type;
    options.chosen_type = static_cast<EngInt8>(c.type);
    options.difficulty[c.type] = static_cast<EngInt8>(c.difficulty);
    snprintf(puzzle.name, sizeof(puzzle.name), "%s", c.name);
    score = 0;
    StartOn(LEVEL_DONE_SCREEN_ID);
    ASSERT_EQ(Screen(), LEVEL_DONE_SCREEN_ID);
    EXPECT_EQ(Text("GameText"), c.game_text);
    EXPECT_EQ(Text("CompletedText"), "GAME COMPLETED !");
    EXPECT_EQ(Text("ScoreText"), "SCORE: 0");
    EXPECT_EQ(Btn("Play")->IsVisible() != 0, c.play_shown);
    EndMenus();
  }
}

TEST_F(PauseScreen, LevelDoneRecordsTheScoreAndPlaysAgainOrLeavesByEscape) {
  game_type = GT_PUZZLE;
  options.chosen_type = GT_PUZZLE;
  options.difficulty[GT_PUZZLE] = 1;
  options.auto_submit_asked = 0;
  score = 4321;
  // A build with a score server.
  OnlineSettings settings = OnlineSettingsFromBuild();
  snprintf(settings.score_base, sizeof(settings.score_base), "http://127.0.0.1:9");
  OnlineSettingsSet(&settings);
  StartOn(LEVEL_DONE_SCREEN_ID);
  OnlineSettingsSet(nullptr);
  EXPECT_EQ(Text("ScoreText"), "SCORE: 4321");
  const GameScores& table = options.scores[GT_PUZZLE][1];
  ASSERT_EQ(table.count, 1);
  EXPECT_EQ(table.entries[0].score, 4321);
  // A first high score asks about submitting by itself.
  EXPECT_EQ(PopupText(), "AUTO SUBMIT SCORES|Automatically submit new high scores?");
  AnswerPopup(0);
  EXPECT_EQ(options.auto_submit, 0);
  AnswerPopup(1);  // the hint

  ASSERT_NE(EscapeButton("MainMenu"), nullptr);
  EXPECT_EQ(EscapeButton("MainMenu"), Btn("MainMenu"));
  EXPECT_EQ(Press(EscapeButton("MainMenu")), 1);
  EXPECT_EQ(Screen(), MAIN_SCREEN_ID);

  // A player's own puzzle: PLAY AGAIN starts a new game of it.
  EndMenus();
  game_type = GT_MY_PUZZLES;
  options.chosen_type = GT_MY_PUZZLES;
  StartOn(LEVEL_DONE_SCREEN_ID);
  EXPECT_EQ(Press("Play"), 1);
  EXPECT_EQ(g_menus_fading, 1);
  EXPECT_EQ(g_menus_faded_out_cb1, &GameDoLeavingMenus);
  EXPECT_EQ(g_menus_faded_out_cb2, &QuobeNewGame);
  EXPECT_EQ(Press("ScoreText"), 0);
}

}  // namespace
