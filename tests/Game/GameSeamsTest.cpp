/*
 * Checks the table of replaceable function entries: a default entry can be called, is reported by
 * the listing, drops out of it once replaced, and is back after a reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSeams.h"

namespace {

void Collect(const char* name, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(name); }

int installed_calls = 0;
void InstalledTakeOver() { installed_calls++; }

TEST(GameSeams, DefaultsAnswerNeutrallyAndAreListedUntilReplaced) {
  GameSeamsResetAll();
  game_seams.UserInfoTakeOverLastPlayersOptions();  // the default does nothing

  std::vector<std::string> names;
  int before = GameSeamsListDefaults(Collect, &names);
  EXPECT_GE(before, 1);
  EXPECT_NE(std::find(names.begin(), names.end(), "UserInfoTakeOverLastPlayersOptions"), names.end());

  game_seams.UserInfoTakeOverLastPlayersOptions = InstalledTakeOver;
  game_seams.UserInfoTakeOverLastPlayersOptions();
  EXPECT_EQ(installed_calls, 1);
  // A null callback asks for the count alone; one entry was replaced, so it is one lower.
  EXPECT_EQ(GameSeamsListDefaults(nullptr, nullptr), before - 1);

  GameSeamsResetAll();
  EXPECT_EQ(GameSeamsListDefaults(nullptr, nullptr), before);
}

}  // namespace
