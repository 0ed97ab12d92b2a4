// The engine window's portable half against a recording back end: the
// window variables, the order of the program's callbacks around the device,
// resize re-creation, the full-screen toggle with its one-shot targets,
// deferred work, the return to the previous mode after a failed change, and
// the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngOrientation.h"
#include "EngWindow.h"
#include "TestGame.h"
#include "TestLog.h"
#include "TestSupport.h"

// Drives EngWindow through a table of fake platform functions. The fakes, the test program's
// callbacks and the device hooks all write to test_trace, so comparing one list proves the order
// across all three. The WindowVariables tests use a bare EngWindow and check the eng_main_window_*
// globals; the WindowTest cases first bring up program, window and device with Start, which then
// clears the trace. Behaviour is steered through two shared objects, fake for the platform and
// test_game for the program, which SetUp resets before each WindowTest case.
void MainExitAndDeleteMainProgram(char);

using testsupport::LogHas;

namespace {

// ---- The recording back end --------------------------------------------------

struct FakeBackend {
  int recreate_failures = 0;  // the next this many re-creations fail
  // False makes FakeAdjust fail for windowed and full-screen requests alike.
  bool has_modes = true;
  // Handed out for a full-screen request whatever size was asked for. It differs from Start's
  // default of 1024x768, so a test can tell an adjusted size from the requested one.
  int closest_w = 1280, closest_h = 1024, closest_bits = 32, closest_refresh = 75;
  // Reported as the window's current position; a failed toggle returns to it.
  int pos_x = 30, pos_y = 40;
  std::vector<std::string> cursor_moves;
  // Runs inside a re-creation, before its result is decided, so a test can change conditions
  // halfway through a toggle.
  std::function<void()> on_recreate;
};
FakeBackend fake;

// Gives the text that the expectations compare, for example "1280x1024 full at -1,-1".
std::string Mode(const EngCreateWindowParms* p) {
  return std::to_string(p->width) + "x" + std::to_string(p->height) + (p->windowed ? " windowed" : " full") + " at " +
         std::to_string(p->x) + "," + std::to_string(p->y);
}

// Traces the attempt even when it is told to fail, and stores the mode through
// UpdateWindowVariables only on success.
char FakeCreate(EngWindow* w, EngCreateWindowParms* p) {
  TestTrace("window:create");
  if (!test_game.window_create_result) return 0;
  w->UpdateWindowVariables(p->windowed, p->width, p->height, p->bits_per_pixel, p->refresh_rate);
  return 1;
}
char FakeRecreate(EngWindow* w, EngCreateWindowParms* p) {
  // Traced before the failure check, so Recreations() lists failed attempts as well.
  TestTrace("window:recreate " + Mode(p));
  if (fake.on_recreate) fake.on_recreate();
  if (fake.recreate_failures > 0) {
    fake.recreate_failures--;
    return 0;
  }
  // Reached only on success: a failed re-creation leaves the window variables as they were.
  w->UpdateWindowVariables(p->windowed, p->width, p->height, p->bits_per_pixel, p->refresh_rate);
  return 1;
}
// A windowed request keeps its width and height and gets 32 bits and refresh 0; a full-screen
// request has all four values replaced by the closest mode.
char FakeAdjust(EngWindow*, char windowed, int* width, int* height, int* bits, int* refresh) {
  if (!fake.has_modes) return 0;
  if (windowed) {
    *bits = 32;
    *refresh = 0;
  } else {
    *width = fake.closest_w;
    *height = fake.closest_h;
    *bits = fake.closest_bits;
    *refresh = fake.closest_refresh;
  }
  return 1;
}
char FakeGetPos(EngWindow*, int* x, int* y) {
  *x = fake.pos_x;
  *y = fake.pos_y;
  return 1;
}
// Kept apart from test_trace, so cursor moves do not disturb the callback order lists.
void FakeSetCursor(EngWindow*, int x, int y) {
  fake.cursor_moves.push_back(std::to_string(x) + "," + std::to_string(y));
}
void FakeDestroy(EngWindow*) { TestTrace("window:destroy"); }

// The window re-creations of the trace, in order.
std::vector<std::string> Recreations() {
  std::vector<std::string> out;
  const std::string prefix = "window:recreate ";
  for (const auto& e : test_trace) {
    // An entry shorter than the prefix simply compares unequal, so no length check is needed.
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e.substr(prefix.size()));
  }
  return out;
}
using Strings = std::vector<std::string>;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    TestGameReset();
    TestClockInstall();
    // Replacing the whole object also drops an on_recreate lambda left by an earlier test, whose
    // captured locals no longer exist.
    fake = FakeBackend();
    EngWindowBackend b = {};
    b.create = FakeCreate;
    b.destroy = FakeDestroy;
    b.recreate = FakeRecreate;
    b.adjust_mode = FakeAdjust;
    b.get_window_pos = FakeGetPos;
    b.set_cursor_pos = FakeSetCursor;
    EngWindowInstallBackend(&b);
  }
  // The program goes first, while the fake back end is still installed, because destroying the
  // window calls into it. Some tests arrive here with no program, either never created or already
  // ended by a failed toggle.
  void TearDown() override {
    MainExitAndDeleteMainProgram(0);
    EngWindowInstallBackend(nullptr);
    EngMainSetTimeSource(nullptr);
    EngMainSetSleepFunc(nullptr);
  }
  // The size must be set before the window is created, and the order program, window, device is
  // fixed. A failed ASSERT here leaves only Start, not the calling test.
  void Start(int w = 1024, int h = 768) {
    MainGetCreateWindowParms()->width = w;
    MainGetCreateWindowParms()->height = h;
    ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
    ASSERT_EQ(EngMainCreateMainWindow(), 1);
    ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
    // Drops the start-up events, so a test's expected list begins with its own first action.
    test_trace.clear();
  }
  testsupport::TempDir dir;
};

// ---- Window variables ------------------------------------------------------------

struct RatioCase {
  int w, h;
  // The ratios are relative to 640x480: 1920x1080 gives 1920/640 = 3 and 1080/480 = 2.25. The wide
  // factor is measured against 4:3, so 16:9 gives (4/3)/(16/9) = 0.75. The narrow factor is
  // width/height once the window is taller than wide: 768/1024 = 0.75. A 600x600 window therefore
  // has both factors at 1 and counts as landscape.
  float x_ratio, y_ratio, x_inv, y_inv, wide, narrow;
  EngOrientation orientation;
};

TEST(WindowVariables, RatiosFollowTheSize) {
  const RatioCase cases[] = {
      {1920, 1080, 3.0f, 2.25f, 1.0f / 3.0f, 1.0f / 2.25f, 0.75f, 1.0f, ENG_ORIENTATION_LANDSCAPE_LEFT},
      {768, 1024, 1.2f, 1024.0f / 480.0f, 640.0f / 768.0f, 480.0f / 1024.0f, 1.0f, 0.75f, ENG_ORIENTATION_PORTRAIT},
      {640, 480, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, ENG_ORIENTATION_LANDSCAPE_LEFT},
      {600, 600, 600.0f / 640.0f, 1.25f, 640.0f / 600.0f, 0.8f, 1.0f, 1.0f, ENG_ORIENTATION_LANDSCAPE_LEFT},
      {1, 1, 1.0f / 640.0f, 1.0f / 480.0f, 640.0f, 480.0f, 1.0f, 1.0f, ENG_ORIENTATION_LANDSCAPE_LEFT},
  };
  EngWindow window(nullptr, "Window");
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // The -1 arguments leave the windowed flag, bit depth and refresh rate out of the update.
    window.UpdateWindowVariables(-1, c.w, c.h, -1, -1);
    EXPECT_EQ(eng_main_window_width, c.w);
    EXPECT_EQ(eng_main_window_height, c.h);
    EXPECT_FLOAT_EQ(eng_main_window_x_ratio, c.x_ratio);
    EXPECT_FLOAT_EQ(eng_main_window_y_ratio, c.y_ratio);
    EXPECT_FLOAT_EQ(eng_main_window_x_ratio_inv, c.x_inv);
    EXPECT_FLOAT_EQ(eng_main_window_y_ratio_inv, c.y_inv);
    EXPECT_FLOAT_EQ(eng_main_window_x_widescreen_ratio, c.wide);
    EXPECT_FLOAT_EQ(eng_main_window_y_narrowscreen_ratio, c.narrow);
    EXPECT_EQ(EngMainGetOrientation(), c.orientation);
    EXPECT_TRUE(std::isfinite(eng_main_window_x_ratio_inv) && std::isfinite(eng_main_window_y_ratio_inv));
  }
}

TEST(WindowVariables, ZeroIsIgnoredAndStoredValuesStayAtLeastOne) {
  EngWindow window(nullptr, "Window");
  window.UpdateWindowVariables(1, 800, 600, 32, 60);
  // Zeros must not overwrite the stored 800x600, 32 bits and 60 Hz, and -1 keeps the windowed
  // flag.
  window.UpdateWindowVariables(-1, 0, 0, 0, 0);
  EXPECT_EQ(eng_main_window_width, 800);
  EXPECT_EQ(eng_main_window_height, 600);
  EXPECT_EQ(eng_main_window_bitdepth, 32);
  EXPECT_EQ(eng_main_window_frequency_GL, 60);
  EXPECT_EQ(eng_main_window_windowed, 1);
  window.UpdateWindowVariables(0, -1, -1, -1, -1);
  EXPECT_EQ(eng_main_window_windowed, 0);
  window.UpdateWindowVariables(7, -1, -1, -1, -1);  // neither 0 nor 1: kept
  EXPECT_EQ(eng_main_window_windowed, 0);
  window.UpdateWindowVariables(1, -1, -1, -1, -1);
  EXPECT_EQ(eng_main_window_windowed, 1);
  // Writes the globals directly, past the argument checks. The call without arguments must then
  // raise 0 and -5 to 1, since the inverse ratios divide by these sizes.
  eng_main_window_width = 0;
  eng_main_window_height = -5;
  window.UpdateWindowVariables();
  EXPECT_EQ(eng_main_window_width, 1);
  EXPECT_EQ(eng_main_window_height, 1);
}

TEST(WindowVariables, DisabledCalculationsKeepTheFactorsAtOne) {
  EngWindow window(nullptr, "Window");
  window.UpdateWindowVariables(-1, 1920, 1080, -1, -1);
  EXPECT_FLOAT_EQ(eng_main_window_x_widescreen_ratio, 0.75f);
  // Takes effect at once: the factor goes from 0.75 to 1 with no size update in between, and
  // enabling it again below restores 0.75 the same way.
  window.DisableWidescreenOrNarrowscreenCalculations(1, 1);
  EXPECT_FLOAT_EQ(eng_main_window_x_widescreen_ratio, 1.0f);
  window.UpdateWindowVariables(-1, 768, 1024, -1, -1);
  EXPECT_FLOAT_EQ(eng_main_window_y_narrowscreen_ratio, 1.0f);
  window.DisableWidescreenOrNarrowscreenCalculations(0, 0);
  EXPECT_FLOAT_EQ(eng_main_window_y_narrowscreen_ratio, 0.75f);
}

TEST(WindowVariables, ConstructionDefaults) {
  // Filled with a nonzero value so that the zeros checked below can only come from the
  // constructor.
  memset(eng_key_down, 7, sizeof(eng_key_down));
  // A title that is too long is cut to 254 characters; a null title, as in the last case, becomes
  // an empty string.
  EngWindow window(nullptr, std::string(300, 'T').c_str());
  EXPECT_EQ(strlen(window.GetTitle()), 254u);
  // -1 marks a toggle target as not set.
  for (int i = 0; i < 10; i++) EXPECT_EQ(window.GetToggleTargets()[i], -1);
  EXPECT_EQ(window.IsActive(), 1);
  EXPECT_EQ(window.IsCursorShown(), 1);
  EXPECT_EQ(eng_key_down[0] + eng_key_down[255], 0);
  EXPECT_EQ(window.GetParms()->width, 1024);
  EXPECT_EQ(window.GetParms()->refresh_rate, 60);
  EXPECT_STREQ(window.GetParms()->window_class_name, "EngineClass");
  EngWindow untitled(nullptr, nullptr);
  EXPECT_STREQ(untitled.GetTitle(), "");
}

// ---- Callback order ------------------------------------------------------------------

const std::vector<std::string> kDestroyObjects = {"PreDestroyGraphicsDeviceCB", "DestroyGraphicsObjectsCB",
                                                  "device:destroy", "PostDestroyGraphicsObjectsCB"};
// Ends with a WindowResizedCB of its own. Resizes and toggles send another one after it, which is
// why their expected lists show it twice.
const std::vector<std::string> kCreateObjects = {"device:create", "PreCreateGraphicsObjectsCB",
                                                 "CreateGraphicsObjectsCB", "PostCreateGraphicsObjectsCB",
                                                 "WindowResizedCB"};

// Concatenates the shared sequences with a test's own events into one expected trace.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Makes the three creation calls itself, because Start would clear the start-up events checked
// here. Destruction mirrors creation: the device is gone before the window, and both global
// pointers end up null.
TEST_F(WindowTest, CreateAndDestroyRunTheCallbacksInOrder) {
  ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
  ASSERT_EQ(EngMainCreateMainWindow(), 1);
  ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
  EXPECT_EQ(test_trace, Join({{"InitCB", "PreCreateWindowCB", "window:create", "PreDeviceInitCB"},
                              kCreateObjects,
                              {"PostDeviceInitCB"}}));
  EXPECT_EQ(eng_main_window_width, 1024);
  EXPECT_EQ(EngMainGetOrientation(), ENG_ORIENTATION_LANDSCAPE_LEFT);
  test_trace.clear();
  ASSERT_EQ(EngMainDestroyMainWindowAndDevice(), 1);
  EXPECT_EQ(test_trace, Join({{"PreDeviceExitCB"}, kDestroyObjects, {"device:delete", "PostDeviceExitCB",
                                                                     "window:destroy"}}));
  EXPECT_EQ(eng_main_window, nullptr);
  EXPECT_EQ(eng_main_device, nullptr);
}

// There is no "device:delete" in these lists: a resize destroys and creates the device within the
// same object. 1024x768 to 800x600 stays landscape, so OrientationChangedCB appears only at
// 600x800, after the resize callback.
TEST_F(WindowTest, ResizeRecreatesTheDeviceAndReportsAnOrientationChange) {
  Start(1024, 768);
  eng_main_window->WindowResized(800, 600);
  EXPECT_EQ(test_trace, Join({kDestroyObjects, kCreateObjects, {"WindowResizedCB"}}));
  EXPECT_EQ(eng_main_window_width, 800);
  EXPECT_FLOAT_EQ(eng_main_window_x_ratio, 1.25f);
  test_trace.clear();
  eng_main_window->WindowResized(600, 800);
  EXPECT_EQ(test_trace, Join({kDestroyObjects, kCreateObjects, {"WindowResizedCB", "OrientationChangedCB"}}));
  EXPECT_EQ(EngMainGetOrientation(), ENG_ORIENTATION_PORTRAIT);
}

// No device event appears between the callbacks. The program hears of sleep once its graphics
// objects are gone, and of waking once they are back.
TEST_F(WindowTest, SleepAndWakeTouchOnlyTheGraphicsObjects) {
  Start();
  eng_main_program->ComputerSleeping(1);
  eng_main_program->ComputerSleeping(0);
  EXPECT_EQ(test_trace, Join({{"PreDestroyGraphicsDeviceCB", "DestroyGraphicsObjectsCB",
                               "PostDestroyGraphicsObjectsCB", "ComputerSleepingCB(1)"},
                              {"PreCreateGraphicsObjectsCB", "CreateGraphicsObjectsCB",
                               "PostCreateGraphicsObjectsCB", "WindowResizedCB", "ComputerSleepingCB(0)"}}));
}

// Unlike a resize, a toggle deletes the device object and re-creates the window before making a
// new device. The program still sees only the object-level callbacks, not the PreDeviceInitCB and
// PreDeviceExitCB groups. The position is -1,-1 because no target was set.
TEST_F(WindowTest, ToggleSkipsTheDeviceInitAndExitCallbacks) {
  Start(1024, 768);
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  EXPECT_EQ(test_trace, Join({kDestroyObjects,
                              {"device:delete", "window:recreate 1280x1024 full at -1,-1"},
                              kCreateObjects,
                              {"WindowResizedCB"}}));
  EXPECT_EQ(eng_main_window_windowed, 0);
  EXPECT_EQ(eng_main_window_width, 1280);
  EXPECT_EQ(eng_main_window_frequency_GL, 75);
  EXPECT_EQ(eng_main_window->IsChangingDisplay(), 0);
  EXPECT_NE(eng_main_device, nullptr);
}

TEST_F(WindowTest, ToggleTargetsServeOneToggleOnly) {
  Start(1024, 768);
  // Makes the closest mode equal to the full-screen target, so the later full-screen toggle lands
  // on 1024x768 rather than 1280x1024.
  fake.closest_w = 1024;
  fake.closest_h = 768;
  // Fills the ten targets in order: windowed width, height, bits and refresh, then the position in
  // slots 4 and 5, then the same four values for full screen.
  eng_main_window->SetVarsForFullscreenModeToggle(800, 600, 32, -1, 10, 20, 1024, 768, 32, 60);
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(1), 1);  // forced windowed: the windowed targets
  EXPECT_EQ(Recreations(), Strings{"800x600 windowed at 10,20"});
  const EngInt32* t = eng_main_window->GetToggleTargets();
  // One toggle clears both sets, even the full-screen one it did not use; the position alone
  // survives.
  for (int i : {0, 1, 2, 3, 6, 7, 8, 9}) EXPECT_EQ(t[i], -1) << i;
  EXPECT_EQ(t[4], 10);
  EXPECT_EQ(t[5], 20);

  // No new targets: full screen from the current size (then the closest
  // mode), and back to windowed at the current size and the kept position.
  test_trace.clear();
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  EXPECT_EQ(Recreations(), Strings{"1024x768 full at 10,20"});
  test_trace.clear();
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  EXPECT_EQ(Recreations(), Strings{"1024x768 windowed at 10,20"});
}

// The window keeps the full-screen size, as no windowed target exists, and the unset position
// -1,-1 becomes 0,0.
TEST_F(WindowTest, ToggleToWindowedWithoutAPositionGoesToTheCorner) {
  Start(1024, 768);
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  test_trace.clear();
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  EXPECT_EQ(Recreations(), Strings{"1280x1024 windowed at 0,0"});
}

// Start is not called, so the toggle must return 0 and log instead of reaching for a device.
TEST_F(WindowTest, ToggleNeedsACreatedDevice) {
  EngWindow window(nullptr, "Window");
  EXPECT_EQ(window.ToggleFullscreenMode(0), 0);
  EXPECT_TRUE(LogHas("Device not created"));
}

// ---- A failed change goes back once, then ends the program -----------------------------

TEST_F(WindowTest, FailedToggleGoesBackToThePreviousMode) {
  Start(1024, 768);
  fake.recreate_failures = 1;
  // Returns 0 although the window works again, since the requested mode was not reached.
  EXPECT_EQ(eng_main_window->ToggleFullscreenMode(0), 0);
  EXPECT_TRUE(LogHas("Could not setup the window."));
  // The first entry is the failed attempt. The way back uses the old size and the position from
  // the back end, 30,40, not the unset target.
  EXPECT_EQ(Recreations(), (Strings{"1280x1024 full at -1,-1", "1024x768 windowed at 30,40"}));
  // The device is back, in the old mode, and the game hears of it.
  ASSERT_NE(eng_main_device, nullptr);
  EXPECT_EQ(EngDeviceHooksIsCreated(eng_main_device), 1);
  EXPECT_EQ(eng_main_window_windowed, 1);
  EXPECT_EQ(eng_main_window_width, 1024);
  EXPECT_EQ(test_trace.back(), "WindowResizedCB");
  EXPECT_EQ(eng_main_window->IsChangingDisplay(), 0);
  EXPECT_TRUE(test_popups.empty());
  EXPECT_NE(eng_main_program, nullptr);
}

TEST_F(WindowTest, FailedDeviceCreationInAToggleAlsoGoesBack) {
  Start(1024, 768);
  // Here the window re-creation succeeds and the device creation after it fails, so the
  // full-screen mode is already stored and has to be undone.
  test_game.device_create_result = 0;
  // The second re-creation is the way back: the device may be made again.
  int recreations = 0;
  fake.on_recreate = [&] {
    if (++recreations == 2) test_game.device_create_result = 1;
  };
  EXPECT_EQ(eng_main_window->ToggleFullscreenMode(0), 0);
  EXPECT_TRUE(LogHas("Could not re-create graphics device and/or objects"));
  ASSERT_NE(eng_main_device, nullptr);
  EXPECT_EQ(eng_main_window_windowed, 1);
  // The device object of the failed creation had no graphics objects: it is
  // deleted without destruction callbacks.
  int destroyed = 0;
  // The comparison adds 1 for each match. The one expected is the teardown of the working device
  // at the start of the toggle.
  for (const auto& e : test_trace) destroyed += e == "DestroyGraphicsObjectsCB";
  EXPECT_EQ(destroyed, 1);
}

TEST_F(WindowTest, NoModesGoesBackToo) {
  Start(1024, 768);
  // Stays false during the way back too, so returning to the old mode must not depend on
  // adjust_mode succeeding.
  fake.has_modes = false;
  EXPECT_EQ(eng_main_window->ToggleFullscreenMode(0), 0);
  EXPECT_TRUE(LogHas("No modes."));
  EXPECT_NE(eng_main_device, nullptr);
}

TEST_F(WindowTest, WhenTheWayBackFailsTooTheProgramEnds) {
  Start(1024, 768);
  // One failure for the toggle and one for the way back.
  fake.recreate_failures = 2;
  EXPECT_EQ(eng_main_window->ToggleFullscreenMode(0), 0);
  // The program is deleted inside ToggleFullscreenMode, so a caller must not use eng_main_window
  // after a 0 without checking it for null.
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_EQ(eng_main_window, nullptr);
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_EQ(test_popups[0], "ERROR|Could not re-create graphics device and/or objects");
}

// ---- Deferred work and resolution changes ---------------------------------------------------

int done_calls = 0;
// Counts through the global and through the context, which proves that the caller's pointer is
// handed back.
void Done(void* context) {
  done_calls++;
  *static_cast<int*>(context) += 1;
}

// Each GetWindowEvents call runs one piece of pending work: the first re-creates the device in
// place, the second changes the mode and calls Done. Both send a single WindowResizedCB, unlike a
// toggle.
TEST_F(WindowTest, PendingRecreationRunsBeforeAPendingChange) {
  Start(1024, 768);
  done_calls = 0;
  int context = 0;
  EngWindowResChangeSettings s = {};
  // A request whose valid flag is 0 is refused, as InvalidChangeRequestsAreRefused shows.
  s.valid = 1;
  s.windowed = 1;
  s.width = 800;
  s.height = 600;
  s.bits_per_pixel = 32;
  s.x = 5;
  s.y = 6;
  s.anti_aliasing = 4;
  eng_main_window->RecreateDeviceOnNextTick();
  eng_main_window->ChangeDeviceResolutionOnNextTick(&s, Done, &context);
  eng_main_window->GetWindowEvents();
  EXPECT_EQ(test_trace, Join({kDestroyObjects, kCreateObjects}));
  EXPECT_EQ(done_calls, 0);
  test_trace.clear();
  eng_main_window->GetWindowEvents();
  EXPECT_EQ(test_trace, Join({kDestroyObjects, {"device:delete", "window:recreate 800x600 windowed at 5,6"},
                              kCreateObjects}));
  EXPECT_EQ(done_calls, 1);
  EXPECT_EQ(context, 1);
  EXPECT_EQ(eng_main_window_width, 800);
  EXPECT_EQ(eng_main_window_aa_GL, 4);
  EXPECT_EQ(eng_main_window->IsChangePending(), 0);
  // Nothing further pending.
  test_trace.clear();
  eng_main_window->GetWindowEvents();
  EXPECT_TRUE(test_trace.empty());
}

TEST_F(WindowTest, InvalidChangeRequestsAreRefused) {
  Start();
  EngWindowResChangeSettings s = {};
  eng_main_window->ChangeDeviceResolutionOnNextTick(&s, nullptr, nullptr);
  eng_main_window->ChangeDeviceResolutionOnNextTick(nullptr, nullptr, nullptr);
  EXPECT_TRUE(LogHas("Invalid parameter"));
  EXPECT_EQ(eng_main_window->IsChangePending(), 0);
  // Called directly with nothing queued, it must fail and log rather than apply empty settings.
  EXPECT_EQ(eng_main_window->DoChangeResolution(), 0);
  EXPECT_TRUE(LogHas("Internal error."));
}

// ---- Position and cursor ---------------------------------------------------------------------

TEST_F(WindowTest, WindowPositionOnlyInWindowedMode) {
  Start();
  int x = -1, y = -1;
  EXPECT_EQ(eng_main_window->GetWindowPos(&x, &y), 1);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  ASSERT_EQ(eng_main_window->ToggleFullscreenMode(0), 1);
  // In full screen the call fails but still writes 0,0, overwriting the 30,40 read before.
  EXPECT_EQ(eng_main_window->GetWindowPos(&x, &y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(LogHas("Not running in windowed mode"));
}

TEST_F(WindowTest, CursorCallsWaitForThePlatformWindow) {
  EngWindow window(nullptr, "Window");
  // This window was never created on the platform, so the move is dropped, and TurnOffCursor
  // leaves the cursor marked as shown.
  window.SetCursorPos(1, 2);
  window.TurnOffCursor();
  EXPECT_TRUE(fake.cursor_moves.empty());
  EXPECT_EQ(window.IsCursorShown(), 1);

  // Twice 640x480, so both ratios are 2: 320,240 becomes 640,480.
  Start(1280, 960);
  eng_main_window->SetCursorPosRatioed(320.0f, 240.0f);
  // Scaled values are truncated, not rounded: 0.9 * 2 = 1.8 gives 1, and 479.9 * 2 = 959.8 gives
  // 959, the last row of a 960-pixel window.
  eng_main_window->SetCursorPosRatioed(0.9f, 479.9f);
  const std::vector<std::string> expected = {"640,480", "1,959"};
  EXPECT_EQ(fake.cursor_moves, expected);
}

}  // namespace
