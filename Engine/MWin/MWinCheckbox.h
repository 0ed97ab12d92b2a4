// The check box (kind 8): a two-state toggle drawn as a box beside its
// text. Not a subclass: its state lives in the button (MWinButton's
// Checkbox... operations, MWinCheckbox.cpp) and the button's drawing and
// input reach it by kind.
#ifndef MWIN_CHECKBOX_H
#define MWIN_CHECKBOX_H

struct _MWinCheckboxState {
  signed char check;  // 0 unchecked, 1 checked
  // Where the centred text ended when it was last drawn (0: not drawn yet).
  float text_end;
};

#endif
