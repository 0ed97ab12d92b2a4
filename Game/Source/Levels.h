// A game as a series of levels: starting a game, each level's grid and
// amounts by game type, difficulty and level number, the stage machine that
// runs between levels (the title that grows and fades, the level-done pause,
// the life-lost message, game over), the level bonus, the next built-in
// puzzle, and the end of the game.
//
// Stages of `level_stage`:
//   0 playing
//   1 a level is starting: the grid climbs back to the top; once nothing is
//     removing or falling and the grid is at the top, the level is built
//   2 the title grows (about 1.77 s)
//   3 the title fades (1 s)
//   4 the level is done: waits like 1, then the bonus and the next level
//   5 a life is lost: the message shows for 3 s, then the level again
//   6 game over: until Escape or the "MENU" button
// While the stage is 1 to 4 the grid climbs back to the top.
//
// The drawing half (the titles, the messages, the game-over text and the
// "MENU" button) is in LevelsRender; the rules reach it through game_seams.
//
// Main thread only.
#ifndef LEVELS_H
#define LEVELS_H

#include "EngMath.h"
#include "EngTypes.h"
#include "Quobe.h"

// The highest level of an Arcade or Strategic game (a Puzzle game's levels
// end with its difficulty's list). Levels rise by one with each level done,
// and no game comes anywhere near this one: the descent and the amounts grow
// with the level until play cannot go on (a bot that tries every angle
// before each shot ends its Arcade games before level 60 and its Strategic
// games before level 20). A game that gets there plays it again rather than
// go beyond, and a saved game beyond it is refused; up to it every level's
// amounts stay within their ranges.
#define LEVELS_MAX_LEVEL 10000

// Stages of level_stage.
enum : EngInt8 {
  LEVEL_STAGE_PLAYING = 0,
  LEVEL_STAGE_STARTING = 1,
  LEVEL_STAGE_TITLE_GROWS = 2,
  LEVEL_STAGE_TITLE_FADES = 3,
  LEVEL_STAGE_DONE = 4,
  LEVEL_STAGE_LIFE_LOST = 5,
  LEVEL_STAGE_GAME_OVER = 6,
};

// The title's full size (font scale size / 25) and the throb angle at which
// it stops growing.
#define LEVELS_TITLE_SIZE 201.06194f
#define LEVELS_TITLE_END_ANGLE 2.8274333f

#define LEVELS_NUM_NAME_ROWS 4
#define LEVELS_NAMES_PER_ROW 7
#define LEVELS_NUM_LEVEL_NAMES 20
#define LEVELS_NUM_SPEED_NAMES 5

// Names the menus show: game types, difficulties by game type (places beyond
// a row's names are empty), "LEVEL 1" .. "LEVEL 20", the speeds.
extern const char* const game_type_strs[LEVELS_NUM_NAME_ROWS];
extern const char* const difficulty_strs[LEVELS_NUM_NAME_ROWS][LEVELS_NAMES_PER_ROW];
extern const char* const level_strs[LEVELS_NUM_LEVEL_NAMES];
extern const char* const speed_strs[LEVELS_NUM_SPEED_NAMES];

extern EngInt32 next_level;  // the level that the next stage 1 starts
extern EngInt8 level_stage;
extern ColourRGB l_text_col;    // the title's colour
extern float l_font_size;       // the title's or the message's size
extern float l_font_throb_ang;  // the title's throb phase
extern float l_font_throb;
extern float l_fade_col;  // the title's alpha
extern float l_ypos;      // the message timer of stages 5 and 6
// The game-over "MENU" button's text scale (its rectangle is
// l_menu_button_dim).
extern Vector2d l_menu_button_font_scale;

// Starts a game of the current game_type.
void QuobeNewGame();
// Sets up level n to start once the grid is back at the top (stage 1).
void LevelsNewLevel(int n);
// Builds level next_level: width, rows, colours, amounts, the grid.
void LevelsStartNextLevel();
// The level's amounts by game type, difficulty and level.
void LevelsSetLevelAmounts();
// The stage machine, once per play tick: 0 while playing (stage 0), 1 while
// a transition runs.
char LevelsTick();
// True when the level is in a transition or no colour ball is left (which
// starts stage 4).
char LevelsCheckForLevelDone();
// True in every stage but 0.
char LevelsBusy();
// A life is lost, or the game is over when none is left.
void LevelsGameOver();
// Back to stage 0.
void LevelsTurnOff();

// The level title of stages 2 and 3: the main line and the second line
// ("" when there is none), each at most `size` bytes with the NUL.
void LevelsGetTitleTexts(char* main_line, char* second_line, int size);
// The life-lost message of stage 5.
void LevelsGetLivesText(char* text, int size);

// The difficulty (of the player's options) that a game type plays at,
// inside its table (0 for My Puzzles and for no game type).
int LevelsGetDifficultyOfType(int type);
// The same for the current game type.
int LevelsGetDifficulty();

// ---- Drawing (LevelsRender, on the graphics device) --------------------------

// The level's title, the life-lost message and the game-over text (called by
// the play field's drawing while playing).
void LevelsRender();
// The game-over "MENU" button (stage 6 only); `unused` is passed as 0.
void LevelsRenderMenuButton(char unused);
// Lays out the game-over text and the "MENU" button for the window.
void LevelsResolutionChanged();
// Sets the game-over text up when it is off, else animates it one frame.
void LevelsGameOverTextTick();
// Clears the game-over text.
void LevelsGameOverTextClear();
// Connects the seams that name the drawing functions.
void LevelsRenderInstallSeams();

#endif
