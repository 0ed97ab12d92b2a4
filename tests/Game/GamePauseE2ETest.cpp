// End to end: games kept for later and taken up again in the real program.
//
// From the title menu xdotool clicks ARCADE, then START; Escape during play
// opens the pause screen, whose CONTINUE GAME LATER writes the saved game
// and goes back to the title menu. ARCADE then takes the saved game up
// again: the pause screen shows, its QUIT GAME button now reading
// START NEW GAME, and RESUME goes back to play. The same is done with a
// Puzzle game, taken up again once the program has been closed and started
// anew while the player plays Arcade at VERY HARD. Last, a Strategic game
// is kept for later and the program killed at the title menu (SIGKILL, as
// a crash or a power cut ends it): the next run shows the start-up dialog,
// loads the player by itself and STRATEGIC takes the game up again.
//
// (One journey per program: the test's own process knows one data folder.)
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "JourneyFixture.h"

namespace {

using gametest::Rect;
using gametest::Span;

// The files of `folder` and its sub-folders whose names hold `part`.
void FindFiles(const std::string& folder, const std::string& part, std::vector<std::string>* found) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = folder + "/" + name;
    if (e->d_type == DT_DIR) {
      FindFiles(path, part, found);
    } else if (name.find(part) != std::string::npos) {
      found->push_back(path);
    }
  }
  closedir(d);
}

class GamePause : public gametest::JourneyFixture {
 protected:
  // The pause screen: CONTINUE GAME LATER and OPTIONS drawn, no EXIT (the
  // title menu's) and no field behind.
  bool OnPauseScreen() {
    return At(kSaveButton).spread > 20 && At(kPauseOptionsButton).spread > 20 && At(kExitButton).spread < 10 &&
           At(kMenuButtonFrame).mean < 60;
  }

  // How wide the text of the QUIT GAME button is drawn (white letters on
  // the button's blue).
  int QuitTextWidth() { return pixels.Bright(window, kQuitText, 180).Width(); }

  // The saved games of a game type in the data folder (Arcade unless
  // given).
  std::vector<std::string> SavedGames(int type = 0) {
    std::vector<std::string> found;
    FindFiles(data, ".SavedGame" + std::to_string(type) + "_0.dat", &found);
    return found;
  }

  // Opens the pause screen with Escape during play (where `at_pause` runs,
  // when given) and keeps the game for later, back at the title menu. Shots
  // are named after `shots`.
  void KeepForLater(const std::string& shots, const std::function<void()>& at_pause = nullptr) {
    // A quick tap: press and release reach the program together. The game
    // takes no Escape while the level's title is still showing, so the tap
    // is made again a few times.
    bool paused = false;
    for (int tap = 0; tap < 5 && !paused; tap++) {
      Key("Escape");
      paused = WaitFor([this] { return OnPauseScreen(); }, 3);
    }
    childprocess::SleepSeconds(1.5);
    Shot(shots + "2-pause");
    ASSERT_TRUE(paused) << "Escape did not open the pause screen";
    if (at_pause) {
      ASSERT_NO_FATAL_FAILURE(at_pause());
    }

    ASSERT_TRUE(ClickAndWait(
        kSaveButton, [this] { return OnTitleMenu(); }, 1.5, shots + "3-title"))
        << "CONTINUE GAME LATER did not lead to the title menu";
  }

  // Clicks `r` and waits for `ready`; the shot is taken once the screen has
  // settled for `settle` seconds. Whether `ready` came.
  bool ClickAndWait(const Rect& r, const std::function<bool()>& ready, double settle, const std::string& shot) {
    ClickCentre(r);
    bool came = WaitFor(ready, 30);
    childprocess::SleepSeconds(settle);
    Shot(shot);
    return came;
  }

  // From the title menu, `button` and START begin a game.
  void StartGame(const Rect& button, const std::string& shots) {
    ClickCentre(button);
    ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "no set-up screen";
    ClickCentre(kStartButton);
    ASSERT_TRUE(WaitFor([this] { return Playing(); }, 30)) << "START did not leave the menus";
    childprocess::SleepSeconds(2);
    Shot(shots + "1-play");
  }

  // From the title menu, `button` takes the saved game up again: the pause
  // screen shows, and RESUME goes back to play.
  void TakeUpAgain(const Rect& button, const std::string& shots, const std::function<void()>& at_pause = nullptr) {
    ASSERT_TRUE(ClickAndWait(
        button, [this] { return OnPauseScreen(); }, 1.5, shots + "4-resumed-pause"))
        << "the saved game was not taken up again: " << testsupport::ReadFile(log);
    if (at_pause) {
      ASSERT_NO_FATAL_FAILURE(at_pause());
    }
    ASSERT_TRUE(ClickAndWait(
        kResumeButton, [this] { return Playing(); }, 1, shots + "5-play-again"))
        << "RESUME did not go back to play";
  }

  static constexpr Rect kStrategicButton = {209, 250, 221, 51};
  static constexpr Rect kPuzzleButton = {209, 305, 221, 51};
  static constexpr Rect kResumeButton = {262, 187, 115, 105};
  static constexpr Rect kSaveButton = {204, 305, 232, 48};
  static constexpr Rect kPauseOptionsButton = {505, 430, 130, 45};
  // The inside of the QUIT GAME button, within its frame.
  static constexpr Rect kQuitText = {252, 378, 137, 30};
};

TEST_F(GamePause, GamesKeptForLaterAreTakenUpAgainInTheSameRunAndInANewOne) {
  StartAtTitleMenu();
  ASSERT_TRUE(SavedGames().empty());

  ASSERT_NO_FATAL_FAILURE(StartGame(kArcadeButton, "p"));
  int quit_width = 0;
  ASSERT_NO_FATAL_FAILURE(KeepForLater("p", [&] {
    quit_width = QuitTextWidth();
    ASSERT_GT(quit_width, 40) << "no QUIT GAME text found";
    ASSERT_LT(quit_width, 110) << "the button does not read QUIT GAME";
  }));
  EXPECT_EQ(SavedGames().size(), 1u) << "CONTINUE GAME LATER wrote no saved game";
  ASSERT_NO_FATAL_FAILURE(TakeUpAgain(kArcadeButton, "p", [&] {
    // The same button now reads START NEW GAME: five more letters. (Taking
    // the saved game up from the set-up screen's start once left that
    // screen showing under the pause screen's name.)
    EXPECT_GT(QuitTextWidth(), quit_width * 13 / 10) << "the button still reads QUIT GAME";
  }));
  ASSERT_NO_FATAL_FAILURE(KeepForLater("p6"));

  // A Puzzle game kept for later, and the program closed.
  ASSERT_NO_FATAL_FAILURE(StartGame(kPuzzleButton, "q"));
  ASSERT_NO_FATAL_FAILURE(KeepForLater("q"));
  ASSERT_EQ(SavedGames(2).size(), 1u) << "CONTINUE GAME LATER wrote no saved Puzzle game";
  Stop();

  // The player's Arcade difficulty: VERY HARD.
  {
    std::unique_ptr<UserInfo> record = ReadPlayer(kPlayer);
    ASSERT_TRUE(record) << "the player's file cannot be read";
    ASSERT_EQ(record->options.saved_game[2], 1) << "the player's file names no saved Puzzle game";
    record->options.difficulty[0] = 3;
    ASSERT_NO_FATAL_FAILURE(WritePlayerRecord(kPlayer, *record));
  }

  // A new run of the program: its game is Arcade until a game starts, and
  // the saved game's level is still checked against the Puzzle difficulty's
  // list of puzzles.
  Start();
  FindWindow();
  ASSERT_TRUE(WaitFor([this] { return OnTitleMenu(); }, 90)) << testsupport::ReadFile(log);
  childprocess::SleepSeconds(1.5);
  ASSERT_NO_FATAL_FAILURE(TakeUpAgain(kPuzzleButton, "q"));
  ASSERT_NO_FATAL_FAILURE(KeepForLater("q6"));

  // A Strategic game kept for later, and the program killed.
  ASSERT_NO_FATAL_FAILURE(StartGame(kStrategicButton, "k"));
  ASSERT_NO_FATAL_FAILURE(KeepForLater("k"));
  ASSERT_EQ(SavedGames(1).size(), 1u) << "CONTINUE GAME LATER wrote no saved Strategic game";
  kill(child.Pid(), SIGKILL);
  ASSERT_EQ(child.Wait(30), 128 + SIGKILL);
  // Nothing of the exit's save ran: the player's file names the game, and
  // the settings name the player.
  {
    std::unique_ptr<UserInfo> record = ReadPlayer(kPlayer);
    ASSERT_TRUE(record) << "the player's file cannot be read";
    EXPECT_EQ(record->options.saved_game[1], 1) << "the player's file names no saved Strategic game";
    const std::string settings = testsupport::ReadFile(gametest::DataFolder(data) + "/Resolution.dat");
    ASSERT_EQ(settings.size(), static_cast<size_t>(RESOLUTION_FILE_SIZE));
    ResolutionSettings on_disk;
    ResolutionDecode(reinterpret_cast<const EngUInt8*>(settings.data()), &on_disk);
    EXPECT_STREQ(on_disk.last_player_name, kPlayer) << "the settings name no last player";
  }

  // The next run: the start-up dialog of a run that ended abnormally, left
  // with Start (Alt+S); the player is loaded without a choice, and the game
  // is there to be taken up again.
  ASSERT_NO_FATAL_FAILURE(StartAfterAKill());
  ASSERT_NO_FATAL_FAILURE(TakeUpAgain(kStrategicButton, "k"));

  EndAndCheckLog();
}

}  // namespace
