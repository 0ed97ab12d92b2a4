// The title menu: the player's name, each game type stored before the set-up
// screen starts, the change of player, leaving the program, and the
// screens that are not there yet.
#include <string>

#include "GameAds.h"
#include "MWin.h"
#include "MWinButton.h"
#include "Main.h"
#include "MenusFixture.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "SelectCC.h"
#include "User.h"
#include "UserScreens.h"
#include "UserInfo.h"

namespace {

using testsupport::LogHas;
using testsupport::LogText;

// Stands for the set-up screen: notes the game type its start finds.
class SetUpProbe : public MWinCollectionController {
 public:
  char CreateCollection(MWin* mw) override { return mw->GetDesktop()->AddCollection("SetUpProbe") ? 1 : 0; }
  void RemoveVars() override {}
  // Copies the global type while the screen is starting, so the test sees what was stored by that
  // moment and not only what is there once the press has returned.
  void StartingCB(void*) override { type_at_start = options.chosen_type; }
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton*, MWinButtonCallbackInfo*) override { return 0; }
  int type_at_start = -1;
};

// The probe is static so its address stays valid after the test body ends, and it is overwritten
// with a fresh object so type_at_start is back at -1 on each call.
SetUpProbe& Probe() {
  static SetUpProbe probe;
  probe = SetUpProbe();
  return probe;
}

TEST_F(MenusTest, EachGameTypeIsStoredBeforeTheSetUpScreenStarts) {
  struct Case {
    const char* button;
    int type;
  };
  const Case cases[] = {{"Arcade", 0}, {"Strategic", 1}, {"Puzzle", 2}, {"MyPuzzles", 3}};
  SetUpProbe& probe = Probe();
  // The registry is emptied so that MAIN_SCREEN_ID can belong to the probe; the title menu has to
  // be added again because it went too.
  screens.GetRegistry()->RemoveAll();
  ASSERT_EQ(screens.AddScreen(SELECT_SCREEN_ID, screens.GetSelectCC()), 1);
  ASSERT_EQ(screens.AddScreen(MAIN_SCREEN_ID, &probe), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Starts each row on a wrong type, such as 1 for Arcade (0) and 0 for MyPuzzles (3), so a
    // button that stores nothing fails.
    options.chosen_type = static_cast<EngInt8>((c.type + 1) % 4);
    StartOn(SELECT_SCREEN_ID);
    EXPECT_EQ(Press(c.button), 1);
    EXPECT_EQ(Screen(), MAIN_SCREEN_ID);
    // The probe is not reset between rows, but a value left from the row before would differ from
    // this row's type and fail as well.
    EXPECT_EQ(probe.type_at_start, c.type);
    EXPECT_EQ(options.chosen_type, c.type);
    EndMenus();
  }
}

TEST_F(MenusTest, ThePlayerButtonShowsTheCurrentPlayer) {
  ASSERT_EQ(g_user->CreateNewUser("Bob", "GB"), 1);
  StartOn(SELECT_SCREEN_ID);
  EXPECT_STREQ(Btn("Player")->GetTextP(), "Player: Bob");
  EndMenus();
  g_user->Unload();
  StartOn(SELECT_SCREEN_ID);
  EXPECT_STREQ(Btn("Player")->GetTextP(), "Player: ");
}

TEST_F(MenusTest, ChangingThePlayerForgetsAlwaysLoadAndTheLastPlayer) {
  ASSERT_EQ(g_user->CreateNewUser("Bob", "GB"), 1);
  g_user->AlwaysLoadThisUser(1);
  ASSERT_EQ(g_user->Save(1), 1);
  ASSERT_STREQ(resolution.last_player_name, "Bob");
  char always = 0;
  // A second user object reads Bob's file from disk, so the checks do not depend on what g_user
  // holds in memory.
  UserClass check(nullptr, "Check", 0);
  ASSERT_EQ(check.LoadUser("Bob", 1, &always, nullptr), 1);
  ASSERT_EQ(always, 1);

  StartOn(SELECT_SCREEN_ID);
  EXPECT_EQ(Press("Player"), 1);
  EXPECT_EQ(g_user->IsLoaded(), 0);
  ASSERT_EQ(check.LoadUser("Bob", 1, &always, nullptr), 1);
  EXPECT_EQ(always, 0) << "the saved file no longer loads the player by itself";
  EXPECT_STREQ(resolution.last_player_name, "");
  // The settings on disk say so too.
  std::string bytes = testsupport::ReadFile(data_folder + "/Resolution.dat");
  // The decoder gets only a pointer and no length, so the size must be right before the bytes are
  // handed over.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(RESOLUTION_FILE_SIZE));
  ResolutionSettings saved;
  ResolutionDecode(reinterpret_cast<const EngUInt8*>(bytes.data()), &saved);
  EXPECT_STREQ(saved.last_player_name, "");
  // The player screens' start screen.
  EXPECT_EQ(Screen(), USERS_SCREEN_ID);
}

TEST_F(MenusTest, ExitSetsTheProgramsExitingFlag) {
  StartOn(SELECT_SCREEN_ID);
  ASSERT_EQ(program.IsExiting(), 0);
  EXPECT_EQ(Press("Exit"), 1);
  EXPECT_EQ(program.IsExiting(), 1);
}

TEST_F(MenusTest, TheHeadingIsNoButton) {
  StartOn(SELECT_SCREEN_ID);
  EXPECT_EQ(Press("SelectText"), 0);
}

// The first visit replaces -1 with 22. The second finds 25 and leaves it alone, and stepping on
// then changes options.ad_num itself to 26.
TEST_F(MenusTest, OtherGamesTakesThePlatformsFirstRowOnTheFirstVisitAndKeepsIt) {
  StartOn(SELECT_SCREEN_ID);
  options.ad_num = -1;
  EXPECT_EQ(Press("OtherGames"), 1);
  EXPECT_EQ(Screen(), GAME_ADS_SCREEN_ID);
  EXPECT_EQ(options.ad_num, 22);
  EXPECT_EQ(game_ads_cur_game_ad, 22);
  EXPECT_EQ(GameAdsGetNumAdsIncluded(), 10);
  screens.GotoScreen(SELECT_SCREEN_ID, nullptr);
  options.ad_num = 25;
  EXPECT_EQ(Press("OtherGames"), 1);
  EXPECT_EQ(options.ad_num, 25);
  EXPECT_EQ(game_ads_cur_game_ad, 25);
  GameAdsGoToNextAdNum();
  EXPECT_EQ(options.ad_num, 26);
  GameAdsSetGameAdInt16Variable(nullptr);
}

}  // namespace
