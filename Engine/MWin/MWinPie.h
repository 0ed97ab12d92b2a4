// The pie (kind 12): a value shown as a filled sector of a disc over an
// inner and an outer disc. Not a subclass: its state lives in the button
// (MWinButton's Pie... operations, MWinPie.cpp).
#ifndef MWIN_PIE_H
#define MWIN_PIE_H

#include "EngTypes.h"

class EngTriangleList;

#define MWIN_PIE_TRIANGLES 64

// One fan of triangles around the centre: the points of its rim, first to
// last (each triangle is the centre and two neighbouring rim points).
struct _MWinPieFan {
  float x[MWIN_PIE_TRIANGLES + 1];
  float y[MWIN_PIE_TRIANGLES + 1];
};

struct _MWinPieState {
  float value;
  float max;
  ColourRGB colours[3];  // sector, inner disc, outer disc
  float centre_x;
  float centre_y;
  _MWinPieFan fans[3];  // sector, inner disc, outer disc
  EngTriangleList* lists[3];
};

#endif
