// System services without a display: texts at the boundary, the system
// version, the desktop folder and the desktop's size, sleep and wake (the
// callback's state machine, a PrepareForSleep from a private bus, a missing
// system bus), opening web pages (the VariousGoOnline matrix, the address
// checks, the real GIO launch of a recording browser), the clipboard's
// checks, alerts and the dialog window when nothing can be shown.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EngAlerts_LINUX.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngPowerEvents_LINUX.h"
#include "EngSystem_LINUX.h"
#include "EngToolkitHooks.h"
#include "EngWindow.h"
#include "SWin.h"
#include "SystemTestSupport.h"
#include "TestGame.h"
#include "TestSupport.h"
#include "Various.h"

using testsupport::LogHas;
using testsupport::LogText;

// This program runs without a display, whatever the environment has.
static const int no_display_for_this_program = (unsetenv("DISPLAY"), unsetenv("WAYLAND_DISPLAY"), 0);

namespace {

// Fixture for tests that run the engine without a screen. It starts from a fresh log, test game
// and clock, and afterwards puts back the process-wide hooks a test may have replaced, so that one
// test's fakes do not reach the next.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    // The log goes into the test's own folder. LogHas and LogText can then be asked about messages
    // of the current test.
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    TestGameReset();
    TestClockInstall();
  }
  void TearDown() override {
    // The program ends first, while the hooks and the bus address it was started with are still in
    // place. The settings below are put back after that. A test that never started a program, or
    // has already ended it, comes through here too.
    MainExitAndDeleteMainProgram(0);
    EngToolkitInstallHooks(nullptr);
    VariousSetUrlOpenerForTests(nullptr);
    EngPowerEventsResetForTests();
    EngPowerEventsSetBusAddressForTests(nullptr);
    EngMiscSetDesktopDimensionsFunc(nullptr);
  }

  // The program with its (recording) window and device, as start-up makes
  // them.
  static void StartProgram(char windowed) {
    // These parameters are shared with the engine and have to be filled in before the calls below,
    // which make the program, the window and the device in that order.
    EngCreateWindowParms* p = MainGetCreateWindowParms();
    p->width = 640;
    p->height = 480;
    p->windowed = windowed;
    // A failed ASSERT in this helper returns from the helper alone. The calling test goes on, so a
    // later check there may fail as a consequence of the first one.
    ASSERT_EQ(EngMainCreateMainProgram(nullptr, 0, nullptr), 1);
    ASSERT_EQ(EngMainCreateMainWindow(), 1);
    ASSERT_EQ(EngMainCreateMainGraphicsDevice(), 1);
  }

  // Counts whole entries of the shared trace. The argument is part of the text, so
  // "ComputerSleepingCB(1)" and "ComputerSleepingCB(0)" are counted apart.
  static int Count(const std::string& entry) {
    int n = 0;
    for (const std::string& e : test_trace) n += e == entry ? 1 : 0;
    return n;
  }

  // As a member it outlives TearDown, so the log file's folder is still there while the program
  // shuts down.
  testsupport::TempDir dir;
};

// ---- Texts at the boundary ----------------------------------------------------------------------

TEST(SystemTexts, Latin1AndUtf8BothWays) {
  // An ISO-8859-1 byte from 0x80 up becomes two bytes in UTF-8: 0xe9 gives 0xc3 0xa9 and 0xff
  // gives 0xc3 0xbf. ASCII passes through unchanged.
  EXPECT_EQ(EngSystemLatin1ToUtf8_LINUX("caf\xe9 \xff!"), "caf\xc3\xa9 \xc3\xbf!");
  EXPECT_EQ(EngSystemLatin1ToUtf8_LINUX(nullptr), "");

  // The size is that of the output buffer with its closing zero. Size 5 holds four letters, so
  // "caf\xe9" fits and the "!" is dropped; size 4 holds "caf"; size 1 holds the zero alone.
  struct Case {
    const char* in;
    size_t size;
    const char* out;
  } cases[] = {
      {"caf\xc3\xa9", 16, "caf\xe9"},
      {"\xe2\x82\xac 5", 16, "? 5"},       // the euro sign has no ISO-8859-1 form
      {"a\xff" "b", 16, "a?b"},           // not UTF-8: one '?' per byte
      {"ab\xc3", 16, "ab?"},              // a sequence cut short
      {"caf\xc3\xa9!", 5, "caf\xe9"},     // cut after the conversion: the letter stays whole
      {"caf\xc3\xa9!", 4, "caf"},
      {"\xf0\x9f\x98\x80x", 16, "?x"},    // a character outside the first plane
      {"abc", 1, ""},
      {nullptr, 8, ""},
  };
  for (const Case& c : cases) {
    char out[16];
    // Filled anew for each case, so a missing closing zero shows up as stray '#' characters
    // instead of passing on what the last case left behind.
    memset(out, '#', sizeof(out));
    size_t n = EngSystemUtf8ToLatin1_LINUX(c.in, out, c.size);
    EXPECT_STREQ(out, c.out) << (c.in ? c.in : "null") << " size " << c.size;
    // The result is the length actually written, not the length the whole text would have had: 3
    // for the case cut to size 4.
    EXPECT_EQ(n, strlen(c.out));
  }

  char out[16];
  // Text from outside: valid UTF-8 is converted, anything else is taken as
  // ISO-8859-1 already.
  EngSystemOutsideTextToLatin1_LINUX("caf\xc3\xa9", out, sizeof(out));
  EXPECT_STREQ(out, "caf\xe9");
  // A lone 0xe9 opens a UTF-8 sequence that never continues, so the text is not valid UTF-8 and
  // its bytes are kept as they are.
  EngSystemOutsideTextToLatin1_LINUX("caf\xe9", out, sizeof(out));
  EXPECT_STREQ(out, "caf\xe9");
  // The size limit holds on this path too: five bytes take four letters and the closing zero, and
  // the rest of the text is dropped.
  EngSystemOutsideTextToLatin1_LINUX("caf\xe9 au lait", out, 5);
  EXPECT_STREQ(out, "caf\xe9");
}

// ---- System version ---------------------------------------------------------------------------

TEST(SystemVersion, PackedAsHexadecimalDigits) {
  // The major version takes two decimal digits, the minor and the patch one each, read as
  // hexadecimal: 10.2.3 is 0x1023. A patch above 9 becomes 9 (6.1.12 gives 0x0619). A minor above
  // 9 turns both last digits into 9 (5.15.2 gives 0x0599), which keeps it above 5.9.8 at 0x0598. A
  // major beyond two digits gives 0x9999.
  struct Case {
    const char* release;
    char ok;
    long packed;
  } cases[] = {
      {"6.1.0-18-amd64", 1, 0x0610}, {"5.15.2", 1, 0x0599},   {"10.2.3", 1, 0x1023},
      {"4.19.0", 1, 0x0499},         {"6.10.3", 1, 0x0699},   {"3.2", 1, 0x0320},
      {"7", 1, 0x0700},              {"123.4.5", 1, 0x9999},  {"6.1.12+rt", 1, 0x0619},  {"5.9.8", 1, 0x0598},
      {"abc", 0, 0},                 {"", 0, 0},              {"-6.1", 0, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no release packs to, so a success that forgets to store its result is
    // noticed. After a refused release the value is not looked at.
    long packed = -1;
    EXPECT_EQ(EngMiscPackSystemVersion_LINUX(c.release, &packed), c.ok) << c.release;
    if (c.ok) {
      EXPECT_EQ(packed, c.packed) << c.release << " gave " << std::hex << packed;
    }
  }
  // The running kernel's release goes through the same packing, so the expected value fits
  // whatever machine the test runs on.
  struct utsname names;
  ASSERT_EQ(uname(&names), 0);
  long expected = 0;
  ASSERT_EQ(EngMiscPackSystemVersion_LINUX(names.release, &expected), 1);
  EXPECT_EQ(EngMiscGetOsxVersion_LINUX_Limited(), expected);
  // Packed versions compare as plain numbers in version order; 0x0200 is 2.0.0.
  EXPECT_GT(expected, 0x0200);
}

// ---- Desktop folder and desktop size -----------------------------------------------------------

TEST_F(SystemTest, DesktopFolderFallsBackToDownloadsThenHome) {
  // GLib takes the special folders from this file in the user's configuration folder.
  const std::string user_dirs = std::string(g_get_user_config_dir()) + "/user-dirs.dirs";
  g_mkdir_with_parents(g_get_user_config_dir(), 0700);
  // These are only names so far. Neither folder is made yet, which the first check below depends
  // on.
  const std::string desktop = dir.File("Desk"), downloads = dir.File("Dl");
  testsupport::WriteFile(user_dirs, "XDG_DESKTOP_DIR=\"" + desktop + "\"\nXDG_DOWNLOAD_DIR=\"" + downloads + "\"\n");
  // GLib keeps the special folders in a cache for the life of the process. Without the reload it
  // could go on giving the folders it read earlier.
  g_reload_user_special_dirs_cache();

  char buffer[1024];
  // Neither exists: the home folder.
  ASSERT_EQ(EngMiscGetDesktopDirectory(buffer, sizeof(buffer)), 1);
  EXPECT_STREQ(buffer, g_get_home_dir());
  // A file where the desktop should be does not count.
  testsupport::WriteFile(desktop, "x");
  ASSERT_EQ(mkdir(downloads.c_str(), 0700), 0);
  ASSERT_EQ(EngMiscGetDesktopDirectory(buffer, sizeof(buffer)), 1);
  EXPECT_EQ(buffer, downloads);
  // The plain file has to go first, as mkdir fails on a name that is already taken.
  unlink(desktop.c_str());
  ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
  // No reload is needed here: the configured paths are the same as before, and only what exists at
  // them has changed. The engine therefore has to look at the disk on every call.
  ASSERT_EQ(EngMiscGetDesktopDirectory(buffer, sizeof(buffer)), 1);
  EXPECT_EQ(buffer, desktop);
  // A path that does not fit is a failure, never a shorter folder.
  char small[8];
  // Eight bytes cannot hold the path and its closing zero. The call reports failure and leaves an
  // empty string, so a caller that ignores the result does not use half a path.
  EXPECT_EQ(EngMiscGetDesktopDirectory(small, sizeof(small)), 0);
  EXPECT_STREQ(small, "");
  EXPECT_TRUE(LogHas("Could not get path"));

  // The file is removed and the cache read again, so later tests in this process do not get
  // folders from this test's temporary directory.
  unlink(user_dirs.c_str());
  g_reload_user_special_dirs_cache();
}

TEST_F(SystemTest, DesktopSizeOfTheMainDisplayLeavesRoomForPanels) {
  // The values start at -1, which none of the expected results equals, so an output that was never
  // written cannot pass for a right one.
  int x = -1, y = -1, w = -1, h = -1;
  // No display at all: a failure, not a zero size.
  EXPECT_EQ(EngMiscGetDesktopDimensions_LINUX(&x, &y, &w, &h, 1, 0), 0);
  EXPECT_TRUE(LogHas("Operation failed."));

  // SDL's display without a screen: 1024 x 768.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // SDL picks its video driver while the video subsystem starts, so the hint above must already be
  // set at this point.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EQ(EngMiscGetDesktopDimensions_LINUX(&x, &y, &w, &h, 1, 0), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, 1024);
  // With the fifth argument set, the height comes back 50 smaller than the display: 768 - 50 =
  // 718. The same call with 0 there gives the full 768 below.
  EXPECT_EQ(h, 718);
  EXPECT_EQ(EngMiscGetDesktopDimensions_LINUX(&x, &y, &w, &h, 0, 0), 1);
  EXPECT_EQ(h, 768);
  // The screen of the main window (none here: the main screen's usable area).
  EXPECT_EQ(EngMiscGetDesktopDimensions_LINUX(nullptr, nullptr, &w, &h, 1, 1), 1);
  EXPECT_EQ(w, 1024);
  // Asked for the main window's screen, the call takes nothing off the height although the fifth
  // argument is 1: the usable area already is 768 high.
  EXPECT_EQ(h, 768);
  // All the outputs may be null at once; the call still reports that a display was found.
  EXPECT_EQ(EngMiscGetDesktopDimensions_LINUX(nullptr, nullptr, nullptr, nullptr, 1, 0), 1);
  // Video is shut down and the hint taken back, so the tests that follow are without a display
  // again.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
}

// ---- Sleep and wake -----------------------------------------------------------------------------

TEST_F(SystemTest, PowerMessagesDriveTheSleepStateOnce) {
  systest::PrivateBus bus(dir.Path());
  ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
  // Set before any registration, because registering is what connects to the bus. The test then
  // does not depend on a system bus of the machine.
  EngPowerEventsSetBusAddressForTests(bus.Address().c_str());

  // One message given to the callback and what must follow from it. A null in `logged` is strict:
  // the step may then not log anything at all.
  struct Step {
    unsigned message;
    const char* callback;  // what the program is told, or null
    const char* logged;    // the report, or null
    char sleeping_after;
  };
  // A sequence of messages played in order on one start of the program. The state carries over
  // from step to step, so the second will-sleep of the second case meets a system that is already
  // asleep.
  struct Case {
    const char* name;
    bool registered;
    bool program;
    std::vector<Step> steps;
  } cases[] = {
      {"sleep and wake",
       true,
       true,
       {{ENG_POWER_SYSTEM_WILL_SLEEP, "ComputerSleepingCB(1)", nullptr, 1},
        {ENG_POWER_SYSTEM_HAS_POWERED_ON, "ComputerSleepingCB(0)", nullptr, 0}}},
      {"a second will-sleep is reported and ignored",
       true,
       true,
       {{ENG_POWER_SYSTEM_WILL_SLEEP, "ComputerSleepingCB(1)", nullptr, 1},
        {ENG_POWER_SYSTEM_WILL_SLEEP, nullptr, "System already sleeping.", 1},
        {ENG_POWER_SYSTEM_HAS_POWERED_ON, "ComputerSleepingCB(0)", nullptr, 0}}},
      {"powered on while awake",
       true,
       true,
       {{ENG_POWER_SYSTEM_HAS_POWERED_ON, nullptr, "System is not sleeping.", 0}}},
      {"can-sleep and other messages change nothing",
       true,
       true,
       {{ENG_POWER_CAN_SYSTEM_SLEEP, nullptr, nullptr, 0}, {0xE0000010u, nullptr, nullptr, 0}}},
      {"without a program only the state changes",
       true,
       false,
       {{ENG_POWER_SYSTEM_WILL_SLEEP, nullptr, nullptr, 1}, {ENG_POWER_SYSTEM_HAS_POWERED_ON, nullptr, nullptr, 0}}},
      {"not registered",
       false,
       true,
       {{ENG_POWER_SYSTEM_WILL_SLEEP, nullptr, "Not registered for notifications!", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameReset();
    TestClockInstall();
    // The sleep state and the registration belong to the process, not to the program object, so
    // each case has to clear them itself.
    EngPowerEventsResetForTests();
    if (c.program) {
      StartProgram(1);
    }
    if (c.registered) {
      ASSERT_EQ(EngPowerEventsRegisterForNotifications_LINUX(), 1) << LogText();
    }
    for (const Step& s : c.steps) {
      // Log and trace are emptied before every message, so the start of the program and the steps
      // before it are not counted for this one.
      DebugResetForTests();
      test_trace.clear();
      // The callback is called directly, which tests the state machine without a signal or a main
      // loop. The next test covers the way through the bus.
      EngPowerEventsCB_LINUX(s.message);
      std::vector<std::string> told;
      for (const std::string& e : TestCallbacksOnly()) {
        // Sleeping and waking also cause other callbacks, such as those for the graphics objects,
        // so only entries that begin with this name are compared.
        if (e.rfind("ComputerSleepingCB", 0) == 0) told.push_back(e);
      }
      // The whole list is compared, so a callback made twice fails just as one that is missing.
      EXPECT_EQ(told, s.callback ? std::vector<std::string>{s.callback} : std::vector<std::string>{})
          << std::hex << s.message;
      if (s.logged) {
        EXPECT_TRUE(LogHas(s.logged)) << LogText();
      } else {
        EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
      }
      EXPECT_EQ(EngPowerEventsIsSystemSleeping_LINUX(), s.sleeping_after) << std::hex << s.message;
    }
    // Ends the program of this case before the next one starts its own. The case without a program
    // passes here with nothing to end.
    MainExitAndDeleteMainProgram(0);
  }

  // Going to sleep releases the graphics objects and keeps the device.
  TestGameReset();
  TestClockInstall();
  EngPowerEventsResetForTests();
  StartProgram(1);
  ASSERT_EQ(EngPowerEventsRegisterForNotifications_LINUX(), 1);
  // Emptied after start-up, so the graphics objects counted below are those released and made
  // again by sleeping and waking, not the first ones.
  test_trace.clear();
  EngPowerEventsCB_LINUX(ENG_POWER_SYSTEM_WILL_SLEEP);
  EXPECT_EQ(Count("DestroyGraphicsObjectsCB"), 1);
  EXPECT_EQ(Count("device:delete"), 0);
  // The program object keeps a flag of its own, which has to follow the callback's state both
  // ways.
  EXPECT_EQ(eng_main_program->IsComputerSleeping(), 1);
  EngPowerEventsCB_LINUX(ENG_POWER_SYSTEM_HAS_POWERED_ON);
  EXPECT_EQ(Count("CreateGraphicsObjectsCB"), 1);
  EXPECT_EQ(eng_main_program->IsComputerSleeping(), 0);

  // Registering twice.
  DebugResetForTests();
  // The second call fails but leaves the first registration in force, which the deregistration
  // below then ends.
  EXPECT_EQ(EngPowerEventsRegisterForNotifications_LINUX(), 0);
  EXPECT_TRUE(LogHas("Already registered."));
  EngPowerEventsDeregisterNotifications_LINUX();
  EXPECT_EQ(EngPowerEventsAreRegistered_LINUX(), 0);
  // With nothing registered any more, the call only logs.
  EngPowerEventsDeregisterNotifications_LINUX();
  EXPECT_TRUE(LogHas("Not registered."));
}

TEST_F(SystemTest, PrepareForSleepFromTheBusReachesTheProgram) {
  systest::PrivateBus bus(dir.Path());
  ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
  EngPowerEventsSetBusAddressForTests(bus.Address().c_str());
  // The platform's hooks register when the main window is made; a popup
  // handler installed before (the test game's) stays.
  EngSystemInstall_LINUX();
  EXPECT_NE(eng_platform_hooks.show_native_popup, nullptr);
  EngMiscShowPopupMessage(ENG_POPUP_INFORMATION, "T", "M");
  // The popup arrived in the test game's list, so the installation filled the empty hooks and left
  // this one alone.
  ASSERT_EQ(test_popups.size(), 1u);
  StartProgram(1);
  ASSERT_EQ(EngPowerEventsAreRegistered_LINUX(), 1) << LogText();
  // The engine's own connection is borrowed for the round trip further down; the test does not
  // close or release it.
  GDBusConnection* engine = EngPowerEventsGetConnection_LINUX();
  ASSERT_NE(engine, nullptr);

  GError* error = nullptr;
  // Opens a new connection on every call, unlike GIO's shared bus connection. The bus gives each
  // one its own unique name, and so the two senders below can be told apart.
  auto connect = [&]() {
    return g_dbus_connection_new_for_address_sync(
        bus.Address().c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
  };
  GDBusConnection* logind = connect();
  ASSERT_NE(logind, nullptr) << (error ? error->message : "");
  GDBusConnection* impostor = connect();
  ASSERT_NE(impostor, nullptr);
  GVariant* reply = g_dbus_connection_call_sync(logind, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", "org.freedesktop.login1", 4u),
                                                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  ASSERT_NE(reply, nullptr) << (error ? error->message : "");
  guint32 owned = 0;
  g_variant_get(reply, "(u)", &owned);
  g_variant_unref(reply);
  // A reply of 1 means that this connection is now the primary owner of the name. Without that,
  // its signals would not count as coming from logind.
  ASSERT_EQ(owned, 1u);
  // A round trip on the engine's connection: its match rule is in place.
  reply = g_dbus_connection_call_sync(engine, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "GetId", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                      5000, nullptr, nullptr);
  // The bus handles the messages of one connection in order, so an answer to this call means that
  // the match rule sent earlier has been dealt with. A signal emitted before that could be lost
  // and the wait below would run out.
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);

  // Both senders use the same path, interface and signal name, so the sender is the only
  // difference between them. Emitting merely queues the message; the flush sends it before the
  // next one goes out on the other connection.
  auto emit = [&](GDBusConnection* from, gboolean sleeping) {
    ASSERT_TRUE(g_dbus_connection_emit_signal(from, nullptr, "/org/freedesktop/login1",
                                              "org.freedesktop.login1.Manager", "PrepareForSleep",
                                              g_variant_new("(b)", sleeping), nullptr));
    g_dbus_connection_flush_sync(from, nullptr, nullptr);
  };
  // GDBus delivers signals through the main context, so nothing reaches the engine until this
  // runs. It does not block, which leaves the time limit to PumpUntil.
  auto pump = [] { g_main_context_iteration(nullptr, FALSE); };
  test_trace.clear();
  DebugResetForTests();
  // Only logind is listened to.
  emit(impostor, TRUE);
  emit(logind, TRUE);
  ASSERT_TRUE(systest::PumpUntil([] { return Count("ComputerSleepingCB(1)") == 1; }, pump, 10));
  // The condition never holds, so this pumps for the full 0.3 seconds and gives a second, unwanted
  // delivery time to arrive.
  systest::PumpUntil([] { return false; }, pump, 0.3);
  EXPECT_EQ(Count("ComputerSleepingCB(1)"), 1);
  // The count alone would not show that both signals were taken, since a second will-sleep is
  // ignored and not passed on. It would leave this message in the log, though.
  EXPECT_FALSE(LogHas("System already sleeping.")) << LogText();
  EXPECT_EQ(EngPowerEventsIsSystemSleeping_LINUX(), 1);
  // The same signal with FALSE announces the wake-up.
  emit(logind, FALSE);
  ASSERT_TRUE(systest::PumpUntil([] { return Count("ComputerSleepingCB(0)") == 1; }, pump, 10));
  EXPECT_EQ(EngPowerEventsIsSystemSleeping_LINUX(), 0);

  g_dbus_connection_close_sync(impostor, nullptr, nullptr);
  g_object_unref(impostor);
  g_dbus_connection_close_sync(logind, nullptr, nullptr);
  g_object_unref(logind);
}

TEST_F(SystemTest, NoSystemBusIsLoggedAndTheProgramGoesOn) {
  const char* old = getenv("DBUS_SYSTEM_BUS_ADDRESS");
  // Copied at once, because the text getenv returns may change or vanish when the variable is set
  // again.
  std::string saved = old ? old : "";
  // A socket path that does not exist makes the connection fail even on a machine whose system bus
  // is running.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.File("no-such-bus")).c_str(), 1);
  EngSystemInstall_LINUX();
  EXPECT_EQ(EngPowerEventsRegisterForNotifications_LINUX(), 0);
  EXPECT_TRUE(LogHas("Could not register for sleep and wake notifications")) << LogText();
  // Through the program's own start-up: the window is made all the same.
  DebugResetForTests();
  StartProgram(1);
  EXPECT_EQ(EngPowerEventsAreRegistered_LINUX(), 0);
  EXPECT_TRUE(LogHas("Could not register for sleep and wake notifications"));
  // Closing down without notifications reports nothing.
  DebugResetForTests();
  // Closing must not try to give back a registration that never succeeded, as that would log "Not
  // registered."
  EngMainDestroyMainWindowAndDevice();
  EXPECT_FALSE(LogHas("Not registered.")) << LogText();
  // An unset variable is not the same as an empty one, so it is removed again instead of being set
  // to the saved empty text.
  if (old) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", saved.c_str(), 1);
  } else {
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
}

// ---- Web pages ----------------------------------------------------------------------------------

std::vector<std::string> events;
// What the fake hooks report and what they were given. The callback and its context are kept so
// that the test can give the user's answer later; a null callback means that nothing was asked.
struct FakeToolkit {
  char on = 1;
  char popup_shown = 0;
  MWIN_POPUP_CALLBACK cb = nullptr;
  void* context = nullptr;
} toolkit;
// Only a non-null address to pass along. The hooks below ignore the pointer and read `toolkit`
// directly; there is no MWin behind it, so nothing may call its methods.
MWin* const kToolkit = reinterpret_cast<MWin*>(&toolkit);

char ToolkitIsOn(MWin*) { return toolkit.on; }
char ToolkitPopupIsOn(MWin*) { return toolkit.popup_shown; }
// Returns at once without an answer, as a popup that is still open would. A null title gets a
// readable mark, since a std::string cannot be made from a null pointer.
char ToolkitOkCancel(MWin*, const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context) {
  events.push_back(std::string("ask:") + (title ? title : "(no title)") + "|" + text);
  toolkit.cb = cb;
  toolkit.context = context;
  return 1;
}
char ToolkitNotice(MWin*, const char* title, const char* text) {
  events.push_back(std::string("notice:") + (title ? title : "(no title)") + "|" + text);
  return 1;
}
// The mark depends on whether the program object still exists at the moment of opening, which
// records the order of exiting and opening without a clock.
char RecordOpen(const char* url) {
  events.push_back(std::string(eng_main_program ? "open:" : "open after exit:") + url);
  return 1;
}
char FakeAdjustMode(EngWindow*, char, int*, int*, int*, int*) { return 1; }
// Touches no real window: it records the change and sets the engine's flag itself, so the code
// that follows sees the new mode.
char FakeRecreate(EngWindow*, EngCreateWindowParms* p) {
  events.push_back(p->windowed ? "window:leave full screen" : "window:full screen");
  eng_main_window_windowed = p->windowed;
  return 1;
}

class GoOnline : public SystemTest {
 protected:
  void SetUp() override {
    // The base comes first: it resets the test game and the log, and the hooks are installed on
    // top of that.
    SystemTest::SetUp();
    events.clear();
    toolkit = FakeToolkit();
    // Zeroed first, so the hooks not named here are null and not random pointers.
    EngToolkitHooks hooks = {};
    hooks.is_on = ToolkitIsOn;
    hooks.popup_is_on = ToolkitPopupIsOn;
    hooks.popup_ok_cancel = ToolkitOkCancel;
    hooks.popup_notice_show_it_and_remove_it = ToolkitNotice;
    EngToolkitInstallHooks(&hooks);
    VariousSetUrlOpenerForTests(RecordOpen);
  }
  // Starts the program in a window or in full screen with the recording
  // window back end.
  void Start(char windowed) {
    StartProgram(windowed);
    // Exchanged after start-up, so the window is made by the back end already in place and later
    // changes of mode go to the fakes. The events are cleared last for the same reason.
    eng_window_backend.adjust_mode = FakeAdjustMode;
    eng_window_backend.recreate = FakeRecreate;
    events.clear();
  }
};

// Runs each row on a fresh program, compares the events up to the question, then plays the answer
// and compares the rest. A row also says whether the program must be gone afterwards.
TEST_F(GoOnline, EveryCaseOfAskingLeavingAndExiting) {
  const char* url = "https://example.com/page";
  const std::string open = std::string("open:") + url;
  const std::string open_after_exit = std::string("open after exit:") + url;
  const std::string notice = "notice:(no title)|Opening browser...";
  // NONE passes no toolkit window at all. The others pass one: switched on, switched on with a
  // popup already showing, or switched off.
  enum Kit { NONE, ON, POPUP_SHOWN, OFF };
  // The flags come in pairs, for full screen and for a window, and the current mode picks one of
  // each. In the first row the window's flags are ask 1 and exit 0: without a toolkit nobody can
  // be asked, so the page opens at once, and the exit flag for full screen has no effect.
  struct Case {
    const char* name;
    char windowed;
    Kit kit;
    char ask_fs, ask_w, exit_fs, exit_w;
    const char* message;
    int answer;  // -1: no popup expected; 1 OK; 0 Cancel
    std::vector<std::string> before_answer;
    std::vector<std::string> after_answer;
    bool exits;
  } cases[] = {
      {"window, no toolkit: at once", 1, NONE, 1, 1, 1, 0, nullptr, -1, {open}, {}, false},
      {"window, no toolkit, exit: after the program", 1, NONE, 0, 1, 0, 1, nullptr, -1, {open_after_exit}, {}, true},
      {"full screen, no toolkit: at once, still in full screen", 0, NONE, 1, 1, 0, 1, nullptr, -1, {open}, {},
       false},
      {"full screen, no toolkit, exit", 0, NONE, 1, 0, 1, 0, nullptr, -1, {open_after_exit}, {}, true},
      {"full screen, ask, OK", 0, ON, 1, 0, 0, 1, nullptr, 1, {"ask:(no title)|Go Online ?"},
       {"window:leave full screen", notice, open}, false},
      {"full screen, ask, Cancel", 0, ON, 1, 0, 0, 0, nullptr, 0, {"ask:(no title)|Go Online ?"}, {}, false},
      {"full screen, ask to exit, OK", 0, ON, 1, 0, 1, 0, nullptr, 1, {"ask:(no title)|Exit Program and Go Online ?"},
       {open_after_exit}, true},
      {"full screen, ask to exit, Cancel", 0, ON, 1, 1, 1, 1, nullptr, 0,
       {"ask:(no title)|Exit Program and Go Online ?"}, {}, false},
      {"window, ask with the caller's text", 1, ON, 0, 1, 1, 0, "Visit the forum?", 1,
       {"ask:(no title)|Visit the forum?"}, {notice, open}, false},
      {"window, asking only in full screen", 1, ON, 1, 0, 1, 0, nullptr, -1, {notice, open}, {}, false},
      {"full screen, asking only in a window", 0, ON, 0, 1, 0, 1, nullptr, -1, {notice, open}, {}, false},
      {"window, a popup is shown: no notice", 1, POPUP_SHOWN, 0, 0, 0, 0, nullptr, -1, {open}, {}, false},
      {"window, toolkit off: no notice", 1, OFF, 0, 0, 0, 0, nullptr, -1, {open}, {}, false},
      {"window, toolkit off still asks", 1, OFF, 0, 1, 0, 0, nullptr, 1, {"ask:(no title)|Go Online ?"}, {open},
       false},
      {"window, toolkit on, exit without asking", 1, ON, 0, 0, 0, 1, nullptr, -1, {open_after_exit}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestGameReset();
    TestClockInstall();
    Start(c.windowed);
    // Clears the callback of the row before. Otherwise a row that asks nothing would find an old
    // one and fail.
    toolkit = FakeToolkit();
    toolkit.on = c.kit == OFF ? 0 : 1;
    toolkit.popup_shown = c.kit == POPUP_SHOWN ? 1 : 0;
    MWin* mwin = c.kit == NONE ? nullptr : kToolkit;
    VariousGoOnline(mwin, c.message, url, c.ask_fs, c.ask_w, c.exit_fs, c.exit_w);
    EXPECT_EQ(events, c.before_answer);
    if (c.answer >= 0) {
      ASSERT_NE(toolkit.cb, nullptr);
      events.clear();
      // Plays the user's click with the very context the popup was given. The events were emptied
      // just before, so the list now holds only what the answer caused.
      toolkit.cb(mwin, static_cast<char>(c.answer), toolkit.context);
      EXPECT_EQ(events, c.after_answer);
    } else {
      EXPECT_EQ(toolkit.cb, nullptr);
    }
    EXPECT_EQ(eng_main_program == nullptr, c.exits);
    if (c.exits) {
      // Checked before the clean-up below, so the one exit counted here is the one VariousGoOnline
      // made.
      EXPECT_EQ(Count("ExitCB"), 1);
    }
    MainExitAndDeleteMainProgram(0);
    events.clear();
  }

  // Without a program object, exiting first is opening at once.
  events.clear();
  // With no program object the recorder always writes "open after exit". The notice before it
  // shows that the exit flags had no effect here and the ordinary way of opening was taken.
  VariousGoOnline(kToolkit, nullptr, url, 0, 0, 1, 1);
  EXPECT_EQ(events, (std::vector<std::string>{notice, open_after_exit}));
}

TEST_F(GoOnline, AddressLengthAndTheMakersSite) {
  Start(1);
  std::string base = "https://example.com/";
  // The base has 20 characters, so 486 letters bring the address to 506, the longest that is
  // accepted. One more letter makes 507, which is refused.
  std::string url506 = base + std::string(506 - base.size(), 'a');
  std::string url507 = url506 + "a";
  VariousGoOnline(nullptr, nullptr, url506.c_str(), 0, 0, 0, 0);
  EXPECT_EQ(events, std::vector<std::string>{"open:" + url506});
  events.clear();
  VariousGoOnline(nullptr, nullptr, url507.c_str(), 0, 0, 0, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(LogHas("Path too long"));
  // The address lives on for a later answer.
  EXPECT_EQ(std::string(various_online_str), url506);

  events.clear();
  // The path is joined to the site with a slash. Without a path the bare site opens, with no slash
  // at its end.
  VariousGoOnlineToBrenkGames(nullptr, nullptr, "help/index.html", 0, 0, 0, 0);
  VariousGoOnlineToBrenkGames(nullptr, nullptr, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"open:https://www.brenkgames.com/help/index.html",
                                              "open:https://www.brenkgames.com"}));
  // A path that does not fit is never opened cut short.
  events.clear();
  DebugResetForTests();
  // The length is checked for the joined address, so a long path is refused here just as a long
  // address is above.
  VariousGoOnlineToBrenkGames(nullptr, nullptr, std::string(600, 'p').c_str(), 0, 0, 0, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(LogHas("Path too long"));
  VariousGoOnline(nullptr, nullptr, nullptr, 0, 0, 0, 0);
  EXPECT_TRUE(LogHas("No url"));
}

TEST_F(GoOnline, OnlyWebAddressesReachTheBrowser) {
  struct Case {
    const char* url;
    char opened;
    const char* logged;
  } cases[] = {
      {"http://example.com", 1, nullptr},
      {"https://example.com/a?b=c&d", 1, nullptr},
      {"HTTPS://EXAMPLE.COM", 1, nullptr},
      {"https://example.com/caf\xe9", 1, nullptr},
      {"file:///etc/passwd", 0, "Bad url"},
      {"javascript:alert(1)", 0, "Bad url"},
      {"ftp://example.com/x.zip", 0, "Bad url"},
      {"-http://example.com", 0, "Bad url"},
      {" http://example.com", 0, "Bad url"},
      {"http:/example.com", 0, "Bad url"},
      {"httpx://example.com", 0, "Bad url"},
      {"example.com", 0, "Bad url"},
      {"http://example.com/\nfile:///etc/passwd", 0, "Bad url"},
      {"http://example.com/\x7f", 0, "Bad url"},
      {"", 0, "No url"},
      {nullptr, 0, "No url"},
  };
  for (const Case& c : cases) {
    events.clear();
    DebugResetForTests();
    EXPECT_EQ(VariousGoOnlineNow(c.url), c.opened) << (c.url ? c.url : "null");
    // Only the number of events is compared. No program runs here, so the recorder's mark would
    // say "open after exit" for each of them.
    EXPECT_EQ(events.size(), c.opened ? 1u : 0u) << (c.url ? c.url : "null");
    if (c.logged) {
      EXPECT_TRUE(LogHas(c.logged)) << (c.url ? c.url : "null");
    }
  }
  // An address that cannot open neither asks nor closes the program first:
  // a page of a web site that is not set, for one.
  Start(0);
  toolkit = FakeToolkit();
  for (const char* url : {"/quobe/index.html", "", "file:///etc/passwd"}) {
    SCOPED_TRACE(url);
    events.clear();
    DebugResetForTests();
    // The two calls cover both ways: with the ask flags a popup would leave a callback behind, and
    // without them the exit flags would end the program. The address therefore has to be checked
    // before either step.
    VariousGoOnline(kToolkit, nullptr, url, 1, 1, 1, 1);
    VariousGoOnline(kToolkit, nullptr, url, 0, 0, 1, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(toolkit.cb, nullptr) << "asked";
    EXPECT_NE(eng_main_program, nullptr) << "exited";
    EXPECT_TRUE(LogHas(url[0] ? "Bad url" : "No url"));
  }
  MainExitAndDeleteMainProgram(0);
}

// The real launcher: GIO starts the user's default browser for http and
// https, here a recording script registered in this program's own data and
// configuration folders. The address arrives as one argument, untouched by
// any shell.
TEST_F(GoOnline, TheDefaultBrowserGetsTheAddressAsOneArgument) {
  // Null brings back the real launcher in place of the recorder that SetUp installed.
  VariousSetUrlOpenerForTests(nullptr);
  const std::string apps = std::string(g_get_user_data_dir()) + "/applications";
  g_mkdir_with_parents(apps.c_str(), 0700);
  g_mkdir_with_parents(g_get_user_config_dir(), 0700);
  const std::string script = dir.File("browser.sh"), out = dir.File("argv.txt"), pwned = dir.File("PWNED");
  // The script writes one argument per line, so an address split in two would show as extra lines.
  // It writes to a ".part" file and then renames it, so the test, which waits for the final name,
  // never reads a half-written file.
  testsupport::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".part'\nmv '" +
                                     out + ".part' '" + out + "'\n");
  // The launcher can start the script only if it is executable.
  chmod(script.c_str(), 0700);
  const std::string desktop_file = apps + "/quobe-test-browser.desktop";
  // The %u in the Exec line is replaced by a single address. The MimeType line declares the two
  // schemes that the list below assigns to this entry.
  testsupport::WriteFile(desktop_file, "[Desktop Entry]\nType=Application\nName=Recording Browser\nExec=" + script +
                                           " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n"
                                           "NoDisplay=true\n");
  const std::string mimeapps = std::string(g_get_user_config_dir()) + "/mimeapps.list";
  testsupport::WriteFile(mimeapps,
                         "[Default Applications]\nx-scheme-handler/http=quobe-test-browser.desktop\n"
                         "x-scheme-handler/https=quobe-test-browser.desktop\n");

  // Holds what a shell would act on: a command substitution, backquotes, '&', ';' and a blank. If
  // a shell read it, the file named in `pwned` would appear.
  const std::string url = "https://example.invalid/x?a=1&b=$(touch${IFS}" + pwned + ")&c=`id`;d=caf\xe9 au";
  ASSERT_EQ(VariousGoOnlineNow(url.c_str()), 1) << LogText();
  // The browser is a separate process, so there is nothing to pump; the test just looks for the
  // file for up to 20 seconds.
  ASSERT_TRUE(systest::PumpUntil([&] { return testsupport::FileExists(out); }, [] {}, 20)) << LogText();
  // The byte 0xe9 is turned into UTF-8 and escaped as %C3%A9, and the blank becomes %20. The other
  // special characters arrive unchanged.
  EXPECT_EQ(testsupport::ReadFile(out),
            "https://example.invalid/x?a=1&b=$(touch${IFS}" + pwned + ")&c=`id`;d=caf%C3%A9%20au\n");
  EXPECT_FALSE(testsupport::FileExists(pwned));
  // Both files are removed, so a later lookup in these folders does not find a browser whose
  // script is gone.
  unlink(desktop_file.c_str());
  unlink(mimeapps.c_str());
}

// ---- Clipboard, alerts and the dialog window without a display ----------------------------------

TEST_F(SystemTest, ClipboardChecksItsParameters) {
  EXPECT_EQ(VariousAreClipboardFunctionsImplemented(), 1);
  EXPECT_EQ(VariousCopyClipboardFromString(nullptr), 0);
  EXPECT_TRUE(LogHas("Invalid parameters"));
  DebugResetForTests();
  // Empty text also gives 0, but silently: unlike null it is not treated as a mistake of the
  // caller.
  EXPECT_EQ(VariousCopyClipboardFromString(""), 0);
  EXPECT_EQ(DebugGetNumMessages(), 0);
  // Filled beforehand, so the check for an empty string further down shows that the failed paste
  // cleared it.
  char buffer[8] = "xyz";
  EXPECT_EQ(VariousPasteClipboardToString(nullptr, 8), 0);
  // One byte has room for the closing zero only, so the size is refused as invalid.
  EXPECT_EQ(VariousPasteClipboardToString(buffer, 1), 0);
  EXPECT_TRUE(LogHas("Invalid parameters"));
  // No SDL video, no clipboard: a failure, never a made-up success.
  DebugResetForTests();
  EXPECT_EQ(VariousCopyClipboardFromString("text"), 0);
  EXPECT_EQ(VariousPasteClipboardToString(buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(LogHas("No clipboard"));
}

TEST_F(SystemTest, AlertsWithoutAnyDisplayAreLoggedAndAnswerNo) {
  // With nobody to ask, the answer is 0, the same as a refusal, so a caller does not go ahead
  // without consent. The title and the text go to the log, with the byte 0xe9 unchanged.
  EXPECT_EQ(EngMisc_ShowNativeOkCancelPopup_LINUX(ENG_POPUP_WARNING, "Agree?", "caf\xe9", nullptr, nullptr), 0);
  EXPECT_TRUE(LogHas("GTK could not start"));
  EXPECT_TRUE(LogHas("No alert could be shown")) << LogText();
  EXPECT_TRUE(LogHas("<Agree?> <caf\xe9>"));
  DebugResetForTests();
  // This call returns nothing, so the log is the only place where the lost message can be seen.
  EngMisc_ShowNativePopup_LINUX(ENG_POPUP_ERROR, "Error", "Text");
  EXPECT_TRUE(LogHas("<Error> <Text>"));
}

TEST_F(SystemTest, DialogWindowWithoutAPlatformWindow) {
  SWin win;
  SWinCreateInfo info = {};
  // The refused call does not count as creating the window: the menu can still be built below,
  // which is not allowed once the window is made.
  EXPECT_EQ(win.CreateMainWindow(nullptr), 0);
  EXPECT_TRUE(LogHas("No info specified"));
  // Returns the index of the new column, 0 for the first. Rows name their column by that index, so
  // a row for column 3 is refused.
  EXPECT_EQ(win.AddMenuColumn("File"), 0);
  EXPECT_EQ(win.AddMenuRow(0, "Quit", 7), 1);
  EXPECT_EQ(win.AddMenuRow(3, "Bad", 8), 0);
  info.x = -1;
  info.y = -1;
  info.width = 400;
  info.height = 90;
  // Made all the same: the later calls report the missing native window.
  EXPECT_EQ(win.CreateMainWindow(&info), 1);
  EXPECT_TRUE(LogHas("No window."));
  EXPECT_EQ(win.IsCreated(), 1);
  EXPECT_FLOAT_EQ(win.GetWidth(), 400);
  // The height read back is 30 less than the 90 asked for, while the width stays as given.
  EXPECT_FLOAT_EQ(win.GetHeight(), 60);
  EXPECT_EQ(win.CreateMainWindow(&info), 0);
  EXPECT_TRUE(LogHas("Window already created"));
  // Failure is -1 here because 0 is a valid column index.
  EXPECT_EQ(win.AddMenuColumn("Late"), -1);
  EXPECT_TRUE(LogHas("Call before creating window."));
  DebugResetForTests();
  // The window object counts as created but has no native window to put a button in. The call
  // fails and the number of buttons stays at 0.
  EXPECT_EQ(win.AddPushButtonToWindow(10, 10, 100, 20, "Close", nullptr), -1);
  EXPECT_TRUE(LogHas("Not setup."));
  EXPECT_EQ(win.GetNumButtons(), 0);
  DebugResetForTests();
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
  EXPECT_TRUE(LogHas("Not setup."));
  char text[8];
  EXPECT_EQ(win.GetButtonText(0, text, sizeof(text)), 0);
  win.DestroyMainWindow();
  DebugResetForTests();
  // A second destroy must do no harm, and the calls after it have to cope with a window that is
  // gone: they fail or do nothing.
  win.DestroyMainWindow();
  EXPECT_EQ(win.ProcessAnyWindowsMessages(), 0);
  win.QuitWindowLoop();
  EXPECT_EQ(win.AddButtonToWindow(SWIN_BUTTON_TEXT, 0, 0, 10, 10, "x"), -1);
  EXPECT_TRUE(LogHas("No window"));
  int w = 0;
  // Either output of GetSize may be null, and without a window the result is 0.
  EXPECT_EQ(win.GetSize(&w, nullptr), 0);
}

}  // namespace
