// The local high-score tables: entering a finished game's score, the last
// score and its checks, and set numbers. What an entered score tells the
// menus is tested with the menus (MainCCTest).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EngEncryption.h"
#include "EngMisc.h"
#include "EngMiscDate.h"
#include "GameSeams.h"
#include "Main.h"
#include "Modules.h"
#include "OnlineSettings.h"
#include "PrefFolder.h"
#include "Quobe.h"
#include "Resolution.h"
#include "Scores.h"
#include "ScoresSubmit.h"
#include "TestLog.h"
#include "User.h"
#include "UserInfo.h"

using testsupport::LogHas;
using testsupport::LogText;

namespace {

// Checks the score tables in the global options by playing out the end of a game. A test sets what
// a finished game leaves behind (score, level, chosen type and difficulty), runs the end-of-game
// check through GameOver, and reads the table back. SetUp builds the player, folders, key and
// options that the check reads, so it has to finish first. Table and Fill return references into
// options, so a reference taken before a game shows the changes made by it. The later tests follow
// the last score into its online record, its submission and the calls that need a list object.
class Scores : public testsupport::OwnLogTest {
 protected:
  void SetUp() override {
    OwnLogTest::SetUp();
    GameSeamsResetAll();
    // The player's folder and file as the game sets them up.
    PrefFolderSetup("ScoresTest", 0, nullptr, 1);
    // A player file left by an earlier run would upset the test that expects no file before a
    // score is entered.
    testsupport::RemoveTree(PrefFolderGetMainFolder());
    PrefFolderGetMainFolder();
    ResolutionResetModuleForTests();
    ResolutionSetupModule(2, 0, 2.42f, 2.2f, nullptr, 0, 1, 1, 0, 0, "Resolution", "LicenseFull", "", "Resolution", "",
                          nullptr, nullptr, 1, 2);
    // The key is set before any player exists, because the saved player file is encrypted and a
    // test below decrypts it again.
    EngEncryptionInit("ScoresTestKey");
    UserModule user_module;
    memset(&user_module, 0, sizeof(user_module));
    user_module.file_mode = 1;
    ASSERT_EQ(ModulesSetup(&user_module, nullptr), 1);
    g_user = new UserClass(nullptr, "Quobe", 0);
    ASSERT_EQ(g_user->CreateNewUser("Cat", "FR"), 1);
    // A nonzero ID matters: the last score is refused for submission when its user ID is 0.
    g_user->GetInfo()->user_id = 1234;
    UserInfoSetDefaultOptions(&options);
    options.auto_submit_asked = 1;
    options.auto_submit = 0;
    options.chosen_type = GT_STRATEGIC;
    options.difficulty[GT_STRATEGIC] = 2;
    level = 4;
  }
  void TearDown() override {
    delete g_user;
    // The global outlives the fixture, so it must not keep pointing at the deleted user.
    g_user = nullptr;
    GameSeamsResetAll();
    OwnLogTest::TearDown();
  }
  static GameScores& Table(int type, int difficulty) { return options.scores[type][difficulty]; }
  static HighScore Entry(const char* name, int points) {
    // Clearing the whole struct, not just the fields, gives the bytes after the name's end a fixed
    // value. Tables and entries are compared with memcmp, which sees those bytes too.
    HighScore e;
    memset(&e, 0, sizeof(e));
    EngSafeStrcpy(e.name, name, sizeof(e.name));
    e.score = points;
    e.game_type = GT_STRATEGIC;
    e.difficulty = 2;
    return e;
  }
  // The current table filled with the given entries.
  static GameScores& Fill(const std::vector<HighScore>& entries) {
    // This is the Strategic table of difficulty 2 whatever the options say, so it is the current
    // one only while type and difficulty stand as SetUp left them. Clearing it also drops the last
    // score, the submit state and the online minimum.
    GameScores& t = Table(GT_STRATEGIC, 2);
    memset(&t, 0, sizeof(t));
    // Entries are stored in the order given, without sorting or a bounds check. Callers pass them
    // highest first and no more than 100.
    for (const HighScore& e : entries) t.entries[t.count++] = e;
    return t;
  }
  static void GameOver(int points) {
    // The check takes no arguments, so level, type and difficulty must be in their globals before
    // this call as well.
    score = points;
    ScoresCheckGameOverScore();
  }
  static std::vector<std::string> Names(const GameScores& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.count; i++) names.push_back(t.entries[i].name);
    return names;
  }
};

TEST_F(Scores, AScoreIsEnteredWithItsFields) {
  Fill({});
  options.speed[GT_STRATEGIC] = 3;
  options.strategic_start_level = 5;
  GameOver(500);
  GameScores& t = Table(GT_STRATEGIC, 2);
  ASSERT_EQ(t.count, 1);
  const HighScore& e = t.entries[0];
  EXPECT_EQ(e.score, 500);
  EXPECT_STREQ(e.name, "Cat");
  EXPECT_STREQ(e.country, "FR");
  EXPECT_EQ(e.user_id, 1234);
  EXPECT_EQ(e.game_type, GT_STRATEGIC);
  EXPECT_EQ(e.difficulty, 2);
  EXPECT_EQ(e.speed, 3);
  EXPECT_EQ(e.start_level, 5);
  EXPECT_EQ(e.level_reached, 4) << "Strategic: the level itself";
  EXPECT_EQ(e.newest, 1);
  EngMiscDate today = {};
  EngMiscGetTodaysDate(&today);
  EXPECT_EQ(e.date.year, today.year);
  EXPECT_EQ(e.date.month, today.month);
  EXPECT_EQ(e.date.day, today.day);
  EXPECT_EQ(t.last_score_exists, 1);
  EXPECT_EQ(t.last_score_entry_num, 0);
  // The last score is a byte-for-byte copy of its entry, date and newest flag included. Later
  // checks compare the two, so a field changed in just one of them makes the last score invalid.
  EXPECT_EQ(memcmp(&t.last_score, &e, sizeof(e)), 0);
  EXPECT_EQ(t.submit_state, SCORES_SUBMIT_STATE_CAN_SUBMIT);
  // Starting from 7 shows that the call really writes the index, since 0 is the expected answer.
  int index = 7;
  EXPECT_EQ(ScoresGetLastScoreForCurrentGameTypeAndDifficulty(&index), &t.last_score);
  EXPECT_EQ(index, 0);
}

TEST_F(Scores, StartLevelsAndLevelsReachedPerType) {
  struct Case {
    GameType type;
    int difficulty, level;
    int start, reached;
  };
  options.arcade_start_level = 2;
  options.strategic_start_level = 6;
  // Puzzle start levels are kept per difficulty, so only the entry for difficulty 1, used in the
  // case below, is set. Arcade and Strategic have one start level for all difficulties.
  options.puzzle_start_level[1] = 9;
  // Strategic and Puzzle record the level itself, while Arcade records a smaller number: level 7
  // gives 2 and level 2 gives 0.
  const Case cases[] = {{GT_ARCADE, 1, 7, 2, 2}, {GT_ARCADE, 3, 2, 2, 0}, {GT_STRATEGIC, 5, 7, 6, 7},
                        {GT_PUZZLE, 1, 11, 9, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    options.chosen_type = c.type;
    options.difficulty[c.type] = static_cast<EngInt8>(c.difficulty);
    level = c.level;
    GameOver(100);
    const HighScore* last = ScoresGetLastScoreForCurrentGameTypeAndDifficulty(nullptr);
    ASSERT_NE(last, nullptr) << LogText();
    EXPECT_EQ(last->start_level, c.start);
    EXPECT_EQ(last->level_reached, c.reached);
    EXPECT_EQ(last->game_type, c.type);
    EXPECT_EQ(last->difficulty, c.difficulty);
  }
}

TEST_F(Scores, AFullTableTakesOnlyAHigherScore) {
  std::vector<HighScore> entries;
  // The scores run from 10000 for P0 down to 100 for P99 in steps of 100.
  for (int i = 0; i < 100; i++) entries.push_back(Entry(("P" + std::to_string(i)).c_str(), 10000 - 100 * i));
  GameScores& t = Fill(entries);
  GameScores before = t;
  // Equal to the lowest (100): unchanged.
  GameOver(100);
  EXPECT_EQ(memcmp(&t, &before, sizeof(t)), 0) << "an equal score does not enter";
  // Higher than the lowest: the lowest goes, the new one is sorted in.
  GameOver(5050);
  EXPECT_EQ(t.count, 100);
  // P49 has 5100 and P50 has 5000, so 5050 lands at index 50 and pushes P50 to 51. P99 is gone,
  // which leaves P98 with 200 at index 99.
  EXPECT_STREQ(t.entries[50].name, "Cat");
  EXPECT_EQ(t.entries[50].score, 5050);
  EXPECT_EQ(t.entries[49].score, 5100);
  EXPECT_EQ(t.entries[51].score, 5000);
  EXPECT_EQ(t.entries[99].score, 200) << "the lowest (100) was replaced";
  EXPECT_EQ(t.last_score_entry_num, 50);
  EXPECT_EQ(s_high_score_place, 50);
  for (int i = 1; i < 100; i++) EXPECT_GE(t.entries[i - 1].score, t.entries[i].score);
}

TEST_F(Scores, EqualScoresGoByNameAndTheNewestFlagFollows) {
  HighScore bob = Entry("Bob", 300), dan = Entry("Dan", 300), top = Entry("Ann", 900);
  dan.newest = 1;  // the last score of an earlier game
  GameScores& t = Fill({top, bob, dan});
  GameOver(300);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Ann", "Bob", "Cat", "Dan"}));
  // Exactly one entry carries the flag: it leaves Dan and moves to Cat at index 2.
  for (int i = 0; i < 4; i++) EXPECT_EQ(t.entries[i].newest, i == 2 ? 1 : 0) << i;
  EXPECT_EQ(t.last_score_entry_num, 2);
  EXPECT_STREQ(t.last_score.name, "Cat");
  // Names compare as bytes: a capital sorts before a small letter.
  g_user->GetInfo()->name[0] = 'c';
  GameOver(300);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Ann", "Bob", "Cat", "Dan", "cat"}));
  EXPECT_EQ(t.last_score_entry_num, 4);
}

TEST_F(Scores, AZeroScoreClearsEveryLastScore) {
  Fill({});
  GameOver(100);
  options.chosen_type = GT_ARCADE;
  options.difficulty[GT_ARCADE] = 3;
  GameOver(200);
  // Entering a score in one table clears the last score of the others, so the Strategic flag set
  // by the first game is gone.
  EXPECT_EQ(Table(GT_STRATEGIC, 2).last_score_exists, 0) << "only the newest table keeps its last score";
  EXPECT_EQ(Table(GT_ARCADE, 3).last_score_exists, 1);
  GameOver(0);
  for (int type = 0; type < 3; type++)
    for (int d = 0; d < 10; d++) EXPECT_EQ(Table(type, d).last_score_exists, 0) << type << " " << d;
  // The zero score removes the last score but not the entry made by the 200 points before it.
  EXPECT_EQ(Table(GT_ARCADE, 3).count, 1) << "nothing entered";
  HighScore zero;
  memset(&zero, 0, sizeof(zero));
  EXPECT_EQ(memcmp(&Table(GT_ARCADE, 3).last_score, &zero, sizeof(zero)), 0) << "the copy is cleared";
}

TEST_F(Scores, MyPuzzlesHaveNoScores) {
  Fill({});
  GameOver(100);
  options.chosen_type = GT_MY_PUZZLES;
  GameOver(500);
  EXPECT_EQ(Table(GT_STRATEGIC, 2).last_score_exists, 1) << "nothing happens at all";
  EXPECT_EQ(Table(GT_MY_PUZZLES, 0).count, 0);
  // The argument chooses whether a refusal is logged. The silent call comes first, because a
  // message from the other would stay in the log and hide a mistake here.
  EXPECT_EQ(ScoresGetGameScoresForCurrentGameTypeAndDifficulty(0), nullptr);
  EXPECT_FALSE(LogHas("No scores for game type"));
  EXPECT_EQ(ScoresGetGameScoresForCurrentGameTypeAndDifficulty(1), nullptr);
  EXPECT_TRUE(LogHas("No scores for game type 3")) << LogText();
  options.chosen_type = GT_PUZZLE;
  // Puzzle refuses difficulty 3 and accepts 2, so the range checked depends on the type.
  options.difficulty[GT_PUZZLE] = 3;
  EXPECT_EQ(ScoresGetGameScoresForCurrentGameTypeAndDifficulty(1), nullptr);
  EXPECT_TRUE(LogHas("Bad diff value 3 (3)")) << LogText();
  options.difficulty[GT_PUZZLE] = 2;
  EXPECT_EQ(ScoresGetGameScoresForCurrentGameTypeAndDifficulty(1), &Table(GT_PUZZLE, 2));
}

TEST_F(Scores, EachFailedCheckOfTheLastScoreClearsItsFlag) {
  struct Case {
    const char* name;
    void (*spoil)(GameScores& t);
    const char* message;
  };
  // Each case damages one thing in a table of three, where Cat's 500 sits at index 1. Index 3
  // equals the count and is thus the first one out of range. The byte at name[15] lies past the
  // end of "Cat", so only a comparison of all bytes notices it, not a string compare.
  const Case cases[] = {
      {"game type", [](GameScores& t) { t.last_score.game_type = GT_ARCADE; }, "Game type problem [0 != 1]"},
      {"difficulty", [](GameScores& t) { t.last_score.difficulty = 4; }, "Difficulty problem [4 != 2]"},
      {"index past the count", [](GameScores& t) { t.last_score_entry_num = 3; }, "last_score_entry_num problem (3,3)"},
      {"negative index", [](GameScores& t) { t.last_score_entry_num = -1; }, "last_score_entry_num problem (-1,3)"},
      {"contents", [](GameScores& t) { t.entries[t.last_score_entry_num].score++; }, "contents problem"},
      {"a name byte", [](GameScores& t) { t.last_score.name[15] = 'x'; }, "contents problem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases expect the same message, so one left from the round before would let the second
    // pass.
    ResetLog();
    GameScores& t = Fill({Entry("Ann", 900), Entry("Bob", 100)});
    GameOver(500);
    // The last score must be accepted before it is spoiled, or the refusal below would prove
    // nothing.
    ASSERT_NE(ScoresGetLastScoreForCurrentGameTypeAndDifficulty(nullptr), nullptr);
    c.spoil(t);
    int index = 9;
    EXPECT_EQ(ScoresGetLastScoreForCurrentGameTypeAndDifficulty(&index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(LogHas(c.message)) << LogText();
    EXPECT_EQ(t.last_score_exists, 0);
  }
  // A difficulty changed in the options: the new table has no last score.
  Fill({});
  GameOver(500);
  // The lookup now goes to the table of difficulty 3, where no game has ended.
  options.difficulty[GT_STRATEGIC] = 3;
  EXPECT_EQ(ScoresGetLastScoreForCurrentGameTypeAndDifficulty(nullptr), nullptr);
}

TEST_F(Scores, TheSubmitStateFollowsTheOnlineMinimum) {
  struct Case {
    int minimum, points, state;
  };
  // State 2 means the score can be submitted and 3 that it is below the online minimum. With a
  // minimum of 600, 500 gives 3 but 600 itself gives 2, and a minimum of 0 holds nothing back.
  const Case cases[] = {{0, 10, 2}, {600, 500, 3}, {600, 600, 2}, {600, 601, 2}};
  for (const Case& c : cases) {
    GameScores& t = Fill({});
    // Set after Fill, which clears the minimum, and before the game, whose check reads it.
    t.online_minimum = c.minimum;
    GameOver(c.points);
    EXPECT_EQ(t.submit_state, c.state) << c.minimum << " " << c.points;
  }
}

// An entered score is on disk at once, with the player, so that a session
// ended by a crash or a kill keeps it; a game that enters nothing writes
// nothing.
TEST_F(Scores, AnEnteredScoreIsSavedWithThePlayerAtOnce) {
  char path[USER_PATH_SIZE];
  ASSERT_NE(UserGetUserFileName("Cat", path, nullptr), nullptr);
  Fill({Entry("Ann", 900)});
  GameOver(0);
  EXPECT_FALSE(testsupport::FileExists(path)) << "nothing entered";
  GameOver(700);
  std::vector<EngUInt8> bytes(USER_INFO_FILE_SIZE);
  ASSERT_EQ(EngEncryptionReadFromFileAndDecrypt(path, bytes.data(), USER_INFO_FILE_SIZE), 1) << "not on disk";
  // Decoding into a separate object makes the checks read what is on disk, not the live options.
  std::unique_ptr<UserInfo> saved(new UserInfo());
  UserInfoDecode(bytes.data(), saved.get());
  const GameScores& t = saved->options.scores[GT_STRATEGIC][2];
  ASSERT_EQ(t.count, 2);
  EXPECT_STREQ(t.entries[1].name, "Cat");
  EXPECT_EQ(t.entries[1].score, 700);
  EXPECT_EQ(t.last_score_exists, 1);
  EXPECT_EQ(t.last_score_entry_num, 1);
}

TEST_F(Scores, SetNumbersAndClearing) {
  // The number is 5100 plus 1000 for each type and 100 for each difficulty: type 1 with difficulty
  // 5 gives 5100 + 1000 + 500 = 6600.
  EXPECT_EQ(ScoresGetSetNum(0, 0), 5100u);
  EXPECT_EQ(ScoresGetSetNum(0, 3), 5400u);
  EXPECT_EQ(ScoresGetSetNum(1, 5), 6600u);
  EXPECT_EQ(ScoresGetSetNum(2, 2), 7300u);
  GameScores& t = Fill({Entry("Ann", 900)});
  GameOver(500);
  t.submit_state = 4;
  ScoresClearAllLocalScores();
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(t.last_score_exists, 0);
  EXPECT_EQ(t.submit_state, 0);
  EXPECT_EQ(t.last_score.score, 0);
  // Cat's 500 stood at index 1 below Ann. As the index survives clearing, it means something only
  // while last_score_exists is set.
  EXPECT_EQ(t.last_score_entry_num, 1) << "the index is kept";
}

// ---- The online side ------------------------------------------------------------------

TEST_F(Scores, TheOnlineRecordOfAnEntry) {
  struct Case {
    int start, reached;
    EngUInt32 v4;
  };
  // v4 holds the start level plus one in the upper 16 bits and the level reached plus one in the
  // lower: 2 and 6 give 3 * 65536 + 7 = 196615. A negative level makes the whole value 0, which no
  // valid pair can give, since 0 and 0 already make 0x10001.
  const Case cases[] = {{0, 0, 0x10001u}, {2, 6, (3u << 16) + 7}, {9, 127, (10u << 16) + 128}, {-1, 5, 0}, {5, -1, 0}};
  for (const Case& c : cases) {
    HighScore e = Entry("Ann Lee", 1500);
    e.start_level = static_cast<EngInt8>(c.start);
    e.level_reached = static_cast<EngInt8>(c.reached);
    ScoresScore r;
    ScoresMakeOnlineRecord(&e, &r);
    EXPECT_EQ(r.v4, c.v4) << c.start << " " << c.reached;
  }
  HighScore e = Entry("Ann Lee", 1500);
  strcpy(e.country, "GB");
  e.user_id = 42;
  e.date.year = 2024;
  e.date.month = 5;
  e.date.day = 17;
  ScoresScore r;
  // The filler bytes expose any checked field that the call fails to set, such as v2 or the empty
  // text.
  memset(&r, 0x77, sizeof(r));
  ScoresMakeOnlineRecord(&e, &r);
  EXPECT_EQ(r.v1, 1500);
  EXPECT_EQ(r.v2, 0);
  EXPECT_EQ(r.v3, 0u);
  EXPECT_EQ(r.uid, 42);
  EXPECT_STREQ(r.name, "Ann Lee");
  EXPECT_STREQ(r.country, "GB");
  EXPECT_STREQ(r.text, "");
  EXPECT_EQ(r.platform, 'L') << "this build's letter";
  EXPECT_EQ(r.date.year, 2024);
  EXPECT_EQ(r.date.month, 5);
  EXPECT_EQ(r.date.day, 17);
  EXPECT_EQ(r.f1 + r.f2 + r.f3 + r.f4, 0);
  EXPECT_EQ(ScoresMainIsScoreValid(&r, 1), 1) << LogText();
}

TEST_F(Scores, TheLastScoreIsSubmittedOnlyWhenItChecksOut) {
  Fill({});
  EXPECT_EQ(ScoresAddLastScore(), 0);
  EXPECT_TRUE(LogHas("No last score exists.")) << LogText();
  // The ID is copied into the entry when the game ends, so it has to change before GameOver. The
  // score still enters the table and is refused only at submission, with its ID and points in the
  // message.
  g_user->GetInfo()->user_id = 0;
  GameOver(500);
  ResetLog();
  EXPECT_EQ(ScoresAddLastScore(), 0);
  EXPECT_TRUE(LogHas("Problem with score [0,500]")) << LogText();
  // Without a score server the result is kept.
  OnlineSettings offline = OnlineSettingsFromBuild();
  offline.score_base[0] = 0;
  OnlineSettingsSet(&offline);
  g_user->GetInfo()->user_id = 9;
  // The last score from before still carries ID 0, so a new game is needed to get past that check
  // and reach the missing server.
  GameOver(500);
  EXPECT_EQ(ScoresAddLastScore(), 0);
  EXPECT_EQ(Table(GT_STRATEGIC, 2).submit_state, SCORES_SUBMIT_NO_INTERNET);
  // The settings are global and TearDown does not touch them, so the change must be undone here.
  OnlineSettingsSet(nullptr);
}

TEST_F(Scores, WithoutAListObjectTheForwardersAnswerNothing) {
  // The list object is a global that another test may have left behind.
  ScoresExit();
  EXPECT_EQ(ScoresIsSetup(), 0);
  EXPECT_EQ(ScoresIsUpdating(), 0);
  EXPECT_EQ(ScoresDoUpdate(), 0);
  EXPECT_EQ(ScoresGetNumOnlineScores(), 0);
  EXPECT_EQ(ScoresIsScoresActive(0, 0, SCORES_RANGE_ALL_TIME), 0);
  // One message for each of the five calls above.
  EXPECT_EQ(testsupport::LogCount("Not setup."), 5) << LogText();
  ResetLog();
  EXPECT_EQ(ScoresGetOnlineScoresList(0), nullptr);
  EXPECT_EQ(ScoresGetOnlineScore(3, 0), nullptr);
  EXPECT_EQ(DebugGetNumMessages(), 0) << "the list getters complain only when asked";
  EXPECT_EQ(ScoresGetOnlineScoresList(1), nullptr);
  EXPECT_EQ(ScoresGetOnlineScore(3, 1), nullptr);
  EXPECT_EQ(testsupport::LogCount("Not setup."), 2);
  EXPECT_EQ(ScoresDeleteOnlineScore(nullptr), 0);
  EXPECT_TRUE(LogHas("Bad parameters.")) << LogText();
}

}  // namespace
