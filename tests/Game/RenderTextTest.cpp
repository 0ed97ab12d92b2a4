// What the play field shows, without drawing it: the picture of a roll
// phase, the level text of each game type, the texts' widths in their
// boxes, where the lives stand, and the player's place in the online lists
// (from cached lists) with its tone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Borders.h"
#include "EngMain.h"
#include "EngMiscDate.h"
#include "GameSideFixture.h"
#include "ProgressSounds.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "QuietSounds.h"
#include "Render.h"
#include "Scores.h"
#include "ScoresInGameScores.h"
#include "ScoresMain.h"
#include "ScoresTestSupport.h"
#include "Sound.h"
#include "UserInfo.h"

namespace {

class PlayFieldTexts : public GameSideTest {};

TEST_F(PlayFieldTexts, RollPhasesPickAFrameAndItsSide) {
  struct Case {
    float roll;
    int frame;
    char flipped;
  };
  const Case cases[] = {
      {0.0f, 0, 0},    {34.99f, 34, 0}, {35.0f, 34, 1},  {40.0f, 29, 1},   {69.9f, 0, 1},
      {70.0f, 0, 0},   {139.5f, 0, 1},  {-0.5f, 0, 1},   {-35.5f, 34, 0},  {105.2f, 34, 1},
      {1e6f + 0.5f, 19, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    char flipped = 9;
    EXPECT_EQ(RenderGetRollFrame(c.roll, &flipped), c.frame);
    EXPECT_EQ(flipped, c.flipped);
  }
}

TEST_F(PlayFieldTexts, LevelTextByGameType) {
  struct Case {
    const char* name;
    int type;
    int level;
    const char* expect;
  };
  const Case cases[] = {
      {"Arcade level 0", GT_ARCADE, 0, "1 : 1"},
      {"Arcade level 4", GT_ARCADE, 4, "2 : 2"},
      {"Arcade level 29", GT_ARCADE, 29, "10 : 3"},
      {"Strategic", GT_STRATEGIC, 6, "HUGE 7"},
      {"Puzzle", GT_PUZZLE, 3, "ZIGZAG"},
      {"My Puzzles", GT_MY_PUZZLES, 0, "\"ZIGZAG\""},
      {"unknown type", 7, 0, "???"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char text[RENDER_TEXT_SIZE] = "unchanged";
    RenderFormatLevelText(text, sizeof(text), c.type, c.level, "HUGE", "ZIGZAG");
    EXPECT_STREQ(text, c.expect);
  }
  // A long name is cut to the text's room.
  char small[8];
  RenderFormatLevelText(small, sizeof(small), GT_MY_PUZZLES, 0, "", "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(small, "\"ABCDEF");
}

TEST_F(PlayFieldTexts, LevelTextNamesTheDifficultyAndThePuzzle) {
  struct Case {
    const char* name;
    GameType type;
    int difficulty;  // of the Strategic type
    const char* puzzle_name;
    const char* expect;
  };
  const Case cases[] = {
      {"Strategic, huge", GT_STRATEGIC, 4, "", "HUGE 6"},
      {"Strategic, bad difficulty", GT_STRATEGIC, 9, "", "SMALL 6"},
      {"Puzzle", GT_PUZZLE, 0, "SPIRAL", "SPIRAL"},
      {"My Puzzles", GT_MY_PUZZLES, 0, "MINE", "\"MINE\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.chosen_type = c.type;
    options.difficulty[GT_STRATEGIC] = static_cast<EngInt8>(c.difficulty);
    level = 5;
    memset(puzzle.name, 0, sizeof(puzzle.name));
    strcpy(puzzle.name, c.puzzle_name);
    RenderUpdateLevelTexture();
    EXPECT_STREQ(level_str, c.expect);
  }
  // A name that fills its field is read only up to the field's end.
  memset(puzzle.name, 'Z', sizeof(puzzle.name));
  options.chosen_type = GT_PUZZLE;
  RenderUpdateLevelTexture();
  EXPECT_EQ(std::string(level_str), std::string(sizeof(puzzle.name) - 1, 'Z'));
}

TEST_F(PlayFieldTexts, TextsNarrowWithTheirLengthWithinLimits) {
  StartLevel(7, 6, 5);
  const float box = text_bg_w / 64.0f;
  struct Case {
    const char* text;
    float m;
  };
  const Case cases[] = {
      {"", 1.0f}, {"7", 0.97f}, {"123456", 0.82f}, {"1234567890123456789012345678901", 0.07f},
      {"12345678901234567890123456789012345", 0.0001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(RenderGetTextXScale(c.text), c.m * box, 1e-5f);
  }
  score = 123456;
  RenderUpdateScoreTexture();
  EXPECT_STREQ(score_str, "123456");
  EXPECT_NEAR(r_score_sx, 0.82f * box, 1e-5f);
  options.chosen_type = GT_ARCADE;
  level = 4;
  RenderUpdateLevelTexture();
  EXPECT_STREQ(level_str, "2 : 2");
  EXPECT_NEAR(r_level_sx, 0.85f * box, 1e-5f);
}

TEST_F(PlayFieldTexts, LivesStandTwelveApartLeftOfTheStripsEnd) {
  StartLevel(7, 6, 5);
  const float end = bottom_tex_xpos + bottom_tex_w;
  EXPECT_FLOAT_EQ(RenderGetLifeX(1), end - 12.0f);
  EXPECT_FLOAT_EQ(RenderGetLifeX(2) - RenderGetLifeX(3), 12.0f);
  EXPECT_FLOAT_EQ(RenderGetLifeX(1) - RenderGetLifeX(2), 12.0f);
}

}  // namespace

// ---- The online place ------------------------------------------------------------------------

namespace {

using scorestest::Entry;

// The place tone that a place gives: the sound played and its pitch.
std::pair<EngSound*, float> ToneOf(int place) {
  EngInt8 a = 0, b = 0;
  float pitch = 1.0f;
  EXPECT_EQ(ProgressGetNumbersFromRangeOfZeroToOneHundred(100 - place, &a, &b, &pitch, 1), 1);
  return {s_sounds[SOUND_FIRST_PROGRESS + 4 * a + b], pitch};
}

class OnlinePlace : public GameSideTest {
 protected:
  void SetUp() override {
    GameSideTest::SetUp();
    // The place tones, from the resources folder.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(QUOBE_RESOURCES_DIR), 0);
    ASSERT_EQ(SoundInit(), 1);
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_NE(ToneOf(0).first, nullptr);
    // This year's list and this month's in the data folder's caches, this
    // week's and today's empty: merged, ANN 3000, DEE 2500, BOB 2000, CY 1000.
    options.chosen_type = GT_ARCADE;
    options.difficulty[GT_ARCADE] = 1;
    WriteList(SCORES_RANGE_YEAR, {Entry(3000, "ann"), Entry(2000, "bob"), Entry(1000, "cy")});
    WriteList(SCORES_RANGE_MONTH, {Entry(2500, "dee")});
    WriteList(SCORES_RANGE_WEEK, {});
    WriteList(SCORES_RANGE_DAY, {});
    game_type = GT_ARCADE;
    options.online_position = 0;
    QuobeGameStartedOrResumed();
  }
  // A list of the chosen game type and difficulty, cached now.
  void WriteList(ScoresRange range, const std::vector<ScoresScore>& entries) {
    ScoresMain list;
    ASSERT_EQ(list.Setup(SCORES_PROGRAM_QUOBE, SCORES_QUOBE_GAME_VERSION, 100, ScoresGetSetNum(GT_ARCADE, 1), range,
                         nullptr, 0, 15),
              1);
    const std::string reply = scorestest::ListReply(entries);
    list.TakeReply(reply.c_str(), static_cast<EngUInt32>(reply.size()), nullptr, nullptr);
    ASSERT_EQ(list.GetNumScores(), static_cast<EngInt32>(entries.size()));
    EngMiscDateAndTime now;
    EngMiscGetCurrentDateAndTime(&now);
    mkdir((data_folder_ + "/Scores").c_str(), 0755);
    testsupport::WriteFile(list.GetCacheFileName(), list.MakeCacheData(&now));
  }
  // Asks for the place of `points` as the play does when points come in,
  // until the four lists are merged.
  static void MergeAt(int points) {
    score = points;
    for (int i = 0; i < 8 && !b_in_game_scores->IsRangeDone(SCORES_RANGE_DAY); i++)
      QuobeGetPlaceInOnlineScoresList(0, 0);
    ASSERT_EQ(b_in_game_scores->GetMergedEntries().size(), 4u);
  }
};

TEST_F(OnlinePlace, ANewPlaceIsToldWithATone) {
  // Below every entry: no place to tell.
  MergeAt(10);
  EXPECT_EQ(b_in_game_scores->GetPlace(), SCORES_IN_GAME_PLACE_BELOW);
  EXPECT_EQ(b_show_scores_place, 0);
  EXPECT_TRUE(quietsound::played.empty());
  // The names in capitals, as the lists were set up.
  EXPECT_STREQ(b_in_game_scores->GetMergedEntries()[1].score.name, "DEE");

  struct Case {
    const char* name;
    int online_position;
    GameType type;
    int points;
    int place;  // afterwards
    bool told;
  };
  const Case cases[] = {
      {"no change", 0, GT_ARCADE, 20, SCORES_IN_GAME_PLACE_BELOW, false},
      {"first place", 0, GT_ARCADE, 5000, 0, true},
      {"fourth place, place only", 1, GT_ARCADE, 1500, 3, true},
      {"the same place again", 1, GT_ARCADE, 1600, 3, false},
      {"hidden by the player", 2, GT_ARCADE, 2200, 3, false},
      {"my puzzles", 0, GT_MY_PUZZLES, 2200, 3, false},
      {"third place", 0, GT_ARCADE, 2200, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b_show_scores_place = 0;
    quietsound::played.clear();
    options.online_position = static_cast<EngInt8>(c.online_position);
    game_type = c.type;
    score = c.points;
    QuobeGetPlaceInOnlineScoresList(0, 0);
    EXPECT_EQ(b_in_game_scores->GetPlace(), c.place);
    EXPECT_EQ(b_show_scores_place, c.told ? 1 : 0);
    if (c.told) {
      ASSERT_EQ(quietsound::played.size(), 1u);
      EXPECT_EQ(quietsound::played[0].first, ToneOf(c.place).first);
      EXPECT_FLOAT_EQ(quietsound::played[0].second, ToneOf(c.place).second);
    } else {
      EXPECT_TRUE(quietsound::played.empty());
    }
  }
  // The text of the place, long as the player's option was at the start.
  EXPECT_STREQ(b_in_game_scores->GetPositionText(), "YEAR POSITION 2  -  BOB  2000");
}

TEST_F(OnlinePlace, TheTickTellsANewPlaceAndTheShownPlaceFadesAway) {
  MergeAt(10);
  // The place's next calculation falls due; the tick makes it and tells
  // the new place.
  b_in_game_scores->SetupUpdateTime(0, 1);
  score = 2600;
  QuobeScoresTick();
  EXPECT_EQ(b_in_game_scores->GetPlace(), 1);
  ASSERT_EQ(b_show_scores_place, 1);
  ASSERT_EQ(quietsound::played.size(), 1u);
  EXPECT_EQ(quietsound::played[0].first, ToneOf(1).first);
  // It rises, holds for seconds and fades out, then it is hidden.
  float highest = 0.0f;
  int ticks = 0;
  for (; ticks < 2000 && b_show_scores_place; ticks++) {
    SetTime(eng_main_current_time.load() + 1.0 / 60.0);
    QuobeScoresTick();
    highest = std::max(highest, b_show_place_blend_var.current);
  }
  EXPECT_EQ(b_show_scores_place, 0);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_GT(ticks, 5 * 60);
  EXPECT_LT(ticks, 8 * 60);
  EXPECT_EQ(quietsound::played.size(), 1u) << "told once";
}

}  // namespace
