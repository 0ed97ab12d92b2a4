// The player-profile object: construction with its label, unloading and
// the refusal of a label that is not letters and digits.
#include <gtest/gtest.h>

#include <cstring>

#include "TestLog.h"
#include "User.h"

namespace {

bool AllZero(const UserInfo* info) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(info);
  for (size_t i = 0; i < sizeof(*info); i++)
    if (bytes[i]) return false;
  return true;
}

TEST(UserClass, StartsZeroedAndUnloadZeroesAgain) {
  char label[] = "Quobe";
  UserClass user(nullptr, label, 1);
  label[0] = 'X';  // the object keeps its own copy
  EXPECT_STREQ(user.GetLabel(), "Quobe");
  EXPECT_EQ(user.RemembersLastPlayer(), 1);
  EXPECT_EQ(user.IsLoaded(), 0);
  ASSERT_NE(user.GetInfo(), nullptr);
  EXPECT_TRUE(AllZero(user.GetInfo()));

  UserInfo* info = user.GetInfo();
  info->options.sensitivity = 9;
  strcpy(info->name, "Ann");
  info->user_id = 77;
  user.Unload();
  EXPECT_EQ(user.IsLoaded(), 0);
  EXPECT_EQ(user.GetInfo(), info) << "the record stays, zeroed";
  EXPECT_TRUE(AllZero(info));

  UserClass unlabelled(nullptr, nullptr, 0);
  EXPECT_EQ(unlabelled.GetLabel(), nullptr);
  EXPECT_NE(unlabelled.GetInfo(), nullptr);
}

TEST(UserClassDeathTest, ALabelOfOtherCharactersEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* label : {"", "Quo be", "Quobe!", "a/b"}) {
    EXPECT_EXIT({ UserClass user(nullptr, label, 1); }, ::testing::ExitedWithCode(255), "Bad parameters.") << label;
  }
}

}  // namespace
