// The drop-down list (kind 7): shows its current item with two small arrows
// and, while open, a list of the items over the other buttons with the
// highlighted row, arrow rows where items are hidden above or below, and
// automatic scrolling while the highlight rests next to an arrow row. Not a
// subclass: its state lives in the button (MWinButton's List...
// operations, MWinList.cpp); the button's open flag tells that it is open.
#ifndef MWIN_LIST_H
#define MWIN_LIST_H

#include "MWinUtils.h"

// The first automatic scroll step waits this long after opening; each
// step then waits the delay, which starts at 400 ms and shortens by 70 ms
// per step, never below 5 ms.
#define MWIN_LIST_FIRST_SCROLL_WAIT 0.1
#define MWIN_LIST_SCROLL_DELAY_MS 400
#define MWIN_LIST_SCROLL_DELAY_STEP_MS 70
#define MWIN_LIST_SCROLL_DELAY_MIN_MS 5

struct _MWinListState {
  EngInt32 pos;
  EngInt32 count;
  MWIN_STR_CB str_cb;
  const ENG_CHAR** strings;
  char token_mode;
  EngInt32 open_pos;    // the highlighted item while open
  EngInt32 open_start;  // the item shown at the button's place
  EngInt32 first_shown;
  EngInt32 last_shown;
  EngInt32 scroll;  // items the open list was scrolled
  char up_arrow;
  char down_arrow;
  float open_x;
  float open_y;
  // Rectangles of the open list (a height of -1 when absent).
  MWinArea list_area;
  MWinArea top_piece;
  MWinArea bottom_piece;
  MWinArea highlight_row;
  MWinArea up_row;
  MWinArea down_row;
  EngInt32 delay_ms;
  double open_time;
  double step_time;  // the last scroll step (or when the wait began)
};

#endif
