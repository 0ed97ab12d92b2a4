// The panel (kind 10): a scrolling list of text items in equal rows, with a
// sidebar and thumb when there are more items than rows, one current item,
// optional multiple selection, type-to-find, item colours and a per-row
// drawing callback. Not a subclass: its state lives in the button
// (MWinButton's Panel... operations, MWinPanel.cpp).
#ifndef MWIN_PANEL_H
#define MWIN_PANEL_H

#include "MWinUtils.h"

// Drawn for every row after its background: the row's area, its look state,
// the item number and the context given with it.
typedef void (*MWIN_PANEL_ITEM_RENDER_CB)(MWinButton* button, MWinArea* row, MWinTextureState state, int item,
                                          void* context);

struct _MWinPanelState {
  char allow_no_pos;
  EngInt32 pos;     // the current item, -1 for none
  EngInt32 anchor;  // the position set last: where a Shift range starts
  // One flag per item and one more (the anchor may equal the count); only
  // with multiple selection and items.
  char* sel_flags;
  EngInt32 count;
  EngInt32 rows;
  // 0 a fixed row count; 1 rows from the button's height; 2 the same,
  // denser.
  EngInt32 rows_mode;
  char multisel;
  char click_toggles;
  char show_sel;
  MWIN_STR_CB str_cb;
  const ENG_CHAR** strings;
  char token_mode;
  MWIN_PANEL_ITEM_RENDER_CB item_cb;
  void* item_context;
  float display;  // the first shown item; a fraction shifts the rows
  EngInt32 max_chars;  // characters drawn per item; 0 all
  // Layout (virtual-screen units).
  float row_height;
  float text_width;
  char sidebar;
  MWinArea sidebar_area;
  MWinArea thumb;
  float natural_thumb_height;
  float track_top;
  float track_bottom;
  float track_length;
  ColourRGBA* colours;  // one per item once a colour was set
};

#endif
