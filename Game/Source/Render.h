// The play field's pictures and the drawing of its balls and turret: the
// textures of the bottom strip, the turret, the lives, the 10 colours' roll
// frames and the three special balls; the score and level texts with their
// widths; the three menu pictures (loaded here, drawn by the game flow).
//
// Balls and the turret are drawn in play-field units through the device's
// matrix stack: x scaled by grid_aspect, y negated (the field's y runs
// down, the device's up); everything else on the 640 x 480 virtual screen.
//
// Main thread only.
#ifndef RENDER_H
#define RENDER_H

#include "EngTexture.h"
#include "EngTypes.h"
#include "Quobe.h"
#include "TexGen.h"

#define RENDER_TEXT_SIZE 32
// Picture slots per colour: the 35 roll frames drawn as they are and,
// upside down, as the other half of a 70-step roll.
#define RENDER_BALL_SLOTS 70

extern EngTexture bottom_tex;
extern EngTexture text_back_tex;
extern EngTexture box_bg_tex;
extern EngTexture turret_tex;
extern EngTexture turret_end_tex;
extern EngTexture lives_tex;
// Roll frames by colour; slots 0..34 are loaded.
extern EngTexture ball_tex[QUOBE_NUM_COLOURS][RENDER_BALL_SLOTS];
// Wildcard, exploding ball, stone.
extern EngTexture special_tex[3];

extern char score_str[RENDER_TEXT_SIZE];
extern char level_str[RENDER_TEXT_SIZE];
extern float r_score_sx, r_level_sx;

// ---- Graphics ------------------------------------------------------------------------

// Loads each menu picture not loaded yet (0 on a failure), then places
// them (RenderResolutionChanged). `required`: the run cannot go on without
// them (the graphics of a new device), so the error popup names a picture
// that fails for the file's sake; the menus entered later go on without it.
char RenderCreateGraphics(char required);
void RenderDestroyGraphics();
// The menu pictures' places for the window's shape.
void RenderResolutionChanged();

// ---- Texts ----------------------------------------------------------------------------

// score_str from the score.
void RenderUpdateScoreTexture();
// level_str by the player's chosen game type.
void RenderUpdateLevelTexture();
// The texts are drawn straight from their strings: nothing to refresh.
void RenderUpdateTextures();
// The level text of a game type: Arcade "<level / 3 + 1> : <level mod 3 +
// 1>", Strategic "<difficulty> <level + 1>", Puzzle the puzzle's name, My
// Puzzles the name in double quotes, any other "???". At most size - 1
// characters.
void RenderFormatLevelText(char* out, int size, int chosen_type, int level, const char* difficulty_name,
                           const char* puzzle_name);
// A text's x scale in its box: 1 - 0.03 per character, kept to
// 0.0001 .. 1, times the box width / 64.
float RenderGetTextXScale(const char* text);
// The x of life picture i (from 1), 12 virtual pixels apart leftwards from
// the bottom strip's right end.
float RenderGetLifeX(int i);

// ---- Drawing ------------------------------------------------------------------------------

// The picture of a roll phase: the slot 0..34 and whether it is drawn
// upside down (phases 35..69). The phase is wrapped into 0..70 first.
int RenderGetRollFrame(float roll, char* flipped);
// One ball at (x, y) in play-field units; see the module's comment.
// Nothing for a scale of 0 or less or a type outside 0..12.
void RenderDrawBall(float x, float y, float scale, char type, float roll, float spin, char animate, int unused1 = 0,
                    int unused2 = 0);
// Every grid ball, then the removing balls, then the balls in flight.
void RenderDrawAllBalls();
// The barrel turned by turret_zrot, then the base.
void RenderDrawTurret();

// The back of the game-over "MENU" button.
EngTexture* RenderGetTextBackTexture();

// Connects the seams that name the functions of this module.
void RenderInstallSeams();

#endif
