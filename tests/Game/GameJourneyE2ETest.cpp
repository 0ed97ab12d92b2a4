// End to end: a whole arcade game in the real program on the test display.
//
// The program starts from a folder of its own with a data folder of its
// own, settings that need no dialog and a player who is always loaded, and
// comes to the title menu. There xdotool clicks ARCADE, then START; space
// launches balls until the game is over; MENU goes back to the set-up
// screen, whose local table (one click on ONLINE) lists the game's score.
// The program is then killed (SIGKILL: no exit save); the player's file
// holds the score all the same, and the next start lists it in the local
// table. SIGTERM then ends the program with status 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>

#include "JourneyFixture.h"
#include "Quobe.h"

namespace {

using gametest::Look;

class GameJourney : public gametest::JourneyFixture {};

TEST_F(GameJourney, AnArcadeGamesScoreIsInTheLocalTableAndOutlivesAKill) {
  StartAtTitleMenu();
  Shot("1-title");

  ClickCentre(kArcadeButton);
  ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
  Shot("2-setup");
  // The score box opens on the online list (offline here: no rows); one
  // click shows the local table, whose range cannot be changed.
  Look range_online = At(kRangeButton);
  ClickCentre(kOnlineButton);
  ASSERT_TRUE(WaitFor([&] { return At(kRangeButton).spread < range_online.spread - 10; }, 10))
      << "ONLINE did not switch to the local table";
  EXPECT_LT(At(kFirstScoreRow).spread, 5) << "a new player's table is empty";
  Shot("3-local");

  ClickCentre(kStartButton);
  ASSERT_TRUE(WaitFor([this] { return Playing(); }, 30)) << "START did not leave the menus";
  childprocess::SleepSeconds(2);
  Shot("4-play");

  // Space launches; the turret swings between launches so that balls land
  // across the field and groups vanish (a game without points enters no
  // table).
  const int swings[] = {0, -40, 80, -120, 160, -80, -40, 100, -60};
  int launches = 0;
  std::string w = std::to_string(window);
  ASSERT_EQ(system(("xdotool mousemove --window " + w + " 320 240").c_str()), 0);
  bool over = false;
  while (!over && launches < 400 && child.Running()) {
    int dx = swings[launches % (sizeof(swings) / sizeof(swings[0]))];
    for (int step = 0; step < 4; step++) {
      ASSERT_EQ(system(("xdotool mousemove_relative -- " + std::to_string(dx / 4) + " 0").c_str()), 0);
      childprocess::SleepSeconds(0.04);
    }
    Key("space");
    launches++;
    if (launches == 5) Shot("4b-aimed");
    over = WaitFor([this] { return GameOver(); }, 0.6);
  }
  ASSERT_TRUE(over) << launches << " launches and the game is not over";
  Shot("5-game-over");

  ClickCentre(kMenuButton);
  // A player's first high score brings the question whether scores go
  // online by themselves: No; then the note on SUBMIT: OK.
  bool back = false;
  int answered = 0;
  for (int tries = 0; tries < 15 && !back; tries++) {
    back = WaitFor([this] { return OnSetUpScreen(); }, 2);
    if (!back) {
      Shot(answered ? "5a-note" : "5a-question");
      ClickCentre(answered++ ? kNoteOk : kAutoSubmitNo);
    }
  }
  Shot("5b-after-menu");
  ASSERT_TRUE(back) << "MENU did not lead back to the set-up screen";
  // The local table is still chosen and lists the game's score.
  ASSERT_TRUE(WaitFor([this] { return At(kFirstScoreRow).spread > 15; }, 10)) << "the local table lists no score";
  Shot("6-score");

  // Killed: nothing of the exit's save runs. The score was kept as it was
  // entered.
  kill(child.Pid(), SIGKILL);
  ASSERT_EQ(child.Wait(30), 128 + SIGKILL);
  std::unique_ptr<UserInfo> saved = ReadPlayer(kPlayer);
  ASSERT_TRUE(saved) << "the player's file cannot be read";
  const UserOptions& kept = saved->options;
  EXPECT_EQ(kept.scores[GT_ARCADE][kept.difficulty[GT_ARCADE]].count, 1) << "the score is not in the player's file";
  EXPECT_EQ(kept.online_scores, 0) << "the choice of the local table is not in the player's file";

  // The next start takes the player over again, and the set-up screen's
  // local table lists the score.
  Start();
  FindWindow();
  ASSERT_TRUE(WaitFor([this] { return OnTitleMenu(); }, 90)) << testsupport::ReadFile(log);
  childprocess::SleepSeconds(1.5);
  ClickCentre(kArcadeButton);
  ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
  ASSERT_TRUE(WaitFor([this] { return At(kFirstScoreRow).spread > 15; }, 10))
      << "after the kill the local table lists no score";
  Shot("7-score-after-kill");

  EndAndCheckLog();
}

}  // namespace
