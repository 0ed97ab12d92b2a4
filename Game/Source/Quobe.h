// The play field's rules: the hexagonal grid hanging from the top, the ball
// types and the level's colours with their counted random draws, the turret
// with its mouse control, the choice of the coming ball and the launch, and
// the game-state globals that the play in progress consists of (the saved
// game stores them whole, so their widths are fixed).
//
// Coordinates are grid units: x 0 at the field's centre, y -1 at the top edge
// and 1 at the bottom. The whole grid is shifted down by `grid_pos`; a cell's
// own position never changes while a level runs.
//
// Main thread only. Nothing in Quobe.cpp draws: calls into the modules that
// draw, sound, save or run the menus go through `game_seams`; the drawing
// half (QuobeRender.cpp) belongs to the game library.
#ifndef QUOBE_H
#define QUOBE_H

#include "EngMath.h"
#include "EngRandom.h"
#include "EngTypes.h"

// ---- Sizes and constants --------------------------------------------------

#define QUOBE_MAX_GRID_W 22
#define QUOBE_MAX_GRID_H 14
#define QUOBE_MAX_MOVING_BALLS 50
#define QUOBE_MAX_REMOVING_BALLS 308
#define QUOBE_MAX_FALLING_BALLS 308
#define QUOBE_NUM_COLOURS 10
#define QUOBE_NUM_BALL_TYPES 13
// Roll phases run through 70 picture steps: 0 up to (not including) 70.
#define QUOBE_ROLL_STEPS 70.0f
// The turret's angle limit in radians, either side of straight up.
#define QUOBE_MAX_TURRET_ROT 1.4f
// QuobeSetTurretRot: keep the angle, only recompute the ball's position.
#define QUOBE_TURRET_ROT_UNCHANGED -1000.0f
// A bottom ball whose y (grid position included) is below this line is safe.
#define QUOBE_OVERFLOW_Y 0.53264f

// Ball types. Colours are 0..9.
constexpr EngUInt8 BALL_WILDCARD = 10;
constexpr EngUInt8 BALL_EXPLODING = 11;
constexpr EngUInt8 BALL_STONE = 12;
// An empty cell; for the turret, next and flying balls (int8) "no ball",
// which reads -1 there. Compare through QuobeIsNoBall.
constexpr EngUInt8 BALL_NONE = 255;

// "No ball" in the signed form of the turret, next and flying balls.
#define BALL_NONE_INT8 (static_cast<EngInt8>(BALL_NONE))

// True for "no ball" whether the type is held signed or unsigned.
inline bool QuobeIsNoBall(int type) { return static_cast<EngUInt8>(type) == BALL_NONE; }
// True for a colour ball 0..9 (never for "no ball").
inline bool QuobeIsColour(int type) { return type >= 0 && type < QUOBE_NUM_COLOURS; }

enum GameType : EngInt32 {
  GT_ARCADE = 0,
  GT_STRATEGIC = 1,
  GT_PUZZLE = 2,
  GT_MY_PUZZLES = 3,
};

// How the grid advances.
enum : EngInt32 {
  PLAY_CONTINUOUS = 0,
  PLAY_STEPWISE = 1,
};

// ---- Records --------------------------------------------------------------

struct GridCell {
  float x;  // centre in grid units
  float y;  // centre without grid_pos
  EngUInt8 type;
  float roll;        // 0 up to 70
  float spin_angle;  // radians; 0 for level balls and landed balls
  EngUInt8 row_parity;
  EngUInt8 start_layout;  // 1 from the level set-up, 0 once a launched ball landed
};

// A ball in flight.
struct MovingBall {
  Vector3d position;  // as drawn (a cell is drawn at its y + grid_pos)
  Vector3d velocity;  // grid units per second
  EngInt8 type;
  float roll;
  float spin_angle;           // the launch angle, negated at every wall bounce
  EngInt32 exploding_effect;  // effect slot, -1 none
  EngInt32 wildcard_effect;   // effect slot, -1 none
  EngInt32 bounces;
  EngUInt8 bounce_side;  // 1 when the last bounce was at or right of the middle column
};

// A ball shrinking away after a match.
struct RemovingBall {
  float x, y;
  EngInt32 column, row;
  EngInt8 type;
  float roll;
  float spin_angle;
  float scale;
  EngInt32 sound;  // removal sound, -1 none
  float last_frequency;
  EngUInt8 done;
};

// A ball falling off the grid.
struct FallingBall {
  float x, y;
  EngInt32 column, row;
  EngInt8 type;
  float roll;
  float spin_angle;
  EngInt32 sound;  // falling sound, -1 none
  float last_frequency;
  EngUInt8 done;
};

struct GridCellPos {
  EngInt32 column;
  EngInt32 row;
};

// ---- Constants held as globals --------------------------------------------

extern const float ball_size;    // ball radius
extern const float ball_size_2;  // half the radius
extern const float turret_length;
extern const Vector3d base_pos;  // turret base
extern const float moving_ball_speed;
extern float game_speed_mult;
extern float grid_aspect;
extern float game_frames_per_second;  // seconds per game frame
extern const float ball_colours[QUOBE_NUM_BALL_TYPES][3];
// Neighbours (column offset, row offset) by row parity.
extern const EngInt8 touching_pieces[2][6][2];
// Turret sensitivity multipliers by the player's sensitivity option.
extern const float turret_sensitivity_mult[10];

// ---- The play in progress ---------------------------------------------------

extern GameType game_type;
extern EngInt32 play_game_type;
extern EngInt32 level;
extern EngInt32 score;
extern EngInt32 lives;
extern EngUInt8 game_over;
extern EngUInt32 game_seed;
extern EngRandom game_random;
extern EngUInt32 game_random_calls;
extern double game_current_time;

extern GridCell grid[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
extern EngInt32 grid_w;
extern EngInt32 grid_h;
extern float grid_pos;
extern float grid_roll;
extern EngInt32 grid_rollback;
extern float grid_scale;
extern float balls_xgap, balls_ygap;
extern float ball_left_margin, ball_right_margin, ball_top_margin;
extern float next_balls_list_xpos, next_balls_list_ypos;

extern EngInt8 ball_type_num[QUOBE_NUM_COLOURS];

extern float turret_zrot;
extern Vector3d turret_ball_pos;
extern float turret_ball_scale;
extern float turret_ball_roll;
extern EngInt8 turret_ball_type;
extern EngInt8 next_turret_ball_type;
extern EngInt32 turret_ball_exploding_ball_effects_num;
extern EngInt32 turret_ball_wildcard_ball_effects_num;
extern EngUInt8 sound_rolling_on;
extern float g_last_x_cursor_pos;
extern EngUInt8 g_over_game_over_menu_button;

extern MovingBall moving_balls[QUOBE_MAX_MOVING_BALLS];
extern EngInt32 num_moving_balls;
extern RemovingBall removing_balls[QUOBE_MAX_REMOVING_BALLS];
extern EngInt32 num_removing_balls;
extern FallingBall falling_balls[QUOBE_MAX_FALLING_BALLS];
extern EngInt32 num_falling_balls;
extern EngUInt8 balls_to_be_removed[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
extern EngUInt8 balls_to_fall[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
extern EngUInt8 connected[QUOBE_MAX_GRID_W][QUOBE_MAX_GRID_H];
extern GridCellPos bottom_ball;

extern float arcade_current_roll_speed, arcade_desired_roll_speed, arcade_rollback_amount;
extern float strategic_current_roll_speed, strategic_amount_to_roll;
extern float special_zrot, special_zrot2;

// The level's amounts (set at every level start).
extern EngInt32 l_grid_w;  // playable width, without the two empty border columns
extern EngInt32 l_num_rows;
extern EngInt32 l_num_ball_types;
extern EngInt32 l_wildcard_ball_chance;  // a wildcard with probability 1 / (n + 1); 0 never
extern EngInt32 l_exploding_ball_chance;
extern float l_arcade_max_roll_speed;
extern float l_arcade_max_roll_back_speed;
extern float l_arcade_roll_velocity;
extern float l_arcade_roll_back_velocity;
extern float l_arcade_land_rollback_amount;
extern float l_arcade_remove_rollback_amount;
extern float l_arcade_falling_rollback_amount;
extern float l_strategic_max_roll_speed;
extern float l_strategic_roll_velocity;
extern float l_strategic_roll_back_velocity;
extern float l_stategic_land_roll_amount;
extern float l_strategic_falling_rollback_amount;
extern float l_strategic_remove_rollback_amount;
extern EngInt32 l_score_arcade_level_up;
extern EngInt32 l_score_strategic_level_up;
extern EngInt32 l_score_puzzle_level_up;
extern EngInt32 l_score_falling_ball;
extern EngInt32 l_score_removing_balls;
// The game-over "MENU" button in virtual-screen units.
extern Dimension l_menu_button_dim;

// ---- Grid ---------------------------------------------------------------------

// Sets up the grid and the level's play state: cells, margins, the turret
// and next balls, no balls moving, the grid at the top.
void QuobeInitGrid();
// Chooses the level's colours into ball_type_num (reseeds game_random).
void QuobeSetupBallTypes();
// One random ball of the level's colours; one counted draw.
EngInt8 QuobeGetRandomType();
// Margins, pitches and the horizontal drawing factor grid_aspect.
void QuobeCalcGridAspect();
// 4 (Arcade), 6 (Strategic), 3 (Puzzle), 0 (My Puzzles).
EngInt8 QuobeGetNumDifficultiesForGameType(GameType type);

// Wraps a roll phase into [0, 70) whatever its size or sign.
float QuobeWrapRoll(float roll);
// Whether (column, row) lies inside the used part of the grid.
bool QuobeIsCellOnGrid(int column, int row);
// Whether the toolkit (the menus) is on.
char QuobeToolkitIsOn();

// ---- Turret and launching ---------------------------------------------------

// Recomputes turret_ball_pos from the angle (at device start).
void QuobePre3dInit();
// Sets the turret angle (QUOBE_TURRET_ROT_UNCHANGED keeps it), clamped to
// +-1.4, optionally scaled by the sensitivity and added to the current one;
// the turret ball's position follows.
void QuobeSetTurretRot(float angle, char relative, char use_sensitivity);
// Mouse input that the toolkit did not take: position in window pixels.
void GameMouseMoveCB(float x, float y);
// Button 0 left, 1 right, 2 other; 1 when the press was consumed.
char GameMousePressCB(char button, char pressed);
// Launches the turret ball when everything allows it; the space key passes -1.
void QuobeLaunchBall(char button);
// Chooses the ball after the turret ball among the colours still in play;
// with keep_if_valid a special or still present next ball is kept as it is.
void QuobeGetNextTurretBallColour(char keep_if_valid);
// Starts the special sound and effect of a special turret ball.
void QuobeUpdateTurretSpecialBall();

// ---- Drawing (QuobeRender, in the game library) -----------------------------

class ScoresInGameScores;
// The player's place in the online lists (the online module's object; null
// when there is none), whether it is shown, and its fade.
extern ScoresInGameScores* b_in_game_scores;
extern EngUInt8 b_show_scores_place;
extern EngMiscBlendVar b_show_place_blend_var;

// Loads the play field's pictures and makes the roll frames (each failure
// logs its message and gives 0); frees them.
char QuobeCreateGraphics();
void QuobeDeleteGraphics();
// Draws a play frame: the frame, the bottom strip with its texts and lives,
// every ball, the turret, the next and coming balls, the falling balls, the
// online place and the level's messages.
void QuobeRender();
// A game starts, is resumed or play continues after the menus: the online
// place is set up afresh (its first calculation one second later).
void QuobeGameStartedOrResumed();
// Once per play tick: the online place object, and the shown place's fade.
void QuobeScoresTick();
// Calculates the place of the score (unless `skip_calculation`) and tells
// it with a tone and the place's text; nothing when the player hides the
// place or in My Puzzles.
void QuobeGetPlaceInOnlineScoresList(char flag, char skip_calculation);
void QuobeRenderScorePlace();
// Connects the seams that name the drawing functions.
void QuobeRenderInstallSeams();

#endif
