// The graphics device's logic that needs no display: the facade without an
// OpenGL device, the readiness rule, the blend-factor cache and save slots,
// the pixel-format list with its give-up order and the context set-up's
// failure texts, viewport records, and the window's menu-title and text
// helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngDevice.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngWindow.h"
#include "EngWindow_LINUX.h"
#include "TestGame.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::LogHas;

namespace {

// Fixture for the device tests. Every test starts with an emptied debug state, a log in its own
// temporary folder, the test game reset, the GL device type selected and eng_gl_3d_setup at 0. No
// test here raises that flag, so the devices built on this fixture answer as not ready throughout.
class DeviceLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    TestGameReset();
    eng_gl_3d_setup = 0;
    eng_main_device_type = ENG_DEVICE_TYPE_GL;
  }
  // The pixel-format chooser is a global hook, so it is taken out here. Otherwise the refusing one
  // would also serve later tests.
  void TearDown() override {
    eng_gl_3d_setup = 0;
    EngDeviceGL_SetPixelFormatChooser(nullptr);
  }
  testsupport::TempDir dir;
};

// ---- Facade -----------------------------------------------------------------------

TEST_F(DeviceLogic, FacadeWithoutAnOpenGLDeviceAnswersZero) {
  EngDevice device(nullptr);
  EXPECT_EQ(eng_main_device_gl, nullptr);
  EXPECT_EQ(device.IsReady(), 0);
  EXPECT_EQ(device.Is2dPrepared(), 0);
  EXPECT_EQ(device.IsViewportFullScreen(), 0);
  EXPECT_EQ(device.GetCurrentViewport(), nullptr);
  EXPECT_EQ(device.GetPerspectiveFOV(), 0.0f);
  EXPECT_EQ(device.BeginRendering(), 0);
  EXPECT_EQ(device.IsCropOn(), 0);
  device.EnableBlendingType(0);
  device.PrepareFor2D(1);
  EXPECT_EQ(device.IsBlendingEnabled(), 0);
  // The facade stays silent without a device: even the calls that change state leave no message in
  // the log.
  EXPECT_EQ(DebugGetNumMessages(), 0);

  // Another device type: nothing forwards even with an OpenGL device.
  EngDeviceGL gl(&device);
  // The facade reaches the OpenGL device through this global, which is set by hand and must be
  // null again before gl leaves scope.
  eng_main_device_gl = &gl;
  // Getting 45 first shows that forwarding works, so the 0 after the type change can only come
  // from the device type.
  EXPECT_FLOAT_EQ(device.GetPerspectiveFOV(), 45.0f);
  eng_main_device_type = ENG_DEVICE_TYPE_NONE;
  EXPECT_EQ(device.GetPerspectiveFOV(), 0.0f);
  EXPECT_EQ(device.Create(1, 640, 480, 32, 60), 0);
  eng_main_device_type = ENG_DEVICE_TYPE_GL;
  eng_main_device_gl = nullptr;
}

TEST_F(DeviceLogic, ConstructionDefaults) {
  EngDevice device(nullptr);
  EngDeviceGL gl(&device);
  // With no main window, the full-screen viewport is expected at 640 by 480.
  eng_main_window = nullptr;
  const _EngDeviceViewport* full = gl.GetFullScreenViewport();
  EXPECT_EQ(full->width, 640);
  EXPECT_EQ(full->height, 480);
  EXPECT_EQ(gl.GetCurrentViewport(), full);
  EXPECT_EQ(gl.IsLightingOn(), 1);
  EXPECT_EQ(gl.IsDepthBufferOn(), 1);
  EXPECT_EQ(gl.AreTwoSidedPolygonsOn(), 0);
  EXPECT_EQ(gl.max_texture_size, 256);
  EXPECT_EQ(gl.power_of_two_textures, 1);
  char on = 1;
  // Starting at 0 shows that the getter writes both factors: -1 means that none has been sent yet.
  int src = 0, dest = 0;
  EXPECT_EQ(gl.GetBlendingState(&on, &src, &dest), 0);
  EXPECT_EQ(src, -1);
  EXPECT_EQ(dest, -1);
  float n = 0, f = 0;
  gl.GetPerspectiveNearAndFarPlanes(&n, &f);
  EXPECT_FLOAT_EQ(n, 0.01f);
  EXPECT_FLOAT_EQ(f, 100.0f);
  // These constants carry OpenGL's own values for the same blend factors.
  EXPECT_EQ(EDEV_BLEND_INV_SRC_ALPHA, 0x303);
  EXPECT_EQ(EDEV_BLEND_SRC_ALPHA_SATURATE, 0x308);
}

// ---- Readiness rule ----------------------------------------------------------------------

TEST_F(DeviceLogic, NotReadyOperationsKeepTheirFlagsUnlessTheyAlwaysSetThem) {
  EngDevice device(nullptr);
  EngDeviceGL gl(&device);
  // A viewport request before readiness is dropped, so the device still counts as full screen.
  gl.SetViewportToSize(10, 20, 100, 50);
  EXPECT_EQ(gl.IsViewportFullScreen(), 1);
  gl.PrepareFor2D(1);
  EXPECT_EQ(gl.Is2dPrepared(), 0);
  EXPECT_EQ(gl.IsLightingOn(), 1);
  EXPECT_EQ(gl.PrepareFor2DIfNeeded(1), 0);
  EXPECT_EQ(gl.BeginRendering(), 0);
  EXPECT_EQ(gl.BeginRenderingIfNeeded(), 0);
  EXPECT_EQ(gl.IsRenderingOn(), 0);
  gl.ShowTwoSidedPolygons(1);
  EXPECT_EQ(gl.AreTwoSidedPolygonsOn(), 0);
  gl.TurnOffLighting();
  EXPECT_EQ(gl.IsLightingOn(), 1);
  gl.CropToArea(1, 2, 3, 4);
  EXPECT_EQ(gl.IsCropOn(), 0);
  gl.EnableBlendingType(3);
  EXPECT_EQ(gl.IsBlendingEnabled(), 0);
  gl.PushTransformMatrix();
  EXPECT_EQ(gl.GetPushDepth(), 0);
  // These set their flags whatever the readiness.
  gl.SetPolygonDrawOrder(0);
  gl.UseDepthBuffer(0);
  EXPECT_EQ(gl.IsDepthBufferOn(), 0);
  gl.SetClearColour(0.5f, 0.25f, 1.0f);
  ColourRGB c;
  gl.GetClearColour(&c);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  // A null target is reported in the log instead of being written to.
  gl.GetClearColour(nullptr);
  EXPECT_TRUE(LogHas("Bad parameters."));
  // Leaving 2D mode while not ready only clears the flag, without a report.
  DebugResetForTests();
  // The log was emptied just before, so the missing message can be put down to this call alone.
  gl.RestoreAfter2D();
  EXPECT_EQ(gl.Is2dPrepared(), 0);
  EXPECT_FALSE(LogHas("Not prepared"));
  EXPECT_EQ(EngUtilsGL_ErrorCheck("f", "w", 1), 1);
}

TEST_F(DeviceLogic, BlendFactorCacheAndSaveSlots) {
  EngDevice device(nullptr);
  EngDeviceGL gl(&device);
  // The factors are remembered even though the device isn't ready, which lets the cache be tested
  // without a display.
  gl.EnableSpecificBlending(EDEV_BLEND_ONE, EDEV_BLEND_ONE);
  char on = 0;
  int src = 0, dest = 0;
  EXPECT_EQ(gl.GetBlendingState(&on, &src, &dest), 1);
  EXPECT_EQ(src, 1);
  EXPECT_EQ(dest, 1);
  EXPECT_EQ(gl.SaveOrRestoreBlendingState(1), 1);
  gl.DisableBlending();
  // Other factors are set so that the restore has something to undo: if it did nothing, src would
  // read as EDEV_BLEND_ZERO and not 1.
  gl.EnableSpecificBlending(EDEV_BLEND_ZERO, EDEV_BLEND_SRC_COLOUR);
  // The slot keeps the first state; a second save is refused.
  EXPECT_EQ(gl.SaveOrRestoreBlendingState(1), 0);
  EXPECT_TRUE(LogHas("Already saved"));
  // Restoring also empties the slot, which is why a second restore is refused below.
  EXPECT_EQ(gl.SaveOrRestoreBlendingState(0), 1);
  gl.GetBlendingState(&on, &src, &dest);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(src, 1);
  EXPECT_EQ(dest, 1);
  EXPECT_EQ(gl.SaveOrRestoreBlendingState(0), 0);
  EXPECT_TRUE(LogHas("Not saved"));
  // A device that goes forgets the factors it sent.
  gl.GraphicsBeingDestroyed();
  gl.GetBlendingState(&on, &src, &dest);
  EXPECT_EQ(src, -1);
  EXPECT_EQ(dest, -1);
}

TEST_F(DeviceLogic, ViewportRecords) {
  // Every field starts away from its reset value, so a field the reset missed would show.
  _EngDeviceViewport v = {1, 2, 3, 4, 5.0f, 6.0f};
  EngDeviceResetViewportStruct(&v);
  EXPECT_EQ(v.x + v.y, 0);
  EXPECT_EQ(v.width, 99);
  EXPECT_EQ(v.height, 99);
  EXPECT_EQ(v.min_depth, 0.0f);
  EXPECT_EQ(v.max_depth, 1.0f);
  EngDeviceResetViewportStruct(nullptr);
  EngWindow window(nullptr, "W");
  // At 1280 by 960 every number doubles: 10, 20, 30, 41 become 20, 40, 60, 82.
  window.UpdateWindowVariables(-1, 1280, 960, -1, -1);
  EngDeviceSetViewportStructToSizeRatioed(&v, 10, 20, 30, 41);
  EXPECT_EQ(v.x, 20);
  EXPECT_EQ(v.y, 40);
  EXPECT_EQ(v.width, 60);
  EXPECT_EQ(v.height, 82);
}

// ---- Pixel format ---------------------------------------------------------------------------

std::vector<EngInt32> List(const EngInt32* a) {
  std::vector<EngInt32> out;
  for (int i = 0;; i++) {
    out.push_back(a[i]);
    if (a[i] == 0 && i > 0) break;
  }
  return out;
}

TEST(PixelFormat, AttributeListsOfTheContextSetUp) {
  EngInt32 a[ENG_GL_MAX_PIXEL_FORMAT_ATTRIBUTES];
  EngInt32 give_up[4];
  int n = 0;
  // The arguments turn into pairs in order: 24 gives 8, 24; 8 gives 11, 8; the 0 falls back to 24
  // in 12, 24. Each -1 leaves its pair out, and the final true adds 5, 1.
  EngDeviceGL_BuildPixelFormatAttributes(false, 24, 8, 0, -1, -1, -1, true, a, give_up, &n);
  EXPECT_EQ(List(a), (std::vector<EngInt32>{73, 1, 8, 24, 11, 8, 12, 24, 5, 1, 0}));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(give_up[0], 5);
  // Removal takes out the key together with its value and moves the terminator up. It returns 0
  // once the key is no longer there, as the second call shows.
  EXPECT_EQ(EngDeviceGL_RemovePixelFormatAttribute(a, 5), 1);
  EXPECT_EQ(List(a), (std::vector<EngInt32>{73, 1, 8, 24, 11, 8, 12, 24, 0}));
  EXPECT_EQ(EngDeviceGL_RemovePixelFormatAttribute(a, 5), 0);

  // Full screen puts 54, 72, 84, 1 near the front, and the 4 adds 55, 1, 56, 4 before the
  // double-buffering pair.
  EngDeviceGL_BuildPixelFormatAttributes(true, 24, 8, 0, -1, -1, 4, true, a, give_up, &n);
  EXPECT_EQ(List(a), (std::vector<EngInt32>{73, 1, 54, 72, 84, 1, 8, 24, 11, 8, 12, 24, 55, 1, 56, 4, 5, 1, 0}));
  EXPECT_EQ(n, 0);  // full screen never gives up double buffering

  // A stencil of exactly 0 is given up first, then double buffering.
  EngDeviceGL_BuildPixelFormatAttributes(false, 0, 0, 16, 0, 32, -1, true, a, give_up, &n);
  EXPECT_EQ(List(a), (std::vector<EngInt32>{73, 1, 8, 24, 11, 8, 12, 16, 13, 1, 14, 32, 5, 1, 0}));
  ASSERT_EQ(n, 2);
  // The give-up list is used from its end, so entry n - 1 goes first and entry 0 last.
  EXPECT_EQ(give_up[n - 1], 13);
  EXPECT_EQ(give_up[0], 5);
}

// Kept outside the test because the chooser is a plain function and can't carry state of its own.
std::vector<std::vector<EngInt32>> requests;
// Stands in for the system's chooser and turns down every request. It stores a copy of each list,
// so later changes to the array don't alter what was recorded.
char RefuseAll(const EngInt32* a) {
  requests.push_back(List(a));
  return 0;
}

TEST_F(DeviceLogic, RefusedPixelFormatsEndInThePopupOfTheirCause) {
  struct Case {
    char windowed;
    int aa;
    // Number of attempts expected: a windowed set-up asks once in full and once more without
    // double buffering.
    size_t requests;
    const char* popup;
  };
  const Case cases[] = {
      {1, 0, 2, "Error setting up display context|Try changing the graphics settings and restarting."},
      {1, 8, 2, "Error setting up display context|Try turning off anti-aliasing and restarting."},
      // Full screen: nothing to give up; the windowed retry finds no window.
      {0, 0, 1, "Error setting up display context|Try changing the graphics settings and restarting."},
  };
  EngDeviceGL_SetPixelFormatChooser(RefuseAll);
  EngWindow window(eng_main_program, "W");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aa);
    // Both resets run for each case, because the checks below expect exactly one popup and look
    // for this case's log lines.
    TestGameReset();
    DebugResetForTests();
    requests.clear();
    eng_main_window = &window;
    eng_main_window_windowed = c.windowed;
    eng_main_window_aa_GL = c.aa;
    EngDevice device(&window);
    EngDeviceGL gl(&device);
    EXPECT_EQ(gl.SetupCreate(1, 640, 480, 32, 60), 0);
    // This stops the test on a wrong count, since the entries are indexed below.
    ASSERT_EQ(requests.size(), c.requests);
    if (c.windowed && c.aa == 0) {
      EXPECT_EQ(requests[0], (std::vector<EngInt32>{73, 1, 8, 24, 11, 8, 12, 24, 5, 1, 0}));
      EXPECT_EQ(requests[1], (std::vector<EngInt32>{73, 1, 8, 24, 11, 8, 12, 24, 0}));
    }
    EXPECT_TRUE(LogHas("Could not find pixel format"));
    EXPECT_TRUE(LogHas("GetPixelFormat() failed:"));
    // Checks both directions: the full-screen case must log the retry and the windowed cases must
    // not.
    EXPECT_EQ(LogHas("Trying windowed mode..."), c.windowed == 0);
    ASSERT_EQ(test_popups.size(), 1u);
    EXPECT_EQ(test_popups[0], c.popup);
    eng_main_window = nullptr;
  }
  // These globals outlive the test, so the last case's values are replaced.
  eng_main_window_windowed = 1;
  eng_main_window_aa_GL = 0;
}

// ---- Window texts ------------------------------------------------------------------------------

TEST(WindowTexts, Latin1BecomesUtf8CutOnCharacterBoundaries) {
  char out[16];
  // Latin-1 characters from 0x80 up take two bytes: 0xE9 becomes C3 A9 and 0xFF becomes C3 BF.
  EngWindow_Latin1ToUtf8_LINUX("Caf\xe9 \xff!", out, sizeof(out));
  EXPECT_STREQ(out, "Caf\xc3\xa9 \xc3\xbf!");
  // Four letters and the terminator leave one byte free, too few for a two-byte character.
  char small[6];
  EngWindow_Latin1ToUtf8_LINUX("abcd\xe9", small, sizeof(small));
  EXPECT_STREQ(small, "abcd");  // the two-byte character does not fit
  // The buffer still holds "abcd", so the empty result shows that null input clears it.
  EngWindow_Latin1ToUtf8_LINUX(nullptr, small, sizeof(small));
  EXPECT_STREQ(small, "");
}

TEST(WindowTexts, MenuTitlesTakeTheGameNameOnce) {
  // The last title holds the placeholder twice, and only its first occurrence is replaced.
  // "Preferences" has none and stays as it is.
  EngWindowMenuItem sub[3] = {{"About This App", nullptr, 0}, {"Preferences", nullptr, 0},
                              {"Quit This App or This App", nullptr, 0}};
  EngWindowMenuItem menu[1] = {{"This App", sub, 3}};
  eng_window_main_menu = menu;
  eng_window_main_menu_count = 1;
  EngWindow_ChangeMenuEntriesForGameName();
  EXPECT_STREQ(menu[0].title, "Quobe!");
  EXPECT_STREQ(sub[0].title, "About Quobe!");
  EXPECT_STREQ(sub[1].title, "Preferences");
  EXPECT_STREQ(sub[2].title, "Quit Quobe! or This App");
  EngWindowMenuItem empty = {"", nullptr, 0};
  EXPECT_EQ(EngWindow_ReplaceMenuItemTextWithAppName(&empty), 0);
  // The menu globals point at arrays local to this test, so they are cleared before those go.
  eng_window_main_menu = nullptr;
  eng_window_main_menu_count = 0;
  EngWindow_ChangeMenuEntriesForGameName();  // no menu: nothing
}

}  // namespace
