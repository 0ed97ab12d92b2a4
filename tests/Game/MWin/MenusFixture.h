// The menu screens headless: the game's own toolkit root `mwin` and screen
// map `screens` with the game's look (the game's font stands in as a font
// that measures but draws nothing), the game's program object as the
// engine's program, a sound system that plays nothing (QuietSounds.h), a
// main window whose cursor the test moves, every seam of the game
// connected as the game connects them, a data folder of the test's own and
// the player's options at their defaults. Controls are found by ID in the
// current screen's window and pressed through the toolkit's callback path.
#ifndef MENUS_FIXTURE_H
#define MENUS_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngWindow.h"
#include "MWinTestSupport.h"
#include "Program.h"
#include "TestLog.h"

class MenusTest : public testsupport::OwnLogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Turns the menus on at `id` (the toolkit started), as the game flow does.
  void StartOn(euint id);
  // The menus off, as the game flow leaves them.
  void EndMenus();
  static euint Screen();
  // A control of the current screen's window, or null.
  static MWinButton* Btn(const char* id);
  // Delivers the control's event to its screen's behaviour, as the toolkit
  // does for a click; the behaviour's answer (1 handled).
  static char Press(MWinButton* button);
  static char Press(const char* id) { return Press(Btn(id)); }
  // One tick of the menus (the screen's, then the toolkit's).
  void Tick(int n = 1);
  // The popup shown, its title and text ("" when none).
  static bool PopupShown();
  static std::string PopupText();
  // Answers the shown popup as its button does (1 OK, 0 Cancel, 2 No).
  static void AnswerPopup(int answer);

  Program program;
  std::unique_ptr<EngWindow> window;
  mwintest::Input in{nullptr};
  std::string data_folder;
};

// The four-character ID as text.
std::string ScreenName(euint id);

#endif
