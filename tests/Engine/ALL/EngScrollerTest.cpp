// The kinetic scroller: turning on (area, threshold, range), the wheel, the
// drag with its threshold and lock, clamping and free drag, the spring back
// on the frame clock, and taps reported after their wait.
#include <gtest/gtest.h>

#include "EngMain.h"
#include "EngScroller.h"
#include "TestLog.h"

using testsupport::LogHas;

namespace {

class Scroller : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    eng_main_current_time = 100.0;
    eng_main_frames_per_second = 1.0f / 60;
  }
  // A vertical scroller over (0, 100, 640, 200): positions 0..500, 1000
  // units per area height, threshold 5.
  void Vertical(EngScroller* s, char free_drag = 0, char lock = 0, char x_on = 0) {
    Dimension area = {0, 100, 640, 200};
    s->TurnOn(&area, lock, x_on, 0, 0, 300, 640, 5, free_drag, 1, 0, 0, 500, 1000, 5, 0, 0.1f);
  }
};

TEST_F(Scroller, TurningOn) {
  EngScroller s;
  EXPECT_EQ(s.IsOn(), 0);
  s.TurnOn(nullptr, 0, 1, 0, 0, 0, 1, -1, 0, 1, 0, 0, 10, 1, 2, 0, 0.1f);
  ASSERT_EQ(s.IsOn(), 1);
  EXPECT_FLOAT_EQ(s.GetArea()->width, 640);
  EXPECT_FLOAT_EQ(s.GetArea()->height, 480);
  EXPECT_FLOAT_EQ(s.GetAxis(0)->threshold, 3);  // a negative threshold
  EXPECT_FLOAT_EQ(s.GetAxis(1)->threshold, 2);
  EXPECT_FLOAT_EQ(s.GetAxis(0)->range, 1);  // minimum equal to maximum
  EXPECT_FLOAT_EQ(s.GetAxis(1)->range, 10);
  EXPECT_FLOAT_EQ(s.GetAxis(1)->spring, 6);
  EXPECT_FLOAT_EQ(s.GetAxis(1)->last_pos, -9999);
  s.TurnOff();
  Dimension flat = {0, 0, 0, 100};
  s.TurnOn(&flat, 0, 1, 0, 0, 10, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0.1f);
  EXPECT_TRUE(LogHas("Invalid Dimension"));
  EXPECT_EQ(s.IsOn(), 0);
  EngInputParm p1, p2;
  p1.i = 1;
  p2.i = 0;
  EXPECT_EQ(s.Input(4, p1, p2), 0);
  s.Reset(0);
  EXPECT_TRUE(LogHas("Not on"));
}

TEST_F(Scroller, WheelStaysWithinTheRange) {
  EngScroller s;
  Vertical(&s);
  EngInputParm p1, p2;
  p1.i = 1;
  p2.i = 0;
  EXPECT_EQ(s.Input(4, p1, p2), 1);
  EXPECT_FLOAT_EQ(s.GetYPos(), 0);
  p1.i = -3;
  s.Input(4, p1, p2);
  EXPECT_FLOAT_EQ(s.GetYPos(), 3);
  EXPECT_FLOAT_EQ(s.GetXPos(), 0);  // the x axis is off
  s.MouseWheelMoved(-1000);
  EXPECT_FLOAT_EQ(s.GetYPos(), 500);
}

TEST_F(Scroller, DragFollowsThePointerPastTheThreshold) {
  EngScroller s;
  Vertical(&s);
  s.SetYPos(200);
  // A press outside the area is not taken.
  s.MouseMoved(10, 50);
  EXPECT_EQ(s.MouseButtonPressed(1), 0);
  EXPECT_EQ(s.MouseButtonPressed(0), 0);
  s.MouseMoved(10, 200);
  ASSERT_EQ(s.MouseButtonPressed(1), 1);
  EXPECT_EQ(s.GetAxis(1)->state, ENG_SCROLLER_PRESSED);
  s.MouseMoved(10, 200);  // the grab
  EXPECT_EQ(s.GetAxis(1)->state, ENG_SCROLLER_UNDER_THRESHOLD);
  s.MouseMoved(10, 196);
  EXPECT_EQ(s.GetAxis(1)->state, ENG_SCROLLER_UNDER_THRESHOLD);
  EXPECT_FLOAT_EQ(s.GetYPos(), 200);
  s.MouseMoved(10, 190);  // 10 past the grab: dragging
  EXPECT_EQ(s.GetAxis(1)->state, ENG_SCROLLER_DRAGGING);
  // 200 - (pointer - grab) / 200 * 1000.
  EXPECT_FLOAT_EQ(s.GetYPos(), 250);
  s.MouseMoved(10, 260);
  EXPECT_FLOAT_EQ(s.GetYPos(), 0);  // clamped
  EXPECT_EQ(s.MouseButtonPressed(0), 1);
  EXPECT_EQ(s.GetAxis(1)->state, ENG_SCROLLER_IDLE);
  // On the desktop a release adds no fling.
  EXPECT_FLOAT_EQ(s.GetAxis(1)->velocity, 0);
  EXPECT_EQ(s.Tick(), 0);

  // Free drag goes past the ends; the idle axis springs back.
  EngScroller f;
  Vertical(&f, 1);
  f.MouseMoved(10, 200);
  f.MouseButtonPressed(1);
  f.MouseMoved(10, 200);
  f.MouseMoved(10, 220);
  EXPECT_FLOAT_EQ(f.GetYPos(), -100);
  f.MouseButtonPressed(0);
  EXPECT_EQ(f.Tick(), 1);
  EXPECT_GT(f.GetYPos(), -100);
  for (int i = 0; i < 200; i++) f.Tick();
  EXPECT_FLOAT_EQ(f.GetYPos(), 0);
}

TEST_F(Scroller, SpringBackByTheDistanceAndTheFrameTime) {
  EngScroller s;
  Vertical(&s);
  s.SetYPos(550);  // the maximum plus 50
  EXPECT_EQ(s.Tick(), 1);
  EXPECT_NEAR(s.GetYPos(), 550 - 51 * 6.0f / 60, 1e-3);
  for (int i = 0; i < 1000; i++) {
    s.Tick();
    ASSERT_GE(s.GetYPos(), 500);
  }
  EXPECT_FLOAT_EQ(s.GetYPos(), 500);
  EXPECT_EQ(s.Tick(), 0);
}

TEST_F(Scroller, LockFollowsOnlyTheAxisThatMovedMore) {
  EngScroller s;
  Vertical(&s, 0, 1, 1);
  s.SetXPos(100);
  s.SetYPos(100);
  s.MouseMoved(300, 200);
  s.MouseButtonPressed(1);
  s.MouseMoved(301, 220);  // mostly down: y grabs
  EXPECT_EQ(s.GetAxis(1)->state, ENG_SCROLLER_UNDER_THRESHOLD);
  EXPECT_EQ(s.GetAxis(0)->state, ENG_SCROLLER_PRESSED);
  s.MouseMoved(302, 240);
  s.MouseMoved(303, 260);
  EXPECT_EQ(s.GetAxis(1)->state, ENG_SCROLLER_DRAGGING);
  EXPECT_FLOAT_EQ(s.GetXPos(), 100);
  EXPECT_LT(s.GetYPos(), 100);
}

static EngScrollerTapInfo last_tap;
static int taps = 0;
static void Tapped(const EngScrollerTapInfo* info, void*) {
  last_tap = *info;
  taps++;
}

TEST_F(Scroller, TapsAreReportedAfterTheirWait) {
  EngScroller s;
  Vertical(&s);
  s.SetTapCallback(1, Tapped, nullptr);
  taps = 0;
  auto tap = [&](double at) {
    eng_main_current_time = at;
    s.MouseMoved(50, 150);
    s.MouseButtonPressed(1);
    eng_main_current_time = at + 0.1;
    s.MouseButtonPressed(0);
  };
  tap(100.0);
  tap(100.2);
  eng_main_current_time = 100.45;
  s.Tick();
  EXPECT_EQ(taps, 0);
  eng_main_current_time = 100.61;
  s.Tick();
  ASSERT_EQ(taps, 1);
  EXPECT_EQ(last_tap.count, 2);
  EXPECT_FLOAT_EQ(last_tap.y, 150);
  // A slow press, or a drag, is no tap.
  eng_main_current_time = 101.0;
  s.MouseButtonPressed(1);
  eng_main_current_time = 101.3;
  s.MouseButtonPressed(0);
  s.MouseButtonPressed(1);
  s.MouseMoved(50, 150);
  s.MouseMoved(50, 180);
  s.MouseButtonPressed(0);
  eng_main_current_time = 102.0;
  s.Tick();
  EXPECT_EQ(taps, 1);
}

}  // namespace
