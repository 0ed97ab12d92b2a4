// The local scores connected to the online ones, against the test HTTP
// server: the last score submitted (the reference peer decodes what the
// score server would get) with its result kept in its table, and the list
// object the set-up screen shows fetched, forwarded, its cache files
// removed and deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSeams.h"
#include "Main.h"
#include "Quobe.h"
#include "Scores.h"
#include "ScoresSubmit.h"
#include "ScoresTestSupport.h"
#include "TestHttpServer.h"
#include "User.h"
#include "UserInfo.h"

using scorestest::DecodeSubmission;
using scorestest::Entry;
using scorestest::ListReply;
using scorestest::TestKey;
using testsupport::LogText;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;

namespace {

const char* const kScript = "/cgi-bin/common/scores/Scores.fcgi";

class ConnectedScores : public scorestest::ScoresTestBase {
 protected:
  void SetUp() override {
    ScoresTestBase::SetUp();
    testsupport::UnsetProxies();
    SetBase(server_.Base());
    GameSeamsResetAll();
    g_user = new UserClass(nullptr, "Quobe", 0);
    ASSERT_EQ(g_user->CreateNewUser("Ann Lee", "GB"), 1);
    g_user->GetInfo()->user_id = 42;
    UserInfoSetDefaultOptions(&options);
    options.auto_submit_asked = 1;
    options.chosen_type = GT_STRATEGIC;
    options.difficulty[GT_STRATEGIC] = 2;
    options.strategic_start_level = 2;
    memset(&options.scores[GT_STRATEGIC][2], 0, sizeof(GameScores));
  }
  void TearDown() override {
    ScoresExit();
    delete g_user;
    g_user = nullptr;
    ScoresTestBase::TearDown();
  }

  TestHttpServer server_;
};

TEST_F(ConnectedScores, TheLastScoreReachesTheServerAndItsResultIsKept) {
  std::vector<std::string> received;
  server_.OnFn(kScript, [&received](const testsupport::RecordedRequest& request) {
    std::string json;
    if (!DecodeSubmission(request.body, TestKey(), &json)) return ReplyPlan::Text(" X bad request");
    received.push_back(json);
    int v1 = nlohmann::ordered_json::parse(json)["v1"].get<int>();
    return v1 < 9000 ? ReplyPlan::Text(" B 9000") : ReplyPlan::Text(" A\n");
  });
  level = 6;
  score = 12000;
  ScoresCheckGameOverScore();
  EXPECT_EQ(ScoresAddLastScore(), 1) << LogText();
  GameScores& table = options.scores[GT_STRATEGIC][2];
  EXPECT_EQ(table.submit_state, SCORES_SUBMIT_SUBMITTED);
  ASSERT_EQ(received.size(), 1u);
  nlohmann::ordered_json sent = nlohmann::ordered_json::parse(received[0]);
  EXPECT_EQ(sent["prog"], 50);
  EXPECT_EQ(sent["gver"], 240);
  EXPECT_EQ(sent["set"], 6300) << "Strategic, difficulty 2";
  EXPECT_EQ(sent["uid"], 42);
  EXPECT_EQ(sent["name"], "Ann Lee");
  EXPECT_EQ(sent["cc"], "GB");
  EXPECT_EQ(sent["v1"], 12000);
  EXPECT_EQ(sent["v4"], (3 << 16) + 7) << "start level 2 and level 6, each plus one";
  EXPECT_EQ(sent["plat"], "L");

  // A score the list does not take: its minimum is kept for the table.
  score = 500;
  ScoresCheckGameOverScore();
  EXPECT_EQ(ScoresAddLastScore(), 0);
  EXPECT_EQ(table.submit_state, SCORES_SUBMIT_TOO_LOW);
  EXPECT_EQ(table.online_minimum, 9000);
  // The next score below it is known to be too low at once.
  score = 600;
  ScoresCheckGameOverScore();
  EXPECT_EQ(table.submit_state, SCORES_SUBMIT_STATE_BELOW_ONLINE_MINIMUM);
}

TEST_F(ConnectedScores, TheListObjectIsFetchedForwardedAndDeleted) {
  server_.On(kScript, ReplyPlan::Text(ListReply({Entry(900, "Ann"), Entry(800, "bob"), Entry(700, "Cy")})));
  ASSERT_EQ(ScoresRefreshOnlineScores(GT_STRATEGIC, 2, SCORES_RANGE_WEEK, 1), 1) << LogText();
  EXPECT_EQ(ScoresIsSetup(), 1);
  EXPECT_EQ(ScoresIsScoresActive(GT_STRATEGIC, 2, SCORES_RANGE_WEEK), 1);
  EXPECT_EQ(ScoresIsScoresActive(GT_STRATEGIC, 2, SCORES_RANGE_DAY), 0);
  EXPECT_EQ(ScoresIsScoresActive(GT_ARCADE, 2, SCORES_RANGE_WEEK), 0);
  EXPECT_EQ(ScoresIsUpdating(), 1);
  EXPECT_EQ(scorestest::PollFetch(s_scores_main, nullptr, nullptr), 1);
  EXPECT_EQ(ScoresIsUpdating(), 0);
  ASSERT_EQ(ScoresGetNumOnlineScores(), 3);
  EXPECT_STREQ(ScoresGetOnlineScore(1, 1)->name, "BOB") << "names in capitals";
  EXPECT_EQ(ScoresGetOnlineScoresList(1)[2].v1, 700);
  auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].target.find("st=6300&ra=3"), std::string::npos) << requests[0].target;

  EXPECT_EQ(ScoresDeleteOnlineScore(ScoresGetOnlineScore(0, 1)), 1);
  EXPECT_EQ(ScoresGetNumOnlineScores(), 2);

  // The cache of the week; every range's cache of the set goes.
  std::string week = CacheName(SCORES_PROGRAM_QUOBE, 6300, SCORES_RANGE_WEEK);
  std::string day = CacheName(SCORES_PROGRAM_QUOBE, 6300, SCORES_RANGE_DAY);
  std::string other = CacheName(SCORES_PROGRAM_QUOBE, 6200, SCORES_RANGE_WEEK);
  EXPECT_TRUE(testsupport::FileExists(week));
  testsupport::WriteFile(day, "x");
  testsupport::WriteFile(other, "x");
  ScoresRemoveSavedFilesForAllRanges(GT_STRATEGIC, 2);
  EXPECT_FALSE(testsupport::FileExists(week));
  EXPECT_FALSE(testsupport::FileExists(day));
  EXPECT_TRUE(testsupport::FileExists(other)) << "another set keeps its cache";

  // A new refresh replaces the object; exit deletes it.
  ASSERT_EQ(ScoresRefreshOnlineScores(GT_STRATEGIC, 3, SCORES_RANGE_DAY, 0), 1);
  EXPECT_EQ(ScoresIsScoresActive(GT_STRATEGIC, 3, SCORES_RANGE_DAY), 1);
  ScoresExit();
  EXPECT_EQ(s_scores_main, nullptr);
}

}  // namespace
