// End to end: the title menu in full screen on a wide display.
//
// The display is 1920 x 1080 (16:9). The program comes to the title menu in
// a 640 x 480 window, then in full screen at the display's own mode (as the
// settings dialog offers it) and at a 4:3 mode. The ARCADE button has the
// same shape in all three: full screen looks like a window of the
// picture's shape, a 16:9 one with the controls kept 4:3 in the middle, a
// 4:3 one with bars beside it rather than stretched across the display.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JourneyFixture.h"

namespace {

using gametest::Rect;

// The outline of a button in window pixels (inclusive).
struct Outline {
  int left = -1, right = -1, top = -1, bottom = -1;
  bool Found() const { return left >= 0 && right > left && top >= 0 && bottom > top; }
  double Shape() const { return static_cast<double>(right - left + 1) / (bottom - top + 1); }
};

class FullScreen : public gametest::JourneyFixture {
 protected:
  // Comes to the title menu with the settings `adjust` gives, in a window
  // `width` pixels wide.
  void StartAtTitleMenuIn(const std::function<void(ResolutionSettings&)>& adjust, int width) {
    PreparePlayer(nullptr, adjust);
    Start();
    FindWindow(width);
    ASSERT_TRUE(pixels.Size(window, &window_w, &window_h));
    // The ARCADE and EXIT buttons drawn, nothing where the set-up screen
    // has its START (the rectangles scaled to the window: they only need
    // to hold a part of each control).
    ASSERT_TRUE(WaitFor(
        [&] {
          return At(Scaled(kArcadeButton)).spread > 30 && At(Scaled(kExitButton)).spread > 20 &&
                 At(Scaled(kStartButton)).spread < 20;
        },
        90))
        << testsupport::ReadFile(log);
    // The menus' fade-in ends.
    childprocess::SleepSeconds(1.5);
  }

  Rect Scaled(const Rect& r) const {
    double sx = window_w / 640.0, sy = window_h / 480.0;
    return Rect{static_cast<int>(r.x * sx), static_cast<int>(r.y * sy), static_cast<int>(r.w * sx),
                static_cast<int>(r.h * sy)};
  }

  // The ARCADE button's outline. The picture is centred on the window and
  // fills its height, so the window's middle row crosses the button below
  // its text: from the middle outwards, the button's light frame is the
  // last bright pixel before the dark background. The height is taken the
  // same way on a column near the frame's left end.
  Outline ArcadeOutline() {
    Outline o;
    const int mid_x = window_w / 2, mid_y = window_h / 2;
    std::vector<double> row = pixels.Brightness(window, Rect{0, mid_y, window_w, 1});
    if (row.empty()) return o;
    o.left = Edge(row, mid_x, -1);
    o.right = Edge(row, mid_x, 1);
    if (o.left < 0 || o.right < 0) return o;
    const int x = o.left + (o.right - o.left) / 10;
    std::vector<double> column = pixels.Brightness(window, Rect{x, 0, 1, window_h});
    if (column.empty()) return o;
    o.top = Edge(column, mid_y, -1);
    o.bottom = Edge(column, mid_y, 1);
    return o;
  }

  // From `from` in direction `step`: the last pixel brighter than the
  // frame's level before the first dark one after it; -1 when none.
  static int Edge(const std::vector<double>& line, int from, int step) {
    int last_bright = -1;
    for (int i = from; i >= 0 && i < static_cast<int>(line.size()); i += step) {
      if (line[i] > 170) {
        last_bright = i;
      } else if (line[i] < 80 && last_bright >= 0) {
        return last_bright;
      }
    }
    return -1;
  }

  int window_w = 0, window_h = 0;
};

TEST_F(FullScreen, TheTitleMenuKeepsItsShapeOnAWideDisplay) {
  StartAtTitleMenuIn(nullptr, 640);
  Shot("title-window-640x480");
  Outline windowed = ArcadeOutline();
  ASSERT_TRUE(windowed.Found());
  Stop();

  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {
      {"title-full-screen-16x9", 1920, 1080},
      {"title-full-screen-4x3-mode-on-16x9", 1024, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAtTitleMenuIn(
        [&](ResolutionSettings& s) {
          s.windowed = 0;
          s.fullscreen_width = c.width;
          s.fullscreen_height = c.height;
        },
        1920);
    Shot(c.name);
    Outline full = ArcadeOutline();
    ASSERT_TRUE(full.Found());
    printf("%s: ARCADE %dx%d, width to height %.3f (640 x 480 window: %dx%d, %.3f)\n", c.name,
           full.right - full.left + 1, full.bottom - full.top + 1, full.Shape(), windowed.right - windowed.left + 1,
           windowed.bottom - windowed.top + 1, windowed.Shape());
    EXPECT_NEAR(full.Shape() / windowed.Shape(), 1.0, 0.05);
    // Centred on the display.
    EXPECT_NEAR((full.left + full.right) / 2.0, window_w / 2.0, 3);
    if (&c == &cases[1]) {
      // A 4:3 picture on the 16:9 display: bars to its left and right.
      EXPECT_LT(At(Rect{0, 0, 200, window_h}).mean, 2);
      EXPECT_LT(At(Rect{window_w - 200, 0, 200, window_h}).mean, 2);
    }
    EndAndCheckLog();
  }
}

}  // namespace
