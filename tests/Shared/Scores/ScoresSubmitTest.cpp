// Score submission without a network: what each reply means (result,
// minimum, message), the request's exact JSON text, which results count as
// a submission, and the checks that end a submission before any request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScoresSubmit.h"
#include "ScoresTestSupport.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

// The first number of a " V " reply is compared with this version, so the rows with 239, 240 and
// 241 depend on it.
const EngUInt16 kVersion = 240;

using Toolkit = scorestest::ToolkitStandIn;
// Handed in where a submission expects its window toolkit; with nullptr instead, no message is
// recorded.
MWin* FakeToolkit() { return Toolkit::Toolkit(); }

// No HTTP server is started here: the tests call the reply and request functions directly, or end
// in ScoresSubmitScore before a transfer.
class ScoresSubmitTest : public scorestest::ScoresTestBase {
 protected:
  void SetUp() override {
    ScoresTestBase::SetUp();
    Toolkit::Install();
  }
  void TearDown() override {
    Toolkit::Remove();
    ScoresTestBase::TearDown();
  }
};


// Feeds raw replies to the interpreter and checks the whole outcome. A reply needs at least three
// bytes, so " A\n" is accepted and " A" is a communication error. For " V 240 241" the first
// number matches kVersion and the second is greater, giving 7; " V 240 240" and " V 240 239" give
// -1, each with its own text.
TEST_F(ScoresSubmitTest, RepliesAndWhatTheyMean) {
  struct Case {
    std::string reply;
    int result;
    int minimum;  // -1: none
    std::string title;  // "(none)": the text alone
    std::string text;
    // 3.0 means that the message goes away by itself after that many seconds; 0 means that no
    // removal is asked for.
    double remove_after;
    // Empty means that the log is not checked for this row. A line feed in the reply is expected
    // in the log as a backslash and an n, so a reply cannot break the log line.
    std::string logged;
  } cases[] = {
      {" A\n", 4, -1, "Congratulations!", "Your score was submitted successfully!", 3.0, ""},
      {" A", -3, -1, "Error", "Problem encountered communicating with BrenkGames", 0, ""},
      {"", -3, -1, "Error", "Problem encountered communicating with BrenkGames", 0, ""},
      {" B 1500", 3, 1500, "Sorry",
       "Your score is too low for the internet high scores list.\n\nThe current minimum score needed is: 1500", 0, ""},
      {" B 1500\n", 3, 1500, "Sorry",
       "Your score is too low for the internet high scores list.\n\nThe current minimum score needed is: 1500", 0, ""},
      {" B\n", 3, -1, "Sorry",
       "Your score is too low for the internet high scores list.\n\nThe current minimum score needed is:", 0, ""},
      {" B x9", 3, -1, "Sorry",
       "Your score is too low for the internet high scores list.\n\nThe current minimum score needed is:", 0, ""},
      {" B 99999999999", 3, -1, "Sorry",
       "Your score is too low for the internet high scores list.\n\nThe current minimum score needed is:", 0, ""},
      {" D\n", 6, -1, "(none)", "You have already submitted as good a score or better.", 3.0, ""},
      {" V 240 241", 7, -1, "(none)", "This game is out of date - you need to download the latest version.", 0, ""},
      {" V 239 241", -1, -1, "Error", "Problem reading high scores list  [GV240 > CGV239]", 0, ""},
      {" V 241 241", -1, -1, "Error", "Problem reading high scores list  [GV240 > CGV241]", 0, ""},
      {" V 240 240", -1, -1, "Error", "Problem reading high scores list  [V SAME 240]", 0, ""},
      {" V 240 239", -1, -1, "Error", "Problem reading high scores list  [V240 > V239]", 0, ""},
      {" V 240", -1, -1, "Sorry", "Unknown problem while submitting.", 0, "CE: Unknown [ V 240]."},
      {" V\n", -1, -1, "Sorry", "Unknown problem while submitting.", 0, "CE: Unknown [ V\\n]."},
      {" X why\n", -1, -1, "Sorry", "There was a problem submitting your score.", 0, "CE: why\\n"},
      {"QA\n", -1, -1, "Sorry", "Unknown problem while submitting.", 0, "CE: Unknown [QA\\n]."},
      {" Q\n", -1, -1, "Sorry", "Unknown problem while submitting.", 0, "CE: Unknown [ Q\\n]."},
      {"AAA", -1, -1, "Sorry", "Unknown problem while submitting.", 0, "CE: Unknown [AAA]."},
      {" A" + std::string(13, '.'), 4, -1, "Congratulations!", "Your score was submitted successfully!", 3.0, ""},
      {std::string(20, ' '), -3, -1, "Error", "Problem encountered communicating with BrenkGames", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reply <" + c.reply + ">");
    // Clears the log first, so that a "CE:" line from an earlier row cannot satisfy this one.
    ResetLog();
    ScoresSubmitReplyOutcome o =
        ScoresSubmitInterpretReply(c.reply.data(), static_cast<EngUInt32>(c.reply.size()), kVersion);
    EXPECT_EQ(o.result, c.result);
    // A table value of -1 becomes has_minimum 0. " B x9" and " B 99999999999" still mean too low,
    // but a number that is unreadable or too large for 32 bits must not be reported as a minimum.
    EXPECT_EQ(o.has_minimum, c.minimum >= 0 ? 1 : 0);
    if (c.minimum >= 0) {
      EXPECT_EQ(o.minimum, c.minimum);
    }
    EXPECT_EQ(o.has_title ? o.title : "(none)", c.title);
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(o.remove_after_seconds, c.remove_after);
    if (!c.logged.empty()) {
      EXPECT_TRUE(LogHas(c.logged)) << LogText();
    }
  }
}

TEST_F(ScoresSubmitTest, RequestTextHasItsMembersInOrder) {
  ScoresScore s = scorestest::SubmittedRecord();
  // The caller owns the returned text and must release it with EngFree, as is done for both texts
  // in this test.
  char* text = ScoresSubmitMakeRequestText(50, kVersion, 6200, &s, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text,
               "{\"ac\":\"Sub\",\"ver\":1,\"prog\":50,\"gver\":240,\"set\":6200,\"uid\":42,\"name\":\"Ann Lee\","
               "\"cc\":\"GB\",\"fb\":\"\",\"v1\":1500,\"v2\":0,\"v3\":0,\"v4\":196613,\"f1\":0,\"f2\":0,\"f3\":0,"
               "\"f4\":0,\"date\":1518267,\"plat\":\"L\"}");
  EngFree(text, 1, "test");

  // Every value at its limits; 8-bit text stays as it is; the platform is
  // this build's, not the record's.
  ScoresScore odd = scorestest::SubmittedRecord();
  // The byte e9 stands alone and is not valid UTF-8, so a JSON writer that insists on UTF-8 would
  // refuse or change it. Quotes and the backslash must still be escaped.
  snprintf(odd.name, sizeof(odd.name), "Zo\xe9 \"Z\"\\");
  // Fills the field without a NUL, so the writer has to stop at the field size; the expected text
  // therefore has exactly 20 letters.
  memset(odd.text, 't', sizeof(odd.text));  // not terminated: cut at its field
  snprintf(odd.country, sizeof(odd.country), "UK");
  odd.v1 = 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  odd.v2 = -2147483647 - 1;
  // The largest unsigned 32-bit value; written through a signed type it would come out as -1.
  odd.v3 = 4294967295u;
  odd.v4 = 0;
  odd.f1 = 1;
  odd.f2 = 2;
  odd.f3 = 3;
  odd.f4 = 9;
  odd.uid = 65535;
  // Expected in the text as the single number 1574881, which equals 2099 * 750 + 12 * 50 + 31.
  odd.date = {2099, 12, 31};
  odd.platform = 'W';
  text = ScoresSubmitMakeRequestText(99, 65535, 4294967295u, &odd, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text),
            "{\"ac\":\"Sub\",\"ver\":1,\"prog\":99,\"gver\":65535,\"set\":4294967295,\"uid\":65535,"
            "\"name\":\"Zo\xe9 \\\"Z\\\"\\\\\",\"cc\":\"UK\",\"fb\":\"" +
                std::string(20, 't') +
                "\",\"v1\":2147483647,\"v2\":-2147483648,\"v3\":4294967295,\"v4\":0,\"f1\":1,\"f2\":2,\"f3\":3,"
                "\"f4\":9,\"date\":1574881,\"plat\":\"L\"}");
  EngFree(text, 1, "test");
}

TEST_F(ScoresSubmitTest, WhichResultsAreSubmissions) {
  // Covers the known codes without a gap. Only 1, 4 and 5 count; a score that was too low (3) or
  // no better than an earlier one (6) does not. None of the known codes may log a complaint, even
  // when the answer is 0.
  for (int r = -3; r <= 7; r++) {
    ResetLog();
    EXPECT_EQ(ScoresSubmitIsSubmitResultCodeASubmission(static_cast<ScoresSubmitResult>(r)),
              r == 1 || r == 4 || r == 5 ? 1 : 0)
        << r;
    EXPECT_FALSE(LogHas("Unexpected result"));
  }
  // Values just outside both ends of the range, and one far away, still give 0 but must be logged
  // with their number.
  for (int r : {-4, 8, 100}) {
    ResetLog();
    EXPECT_EQ(ScoresSubmitIsSubmitResultCodeASubmission(static_cast<ScoresSubmitResult>(r)), 0);
    EXPECT_TRUE(LogHas("Unexpected result " + std::to_string(r)));
  }
}

TEST_F(ScoresSubmitTest, RefusalsBeforeAnyRequestAndTheirMessages) {
  // The base is cleared for all rows, yet the first two expect -1 and not -2: the record is
  // checked before the score server is looked for.
  SetBase("");
  ScoresScore bad = scorestest::SubmittedRecord();
  bad.uid = 0;
  struct Case {
    std::string name;
    const ScoresScore* score;
    int result;
    std::string title;
    std::string text;
  } cases[] = {
      {"no record", nullptr, -1, "Error", "Internal Error"},
      {"invalid record", &bad, -1, "Error", "Internal Error 1"},
      {"no score server", nullptr, -2, "Sorry", "Online scores are not available in this version."},
  };
  ScoresScore good = scorestest::SubmittedRecord();
  // The good record is declared after the table, so its address is filled in here, before the loop
  // reads it.
  cases[2].score = &good;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toolkit::shown().clear();
    EngInt32 minimum = 77;
    EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, c.score, FakeToolkit(), &minimum), c.result);
    EXPECT_EQ(minimum, 77);
    // Exactly one entry, a message: the "Submitting" notice belongs to a transfer, and none is
    // begun here.
    ASSERT_EQ(Toolkit::shown().size(), 1u);
    EXPECT_EQ(Toolkit::shown()[0].kind, "message");
    EXPECT_EQ(Toolkit::shown()[0].title, c.title);
    EXPECT_EQ(Toolkit::shown()[0].text, c.text);
  }
  // Offline, no request text is made and the log names the setting once.
  EXPECT_FALSE(LogHas("Submitting"));
  // Three calls but one mention, because the first two end at the record check before the setting
  // matters.
  EXPECT_EQ(testsupport::LogCount("QUOBE_SCORE_BASE"), 1);
}

// Uses a refusal that needs no server, so at most one message can appear. The result must stay -2
// in each row, whether or not the message can be shown.
TEST_F(ScoresSubmitTest, MessagesOnlyIntoAToolkitThatIsOnWithNoPopupUp) {
  struct Case {
    std::string name;
    MWin* mwin;
    char on;
    char popup;
    bool shows;
  } cases[] = {
      {"on, nothing up", FakeToolkit(), 1, 0, true},
      {"no toolkit", nullptr, 1, 0, false},
      {"toolkit off", FakeToolkit(), 0, 0, false},
      {"a popup up", FakeToolkit(), 1, 1, false},
  };
  ScoresScore good = scorestest::SubmittedRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toolkit::shown().clear();
    // Both switches are set anew for each row, so the outcome does not depend on the order of the
    // table.
    Toolkit::on() = c.on;
    Toolkit::popup_up() = c.popup;
    EXPECT_EQ(ScoresSubmitScore(50, kVersion, 6200, &good, c.mwin, nullptr), -2);
    EXPECT_EQ(Toolkit::shown().size(), c.shows ? 1u : 0u);
  }
}

}  // namespace
