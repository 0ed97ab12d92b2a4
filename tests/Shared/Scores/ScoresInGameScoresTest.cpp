// The in-game online place against the test HTTP server, which serves a
// list per range (the "ra" of the request): merging, the place and its
// text, failed ranges, fresh caches, offline runs, and the place moving as
// points come in.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "ScoresInGameScores.h"
#include "ScoresTestSupport.h"
#include "TestHttpServer.h"

using scorestest::Entry;
using scorestest::ListReply;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kScript = "/cgi-bin/common/scores/Scores.fcgi";
const EngUInt32 kSet = 5200;

class InGameScoresTest : public scorestest::ScoresTestBase {
 protected:
  void SetUp() override {
    ScoresTestBase::SetUp();
    testsupport::UnsetProxies();
    SetBase(server_.Base());
    // Every range empty unless a test says otherwise.
    for (int r = 1; r <= 4; r++) replies_[r] = ReplyPlan::Text("Y \n");
    server_.OnFn(kScript, [this](const testsupport::RecordedRequest& request) {
      std::lock_guard<std::mutex> guard(mutex_);
      int range = atoi(request.Query("ra").c_str());
      auto found = replies_.find(range);
      return found != replies_.end() ? found->second : ReplyPlan::Text(" X no such range\n");
    });
  }

  void Serve(int range, const ReplyPlan& plan) {
    std::lock_guard<std::mutex> guard(mutex_);
    replies_[range] = plan;
  }

  // Set up as the game does at the start of a game, the first calculation
  // due at once.
  void StartGame(ScoresInGameScores* place, char long_text = 0) {
    place->Clear();
    ASSERT_EQ(1, place->Setup(SCORES_PROGRAM_QUOBE, 240, 100, kSet, nullptr, 15, 1, long_text));
    place->SetupUpdateTime(EngMainUpdateCurrentTime(), 1);
  }

  // Ticks as the game does every frame with `score` until the four ranges
  // are merged; the ticks that reported a new place.
  int PlayUntilMerged(ScoresInGameScores* place, EngInt32 score) {
    int changes = 0;
    Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < 20) {
      EngMainUpdateCurrentTime();
      changes += place->Tick(score);
      bool done = true;
      for (int r = 1; r <= 4; r++) done = done && place->IsRangeDone(static_cast<ScoresRange>(r));
      if (done && !place->GetCurrentList()) return changes;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "ranges not merged";
    return changes;
  }

  std::vector<std::string> RangesRequested() {
    std::vector<std::string> ranges;
    for (const auto& request : server_.Requests()) ranges.push_back(request.Query("ra"));
    return ranges;
  }

  // The replies outlive the server's threads that read them.
  std::mutex mutex_;
  std::map<int, ReplyPlan> replies_;
  TestHttpServer server_;
};

TEST_F(InGameScoresTest, EmptyListsLeaveThePlaceUnknown) {
  ScoresInGameScores place;
  StartGame(&place);
  EXPECT_EQ(PlayUntilMerged(&place, 500), 0);
  EXPECT_EQ(place.GetPlace(), -2);
  EXPECT_STREQ(place.GetPositionText(), "");
  EXPECT_EQ(RangesRequested(), (std::vector<std::string>{"1", "2", "3", "4"}));
  // No entries: every tick calculates again, without fetching again.
  for (int i = 0; i < 5; i++) {
    EXPECT_TRUE(place.IsDue());
    EXPECT_EQ(place.Tick(900), 0);
  }
  EXPECT_EQ(place.GetPlace(), -2);
  EXPECT_EQ(server_.RequestCount(), 4u);
}

TEST_F(InGameScoresTest, MergedPlacesAndTheirTexts) {
  // Year: 1000 ANN, 800 BOB, 600 CY.  Month: 900 DEE, 800 BOB (same as the
  // year's: left out), 800 BOBBY.  Week: 700 EVE.  Day: 1000 ANN (the
  // year's again), 300 FAY.
  Serve(1, ReplyPlan::Text(ListReply({Entry(1000, "ann"), Entry(800, "bob"), Entry(600, "cy")})));
  Serve(2, ReplyPlan::Text(ListReply({Entry(900, "dee"), Entry(800, "bob"), Entry(800, "bobby")})));
  Serve(3, ReplyPlan::Text(ListReply({Entry(700, "eve")})));
  Serve(4, ReplyPlan::Text(ListReply({Entry(1000, "ann"), Entry(300, "fay")})));
  ScoresInGameScores place;
  StartGame(&place);
  EXPECT_EQ(PlayUntilMerged(&place, 650), 0);

  // The merged list, highest first; equal scores in the order merged.
  struct Merged {
    int v1;
    std::string name;
    int range;
    int index;
  };
  std::vector<Merged> expected = {{1000, "ANN", 1, 0}, {900, "DEE", 2, 0}, {800, "BOB", 1, 1},
                                  {800, "BOBBY", 2, 2}, {700, "EVE", 3, 0}, {600, "CY", 1, 2},
                                  {300, "FAY", 4, 1}};
  const auto& merged = place.GetMergedEntries();
  ASSERT_EQ(merged.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(merged[i].score.v1, expected[i].v1);
    EXPECT_EQ(std::string(merged[i].score.name), expected[i].name);
    EXPECT_EQ(merged[i].range, expected[i].range);
    EXPECT_EQ(merged[i].index, expected[i].index);
  }
  // The first place found is stored without a text.
  EXPECT_EQ(place.GetPlace(), 5);
  EXPECT_STREQ(place.GetPositionText(), "");

  struct Case {
    EngInt32 score;
    char changed;
    int place;
    std::string text;
  } cases[] = {
      {650, 0, 5, ""},                      // same place: nothing
      {700, 1, 4, "WEEK POSITION 1"},       // equal to an entry: its place
      {850, 1, 2, "YEAR POSITION 2"},       // the shown index is within its own list
      {800, 0, 2, "YEAR POSITION 2"},       // 800 and 850 share a place
      {299, 0, -1, "YEAR POSITION 2"},      // below every entry: no text
      {300, 1, 6, "DAY POSITION 2"},
      {5000, 1, 0, "YEAR POSITION 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(place.CalcPlaceInOnlineScoresList(c.score, 0), c.changed);
    EXPECT_EQ(place.GetPlace(), c.place);
    EXPECT_EQ(std::string(place.GetPositionText()), c.text);
  }
  EXPECT_EQ(server_.RequestCount(), 4u);

  // The long text names the entry's player and score.
  ScoresInGameScores wide;
  StartGame(&wide, 1);
  PlayUntilMerged(&wide, 100);
  EXPECT_EQ(wide.GetPlace(), -1);
  EXPECT_EQ(wide.CalcPlaceInOnlineScoresList(750, 0), 1);
  EXPECT_STREQ(wide.GetPositionText(), "WEEK POSITION 1  -  EVE  700");
}

TEST_F(InGameScoresTest, AFailedRangeCountsAsEmptyAndIsNotFetchedAgain) {
  Serve(1, ReplyPlan::Text(ListReply({Entry(1000, "ann")})));
  Serve(2, ReplyPlan::Text(" X month lists are resting\n"));
  Serve(3, ReplyPlan::Text(ListReply({Entry(700, "eve")})));
  Serve(4, ReplyPlan::Text(ListReply({Entry(300, "fay")})));
  ScoresInGameScores place;
  StartGame(&place);
  PlayUntilMerged(&place, 500);
  ASSERT_EQ(place.GetMergedEntries().size(), 3u);
  EXPECT_EQ(place.GetPlace(), 2);
  for (int i = 0; i < 20; i++) place.Tick(i * 100);
  EXPECT_EQ(RangesRequested(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_TRUE(place.IsRangeDone(SCORES_RANGE_MONTH));
}

TEST_F(InGameScoresTest, FreshCachesMakeNoRequest) {
  Serve(1, ReplyPlan::Text(ListReply({Entry(1000, "ann")})));
  Serve(2, ReplyPlan::Text(ListReply({Entry(900, "dee")})));
  ScoresInGameScores place;
  StartGame(&place);
  PlayUntilMerged(&place, 950);
  ASSERT_EQ(server_.RequestCount(), 4u);
  // The next game, a few minutes later.
  scorestest::FakeWallClock() = scorestest::kTestNow + 5 * 60;
  server_.ClearRequests();
  StartGame(&place);
  PlayUntilMerged(&place, 950);
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_EQ(place.GetMergedEntries().size(), 2u);
  EXPECT_EQ(place.GetPlace(), 1);
}

TEST_F(InGameScoresTest, OfflineThePlaceStaysUnknown) {
  Serve(1, ReplyPlan::Text(ListReply({Entry(1000, "ann")})));
  SetBase("");
  ScoresInGameScores place;
  StartGame(&place);
  EXPECT_EQ(PlayUntilMerged(&place, 5000), 0);
  EXPECT_EQ(place.GetPlace(), -2);
  EXPECT_STREQ(place.GetPositionText(), "");
  EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(InGameScoresTest, PointsMoveThePlaceText) {
  Serve(1, ReplyPlan::Text(ListReply({Entry(3000, "ann"), Entry(2000, "bob"), Entry(1000, "cy")})));
  ScoresInGameScores place;
  StartGame(&place);
  EXPECT_EQ(PlayUntilMerged(&place, 0), 0);
  EXPECT_EQ(place.GetPlace(), -1);
  // The game asks again whenever points are added.
  std::vector<std::string> shown;
  for (EngInt32 score = 0; score <= 3500; score += 250) {
    if (place.CalcPlaceInOnlineScoresList(score, 0)) shown.push_back(place.GetPositionText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"YEAR POSITION 3", "YEAR POSITION 2", "YEAR POSITION 1"}));
  // A pending update time makes the tick recalculate once it passes.
  place.SetupUpdateTime(EngMainUpdateCurrentTime() + 0.05, 0);
  EXPECT_EQ(place.Tick(3500), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EngMainUpdateCurrentTime();
  EXPECT_EQ(place.Tick(1500), 1);
  EXPECT_STREQ(place.GetPositionText(), "YEAR POSITION 3");
  EXPECT_EQ(place.GetUpdateTime(), 0);
}

TEST_F(InGameScoresTest, NothingBeforeSetUp) {
  ScoresInGameScores place;
  EXPECT_EQ(place.Tick(100), 0);
  EXPECT_EQ(place.CalcPlaceInOnlineScoresList(100, 0), 0);
  EXPECT_TRUE(testsupport::LogHas("Not setup."));
  EXPECT_EQ(place.GetPlace(), -2);
  EXPECT_EQ(server_.Connections(), 0);
}

}  // namespace
