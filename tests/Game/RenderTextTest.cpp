// What the play field shows, without drawing it: the picture of a roll
// phase, the level text of each game type, the texts' widths in their
// boxes, and where the lives stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Borders.h"
#include "EngMain.h"
#include "GameSideFixture.h"
#include "Puzzles.h"
#include "Quobe.h"
#include "Render.h"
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

class OnlinePlace : public GameSideTest {
 protected:
  void SetUp() override {
    GameSideTest::SetUp();
    seamrec::pointers["QuobeGetInGameScores"] = &game_side_fake_object;
    QuobeGameStartedOrResumed();
    seamrec::answers["ProgressGetNumbersFromRangeOfZeroToOneHundred"] = 1;
    seamrec::calls.clear();
  }
};

TEST_F(OnlinePlace, ANewPlaceIsToldWithATone) {
  struct Case {
    const char* name;
    int online_position;
    GameType type;
    char calculated;  // the place object's answer
    int place;
    std::vector<std::string> expect;
    bool shown;
  };
  const std::string progress = "ProgressGetNumbersFromRangeOfZeroToOneHundred(";
  const Case cases[] = {
      {"first place", 0, GT_ARCADE, 1, 0,
       {"ScoresInGameScoresCalcPlace(p,500,0)", "ScoresInGameScoresGetPlace(p)", progress + "100,p,p,p,1)",
        "SoundPlayProgress(0,0,1)"},
       true},
      {"place 37, place only", 1, GT_STRATEGIC, 1, 37,
       {"ScoresInGameScoresCalcPlace(p,500,0)", "ScoresInGameScoresGetPlace(p)", progress + "63,p,p,p,1)",
        "SoundPlayProgress(0,0,1)"},
       true},
      {"no change", 0, GT_ARCADE, 0, 3, {"ScoresInGameScoresCalcPlace(p,500,0)"}, false},
      {"hidden by the player", 2, GT_ARCADE, 1, 3, {}, false},
      {"my puzzles", 0, GT_MY_PUZZLES, 1, 3, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b_show_scores_place = 0;
    options.online_position = static_cast<EngInt8>(c.online_position);
    game_type = c.type;
    score = 500;
    seamrec::answers["ScoresInGameScoresCalcPlace"] = c.calculated;
    seamrec::answers["ScoresInGameScoresGetPlace"] = c.place;
    seamrec::calls.clear();
    QuobeGetPlaceInOnlineScoresList(0, 0);
    EXPECT_EQ(seamrec::calls, c.expect);
    EXPECT_EQ(b_show_scores_place, c.shown ? 1 : 0);
  }
}

TEST_F(OnlinePlace, TheTickTellsANewPlaceAndTheShownPlaceFadesAway) {
  seamrec::answers["ScoresInGameScoresTick"] = 1;
  seamrec::answers["ScoresInGameScoresGetPlace"] = 4;
  score = 77;
  QuobeScoresTick();
  EXPECT_EQ(seamrec::Index("ScoresInGameScoresTick(p,77)"), 0);
  EXPECT_EQ(seamrec::Index("ScoresInGameScoresCalcPlace", true), -1) << "the tick has calculated it";
  EXPECT_GE(seamrec::Index("ProgressGetNumbersFromRangeOfZeroToOneHundred(96,p,p,p,1)"), 0);
  ASSERT_EQ(b_show_scores_place, 1);
  // It rises, holds for seconds and fades out, then it is hidden.
  seamrec::answers["ScoresInGameScoresTick"] = 0;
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
}

}  // namespace
