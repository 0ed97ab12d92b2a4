// The English language file as the build placed it: it loads the way the
// game loads it, every token the game and its shared modules ask for is
// there with a text, and the lists have the items their users take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "EngLanguages.h"
#include "TestLog.h"
#include "TestSupport.h"

namespace {

// Checks the built English texts through the language module itself, not by parsing the file. The
// fixture moves the process into the resources folder, loads the language by name and finishes the
// load; each test then queries the state the module holds. The working folder and that state
// belong to the whole process, so both are given back after each test. One table drives the search
// for missing or empty texts, and a smaller one in the last test fixes the exact length of the
// lists.
const char* const kTokens[] = {
    "Common_ButtonContinue", "Common_ButtonGoBack", "Common_Error", "Common_InternalError", "Common_Loading",
    "Common_Next", "Common_OffOnList", "Common_Previous", "Common_Sorry", "Country_Note",
    "Country_PleaseSelectACountryFirst", "Country_Title", "GameAds_AlsoText", "GameAds_AppStore",
    "GameAds_BlackBerryWorld", "GameAds_Download", "GameAds_PlayStore", "GameAds_TellAFriend", "Logs_Clear",
    "Logs_CopyAll", "Logs_CopySel", "Logs_Title", "Misc_ExitProgramAndGoOnline", "Misc_GoOnline",
    "Misc_NoInternetConnection", "Misc_NumbersFrom0To39List", "Misc_NumbersFrom1To40List",
    "Misc_NumbersFromOffTo10List", "Popup_Cancel", "Popup_No", "Popup_OK", "Popup_Yes", "Score_BetterScoreExists",
    "Score_InternetProblemCommunicating", "Score_InternetScoreTooLowMinIs", "Score_SubmittedScore",
    "Score_SubmittingScore", "Scores_Congratulations", "Scores_OldVersionNormal", "Startup_AAList",
    "Startup_Antialiasing", "Startup_AntialiasingMessage", "Startup_CardTextureList", "Startup_HomePage",
    "Startup_Version", "Updater_CheckFailed", "Updater_CheckingForUpdates", "Updater_NoNewVersionExists",
    "UserLoad_Confirm", "UserLoad_Delete", "UserLoad_Load", "UserNew_Continue", "UserNew_CountryText",
    "UserNew_EnterAPlayerName", "UserNew_InvalidPlayerName", "UserNew_NameText", "UserNew_NameTooLong",
    "UserNew_ThatPlayerAlreadyExists", "Users_AlwaysLoad", "Users_ContinuePlayer", "Users_Device", "Users_Exit",
    "Users_Load", "Users_New",
};

class EnglishTexts : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test queries a half-loaded
  // language; TearDown still runs.
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    // Kept before the folder changes, because the path is relative to nothing else once chdir has
    // run and TearDown needs it to go back.
    old_cwd_ = cwd;
    // The game's working folder is its resources folder.
    ASSERT_EQ(0, chdir(QUOBE_RESOURCES));
    ASSERT_EQ(1, EngLanguagesInitWithCommonTexts("English", 1));
    ASSERT_EQ(1, EngLanguagesInitFinished());
  }
  void TearDown() override {
    EngLanguagesExit();
    ASSERT_EQ(0, chdir(old_cwd_.c_str()));
  }
  static int Items(const char* token) {
    // Starts at 0 so that a count left unwritten reads as a list without items.
    int n = 0;
    EngLanguagesGetTokenNumAndNumSubTextsForToken(token, &n);
    return n;
  }
  std::string old_cwd_;
};

TEST_F(EnglishTexts, LoadAsTheGameLoadsThem) {
  EXPECT_EQ(1, EngLanguagesGetNumberOfLanguages());
  EXPECT_STREQ("English", EngLanguagesGetCurrentLanguageNameNative());
  EXPECT_STREQ("GB", EngLanguagesGetCurrentLanguageFlagCode());
  EXPECT_EQ(1, EngLangIsCurrentLangEnglish());
}

TEST_F(EnglishTexts, EveryTokenIsThereWithNoEmptyItem) {
  // Fixes the table's length, so a token dropped from it by accident shows up here.
  EXPECT_EQ(64u, sizeof(kTokens) / sizeof(kTokens[0]));
  for (const char* token : kTokens) {
    SCOPED_TRACE(token);
    // Fatal, so the items of an absent token are never asked for.
    ASSERT_EQ(1, EngLangTokenExists(token));
    int items = Items(token);
    ASSERT_GE(items, 1);
    for (int i = 0; i < items; i++) EXPECT_STRNE("", EngLanguagesGetString(token, i)) << "item " << i;
  }
  // Comes after the loop so that it covers every lookup made there.
  EXPECT_FALSE(testsupport::LogHas("not found"));
}

TEST_F(EnglishTexts, ListsHaveTheItemsTheirUsersTake) {
  const struct {
    const char* token;
    int items;
  } lists[] = {
      {"Misc_NumbersFromOffTo10List", 11}, {"Misc_NumbersFrom1To40List", 40}, {"Misc_NumbersFrom0To39List", 40},
      {"Startup_AAList", 4},               {"Startup_CardTextureList", 4},   {"Common_OffOnList", 2},
  };
  // "Off" followed by 1 to 10 makes 11 items, so there the index equals the number. In the list
  // from 1 to 40 the index is one less: item 39 reads "40".
  for (const auto& l : lists) EXPECT_EQ(l.items, Items(l.token)) << l.token;
  EXPECT_STREQ("OFF", EngLanguagesGetString("Misc_NumbersFromOffTo10List", 0));
  EXPECT_STREQ("10", EngLanguagesGetString("Misc_NumbersFromOffTo10List", 10));
  EXPECT_STREQ("40", EngLanguagesGetString("Misc_NumbersFrom1To40List", 39));
  EXPECT_STREQ("0", EngLanguagesGetString("Misc_NumbersFrom0To39List", 0));
  EXPECT_STREQ("Off", EngLanguagesGetString("Common_OffOnList", 0));
  EXPECT_STREQ("On", EngLanguagesGetString("Common_OffOnList", 1));
  // A two-line message keeps its line breaks.
  EXPECT_TRUE(testsupport::Has(EngLanguagesGetString("Score_InternetScoreTooLowMinIs"), "list.\n\nThe current"));
}

}  // namespace
