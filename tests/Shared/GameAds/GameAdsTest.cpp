// The other-games table: the rows this platform shows, choosing rows with
// wrap, the row kept in the player's variable, and the links handed to the
// browser (recorded), percent-encoded, refused when too long or offline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngWindow.h"
#include "GameAds.h"
#include "OnlineSettings.h"
#include "TestLog.h"
#include "Various.h"

using testsupport::LogHas;

namespace {

// Collects the links that the game-ads code hands to the browser, so the tests can compare them
// without opening anything. SetUp clears this list, routes links to RecordUrl, sets fixed
// addresses and builds the table of included rows. The tests then choose a row, call a link
// callback and compare what arrived here. The list, the opener, the settings and the current row
// are shared by the whole process, which is why SetUp sets them again before each test.
std::vector<std::string> opened;
// Returns 1 for an opened link, in line with the 1 the tests expect from the callbacks. The text
// is copied into a string, so the caller may reuse its buffer.
char RecordUrl(const char* url) {
  opened.push_back(url);
  return 1;
}

class GameAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opened.clear();
    VariousSetUrlOpenerForTests(RecordUrl);
    eng_main_window_windowed = 1;
    OnlineSettings s = OnlineSettingsFromBuild();
    // Fixed addresses replace those of the build, so the expected links are the same whatever the
    // build was configured with.
    snprintf(s.web_site, sizeof(s.web_site), "https://games.example.test");
    snprintf(s.downloads_base, sizeof(s.downloads_base), "https://dl.example.test/files/");
    OnlineSettingsSet(&s);
    GameAdsSetupAdsToBeIncluded();
    // Detaches the player's variable, so a row change in a test that sets none writes to no
    // variable.
    GameAdsSetGameAdInt16Variable(nullptr);
    // A failed ASSERT here keeps the test body from running, since the expected links start with
    // this path.
    ASSERT_EQ(GameAdsSetInternetLinksPath("https://games.example.test/quobe/iga/", GAME_ADS_FROM_PROG, "Ann"), 1);
  }
  void TearDown() override {
    VariousSetUrlOpenerForTests(nullptr);
    OnlineSettingsSet(nullptr);
  }
};

TEST_F(GameAdsTest, TenDesktopRowsAreShownWithRow22First) {
  EXPECT_EQ(GameAdsGetNumAdsIncluded(), 10);
  EXPECT_EQ(GameAdsGetDefaultAdNumForCurrentPlatform(), 22);
  std::vector<int> rows;
  GameAdsSetCurGameAd(20);
  // Eleven steps over ten rows: the last one recorded shows the wrap from 29 back to 20.
  for (int i = 0; i < 11; i++) {
    rows.push_back(game_ads_cur_game_ad);
    GameAdsGoToNextAdNum();
  }
  EXPECT_EQ(rows, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 20}));
  GameAdsSetCurGameAd(20);
  GameAdsGoToPrevAdNum();
  EXPECT_EQ(game_ads_cur_game_ad, 29);
  for (int row = 20; row < 30; row++) {
    GameAdsSetCurGameAd(row);
    EXPECT_EQ(GameAdsGetCurrentGameAdKind(), GAME_AD_DESKTOP);
    EXPECT_NE(GameAdsGetCurrentGameAdFilenames()->picture1[0], 0);
    EXPECT_NE(GameAdsGetCurrentGameAdTexts()->title[0], 0);
  }
}

TEST_F(GameAdsTest, AnExcludedOrBadRowMovesOnAndIsWrittenBack) {
  EngInt16 ad_num = 3;  // a phone row
  GameAdsSetGameAdInt16Variable(&ad_num);
  // Row 3 is not included, so the choice moves on to 20, the first included row, and ad_num
  // receives it too.
  EXPECT_EQ(game_ads_cur_game_ad, 20);
  EXPECT_EQ(ad_num, 20);
  GameAdsGoToNextAdNum();
  EXPECT_EQ(ad_num, 21);
  // 31 lies behind the last included row, 29.
  ad_num = 31;
  GameAdsSetGameAdInt16Variable(&ad_num);
  EXPECT_EQ(ad_num, 20);  // wraps to the first included row from row 0 on
  GameAdsSetCurGameAd(40);
  EXPECT_TRUE(LogHas("Invalid ad num 40"));
  EXPECT_EQ(ad_num, 20);
  GameAdsSetGameAdInt16Variable(nullptr);
  // Written directly, past the check in GameAdsSetCurGameAd, so the getter itself has to catch 77
  // and fall back to row 0.
  game_ads_cur_game_ad = 77;
  EXPECT_EQ(GameAdsGetCurrentGameAdTexts()->row, 0);
  EXPECT_TRUE(LogHas("Bad current ad num: 77."));
}

TEST_F(GameAdsTest, LinksOfARow) {
  GameAdsSetCurGameAd(22);
  EXPECT_STREQ(GameAdsGetDownloadLinkForCurrentAd(), "https://dl.example.test/files/GemGarden_Linux.tar.gz");
  EXPECT_EQ(GameAdsHomePageCB(), 1);
  EXPECT_EQ(GameAdsTellAFriendCB(), 1);
  GameAdsSetCurGameAd(23);  // no download: the web page instead
  EXPECT_EQ(GameAdsGetDownloadLinkForCurrentAd(), nullptr);
  GameAdsSetCurGameAd(27);  // no tell-a-friend code: "All"
  EXPECT_EQ(GameAdsTellAFriendCB(), 1);
  // The getter only returns the download link, so just the three callbacks appear, in call order.
  // The page link starts with the path from SetUp, the friend links with the web site setting.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://games.example.test/quobe/iga/m_gemgarden.html",
                        "https://games.example.test/cgi-bin/common/friend/ShowTellAFriend.cgi?from_prog=Quobe_LINUX"
                        "&rec=GemGarden&&user_name=Ann",
                        "https://games.example.test/cgi-bin/common/friend/ShowTellAFriend.cgi?from_prog=Quobe_LINUX"
                        "&rec=All&&user_name=Ann",
                    }));
}

TEST_F(GameAdsTest, ThePlayersNameIsPercentEncoded) {
  struct Case {
    const char* name;
    // The name's own "&", "=" and "#" must not end the parameter. The byte D6 is taken as Latin-1
    // and becomes the two UTF-8 bytes C3 96 before it is encoded.
    const char* encoded;
  } cases[] = {{"A&B", "A%26B"}, {"X Y", "X%20Y"}, {"\xd6", "%C3%96"}, {"a=b#c%", "a%3Db%23c%25"}};
  GameAdsSetCurGameAd(22);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    ASSERT_EQ(GameAdsSetInternetLinksPath("https://games.example.test/quobe/iga/", GAME_ADS_FROM_PROG, c.name), 1);
    ASSERT_EQ(GameAdsTellAFriendCB(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string("https://games.example.test/cgi-bin/common/friend/ShowTellAFriend.cgi?"
                                     "from_prog=Quobe_LINUX&rec=GemGarden&&user_name=") +
                             c.encoded);
  }
}

TEST_F(GameAdsTest, RefusedPathsAndOffline) {
  // 27 + 270 + 1 = 298 characters, and it ends in a slash, so only the length can be the reason
  // for the refusal.
  std::string long_path = "https://games.example.test/" + std::string(270, 'a') + "/";
  EXPECT_EQ(GameAdsSetInternetLinksPath(long_path.c_str(), GAME_ADS_FROM_PROG, "Ann"), 0);
  EXPECT_EQ(GameAdsSetInternetLinksPath("https://games.example.test/noslash", GAME_ADS_FROM_PROG, "Ann"), 0);
  EXPECT_TRUE(LogHas("Invalid path"));
  EXPECT_EQ(GameAdsSetInternetLinksPath("https://games.example.test/quobe/iga/", "Abc", "Ann"), 0);
  EXPECT_TRUE(LogHas("Invalid from prog"));
  // The earlier path stays.
  EXPECT_STREQ(game_ads_web_path, "https://games.example.test/quobe/iga/");

  // No web site and no downloads address: no link opens.
  OnlineSettings s = OnlineSettingsFromBuild();
  s.web_site[0] = 0;
  s.downloads_base[0] = 0;
  OnlineSettingsSet(&s);
  // Row 22 has both a download and a friend code, so only the empty addresses can stop its links.
  GameAdsSetCurGameAd(22);
  EXPECT_EQ(GameAdsTellAFriendCB(), 0);
  EXPECT_EQ(GameAdsGetDownloadLinkForCurrentAd(), nullptr);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(LogHas("QUOBE_WEB_SITE"));
}

}  // namespace
