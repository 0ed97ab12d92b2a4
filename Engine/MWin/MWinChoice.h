// The choice (kind 9): one of n items, shown side by side as boxes or as
// the current item between a left and a right arrow. Not a subclass: its
// state lives in the button (MWinButton's Choice... operations,
// MWinChoice.cpp).
#ifndef MWIN_CHOICE_H
#define MWIN_CHOICE_H

#include "MWinUtils.h"

struct _MWinChoiceState {
  char arrows;  // 0 boxes, 1 the current item between arrows
  EngInt32 sel;  // -1 (nothing) to count - 1
  EngInt32 count;
  // The items: a callback, else an array (the caller's), else the
  // sub-texts of the button's language token.
  MWIN_STR_CB str_cb;
  const ENG_CHAR** strings;
  char token_mode;
  char want_highlight;
  EngInt32 highlighted;  // the last item a highlight was reported for
  char wide;             // the selected box is twice as wide
  float wide_mult;
};

#endif
