// The online settings (base addresses, the submission key, offline) and
// server text made safe for the log and for the player.
#include <gtest/gtest.h>

#include <string>

#include "OnlineSettings.h"
#include "QuobeSecrets.h"
#include "ServerText.h"
#include "TestLog.h"

using testsupport::LogCount;

namespace {

class OnlineSettingsTest : public testsupport::OwnLogTest {
 protected:
  void TearDown() override {
    OnlineSettingsSet(nullptr);
    OwnLogTest::TearDown();
  }
  static void SetBase(const std::string& base) {
    OnlineSettings settings = OnlineSettingsFromBuild();
    snprintf(settings.score_base, sizeof(settings.score_base), "%s", base.c_str());
    OnlineSettingsSet(&settings);
  }
};

TEST_F(OnlineSettingsTest, BaseAddresses) {
  struct Case {
    std::string base;
    char valid;
  } cases[] = {
      {"http://127.0.0.1:8080", 1},     {"https://scores.example.com", 1}, {"http://a", 1},
      {"http://host-name_1.org:1", 1},  {"http://[::1]:80", 1},            {"", 0},
      {"127.0.0.1", 0},                 {"ftp://host", 0},                 {"file:///etc", 0},
      {"HTTP://host", 0},               {"http://", 0},                    {"http://h/x", 0},
      {"http://h/", 0},                 {"http://h?q", 0},                 {"http://h#f", 0},
      {"http://h%s", 0},                {"http://h x", 0},                 {"http://user@h", 0},
      {"http://h:", 0},                 {"http://h:123456", 0},            {"http://h:80x", 0},
      {"http://[]", 0},                 {"http://h\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(OnlineSettingsIsBaseValid(c.base.c_str()), c.valid);
    SetBase(c.base);
    const char* base = OnlineSettingsGetScoreBase();
    EXPECT_EQ(base ? std::string(base) : "(offline)", c.valid ? c.base : "(offline)");
  }
  EXPECT_EQ(OnlineSettingsIsBaseValid(nullptr), 0);
}

TEST_F(OnlineSettingsTest, OfflineIsNamedOnceAndTheKeyComesFromTheBuild) {
  SetBase("");
  for (int i = 0; i < 5; i++) EXPECT_EQ(OnlineSettingsGetScoreBase(), nullptr);
  EXPECT_EQ(LogCount("No score server set (build setting QUOBE_SCORE_BASE): online scores are off."), 1);
  SetBase("http://h/path");
  for (int i = 0; i < 5; i++) EXPECT_EQ(OnlineSettingsGetScoreBase(), nullptr);
  EXPECT_EQ(LogCount("not a http or https base address (build setting QUOBE_SCORE_BASE)"), 1);

  OnlineSettingsSet(nullptr);
  EXPECT_STREQ(OnlineSettingsGetSubmissionKey(), QUOBE_SUBMISSION_KEY);
  EXPECT_EQ(strlen(QUOBE_SUBMISSION_KEY), 10u);
  // Texts too long for their fields are cut, never run over.
  OnlineSettings settings;
  memset(&settings, 'k', sizeof(settings));
  OnlineSettingsSet(&settings);
  EXPECT_EQ(strlen(OnlineSettingsGetSubmissionKey()), 10u);
  EXPECT_EQ(strlen(OnlineSettingsGet()->score_base), static_cast<size_t>(ONLINE_SETTINGS_BASE_SIZE - 1));
}

TEST(ServerTextTest, ForTheLog) {
  struct Case {
    std::string text;
    size_t max;
    size_t out_size;
    std::string expected;
  } cases[] = {
      {"plain", 128, 64, "plain"},
      {"a\nb\rc\td\x01\x7f\xe9", 128, 64, "a\\nb\\rc\\td\\x01\\x7F\xe9"},
      {"abcdef", 3, 64, "abc ..."},
      {"abc", 3, 64, "abc"},
      {std::string("ab\0cd", 5), 128, 64, "ab"},
      // An escape is never cut in two; the mark needs room too.
      {"ab\x01", 128, 6, "ab"},
      {"abcdefgh", 128, 6, "abcde"},
      {"", 128, 64, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    char out[256];
    memset(out, 'Z', sizeof(out));
    ServerTextForLog(c.text.data(), c.text.size(), c.max, out, c.out_size);
    EXPECT_EQ(std::string(out), c.expected);
    EXPECT_LT(strlen(out), c.out_size);
  }
  char out[4] = "xyz";
  EXPECT_STREQ(ServerTextForLog(nullptr, 5, 5, out, sizeof(out)), "");
}

TEST(ServerTextTest, ForThePlayer) {
  char out[16];
  EXPECT_STREQ(ServerTextToPlain("Hi\x01there\r\nok\x1b", 14, out, sizeof(out)), "Hi there \nok ");
  EXPECT_STREQ(ServerTextToPlain("0123456789abcdefghij", 20, out, sizeof(out)), "0123456789abcde");
  EXPECT_STREQ(ServerTextToPlain("caf\xe9", 4, out, sizeof(out)), "caf\xe9");
}

}  // namespace
