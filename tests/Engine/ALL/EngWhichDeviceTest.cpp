// Device kind, device name, and the toolkit operations that the device-kind
// setters reach through the toolkit hooks.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngOrientation.h"
#include "EngToolkitHooks.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::Has;
using testsupport::LogHas;

namespace {

// Stands in for the toolkit instance: the hooks only pass its address on.
struct FakeToolkit {
  int unused;
};
FakeToolkit fake_toolkit;
// A non-null address that the tests only compare. It must not be dereferenced as an MWin, since no
// such object lies behind it.
MWin* const kToolkit = reinterpret_cast<MWin*>(&fake_toolkit);

// What the recording hooks saw, with the device kind at the moment of the
// call (the toolkit reads it to pick its layout).
struct HookCall {
  std::string op;
  MWin* toolkit;
  // Holds -100 for update_orientation, which passes no layout, so that it cannot be mistaken for
  // layout 0.
  int layout;
  int tablet_mode_then;
  int desktop_then;
  float narrowscreen_then;
};
// Global because the hooks are plain function pointers without a context argument; SetUp empties
// it for each test.
std::vector<HookCall> calls;

void RecordSetScreenLayout(MWin* toolkit, EngLayout layout) {
  // The kind is read inside the hook. Reading it after the setter returned could not show whether
  // the flags changed before or after the toolkit was called.
  calls.push_back({"set_screen_layout", toolkit, static_cast<int>(layout), IS_TABLET(), IS_DESKTOP(),
                   eng_main_window_y_narrowscreen_ratio});
}

void RecordUpdateOrientation(MWin* toolkit) {
  calls.push_back({"update_orientation", toolkit, -100, IS_TABLET(), IS_DESKTOP(),
                   eng_main_window_y_narrowscreen_ratio});
}

EngToolkitHooks RecordingLayoutHooks() {
  // Hooks not assigned below stay null.
  EngToolkitHooks hooks = {};
  hooks.set_screen_layout = RecordSetScreenLayout;
  hooks.update_orientation = RecordUpdateOrientation;
  return hooks;
}

class DeviceKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    ASSERT_EQ(1, DebugSetLogFilename(dir_.File("log.txt").c_str(), 1));
    // The hooks go first, so that the following setter cannot reach a recorder left by an earlier
    // test.
    EngToolkitInstallHooks(nullptr);
    EngWhichDeviceSetDesktopMode(nullptr);
    EngMainSetOrientation(ENG_ORIENTATION_PORTRAIT);
    calls.clear();
  }
  void TearDown() override {
    // The device kind and orientation are global to the process, so they are put back for tests
    // that do not use this fixture.
    EngToolkitInstallHooks(nullptr);
    EngWhichDeviceSetDesktopMode(nullptr);
    EngMainSetOrientation(ENG_ORIENTATION_PORTRAIT);
  }

  testsupport::TempDir dir_;
};

// ---- Device kind ---------------------------------------------------------------

TEST_F(DeviceKindTest, TheKindFollowsTheSimulationAndReturnsToDesktop) {
  struct Case {
    const char* name;
    void (*set)();
    int desktop, mobile, tablet, hd_tablet;
  };
  // The rows depend on their order, as each starts from the state the one before it left: the last
  // checks the way back from the HD tablet, not from a fresh start.
  const Case cases[] = {
      {"start", [] {}, 1, 0, 0, 0},
      {"tablet", [] { EngWhichDeviceSetTabletMode(0, nullptr); }, 0, 1, 1, 0},
      {"hd tablet", [] { EngWhichDeviceSetTabletMode(1, nullptr); }, 0, 2, 2, 1},
      {"desktop again", [] { EngWhichDeviceSetDesktopMode(nullptr); }, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    EXPECT_EQ(c.desktop, IS_DESKTOP());
    // IS_MOBILE and IS_TABLET give a level and not just yes or no: 1 for the plain tablet and 2
    // for the HD one.
    EXPECT_EQ(c.mobile, IS_MOBILE());
    EXPECT_EQ(c.tablet, IS_TABLET());
    EXPECT_EQ(c.hd_tablet, IS_HD_TABLET());
    EXPECT_EQ(0, IS_HANDHELD());
  }
}

TEST_F(DeviceKindTest, DeviceOrientationGivesTheLayoutForTheDeviceAndOrientation) {
  const EngOrientation orientations[] = {ENG_ORIENTATION_UNSET, ENG_ORIENTATION_PORTRAIT,
                                         ENG_ORIENTATION_PORTRAIT_UPSIDE_DOWN, ENG_ORIENTATION_LANDSCAPE_LEFT,
                                         ENG_ORIENTATION_LANDSCAPE_RIGHT};
  // Desktop: always layout 0.
  for (EngOrientation o : orientations) {
    EngMainSetOrientation(o);
    EXPECT_EQ(ENG_LAYOUT_DESKTOP, EngWhichDeviceGetDeviceOrientation()) << o;
  }
  // Tablet: portrait orientations (below 2) give 3, the others 4.
  const int tablet_layouts[] = {3, 3, 3, 4, 4};
  EngWhichDeviceSetTabletMode(1, nullptr);
  // Entry i of the layouts belongs to orientation i. An unset orientation counts as portrait and
  // gives 3; only the two landscape ones give 4.
  for (int i = 0; i < 5; i++) {
    EngMainSetOrientation(orientations[i]);
    EXPECT_EQ(tablet_layouts[i], static_cast<int>(EngWhichDeviceGetDeviceOrientation())) << orientations[i];
  }
  EXPECT_FALSE(LogHas("Unknown"));

  // A simulation without a tablet mode is reported and gives 0.
  ewd_desktop_mode = 1;
  // The flags are written directly, because this mixture is not one the setters leave in the tests
  // above. The desktop setter in TearDown clears it up.
  ewd_tablet_mode = 0;
  EngMainSetOrientation(ENG_ORIENTATION_LANDSCAPE_LEFT);
  EXPECT_EQ(ENG_LAYOUT_DESKTOP, EngWhichDeviceGetDeviceOrientation());
  EXPECT_TRUE(LogHas("( EngWhichDeviceGetDeviceOrientation )"));
  EXPECT_TRUE(LogHas("Unknown"));
}

// ---- Device name -----------------------------------------------------------------

TEST_F(DeviceKindTest, DeviceNameIsLinuxAndTheDetailedFormCarriesTheVersionNumber) {
  EXPECT_STREQ("Linux", EngWhichDeviceGetDeviceName(0));

  struct Case {
    const char* release;
    const char* machine;
    const char* name;
    char result;
  };
  // The hex number has one byte per version part: 5.15.2 gives 05, 0f, 02 and prints as 0x50f02.
  // Missing parts count as 0 and a fourth part is dropped. In 2.6.300 the last byte stops at ff,
  // while the text in brackets keeps 300. A release without a leading number returns 0 but still
  // writes the plain name.
  const Case cases[] = {
      {"6.1.0-18-amd64", "x86_64", "Linux 0x60100 (6.1.0) x86_64", 1},
      {"6.1.0", "x86_64", "Linux 0x60100 (6.1.0) x86_64", 1},
      {"5.15.2-arch1", "aarch64", "Linux 0x50f02 (5.15.2) aarch64", 1},
      {"6.18.44-fc", "x86_64", "Linux 0x6122c (6.18.44) x86_64", 1},
      {"4.19", "i686", "Linux 0x41300 (4.19.0) i686", 1},
      {"6", "x86_64", "Linux 0x60000 (6.0.0) x86_64", 1},
      {"3.10.0.957", "x86_64", "Linux 0x30a00 (3.10.0) x86_64", 1},
      // Parts above 255 fill their byte.
      {"2.6.300", "x86_64", "Linux 0x206ff (2.6.300) x86_64", 1},
      {"generic", "x86_64", "Linux", 0},
      {"", "x86_64", "Linux", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    // Left uninitialised on purpose of the check: the name must be written and terminated in the
    // failing cases too.
    char out[EWD_DEVICE_RET_STR_SIZE];
    EXPECT_EQ(c.result, EngWhichDeviceFormatDetailedName(c.release, c.machine, out, sizeof(out)));
    EXPECT_STREQ(c.name, out);
  }
  // Cut to the buffer.
  char small[12];
  // Twelve bytes hold eleven characters and the terminator, so the number is cut in the middle.
  EngWhichDeviceFormatDetailedName("6.1.0", "x86_64", small, sizeof(small));
  EXPECT_STREQ("Linux 0x601", small);

  struct utsname system;
  // The expected text is built from the running system's own values, so the test is not tied to
  // one kernel or machine type.
  ASSERT_EQ(0, uname(&system));
  char expected[EWD_DEVICE_RET_STR_SIZE];
  EngWhichDeviceFormatDetailedName(system.release, system.machine, expected, sizeof(expected));
  const char* detailed = EngWhichDeviceGetDeviceName(1);
  // Compares addresses: the detailed name is returned in the global buffer and not as a separate
  // copy, so callers share that storage.
  EXPECT_EQ(ewd_device_ret_str, detailed);
  EXPECT_STREQ(expected, detailed);
  EXPECT_TRUE(testsupport::Has(detailed, std::string(" 0x"))) << detailed;
  EXPECT_TRUE(testsupport::Has(detailed, std::string(") ") + system.machine)) << detailed;
  // The short form leaves the detailed text where it is.
  EngWhichDeviceGetDeviceName(0);
  EXPECT_STREQ(expected, ewd_device_ret_str);
}

// ---- Setters and the toolkit -------------------------------------------------------

TEST_F(DeviceKindTest, DesktopSetterSwitchesAGivenToolkitToLayoutZeroAfterTheFlagsChanged) {
  EngToolkitHooks hooks = RecordingLayoutHooks();
  EngToolkitInstallHooks(&hooks);
  // Also makes the switch below a real change from tablet to desktop.
  EngWhichDeviceSetTabletMode(1, nullptr);  // no toolkit: nothing is called
  EXPECT_TRUE(calls.empty());

  EngWhichDeviceSetDesktopMode(kToolkit);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("set_screen_layout", calls[0].op);
  EXPECT_EQ(kToolkit, calls[0].toolkit);
  EXPECT_EQ(0, calls[0].layout);
  // These were recorded inside the hook, so they show that both flags had changed before the
  // toolkit was told.
  EXPECT_EQ(1, calls[0].desktop_then);
  EXPECT_EQ(0, calls[0].tablet_mode_then);
}

TEST_F(DeviceKindTest, TabletSetterLetsAGivenToolkitPickItsLayoutAfterTheFlagsChanged) {
  EngToolkitHooks hooks = RecordingLayoutHooks();
  EngToolkitInstallHooks(&hooks);

  EngWhichDeviceSetTabletMode(0, kToolkit);
  // Going from one tablet kind to the other calls the toolkit again, and each call sees its own
  // level, 1 and then 2.
  EngWhichDeviceSetTabletMode(1, kToolkit);
  ASSERT_EQ(2u, calls.size());
  for (const HookCall& call : calls) {
    EXPECT_EQ("update_orientation", call.op);
    EXPECT_EQ(kToolkit, call.toolkit);
    EXPECT_EQ(0, call.desktop_then);
  }
  EXPECT_EQ(1, calls[0].tablet_mode_then);
  EXPECT_EQ(2, calls[1].tablet_mode_then);

  calls.clear();
  EngWhichDeviceSetDesktopMode(nullptr);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DeviceKindTest, SettersWorkWithoutAnInstalledToolkit) {
  // SetUp removed the hooks, so a toolkit address alone must not lead to a call through a null
  // pointer.
  EngWhichDeviceSetTabletMode(1, kToolkit);
  EXPECT_EQ(2, IS_TABLET());
  EngWhichDeviceSetDesktopMode(kToolkit);
  EXPECT_EQ(1, IS_DESKTOP());
  EXPECT_TRUE(calls.empty());
}

// The window variables the engine window computes, kept around a test that
// changes them.
class SavedWindowVariables {
 public:
  // The values are copied on construction, so the object has to be created before the test changes
  // the first variable.
  SavedWindowVariables()
      : width_(eng_main_window_width),
        height_(eng_main_window_height),
        x_ratio_(eng_main_window_x_ratio),
        y_ratio_(eng_main_window_y_ratio),
        x_ratio_inv_(eng_main_window_x_ratio_inv),
        y_ratio_inv_(eng_main_window_y_ratio_inv),
        widescreen_(eng_main_window_x_widescreen_ratio),
        narrowscreen_(eng_main_window_y_narrowscreen_ratio) {}
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
  ~SavedWindowVariables() {
    eng_main_window_width = width_;
    eng_main_window_height = height_;
    eng_main_window_x_ratio = x_ratio_;
    eng_main_window_y_ratio = y_ratio_;
    eng_main_window_x_ratio_inv = x_ratio_inv_;
    eng_main_window_y_ratio_inv = y_ratio_inv_;
    eng_main_window_x_widescreen_ratio = widescreen_;
    eng_main_window_y_narrowscreen_ratio = narrowscreen_;
  }

 private:
  int width_, height_;
  float x_ratio_, y_ratio_, x_ratio_inv_, y_ratio_inv_, widescreen_, narrowscreen_;
};

TEST_F(DeviceKindTest, SettersRecomputeTheMainWindowsVariablesBeforeTheToolkitSeesThem) {
  // Declared first and so destroyed last, after the hooks record and the window.
  SavedWindowVariables saved;
  EngToolkitHooks hooks = RecordingLayoutHooks();
  EngToolkitInstallHooks(&hooks);
  {
    // Lives in its own block so that its end can be observed: afterwards the global pointer must
    // be null, or the setters further down would use a destroyed window.
    EngWindow window(nullptr, "Test");
    eng_main_window = &window;
    // A portrait window: on the desktop the narrow-screen factor is
    // width / height; a mobile layout takes 1 instead (0.75 x 4/3 is not
    // below 0.75).
    window.UpdateWindowVariables(-1, 600, 800, -1, -1);
    // 600 / 800 = 0.75 is the starting point; without it the change to 1 below would prove
    // nothing.
    ASSERT_FLOAT_EQ(0.75f, eng_main_window_y_narrowscreen_ratio);

    EngWhichDeviceSetTabletMode(0, kToolkit);
    EXPECT_FLOAT_EQ(1.0f, eng_main_window_y_narrowscreen_ratio);
    EngWhichDeviceSetDesktopMode(kToolkit);
    EXPECT_FLOAT_EQ(0.75f, eng_main_window_y_narrowscreen_ratio);

    ASSERT_EQ(2u, calls.size());
    // Entry 0 comes from the tablet setter and entry 1 from the desktop setter. Each hook already
    // saw the new factor, so the window is recomputed before the toolkit is called.
    EXPECT_FLOAT_EQ(1.0f, calls[0].narrowscreen_then);
    EXPECT_FLOAT_EQ(0.75f, calls[1].narrowscreen_then);
  }
  EXPECT_EQ(nullptr, eng_main_window);

  // Without a main window the variables stay as they are.
  eng_main_window_y_narrowscreen_ratio = 0.5f;
  // The 0.5 set above differs from both 0.75 and 1, so a recomputation by either setter would
  // show.
  EngWhichDeviceSetTabletMode(1, nullptr);
  EngWhichDeviceSetDesktopMode(nullptr);
  EXPECT_FLOAT_EQ(0.5f, eng_main_window_y_narrowscreen_ratio);
}

// ---- The toolkit hooks themselves --------------------------------------------------

struct PopupSeen {
  MWin* toolkit = nullptr;
  std::string title, text;
  MWIN_POPUP_CALLBACK cb = nullptr;
  void* context = nullptr;
  // Tells whether a popup hook was reached at all, which the texts alone could not.
  int count = 0;
} popup_seen;

// Never called here; only its address is compared, to show that the callback is passed on
// unchanged.
void PopupAnswer(MWin*, char, void*) {}

EngToolkitHooks AnsweringHooks() {
  EngToolkitHooks hooks = {};
  // Answers 1 for the expected address only, so the result also proves which pointer arrived.
  hooks.is_on = [](MWin* t) -> char { return t == kToolkit ? 1 : 0; };
  hooks.popup_is_on = [](MWin*) -> char { return 1; };
  hooks.popup_ok_cancel = [](MWin* t, const char* title, const char* text, MWIN_POPUP_CALLBACK cb,
                             void* context) -> char {
    popup_seen.toolkit = t;
    // A std::string must not be built from a null pointer, so a missing title is stored as a
    // marker that the test can look for. The text has no such guard and must not be null.
    popup_seen.title = title ? title : "(null)";
    popup_seen.text = text;
    popup_seen.cb = cb;
    popup_seen.context = context;
    popup_seen.count++;
    return 1;
  };
  hooks.popup_notice_show_it_and_remove_it = [](MWin* t, const char* title, const char* text) -> char {
    popup_seen.toolkit = t;
    popup_seen.title = title ? title : "(null)";
    popup_seen.text = text;
    popup_seen.count++;
    return 1;
  };
  return hooks;
}

TEST_F(DeviceKindTest, ToolkitCallsGiveZeroUntilInstalledAndPassEverythingOnOnceInstalled) {
  popup_seen = PopupSeen();
  int context = 0;
  // The elements of a braced list are evaluated from left to right, so the notice is always the
  // last popup recorded.
  auto all_calls = [&]() {
    return std::vector<int>{EngToolkitIsOn(kToolkit), EngToolkitPopupIsOn(kToolkit),
                            EngToolkitPopupOkCancel(kToolkit, "T", "Open?", PopupAnswer, &context),
                            EngToolkitPopupNoticeShowItAndRemoveIt(kToolkit, nullptr, "Wait")};
  };

  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), all_calls());
  EngToolkitSetScreenLayout(kToolkit, ENG_LAYOUT_DESKTOP);  // nothing installed: nothing happens
  EngToolkitUpdateOrientation(kToolkit);
  EXPECT_EQ(0, popup_seen.count);

  EngToolkitHooks hooks = AnsweringHooks();
  EngToolkitInstallHooks(&hooks);
  hooks = EngToolkitHooks{};  // the installed copy is independent of the caller's record
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), all_calls());
  // Four calls were made, but only the two that show a popup are counted.
  EXPECT_EQ(2, popup_seen.count);
  EXPECT_EQ(kToolkit, popup_seen.toolkit);
  EXPECT_EQ("(null)", popup_seen.title);  // the notice came last, without a title
  EXPECT_EQ("Wait", popup_seen.text);

  popup_seen = PopupSeen();
  // The byte 0xE9 in the text checks that 8-bit characters pass through without conversion.
  EXPECT_EQ(1, EngToolkitPopupOkCancel(kToolkit, "Title", "Text \xe9", PopupAnswer, &context));
  EXPECT_EQ("Title", popup_seen.title);
  EXPECT_EQ("Text \xe9", popup_seen.text);
  EXPECT_EQ(&PopupAnswer, popup_seen.cb);
  EXPECT_EQ(&context, popup_seen.context);

  // No toolkit instance: the operations are not called.
  popup_seen = PopupSeen();
  EXPECT_EQ(0, EngToolkitIsOn(nullptr));
  // The installed hook would have returned 1, so the 0 and the unchanged count show that it was
  // not reached.
  EXPECT_EQ(0, EngToolkitPopupOkCancel(nullptr, "T", "x", PopupAnswer, nullptr));
  EXPECT_EQ(0, popup_seen.count);

  // Installing null takes the hooks out again, and the calls give 0 as they did at the start.
  EngToolkitInstallHooks(nullptr);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), all_calls());
}

}  // namespace
