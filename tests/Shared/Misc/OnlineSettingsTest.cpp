// The online settings (base addresses, the submission key, offline) and
// server text made safe for the log and for the player.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OnlineSettings.h"
#include "QuobeSecrets.h"
#include "ServerText.h"
#include "TestLog.h"

using testsupport::LogCount;

namespace {

class OnlineSettingsTest : public testsupport::OwnLogTest {
 protected:
  void TearDown() override {
    // The settings outlive a test, so null puts the build's own values back for the next one.
    OnlineSettingsSet(nullptr);
    OwnLogTest::TearDown();
  }
  // Starts from the build's values, so that the score address alone differs.
  static void SetBase(const std::string& base) {
    OnlineSettings settings = OnlineSettingsFromBuild();
    snprintf(settings.score_base, sizeof(settings.score_base), "%s", base.c_str());
    OnlineSettingsSet(&settings);
  }
};

// The table of valid and refused addresses that the build's check of the
// settings runs too (tests/cmake/ServerAddresses.txt).
struct AddressCase {
  // True for a line of kind "address", false for "base"; it selects which of the two validity
  // checks the value goes through.
  bool whole_address;
  bool valid;
  std::string value;
};

std::vector<AddressCase> AddressTable() {
  std::vector<AddressCase> cases;
  std::ifstream in(QUOBE_SERVER_ADDRESS_TABLE);
  EXPECT_TRUE(in.good()) << QUOBE_SERVER_ADDRESS_TABLE;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Taking the first and the last quote lets the value itself contain blanks and quotes.
    size_t first = line.find('"'), last = line.rfind('"');
    std::istringstream words(line.substr(0, first));
    std::string kind, verdict;
    words >> kind >> verdict;
    // An ASSERT cannot be used in a function that returns a value, so a bad line is reported here
    // and the missing quotes are tested again below before the value is cut out.
    EXPECT_TRUE(first != std::string::npos && last > first && (kind == "base" || kind == "address") &&
                (verdict == "yes" || verdict == "no"))
        << "a line of the table is not understood: " << line;
    if (first == std::string::npos || last <= first) continue;
    std::string value;
    for (size_t i = first + 1; i < last; i++) {
      // Just \n and \t are escapes; a backslash before another character stands for itself. The
      // bound i + 1 < last keeps the closing quote from being read as part of an escape.
      if (line[i] == '\\' && i + 1 < last && (line[i + 1] == 'n' || line[i + 1] == 't')) {
        value += line[++i] == 'n' ? '\n' : '\t';
      } else {
        value += line[i];
      }
    }
    cases.push_back({kind == "address", verdict == "yes", value});
  }
  // Without this a nearly empty table would let the test pass with hardly anything checked.
  EXPECT_GE(cases.size(), 10u);
  return cases;
}

TEST_F(OnlineSettingsTest, AddressesFollowTheBuildsRule) {
  for (const AddressCase& c : AddressTable()) {
    SCOPED_TRACE((c.whole_address ? "address " : "base ") + testing::PrintToString(c.value));
    if (c.whole_address) {
      EXPECT_EQ(OnlineSettingsIsAddressValid(c.value.c_str()), c.valid ? 1 : 0);
      continue;
    }
    EXPECT_EQ(OnlineSettingsIsBaseValid(c.value.c_str()), c.valid ? 1 : 0);
    SetBase(c.value);
    const char* base = OnlineSettingsGetScoreBase();
    // The getter answers null for a refused base. The word "(offline)" stands in for it, as a
    // std::string must not be built from null.
    EXPECT_EQ(base ? std::string(base) : "(offline)", c.valid ? c.value : "(offline)");
  }
  EXPECT_EQ(OnlineSettingsIsBaseValid(nullptr), 0);
  EXPECT_EQ(OnlineSettingsIsAddressValid(nullptr), 0);
}

TEST_F(OnlineSettingsTest, MissingOrRefusedAddressesAreLoggedOnceAndTheKeyComesFromTheBuild) {
  SetBase("");
  // Asked five times, the getter logs its message once.
  for (int i = 0; i < 5; i++) EXPECT_EQ(OnlineSettingsGetScoreBase(), nullptr);
  EXPECT_EQ(LogCount("No score server set (build setting QUOBE_SCORE_BASE): online scores are off."), 1);

  // A refused address is named once per setting, with the address as it
  // was given (control characters escaped).
  struct Refused {
    // Points into the local settings below, so writing through it fills that struct even though
    // the table is const.
    char* field;
    const char* (*get)();
    const char* value;
    std::string logged;
  };
  OnlineSettings settings = OnlineSettingsFromBuild();
  const Refused refused[] = {
      {settings.score_base, OnlineSettingsGetScoreBase, "http://h:1234567",
       "The score server address \"http://h:1234567\" (build setting QUOBE_SCORE_BASE) is not "
       "http[s]://host[:port]: online scores are off."},
      {settings.puzzle_base, OnlineSettingsGetPuzzleBase, "http://h/path",
       "The puzzle server address \"http://h/path\" (build setting QUOBE_PUZZLE_BASE) is not http[s]://host[:port]: "
       "it is not used."},
      {settings.update_base, OnlineSettingsGetUpdateBase, "https://h:0",
       "The update server address \"https://h:0\" (build setting QUOBE_UPDATE_BASE)"},
      {settings.web_site, OnlineSettingsGetWebSite, "http://h\nX",
       "The web site address \"http://h\\nX\" (build setting QUOBE_WEB_SITE)"},
      {settings.product_page, OnlineSettingsGetProductPage, "http://h/a b",
       "The product page address \"http://h/a b\" (build setting QUOBE_PRODUCT_PAGE) is not "
       "http[s]://host[:port][/path]: it is not used."},
      {settings.downloads_base, OnlineSettingsGetDownloadsBase, "ftp://h/",
       "The downloads folder address \"ftp://h/\" (build setting QUOBE_DOWNLOADS_BASE)"},
  };
  // The six bad values are set together, so each getter must report its own field and no other.
  for (const Refused& r : refused) snprintf(r.field, ONLINE_SETTINGS_BASE_SIZE, "%s", r.value);
  OnlineSettingsSet(&settings);
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.value);
    for (int i = 0; i < 3; i++) EXPECT_EQ(r.get(), nullptr);
    EXPECT_EQ(LogCount(r.logged), 1);
  }

  OnlineSettingsSet(nullptr);
  EXPECT_STREQ(OnlineSettingsGetSubmissionKey(), QUOBE_SUBMISSION_KEY);
  EXPECT_EQ(strlen(QUOBE_SUBMISSION_KEY), 10u);
  // Texts too long for their fields are cut, never run over.
  memset(&settings, 'k', sizeof(settings));
  // The fill leaves no ending zero in any field, so the lengths below show that each text is cut
  // to leave room for one.
  OnlineSettingsSet(&settings);
  EXPECT_EQ(strlen(OnlineSettingsGetSubmissionKey()), 10u);
  EXPECT_EQ(strlen(OnlineSettingsGet()->score_base), static_cast<size_t>(ONLINE_SETTINGS_BASE_SIZE - 1));
}

TEST(ServerTextTest, ForTheLog) {
  struct Case {
    std::string text;
    // Limits how much of the text is used, while out_size is the room in the buffer with the
    // ending zero included.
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
  // In the six-byte cases five characters fit. "ab" plus the four of \x01 would need six, so the
  // whole escape is dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    char out[256];
    // Filled with a visible letter, so that a zero already in the buffer cannot hide a missing
    // end.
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
  // Control characters turn into blanks, \r among them, while \n is kept. The length 14 takes in
  // the literal's own ending zero, where the result stops after 13 characters.
  EXPECT_STREQ(ServerTextToPlain("Hi\x01there\r\nok\x1b", 14, out, sizeof(out)), "Hi there \nok ");
  // Sixteen bytes hold 15 characters and the ending zero, so the text is cut after "e".
  EXPECT_STREQ(ServerTextToPlain("0123456789abcdefghij", 20, out, sizeof(out)), "0123456789abcde");
  EXPECT_STREQ(ServerTextToPlain("caf\xe9", 4, out, sizeof(out)), "caf\xe9");
}

}  // namespace
