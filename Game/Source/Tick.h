// The play tick: the game clock, the pause key, the level's stage machine,
// the turret ball's growth, the grid's descent (continuous in Arcade play,
// stepwise otherwise), the flight of every ball with wall bounces and hit
// tests, and the game-over test. Also the grid lookups the flight uses: the
// cell under a point, connectivity, fitness for landing, the bottom ball.
//
// Every movement is scaled by the frame time and a ball never moves more than
// one cell pitch per tick, so a slow frame cannot carry it through a row.
#ifndef TICK_H
#define TICK_H

#include "EngMath.h"
#include "EngTypes.h"
#include "Quobe.h"

extern double last_ct;
extern EngUInt8 arcade_roll_sound_on;
extern EngUInt8 strategic_roll_sound_on;
extern float main_roll_sound_freq;
// Set while several ticks run at once without being shown; nothing in the
// game sets it, so it stays 0.
extern EngUInt8 tick_in_loop;

// What the landings have done since the program started, for programs that
// watch the rules play (the simulator compares them before and after a
// tick). The game itself never reads them, and they are no part of the play
// state that a saved game keeps.
struct TickLandingCounts {
  EngInt64 landings;  // balls that took a cell
  EngInt64 removed;   // balls taken off the grid by the groups and explosions that landings made
  EngInt64 dropped;   // balls that fell from the grid after a landing
  GridCellPos last;   // the cell of the last landing
};
extern TickLandingCounts tick_landing_counts;

// The play tick, once per frame while the game is played.
void QuobeTick();
// The frame's tick at level start or after a resume, then the bottom ball.
void TickNewLevelOrGameLoaded();
// One step of the grid's descent.
void TickRollGrid();
// The hit test of ball `ball` moving to `next` (and, when given, `beyond`):
// 1 when the ball landed or was removed from the flight list. The landing
// cell goes to column and row (either may be null), -1 when none.
char TickCheckMovingBallHittingGrid(int ball, Vector2d* next, Vector2d* beyond, int* column, int* row);
// True when the cell under the point holds a ball; the cell goes to column
// and row (either may be null).
char TickCheckMovingBallCollidingWithExistingBall(float x, float y, int* column, int* row);
// Takes ball `ball` out of the flight list, keeping the others in order.
void TickRemoveMovingBall(int ball);
// Saves the game and enters the pause screen.
void TickGoFromGameToPauseScreen();
// grid_scale grows by 3 x frame time, at most 1.
void TickDoGridScale();

// ---- Landing, matching, falling and scoring -----------------------------------

// Removals and drops from one landing beyond this many leave the grid
// without an animation (they still score).
#define TICK_MAX_ANIMATED QUOBE_MAX_REMOVING_BALLS
// A falling ball is finished once its y passes this line.
#define TICK_FALL_END_Y (base_pos.y + 4.0f * ball_size)

// Ball `ball` of the flight list lands in (column, row): the group it
// completes is removed, loose balls fall, the score and the grid's advance
// follow, and the level may end. 1 when the ball left the flight list (also
// when the cell could not take it); 0 for a bad ball number.
char TickLandMovingBall(int ball, int column, int row);
// Marks in balls_to_be_removed the group at (column, row) of `colour`: with
// `first` the marks start afresh, and an exploding ball marks itself and its
// neighbours (stones excepted). Wildcards join any colour.
void TickCheckBallSequence(int column, int row, char first, char colour);
// One frame of the removing balls shrinking and the falling balls falling.
void TickDoRemovingAndFallingBalls();
// Adds n to the score, rounded to tens (at least 10); the score never
// passes 2,147,483,647.
void QuobeAddToScore(int n);

// The cell under a screen point (grid_pos included): -1 where none. Rows
// overlap; a point in the overlap belongs to the upper row.
void TickGetBallGridPos(float x, float y, int* column, int* row);
char TickIsGridSpaceConnected(int column, int row);
char TickIsGridSpaceOkForLanding(int column, int row);
// bottom_ball = the last ball in row order (rows down, columns right);
// (0, 0) for an empty grid.
void TickGetBottomBall();

#endif
