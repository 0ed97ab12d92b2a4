// Platform letters without a display: which letters are valid, their atlas
// cells, this build's letter, and drawing without an atlas.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EngMath.h"
#include "Platform.h"
#include "TestLog.h"

using testsupport::LogCount;
using testsupport::LogHas;
using testsupport::LogText;

namespace {

// The message counts below start from zero, so every test here relies on the base fixture giving
// it an empty log.
class PlatformLetters : public testsupport::OwnLogTest {};

TEST_F(PlatformLetters, ExactlyTheTwelveLettersAreValid) {
  const std::set<char> valid = {'M', 'm', 'W', 'I', 'P', 'A', 'L', 'R', 'F', 'r', 'B', 'b'};
  // The counter is an int because a signed char cannot hold 128, so the loop would never end.
  // Negative codes are covered too.
  for (int c = -128; c < 128; c++) {
    char letter = static_cast<char>(c);
    EXPECT_EQ(PlatformIsPlatformValid(letter, 0), valid.count(letter) ? 1 : 0) << "letter code " << c;
  }
  EXPECT_EQ(DebugGetNumMessages(), 0) << "no complaint was asked for:\n" << LogText();
}

TEST_F(PlatformLetters, ARefusalIsLoggedOnlyWhenAsked) {
  EXPECT_EQ(PlatformIsPlatformValid('C', 0), 0);
  EXPECT_FALSE(LogHas("Invalid platform"));
  EXPECT_EQ(PlatformIsPlatformValid('C', 1), 0);
  // The message prints the letter's character code as a number: 'C' is 67.
  EXPECT_TRUE(LogHas("Invalid platform '67'.")) << LogText();
  EXPECT_EQ(PlatformIsPlatformValid('S', 1), 0) << "'S' has an icon but is no platform";
  EXPECT_TRUE(LogHas("Invalid platform '83'."));
  EXPECT_EQ(PlatformIsPlatformValid('L', 1), 1);
  // Only the refused 'C' and 'S' calls that passed 1 count; the silent 'C' call and the valid 'L'
  // add nothing.
  EXPECT_EQ(LogCount("Invalid platform"), 2);
}

TEST_F(PlatformLetters, ThisBuildIsLinux) {
  EXPECT_EQ(PlatformGetCurrentPlatform(0), 'L');
  EXPECT_EQ(PlatformGetCurrentPlatform('M'), 'L') << "the argument is not used";
  EXPECT_EQ(PlatformIsPlatformValid(PlatformGetCurrentPlatform(0), 1), 1);
  EXPECT_STREQ(PlatformGetPlatformName('L'), "Linux");
  EXPECT_STREQ(PlatformGetPlatformName('m'), "Mac");
  EXPECT_EQ(PlatformGetPlatformName('S'), nullptr);
  EXPECT_EQ(PlatformGetPlatformName('X'), nullptr);
}

TEST_F(PlatformLetters, AtlasCells) {
  struct Case {
    char letter;
    int column, row;
  };
  // Column comes before row. 'M' and 'm' share cell 0, 0, so thirteen letters fill twelve cells.
  const Case cases[] = {{'M', 0, 0}, {'m', 0, 0}, {'W', 1, 0}, {'I', 2, 0}, {'P', 3, 0}, {'A', 0, 1}, {'L', 1, 1},
                        {'R', 2, 1}, {'S', 3, 1}, {'F', 0, 2}, {'r', 1, 2}, {'B', 2, 2}, {'b', 3, 2}};
  for (const Case& c : cases) {
    // Reset for each letter, so a call that returns 1 without writing cannot pass on the previous
    // letter's cell.
    int column = -1, row = -1;
    ASSERT_EQ(PlatformGetIconCell(c.letter, &column, &row), 1) << c.letter;
    EXPECT_EQ(column, c.column) << c.letter;
    EXPECT_EQ(row, c.row) << c.letter;
  }
  // 7 lies outside the columns 0 to 3 and rows 0 to 2 used above, so a stray write would show.
  int column = 7, row = 7;
  for (char letter : {'X', 'C', 'l', '\0', ' '}) {
    EXPECT_EQ(PlatformGetIconCell(letter, &column, &row), 0) << letter;
  }
  EXPECT_EQ(column, 7) << "untouched for a letter without an icon";
  EXPECT_EQ(row, 7);
}

TEST_F(PlatformLetters, WithoutAnAtlasNothingIsDrawnAndNothingLogged) {
  // Without this, messages used up by an earlier test could keep 'X' quiet and hide a missing
  // atlas check.
  PlatformResetUnknownMessagesForTests();
  Dimension rect = {10, 10, 20, 20};
  for (int i = 0; i < 30; i++) PlatformDrawIcon('X', &rect, 1.0f);
  PlatformDrawIcon('L', &rect, 0.5f);
  PlatformDrawIcon('L', nullptr, 1.0f);
  EXPECT_EQ(DebugGetNumMessages(), 0) << LogText();
  // Destroying must be harmless even though no graphics were created in this test.
  PlatformDestroyGraphics();
  EXPECT_EQ(DebugGetNumMessages(), 0) << "nothing to release";
}

TEST_F(PlatformLetters, ANoDeviceLoadFailsWithItsMessage) {
  // No graphics device here: the atlas cannot be made.
  EXPECT_EQ(PlatformCreateGraphics(), 0);
  // The load must both return 0 and leave its reason in the log.
  EXPECT_TRUE(LogHas("Could not create texture")) << LogText();
}

}  // namespace
