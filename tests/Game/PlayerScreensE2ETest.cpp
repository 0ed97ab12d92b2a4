// End to end: the player screens in the real program on the test display.
//
// A first run starts from the settings dialog (Start), waits out the splash
// and creates a player: New Player, a typed name, Country, a row of the
// list, Continue, Continue; the title menu then names the player and the
// player's file is in the data folder. The next start continues with that
// player with the box ticked, and the start after that reaches the title
// menu without a choice. Load Player deletes another player.
//
// Where the program is comes from the window's pixels at the rectangles of
// the screens' controls; what it did comes from the files it wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "ChildProcess.h"
#include "EngEncryption.h"
#include "GameTestSupport.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "QuobeSecrets.h"
#include "Resolution.h"
#include "TestSupport.h"
#include "User.h"

// Last: Xlib defines short macro names.
#include "JourneyFixture.h"

namespace {

using childprocess::Output;
using gametest::Look;
using gametest::Rect;

const char kAda[] = "Ada Lovelace";
const char kBob[] = "Bob Smith";

class PlayerScreens : public gametest::JourneyFixture {
 protected:
  // Starts the program in a British locale (the country list opens on the
  // local country) and finds its game window; with `dialog` the settings
  // dialog comes first and is left with Start.
  void Start(bool dialog) {
    JourneyFixture::Start({{"LC_ALL", "en_GB.UTF-8"}});
    if (dialog) {
      std::string id = Output("timeout 60 xdotool search --sync --onlyvisible --pid " + std::to_string(child.Pid()) +
                              " --name 'Quobe! - Settings' | head -n 1");
      ASSERT_FALSE(id.empty()) << testsupport::ReadFile(output);
      childprocess::SleepSeconds(0.3);
      ASSERT_EQ(system(("xdotool windowfocus --sync " + id + " key alt+s").c_str()), 0);
    }
    FindWindow();
  }

  // The settings file's last player.
  std::string LastPlayer() {
    std::string bytes = testsupport::ReadFile(gametest::DataFolder(data) + "/Resolution.dat");
    if (bytes.size() != RESOLUTION_FILE_SIZE) return "";
    ResolutionSettings settings;
    ResolutionDecode(reinterpret_cast<const EngUInt8*>(bytes.data()), &settings);
    return settings.last_player_name;
  }

  bool Drawn(const Rect& r) { return At(r).spread > 20; }

  // The start screen: New Player and Exit Game drawn.
  bool OnStartScreen() { return Drawn(kNewPlayer) && Drawn(kExitGame) && !Drawn(kTitlePlayer); }
  bool OnNewPlayer() { return Drawn(kNameField) && Drawn(kCountryField) && Drawn(kBack); }
  bool OnCountryList() { return Drawn(kCountryNote) && Drawn(kCountryContinue) && !Drawn(kBack); }
  bool OnLoadPlayer() { return Drawn(kLoadButton) && Drawn(kDelete) && Drawn(kBack); }
  // The title menu: ARCADE, EXIT and the player's line drawn (the splash
  // has its picture where ARCADE and the player's line are).
  bool OnTitleMenu() { return Drawn(kArcade) && Drawn(kTitlePlayer) && At(kTitleExit).mean > 50 && Drawn(kTitleExit); }

  // The start screen.
  static constexpr Rect kContinue = {215, 430, 210, 35};
  static constexpr Rect kAlwaysLoad = {215, 410, 210, 15};
  static constexpr Rect kContinueFlag = {431, 436, 22, 23};
  static constexpr Rect kAlwaysLoadBox = {405, 410, 20, 15};
  static constexpr Rect kNewPlayer = {15, 430, 120, 35};
  static constexpr Rect kLoadPlayer = {15, 385, 120, 35};
  static constexpr Rect kExitGame = {505, 430, 120, 35};
  // The new-player screen.
  static constexpr Rect kNameField = {210, 200, 220, 35};
  static constexpr Rect kCountryField = {210, 275, 220, 35};
  static constexpr Rect kNewContinue = {245, 430, 150, 35};
  static constexpr Rect kBack = {535, 430, 90, 35};
  // The load-player screen.
  static constexpr Rect kLoadButton = {455, 145, 100, 35};
  static constexpr Rect kDelete = {100, 145, 85, 30};
  static constexpr Rect kSecondPlayerRow = {210, 185, 220, 16};
  static constexpr Rect kDeleteYes = {272, 245, 30, 16};
  // The country list.
  static constexpr Rect kCountryPanel = {170, 50, 301, 323};
  static constexpr Rect kCountryContinue = {250, 425, 140, 35};
  static constexpr Rect kCountryNote = {100, 385, 440, 20};
  // A row some rows below the local country's, which the list centres.
  static constexpr Rect kOtherCountryRow = {200, 355, 240, 12};
  // The title menu.
  static constexpr Rect kArcade = {209, 195, 221, 51};
  static constexpr Rect kTitlePlayer = {210, 90, 221, 33};
  static constexpr Rect kTitleExit = {5, 430, 110, 45};
};

TEST_F(PlayerScreens, AFirstPlayerIsCreatedContinuedAndThenAlwaysLoaded) {
  gametest::WriteSettings(gametest::DataFolder(data), gametest::SettingsFile(1, 2.42f, true));
  Start(true);
  ASSERT_TRUE(WaitFor([this] { return OnStartScreen(); }, 90)) << testsupport::ReadFile(log);
  childprocess::SleepSeconds(1.5);
  Shot("1-start");
  EXPECT_FALSE(Drawn(kAlwaysLoad)) << "no last player: no Continue and no box";

  ClickCentre(kNewPlayer);
  ASSERT_TRUE(WaitFor([this] { return OnNewPlayer(); }, 20)) << "New Player did not open the new-player screen";
  childprocess::SleepSeconds(1);
  Shot("2-new");
  ClickCentre(kNameField);
  childprocess::SleepSeconds(1);
  Shot("3-popup");
  Keys("End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
       "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
  Type(kAda);
  childprocess::SleepSeconds(0.5);
  Shot("4-typed");
  Keys("Return");
  childprocess::SleepSeconds(1);
  Shot("5-named");

  ClickCentre(kCountryField);
  ASSERT_TRUE(WaitFor([this] { return OnCountryList(); }, 20)) << "Country did not open the list";
  childprocess::SleepSeconds(1);
  Shot("6-countries");
  Look local_flag = At(kCountryField);
  ClickCentre(kOtherCountryRow);
  childprocess::SleepSeconds(0.5);
  Shot("7-row");
  ClickCentre(kCountryContinue);
  ASSERT_TRUE(WaitFor([this] { return OnNewPlayer(); }, 20)) << "Continue did not lead back to the new player";
  childprocess::SleepSeconds(1);
  Shot("8-country-chosen");
  EXPECT_GT(std::abs(At(kCountryField).mean - local_flag.mean) + std::abs(At(kCountryField).spread - local_flag.spread), 0.5)
      << "the chosen country is not shown";

  ClickCentre(kNewContinue);
  ASSERT_TRUE(WaitFor([this] { return OnTitleMenu(); }, 30)) << "Continue did not lead to the title menu";
  childprocess::SleepSeconds(1.5);
  Shot("9-title");
  EXPECT_TRUE(testsupport::FileExists(PlayerFile(kAda)));
  Stop();
  EXPECT_EQ(LastPlayer(), kAda);

  // The next start offers to continue with that player; the box is ticked.
  Start(false);
  ASSERT_TRUE(WaitFor([this] { return OnStartScreen() && Drawn(kAlwaysLoad); }, 90))
      << "no Continue for the last player";
  childprocess::SleepSeconds(1.5);
  Shot("10-continue");
  EXPECT_TRUE(Drawn(kContinueFlag)) << "no flag beside Continue";
  Look unticked = At(kAlwaysLoadBox);
  ClickCentre(kAlwaysLoadBox);
  ASSERT_TRUE(WaitFor([&] { return std::abs(At(kAlwaysLoadBox).mean - unticked.mean) > 2; }, 5))
      << "the box did not change";
  Shot("11-ticked");
  ClickCentre(kContinue);
  ASSERT_TRUE(WaitFor([this] { return OnTitleMenu(); }, 30)) << "Continue did not lead to the title menu";
  childprocess::SleepSeconds(1);
  Stop();

  // The start after that comes to the title menu without a choice; a
  // second player is in the folder meanwhile.
  WritePlayer(kBob, "DE", false);
  Start(false);
  bool chose = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        // Continue drawn (the title menu has only its logo there).
        chose = chose || (At(kContinue).mean > 80 && Drawn(kContinue));
        return OnTitleMenu();
      },
      90))
      << "the player was not loaded without a choice";
  childprocess::SleepSeconds(1.5);
  Shot("12-always");
  EXPECT_FALSE(chose) << "the start screen's buttons were shown";

  // The player's line leads to the start screen; Load Player lists both
  // players, sorted; the second is deleted.
  ClickCentre(kTitlePlayer);
  ASSERT_TRUE(WaitFor([this] { return OnStartScreen(); }, 20)) << "the player's line did not lead to the start screen";
  childprocess::SleepSeconds(1);
  Shot("13-start-again");
  ClickCentre(kLoadPlayer);
  ASSERT_TRUE(WaitFor([this] { return OnLoadPlayer(); }, 20)) << "Load Player did not open the list";
  childprocess::SleepSeconds(1);
  Shot("14-list");
  ASSERT_TRUE(Drawn(kSecondPlayerRow)) << "the second player is not listed";
  ClickCentre(kSecondPlayerRow);
  childprocess::SleepSeconds(0.5);
  ClickCentre(kDelete);
  ASSERT_TRUE(WaitFor([this] { return Drawn(kDeleteYes); }, 10)) << "Delete asked nothing";
  childprocess::SleepSeconds(0.5);
  Shot("15-delete");
  ClickCentre(kDeleteYes);
  ASSERT_TRUE(WaitFor([this] { return !testsupport::FileExists(PlayerFile(kBob)); }, 10))
      << "the second player's file is still there";
  EXPECT_TRUE(testsupport::FileExists(PlayerFile(kAda)));
  // The list is built again with the one player left.
  EXPECT_TRUE(WaitFor([this] { return OnLoadPlayer() && !Drawn(kSecondPlayerRow); }, 10))
      << "the deleted player is still listed";
  Shot("16-deleted");
  EndAndCheckLog();
}

}  // namespace
