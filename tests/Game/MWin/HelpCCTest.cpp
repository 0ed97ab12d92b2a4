// The help screen: its demonstration on a fixed frame time (captions by
// stage, the loop after the last stage, a restart on every visit), the
// grid aspect kept and put back (also across a reload), the widescreen box.
#include <map>
#include <string>
#include <vector>

#include "EngMain.h"
#include "EngWindow.h"
#include "HelpCC.h"
#include "MWinButton.h"
#include "MWinWindow.h"
#include "MenusFixture.h"
#include "Quobe.h"
#include "QuobeScreens.h"

namespace {

class HelpScreen : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    saved_step = eng_main_frames_per_second;
    saved_time = eng_main_current_time.load();
    saved_ratio = eng_main_window_x_widescreen_ratio;
    eng_main_frames_per_second = 0.02f;
    grid_aspect = 0.8f;
  }
  void TearDown() override {
    eng_main_frames_per_second = saved_step;
    eng_main_current_time = saved_time;
    eng_main_window_x_widescreen_ratio = saved_ratio;
    MenusTest::TearDown();
  }
  // One frame: the clock moves on by the frame time, then the screen ticks.
  void Frame() {
    eng_main_current_time = eng_main_current_time.load() + eng_main_frames_per_second;
    Tick();
  }
  static std::string Caption() {
    const char* t = Btn("Text")->GetTextP();
    return t ? t : "";
  }
  void OpenFromTitle() {
    StartOn(SELECT_SCREEN_ID);
    ASSERT_EQ(Press("Help"), 1);
    ASSERT_EQ(Screen(), HELP_SCREEN_ID);
  }

  float saved_step = 0;
  double saved_time = 0;
  float saved_ratio = 1;
};

TEST_F(HelpScreen, TheCaptionsFollowTheStagesAndTheDemonstrationLoops) {
  const std::map<int, std::string> captions = {
      {0, "MATCH 3 IDENTICAL BALLS"},
      {1, "MATCH 3 IDENTICAL BALLS"},
      {2, "TO REMOVE THEM"},
      {3, "TO REMOVE THEM"},
      {5, "MAKE BALLS FALL"},
      {6, "MAKE BALLS FALL"},
      {7, "TO GET MORE TIME AND POINTS"},
      {9, "BOUNCE BALLS OFF THE WALL"},
      {10, "BOUNCE BALLS OFF THE WALL"},
      {11, "FOR BONUS SCORES"},
      {12, "FOR BONUS SCORES"},
      {14, "STONE BALLS CAN ONLY BE REMOVED"},
      {15, "STONE BALLS CAN ONLY BE REMOVED"},
      {16, "BY MAKING THEM FALL"},
      {18, "THE EXPLODING BALL DESTROYS"},
      {19, "THE EXPLODING BALL DESTROYS"},
      {20, "ALL BALLS THAT IT TOUCHES"},
      {21, "EXCEPT FOR STONE BALLS"},
      {22, "EXCEPT FOR STONE BALLS"},
      {24, "THE WILDCARD BALL MATCHES"},
      {25, "THE WILDCARD BALL MATCHES"},
      {26, "WITH ANY TWO OR MORE BALLS"},
      {27, "OF SIMILAR TYPES"},
      {28, "OF SIMILAR TYPES"},
  };
  OpenFromTitle();
  EXPECT_EQ(hc_stage, 0);
  EXPECT_EQ(Caption(), "MATCH 3 IDENTICAL BALLS");
  std::vector<int> visited = {0};
  // Two rounds at most: each stage lasts a few seconds.
  for (int frame = 0; frame < 20000 && visited.size() < 40; frame++) {
    Frame();
    if (hc_stage != visited.back()) visited.push_back(hc_stage);
    auto it = captions.find(hc_stage);
    ASSERT_EQ(Caption(), it == captions.end() ? "" : it->second) << "stage " << hc_stage;
  }
  // Every stage once, in order, then round again.
  ASSERT_GE(visited.size(), 32u);
  for (int i = 0; i < 31; i++) EXPECT_EQ(visited[i], i);
  EXPECT_EQ(visited[31], 0);
}

TEST_F(HelpScreen, ReEntryRestartsAndLeavingPutsTheAspectBack) {
  OpenFromTitle();
  EXPECT_FLOAT_EQ(grid_aspect, 0.5f);
  for (int i = 0; i < 400; i++) Frame();
  ASSERT_GT(hc_stage, 1);
  // A reload while shown (a new window size) keeps the player's aspect.
  screens.ReloadCurrentScreen();
  ASSERT_EQ(Screen(), HELP_SCREEN_ID);
  EXPECT_EQ(hc_stage, 0);

  MWinButton* escape = Btn("Back")->GetWindow()->GetEscapeButton();
  ASSERT_EQ(escape, Btn("Back"));
  EXPECT_EQ(Press(escape), 1);
  EXPECT_EQ(Screen(), SELECT_SCREEN_ID);
  EXPECT_FLOAT_EQ(grid_aspect, 0.8f);

  ASSERT_EQ(Press("Help"), 1);
  EXPECT_EQ(hc_stage, 0);
  EXPECT_EQ(Caption(), "MATCH 3 IDENTICAL BALLS");
  EXPECT_EQ(Press("Box"), 0);
  HelpBackCB();
  EXPECT_FLOAT_EQ(grid_aspect, 0.8f);
}

TEST_F(HelpScreen, TheBoxKeepsItsWidthCentredOnAWideWindow) {
  struct Case {
    float ratio, width;
  };
  for (const Case& c : {Case{1.0f, 313.0f}, Case{1.25f, 313.0f / 1.25f}}) {
    SCOPED_TRACE(c.ratio);
    eng_main_window_x_widescreen_ratio = c.ratio;
    StartOn(HELP_SCREEN_ID);
    const MWinArea* a = Btn("Box")->GetOrigArea();
    EXPECT_FLOAT_EQ(a->width, c.width);
    EXPECT_FLOAT_EQ(a->x + a->width * 0.5f, c.ratio == 1.0f ? 320.5f : 320.0f);
    EndMenus();
  }
}

}  // namespace
