#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSeams.h"

namespace {

void Collect(const char* name, int issue, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(std::string(name) + "/" + std::to_string(issue));
}

char InstalledSelfCheck() { return 7; }

TEST(GameSeams, DefaultsAnswerNeutrallyAndAreListedUntilReplaced) {
  GameSeamsResetAll();
  EXPECT_EQ(game_seams.SeamsSelfCheck(), 1);

  std::vector<std::string> names;
  int before = GameSeamsListDefaults(Collect, &names);
  EXPECT_GE(before, 1);
  EXPECT_NE(std::find(names.begin(), names.end(), "SeamsSelfCheck/0"), names.end());

  game_seams.SeamsSelfCheck = InstalledSelfCheck;
  EXPECT_EQ(game_seams.SeamsSelfCheck(), 7);
  EXPECT_EQ(GameSeamsListDefaults(nullptr, nullptr), before - 1);

  GameSeamsResetAll();
  EXPECT_EQ(GameSeamsListDefaults(nullptr, nullptr), before);
}

}  // namespace
