// The display-mode list from given mode sources: de-duplication, depths,
// rate limits and order, the windowed mode, the closest mode and the
// windowed details, and the refusals of an empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngResModes.h"
#include "TestLog.h"
#include "TestSupport.h"

using testsupport::LogHas;

namespace {

// The display is replaced by three plain functions that answer from the variables here, so a test
// fills in the offered modes before it builds its EngResModes object. The fixture installs the
// functions as the mode source and removes them after each test. Closest also records the request
// it received, so a test can check both the question and the answer. SetUp restores only the mode
// list and the current-mode flag; a changed source_current carries over into later tests.
std::vector<EngResModeRaw> source_modes;
EngResModeRaw source_current = {1920, 1080, 32, 60};
bool source_has_current = true;
EngResModeRaw last_wanted;

// Returns how many modes are offered, which can be more than the max entries written, so a reader
// of out has to bound its loop by max as well.
int List(EngResModeRaw* out, int max) {
  int n = static_cast<int>(source_modes.size());
  for (int i = 0; i < n && i < max; i++) out[i] = source_modes[static_cast<size_t>(i)];
  return n;
}
char Current(EngResModeRaw* out) {
  if (!source_has_current) return 0;
  *out = source_current;
  return 1;
}
// The answer ignores the request, so 1024 x 768 at 70 Hz in a result shows that it came from the
// source.
char Closest(const EngResModeRaw* wanted, EngResModeRaw* out) {
  last_wanted = *wanted;
  *out = EngResModeRaw{1024, 768, 32, 70};
  return 1;
}

class ResModes : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    // GetModesAvailable refuses to work while the type is ENG_DEVICE_TYPE_NONE, so this has to
    // come before a test builds its object.
    eng_main_device_type = ENG_DEVICE_TYPE_GL;
    source_modes.clear();
    source_has_current = true;
    EngResModesSource s = {List, Current, Closest};
    EngResModesSetSource(&s);
  }
  void TearDown() override { EngResModesSetSource(nullptr); }
  // Rates follow the depth in stored order, as in "1280x1024x32 60 60 75"; a mode without rates
  // ends at its depth.
  static std::string Describe(const EngResMode* m) {
    std::string s = std::to_string(m->width) + "x" + std::to_string(m->height) + "x" + std::to_string(m->bits_per_pixel);
    for (int i = 0; i < m->refresh_rate_count; i++) s += " " + std::to_string(m->refresh_rates[i]);
    return s;
  }
  static std::vector<std::string> All(EngResModes& modes) {
    std::vector<std::string> out;
    for (int i = 0; i < modes.GetNumModes(); i++) out.push_back(Describe(modes.GetMode(i)));
    return out;
  }
  testsupport::TempDir dir;
};

TEST_F(ResModes, ListIsDeduplicatedFilteredAndSorted) {
  // Eight entries give five modes: the 8-bit one is dropped and the three for 1280x1024x32 merge
  // into one.
  source_modes = {{1280, 1024, 32, 75}, {800, 600, 16, 60}, {1280, 1024, 32, 60}, {640, 480, 8, 60},
                  {1280, 1024, 32, 60}, {1024, 768, 32, 0},  {800, 600, 32, 85}, {1024, 600, 32, 60}};
  EngResModes modes;
  ASSERT_EQ(modes.IsSetup(), 1);
  // 8-bit modes never appear; 16 bits first, then by width and height;
  // 60 Hz offered twice is listed twice; a rate of 0 is kept.
  const std::vector<std::string> expected = {"800x600x16 60", "800x600x32 85", "1024x600x32 60", "1024x768x32 0",
                                             "1280x1024x32 60 60 75"};
  EXPECT_EQ(All(modes), expected);
  EXPECT_EQ(Describe(modes.GetWindowedMode()), "1920x1080x32 60");
  // With five modes the last valid index is 4.
  EXPECT_EQ(modes.GetMode(5), nullptr);
  EXPECT_TRUE(LogHas("Bad mode num 5 (5)."));
  EXPECT_EQ(modes.GetMode(-1), nullptr);
}

TEST_F(ResModes, AtMostNineteenRatesInTheDisplaysOrderThenSorted) {
  // Offers 100 down to 76 Hz. Sorting before the cut would keep 76 to 94 instead of 82 to 100.
  for (int i = 0; i < 25; i++) source_modes.push_back({1024, 768, 32, 100 - i});
  EngResModes modes;
  ASSERT_EQ(modes.GetNumModes(), 1);
  const EngResMode* m = modes.GetMode(0);
  ASSERT_EQ(m->refresh_rate_count, 19);
  EXPECT_EQ(m->refresh_rates[0], 82);  // the first 19 offered: 100 down to 82
  EXPECT_EQ(m->refresh_rates[18], 100);
}

TEST_F(ResModes, EachDepthInOrderOfWidthThenHeight) {
  // 1280x720 comes in three depths, and each is a mode of its own because depth is compared before
  // size.
  source_modes = {{1280, 1024, 32, 60}, {1280, 800, 16, 60},  {640, 480, 32, 60},  {1280, 720, 16, 60},
                  {800, 600, 16, 60},   {1280, 720, 32, 60},  {640, 480, 16, 60},  {1280, 720, 24, 60},
                  {800, 600, 15, 60}};
  EngResModes modes;
  // 15 bits are too few; 24 sorts between 16 and 32.
  const std::vector<std::string> expected = {"640x480x16 60",   "800x600x16 60",   "1280x720x16 60",
                                             "1280x800x16 60",  "1280x720x24 60",  "640x480x32 60",
                                             "1280x720x32 60",  "1280x1024x32 60"};
  EXPECT_EQ(All(modes), expected);
}

TEST_F(ResModes, AtMost512ModesTheFirstOnesOffered) {
  // Widths run from 2000 down to 1401; the first 512 end at 2000 - 511 = 1489, which sorts to the
  // front.
  for (int i = 0; i < 600; i++) source_modes.push_back({2000 - i, 1000, 32, 60});
  // A further rate for a listed mode still counts once the list is full.
  source_modes.push_back({2000, 1000, 32, 75});
  EngResModes modes;
  ASSERT_EQ(modes.GetNumModes(), 512);
  EXPECT_EQ(Describe(modes.GetMode(0)), "1489x1000x32 60");
  EXPECT_EQ(Describe(modes.GetMode(511)), "2000x1000x32 60 75");
}

// Both sides differ from source_current, so a result of 1680 x 1020 can only come from here.
char FakeDesktop(int* x, int* y, int* width, int* height, char visible_only, char current_screen) {
  if (!visible_only || !current_screen) return 0;  // windows get the usable area of their screen
  if (x) *x = 0;
  if (y) *y = 0;
  if (width) *width = 1680;
  if (height) *height = 1020;
  return 1;
}

TEST_F(ResModes, WindowedDetailsTakeTheUsableAreaOfTheWindowsScreen) {
  source_modes = {{1024, 768, 32, 60}};
  source_current = {1920, 1080, 32, 60};
  EngResModes modes;
  int w = 0, h = 0, bits = 0, refresh = -1;
  // Without a desktop query the display's own mode stands, never a zero size.
  EXPECT_EQ(modes.GetWindowedModeDetails(&w, &h, &bits, &refresh), 1);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  EXPECT_EQ(bits, 32);
  EXPECT_EQ(refresh, 60);
  // Set after the object was built, which shows that the desktop is queried on each call and not
  // kept from construction.
  EngMiscSetDesktopDimensionsFunc(FakeDesktop);
  EXPECT_EQ(modes.GetWindowedModeDetails(&w, &h, nullptr, nullptr), 1);
  // TearDown doesn't clear this function, so leaving it set would change the windowed size in
  // later tests.
  EngMiscSetDesktopDimensionsFunc(nullptr);
  EXPECT_EQ(w, 1680);
  EXPECT_EQ(h, 1020);
}

TEST_F(ResModes, WindowedModeWithoutTheCurrentModeIsTheDefault) {
  source_modes = {{1024, 768, 32, 60}};
  source_has_current = false;
  EngResModes modes;
  // The default mode has no refresh rate, which is why the details below report 0.
  EXPECT_EQ(Describe(modes.GetWindowedMode()), "1024x768x32");
  int bits = 0, refresh = -1;
  EXPECT_EQ(modes.GetWindowedModeDetails(nullptr, nullptr, &bits, &refresh), 1);
  EXPECT_EQ(bits, 32);
  EXPECT_EQ(refresh, 0);  // not exactly one rate
}

TEST_F(ResModes, ClosestModeComesFromTheDisplayWithItsOwnRate) {
  source_modes = {{1024, 768, 32, 70}, {1280, 1024, 32, 60}};
  EngResModes modes;
  int w = 1000, h = 700, bits = 32, refresh = 75;
  // The arguments are both request and result: 75 Hz goes out as the wanted rate and 70 comes
  // back.
  EXPECT_EQ(modes.GetClosestFullScreenModeToMode(&w, &h, &bits, &refresh), 1);
  EXPECT_EQ(last_wanted.refresh_rate, 75);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  EXPECT_EQ(refresh, 70);
  // A null rate pointer is passed on as a wanted rate of 0.
  EXPECT_EQ(modes.GetClosestFullScreenModeToMode(&w, &h, &bits, nullptr), 1);
  EXPECT_EQ(last_wanted.refresh_rate, 0);
  EXPECT_EQ(modes.GetClosestFullScreenModeToMode_GL(nullptr, &h, &bits, nullptr), 0);
  EXPECT_TRUE(LogHas("Invalid Parameters"));
}

TEST_F(ResModes, EnsureWindowedModeCutsToTheDisplay) {
  source_modes = {{1024, 768, 32, 60}};
  source_current = {1920, 1080, 32, 60};
  EngResModes modes;
  // Only the width exceeds the display and is cut; the height stays at 500, while depth and rate
  // are replaced by the display's own.
  int w = 4000, h = 500, bits = 16, refresh = 75;
  EXPECT_EQ(modes.EnsureWindowedModeOk(&w, &h, &bits, &refresh), 1);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 500);
  EXPECT_EQ(bits, 32);
  EXPECT_EQ(refresh, 60);
}

TEST_F(ResModes, NoModesLeavesTheObjectNotSetUp) {
  // The source does offer a mode here, but the depth filter removes it; further down the source
  // itself is empty.
  source_modes = {{640, 480, 8, 60}};
  EngResModes modes;
  EXPECT_EQ(modes.IsSetup(), 0);
  EXPECT_EQ(modes.GetNumModes(), 0);
  EXPECT_TRUE(LogHas("Not setup."));
  EXPECT_EQ(modes.GetWindowedMode(), nullptr);
  source_modes.clear();
  EXPECT_EQ(modes.GetModesAvailable(), 0);
  EXPECT_TRUE(LogHas("No modes [0]"));
  eng_main_device_type = ENG_DEVICE_TYPE_NONE;
  EXPECT_EQ(modes.GetModesAvailable(), 0);
  EXPECT_TRUE(LogHas("Device type not set"));
  eng_main_device_type = ENG_DEVICE_TYPE_GL;
}

TEST_F(ResModes, AntiAliasingEntries) {
  source_modes = {{1024, 768, 32, 60}};
  EngResModes modes;
  EXPECT_EQ(modes.GetNumAAEntriesForWindowedMode_GL(), 4);
  EXPECT_EQ(modes.GetNumAAEntriesForFullscreenMode_GL(0), 4);
  EXPECT_EQ(modes.GetNumAAEntriesForFullscreenMode_GL(3), 0);
  EXPECT_TRUE(LogHas("Invalid Mode Number 3"));
  EXPECT_STREQ(modes.GetAAEntryForWindowedModeAsString_GL(2), "Medium [4x4]");
  EXPECT_STREQ(modes.GetAAEntryForFullscreenModeAsString_GL(0, 3), "High [8x8]");
  EXPECT_STREQ(modes.GetAAEntryForWindowedModeAsString_GL(4), "???");
  // A bad mode number gives an empty string, unlike a bad entry number.
  EXPECT_STREQ(modes.GetAAEntryForFullscreenModeAsString_GL(9, 0), "");
}

}  // namespace
