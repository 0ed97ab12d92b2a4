// Place tones: a value 0..100 as a tone (a, b) and a pitch, and the tones'
// files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "EngMisc.h"
#include "ProgressSounds.h"
#include "TestLog.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

// Feeds values and top flags to ProgressGetNumbersFromRangeOfZeroToOneHundred and checks the tone,
// pitch and log line that come back, then asks ProgressSoundsGetFilename for the files of tones.
// The fixture adds nothing to OwnLogTest; the tests read its log to tell a refused value from a
// silent miss.
class PlaceTones : public testsupport::OwnLogTest {};

TEST_F(PlaceTones, ValuesToTonesAndPitches) {
  struct Case {
    int value;
    char top;
    char ok;
    int a, b;
    float pitch;
    const char* message;  // logged for a refused value
  };
  // The value is cut into steps of five, and four steps make one a: 42 is step 8 with 2 over, so
  // 2:0, and the pitch is 0.7 + 2 * 0.075 = 0.85. With top set, 4:3 is kept for 100, so 99 drops
  // to 4:2.
  const Case cases[] = {
      {100, 1, 1, 4, 3, 1.0f, nullptr},
      {99, 1, 1, 4, 2, 1.0f, nullptr},
      {99, 0, 1, 4, 3, 1.0f, nullptr},
      {95, 1, 1, 4, 2, 0.7f, nullptr},
      {85, 1, 1, 4, 1, 0.7f, nullptr},
      {85, 0, 1, 4, 1, 0.7f, nullptr},
      {80, 0, 1, 4, 0, 0.7f, nullptr},
      {80, 1, 1, 4, 0, 0.7f, nullptr},
      {79, 1, 1, 3, 3, 1.0f, nullptr},
      {42, 0, 1, 2, 0, 0.85f, nullptr},
      {0, 0, 1, 0, 0, 0.7f, nullptr},
      {-1, 0, 1, 0, 0, 0.625f, nullptr},
      {-5, 0, 1, 0, -1, 0.7f, nullptr},  // no such tone: it plays nothing
      {-19, 0, 1, 0, -3, 0.4f, nullptr},
      {-20, 0, 0, 0, 0, 1.0f, "Bad value [-20=>-4=>-1:0]"},
      {100, 0, 0, 0, 0, 1.0f, "Bad value [100=>20=>5:0]"},
      {101, 1, 0, 0, 0, 1.0f, "Bad value [101=>20=>5:0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.top ? " top" : ""));
    ResetLog();
    // The outputs start at 9, a value no case expects, so an output left unwritten fails.
    EngInt8 a = 9, b = 9;
    float pitch = 9;
    EXPECT_EQ(ProgressGetNumbersFromRangeOfZeroToOneHundred(c.value, &a, &b, &pitch, c.top), c.ok);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_NEAR(pitch, c.pitch, 1e-6);
    if (c.message) {
      EXPECT_TRUE(LogHas(c.message)) << LogText();
    } else {
      EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
    }
  }
  EXPECT_EQ(ProgressGetNumbersFromRangeOfZeroToOneHundred(50, nullptr, nullptr, nullptr, 0), 1);
}

TEST_F(PlaceTones, FilesOfTheTonesThatExist) {
  testsupport::TempDir dir;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  // The name is looked up relative to the working folder, so the test moves into its own folder
  // and goes back at the end.
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  testsupport::WriteFile(dir.File("Progress13.wav"), "");
  char* name = ProgressSoundsGetFilename(1, 3);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "Progress13.wav");
  EngFree(name, 1, "test");
  EXPECT_EQ(ProgressSoundsGetFilename(1, 2), nullptr) << "no such file";
  EXPECT_EQ(DebugGetNumMessages(), 0) << "a missing tone is silent";
  // One step outside each range: a runs 0 to 4, b 0 to 3.
  for (auto pair : {std::pair<int, int>{5, 0}, {0, 4}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(ProgressSoundsGetFilename(static_cast<EngInt8>(pair.first), static_cast<EngInt8>(pair.second)), nullptr);
    EXPECT_TRUE(LogHas("Bad value [" + std::to_string(pair.first) + ":" + std::to_string(pair.second) + "]"))
        << LogText();
  }
  ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
