// The update check and the download against the test HTTP server, in real
// native windows on the display: the buttons are pressed on their GTK
// controls from a timeout that the updater's own pumping runs; the popups
// are recorded by the test game's alert. The clock and sleeps are
// fast-forwarded, the date comes from a fixed wall clock, and the Desktop
// is a folder of the test's own.
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "CurlInterface.h"
#include "EngMain.h"
#include "EngMiscDate.h"
#include "EngProgram.h"
#include "GameAds.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "SWin.h"
#include "SystemDisplayFixture.h"
#include "TestHttpServer.h"
#include "TestLog.h"
#include "Updater.h"

using testsupport::LogHas;
using testsupport::ReplyPlan;
using testsupport::TestHttpServer;

namespace {

// Drives the updater through real GTK windows against a local HTTP server. Updater and
// UpdaterStartDownload block while they pump events, so a GTK timeout, PressWhenShown, does the
// clicking from inside that pumping; a test sets press.label before the call. FastSleep and
// FastClock share skew_us, which turns long sleeps into short ones that the engine's clock still
// counts in full. Results are read from the server's recorded requests, the popups in test_popups,
// the log, and the files on the Desktop or left as Download.part. SetUp resets this shared state,
// and TearDown unhooks the clocks and settings.
const char* const kCheck = "/cgi-bin/common/updater/CheckVersionV2.cgi";

// ---- Time: the engine's clock runs ahead by every long sleep ----

std::atomic<long long> skew_us{0};

// The steady clock plus the time skipped by FastSleep, split into whole seconds and the rest:
// 2,500,000 microseconds give 2 and 500,000. The skew only grows, so the time does not run
// backwards, not even from one test to the next.
void FastClock(EngInt64* seconds, EngInt32* microseconds) {
  long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count() +
                  skew_us.load();
  *seconds = now / 1000000;
  *microseconds = static_cast<EngInt32>(now % 1000000);
}

// A sleep of 0.5 s adds 500,000 microseconds to the skew and really takes about 1 ms, which still
// lets the server's thread run. Sleeps of up to 2 ms are slept as asked and add no skew; 0 or less
// returns at once.
void FastSleep(double seconds) {
  if (seconds > 0.002) {
    skew_us += static_cast<long long>(seconds * 1e6);
    usleep(1000);
  } else if (seconds > 0) {
    usleep(static_cast<useconds_t>(seconds * 1e6));
  }
}

// 2026-03-01 12:00 UTC, then whatever day a test sets.
EngInt64 wall_seconds = 1772366400;
// The source of today's date. It is apart from FastClock, so skipped sleeps cannot move a test
// into the next day.
EngInt64 FixedWall() { return wall_seconds; }

// ---- Button presses from the updater's own pumping ----

struct Press {
  // The text on the button to press; a test that sets none leaves the windows to close by
  // themselves.
  std::string label;
  // Limits a Press to one click; a test that needs another assigns a fresh Press.
  bool done = false;
  std::string shown;  // the window's text when the button was pressed
};
Press press;

// Runs from the GTK main loop every 20 ms and clicks the push button whose label is press.label.
// With no window yet, or no such button, it does nothing and tries again at the next timeout.
gboolean PressWhenShown(gpointer) {
  SWin* win = UpdaterGetWindowForTests();
  if (!win || press.done) return G_SOURCE_CONTINUE;
  for (int i = 0; i < win->GetNumButtons(); i++) {
    const SWinButton* b = win->GetButton(i);
    if (!b || b->type != SWIN_BUTTON_PUSH) continue;
    GtkWidget* w = static_cast<GtkWidget*>(win->GetPlatformControlForTests(i));
    if (w && GTK_IS_BUTTON(w) && press.label == gtk_button_get_label(GTK_BUTTON(w))) {
      // Marked and recorded before the click, because gtk_button_clicked runs the button's handler
      // at once and that handler may close the window or pump events again.
      press.done = true;
      press.shown = UpdaterGetShownTextForTests();
      gtk_button_clicked(GTK_BUTTON(w));
      // The click may have ended the window, so the loop must not go on to its next button.
      break;
    }
  }
  // Staying installed lets one timer serve several windows in a test, and TearDown can count on
  // the source still being there to remove.
  return G_SOURCE_CONTINUE;
}

class UpdaterNetTest : public SystemDisplayTest {
 protected:
  void SetUp() override {
    SystemDisplayTest::SetUp();
    // A proxy set in the environment would take the requests away from the local server.
    testsupport::UnsetProxies();
    EngMainSetTimeSource(FastClock);
    EngMainSetSleepFunc(FastSleep);
    wall_seconds = 1772366400;
    EngMiscSetWallClockSource(FixedWall);
    PrefFolderSetup("QuobeUpdaterTest", 0, nullptr, 1);
    desktop = std::string(g_get_home_dir()) + "/Desktop";
    // An empty Desktop matters: a file of the same name from an earlier test would make the
    // updater save as "Latest_" instead.
    testsupport::RemoveTree(desktop);
    mkdir(desktop.c_str(), 0755);
    part = std::string(PrefFolderGetMainFolder()) + "/Download.part";
    // Tests check that no part file remains, so one left by an earlier run must not be there at
    // the start.
    unlink(part.c_str());
    SetBase(server.Base());
    CurlInterface_InitCurl();
    // The reply, link and shown text are kept inside the updater between calls and would otherwise
    // carry over from the test before.
    UpdaterResetForTests();
    // Small limits keep the failure tests short. The last one caps a download at 1,048,576 bytes,
    // which the 2 MiB reply in the failure test exceeds.
    UpdaterSetDownloadLimitsForTests(5, 2, 1 << 20);
    test_popups.clear();
    press = Press();
    timer = g_timeout_add(20, PressWhenShown, nullptr);
  }
  void TearDown() override {
    g_source_remove(timer);
    UpdaterSetDownloadLimitsForTests(-1, -1, -1);
    OnlineSettingsSet(nullptr);
    EngMiscSetWallClockSource(nullptr);
    EngMainSetSleepFunc(nullptr);
    EngMainSetTimeSource(nullptr);
    testsupport::RemoveTree(desktop);
    SystemDisplayTest::TearDown();
  }
  // Starts from the build's settings and replaces just the update server, so the other settings
  // stay as built. An empty base means that there is no update server.
  static void SetBase(const std::string& base) {
    OnlineSettings s = OnlineSettingsFromBuild();
    snprintf(s.update_base, sizeof(s.update_base), "%s", base.c_str());
    OnlineSettingsSet(&s);
  }
  std::string DesktopFile(const std::string& name) const { return desktop + "/" + name; }
  // The popups shown, "[title|text]" each.
  std::string AlertTexts() const {
    std::string all;
    // Brackets keep the popups apart, so a failed check prints where one ends and the next begins.
    for (const std::string& p : test_popups) all += "[" + p + "]";
    return all;
  }
  bool AlertSays(const std::string& text) const { return testsupport::Has(AlertTexts(), text); }

  TestHttpServer server;
  std::string desktop;
  std::string part;
  guint timer = 0;
};

// ---- The check address and the weekly rhythm ----

TEST_F(UpdaterNetTest, TheCheckAsksWithThisPlatformProgramEditionAndVersion) {
  server.On(kCheck, ReplyPlan::Text("You have the latest version."));
  // 0 means that nothing was downloaded, which is also the normal result when there is no newer
  // version.
  EXPECT_EQ(Updater(UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
  ASSERT_EQ(server.RequestCount(), 1u);
  // The version is sent with three decimals, so 2.42 goes out as 2.420. The program is named
  // without the "!" that its display name has.
  EXPECT_EQ(server.Requests()[0].target,
            std::string(kCheck) + "?platform=Linux&program=Quobe&program_type=Full&version=2.420");
  EXPECT_EQ(UpdaterGetProgramName(0), std::string("Quobe!"));
  // 16 is not a known program number, so no address is made and the log says why.
  EXPECT_EQ(UpdaterSetupUrl(16, 1.0f, 0), 0);
  EXPECT_TRUE(LogHas("Unknown program name"));
}

// The days are counted on the calendar. February 2026 has 28 days, so from the 22nd to 1 March is
// seven days and from the 23rd is six; the other pairs test the same edge across the end of a
// month and of a year.
TEST_F(UpdaterNetTest, TheWeeklyCheckRunsOnlyOnceSevenDaysHavePassed) {
  server.On(kCheck, ReplyPlan::Text("You have the latest version."));
  struct Case {
    const char* what;
    EngInt64 today;  // wall clock
    EngMiscDate last;
    bool runs;
  } cases[] = {
      {"six days", 1772366400, {2026, 2, 23}, false},
      {"seven days", 1772366400, {2026, 2, 22}, true},
      {"across a month end, six days", 1772366400 + 3 * 86400, {2026, 2, 26}, false},
      {"across a month end, seven days", 1772366400 + 3 * 86400, {2026, 2, 25}, true},
      {"across a year end, six days", 1767268800 + 2 * 86400, {2025, 12, 28}, false},
      {"across a year end, seven days", 1767268800 + 2 * 86400, {2025, 12, 27}, true},
      {"never checked", 1772366400, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wall_seconds = c.today;
    EngMiscDate today;
    EngMiscGetTodaysDate(&today);
    EngMiscDate last = c.last;
    // The requests of the case before are dropped, so the count below belongs to this case.
    server.ClearRequests();
    EXPECT_EQ(UpdaterDoWeeklyVersionCheck(&last, UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
    EXPECT_EQ(server.RequestCount(), c.runs ? 1u : 0u);
    // A check that ran stores today's date in the caller's record. One that was skipped leaves it
    // alone; otherwise frequent starts of the game would keep pushing the next check away.
    if (c.runs) {
      EXPECT_EQ(last.year, today.year);
      EXPECT_EQ(last.month, today.month);
      EXPECT_EQ(last.day, today.day);
    } else {
      EXPECT_EQ(last.day, c.last.day);
    }
  }
  // Without a date record there is nothing to compare or store, and the call returns 0.
  EXPECT_EQ(UpdaterDoWeeklyVersionCheck(nullptr, UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
}

TEST_F(UpdaterNetTest, WithoutAnUpdateServerTheWeeklyCheckStoresTheDateAndOpensNoWindow) {
  SetBase("");
  EngMiscDate last = {2020, 1, 1};
  EXPECT_EQ(UpdaterDoWeeklyVersionCheck(&last, UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
  // The date is stored although nothing was asked, so the next calls stay quiet for a week as
  // well.
  EXPECT_EQ(last.year, 2026);
  EXPECT_STREQ(UpdaterGetShownTextForTests(), "");
  EXPECT_TRUE(LogHas("QUOBE_UPDATE_BASE"));
  // The dialog's version button runs the updater itself: it says that this
  // version has no update checks (not that a check failed), and closes.
  EXPECT_EQ(Updater(UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_STREQ(UpdaterGetShownTextForTests(), "Update checks are not available in this version.");
  EXPECT_EQ(UpdaterGetWindowForTests(), nullptr);
}

TEST_F(UpdaterNetTest, TheInstalledHooksServeTheSettingsModule) {
  UpdaterInstallResolutionHooks();
  server.On(kCheck, ReplyPlan::Text("You have the latest version."));
  // The settings module reaches the updater only through the installed hooks, so a request at the
  // server proves that they are connected.
  EXPECT_EQ(ResolutionRunUpdaterHook(UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
  EXPECT_EQ(server.RequestCount(), 1u);
  // The hooks are global and would stay in place for the tests that follow.
  ResolutionInstallUpdaterHooks(nullptr);
}

// ---- Replies of the check ----

TEST_F(UpdaterNetTest, ReplyMatrixOfTheCheck) {
  const std::string link = server.Url("/files/Quobe243.zip");
  struct Case {
    const char* what;
    ReplyPlan plan;
    const char* shown;       // last text of the small window; "" for the big one
    const char* reply;       // the reply as shown ("" not checked)
    std::string link;        // the link kept
  } cases[] = {
      {"out of date with a link", ReplyPlan::Text("Quobe! 2.42 is out of date. #DL:<" + link + ">"), "",
       "Quobe! 2.42 is out of date. ", link},
      {"no marker", ReplyPlan::Text("Quobe! is out of date. Visit us."), "", "Quobe! is out of date. Visit us.", ""},
      {"short marker", ReplyPlan::Text("is out of date. #DL:<ab>"), "", "is out of date. ", ""},
      {"marker without >", ReplyPlan::Text("is out of date. #DL:<" + link + "\nmore"), "", "is out of date. ", ""},
      {"link of 256 or more", ReplyPlan::Text("is out of date. #DL:<http://h/" + std::string(260, 'a') + ">"), "",
       "", ""},
      {"no new version", ReplyPlan::Text("You have the latest version."), "No new version exists at this time.", "",
       ""},
      {"error reply", ReplyPlan::Text(" X unknown program"), "Check Failed.", "", ""},
      {"empty reply", ReplyPlan::Text(""), "Check Failed.", "", ""},
      {"404", ReplyPlan::Text("is out of date.", 404), "Check Failed.", "", ""},
      {"truncated", ReplyPlan::Truncated("is out of date.", 400), "Check Failed.", "", ""},
      {"stall past 5 s", ReplyPlan::HeadersThenStall(), "Check Failed.", "", ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a case that expects no link could see the one kept by the case before.
    UpdaterResetForTests();
    press = Press();
    press.label = "Close";
    server.On(kCheck, c.plan);
    // Measured on the real steady clock and not on FastClock, so the limit also catches a check
    // that truly hangs on the stalled reply.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Updater(UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 8.0);
    EXPECT_EQ(UpdaterGetWindowForTests(), nullptr);
    if (c.shown[0]) {
      // The small window goes away by itself, so the waiting "Close" press must not have been
      // used.
      EXPECT_FALSE(press.done);
      EXPECT_STREQ(UpdaterGetShownTextForTests(), c.shown);
    } else {
      EXPECT_TRUE(press.done);
      if (c.reply[0]) {
        EXPECT_EQ(UpdaterGetReply(), std::string(c.reply));
      }
      // A link too long keeps its marker in the text; others are taken out.
      bool too_long = std::string(c.what) == "link of 256 or more";
      EXPECT_EQ(testsupport::Has(UpdaterGetReply(), "#DL:<"), too_long);
    }
    EXPECT_EQ(UpdaterGetLink(), c.link);
  }
}

// The server's words reach the log escaped: a line feed in a reply cannot
// start a log line of its own.
TEST_F(UpdaterNetTest, ARepliesControlCharactersAreEscapedInTheLog) {
  const std::string forged = "\n0.0 |  <ERROR>  ( Forged )    by the server";
  // The first reply is an error reply and the second carries a link too long to keep, so the
  // escaping is tested on two paths into the log.
  const std::string replies[] = {" X" + forged, "out of date. #DL:<http://h/" + forged + std::string(300, 'a') + ">"};
  // The log is not cleared between the replies, so the count is taken first and each reply must
  // add exactly one escaped copy.
  int escaped = testsupport::LogCount("\\n0.0 |");
  for (const std::string& reply : replies) {
    SCOPED_TRACE(reply.substr(0, 20));
    UpdaterTakeReply(reply.c_str(), reply.size());
    EXPECT_FALSE(LogHas(forged)) << testsupport::LogText();
    EXPECT_EQ(testsupport::LogCount("\\n0.0 |"), ++escaped) << testsupport::LogText();
  }
}

TEST_F(UpdaterNetTest, ALongReplyIsKeptTo2046Bytes) {
  // The reply is 5016 bytes long. The read still succeeds, and the part beyond 2046 bytes is
  // dropped.
  server.On(kCheck, ReplyPlan::Text("is out of date. " + std::string(5000, 'z')));
  EXPECT_EQ(UpdaterReadURL((server.Url(kCheck)).c_str(), 0), 1);
  EXPECT_EQ(strlen(UpdaterGetReply()), 2046u);
  server.On(kCheck, ReplyPlan::Text("x"));
  // A refused connection returns 0 and leaves a text that a window can show.
  EXPECT_EQ(UpdaterReadURL(TestHttpServer::RefusedBase().c_str(), 0), 0);
  EXPECT_STREQ(UpdaterGetErrorText(), "Could not read result from the URL");
}

// ---- Downloads ----

std::string Bytes(size_t n) {
  std::string s(n, '\0');
  // The bytes run 3, 10, 17 and so on and wrap at 256. Byte 219 is 0 (219 * 7 + 3 = 1536 = 6 *
  // 256), so a copy that stops at a NUL or loses a byte does not match.
  for (size_t i = 0; i < n; i++) s[i] = static_cast<char>(i * 7 + 3);
  return s;
}

TEST_F(UpdaterNetTest, DownloadFromTheReplyIsPlacedOnTheDesktopAndNeverOpened) {
  const std::string body = Bytes(4096);
  server.On(kCheck, ReplyPlan::Text("Quobe! is out of date. #DL:<" + server.Url("/files/Quobe243.zip") + ">"));
  server.On("/files/Quobe243.zip", ReplyPlan::Text(body));
  press.label = "Download";
  // One call does it all: it checks, shows the window, takes the press of "Download" from the
  // timeout, fetches the file and returns 1 once it is in place.
  EXPECT_EQ(Updater(UPDATER_PROGRAM_QUOBE, 2.42f, 0), 1);
  ASSERT_TRUE(testsupport::FileExists(DesktopFile("Quobe243.zip")));
  EXPECT_EQ(testsupport::ReadFile(DesktopFile("Quobe243.zip")), body);
  struct stat st;
  ASSERT_EQ(stat(DesktopFile("Quobe243.zip").c_str(), &st), 0);
  // Readable by others and not executable.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_FALSE(testsupport::FileExists(part));
  ASSERT_EQ(test_popups.size(), 1u);
  EXPECT_TRUE(AlertSays("Download Complete")) << AlertTexts();
  EXPECT_TRUE(AlertSays("The file \"Quobe243.zip\" has been placed on your Desktop.")) << AlertTexts();

  // Again: the older copy stays and the new one is "Latest_"; a third time
  // replaces that "Latest_" file.
  test_popups.clear();
  // A null link means the one kept from the last reply, so no new check is needed.
  EXPECT_EQ(UpdaterStartDownload(nullptr), 1);
  EXPECT_EQ(testsupport::ReadFile(DesktopFile("Latest_Quobe243.zip")), body);
  // Different content makes the replacement visible; with the same bytes an untouched file would
  // pass too.
  testsupport::WriteFile(DesktopFile("Latest_Quobe243.zip"), "old");
  EXPECT_EQ(UpdaterStartDownload(nullptr), 1);
  EXPECT_EQ(testsupport::ReadFile(DesktopFile("Latest_Quobe243.zip")), body);
  EXPECT_EQ(testsupport::ReadFile(DesktopFile("Quobe243.zip")), body);
}

// A download link on an IPv6 literal address (a build setting may give one)
// is fetched like any other.
TEST_F(UpdaterNetTest, ADownloadFromAnIPv6LiteralAddressArrives) {
  testsupport::TestHttpServer v6(testsupport::TestHttpServer::Loopback::kIPv6);
  const std::string body = Bytes(2048);
  v6.On("/files/Quobe244.zip", ReplyPlan::Text(body));
  // The check is answered by the usual server and the file by the IPv6 one, so a single request at
  // v6 is the download itself.
  server.On(kCheck, ReplyPlan::Text("Quobe! is out of date. #DL:<" + v6.Url("/files/Quobe244.zip") + ">"));
  press.label = "Download";
  EXPECT_EQ(Updater(UPDATER_PROGRAM_QUOBE, 2.42f, 0), 1);
  EXPECT_EQ(testsupport::ReadFile(DesktopFile("Quobe244.zip")), body);
  EXPECT_EQ(v6.RequestCount(), 1u);
}

// A download given by the caller is never opened: the message says which
// file was saved and where, on the Desktop or in the folder that stands in
// for a missing one.
TEST_F(UpdaterNetTest, AGivenDownloadSaysWhereItWasSavedAndStaysUnopened) {
  // Picks the program whose name, "Orbit Golf", the messages for .zip files give. The other file
  // types are announced without a program name.
  ASSERT_EQ(UpdaterSetupUrl(5, 0.0f, 0), 1);
  struct Case {
    const char* file;
    bool desktop;
    std::string said;
  };
  const Case cases[] = {
      {"OrbitGolf.zip", true,
       "The archive \"OrbitGolf.zip\" of the program \"Orbit Golf\" has been saved on your Desktop."},
      {"OrbitGolf.dmg", true, "The file \"OrbitGolf.dmg\" is now on your Desktop."},
      {"Orbit2.zip", false, "The archive \"Orbit2.zip\" of the program \"Orbit Golf\" has been saved in the folder \""},
      {"Game.tar.gz", false, "The file \"Game.tar.gz\" is now in the folder \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Cleared for each case, so that the Desktop exists only where the case asks for it.
    testsupport::RemoveTree(desktop);
    if (c.desktop) mkdir(desktop.c_str(), 0755);
    test_popups.clear();
    const std::string path = std::string("/dl/") + c.file;
    server.On(path, ReplyPlan::Text(Bytes(3000)));
    EXPECT_EQ(UpdaterStartDownload(server.Url(path).c_str()), 1);
    ASSERT_EQ(test_popups.size(), 1u);
    EXPECT_TRUE(AlertSays("Download Complete|" + c.said)) << AlertTexts();
    // The file lies where the message says.
    std::string folder = desktop;
    const std::string marker = "in the folder \"";
    size_t at = test_popups[0].find(marker);
    if (!c.desktop) {
      ASSERT_NE(at, std::string::npos) << AlertTexts();
      size_t end = test_popups[0].find('"', at + marker.size());
      ASSERT_NE(end, std::string::npos) << AlertTexts();
      folder = test_popups[0].substr(at + marker.size(), end - at - marker.size());
      EXPECT_EQ(test_popups[0].substr(end), "\".") << AlertTexts();
    }
    const std::string placed = folder + "/" + c.file;
    EXPECT_EQ(testsupport::ReadFile(placed).size(), 3000u) << placed;
    EXPECT_FALSE(testsupport::FileExists(c.file)) << "not in the working folder";
    // TearDown removes just the Desktop, so a file saved elsewhere is deleted here.
    if (!c.desktop) unlink(placed.c_str());
  }
}

TEST_F(UpdaterNetTest, FailedDownloadsRemoveThePartFileAndReturn0) {
  // The error statuses come with a full body, so the status alone must be enough to refuse it. The
  // truncated reply promises 9000 bytes and sends 3000. The last case is a complete reply of 2,046
  // bytes that is refused for its size, while 2,048 bytes are accepted in the IPv6 test.
  struct Case {
    const char* what;
    ReplyPlan plan;
  } cases[] = {
      {"404", ReplyPlan::Text(Bytes(4096), 404)},
      {"500", ReplyPlan::Text(Bytes(4096), 500)},
      {"truncated", ReplyPlan::Truncated(Bytes(3000), 9000)},
      {"stall (low-speed limit)", ReplyPlan::HeadersThenStall()},
      {"over the cap", ReplyPlan::Large(2 << 20)},
      {"2,046 bytes", ReplyPlan::Text(Bytes(2046))},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_popups.clear();
    server.On("/dl/Big.zip", c.plan);
    // The part file and the Desktop are checked after each failure, because a partial file left
    // under the final name would look like a finished download.
    EXPECT_EQ(UpdaterStartDownload(server.Url("/dl/Big.zip").c_str()), 0);
    EXPECT_FALSE(testsupport::FileExists(part));
    EXPECT_FALSE(testsupport::FileExists(DesktopFile("Big.zip")));
    EXPECT_TRUE(AlertSays("The download was not completed.")) << AlertTexts();
  }
  test_popups.clear();
  EXPECT_EQ(UpdaterStartDownload((TestHttpServer::RefusedBase() + "/Big.zip").c_str()), 0);
  EXPECT_TRUE(AlertSays("The download was not completed.")) << AlertTexts();
  EXPECT_FALSE(testsupport::FileExists(part));
}

TEST_F(UpdaterNetTest, CancelStopsADripAndRemovesThePartFile) {
  // 16 bytes every 20 ms make 8000 bytes last about 10 s, long enough for the timeout to find and
  // press "Cancel" while data still arrives.
  server.On("/dl/Slow.zip", ReplyPlan::Drip(Bytes(8000), std::chrono::milliseconds(20), 16));
  press.label = "Cancel";
  EXPECT_EQ(UpdaterStartDownload(server.Url("/dl/Slow.zip").c_str()), 0);
  EXPECT_TRUE(press.done);
  EXPECT_TRUE(LogHas("Download cancelled."));
  EXPECT_FALSE(testsupport::FileExists(part));
  EXPECT_FALSE(testsupport::FileExists(DesktopFile("Slow.zip")));
  EXPECT_TRUE(AlertSays("The download was not completed.")) << AlertTexts();
  // The text was recorded at the moment of the press, so it shows that the transfer was under way
  // and not already over.
  EXPECT_TRUE(testsupport::Has(press.shown, "Downloading")) << press.shown;
}

TEST_F(UpdaterNetTest, OutOfDateWithoutALinkThenDownloadIsInternalError3) {
  server.On(kCheck, ReplyPlan::Text("Quobe! is out of date."));
  press.label = "Download";
  EXPECT_EQ(Updater(UPDATER_PROGRAM_QUOBE, 2.42f, 0), 0);
  EXPECT_TRUE(AlertSays("Internal Error 3.")) << AlertTexts();
  // The one request is the check; without a link the press of "Download" must not reach the
  // server.
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(UpdaterNetTest, LinksAndFileNames) {
  struct Case {
    const char* link;
    const char* name;  // null: refused
  } cases[] = {
      {"http://h/files/Quobe243.zip", "Quobe243.zip"},
      {"https://h:8080/a/b/Game_1.2+x-y.tar.gz?x=1#f", "Game_1.2+x-y.tar.gz"},
      {"file:///etc/hostname", nullptr},
      {"ftp://h/files/x.zip", nullptr},
      {"http://h/files/", nullptr},
      {"http://h", nullptr},
      {"http://h/.hidden", nullptr},
      {"http://h/a b.zip", nullptr},
      {"http://h/../x%2e.zip", nullptr},
      {"http://h/x\n.zip", nullptr},
      {"http://h/", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    char name[64] = "junk";
    EXPECT_EQ(UpdaterFileNameFromLink(c.link, name, sizeof(name)), c.name ? 1 : 0);
    if (c.name) {
      EXPECT_STREQ(name, c.name);
    }
  }
  // 63 characters are the longest name accepted. The buffer below holds 128, so the refusal of 64
  // comes from the rule and not from a lack of room.
  std::string n63 = "http://h/" + std::string(63, 'a');
  std::string n64 = "http://h/" + std::string(64, 'a');
  char name[128];
  EXPECT_EQ(UpdaterFileNameFromLink(n63.c_str(), name, sizeof(name)), 1);
  EXPECT_EQ(UpdaterFileNameFromLink(n64.c_str(), name, sizeof(name)), 0);

  // Refused links open no window and fetch nothing.
  for (const char* link : {"file:///etc/hostname", "ftp://127.0.0.1/x.zip"}) {
    test_popups.clear();
    EXPECT_EQ(UpdaterStartDownload(link), 0);
    EXPECT_TRUE(AlertSays("Internal Error 3.")) << AlertTexts();
  }
  // Counts over the whole test: neither the name checks nor the refused links sent a request to
  // the server.
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(UpdaterNetTest, AnOtherGamesDownloadRunsAfterTheGameHasClosed) {
  // Copies the settings in force, which SetUp made, and adds the folder for downloads, so the
  // test's update server stays set.
  OnlineSettings s = *OnlineSettingsGet();
  snprintf(s.downloads_base, sizeof(s.downloads_base), "%s", server.Url("/files/").c_str());
  OnlineSettingsSet(&s);
  const std::string body = Bytes(5000);
  // Starts as true, so the check below passes only if the handler ran and found the program gone.
  bool program_alive_at_request = true;
  // The handler runs when the request arrives, which is the moment that matters: the game must be
  // closed before the transfer begins, not just by the time it ends.
  server.OnFn("/files/GemGarden_Linux.tar.gz", [&](const testsupport::RecordedRequest&) {
    // The main thread waits in the transfer meanwhile.
    program_alive_at_request = eng_main_program != nullptr;
    return ReplyPlan::Text(body);
  });
  int exit_code = 0;
  // A real main program is needed, since otherwise eng_main_program would be null from the start
  // and the test would prove nothing.
  ASSERT_EQ(MainCreateAndInitMainProgram(nullptr, 0, nullptr, &exit_code), 1);
  ASSERT_NE(eng_main_program, nullptr);
  GameAdsSetupAdsToBeIncluded();
  // Ad 22 is the one whose file is GemGarden_Linux.tar.gz; the name is added to the downloads base
  // set above.
  GameAdsSetCurGameAd(22);
  GameAdsDownloadCB();
  EXPECT_EQ(eng_main_program, nullptr);
  EXPECT_FALSE(program_alive_at_request);
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(testsupport::ReadFile(DesktopFile("GemGarden_Linux.tar.gz")), body);
  EXPECT_TRUE(AlertSays("The file \"GemGarden_Linux.tar.gz\" is now on your Desktop.")) << AlertTexts();
}

}  // namespace
