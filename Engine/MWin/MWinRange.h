// The range (kind 16): a horizontal slider with two ends that selects an
// interval of at least a minimum width within two limits. Not a subclass:
// its state lives in the button (MWinButton's Range... operations,
// MWinRange.cpp).
#ifndef MWIN_RANGE_H
#define MWIN_RANGE_H

#include "EngTypes.h"

// The part of the range under the pointer.
#define MWIN_RANGE_LEFT_OF_BUTTON 253
#define MWIN_RANGE_LEFT_OF_BAR 254
#define MWIN_RANGE_LEFT_CAP 255
#define MWIN_RANGE_MIDDLE 0
#define MWIN_RANGE_RIGHT_CAP 1
#define MWIN_RANGE_RIGHT_OF_BAR 2
#define MWIN_RANGE_RIGHT_OF_BUTTON 3

struct _MWinRangeState {
  float min;
  float max;
  float low;
  float high;
  float min_width;
  char auto_text;  // 0 off, else decimals + 1
  EngInt32 prefix_length;
  char changed_by_user;
  EngUInt8 dragged_part;
  float drag_offset;
};

#endif
