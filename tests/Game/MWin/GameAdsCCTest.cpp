// The other-games screen headless: reached from the title menu, the row's
// texts, the picture boxes side by side or centred and scaled by the row, presses handled at the next tick, the arrow keys, a
// single row, the Download button's kinds, Back and the screen map's
// graphics calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "EngWindow.h"
#include "GameAds.h"
#include "GameAdsCC.h"
#include "GameAdsCollectionController.h"
#include "MWinButton.h"
#include "MWinWindow.h"
#include "OnlineSettings.h"
#include "MenusFixture.h"
#include "QuobeScreens.h"
#include "UserInfo.h"

namespace {

class GameAdsScreenTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    old_cwd = cwd;
    // The pictures are found in the resources folder, as in the game.
    ASSERT_EQ(chdir(QUOBE_RESOURCES_DIR), 0);
    StartOn(SELECT_SCREEN_ID);
  }
  void TearDown() override {
    GameAdsSetGameAdInt16Variable(nullptr);
    GameAdsSetupAdsToBeIncluded();
    MenusTest::TearDown();
    EXPECT_EQ(chdir(old_cwd.c_str()), 0);
  }
  void Enter(int row) {
    options.ad_num = static_cast<EngInt16>(row);
    ASSERT_EQ(Press("OtherGames"), 1);
    ASSERT_EQ(Screen(), GAME_ADS_SCREEN_ID) << testsupport::LogText();
  }
  static std::string TextOf(MWinButton* b) { return b ? b->GetTextP() : "<none>"; }
  static bool Visible(MWinButton* b) { return b && b->IsVisible(); }
  std::string old_cwd;
};

TEST_F(GameAdsScreenTest, TheTitleMenuOpensTheDefaultRowInBrowseStyle) {
  Enter(-1);
  EXPECT_EQ(options.ad_num, 22);
  GameAdsCC* cc = screens.GetGameAdsCC();
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->IsBrowseStyle(), 1);
  EXPECT_EQ(TextOf(mwinGameAdsMainWinTitleButton), "Gem Garden");
  EXPECT_EQ(TextOf(mwinGameAdsMainWinDesc1Button), GameAdsGetCurrentGameAdTexts()->line1);
  // No downloads address is set: the row's web page instead.
  EXPECT_EQ(TextOf(mwinGameAdsMainWinDownloadButton), "Home Page");
  ASSERT_NE(mwinGameAdsMainWinWindow, nullptr);
  EXPECT_NE(mwinGameAdsMainWinWindow->GetHideButton(), nullptr);
}

TEST_F(GameAdsScreenTest, PressesAreHandledAtTheNextTickAndArrowsPage) {
  Enter(22);
  ASSERT_EQ(Press(mwinGameAdsMainWinNextButton), 1);
  EXPECT_EQ(game_ads_cur_game_ad, 22);
  Tick();
  EXPECT_EQ(game_ads_cur_game_ad, 23);
  EXPECT_EQ(options.ad_num, 23);
  EXPECT_EQ(TextOf(mwinGameAdsMainWinTitleButton), "Orbit Golf");
  eng_key_down[244] = 2;
  Tick();
  EXPECT_EQ(game_ads_cur_game_ad, 22);
  EXPECT_EQ(eng_key_down[244], 0);
  eng_key_down[245] = 2;
  Tick();
  eng_key_down[245] = 2;
  Tick();
  EXPECT_EQ(game_ads_cur_game_ad, 24);
  ASSERT_EQ(Press(mwinGameAdsMainWinPrevButton), 1);
  Tick();
  EXPECT_EQ(game_ads_cur_game_ad, 23);
}

TEST_F(GameAdsScreenTest, PicturesFramesAndBoxes) {
  // Without a graphics device no picture loads: the boxes stay empty and
  // framed.
  Enter(22);
  EXPECT_EQ(GameAdsGetAdTex1P(), nullptr);
  EXPECT_TRUE(Visible(mwinGameAdsMainWinPic1Button));
  EXPECT_TRUE(Visible(mwinGameAdsMainWinPic2Button));
  EXPECT_FALSE(Visible(mwinGameAdsMainWinPicCenButton));
  EXPECT_TRUE(Visible(mwinGameAdsMainWinPic1BgButton));
  EXPECT_TRUE(Visible(mwinGameAdsMainWinPic2BgButton));
  const Dimension full = *mwinGameAdsMainWinPic1Button->GetOrigArea();

  GameAdsSetCurGameAd(24);  // scales 1.0, 0.7: 70 % of the height, same centre
  screens.GetGameAdsCC()->StartingCB(nullptr);
  const Dimension* scaled = mwinGameAdsMainWinPic1Button->GetOrigArea();
  EXPECT_FLOAT_EQ(scaled->width, full.width);
  EXPECT_NEAR(scaled->height, full.height * 0.7f, 0.01f);
  EXPECT_NEAR(scaled->y + scaled->height / 2, full.y + full.height / 2, 0.01f);

  GameAdsSetCurGameAd(20);  // back to 1, 1: the remembered size
  screens.GetGameAdsCC()->StartingCB(nullptr);
  EXPECT_NEAR(mwinGameAdsMainWinPic1Button->GetOrigArea()->height, full.height, 0.01f);

  GameAdsSetCurGameAd(21);  // one picture: in the centre
  screens.GetGameAdsCC()->StartingCB(nullptr);
  EXPECT_TRUE(Visible(mwinGameAdsMainWinPicCenButton));
  EXPECT_FALSE(Visible(mwinGameAdsMainWinPic1Button));
  EXPECT_FALSE(Visible(mwinGameAdsMainWinPic2Button));

  // The screen map's graphics calls reach the screen while it is current.
  screens.DestroyGraphics();
  EXPECT_EQ(GameAdsGetAdTex1P(), nullptr);
  EXPECT_EQ(screens.CreateGraphics(), 1);
}

TEST_F(GameAdsScreenTest, TheDownloadButtonThrobsOnlyWithALink) {
  OnlineSettings s = OnlineSettingsFromBuild();
  snprintf(s.downloads_base, sizeof(s.downloads_base), "https://dl.example.test/files/");
  OnlineSettingsSet(&s);
  Enter(22);
  EXPECT_EQ(screens.GetGameAdsCC()->IsThrobbing(), 1);
  EXPECT_EQ(TextOf(mwinGameAdsMainWinDownloadButton), "Instant Download");
  GameAdsSetCurGameAd(23);  // no download: the web page
  screens.GetGameAdsCC()->StartingCB(nullptr);
  EXPECT_EQ(screens.GetGameAdsCC()->IsThrobbing(), 0);
  EXPECT_EQ(TextOf(mwinGameAdsMainWinDownloadButton), "Home Page");
  OnlineSettingsSet(nullptr);
}

TEST_F(GameAdsScreenTest, WithOneRowPrevAndNextAreHiddenAndTheArrowsStay) {
  Enter(22);
  for (int row = 0; row < NUM_GAME_ADS; row++) {
    GameAdsSetCurGameAd(row);
    if (row != 22) GameAdsGetCurrentGameAdVars()->included = 0;
  }
  GameAdsSetCurGameAd(22);
  screens.GetGameAdsCC()->StartingCB(nullptr);
  EXPECT_FALSE(Visible(mwinGameAdsMainWinPrevButton));
  EXPECT_FALSE(Visible(mwinGameAdsMainWinNextButton));
  eng_key_down[245] = 2;
  Tick();
  EXPECT_EQ(game_ads_cur_game_ad, 22);
}

TEST_F(GameAdsScreenTest, BackReturnsToTheTitleMenuAndReleasesThePictures) {
  Enter(22);
  ASSERT_EQ(Press(mwinGameAdsMainWinWindow->GetHideButton()), 1);
  Tick();
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
  EXPECT_EQ(GameAdsGetAdTex1P(), nullptr);
}

}  // namespace
