// End to end: a game kept for later and taken up again in the real program.
//
// From the title menu xdotool clicks ARCADE, then START; Escape during play
// opens the pause screen, whose CONTINUE GAME LATER writes the saved game
// and goes back to the title menu. ARCADE then takes the saved game up
// again: the pause screen shows, its QUIT GAME button now reading
// START NEW GAME, and RESUME goes back to play.
#include <dirent.h>
#include <gtest/gtest.h>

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

  // The saved arcade games in the data folder.
  std::vector<std::string> SavedGames() {
    std::vector<std::string> found;
    FindFiles(data, ".SavedGame0_0.dat", &found);
    return found;
  }

  static constexpr Rect kResumeButton = {262, 187, 115, 105};
  static constexpr Rect kSaveButton = {204, 305, 232, 48};
  static constexpr Rect kPauseOptionsButton = {505, 430, 130, 45};
  // The inside of the QUIT GAME button, within its frame.
  static constexpr Rect kQuitText = {252, 378, 137, 30};
};

TEST_F(GamePause, AGameKeptForLaterIsTakenUpAgainFromThePauseScreen) {
  StartAtTitleMenu();
  ASSERT_TRUE(SavedGames().empty());

  ClickCentre(kArcadeButton);
  ASSERT_TRUE(WaitFor([this] { return OnSetUpScreen(); }, 30)) << "ARCADE did not lead to the set-up screen";
  ClickCentre(kStartButton);
  ASSERT_TRUE(WaitFor([this] { return Playing(); }, 30)) << "START did not leave the menus";
  childprocess::SleepSeconds(2);
  Shot("p1-play");

  // A quick tap: press and release reach the program together. The game
  // takes no Escape while the level's title is still showing, so the tap is
  // made again a few times.
  bool paused = false;
  for (int tap = 0; tap < 5 && !paused; tap++) {
    Key("Escape");
    paused = WaitFor([this] { return OnPauseScreen(); }, 3);
  }
  childprocess::SleepSeconds(1.5);
  Shot("p2-pause");
  ASSERT_TRUE(paused) << "Escape did not open the pause screen";
  const int quit_width = QuitTextWidth();
  ASSERT_GT(quit_width, 40) << "no QUIT GAME text found";
  ASSERT_LT(quit_width, 110) << "the button does not read QUIT GAME";

  ClickCentre(kSaveButton);
  bool title = WaitFor([this] { return OnTitleMenu(); }, 30);
  childprocess::SleepSeconds(1.5);
  Shot("p3-title");
  ASSERT_TRUE(title) << "CONTINUE GAME LATER did not lead to the title menu";
  EXPECT_EQ(SavedGames().size(), 1u) << "CONTINUE GAME LATER wrote no saved game";

  ClickCentre(kArcadeButton);
  bool resumed = WaitFor([this] { return OnPauseScreen(); }, 30);
  childprocess::SleepSeconds(1.5);
  Shot("p4-resumed-pause");
  ASSERT_TRUE(resumed) << "ARCADE did not take the saved game up again";
  // The same button now reads START NEW GAME: five more letters. (Taking
  // the saved game up from the set-up screen's start once left that
  // screen showing under the pause screen's name.)
  EXPECT_GT(QuitTextWidth(), quit_width * 13 / 10) << "the button still reads QUIT GAME";

  ClickCentre(kResumeButton);
  bool playing = WaitFor([this] { return Playing(); }, 30);
  childprocess::SleepSeconds(1);
  Shot("p5-play-again");
  ASSERT_TRUE(playing) << "RESUME did not go back to play";
  EXPECT_TRUE(Playing());

  EndAndCheckLog();
}

}  // namespace
