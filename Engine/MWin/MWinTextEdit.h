// The text edit (kind 3): a one-line text field. While editing it keeps an
// edit buffer with a blinking cursor, takes typed characters through the
// filter of its edit type, moves and deletes with the keys, copies to and
// pastes from the clipboard, and on leaving writes the text into its
// registered variable and calls back. Not a subclass: its state lives in
// the button (MWinButton's TextEdit... operations, MWinTextEdit.cpp).
#ifndef MWIN_TEXT_EDIT_H
#define MWIN_TEXT_EDIT_H

#include "MWinUtils.h"

enum _MWinButtonTextEditType : EngInt32 {
  MWIN_TEXT_EDIT_FREE_TEXT = 0,
  MWIN_TEXT_EDIT_NUMBER = 1,
  MWIN_TEXT_EDIT_IP_ADDRESS = 2,
  MWIN_TEXT_EDIT_EMAIL = 3,
};
typedef _MWinButtonTextEditType MWinButtonTextEditType;

// The longest text a field takes.
#define MWIN_TEXT_EDIT_MAX_LENGTH 511

// Called when editing starts, with the editing mode.
typedef void (*MWIN_TEXT_EDIT_START_CB)(MWinButton* button, char mode);

struct _MWinTextEditState {
  EngInt32 max_length;  // below 1: editing cannot start
  EngInt32 type;        // MWinButtonTextEditType
  char* buffer;         // max_length + 3 bytes while it exists
  EngInt32 cursor;      // character index into the buffer
  char editing;         // 0 off, 1 editing
  char cursor_shown;
  char clear_on_start;
  char call_each_change;
  char hide_letters;
  char first_caps;
  MWIN_TEXT_EDIT_START_CB start_cb;
};

#endif
