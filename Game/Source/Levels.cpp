/*
 * Takes a game from level to level through the stages in level_stage. QuobeNewGame chooses the
 * seed and the first level; LevelsNewLevel only announces a level in next_level, and LevelsTick
 * later builds it with LevelsStartNextLevel once the old balls are gone and the grid is back at
 * the top. The title then grows and fades before play begins. LevelsCheckForLevelDone and
 * LevelsGameOver lead out of play, to the next level, a repeat of the same one, or the menus. The
 * difficulty and level also decide grid size, colours, speeds and scores, kept in globals shared
 * with the other modules.
 */
#include "Levels.h"

#include <cstdio>
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngRandom.h"
#include "EngWindow.h"
#include "GameSeams.h"
#include "Puzzles.h"
#include "SaveGame.h"
#include "Tick.h"
#include "UserInfo.h"

// ---- Names ----------------------------------------------------------------------

const char* const game_type_strs[LEVELS_NUM_NAME_ROWS] = {"ARCADE", "STRATEGIC", "PUZZLE", "MY PUZZLES"};

// The row is the game type, so the rows must keep the order of the GT_ values. Short rows are
// filled up with empty strings.
const char* const difficulty_strs[LEVELS_NUM_NAME_ROWS][LEVELS_NAMES_PER_ROW] = {
    {"EASY", "MEDIUM", "HARD", "VERY HARD", "", "", ""},
    {"SMALL", "MEDIUM", "BIG", "LARGE", "HUGE", "MASSIVE", ""},
    {"EASY", "MEDIUM", "HARD", "", "", "", ""},
    {"EASY", "MEDIUM", "HARD", "", "", "", ""},
};

const char* const level_strs[LEVELS_NUM_LEVEL_NAMES] = {
    "LEVEL 1",  "LEVEL 2",  "LEVEL 3",  "LEVEL 4",  "LEVEL 5",  "LEVEL 6",  "LEVEL 7",
    "LEVEL 8",  "LEVEL 9",  "LEVEL 10", "LEVEL 11", "LEVEL 12", "LEVEL 13", "LEVEL 14",
    "LEVEL 15", "LEVEL 16", "LEVEL 17", "LEVEL 18", "LEVEL 19", "LEVEL 20",
};

const char* const speed_strs[LEVELS_NUM_SPEED_NAMES] = {"VERY SLOW", "SLOW", "NORMAL", "FAST", "VERY FAST"};

// ---- Level state -----------------------------------------------------------------

EngInt32 next_level = 0;
// Every value but LEVEL_STAGE_PLAYING makes LevelsTick and LevelsBusy report that the level code
// is busy.
EngInt8 level_stage = LEVEL_STAGE_PLAYING;
ColourRGB l_text_col = {1.0f, 1.0f, 1.0f};
float l_font_size = 0.0f;
float l_font_throb_ang = 0.0f;
float l_font_throb = 0.0f;
float l_fade_col = 1.0f;
// Counts down by 10 times the frame step and stops at 0. For a lost life it is also the timer that
// ends the stage.
float l_ypos = 0.0f;
Vector2d l_menu_button_font_scale = {1.0f, 1.0f};

namespace {

const int kKeyEscape = 27;
const int kSoundLevelStart = 5;
const int kSoundLifeLost = 15;
const int kTitleGameOverSize = 210;

int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

char Fading() { return game_seams.GameIsGameEnteringOrLeavingMenus(); }

// The title starts from nothing, fully opaque.
void ResetTitle() {
  l_font_size = 0.0f;
  l_font_throb_ang = 0.0f;
  l_font_throb = 0.0f;
  l_fade_col = 1.0f;
}

// No balls in flight (so no flight loop), the game's sounds and the
// special balls' effects stopped.
void ClearFlightAndStopSounds(char all_sounds) {
  num_moving_balls = 0;
  sound_rolling_on = 0;
  game_seams.SoundStopGameSounds(all_sounds);
  game_seams.EffectsStopSpecialBallEffects();
}

// A game that ends at the level-done screen cannot be resumed and scored
// again: its saved game goes, as at game over.
void EnterLevelDoneScreen() {
  SaveGameRemoveAnyCurrentSavedGame();
  game_seams.GameEnterMenus('LVDN', nullptr, 0);
}

}  // namespace

// The arcade and puzzle options are clamped because callers use the result as an index without a
// further test: a stored arcade difficulty of 7 gives 3, the last of four rows.
int LevelsGetDifficultyOfType(int type) {
  switch (type) {
    case GT_ARCADE:
      return Clamp(options.difficulty[GT_ARCADE], 0, 3);
    case GT_STRATEGIC:
      // Returned as stored, so each user of a strategic difficulty must test for 0 to 5 before
      // indexing with it.
      return options.difficulty[GT_STRATEGIC];
    case GT_PUZZLE:
      return Clamp(options.difficulty[GT_PUZZLE], 0, 2);
    case GT_MY_PUZZLES:
      return 0;
  }
  return 0;
}

int LevelsGetDifficulty() { return LevelsGetDifficultyOfType(game_type); }

// ---- Texts ---------------------------------------------------------------------------

void LevelsGetTitleTexts(char* main_line, char* second_line, int size) {
  if (!main_line || !second_line || size < 1) return;
  // Both lines are emptied first, since arcade games and the player's own puzzles fill only the
  // main one.
  main_line[0] = second_line[0] = 0;
  // The puzzle's name, whatever its record holds.
  char name[PUZZLE_NAME_SIZE];
  memcpy(name, puzzle.name, sizeof(name));
  name[PUZZLE_NAME_SIZE - 1] = 0;
  const size_t n = static_cast<size_t>(size);
  switch (game_type) {
    case GT_ARCADE:
      // Arcade levels are shown in groups of three: next_level 7 gives 7 / 3 + 1 = 3 and 7 % 3 + 1
      // = 2, so "LEVEL 3-2".
      snprintf(main_line, n, "LEVEL %d-%d", next_level / 3 + 1, next_level % 3 + 1);
      break;
    case GT_STRATEGIC: {
      const int d = LevelsGetDifficulty();
      snprintf(main_line, n, "%s", d >= 0 && d < 6 ? difficulty_strs[GT_STRATEGIC][d] : "");
      snprintf(second_line, n, "LEVEL %d", level + 1);
      break;
    }
    case GT_PUZZLE:
      snprintf(main_line, n, "LEVEL %d", level + 1);
      snprintf(second_line, n, "%s", name);
      break;
    case GT_MY_PUZZLES:
      snprintf(main_line, n, "%s", name);
      break;
  }
}

void LevelsGetLivesText(char* text, int size) {
  if (!text || size < 1) return;
  // lives counts the spare ones, without the life in play. A puzzle game starts with 2; the first
  // loss leaves 1 and reads "2 LIVES LEFT", the second leaves 0 and reads "LAST LIFE !".
  if (lives > 0)
    snprintf(text, static_cast<size_t>(size), "%d LIVES LEFT", lives + 1);
  else
    snprintf(text, static_cast<size_t>(size), "LAST LIFE !");
}

// ---- Starting games and levels -----------------------------------------------------

void QuobeNewGame() {
  // A non-zero seed of the game's own: every level start reseeds from it, so
  // a resumed game replays the draws it would have taken.
  game_random.Init();
  EngUInt32 seed = 0;
  while (seed == 0) seed = game_random.RandomUnsigned();
  game_seed = seed;
  game_random_calls = 0;

  // LevelsTurnOff leaves the game-over stage without stopping its music or effect, so a new game
  // stops them itself.
  game_seams.SoundStopGameOverMusic();
  game_seams.EffectsStopGameOver();
  game_seams.SoundUpdateVolumes();
  score = 0;
  game_seams.RenderUpdateScoreTexture();
  game_over = 0;

  // Leaves before the grid, the lives and the level are touched, so the puzzle being made stays on
  // the grid and no level is started.
  if (PuzzlesCreatingPuzzle()) {
    game_seams.BordersSetNextRandomBorderColour(1);
    return;
  }

  // The whole array is emptied, not just the width in use. LevelsStartNextLevel rebuilds the grid
  // only some ticks later, and until then the last game's balls would still be there.
  for (auto& column : grid)
    for (GridCell& cell : column) cell.type = BALL_NONE;
  // The starting stage waits for the grid to reach 0, so a new game need not sit through the climb
  // from where the last one ended.
  grid_pos = 0.0f;
  lives = game_type == GT_PUZZLE ? 2 : 0;

  int first = 0;
  switch (game_type) {
    case GT_ARCADE:
      // The option counts groups of three levels: option 4 starts at level 12, shown as "LEVEL
      // 5-1".
      first = Clamp(options.arcade_start_level, 0, 9) * 3;
      break;
    case GT_STRATEGIC:
      first = Clamp(options.strategic_start_level, 0, 9);
      break;
    case GT_PUZZLE:
      // The clamped difficulty keeps this index within 0 to 2.
      first = options.puzzle_start_level[LevelsGetDifficulty()];
      if (first < 0) first = 0;
      break;
    case GT_MY_PUZZLES:
      first = 0;
      break;
  }
  // Until the first level is built, the game is at its first level, never at
  // the level the game before it reached (which a saved game would carry).
  level = first;
  LevelsNewLevel(first);
  game_seams.RenderUpdateLevelTexture();
  game_seams.BordersSetNextRandomBorderColour(1);
  game_seams.QuobeGameStartedOrResumed();
}

// Only announces the level: level keeps its old value until LevelsStartNextLevel runs. Balls being
// removed or falling are left to finish, and the starting stage waits for them.
void LevelsNewLevel(int n) {
  game_seams.BordersSetNextRandomBorderColour(1);
  level_stage = LEVEL_STAGE_STARTING;
  ResetTitle();
  next_level = n;
  ClearFlightAndStopSounds(0);
}

void LevelsStartNextLevel() {
  level = next_level;
  int colours = l_num_ball_types;
  switch (game_type) {
    case GT_ARCADE: {
      static const int widths[4] = {7, 9, 11, 13};
      play_game_type = PLAY_CONTINUOUS;
      l_num_rows = 6;
      l_grid_w = widths[LevelsGetDifficulty()];
      // Each group of three levels goes through 5, 6 and 7 colours, then the next group begins at
      // 5 again.
      colours = 5 + level % 3;
      break;
    }
    case GT_STRATEGIC: {
      static const int rows[6] = {6, 6, 7, 7, 7, 7};
      static const int widths[6] = {10, 12, 14, 16, 18, 20};
      play_game_type = PLAY_STEPWISE;
      const int d = LevelsGetDifficulty();
      if (d >= 0 && d < 6) {
        l_num_rows = rows[d];
        l_grid_w = widths[d];
        // One more colour every third level: level 7 gives 6 + 7 / 3 = 8, before the cap below.
        colours = 6 + level / 3;
      } else {
        colours = l_num_ball_types + level / 3;
      }
      if (colours > QUOBE_NUM_COLOURS) colours = QUOBE_NUM_COLOURS;
      break;
    }
    case GT_PUZZLE:
    case GT_MY_PUZZLES:
      // The puzzle must have been loaded for this game type beforehand. On a mismatch only level
      // has changed; the grid and the amounts stay as they were.
      if (puzzle.type != game_type) {
        DebugErrorAlt(ENG_FUNC, "Puzzle not setup");
        return;
      }
      play_game_type = PLAY_STEPWISE;
      l_grid_w = puzzle.width - 2;
      colours = puzzle.num_ball_types;
      break;
  }
  l_num_ball_types = Clamp(colours, 1, QUOBE_NUM_COLOURS);

  // Must stand between the settings above and the grid below: the strategic amounts read
  // l_num_ball_types and may set l_grid_w, from which grid_w is worked out next.
  LevelsSetLevelAmounts();
  QuobeSetupBallTypes();
  // l_grid_w leaves out two columns that grid_w includes: an arcade width of 7 gives 9, and a
  // puzzle's width gets back the 2 taken off above.
  grid_w = Clamp(l_grid_w + 2, 4, QUOBE_MAX_GRID_W);
  grid_h = QUOBE_MAX_GRID_H;
  QuobeInitGrid();
  TickNewLevelOrGameLoaded();
  game_seams.RenderUpdateLevelTexture();
}

// ---- Amounts -----------------------------------------------------------------------

namespace {

void SetArcadeAmounts() {
  struct Row {
    int level_up, falling, removing;
    ColourRGB colour;
  };
  static const Row rows[4] = {
      {200, 50, 5, {0.008f, 0.388f, 0.584f}},
      {400, 100, 10, {0.11f, 0.251f, 0.18f}},
      {800, 200, 20, {0.263f, 0.416f, 0.051f}},
      {1200, 300, 30, {0.443f, 0.29f, 0.698f}},
  };
  const int d = LevelsGetDifficulty();
  const int q = level / 3;
  const int j = level % 3;
  // One factor scales the speeds, the rollbacks and the scores. It rises by 0.25 with each group
  // of three levels and by 0.1 with each difficulty, and drops by 0.15 with each level inside a
  // group, so a new group starts harder and then eases. Level 7 at difficulty 1 has q = 2 and j =
  // 1: 0.5 + 0.6 - 0.15 = 0.95.
  const float k = static_cast<float>(q) * 0.25f + (static_cast<float>(d) * 0.1f + 0.5f) - static_cast<float>(j) * 0.15f;
  const float r = 1.0f + static_cast<float>(j) * 0.01f;

  l_arcade_max_roll_speed = 0.7f * k;
  l_arcade_max_roll_back_speed = 1.3f * k;
  l_arcade_roll_velocity = 0.7f * k;
  l_arcade_roll_back_velocity = 3.8f * k;
  l_arcade_land_rollback_amount = 0.0001f * k * r;
  l_arcade_remove_rollback_amount = 0.001f * k * r;
  l_arcade_falling_rollback_amount = 0.006f * k * r;

  const Row& row = rows[d];
  // The casts cut off fractions: level 0 at difficulty 0 has k = 0.5, so the scores are 100, 25
  // and 2, the last from 2.5.
  l_score_arcade_level_up = static_cast<EngInt32>(static_cast<float>(row.level_up) * k);
  l_score_falling_ball = static_cast<EngInt32>(static_cast<float>(row.falling) * k);
  l_score_removing_balls = static_cast<EngInt32>(static_cast<float>(row.removing) * k);
  l_text_col = row.colour;
  l_wildcard_ball_chance = 100;
  l_exploding_ball_chance = 100;
}

void SetStrategicAmounts() {
  struct Row {
    int level_up;
    float a, b, g;
    ColourRGB colour;
  };
  static const Row rows[6] = {
      {100, 0.1f, 0.125f, 2.0f, {0.467f, 0.62f, 0.525f}},
      {200, 0.11111111f, 0.125f, 1.5f, {0.231f, 0.569f, 0.706f}},
      {300, 0.1f, 1.0f / 7.0f, 1.3f, {0.329f, 0.565f, 0.098f}},
      {500, 0.1f, 1.0f / 7.0f, 1.15f, {0.42f, 0.306f, 0.192f}},
      {600, 0.1f, 1.0f / 7.0f, 1.05f, {0.533f, 0.553f, 0.396f}},
      {1000, 0.1f, 1.0f / 7.0f, 1.0f, {0.675f, 0.867f, 0.302f}},
  };
  const int d = LevelsGetDifficulty();
  const int big = level + 20;

  l_strategic_max_roll_speed = 20.0f;
  l_strategic_roll_velocity = 10.0f;
  l_strategic_roll_back_velocity = 5.0f;
  l_wildcard_ball_chance = 200 * d + 200;
  l_exploding_ball_chance = 200 * d + 200;
  // Scores grow by a twentieth with each level. The product is taken before the integer division
  // to keep precision: difficulty 1 at level 5 gives 100 * 25 / 20 = 125 here and 10 * 25 / 20 =
  // 12 below.
  l_score_falling_ball = (50 * d + 50) * big / 20;
  l_score_removing_balls = (5 * d + 5) * big / 20;

  // These values stand when the difficulty is out of range: the roll amounts become 0 and the text
  // colour stays as it was.
  float a = 0.0f, b = 0.0f, g = 1.0f;
  l_score_strategic_level_up = 100;
  if (d >= 0 && d < 6) {
    const Row& row = rows[d];
    l_score_strategic_level_up = row.level_up;
    a = row.a;
    b = row.b;
    g = row.g;
    l_text_col = row.colour;
  }
  if (d == 3) {
    l_num_ball_types = 6;
    l_num_rows = 7;
    l_grid_w = 16;
  }

  int steps = level / 3;
  // steps is held to the number of colours not yet in use, and e is what remains of the level
  // after three levels for each step. At level 8, room for two colours gives steps 2 and e 2; room
  // for only one gives steps 1 and e 5, so the amounts below go on rising once the colours run
  // out.
  if (steps > QUOBE_NUM_COLOURS - l_num_ball_types) steps = QUOBE_NUM_COLOURS - l_num_ball_types;
  const float e = static_cast<float>(level - 3 * steps);
  // Adds a quarter of g to the base amount for each unit of e. Difficulty 0 with e = 2 gives 0.1 *
  // 2 * 2 * 0.25 + 0.1 = 0.2 of a ball's size.
  l_stategic_land_roll_amount = (a * e * g * 0.25f + a) * ball_size;
  l_strategic_falling_rollback_amount = (b * e * g * 0.25f + b) * ball_size;
  l_strategic_remove_rollback_amount = 0.0f;
}

void SetPuzzleAmounts() {
  if (puzzle.type != game_type) {
    DebugErrorAlt(ENG_FUNC, "Puzzle not setup");
    return;
  }
  // The player's own puzzles have no difficulty and take the amounts of the middle one: 150 for a
  // falling ball and 15 for removing.
  const int t = game_type == GT_PUZZLE ? LevelsGetDifficulty() : 1;
  // Amounts outside 0..29 (the move-down amount compared unsigned) fall back
  // to 4, in the puzzle too.
  if (static_cast<EngUInt8>(puzzle.move_down_amount) > PUZZLE_MAX_AMOUNT) puzzle.move_down_amount = 4;
  if (puzzle.fall_up_amount < 0 || puzzle.fall_up_amount > PUZZLE_MAX_AMOUNT) puzzle.fall_up_amount = 4;

  l_strategic_max_roll_speed = 20.0f;
  l_strategic_roll_velocity = 10.0f;
  l_strategic_roll_back_velocity = 5.0f;
  l_wildcard_ball_chance = 0;
  l_exploding_ball_chance = 0;
  l_score_puzzle_level_up = 5000 * t + 5000;
  l_score_falling_ball = 50 * (t + 2);
  l_score_removing_balls = 5 * (t + 2);
  // Puzzle amounts are tenths of a ball's size, so the fallback of 4 means 0.4 of a ball.
  l_stategic_land_roll_amount = static_cast<float>(puzzle.move_down_amount) * 0.1f * ball_size;
  l_strategic_falling_rollback_amount = static_cast<float>(puzzle.fall_up_amount) * 0.1f * ball_size;
  l_strategic_remove_rollback_amount = static_cast<float>(puzzle.remove_up_amount) * 0.1f * ball_size;
  l_text_col = {0.69f, 0.369f, 0.506f};
}

}  // namespace

// All three level-up scores are cleared first, so none is left over from another game type, not
// even when the puzzle is not set up.
void LevelsSetLevelAmounts() {
  l_score_arcade_level_up = 0;
  l_score_strategic_level_up = 0;
  l_score_puzzle_level_up = 0;
  switch (game_type) {
    case GT_ARCADE:
      SetArcadeAmounts();
      break;
    case GT_STRATEGIC:
      SetStrategicAmounts();
      break;
    case GT_PUZZLE:
    case GT_MY_PUZZLES:
      SetPuzzleAmounts();
      break;
  }
}

// ---- The stage machine ---------------------------------------------------------------

namespace {

bool NothingRemovingOrFalling() { return num_removing_balls == 0 && num_falling_balls == 0; }

// The grid climbs back towards the top, never past it.
void ClimbBack(float speed) {
  if (grid_pos <= 0.0f) return;
  // Despite its name, game_frames_per_second is used as the step of one frame: at speed 1 the grid
  // moves up by exactly that step.
  grid_pos -= game_frames_per_second * speed;
  if (grid_pos < 0.0f) grid_pos = 0.0f;
}

// The next built-in puzzle of the difficulty's list, or the level-done
// screen after the last one.
void NextPuzzle() {
  const int d = LevelsGetDifficulty();
  const int count = PuzzlesDiffListCount(d);
  const int next = level + 1;
  // With 30 puzzles in the list, finishing level 29 makes next 30 and ends the game.
  if (level < 0 || next >= count) {
    EnterLevelDoneScreen();
    return;
  }
  const char* name = PuzzlesDiffListName(d, next);
  // The puzzle is loaded before its level is announced, because LevelsStartNextLevel and the
  // amounts read the puzzle record. A failed load ends the game at the level-done screen.
  if (!name || !PuzzlesLoadFromFile(GT_PUZZLE, name)) {
    DebugErrorAlt(ENG_FUNC, "Could not load puzzle <%s> [GT:%d][NP:%d][L:%d]", name ? name : "", game_type, count,
                  next);
    EnterLevelDoneScreen();
    return;
  }
  LevelsNewLevel(next);
}

// The level after this one; the last level is played again.
int NextLevel() { return level < LEVELS_MAX_LEVEL ? level + 1 : LEVELS_MAX_LEVEL; }

void LevelDone() {
  // Leaves the done stage first, so this cannot run again on the next tick. Where another level
  // follows, LevelsNewLevel then sets the starting stage.
  level_stage = LEVEL_STAGE_PLAYING;
  if (PuzzlesTestingMode()) {
    // A test run ends here, with no score and no next level.
    PuzzlesTestingDone();
    return;
  }
  switch (game_type) {
    case GT_PUZZLE:
      // Added before NextPuzzle, so the score is complete if that opens the level-done screen.
      QuobeAddToScore(l_score_puzzle_level_up);
      NextPuzzle();
      break;
    case GT_STRATEGIC:
      QuobeAddToScore(l_score_strategic_level_up);
      LevelsNewLevel(NextLevel());
      break;
    case GT_ARCADE:
      QuobeAddToScore(l_score_arcade_level_up);
      LevelsNewLevel(NextLevel());
      break;
    case GT_MY_PUZZLES:
      EnterLevelDoneScreen();
      break;
  }
}

// Stays in this stage, even after l_ypos has reached 0, until Escape leads to the main menu. The
// key is ignored while the menus are being entered or left.
void TickGameOver() {
  const float dt = game_frames_per_second;
  l_ypos -= 10.0f * dt;
  if (l_ypos < 0.0f) l_ypos = 0.0f;
  game_seams.LevelsGameOverTextTick();
  if (!Fading() && eng_key_down[kKeyEscape] >= 2) {
    // Clears the key so that the same press is not taken again by a later reader.
    eng_key_down[kKeyEscape] = 0;
    level_stage = LEVEL_STAGE_PLAYING;
    game_seams.SoundStopGameOverMusic();
    game_seams.EffectsStopGameOver();
    game_seams.LevelsGameOverTextClear();
    game_seams.SetupScreenCheckGameOverScore();
    game_seams.GameEnterMenus('MAIN', nullptr, 0);
  }
}

}  // namespace

// The answer is taken after the stage has moved on, so the tick that ends the title already
// returns 0 and play can go on at once.
char LevelsTick() {
  const float dt = game_frames_per_second;
  // Compares by range, so the order of the stage values matters: those from starting to done are
  // the ones in which the grid climbs.
  if (level_stage >= LEVEL_STAGE_STARTING && level_stage <= LEVEL_STAGE_DONE)
    ClimbBack(level_stage == LEVEL_STAGE_STARTING ? 1.0f : 0.2f);

  switch (level_stage) {
    case LEVEL_STAGE_STARTING:
      // LevelsStartNextLevel rebuilds the grid, so the old balls must be gone and the grid at the
      // top before it may run.
      if (NothingRemovingOrFalling() && grid_pos <= 0.0f) {
        if (!PuzzlesTestingMode()) game_seams.SoundPlay(kSoundLevelStart);
        LevelsStartNextLevel();
        level_stage = LEVEL_STAGE_TITLE_GROWS;
        l_font_throb_ang = 0.0f;
        l_font_throb = 0.0f;
      }
      break;
    case LEVEL_STAGE_TITLE_GROWS:
      TickDoGridScale();
      if (PuzzlesTestingMode()) {
        level_stage = LEVEL_STAGE_PLAYING;
        break;
      }
      if (l_font_size < LEVELS_TITLE_SIZE) {
        // The angle is kept between ticks through the pointer, and the result is used as a
        // fraction of the full title size.
        l_font_throb = EngMiscThrobEffect(&l_font_throb_ang, dt * 0.8f, nullptr);
        l_font_size = l_font_throb * LEVELS_TITLE_SIZE;
      }
      // The angle, not the size, decides when the growing ends.
      if (l_font_throb_ang >= LEVELS_TITLE_END_ANGLE) {
        l_fade_col = 1.0f;
        level_stage = LEVEL_STAGE_TITLE_FADES;
      }
      break;
    case LEVEL_STAGE_TITLE_FADES:
      TickDoGridScale();
      l_fade_col -= dt;
      // Carries on from the angle the growing stage reached, so the title's size does not jump
      // when the fade begins.
      l_font_throb = EngMiscThrobEffect(&l_font_throb_ang, dt, nullptr);
      l_font_size = l_font_throb * LEVELS_TITLE_SIZE;
      if (l_fade_col <= 0.0f) {
        l_fade_col = 0.0f;
        level_stage = LEVEL_STAGE_PLAYING;
        QuobeUpdateTurretSpecialBall();
      }
      break;
    case LEVEL_STAGE_DONE:
      // The level is not scored until its last balls have finished and the grid is back, climbing
      // at a fifth of the starting stage's speed.
      if (NothingRemovingOrFalling() && grid_pos <= 0.0f) LevelDone();
      break;
    case LEVEL_STAGE_LIFE_LOST:
      // LevelsGameOver sets 30, so this stage lasts until the frame steps add up to just over 3.
      l_ypos -= 10.0f * dt;
      if (l_ypos < 0.0f) {
        l_ypos = 0.0f;
        ResetTitle();
        ClearFlightAndStopSounds(0);
        // The same level is played again. This does by hand what LevelsNewLevel does, except that
        // the border colour is not changed.
        next_level = level;
        level_stage = LEVEL_STAGE_STARTING;
      }
      break;
    case LEVEL_STAGE_GAME_OVER:
      TickGameOver();
      break;
    default:
      break;
  }
  return level_stage != LEVEL_STAGE_PLAYING ? 1 : 0;
}

// Also returns 1 while any other stage is running, so the answer means "not in play" and not "just
// cleared". Only cells that QuobeIsColour accepts keep a level open; other types may remain on the
// grid.
char LevelsCheckForLevelDone() {
  if (level_stage != LEVEL_STAGE_PLAYING) return 1;
  for (int c = 0; c < grid_w; c++)
    for (int r = 0; r < grid_h; r++)
      if (QuobeIsColour(grid[c][r].type)) return 0;
  level_stage = LEVEL_STAGE_DONE;
  return 1;
}

char LevelsBusy() { return level_stage != LEVEL_STAGE_PLAYING ? 1 : 0; }

// Changes the stage and nothing else: sounds, effects and the title's values stay as they are.
void LevelsTurnOff() { level_stage = LEVEL_STAGE_PLAYING; }

void LevelsGameOver() {
  l_font_size = static_cast<float>(kTitleGameOverSize);
  l_font_throb_ang = 0.0f;
  l_font_throb = 0.0f;
  l_fade_col = 1.0f;
  game_seams.SoundStopGameSounds(1);
  game_seams.EffectsStopSpecialBallEffects();
  // Goes even when a life is left, since resuming a game saved earlier would undo the loss.
  SaveGameRemoveAnyCurrentSavedGame();
  if (lives > 0) {
    l_ypos = 30.0f;
    lives--;
    level_stage = LEVEL_STAGE_LIFE_LOST;
    game_seams.SoundPlay(kSoundLifeLost);
    return;
  }
  // Reached only with no spare life left. The text starts higher than for a lost life and needs
  // steps adding up to 10 to come down.
  l_ypos = 100.0f;
  game_over = 1;
  level_stage = LEVEL_STAGE_GAME_OVER;
  // There may be no window, and then the cursor is left alone. It is turned on in both modes but
  // moved to the middle only in a window.
  if (eng_main_window) {
    if (eng_main_window_windowed) eng_main_window->SetCursorPos(eng_main_window_width / 2, eng_main_window_height / 2);
    eng_main_window->TurnOnCursor();
  }
  game_seams.SoundPlayGameOverMusic();
}
