// The frame around the play field: a top bar that rides on the grid's top
// edge as the grid comes down, two side bars, and fill areas above and
// beside the frame that cover the rest of the 640 x 480 screen, all cut from
// the atlas "Borders.tga" and tinted by a colour that moves to a new random
// colour when asked. Also the layout the play-field drawing uses: the bottom
// panel, the next-ball list and the score and level boxes.
//
// Positions and sizes are in the 640 x 480 virtual screen.
//
// Main thread only.
#ifndef BORDERS_H
#define BORDERS_H

#include "EngTexture.h"
#include "EngTypes.h"

// The frame's atlas.
extern EngTexture borders_tex;
// Current and target tint; the tint is fading while the flag is set.
extern ColourRGB b_col, b_next_col;
extern EngUInt8 b_need_to_change_cols;
// Frame width, side bar width, top bar height and the part of the top bar
// above the grid's top edge.
extern float b_top_w, b_side_w, b_top_h, b_top_in_top_h;
extern float b_left_x, b_right_x, b_right_fill_x, b_right_fill_w;
extern float b_top_y;
// How much of the partly shown fills is shown (0..1 of their strip).
extern float b_top_tv1, b_left_tu1, b_right_tu2;
// Fixed atlas areas of the bars.
extern const TexCoords border_top_tcs, border_left_tcs, border_right_tcs;
// Atlas areas of the fills, reset at every update and cut to what shows.
extern TexCoords border_top_fill_tcs, border_top_left_fill_tcs, border_top_right_fill_tcs, border_left_fill_tcs,
    border_right_fill_tcs;
// The bottom panel inside the frame: x, width, and 640 - x.
extern float bottom_tex_xpos, bottom_tex_w, bottom_tex_xpos2;
// The score and level boxes on the bottom panel: x, shared width, centres.
extern float score_bg_x, level_bg_x, text_bg_w, score_bg_xcen, level_bg_xcen;

// Loads the atlas: "Could not load texture" and 0 on failure.
char BordersCreateGraphics();
void BordersDestroyGraphics();

// Computes the layout from the grid's margins (nothing until they are set)
// and updates the frame at once; at every level, resume and editor set-up
// and after a change of resolution.
void BordersInitSizes();
// Moves the tint toward its target and, when the grid moved or `force` is
// set, places the top bar and cuts the fills.
void BordersTick(char force);
// Chooses a new tint (the platform's generator, never the game's): applied
// at once, or faded in; 1 when a fade was started.
char BordersSetNextRandomBorderColour(char at_once);
// Draws the frame with its tint.
void BordersRender();

// Connects the seams that name the functions of this module.
void BordersInstallSeams();

#endif
