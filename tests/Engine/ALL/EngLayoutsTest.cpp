// Screen layouts with their tables and resolver; orientation state, names and
// the turns of mouse and screen positions.
#include <gtest/gtest.h>

#include <string>

#include "EngDebug.h"
#include "EngLayouts.h"
#include "EngOrientation.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogHas;

namespace {

// "The current layout". Cases keep layouts and orientations as plain ints
// and convert only at the call.
const int kCurrent = -1;
// The cast checks no range, so cases can pass numbers that name no layout, such as 5 or -2.
EngLayout L(int layout) { return static_cast<EngLayout>(layout); }
EngOrientation O(int orientation) { return static_cast<EngOrientation>(orientation); }

// Each case starts in desktop mode and upright portrait, with its own log file. The window size
// and widescreen ratio are process-wide globals that cases overwrite directly, so the fixture
// saves them and puts them back.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    // A fatal failure here makes gtest skip the case body, which matters because many cases count
    // log messages.
    ASSERT_EQ(1, DebugSetLogFilename(dir_.File("log.txt").c_str(), 1));
    EngWhichDeviceSetDesktopMode(nullptr);
    EngMainSetOrientation(ENG_ORIENTATION_PORTRAIT);
    saved_width_ = eng_main_window_width;
    saved_height_ = eng_main_window_height;
    saved_widescreen_ratio_ = eng_main_window_x_widescreen_ratio;
  }
  // Setting the orientation also puts eng_main_orientation_alt back to portrait, so cases that
  // write that global directly need no cleanup of their own.
  void TearDown() override {
    EngWhichDeviceSetDesktopMode(nullptr);
    EngMainSetOrientation(ENG_ORIENTATION_PORTRAIT);
    eng_main_window_width = saved_width_;
    eng_main_window_height = saved_height_;
    eng_main_window_x_widescreen_ratio = saved_widescreen_ratio_;
  }
  // Only the two globals are written and no window is opened. Zero and negative sizes go through
  // unchanged, which the refusal case below relies on.
  static void Window(int width, int height) {
    eng_main_window_width = width;
    eng_main_window_height = height;
  }

  testsupport::TempDir dir_;
  int saved_width_ = 0, saved_height_ = 0;
  float saved_widescreen_ratio_ = 1.0f;
};

// ---- Tables -------------------------------------------------------------------------

TEST_F(LayoutTest, EveryLayoutHasItsTableValues) {
  // The layout number doubles as the index into the el_ tables. The six flags after the size are
  // the exact 0 or 1 that the kind queries must return.
  struct Case {
    int layout;
    const char* name;
    float text_x, text_y, mult, button_w, button_h;
    int width, height;
    int mobile, handheld, handheld_portrait, tablet, portrait, landscape;
  };
  // Desktop counts as portrait although 640 x 480 is wider than high, so the portrait flag cannot
  // be worked out from the size. Desktop is also the one row that is neither mobile, handheld nor
  // tablet.
  const Case cases[] = {
      {0, "Desktop", 1.0f, 1.1f, 0.9f, 60, 20, 640, 480, 0, 0, 0, 0, 1, 0},
      {1, "Handheld Portrait", 1.0f, 0.55f, 2.6f, 120, 30, 320, 480, 1, 1, 1, 0, 1, 0},
      {2, "Handheld Landscape", 1.0f, 1.0f, 1.8f, 90, 40, 480, 320, 1, 1, 0, 0, 0, 1},
      {3, "Tablet Portrait", 1.0f, 0.55f, 1.8f, 100, 24, 768, 1024, 1, 0, 0, 1, 1, 0},
      {4, "Tablet Landscape", 1.0f, 1.0f, 1.3f, 72, 32, 1024, 768, 1, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngLayout l = L(c.layout);
    EXPECT_STREQ(c.name, EngLayoutsGetLayoutName(l));
    EXPECT_STREQ(c.name, el_layout_names[c.layout]);

    const EngLayoutPair* ratios = EngLayoutsGetTextSizeRatios(l);
    ASSERT_NE(nullptr, ratios);
    EXPECT_FLOAT_EQ(c.text_x, ratios->x);
    EXPECT_FLOAT_EQ(c.text_y, ratios->y);
    // The single ratio is height over width of the pair: 0.55 / 1.0 gives 0.55 for both portrait
    // mobile layouts.
    EXPECT_FLOAT_EQ(c.text_y / c.text_x, EngLayoutsGetTextSizeRatio(l));
    EXPECT_FLOAT_EQ(c.mult, el_button_text_size_mults[c.layout]);

    const EngLayoutPair* button = EngLayoutsGetButtonSize(l);
    ASSERT_NE(nullptr, button);
    EXPECT_FLOAT_EQ(c.button_w, button->x);
    EXPECT_FLOAT_EQ(c.button_h, button->y);

    // Computed on first use, the same afterwards.
    for (int round = 0; round < 2; round++) {
      const EngLayoutPair* text_size = EngLayoutsGetButtonTextSize(l);
      // The getter must hand out the entry of the shared table itself, not a copy, in both rounds.
      // For Handheld Portrait that entry holds 1.0 x 2.6 = 2.6 and 0.55 x 2.6 = 1.43; multiplying
      // again on the second round would give other values.
      ASSERT_EQ(&el_button_text_sizes[c.layout], text_size);
      EXPECT_FLOAT_EQ(c.text_x * c.mult, text_size->x);
      EXPECT_FLOAT_EQ(c.text_y * c.mult, text_size->y);
    }

    // For layout 0 the size getters also log a message. This case leaves the log unchecked; the
    // next one covers it.
    EXPECT_EQ(c.width, EngLayoutsGetWidth(l));
    EXPECT_EQ(c.height, EngLayoutsGetHeight(l));
    EXPECT_FLOAT_EQ(static_cast<float>(c.width) / static_cast<float>(c.height), EngLayoutsGetRatio(l));

    EXPECT_EQ(c.mobile, EngLayoutsIsMobile(l));
    EXPECT_EQ(c.handheld, EngLayoutsIsHandheld(l));
    EXPECT_EQ(c.handheld_portrait, EngLayoutsIsHandheldPotrait(l));
    EXPECT_EQ(c.tablet, EngLayoutsIsTablet(l));
    EXPECT_EQ(c.portrait, EngLayoutsIsPortrait(l));
    EXPECT_EQ(c.landscape, EngLayoutsIsLandscape(l));
  }
}

TEST_F(LayoutTest, OnlyTheDesktopLayoutIsReportedNotMobileForItsSize) {
  // Starts at 1 to leave out desktop. The mobile layouts must answer without logging anything.
  for (int layout = 1; layout < EL_NUM_LAYOUTS; layout++) EngLayoutsGetWidth(L(layout));
  EXPECT_EQ(0, DebugGetNumMessages());

  // Lambdas without captures convert to this plain function pointer. The integer getters are
  // widened to float so that all three fit one signature.
  struct Case {
    const char* name;
    float (*get)();
    float expected;
  };
  const Case cases[] = {
      {"EngLayoutsGetWidth", [] { return static_cast<float>(EngLayoutsGetWidth(L(kCurrent))); }, 640.0f},
      {"EngLayoutsGetHeight", [] { return static_cast<float>(EngLayoutsGetHeight(L(0))); }, 480.0f},
      {"EngLayoutsGetRatio", [] { return EngLayoutsGetRatio(L(0)); }, 640.0f / 480.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first makes message 0 belong to the getter under test. The first row asks for the
    // current layout, which resolves to desktop because of the mode set in SetUp.
    DebugClearLog(0);
    EXPECT_FLOAT_EQ(c.expected, c.get());
    ASSERT_EQ(1, DebugGetNumMessages());
    EXPECT_TRUE(Has(DebugGetMessage(0), std::string("( ") + c.name + " )")) << DebugGetMessage(0);
    EXPECT_TRUE(Has(DebugGetMessage(0), "Not mobile.")) << DebugGetMessage(0);
  }
}

TEST_F(LayoutTest, UnknownLayoutsAreRefusedWithoutReadingOutsideTheTables) {
  // 5 is the first number past the last layout and -2 lies just below -1, which stands for the
  // current layout and is therefore valid.
  for (int layout : {5, 7, -2}) {
    SCOPED_TRACE(layout);
    DebugClearLog(0);
    EngLayout l = L(layout);
    EXPECT_STREQ("?", EngLayoutsGetLayoutName(l));
    EXPECT_EQ(nullptr, EngLayoutsGetTextSizeRatios(l));
    EXPECT_EQ(nullptr, EngLayoutsGetButtonSize(l));
    EXPECT_EQ(nullptr, EngLayoutsGetButtonTextSize(l));
    EXPECT_EQ(0, EngLayoutsGetWidth(l));
    EXPECT_EQ(0, EngLayoutsGetHeight(l));
    EXPECT_EQ(0.0f, EngLayoutsGetRatio(l));
    EXPECT_EQ(0.0f, EngLayoutsGetTextSizeRatio(l));
    // One message for each of the eight getters called since the log was cleared, the name
    // getter's being first. Adding or moving a getter call above changes this count or the message
    // at index 0.
    EXPECT_EQ(8, DebugGetNumMessages());
    EXPECT_TRUE(Has(DebugGetMessage(0), "EngLayoutsGetLayoutName")) << DebugGetMessage(0);
    EXPECT_TRUE(Has(DebugGetMessage(0), "Bad parameters.")) << DebugGetMessage(0);
    // The kind queries answer 0 for an unknown layout, so it is neither portrait nor landscape;
    // code that takes "not portrait" to mean landscape would be wrong here. They come after the
    // count, so it says nothing about whether they log.
    EXPECT_EQ(0, EngLayoutsIsPortrait(l));
    EXPECT_EQ(0, EngLayoutsIsLandscape(l));
    EXPECT_EQ(0, EngLayoutsIsTablet(l));
    EXPECT_EQ(0, EngLayoutsIsHandheld(l));
  }
}

// ---- Resolver -------------------------------------------------------------------------

TEST_F(LayoutTest, TheCurrentLayoutFollowsDeviceKindAndOrientation) {
  enum Kind { DESKTOP, TABLET, HD_TABLET, HANDHELD };
  struct Case {
    Kind kind;
    // Orientation o sits in slot o + 1 because the unset orientation is -1. A handheld in
    // orientation 2 reads slot 3 and expects layout 2.
    int by_orientation[5];  // orientation -1, 0, 1, 2, 3
  };
  // An unset orientation gives the desktop layout on every device kind. The two portrait
  // orientations share a layout, as do the two landscape ones, and the HD tablet resolves just
  // like the plain tablet.
  const Case cases[] = {
      {DESKTOP, {0, 0, 0, 0, 0}},
      {TABLET, {0, 3, 3, 4, 4}},
      {HD_TABLET, {0, 3, 3, 4, 4}},
      {HANDHELD, {0, 1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    switch (c.kind) {
      case DESKTOP:
        EngWhichDeviceSetDesktopMode(nullptr);
        break;
      case TABLET:
        EngWhichDeviceSetTabletMode(0, nullptr);
        break;
      case HD_TABLET:
        EngWhichDeviceSetTabletMode(1, nullptr);
        break;
      case HANDHELD:  // never simulated by this program; set the flags as a handheld would
        ewd_desktop_mode = 1;
        ewd_tablet_mode = 0;
        break;
    }
    // The device mode stays fixed while the orientation changes, so the layout has to be resolved
    // afresh on each call rather than remembered from the last one.
    for (int o = -1; o <= 3; o++) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", orientation " << o);
      EngMainSetOrientation(O(o));
      int expected = c.by_orientation[o + 1];
      EXPECT_EQ(expected, static_cast<int>(EngLayoutsGetLayout(L(kCurrent))));
      EXPECT_STREQ(el_layout_names[expected], EngLayoutsGetLayoutName(L(kCurrent)));
      EXPECT_EQ(expected > 0 ? 1 : 0, EngLayoutsIsMobile(L(kCurrent)));
      // Any other value is returned as it came, whatever the device.
      for (int other : {0, 1, 2, 3, 4, 7, -2}) EXPECT_EQ(other, static_cast<int>(EngLayoutsGetLayout(L(other))));
    }
  }
  // Resolving, naming and the mobile query stay silent throughout, even though unknown values such
  // as 7 and -2 pass through the resolver. Refusing them is left to the getters.
  EXPECT_EQ(0, DebugGetNumMessages());
}

// ---- Orientation ------------------------------------------------------------------------

TEST_F(LayoutTest, SettingTheOrientationStoresItAndClearsTheAlternative) {
  // Starts from a value other than portrait, otherwise the clearing checked at the end could not
  // be seen.
  eng_main_orientation_alt = ENG_ORIENTATION_LANDSCAPE_LEFT;
  EngMainSetOrientation(ENG_ORIENTATION_LANDSCAPE_RIGHT);
  EXPECT_EQ(ENG_ORIENTATION_LANDSCAPE_RIGHT, eng_main_orientation);
  EXPECT_EQ(ENG_ORIENTATION_LANDSCAPE_RIGHT, EngMainGetOrientation());
  EXPECT_EQ(ENG_ORIENTATION_LANDSCAPE_RIGHT, EngMainUpdateOrientationFromDevice());
  EXPECT_EQ(ENG_ORIENTATION_PORTRAIT, EngMainGetOrientationAlt());
}

TEST_F(LayoutTest, OrientationNamesAndKinds) {
  struct Case {
    int orientation;
    const char* name;
    int portrait, landscape;
  };
  // Unset counts as portrait here, while the layout resolver treats it as neither kind and falls
  // back to desktop.
  const Case cases[] = {
      {-1, "Unset", 1, 0},        {0, "Portrait", 1, 0},      {1, "PortraitUpsideDown", 1, 0},
      {2, "LandscapeLeft", 0, 1}, {3, "LandscapeRight", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.name, EngMainGetOrientationAsString(O(c.orientation)));
    EXPECT_EQ(c.portrait, EngMainIsOrientationPortraitOrPortraitUpsideDown(O(c.orientation)));
    EXPECT_EQ(c.landscape, EngMainIsOrientationLandscapeLeftOrLandscapeRight(O(c.orientation)));
    // The forms without an argument read the stored orientation, so it has to be set before they
    // are compared with the same expectations.
    EngMainSetOrientation(O(c.orientation));
    EXPECT_EQ(c.portrait, EngMainIsOrientationPortraitOrPortraitUpsideDown());
    EXPECT_EQ(c.landscape, EngMainIsOrientationLandscapeLeftOrLandscapeRight());
  }
  // Checked before the unknown value below, which does log.
  EXPECT_EQ(0, DebugGetNumMessages());

  EXPECT_STREQ("?", EngMainGetOrientationAsString(O(-2)));
  EXPECT_TRUE(LogHas("( EngMainGetOrientationAsString )"));
  EXPECT_TRUE(LogHas("Unexpected orientation -2."));
}

TEST_F(LayoutTest, StartupOrientationTurnsOnlyAnOrientationOfTheOtherKind) {
  struct Case {
    EngStartupOrientation startup;
    int before, after;
  };
  // Unset is turned to 0 by a portrait startup although it counts as portrait elsewhere, while
  // upside down (1) is kept. A turn always lands on 0 or 2, never on 1 or 3. The startup values 7
  // and -1 turn portrait orientations into landscape left, just as the landscape setting does.
  const Case cases[] = {
      {ENG_STARTUP_ORIENTATION_KEEP, -1, -1}, {ENG_STARTUP_ORIENTATION_KEEP, 3, 3},
      {ENG_STARTUP_ORIENTATION_PORTRAIT, -1, 0}, {ENG_STARTUP_ORIENTATION_PORTRAIT, 0, 0},
      {ENG_STARTUP_ORIENTATION_PORTRAIT, 1, 1},  {ENG_STARTUP_ORIENTATION_PORTRAIT, 2, 0},
      {ENG_STARTUP_ORIENTATION_PORTRAIT, 3, 0},  {ENG_STARTUP_ORIENTATION_LANDSCAPE, -1, 2},
      {ENG_STARTUP_ORIENTATION_LANDSCAPE, 0, 2}, {ENG_STARTUP_ORIENTATION_LANDSCAPE, 1, 2},
      {ENG_STARTUP_ORIENTATION_LANDSCAPE, 2, 2}, {ENG_STARTUP_ORIENTATION_LANDSCAPE, 3, 3},
      {7, 0, 2},                                 {-1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "startup " << c.startup << ", before " << c.before);
    EngMainSetOrientation(O(c.before));
    EngMainSetOrientationFromStartupOrientation(c.startup);
    EXPECT_EQ(c.after, static_cast<int>(EngMainGetOrientation()));
  }
}

// ---- Turns of positions -----------------------------------------------------------------

struct Turn {
  // Written to eng_main_orientation_alt before the call; x and y go in, out_x and out_y are
  // expected back.
  int alt;
  float x, y;
  float out_x, out_y;
};

TEST_F(LayoutTest, MousePositionsTurnIntoTheVirtualScreen) {
  Window(800, 600);
  // The window is scaled to 640 x 480, here by 0.8 both ways, so (200, 450) becomes (160, 360).
  // Turn 1 then mirrors both axes to (480, 120), turn 2 only x to (480, 360), and turn 3 only y to
  // (160, 120).
  const Turn cases[] = {
      {0, 400, 300, 320, 240}, {0, 200, 450, 160, 360}, {0, 800, 600, 640, 480},
      {1, 200, 450, 480, 120}, {2, 200, 450, 480, 360}, {3, 200, 450, 160, 120},
  };
  for (const Turn& c : cases) {
    SCOPED_TRACE(testing::Message() << "alt " << c.alt << " (" << c.x << ", " << c.y << ")");
    // Written directly, since EngMainSetOrientation would reset it to portrait.
    eng_main_orientation_alt = O(c.alt);
    float x = -1, y = -1;
    EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(c.x, c.y, &x, &y));
    EXPECT_FLOAT_EQ(c.out_x, x);
    EXPECT_FLOAT_EQ(c.out_y, y);

    // The two-pointer form reads its input from the same variables it writes, so it needs copies
    // of the constant row.
    float in_x = c.x, in_y = c.y;
    EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(&in_x, &in_y));
    EXPECT_FLOAT_EQ(c.out_x, in_x);
    EXPECT_FLOAT_EQ(c.out_y, in_y);

    // Each output may be left out.
    x = -1;
    EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(c.x, c.y, &x, nullptr));
    EXPECT_FLOAT_EQ(c.out_x, x);
  }
}

TEST_F(LayoutTest, IntegerMousePositionsAreTruncated) {
  Window(800, 600);
  int x = -1, y = -1;
  // Rounding would give 321 and 241 here, so these inputs tell truncation from rounding.
  EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(401, 301, &x, &y));
  EXPECT_EQ(320, x);  // 320.8
  EXPECT_EQ(240, y);  // 240.8
  x = 799;
  y = 599;
  EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(&x, &y));
  EXPECT_EQ(639, x);  // 639.2
  EXPECT_EQ(479, y);  // 479.2
}

TEST_F(LayoutTest, MouseTurnsNeedAWindowSizeAndLeaveOutputsOfAnUnknownTurn) {
  // Either dimension at zero or below is refused with 0, and the outputs keep their -7. A zero
  // size could not serve as a divisor for the scaling.
  for (int size : {0, -5}) {
    SCOPED_TRACE(size);
    float x = -7, y = -7;
    Window(size, 600);
    EXPECT_EQ(0, EngMainChangeMousePosRatioedForOrientation(10.0f, 10.0f, &x, &y));
    EXPECT_EQ(0, EngMainChangeMousePosScreenForOrientation(10.0f, 10.0f, &x, &y));
    Window(800, size);
    EXPECT_EQ(0, EngMainChangeMousePosRatioedForOrientation(10.0f, 10.0f, &x, &y));
    int ix = -7, iy = -7;
    EXPECT_EQ(0, EngMainChangeMousePosRatioedForOrientation(10, 10, &ix, &iy));
    EXPECT_EQ(-7.0f, x);
    EXPECT_EQ(-7.0f, y);
    EXPECT_EQ(-7, ix);
    EXPECT_EQ(-7, iy);
  }

  Window(800, 600);
  // An unset turn is not an error: the calls return 1 but write nothing. A caller that relies on
  // the return value alone would read whatever its variables held before.
  eng_main_orientation_alt = ENG_ORIENTATION_UNSET;
  float x = -7, y = -7;
  int ix = -7, iy = -7;
  EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(400.0f, 300.0f, &x, &y));
  EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(400, 300, &ix, &iy));
  EXPECT_EQ(1, EngMainChangeMousePosScreenForOrientation(400.0f, 300.0f, &x, &y));
  EXPECT_EQ(1, EngMainChangeRatioedPosForOrientation(400.0f, 300.0f, &x, &y));
  EXPECT_EQ(-7.0f, x);
  EXPECT_EQ(-7.0f, y);
  EXPECT_EQ(-7, ix);
  EXPECT_EQ(-7, iy);

  // Covers both halves above: a bad window size and an unset turn are passed over without a
  // message. Only the null pointer below is logged.
  EXPECT_EQ(0, DebugGetNumMessages());
  // The in-place form needs both pointers because it reads through them, whereas the form with
  // separate inputs accepts a null output.
  EXPECT_EQ(0, EngMainChangeMousePosRatioedForOrientation(static_cast<float*>(nullptr), &y));
  EXPECT_TRUE(LogHas("Bad parameters."));
}

TEST_F(LayoutTest, ScreenAndVirtualPositionsTurnTheSameWay) {
  Window(800, 600);
  // (200, 450) in 800 x 600 is (160, 360) in the virtual screen.
  const Turn screen[] = {
      {0, 200, 450, 200, 450},
      {1, 200, 450, 600, 150},
      {2, 200, 450, 600, 450},
      {3, 200, 450, 200, 150},
  };
  // Mirroring uses the size of the space the position is in: x goes to 800 - 200 = 600 on the
  // screen but to 640 - 160 = 480 in the virtual screen.
  const Turn ratioed[] = {
      {0, 160, 360, 160, 360},
      {1, 160, 360, 480, 120},
      {2, 160, 360, 480, 360},
      {3, 160, 360, 160, 120},
  };
  // i is both the turn and the row of both tables, so the rows must stay in the order 0 to 3.
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(testing::Message() << "alt " << i);
    eng_main_orientation_alt = O(i);
    float x = -1, y = -1;
    EXPECT_EQ(1, EngMainChangeMousePosScreenForOrientation(screen[i].x, screen[i].y, &x, &y));
    EXPECT_FLOAT_EQ(screen[i].out_x, x);
    EXPECT_FLOAT_EQ(screen[i].out_y, y);
    // x and y are not reset after the screen call. The expected values differ between the two
    // tables in every row, so a call that wrote nothing would still fail.
    EXPECT_EQ(1, EngMainChangeRatioedPosForOrientation(ratioed[i].x, ratioed[i].y, &x, &y));
    EXPECT_FLOAT_EQ(ratioed[i].out_x, x);
    EXPECT_FLOAT_EQ(ratioed[i].out_y, y);

    // The mouse turn equals the unturned mouse position turned within the
    // virtual screen.
    float mx, my;
    EXPECT_EQ(1, EngMainChangeMousePosRatioedForOrientation(200.0f, 450.0f, &mx, &my));
    EXPECT_FLOAT_EQ(ratioed[i].out_x, mx);
    EXPECT_FLOAT_EQ(ratioed[i].out_y, my);
  }
}

TEST_F(LayoutTest, WidescreenRatioNarrowsASpanAroundItsCentre) {
  struct Case {
    float ratio;
    float x, w, out_x, out_w;
  };
  // The width is multiplied by the ratio and x moves in by half of what was lost. For 100 and 200
  // at 0.75 the width becomes 150 and x becomes 100 + 50 / 2 = 125, so the centre stays at 200.
  const Case cases[] = {
      {1.0f, 100, 200, 100, 200},   // 4:3 or taller window
      {0.75f, 0, 640, 80, 480},     // 16:9
      {0.75f, 100, 200, 125, 150},
      {0.5f, 0, 640, 160, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", x " << c.x << ", w " << c.w);
    eng_main_window_x_widescreen_ratio = c.ratio;
    float x = -1, w = -1;
    EngMainApplyWidescreenRatioToXPosAndWidth(c.x, c.w, &x, &w);
    EXPECT_FLOAT_EQ(c.out_x, x);
    EXPECT_FLOAT_EQ(c.out_w, w);
    // Reset so that the call without an x output has to write the width itself; the old result
    // would otherwise pass.
    w = -1;
    EngMainApplyWidescreenRatioToXPosAndWidth(c.x, c.w, nullptr, &w);
    EXPECT_FLOAT_EQ(c.out_w, w);
  }
}

}  // namespace
