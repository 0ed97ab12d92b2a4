/*
 * Builds a full set of menus without a display for each test and takes it apart again. SetUp goes
 * from the ground up: data folder and settings, seams, main window, player, then the look and the
 * screens. The helpers drive the globals `screens` and `mwin`, which outlive a test, so TearDown
 * has to clear them. It turns the menus off first and removes the screens while the window still
 * exists, then drops the window and the seams.
 */
#include "MenusFixture.h"

#include <unistd.h>

#include <cstring>

#include "EngEncryption.h"
#include "EngMain.h"
#include "GameSeams.h"
#include "HeadlessLook.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinFonts.h"
#include "MWinScreens.h"
#include "MWinWindow.h"
#include "Main.h"
#include "Modules.h"
#include "PrefFolder.h"
#include "QuobeMWin.h"
#include "QuietSounds.h"
#include "QuobeScreens.h"
#include "ScreenControls.h"
#include "Resolution.h"
#include "User.h"
#include "UserInfo.h"

// Takes the bytes from the highest down, so 0x41424344 gives "ABCD".
std::string ScreenName(euint id) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((id >> shift) & 0xff);
  return s;
}

void MenusTest::SetUp() {
  OwnLogTest::SetUp();
  // Counts across the tests of one process, so each gets its own folder: Menus1, Menus2 and so on.
  static int serial = 0;
  std::string name = "Menus" + std::to_string(++serial);
  PrefFolderSetup(name.c_str(), 0, nullptr, 1);
  data_folder = PrefFolderGetMainFolder();
  ResolutionResetModuleForTests();
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "", "Resolution", "",
                        nullptr, nullptr, 1, 2);

  GameSeamsResetAll();
  MainInstallSeams();
  quietsound::Install();

  // The engine's program and main window, 640 x 480, the cursor the test's.
  eng_main_program = &program;
  mwintest::InstallFakeCursor();
  window.reset(new EngWindow(&program, "Menus"));
  window->SetPlatformWindowCreated(1);
  eng_main_window = window.get();
  window->UpdateWindowVariables(1, 640, 480, 32, 60);
  mwintest::SetRatios(1.0f, 1.0f);
  memset(eng_key_down, 0, sizeof(eng_key_down));
  in.SetToolkit(&mwin);

  // The player module as the game sets it up, with a key of the tests'.
  EngEncryptionInit("MenusTestKey1");
  UserModule user_module;
  memset(&user_module, 0, sizeof(user_module));
  user_module.file_mode = 1;
  user_module.device_choice = 1;
  user_module.delete_user_files_cb = GameDeleteExtraUserFilesCB;
  ASSERT_EQ(ModulesSetup(&user_module, GameGetModulesItemFilenameCB), 1);
  if (!g_user) g_user = new UserClass(nullptr, "Quobe", 1);
  // The user object is created once and kept for later tests, so a player loaded by an earlier one
  // is dropped here.
  g_user->Unload();
  UserInfoSetDefaultOptions(&options);

  gametest::SetUpGameLookOnce();
  ASSERT_EQ(screens.SetupAllScreens(), 1) << testsupport::LogText();
}

void MenusTest::TearDown() {
  EndMenus();
  screens.RemoveAllScreens();
  // A count left after RemoveAllScreens is a leaked button; the reset keeps one leak from failing
  // the following tests too.
  EXPECT_EQ(MWinButton::total_buttons_created, 0);
  MWinButton::total_buttons_created = 0;
  eng_main_window = nullptr;
  window->SetPlatformWindowCreated(0);
  window.reset();
  EngWindowBackend none = {};
  EngWindowInstallBackend(&none);
  eng_main_program = nullptr;
  quietsound::Remove();
  GameSeamsResetAll();
  testsupport::RemoveTree(data_folder);
  OwnLogTest::TearDown();
}

void MenusTest::StartOn(euint id) { screens.StartScreen(id, -1); }

void MenusTest::EndMenus() {
  // Both checks let TearDown call this again after a test that has already ended its menus.
  if (screens.AreScreensOn()) screens.End(-1);
  if (mwin.IsOn()) mwin.Shutdown();
}

euint MenusTest::Screen() { return screens.GetCurrentScreen(); }

MWinButton* MenusTest::Btn(const char* id) { return gametest::ScreenControl(id); }

char MenusTest::Press(MWinButton* button) { return gametest::PressControl(button); }

void MenusTest::Tick(int n) {
  for (int i = 0; i < n; i++) screens.Tick();
}

bool MenusTest::PopupShown() { return mwin.PopupIsOn() != 0; }

std::string MenusTest::PopupText() {
  if (!mwin.PopupIsOn()) return "";
  _MWinPopupState* p = mwin.GetPopupState();
  // A popup without a title reads "|message".
  std::string title = p->window ? p->window->GetTitleText() : "";
  return title + "|" + gametest::PopupMessage();
}

void MenusTest::AnswerPopup(int answer) { ASSERT_TRUE(gametest::AnswerShownPopup(answer)); }
