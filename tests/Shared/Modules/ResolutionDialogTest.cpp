// The start-up settings dialog on a real display (Xvfb), worked through its
// real widgets by the test driver: the lists and what they store, the mode
// the display no longer has, the windowed choice, a single-rate mode, the
// version button, the agreement, the links, the window closed, a missing
// interface file, texts as UTF-8, and no handler running inside another.
// Without a display these tests fail.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AlertLayout.h"
#include "EngAlerts_LINUX.h"
#include "EngDebug.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngResModes.h"
#include "EngSystem_LINUX.h"
#include "PrefFolder.h"
#include "Resolution.h"
#include "ResolutionDialog_LINUX.h"
#include "TestGame.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "Various.h"

namespace {

using testsupport::Has;
using testsupport::LogHas;
using testsupport::LogText;

// ---- The display's modes, as a test gives them ----

std::vector<EngResModeRaw> fake_modes;

// Returns the number of modes there are, even when max is smaller, and fills in no more than max,
// so a call with max 0 just counts them.
int FakeList(EngResModeRaw* out, int max) {
  int count = static_cast<int>(fake_modes.size());
  for (int i = 0; i < count && i < max; i++) out[i] = fake_modes[static_cast<size_t>(i)];
  return count;
}

char FakeCurrent(EngResModeRaw* out) {
  *out = EngResModeRaw{1280, 1024, 32, 60};
  return 1;
}

// The smallest mode of the wanted depth at least as large as the wanted
// size (else the largest), with the wanted rate when it has it.
char FakeClosest(const EngResModeRaw* wanted, EngResModeRaw* out) {
  const EngResModeRaw* best = nullptr;
  for (const EngResModeRaw& m : fake_modes) {
    if (m.bits_per_pixel != wanted->bits_per_pixel) continue;
    bool fits = m.width >= wanted->width && m.height >= wanted->height;
    bool best_fits = best && best->width >= wanted->width && best->height >= wanted->height;
    // Takes m when there is no best yet, when m fits and best does not, when both fit and m is
    // smaller, or when neither fits and m is larger. For 1366 x 768 in 32 bits, 1024 x 768 leads
    // first, 1280 x 1024 beats it as the larger, and 1600 x 1200 wins as the first that fits.
    // Equal areas keep the earlier mode.
    if (!best || (fits && !best_fits) ||
        (fits == best_fits && (fits ? m.width * m.height < best->width * best->height
                                    : m.width * m.height > best->width * best->height))) {
      best = &m;
    }
  }
  // No mode has the wanted depth: out is left as it was.
  if (!best) return 0;
  *out = *best;
  // best carries the rate of the first entry listed for its size. This second pass puts in the
  // wanted rate if that size has it: for 1280 x 1024 at 75 the 60 becomes 75, while a rate it
  // lacks leaves 60.
  for (const EngResModeRaw& m : fake_modes) {
    if (m.width == best->width && m.height == best->height && m.bits_per_pixel == best->bits_per_pixel &&
        m.refresh_rate == wanted->refresh_rate) {
      out->refresh_rate = wanted->refresh_rate;
    }
  }
  return 1;
}

const EngResModesSource kFakeSource = {FakeList, FakeCurrent, FakeClosest};

// Eight modes that the tests expect as four list entries: rates of one size share an entry, and
// the 8-bit mode is not listed. 1600 x 1200 has one rate and 1280 x 1024 has three, so both states
// of the rate list can be tried.
void StandardModes() {
  fake_modes = {{1024, 768, 32, 60},  {1024, 768, 32, 75},  {1280, 1024, 32, 60}, {1280, 1024, 32, 75},
                {1280, 1024, 32, 85}, {1600, 1200, 32, 60}, {800, 600, 16, 60},   {640, 480, 8, 60}};
}

// ---- Seams ----

std::function<void(ResDialogDriver&)> driver_body;
int driver_calls = 0;
// Installed once by SetUp, it passes each showing of the dialog to the current driver_body, so a
// test can change the body between two runs without installing anything. driver_calls counts the
// showings, which tells whether the dialog opened at all.
void Driver(ResDialogDriver& driver, void*) {
  driver_calls++;
  if (driver_body) driver_body(driver);
}

std::function<void(GtkDialog*)> alert_body;
int alert_calls = 0;
// Answers alerts in place of a user. With no alert_body it presses OK, so an alert that a test
// does not expect cannot leave it waiting.
void AlertDriver(GtkDialog* dialog, void*) {
  alert_calls++;
  if (alert_body) {
    alert_body(dialog);
  } else {
    gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_OK);
  }
}

std::vector<std::string> opened_urls;
char RecordUrl(const char* url) {
  opened_urls.push_back(url);
  return 1;
}

int updater_calls = 0;
char updater_answer = 0;
UpdaterProgramName updater_program = 0;
float updater_version = 0;
// Keeps the program and version it was asked about and gives updater_answer back: 0 stands for
// nothing found, 1 for a download that was started.
char FakeUpdater(UpdaterProgramName program, float version, UpdaterProgramType) {
  updater_calls++;
  updater_program = program;
  updater_version = version;
  return updater_answer;
}

const char* LinkCB(ResolutionLinkType link) {
  return link == RESOLUTION_LINK_HOME_PAGE ? "https://example.com/home" : "https://example.com/forum";
}

// The tests rely on some of these arguments: 2 and 2.42 come back to the updater as program and
// version, the text file is the agreement, and card_label renames the card-texture row, which
// reads "Music" when it is null.
void SetupLikeTheGame(const char* card_label = nullptr) {
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, LinkCB, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "LicenseWebDaro.txt",
                        "Resolution", "QuobeDaroText.png", nullptr, card_label, 1, 2);
}

// g_object_get hands over a copy of the string, so it is copied again into a std::string and freed
// here. A property without text gives an empty string.
std::string MessageText(GtkDialog* dialog, const char* property) {
  gchar* text = nullptr;
  g_object_get(dialog, property, &text, nullptr);
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

// Gives each test a fresh log, a fake list of display modes, a resources folder of its own and no
// saved record, with the alerts, links and updater led to the functions above. The GTK widgets are
// real.
class ResolutionDialogTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves SetUp at once, yet TearDown still runs; installed and old_cwd tell it
  // how far this got.
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(logs.File("log.txt").c_str(), 1);
    TestGameReset();
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    ASSERT_EQ(EngPlatformInstall_LINUX(), 1);
    installed = true;
    ASSERT_EQ(EngSystemStartGtk_LINUX(), 1) << "GTK could not start on " << display;
    eng_main_device_type = ENG_DEVICE_TYPE_GL;
    StandardModes();
    EngResModesSetSource(&kFakeSource);

    // The resources folder: the dialog's interface file and title picture,
    // as the build put them beside this program.
    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    old_cwd = cwd;
    std::string built = testsupport::ThisProgramDir() + "/Resources/";
    // Copied rather than used in place, because tests delete, replace and add files in this
    // folder.
    for (const char* name : {"Resolution.ui", "QuobeDaroText.png"}) {
      ASSERT_TRUE(testsupport::FileExists(built + name)) << built + name;
      testsupport::WriteFile(resources.File(name), testsupport::ReadFile(built + name));
    }
    // From here on the working folder is the resources folder, where plain names such as
    // "Broken.png" are looked up.
    ASSERT_EQ(chdir(resources.Path().c_str()), 0);

    PrefFolderSetup("Quobe", 0, nullptr, 1);
    path = std::string(PrefFolderGetMainFolder()) + "/Resolution.dat";
    testsupport::RemoveTree(path);
    ResolutionResetModuleForTests();
    SetupLikeTheGame();

    // The last test's bodies may hold references to its locals, which are gone by now.
    driver_body = nullptr;
    driver_calls = 0;
    ResolutionDialogSetTestDriver(Driver, nullptr);
    alert_body = nullptr;
    alert_calls = 0;
    EngAlertsSetDriverForTests(AlertDriver, nullptr);
    opened_urls.clear();
    VariousSetUrlOpenerForTests(RecordUrl);
    updater_calls = 0;
    updater_answer = 0;
    ResolutionUpdaterHooks hooks = {nullptr, FakeUpdater};
    ResolutionInstallUpdaterHooks(&hooks);
  }
  // Takes the test's functions out of the program and goes back to the old working folder while
  // the resources folder is still there: the TempDir members are destroyed after TearDown.
  void TearDown() override {
    ResolutionDialogSetTestDriver(nullptr, nullptr);
    EngAlertsSetDriverForTests(nullptr, nullptr);
    VariousSetUrlOpenerForTests(nullptr);
    ResolutionInstallUpdaterHooks(nullptr);
    EngResModesSetSource(nullptr);
    if (!old_cwd.empty()) {
      EXPECT_EQ(chdir(old_cwd.c_str()), 0);
    }
    testsupport::RemoveTree(path);
    if (installed) EngPlatformUninstall_LINUX();
  }

  // A saved record: full screen at the given mode, agreement accepted.
  void SaveRecord(int width, int height, int rate, char windowed = 0) {
    // Starts from the defaults so that the fields not given here are filled in too.
    ResolutionSetDefaultResolution();
    resolution.windowed = windowed;
    resolution.fullscreen_width = width;
    resolution.fullscreen_height = height;
    resolution.fullscreen_refresh_rate = rate;
    resolution.agreement_pending[0] = 0;
    ResolutionSaveSettings();
    // Clears the settings in memory, so what the dialog shows must come from the file.
    memset(&resolution, 0, sizeof(resolution));
  }
  // Reads the file itself, not the settings in memory. The resize keeps the decoder within the
  // buffer when the file is short; the size check has then already failed the test.
  ResolutionSettings Saved() const {
    ResolutionSettings r;
    std::string bytes = testsupport::ReadFile(path);
    EXPECT_EQ(bytes.size(), 412u);
    bytes.resize(412);
    ResolutionDecode(reinterpret_cast<const EngUInt8*>(bytes.data()), &r);
    return r;
  }

  testsupport::TempDir logs;
  testsupport::TempDir resources;
  std::string old_cwd;
  std::string path;
  bool installed = false;
};

TEST_F(ResolutionDialogTest, AModeTheDisplayNoLongerHasIsReplacedAndKeptOnABareStart) {
  // Not among the fake modes. The closest one that is large enough is 1600 x 1200, entry 3, and
  // Start alone stores it.
  SaveRecord(1366, 768, 60);
  driver_body = [](ResDialogDriver& d) {
    EXPECT_EQ(d.Text("window"), "Quobe! - Settings");
    EXPECT_EQ(d.Items("modeListPopupButton"),
              (std::vector<std::string>{"800 x 600 x 16", "1024 x 768 x 32", "1280 x 1024 x 32", "1600 x 1200 x 32"}));
    EXPECT_EQ(d.Active("modeListPopupButton"), 3);
    // A mode with a single rate shows it in a list that cannot be used.
    EXPECT_EQ(d.Items("freqListPopupButton"), std::vector<std::string>{"60 Hz"});
    EXPECT_EQ(d.Active("freqListPopupButton"), 0);
    EXPECT_FALSE(d.Sensitive("freqListPopupButton"));
    EXPECT_TRUE(d.Sensitive("modeListPopupButton"));
    EXPECT_TRUE(d.IsOn("graphicsModeFullscreenRadioButton"));
    EXPECT_FALSE(d.IsOn("graphicsModeWindowedRadioButton"));
    EXPECT_EQ(d.Items("aaListPopupButton"),
              (std::vector<std::string>{"Off", "Low [2x2]", "Medium [4x4]", "High [8x8]"}));
    EXPECT_EQ(d.Active("aaListPopupButton"), 0);
    // Sound, and music in the card-texture row; the board row is gone.
    EXPECT_EQ(d.Items("soundListPopupButton"), (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(d.Active("soundListPopupButton"), 1);
    EXPECT_EQ(d.Text("cardTexLabel"), "Music");
    EXPECT_EQ(d.Items("cardTexListPopupButton"), (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(d.Active("cardTexListPopupButton"), 1);
    EXPECT_FALSE(d.Visible("boardTexListPopupButton"));
    EXPECT_FALSE(d.Visible("boardTexLabel"));
    EXPECT_TRUE(d.Visible("miscSettingsBox"));
    EXPECT_EQ(d.Text("versionLabel"), "Version 2.42");
    // The title picture, scaled to its control.
    GtkWidget* title = d.Widget("titleImageButton");
    ASSERT_TRUE(title && GTK_IS_IMAGE(title));
    ASSERT_EQ(gtk_image_get_storage_type(GTK_IMAGE(title)), GTK_IMAGE_PIXBUF);
    GdkPixbuf* picture = gtk_image_get_pixbuf(GTK_IMAGE(title));
    EXPECT_EQ(gdk_pixbuf_get_width(picture), 420);
    EXPECT_EQ(gdk_pixbuf_get_height(picture), 65);
    // Start is the window's default.
    EXPECT_EQ(gtk_window_get_default_widget(GTK_WINDOW(d.Window())), d.Widget("startGameButton"));
    d.Click("startGameButton");
  };
  // 1 means that Start was pressed. The record is then both saved and applied, which the window
  // size and parameters show.
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_EQ(driver_calls, 1);
  ResolutionSettings r = Saved();
  EXPECT_EQ(r.fullscreen_width, 1600);
  EXPECT_EQ(r.fullscreen_height, 1200);
  EXPECT_EQ(r.fullscreen_bits, 32);
  EXPECT_EQ(r.fullscreen_refresh_rate, 60);
  EXPECT_EQ(r.windowed, 0);
  EXPECT_EQ(eng_main_window_width, 1600);
  EXPECT_EQ(MainGetCreateWindowParms()->height, 1200);
  EXPECT_EQ(ResolutionDialogMaxHandlerDepthForTests(), 1);
  EXPECT_EQ(ResolutionDialogHandlerCallsForTests("startGameClicked"), 1);
  EXPECT_EQ(ResolutionDialogHandlerCallsForTests("resModeSelected"), 0) << "no handler for the code's own choices";
  EXPECT_FALSE(LogHas("Internal Error")) << LogText();
}

TEST_F(ResolutionDialogTest, ChoicesGoIntoTheRecordAndWindowedDisablesTheModeLists) {
  SaveRecord(1280, 1024, 75);
  driver_body = [](ResDialogDriver& d) {
    EXPECT_EQ(d.Active("modeListPopupButton"), 2);
    EXPECT_EQ(d.Items("freqListPopupButton"), (std::vector<std::string>{"60 Hz", "75 Hz", "85 Hz"}));
    EXPECT_EQ(d.Active("freqListPopupButton"), 1);
    EXPECT_TRUE(d.Sensitive("freqListPopupButton"));

    // Another mode: its rates, the record's rate kept where the mode has it.
    d.Select("modeListPopupButton", 1);
    EXPECT_EQ(d.Items("freqListPopupButton"), (std::vector<std::string>{"60 Hz", "75 Hz"}));
    EXPECT_EQ(d.Active("freqListPopupButton"), 1);
    EXPECT_EQ(resolution.fullscreen_width, 1024);
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 75);
    d.Select("freqListPopupButton", 0);
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 60);
    d.Select("modeListPopupButton", 2);
    // The record still says 60 from the choice before, so entry 0 is selected; the 75 from the
    // start is not remembered.
    EXPECT_EQ(d.Active("freqListPopupButton"), 0);
    d.Select("freqListPopupButton", 2);
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 85);
    // A mode without the record's rate takes its last one.
    d.Select("modeListPopupButton", 1);
    EXPECT_EQ(d.Active("freqListPopupButton"), 1);
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 75);
    d.Select("modeListPopupButton", 3);
    EXPECT_EQ(resolution.fullscreen_width, 1600);
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 60);
    EXPECT_FALSE(d.Sensitive("freqListPopupButton"));
    // 1600 x 1200 left 60 in the record, so coming back to 1280 x 1024 selects 60 and not the 85
    // chosen for it earlier.
    d.Select("modeListPopupButton", 2);
    EXPECT_EQ(d.Active("freqListPopupButton"), 0);
    EXPECT_TRUE(d.Sensitive("freqListPopupButton"));
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 60);

    // Windowed: both lists stay, showing the full-screen choice, unusable.
    d.Toggle("graphicsModeWindowedRadioButton");
    EXPECT_EQ(resolution.windowed, 1);
    EXPECT_FALSE(d.Sensitive("modeListPopupButton"));
    EXPECT_FALSE(d.Sensitive("freqListPopupButton"));
    EXPECT_EQ(d.Active("modeListPopupButton"), 2);
    EXPECT_EQ(d.Active("freqListPopupButton"), 0);
    EXPECT_FALSE(d.IsOn("graphicsModeFullscreenRadioButton"));

    // "Medium [4x4]" in windowed mode: the windowed field only.
    d.Select("aaListPopupButton", 2);
    EXPECT_EQ(resolution.windowed_anti_aliasing, 4);
    EXPECT_EQ(resolution.fullscreen_anti_aliasing, 0);
    d.Select("soundListPopupButton", 0);
    d.Select("cardTexListPopupButton", 0);
    EXPECT_EQ(resolution.sounds_on, 0);
    EXPECT_EQ(resolution.music_on, 0);

    // Back to full screen and back again: the list follows each mode's
    // anti-aliasing.
    d.Toggle("graphicsModeFullscreenRadioButton");
    EXPECT_EQ(resolution.windowed, 0);
    EXPECT_TRUE(d.Sensitive("modeListPopupButton"));
    EXPECT_TRUE(d.Sensitive("freqListPopupButton"));
    EXPECT_EQ(d.Active("aaListPopupButton"), 0);
    // Entry 3 is 8x8 and goes to the full-screen field; the windowed field keeps its 4, so the
    // switch back shows entry 2.
    d.Select("aaListPopupButton", 3);
    d.Toggle("graphicsModeWindowedRadioButton");
    EXPECT_EQ(d.Active("aaListPopupButton"), 2);
    EXPECT_EQ(d.MaxHandlerDepth(), 1);
    d.Click("startGameButton");
  };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  ResolutionSettings r = Saved();
  EXPECT_EQ(r.windowed, 1);
  EXPECT_EQ(r.windowed_anti_aliasing, 4);
  EXPECT_EQ(r.fullscreen_anti_aliasing, 8);
  EXPECT_EQ(r.fullscreen_width, 1280);
  EXPECT_EQ(r.fullscreen_refresh_rate, 60);
  EXPECT_EQ(r.sounds_on, 0);
  EXPECT_EQ(r.music_on, 0);
  // Applied windowed.
  EXPECT_EQ(eng_main_window_windowed, 1);
  EXPECT_EQ(eng_main_window_aa_GL, 4);
  EXPECT_EQ(ResolutionDialogMaxHandlerDepthForTests(), 1);
  // Three radio changes, each telling of the button going on and the one
  // going off; the code's own settings of the radios tell nothing.
  EXPECT_EQ(ResolutionDialogHandlerCallsForTests("graphicsModeRadioButtonAction"), 6);
  // The five Select calls on the mode list and, below, the two on the rate list. Rates that the
  // dialog chose itself after a change of mode add nothing.
  EXPECT_EQ(ResolutionDialogHandlerCallsForTests("resModeSelected"), 5);
  EXPECT_EQ(ResolutionDialogHandlerCallsForTests("freqSelected"), 2);
}

// A display that reports no refresh rate for a mode (as a virtual one
// does): its rate shows as "unknown" and is stored as 0.
TEST_F(ResolutionDialogTest, ARateTheDisplayDoesNotReportShowsAsUnknown) {
  fake_modes = {{1024, 768, 32, 0}, {1024, 768, 32, 60}, {1280, 1024, 32, 0}};
  SaveRecord(1280, 1024, 0);
  driver_body = [](ResDialogDriver& d) {
    EXPECT_EQ(d.Items("modeListPopupButton"), (std::vector<std::string>{"1024 x 768 x 32", "1280 x 1024 x 32"}));
    EXPECT_EQ(d.Active("modeListPopupButton"), 1);
    EXPECT_EQ(d.Items("freqListPopupButton"), std::vector<std::string>{"unknown"});
    EXPECT_FALSE(d.Sensitive("freqListPopupButton"));
    d.Select("modeListPopupButton", 0);
    EXPECT_EQ(d.Items("freqListPopupButton"), (std::vector<std::string>{"unknown", "60 Hz"}));
    d.Select("freqListPopupButton", 1);
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 60);
    // Going to 60 and back shows that the choice of "unknown" stores 0; without the detour the 0
    // could be what the record held before.
    d.Select("freqListPopupButton", 0);
    EXPECT_EQ(resolution.fullscreen_refresh_rate, 0);
    EXPECT_EQ(d.Active("freqListPopupButton"), 0);
    d.Click("startGameButton");
  };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  ResolutionSettings r = Saved();
  EXPECT_EQ(r.fullscreen_width, 1024);
  EXPECT_EQ(r.fullscreen_refresh_rate, 0);
}

TEST_F(ResolutionDialogTest, TheVersionButtonBringsTheDialogBackUnlessADownloadStarted) {
  SaveRecord(1280, 1024, 60);
  // The updater finds nothing: the dialog opens again with the settings
  // from the file; Start there counts.
  driver_body = [](ResDialogDriver& d) {
    // Showing counts the times the dialog has opened in this run. The second time must press
    // Start, as another click on the version button would bring the dialog back without end.
    if (d.Showing() == 1) {
      // A choice that must be lost: the version button leaves it unsaved, and the next showing
      // reads On from the file.
      d.Select("soundListPopupButton", 0);
      d.Click("versionButton");
    } else {
      EXPECT_EQ(d.Active("soundListPopupButton"), 1) << "freshly loaded";
      d.Click("startGameButton");
    }
  };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_EQ(driver_calls, 2);
  EXPECT_EQ(updater_calls, 1);
  EXPECT_EQ(updater_program, 2);
  EXPECT_EQ(updater_version, 2.42f);

  // The updater starts a download: the dialog ends with -1.
  driver_calls = 0;
  updater_calls = 0;
  // With an answer of 1 the body can click the version button every time; driver_calls shows that
  // there was no second showing.
  updater_answer = 1;
  driver_body = [](ResDialogDriver& d) { d.Click("versionButton"); };
  EXPECT_EQ(ResolutionDoDialog(), -1);
  EXPECT_EQ(driver_calls, 1);
  EXPECT_EQ(updater_calls, 1);

  // Without an updater installed nothing is found either.
  ResolutionInstallUpdaterHooks(nullptr);
  driver_calls = 0;
  driver_body = [](ResDialogDriver& d) { d.Click(d.Showing() == 1 ? "versionButton" : "startGameButton"); };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_EQ(driver_calls, 2);
}

TEST_F(ResolutionDialogTest, TheAgreementIsShownUntilItIsAccepted) {
  // No agreement file yet: no alert, counts as accepted, still pending.
  driver_body = [](ResDialogDriver& d) { d.Click("startGameButton"); };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_EQ(alert_calls, 0);
  // The agreement stays pending when there is nothing to show, so a text that is added later is
  // still asked about, as the next runs do.
  EXPECT_EQ(Saved().agreement_pending[0], 1);
  // An empty one: the same.
  testsupport::WriteFile(resources.File("LicenseWebDaro.txt"), "");
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_EQ(alert_calls, 0);
  EXPECT_EQ(Saved().agreement_pending[0], 1);

  // Refused: the dialog never opens.
  testsupport::WriteFile(resources.File("LicenseWebDaro.txt"), "You agree to play fair.\nCaf\xc3\xa9 rules.");
  std::string alert_text, alert_title, alert_window_title;
  alert_body = [&](GtkDialog* dialog) {
    alert_title = MessageText(dialog, "text");
    alert_text = MessageText(dialog, "secondary-text");
    alert_window_title = gtk_window_get_title(GTK_WINDOW(dialog));
    gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_CANCEL);
  };
  driver_calls = 0;
  // -1 with no driver call: the alert comes before the dialog, and refusing it ends the run there.
  EXPECT_EQ(ResolutionDoDialog(), -1);
  EXPECT_EQ(alert_calls, 1);
  EXPECT_EQ(driver_calls, 0);
  EXPECT_EQ(alert_text, "You agree to play fair.\nCaf\xc3\xa9 rules.");
  // Headed by the game's name, window and text.
  EXPECT_EQ(alert_title, "Quobe!");
  EXPECT_EQ(alert_window_title, "Quobe!");
  EXPECT_EQ(Saved().agreement_pending[0], 1);

  // Accepted: kept at once, even though the dialog is then closed.
  alert_body = [](GtkDialog* dialog) { gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_OK); };
  driver_body = [](ResDialogDriver& d) { d.CloseWindow(); };
  // The dialog is closed without Start and yet the 0 is in the file, so accepting saves on its
  // own, before the dialog opens.
  EXPECT_EQ(ResolutionDoDialog(), -1);
  EXPECT_EQ(alert_calls, 2);
  EXPECT_EQ(driver_calls, 1);
  EXPECT_EQ(Saved().agreement_pending[0], 0);
  // ... and not asked again.
  driver_body = [](ResDialogDriver& d) { d.Click("startGameButton"); };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_EQ(alert_calls, 2);
}

// The game's own terms in the resources folder.
void UseTheGamesTerms(const testsupport::TempDir& resources) {
  ASSERT_TRUE(testsupport::FileExists(QUOBE_GAME_TERMS_FILE)) << QUOBE_GAME_TERMS_FILE;
  testsupport::WriteFile(resources.File("LicenseWebDaro.txt"), testsupport::ReadFile(QUOBE_GAME_TERMS_FILE));
}

// The text is laid out by the alert, which wraps it to its own width: a
// line break inside a paragraph of the file would break the line a second
// time ("you accept" / "accept").
TEST_F(ResolutionDialogTest, TheGamesTermsAreWholeParagraphs) {
  UseTheGamesTerms(resources);
  std::string text;
  alert_body = [&](GtkDialog* dialog) {
    text = MessageText(dialog, "secondary-text");
    gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_CANCEL);
  };
  EXPECT_EQ(ResolutionDoDialog(), -1);
  ASSERT_EQ(alert_calls, 1);
  std::vector<std::string> paragraphs;
  // Cuts the text at blank lines. The last paragraph ends at the end of the text, and its closing
  // line break is dropped so that it does not count as a break inside. Stepping on by 2 skips the
  // two line breaks.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\n\n", start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    while (!paragraph.empty() && paragraph.back() == '\n') paragraph.pop_back();
    if (!paragraph.empty()) paragraphs.push_back(paragraph);
    start = end + 2;
  }
  ASSERT_GE(paragraphs.size(), 8u) << text;
  EXPECT_EQ(paragraphs.front(), "QUOBE! - TERMS OF USE");
  for (const std::string& paragraph : paragraphs) EXPECT_EQ(paragraph.find('\n'), std::string::npos) << paragraph;
  EXPECT_TRUE(Has(text, "By pressing \"I Agree\" you accept them;")) << text;
}

// Run on an 800 x 600 display of its own (a second registration of this
// program): the terms are taller than the screen, so they scroll, and the
// whole alert with its buttons stays on it.
TEST_F(ResolutionDialogTest, SmallScreenTheTermsScrollAndTheButtonsStayOnIt) {
  using alertlayout::OnTheScreen;
  // A display may have no primary monitor set; the first monitor is then taken.
  GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
  if (!monitor) monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
  ASSERT_NE(monitor, nullptr);
  GdkRectangle screen;
  gdk_monitor_get_geometry(monitor, &screen);
  // On a display of another size the test stops here, since its limits below are for 800 x 600.
  ASSERT_EQ(screen.width, 800) << "this test runs on an 800 x 600 display";
  ASSERT_EQ(screen.height, 600) << "this test runs on an 800 x 600 display";
  UseTheGamesTerms(resources);
  alertlayout::AlertLayout terms;
  // Measured from inside the alert, before the answer closes it.
  alert_body = [&](GtkDialog* dialog) {
    terms = alertlayout::Measure(dialog);
    gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_OK);
  };
  driver_body = [](ResDialogDriver& d) { d.CloseWindow(); };
  EXPECT_EQ(ResolutionDoDialog(), -1);
  ASSERT_EQ(alert_calls, 1);
  for (const GdkRectangle& r : {terms.window, terms.ok, terms.cancel})
    EXPECT_TRUE(OnTheScreen(r, 800, 600)) << r.x << ", " << r.y << " " << r.width << " x " << r.height;
  // More text than the part on show means that it scrolls; the next check keeps that part from
  // shrinking to almost nothing.
  EXPECT_GT(terms.text_height, terms.text_shown) << "the text scrolls";
  EXPECT_GT(terms.text_shown, 100);
  // Agreed: the alert answered from the small screen counts.
  EXPECT_EQ(Saved().agreement_pending[0], 0);
}

TEST_F(ResolutionDialogTest, AnAgreementInLatin1IsShownAsItsCharacters) {
  // A lone E9 byte followed by a space is not valid UTF-8, so the file is read as Latin-1 and the
  // letter arrives as the two bytes C3 A9. Text that is UTF-8 already, as in the agreement test
  // above, stays as it is.
  testsupport::WriteFile(resources.File("LicenseWebDaro.txt"), "Caf\xe9 au lait");
  std::string alert_text;
  alert_body = [&](GtkDialog* dialog) {
    alert_text = MessageText(dialog, "secondary-text");
    gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_CANCEL);
  };
  EXPECT_EQ(ResolutionDoDialog(), -1);
  EXPECT_EQ(alert_text, "Caf\xc3\xa9 au lait");
}

TEST_F(ResolutionDialogTest, LinksCloseTheDialogAndOpenTheirAddress) {
  SaveRecord(1280, 1024, 60);
  struct Case {
    const char* button;
    const char* url;
  } cases[] = {{"homePageButton", "https://example.com/home"}, {"forumsButton", "https://example.com/forum"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    opened_urls.clear();
    driver_body = [&](ResDialogDriver& d) { d.Click(c.button); };
    EXPECT_EQ(ResolutionDoDialog(), -1);
    EXPECT_EQ(opened_urls, std::vector<std::string>{c.url});
  }
  // Without a link callback the buttons do nothing.
  ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "LicenseWebDaro.txt",
                        "Resolution", "QuobeDaroText.png", nullptr, nullptr, 1, 2);
  opened_urls.clear();
  driver_body = [](ResDialogDriver& d) {
    d.Click("homePageButton");
    // Lets waiting events run first, so that a dialog about to close would be gone before the next
    // line looks.
    d.Pump();
    EXPECT_TRUE(gtk_widget_get_visible(d.Window()));
    d.Click("startGameButton");
  };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_TRUE(opened_urls.empty());
}

TEST_F(ResolutionDialogTest, ClosingTheWindowEndsWithoutSaving) {
  driver_body = [](ResDialogDriver& d) {
    d.Select("soundListPopupButton", 0);
    d.CloseWindow();
  };
  EXPECT_EQ(ResolutionDoDialog(), -1);
  EXPECT_EQ(driver_calls, 1);
  // SetUp removed the record and this test saves none, so a file here would have been written by
  // the dialog. The sound choice reached at most the settings in memory.
  EXPECT_FALSE(testsupport::FileExists(path));
  EXPECT_EQ(ResolutionDialogHandlerCallsForTests("windowWillClose"), 1);
}

TEST_F(ResolutionDialogTest, AMissingInterfaceFileMeansNoWindow) {
  ASSERT_EQ(unlink(resources.File("Resolution.ui").c_str()), 0);
  // 0 is the third result, beside 1 for Start and -1 for an end without it: the dialog could not
  // be made.
  EXPECT_EQ(ResolutionDoDialog(), 0);
  EXPECT_TRUE(LogHas("No window.")) << LogText();
  EXPECT_EQ(driver_calls, 0);
  EXPECT_EQ(r_res_modes, nullptr);
  // An interface file without the window: the same.
  testsupport::WriteFile(resources.File("Resolution.ui"), "<interface><object class=\"GtkLabel\" id=\"x\"/></interface>");
  // Drops the messages of the first run, which would otherwise satisfy the check below.
  DebugResetForTests();
  EXPECT_EQ(ResolutionDoDialog(), 0);
  EXPECT_TRUE(LogHas("No window.")) << LogText();
}

TEST_F(ResolutionDialogTest, WithoutDisplayModesTheDialogStillOpens) {
  fake_modes.clear();
  driver_body = [](ResDialogDriver& d) {
    // The mode list gets a line of text in place of modes, so entry 0 stands for no mode at all.
    EXPECT_EQ(d.Items("modeListPopupButton"), std::vector<std::string>{"No Resolution Modes"});
    EXPECT_FALSE(d.Sensitive("freqListPopupButton"));
    EXPECT_TRUE(d.Items("freqListPopupButton").empty());
    // Choosing that entry must do no harm, as there is no mode behind it to store.
    d.Select("modeListPopupButton", 0);
    d.Click("startGameButton");
  };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_TRUE(LogHas("Could not get any resolution modes")) << LogText();
  // The full-screen mode check reports the modes as not set up.
  EXPECT_TRUE(LogHas("( EngResModes::GetClosestFullScreenModeToMode )    Not setup.")) << LogText();
  EXPECT_TRUE(LogHas("Internal Error")) << LogText();
}

TEST_F(ResolutionDialogTest, TextsReachGtkAsUtf8AndTheAntiAliasingNoteIsShown) {
  // The label is given in Latin-1, with E9 for an accented e. GTK must be handed C3 A9, while the
  // driver's Text turns what it reads back into Latin-1.
  SetupLikeTheGame("Musique \xe9t\xe9");
  std::string note_title, note_text;
  alert_body = [&](GtkDialog* dialog) {
    note_title = MessageText(dialog, "text");
    note_text = MessageText(dialog, "secondary-text");
    gtk_dialog_response(dialog, ENG_ALERT_RESPONSE_OK);
  };
  driver_body = [&](ResDialogDriver& d) {
    GtkWidget* label = d.Widget("cardTexLabel");
    ASSERT_TRUE(label);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "Musique \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(d.Text("cardTexLabel"), "Musique \xe9t\xe9");
    d.Click("aaInfoButton");
    // The note may open some time after the click, so events are run until the alert is counted,
    // with at most 200 x 5 ms = 1 second of sleep. Pressing Start at once could end the dialog
    // before the note is shown.
    for (int i = 0; i < 200 && alert_calls == 0; i++) {
      d.Pump();
      g_usleep(5000);
    }
    d.Click("startGameButton");
  };
  EXPECT_EQ(ResolutionDoDialog(), 1);
  EXPECT_EQ(alert_calls, 1);
  EXPECT_EQ(note_title, "Anti-Aliasing");
  EXPECT_TRUE(Has(note_text, "recommenced toturn this on")) << note_text;
}

TEST_F(ResolutionDialogTest, ControlHelpersReadTextsBackWithinTheBuffer) {
  GtkWidget* combo = gtk_combo_box_text_new();
  // A new widget has a floating reference. Sinking it makes the test the owner, and the unref
  // further down then frees the widget.
  g_object_ref_sink(combo);
  EngGuiAddStringToMenu_LINUX(combo, "Caf\xe9");
  EngGuiAddStringToMenu_LINUX(combo, "1280 x 1024 x 32");
  EngGuiAddStringToMenu_LINUX(combo, nullptr);
  EXPECT_EQ(EngGuiGetMenuCount_LINUX(combo), 2);
  char buffer[8];
  memset(buffer, 'x', sizeof(buffer));
  // Size 5 leaves room for four characters and the closing zero, so "1280 x 1024 x 32" is cut to
  // "1280".
  EngGuiGetMenuItemString_LINUX(combo, 1, buffer, 5);
  EXPECT_STREQ(buffer, "1280");
  EXPECT_EQ(buffer[5], 'x') << "nothing written past the given size";
  EngGuiGetMenuItemString_LINUX(combo, 0, buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "Caf\xe9");
  // An index past the end empties the buffer, so the text of the call before does not stay in it.
  EngGuiGetMenuItemString_LINUX(combo, 7, buffer, sizeof(buffer));
  EXPECT_STREQ(buffer, "");
  // There is no entry 9, and asking for it leaves nothing selected, which reads as -1.
  EngGuiSetPopupControlCurrentSelection_LINUX(combo, 9);
  EXPECT_EQ(EngGuiGetPopupControlCurrentSelection_LINUX(combo), -1);
  EngGuiSetPopupControlCurrentSelection_LINUX(combo, 1);
  EXPECT_EQ(EngGuiGetPopupControlCurrentSelection_LINUX(combo), 1);
  EngGuiResetMenu_LINUX(combo);
  EXPECT_EQ(EngGuiGetMenuCount_LINUX(combo), 0);
  g_object_unref(combo);

  DebugResetForTests();
  EXPECT_EQ(EngGuiGetPopupControlCurrentSelection_LINUX(nullptr), -1);
  EXPECT_EQ(EngGuiEnableControl_LINUX(nullptr, 1), 0);
  EXPECT_TRUE(LogHas("No control."));
  GtkWidget* image = gtk_image_new();
  g_object_ref_sink(image);
  // Three ways to fail, each with a message of its own: no such file, a file that is not a picture
  // and an empty name. The call with the real picture then shows that the widget still works after
  // them.
  EXPECT_EQ(EngGuiSetHiViewControlsPicture_LINUX(image, "Missing.png", nullptr), 0);
  EXPECT_TRUE(LogHas("File does not exist: [Missing.png]"));
  testsupport::WriteFile(resources.File("Broken.png"), "not a picture");
  EXPECT_EQ(EngGuiSetHiViewControlsPicture_LINUX(image, "Broken.png", nullptr), 0);
  EXPECT_TRUE(LogHas("Could not load image: Broken.png"));
  EXPECT_EQ(EngGuiSetHiViewControlsPicture_LINUX(image, "", nullptr), 0);
  EXPECT_TRUE(LogHas("No filename."));
  EXPECT_EQ(EngGuiSetHiViewControlsPicture_LINUX(image, "QuobeDaroText.png", nullptr), 1);
  g_object_unref(image);
}

}  // namespace
