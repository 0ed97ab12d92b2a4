// End to end: the score box of a build without a score server (the
// default build) in the real program on the test display.
//
// A returning player's file holds a last Arcade score and the choice of
// the online list. ARCADE opens the set-up screen on the local table with
// that score (there is no online list to show); SUBMIT says that
// online scores are not available in this version. The picture of the box
// with the message is kept as offline-score-box.ppm in the test's
// artefacts folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Quobe.h"

// Last: Xlib defines short macro names.
#include "JourneyFixture.h"

namespace {

using gametest::Look;
using gametest::Rect;

class OfflineScoreBox : public gametest::JourneyFixture {};

TEST_F(OfflineScoreBox, SubmitSaysOnlineScoresAreNotAvailable) {
  StartAtTitleMenu([](UserInfo* player) {
    UserOptions& o = player->options;
    o.chosen_type = GT_ARCADE;
    o.online_scores = 1;
    const int difficulty = o.difficulty[GT_ARCADE];
    HighScore entry = {};
    entry.game_type = GT_ARCADE;
    entry.difficulty = static_cast<EngInt8>(difficulty);
    snprintf(entry.name, sizeof(entry.name), "%s", player->name);
    snprintf(entry.country, sizeof(entry.country), "GB");
    entry.user_id = player->user_id;
    entry.date.year = 2024;
    entry.date.month = 5;
    entry.date.day = 17;
    entry.level_reached = 2;
    entry.speed = o.speed[GT_ARCADE];
    entry.score = 12340;
    entry.newest = 1;
    GameScores& table = o.scores[GT_ARCADE][difficulty];
    table.count = 1;
    table.entries[0] = entry;
    table.last_score_exists = 1;
    table.last_score = entry;
    table.last_score_entry_num = 0;
  });
  ClickCentre(kArcadeButton);
  ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
  ASSERT_TRUE(WaitFor([this] { return At(kFirstScoreRow).spread > 15; }, 10)) << "the local table lists no score";
  childprocess::SleepSeconds(1);
  // The message shows over the middle of the screen, where the set-up
  // screen has only its box's background.
  const Rect message = {170, 200, 300, 60};
  const Look before = At(message);
  ClickCentre(kSubmitButton);
  ASSERT_TRUE(WaitFor([&] { return std::fabs(At(message).mean - before.mean) > 10; }, 10))
      << "SUBMIT showed no message";
  childprocess::SleepSeconds(1);
  pixels.Save(window, std::string(QUOBE_JOURNEY_ARTEFACTS) + "/offline-score-box.ppm");
  EXPECT_TRUE(testsupport::Has(testsupport::ReadFile(log), "No score server set (build setting QUOBE_SCORE_BASE)"));
  EndAndCheckLog();
}

}  // namespace
