// End to end: a whole arcade game in the real program on the test display.
//
// The program starts from a folder of its own with a data folder of its
// own, settings that need no dialog and a player who is always loaded, and
// comes to the title menu. There xdotool clicks ARCADE, then START; space
// launches balls until the game is over; MENU goes back to the set-up
// screen, whose local table (no score server: the box opens on it) lists
// the game's score. The program is then killed (SIGKILL: no exit save); the player's file
// holds the score all the same; the next start shows the start-up dialog
// (a run that ended abnormally), and once it is answered the local table
// lists the score. SIGTERM then ends the program with status 0, and the
// settings no longer ask for the dialog.
//
// In a window, the pointer moved right by relative steps past the window's
// right edge leaves the turret turned right, and the ball launched next
// flies to the right. A window made very small during a game, with the
// pointer moved in it, leaves the game going.
//
// Two more journeys around the data folder: a second copy of the program
// started on it says that the game runs already and ends, leaving the
// first copy's files alone; and a data folder that cannot be written is
// told once, in an alert naming it, after which a game is played and the
// program quits without another alert and without a change in the folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "JourneyFixture.h"
#include "Quobe.h"

namespace {

using gametest::Look;

class GameJourney : public gametest::JourneyFixture {
 protected:
  // A strip of the note's box, above its text.
  static constexpr gametest::Rect kNoteBox = {30, 198, 580, 6};

  // From the set-up screen: START, a game played until it is over, MENU,
  // and back on the set-up screen.
  void PlayAGame() {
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
      Press("space");
      launches++;
      if (launches == 5) Shot("4b-aimed");
      over = WaitFor([this] { return GameOver(); }, 0.6);
    }
    ASSERT_TRUE(over) << launches << " launches and the game is not over";
    Shot("5-game-over");

    ClickCentre(kMenuButton);
    // A player's first high score brings the question whether scores go
    // online by themselves: No; then the note on SUBMIT: OK. Each is told by
    // the screen (the note's wide box lies plain across the score box's
    // top, where the question leaves the screen's own lines), so a click
    // made while the screen was still fading in answers nothing wrongly.
    // The set-up screen shows for a moment before the question comes (the
    // score is entered, and kept, in its first ticks): it counts once it
    // stays free of popups for a second.
    const auto settled = [this] {
      if (!OnSetUpScreen()) return false;
      childprocess::SleepSeconds(1);
      return OnSetUpScreen();
    };
    bool back = false;
    for (int tries = 0; tries < 15 && !back; tries++) {
      back = WaitFor(settled, 3);
      if (!back) {
        const bool note = At(kNoteBox).spread < 40;
        Shot(note ? "5a-note" : "5a-question");
        ClickCentre(note ? kNoteOk : kAutoSubmitNo);
        popups_answered++;
      }
    }
    Shot("5b-after-menu");
    ASSERT_TRUE(back) << "MENU did not lead back to the set-up screen";
  }

  // The returning player's title menu, ARCADE, then START: play.
  void StartArcadeFromTheTitleMenu() {
    StartAtTitleMenu();
    ClickCentre(kArcadeButton);
    ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
    childprocess::SleepSeconds(1);
    ClickCentre(kStartButton);
    ASSERT_TRUE(WaitFor([this] { return Playing(); }, 30)) << "START did not leave the menus";
  }

  // The question and the note answered after games: a build with a score
  // server asks at a player's first high score whether scores go online by
  // themselves (No; then the note on SUBMIT: OK); one without asks nothing.
  int popups_answered = 0;
};

TEST_F(GameJourney, AnArcadeGamesScoreIsInTheLocalTableAndOutlivesAKill) {
  StartAtTitleMenu();
  Shot("1-title");

  ClickCentre(kArcadeButton);
  ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
  Shot("2-setup");
  // With no score server the score box opens on the local table, and
  // ONLINE has nothing to switch to: a click leaves the box as it is.
  childprocess::SleepSeconds(1);
  Look range_local = At(kRangeButton);
  ClickCentre(kOnlineButton);
  childprocess::SleepSeconds(1);
  EXPECT_LT(std::fabs(At(kRangeButton).spread - range_local.spread), 5) << "ONLINE switched the box";
  EXPECT_LT(At(kFirstScoreRow).spread, 5) << "a new player's table is empty";
  Shot("3-local");

  // A game that ends without a point enters nothing (the aim is blind, and
  // about one game in four matches no group): then another one is played,
  // up to five.
  bool listed = false;
  for (int game = 0; game < 5 && !listed; game++) {
    PlayAGame();
    if (HasFatalFailure()) return;
    // The local table is still chosen and lists the game's score.
    listed = WaitFor([this] { return At(kFirstScoreRow).spread > 15; }, 10);
  }
  ASSERT_TRUE(listed) << "the local table lists no score";
  EXPECT_EQ(popups_answered, 0) << "a build without a score server asks nothing about submitting";
  Shot("6-score");

  // Killed: nothing of the exit's save runs. The score was kept as it was
  // entered.
  kill(child.Pid(), SIGKILL);
  ASSERT_EQ(child.Wait(30), 128 + SIGKILL);
  std::unique_ptr<UserInfo> saved = ReadPlayer(kPlayer);
  ASSERT_TRUE(saved) << "the player's file cannot be read";
  const UserOptions& kept = saved->options;
  EXPECT_EQ(kept.scores[GT_ARCADE][kept.difficulty[GT_ARCADE]].count, 1) << "the score is not in the player's file";
  EXPECT_EQ(kept.online_scores, 1) << "a build without a score server changed the player's choice of list";

  // The settings name the player, and ask for the start-up dialog: a run
  // that ended abnormally shows it at the next start.
  const std::string settings = testsupport::ReadFile(gametest::DataFolder(data) + "/Resolution.dat");
  ASSERT_EQ(settings.size(), static_cast<size_t>(RESOLUTION_FILE_SIZE));
  ResolutionSettings on_disk;
  ResolutionDecode(reinterpret_cast<const EngUInt8*>(settings.data()), &on_disk);
  EXPECT_STREQ(on_disk.last_player_name, kPlayer);
  EXPECT_EQ(on_disk.show_startup_dialog, 1) << "the settings written during the run do not ask for the dialog";

  // The next start shows the dialog, whose Start (Alt+S) goes on; the
  // player is taken over again, and the set-up screen's local table lists
  // the score.
  ASSERT_NO_FATAL_FAILURE(StartAfterAKill());
  ClickCentre(kArcadeButton);
  ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
  ASSERT_TRUE(WaitFor([this] { return At(kFirstScoreRow).spread > 15; }, 10))
      << "after the kill the local table lists no score";
  Shot("7-score-after-kill");

  EndAndCheckLog();
  // The log file is the last run's alone.
  const std::string logged = testsupport::ReadFile(log);
  size_t banners = 0;
  for (size_t at = logged.find("Quobe! (Daro Version)"); at != std::string::npos;
       at = logged.find("Quobe! (Daro Version)", at + 1))
    banners++;
  EXPECT_EQ(banners, 1u) << "the log file was not begun afresh";
  EXPECT_EQ(testsupport::ReadFile(gametest::DataFolder(data) + "/Resolution.dat")[8], 0)
      << "the normal exit's save clears the dialog's flag";
}

// A player turning right in a window: the pointer, moved right by relative
// steps, reaches the window's right edge, where the game puts it back at the
// centre; the turret stays turned right, and the ball launched next flies
// to the right.
TEST_F(GameJourney, InAWindowTheTurretTurnedPastTheRightEdgeLaunchesToTheRight) {
  ASSERT_NO_FATAL_FAILURE(StartArcadeFromTheTitleMenu());
  childprocess::SleepSeconds(2);

  // From the centre, 34 steps of 10 pixels: the 32nd leaves the window,
  // which the game is told as a move to its last pixel, and the cursor is
  // put back to the centre, from where two more go on.
  const std::string w = std::to_string(window);
  ASSERT_EQ(system(("xdotool mousemove --window " + w + " 320 240").c_str()), 0);
  childprocess::SleepSeconds(0.3);
  for (int step = 0; step < 34; step++) {
    ASSERT_EQ(system("xdotool mousemove_relative -- 10 0"), 0);
    childprocess::SleepSeconds(0.04);
  }
  childprocess::SleepSeconds(0.5);
  Shot("edge-1-turned");
  const int pointer_x = std::stoi(childprocess::Output("xdotool getmouselocation --shell | sed -n 's/^X=//p'"));
  const int window_x =
      std::stoi(childprocess::Output("xdotool getwindowgeometry --shell " + w + " | sed -n 's/^X=//p'"));
  ASSERT_LT(pointer_x - window_x, 600) << "the cursor was not put back from the window's edge";

  // Below the grid and above the tip of a turret turned to its limit
  // nothing moves but a ball in flight. At the right limit the ball flies
  // almost flat, from the tip right of the turret to the right wall: it is
  // first seen well right of the centre (a turret turned back to straight
  // up shows it in the middle, one turned left on the left).
  const gametest::Rect band = {122, 300, 396, 130};
  const std::vector<double> before = pixels.Brightness(window, band);
  ASSERT_EQ(before.size(), static_cast<size_t>(band.w * band.h));
  ASSERT_EQ(system(("xdotool keydown --window " + w + " space").c_str()), 0);
  int changed = 0;
  double mean_x = 0;
  for (double end = childprocess::Now() + 3; changed < 40 && childprocess::Now() < end;) {
    const std::vector<double> now = pixels.Brightness(window, band);
    if (now.size() != before.size()) break;
    changed = 0;
    double sum_x = 0;
    for (size_t i = 0; i < now.size(); i++)
      if (std::fabs(now[i] - before[i]) > 40) {
        changed++;
        sum_x += band.x + static_cast<int>(i % band.w);
      }
    if (changed > 0) mean_x = sum_x / changed;
    childprocess::SleepSeconds(0.005);
  }
  ASSERT_EQ(system(("xdotool keyup --window " + w + " space").c_str()), 0);
  Shot("edge-2-launched");
  ASSERT_GE(changed, 40) << "no ball was launched";
  EXPECT_GT(mean_x, 380) << "the ball did not fly to the right";
  EndAndCheckLog();
}

// A window made very small while a game is played, as a window manager
// without a minimum size lets the player make it, and the pointer moved in
// it: the game goes on, and once the window is back at its size the field
// is drawn and the program ends normally.
TEST_F(GameJourney, AWindowMadeVerySmallDuringAGameKeepsTheGameGoing) {
  ASSERT_NO_FATAL_FAILURE(StartArcadeFromTheTitleMenu());
  childprocess::SleepSeconds(1);

  const std::string w = std::to_string(window);
  const struct { int width, height; } sizes[] = {{10, 10}, {1, 1}, {11, 11}, {12, 12}, {640, 10}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    ASSERT_EQ(
        system(
            ("xdotool windowsize " + w + " " + std::to_string(size.width) + " " + std::to_string(size.height)).c_str()),
        0);
    // The resize settles and the graphics are made again for the new size.
    childprocess::SleepSeconds(0.8);
    ASSERT_EQ(system(("xdotool mousemove --window " + w + " " + std::to_string(size.width / 2) + " " +
                      std::to_string(size.height / 2))
                         .c_str()),
              0);
    for (int step = 0; step < 6; step++) {
      ASSERT_EQ(system(("xdotool mousemove_relative -- " + std::string(step % 2 ? "-3" : "4") + " 1").c_str()), 0);
      childprocess::SleepSeconds(0.05);
    }
    childprocess::SleepSeconds(0.3);
    ASSERT_TRUE(child.Running()) << "the game ended: " << testsupport::ReadFile(output);
  }

  ASSERT_EQ(system(("xdotool windowsize " + w + " 640 480").c_str()), 0);
  ASSERT_EQ(system(("xdotool mousemove --window " + w + " 320 240").c_str()), 0);
  EXPECT_TRUE(WaitFor([this] { return Playing(); }, 10)) << "the field is not drawn at the window's size again";
  Shot("small-window-back");
  EndAndCheckLog();
}

}  // namespace

namespace {

// In the system's temporary folder, which every user can reach: a run as
// root hands the program to another user.
class DataFolderJourney : public gametest::JourneyFixture {
 protected:
  DataFolderJourney() : JourneyFixture(P_tmpdir) {}
};

TEST_F(DataFolderJourney, ASecondCopyOnTheSameDataFolderSaysSoAndChangesNothing) {
  StartAtTitleMenu();
  const std::string folder = gametest::DataFolder(data);
  const std::string settings = testsupport::ReadFile(folder + "/Resolution.dat");
  const std::string player = testsupport::ReadFile(PlayerFile(kPlayer));
  const std::string log_so_far = testsupport::ReadFile(log);
  ASSERT_TRUE(testsupport::Has(log_so_far, "Quobe! (Daro Version)"));

  childprocess::Child second;
  childprocess::EnvChanges env = {
      {"ASAN_OPTIONS", asan_options.c_str()}, {"XDG_DATA_HOME", data.c_str()}, {"ALSOFT_DRIVERS", "null"}};
  ASSERT_TRUE(second.Start(game, {}, env, dir.File("second.txt")));
  std::vector<std::string> titles;
  double end = childprocess::Now() + 60;
  while (titles.empty() && second.Running() && childprocess::Now() < end) {
    AnswerAlerts(second.Pid(), &titles);
    childprocess::SleepSeconds(0.1);
  }
  EXPECT_EQ(titles, std::vector<std::string>{"Quobe! is already running."});
  EXPECT_EQ(second.Wait(30), 0) << testsupport::ReadFile(dir.File("second.txt"));

  // The first copy's files are as they were, its log only grown, and it
  // plays on.
  EXPECT_EQ(testsupport::ReadFile(folder + "/Resolution.dat"), settings);
  EXPECT_EQ(testsupport::ReadFile(PlayerFile(kPlayer)), player);
  EXPECT_EQ(testsupport::ReadFile(log).compare(0, log_so_far.size(), log_so_far), 0)
      << "the first copy's log was begun again";
  ASSERT_TRUE(child.Running());
  ClickCentre(kArcadeButton);
  EXPECT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "the first copy stopped answering";
  EndAndCheckLog();
}

TEST_F(DataFolderJourney, AReadOnlyDataFolderIsToldOnceAndTheGamePlaysWithoutSaving) {
  PreparePlayer();
  MakeDataFolderReadOnly();
  const std::map<std::string, std::string> before = DataFiles();
  // The roll frames that the data folder cannot keep are made in a
  // temporary folder of the run's own, which goes again.
  const std::string tmp = dir.File("tmp");
  ASSERT_EQ(mkdir(tmp.c_str(), 0777), 0);
  ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
  Start({{"TMPDIR", tmp.c_str()}});
  std::vector<std::string> titles;
  // Waits for `ready`, answering any alert meanwhile.
  auto wait_for = [&](const std::function<bool()>& ready, double seconds) {
    return WaitFor(
        [&] {
          AnswerAlerts(child.Pid(), &titles);
          return ready();
        },
        seconds);
  };
  ASSERT_TRUE(wait_for([&] { return !titles.empty(); }, 60)) << testsupport::ReadFile(output);
  FindWindow();
  if (HasFatalFailure()) {
    AnswerAlerts(child.Pid(), &titles);
    for (const std::string& title : titles) ADD_FAILURE() << "alert: " << title;
    return;
  }
  ASSERT_TRUE(wait_for([this] { return OnTitleMenu(); }, 90)) << testsupport::ReadFile(output);
  childprocess::SleepSeconds(1.5);

  // A game is played.
  ClickCentre(kArcadeButton);
  ASSERT_TRUE(wait_for([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
  ClickCentre(kStartButton);
  ASSERT_TRUE(wait_for([this] { return Playing(); }, 30)) << "START did not leave the menus";
  childprocess::SleepSeconds(1);
  Key("space");
  childprocess::SleepSeconds(1);

  // Quit as the application menu's Quit does: the exit's save runs. (The
  // window may be gone before xdotool lets go of Ctrl.)
  if (system(("xdotool key --window " + std::to_string(window) + " ctrl+q 2>/dev/null").c_str()) != 0) {
  }
  const double end = childprocess::Now() + 60;
  while (child.Running() && childprocess::Now() < end) {
    AnswerAlerts(child.Pid(), &titles);
    childprocess::SleepSeconds(0.1);
  }
  EXPECT_EQ(child.Wait(30), 0) << testsupport::ReadFile(output);
  EXPECT_EQ(titles, std::vector<std::string>{"Quobe! cannot save in " + gametest::DataFolder(data)})
      << testsupport::ReadFile(output);
  EXPECT_TRUE(DataFiles() == before) << "the read-only data folder changed";
  EXPECT_EQ(childprocess::Output("ls -A '" + tmp + "'"), "") << "the run's temporary files are left";
}

}  // namespace
