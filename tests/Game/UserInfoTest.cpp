// The player's options: the record's layout as bytes and the default of
// every option, and the start-up that sets them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "GameSeams.h"
#include "TestLog.h"
#include "UserInfo.h"

namespace {

// One expected value: the little-endian bytes of `value` (of `size` bytes)
// at `offset` of the options block.
struct Expected {
  const char* field;
  size_t offset;
  int size;
  int64_t value;
};

// Every option with a non-zero default, at its offset in the block. Every
// other byte of the block must be zero.
const Expected kDefaults[] = {
    {"version", 0, 4, 2200},
    {"difficulty[0]", 6, 1, 1},
    {"difficulty[1]", 7, 1, 1},
    {"difficulty[2]", 8, 1, 1},
    {"speed[0]", 14, 1, 2},
    {"speed[1]", 15, 1, 2},
    {"speed[2]", 16, 1, 2},
    {"speed[3]", 17, 1, 2},
    {"game_effects", 37, 1, 3},
    {"menu_effects", 38, 1, 3},
    {"sensitivity", 40, 1, 4},
    {"sound_volume", 44, 1, 7},
    {"menu_music_volume", 46, 1, 7},
    {"game_over_music_volume", 52, 1, 7},
    {"auto_submit", 194777, 1, -1},
    {"online_scores", 194778, 1, 1},
    {"scores_range", 194779, 1, 1},
};

int64_t ValueAt(const std::vector<uint8_t>& bytes, size_t offset, int size) {
  uint64_t v = 0;
  for (int i = size - 1; i >= 0; i--) v = (v << 8) | bytes[offset + i];
  // Sign-extend from the field's width.
  int shift = 64 - 8 * size;
  return static_cast<int64_t>(v << shift) >> shift;
}

std::vector<uint8_t> BytesOf(const UserOptions& block) {
  std::vector<uint8_t> bytes(sizeof(block));
  memcpy(bytes.data(), &block, sizeof(block));
  return bytes;
}

// Checks the defaults as bytes: the table's values, zero everywhere else.
void ExpectDefaultBytes(const UserOptions& block) {
  std::vector<uint8_t> bytes = BytesOf(block);
  ASSERT_EQ(bytes.size(), 195012u);
  std::vector<bool> named(bytes.size(), false);
  for (const Expected& e : kDefaults) {
    EXPECT_EQ(ValueAt(bytes, e.offset, e.size), e.value) << e.field;
    for (int i = 0; i < e.size; i++) named[e.offset + i] = true;
  }
  size_t stray = 0;
  for (size_t i = 0; i < bytes.size(); i++)
    if (!named[i] && bytes[i] != 0) stray++;
  EXPECT_EQ(stray, 0u) << "bytes outside the defaults must be zero";
}

TEST(UserInfo, DefaultsAreWrittenAtTheirOffsetsOverAnyOldContent) {
  // From the program's start.
  ExpectDefaultBytes(options);
  static UserOptions block;
  memset(&block, 0xA5, sizeof(block));
  UserInfoSetDefaultOptions(&block);
  ExpectDefaultBytes(block);
  // Through the field names the other parts use.
  EXPECT_EQ(block.sensitivity, 4);
  EXPECT_EQ(block.auto_submit, -1);
  EXPECT_EQ(block.scores[3][9].count, 0);
  EXPECT_EQ(block.my_puzzle_name[0], 0);
}

TEST(UserInfo, RecordOffsetsAndSizes) {
  // Sizes and offsets the player file and the score tables rely on (the
  // header checks every field at compile time; these are the ones the
  // stored files and tables are read by).
  EXPECT_EQ(offsetof(UserOptions, scores), 56u);
  EXPECT_EQ(offsetof(UserOptions, always_load), 194880u);
  EXPECT_EQ(offsetof(UserOptions, strategic_start_level), 194946u);
  EXPECT_EQ(sizeof(UserOptions), 195012u);
  EXPECT_EQ(sizeof(UserInfo), 195164u);
  EXPECT_EQ(sizeof(GameScores), 4868u);
  EXPECT_EQ(sizeof(HighScore), 48u);
  // Table of type t and difficulty d at 56 + (10 t + d) x 4,868.
  static UserOptions block;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(&block);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&block.scores[2][3]) - base, 56 + 23 * 4868);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&block.scores[3][9].online_minimum) - base,
            56 + 39 * 4868 + 4864);
}

TEST(UserInfo, NullBlockIsRefused) {
  DebugResetForTests();
  UserInfoSetDefaultOptions(nullptr);
  EXPECT_TRUE(testsupport::LogHas("Bad parameters.")) << testsupport::LogText();
}

int take_over_calls = 0;
void CountTakeOver() {
  // The last player's options are taken over after the defaults are set.
  EXPECT_EQ(options.version, 2200u);
  take_over_calls++;
}

TEST(UserInfo, DefaultsForARecordAndAtStartUp) {
  static UserInfo record;
  memset(&record, 0x33, sizeof(record));
  memset(&options, 0x77, sizeof(options));
  UserInfoSetDefaultOptionsCB(nullptr, &record);
  EXPECT_EQ(record.load_count, 0u);
  ExpectDefaultBytes(record.options);
  ExpectDefaultBytes(options);
  EXPECT_EQ(record.name[0], 0x33) << "the identity stays";

  memset(&options, 0x77, sizeof(options));
  GameSeamsResetAll();
  game_seams.UserInfoTakeOverLastPlayersOptions = CountTakeOver;
  UserInfoGameBeingInitialised();
  EXPECT_EQ(take_over_calls, 1);
  ExpectDefaultBytes(options);
  GameSeamsResetAll();
}

}  // namespace
