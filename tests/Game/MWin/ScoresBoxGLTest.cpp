// The score box's icons as the game draws them: the game itself runs in
// this process on the test display, opens the set-up screen with an online
// list and its frames are read back before they are presented. A row with
// a known country and platform gets a flag and an icon; a row whose
// platform is '?' and whose country is unknown gets neither: its icon cells
// hold the pixels of a frame drawn without the icons.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMain_LINUX.h"
#include "EngMisc.h"
#include "MWinScreens.h"
#include "GameTestSupport.h"
#include "MWinTabPanel.h"
#include "Main.h"
#include "MainCC.h"
#include "MainCollectionController.h"
#include "Quobe.h"
#include "Scores.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"
#include "UserInfo.h"

namespace {

// The platform and country cells of the online list.
const int kPlatformColumn = 2;
const int kCountryColumn = 3;

struct Cell {
  int x, y, w, h;  // window pixels, y from the top
};

struct Capture {
  std::vector<unsigned char> icons_on;   // the frame with the icons
  std::vector<unsigned char> icons_off;  // the same frame without them
  Cell cells[2][2] = {};                 // [row][platform, country]
  int stage = 0;
  int frames = 0;
  bool listed = false;
  bool crop_left_on = false;  // the frame with the icons ended cropped
};
Capture capture;

euint Current() { return GameGetScreens()->GetCurrentScreen(); }

std::vector<unsigned char> ReadFrame() {
  std::vector<unsigned char> px(static_cast<size_t>(eng_main_window_width) * eng_main_window_height * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, eng_main_window_width, eng_main_window_height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

Cell CellOf(int row, int col) {
  MWinArea a;
  Cell c = {0, 0, 0, 0};
  if (!mwinMainMainWinScoresTabPanel || !mwinMainMainWinScoresTabPanel->GetEntryDisplayedArea(row, col, &a)) return c;
  // The icon's 20 units in the middle of the cell.
  c.x = static_cast<int>(a.x + (a.width - 20.0f) * 0.5f);
  c.y = static_cast<int>(a.y);
  c.w = 20;
  c.h = static_cast<int>(a.height);
  return c;
}

void (*swap_buffers)(EngDevice*) = nullptr;
void BeforeSwap(EngDevice* device) {
  capture.frames++;
  switch (capture.stage) {
    case 0:  // the splash, then the player screens' or the title menu's fade-in
      if (capture.frames > 3000) {
        EngMiscCloseProgram();  // never got there: the test says so
        capture.stage = 5;
        break;
      }
      if (QuobeToolkitIsOn() && (Current() == 'SLCT' || Current() == 'uUSR') && capture.frames > 200) {
        options.chosen_type = GT_ARCADE;
        options.online_scores = 1;
        // The online list is there in a build with a score server (nothing
        // answers there: the list below is given as a reply).
        scorestest::UseScoreServer(scorestest::RefusingScoreServer());
        GameGetScreens()->GotoScreen('MAIN', nullptr);
        capture.stage = 1;
        capture.frames = 0;
      }
      break;
    case 1: {  // the set-up screen: the list arrives
      if (Current() != 'MAIN' || capture.frames < 5) break;
      std::string reply = scorestest::ListReply({scorestest::Entry(900, "ANN", "GB", 1, "-", 2026, 5, 3, 'L'),
                                                 scorestest::Entry(800, "BOB", "ZZ", 2, "-", 2026, 5, 4, '?')});
      capture.listed = s_scores_main &&
                       s_scores_main->TakeReply(reply.c_str(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr);
      MainSetupScores(0);
      capture.stage = 2;
      capture.frames = 0;
      break;
    }
    case 2:  // drawn with the icons
      if (capture.frames < 30) break;
      for (int row = 0; row < 2; row++) {
        capture.cells[row][0] = CellOf(row, kPlatformColumn);
        capture.cells[row][1] = CellOf(row, kCountryColumn);
      }
      capture.icons_on = ReadFrame();
      capture.crop_left_on = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
      // The next frame is drawn without the icons (the panel unchanged).
      options.online_scores = 0;
      capture.stage = 3;
      break;
    case 3:
      capture.icons_off = ReadFrame();
      capture.stage = 4;
      EngMiscCloseProgram();
      break;
    default:
      break;
  }
  swap_buffers(device);
}

void Launched() {
  MainSetupMainSettings();
  swap_buffers = eng_device_hooks.swap_buffers;
  eng_device_hooks.swap_buffers = BeforeSwap;
}

// The largest difference of one colour channel inside the cell.
int Difference(const Cell& c) {
  int most = 0;
  for (int y = c.y; y < c.y + c.h; y++)
    for (int x = c.x; x < c.x + c.w; x++) {
      size_t at = (static_cast<size_t>(eng_main_window_height - 1 - y) * eng_main_window_width + x) * 4;
      for (int k = 0; k < 3; k++) most = std::max(most, std::abs(capture.icons_on[at + k] - capture.icons_off[at + k]));
    }
  return most;
}

TEST(ScoresBoxIcons, UnknownCountriesAndTheUnknownPlatformDrawNothing) {
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
  // The game's resources beside this program, settings that need no dialog.
  char exe[512];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::string folder(exe, strrchr(exe, '/'));
  gametest::LinkBuiltResources(folder + "/Resources");
  gametest::WriteSettings(gametest::DataFolder(), gametest::SettingsFile(0, 2.42f, true));

  EngMain_SetLaunchedHookForTests_LINUX(Launched);
  char name[] = "ScoresBoxGLTest";
  char* argv[] = {name, nullptr};
  EngMain_LINUX(1, argv);
  ASSERT_EQ(capture.stage, 4) << "the set-up screen was not reached";
  ASSERT_TRUE(capture.listed);
  ASSERT_EQ(capture.icons_on.size(), capture.icons_off.size());
  for (int row = 0; row < 2; row++)
    for (int k = 0; k < 2; k++) ASSERT_GT(capture.cells[row][k].h, 0) << row << " " << k;

  // Whatever is drawn next (popups, the game after the menus) is not cut
  // to the score box.
  EXPECT_FALSE(capture.crop_left_on) << "the icons' crop was left on";
  EXPECT_GT(Difference(capture.cells[0][0]), 40) << "the known platform's icon";
  EXPECT_GT(Difference(capture.cells[0][1]), 40) << "the known country's flag";
  // The menus' moving background shows faintly through the box between
  // the two frames (a few levels); an icon or a flag changes its cell by
  // far more.
  EXPECT_LE(Difference(capture.cells[1][0]), 12) << "'?' draws no icon";
  EXPECT_LE(Difference(capture.cells[1][1]), 12) << "an unknown country draws no flag";
}

}  // namespace
