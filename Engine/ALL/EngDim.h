// Screen dimming: a black, partly transparent quad over the whole current
// viewport, drawn on request (EngDimDarkenScreen) or every frame at a set
// level (the level-based overlay, EngDimDo). Each operation acts only when
// the device type is OpenGL and then calls its OpenGL half.
#ifndef ENG_DIM_H
#define ENG_DIM_H

#include "EngTypes.h"

// The level-based overlay: on, and the brightness it leaves (1.0 no
// darkening, 0.0 black).
extern char eng_gl_dim_on;
extern float eng_gl_dim_level;

// Darkens the current viewport: `darkness` 0 leaves it, 1 makes it black.
void EngDimDarkenScreen(float darkness);
void EngDimSetLevel(float level);
float EngDimGetLevel();
void EngDimTurnOff();
char EngDimIsOn();
// With the overlay on: EngDimDarkenScreen(1 - level).
void EngDimDo();
void EngDimDeleteGraphics();

// ---- OpenGL halves ----
void EngDimDarkenScreen_GL(float darkness);
void EngDimSetLevel_GL(float level);
float EngDimGetLevel_GL();
void EngDimTurnOff_GL();
char EngDimIsOn_GL();
void EngDimDo_GL();
void EngDimDeleteGraphics_GL();

#endif
