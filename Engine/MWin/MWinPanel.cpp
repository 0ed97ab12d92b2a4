// The panel: items and rows, the sidebar and its thumb, the current item
// and the multiple selection, scrolling, item colours, drawing, the mouse,
// the wheel and the keys with type-to-find.
#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngFont.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// ---- Items ---------------------------------------------------------------------------------

void MWinButton::PanelFreeArrays() {
  // Freeing null is allowed and the pointers are cleared, so this may run at any time and more
  // than once. Both arrays are sized by panel.count and must go before the count changes.
  free(panel.sel_flags);
  panel.sel_flags = nullptr;
  free(panel.colours);
  panel.colours = nullptr;
}

void MWinButton::PanelFree() { PanelFreeArrays(); }

// The arrays have to be freed before the state is overwritten, as their pointers would be lost.
// The number of rows is worked out last, from the mode set just above it.
void MWinButton::PanelReset() {
  PanelFreeArrays();
  panel = _MWinPanelState{};
  kind = MWIN_BUTTON_PANEL;
  panel.rows_mode = 1;
  panel.show_sel = 1;
  PanelUpdateNumPerPageVar(-99);
}

// Replaces the flags with cleared ones for the present count. Having none is a success when
// multiple selection is off or there are no items, so other code tests the pointer before using
// it.
char MWinButton::PanelCreateSelFlags() {
  free(panel.sel_flags);
  panel.sel_flags = nullptr;
  if (!panel.multisel || panel.count < 1) return 1;
  // One byte more than there are items, since PanelSetPos admits an anchor equal to the count. The
  // memset calls clear the same count + 1 bytes.
  panel.sel_flags = static_cast<char*>(calloc(static_cast<size_t>(panel.count) + 1, 1));
  if (panel.sel_flags) return 1;
  DebugStandardError(ENG_FUNC, 'OMEM');
  // Without flags the panel gives up its items as well, so the caller that was setting them
  // reports failure on an empty panel.
  PanelEmpty();
  return 0;
}

// The items of every PanelSetStrings... form, after their checks.
char MWinButton::PanelTakeItems(int n, int rows) {
  // The count comes first, because the rows, the flags and the sidebar are all worked out from it.
  panel.count = n;
  panel.pos = panel.allow_no_pos ? -1 : 0;
  panel.anchor = panel.pos;
  PanelUpdateNumPerPageVar(rows);
  if (!PanelCreateSelFlags()) return 0;
  // The sidebar was already measured while the rows were set, but with the old display position,
  // so it is measured again.
  panel.display = 0;
  PanelGetSidebarDimensions();
  set_up = 1;
  RenderNeeded();
  return 1;
}

// Zero items are accepted here, as long as the array is not null; the language token form needs at
// least one.
char MWinButton::PanelSetStrings(int n, int rows, const ENG_CHAR** strings) {
  if (n < 0) {
    DebugErrorAlt(ENG_FUNC, "invalid num entries %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  if (!strings) {
    DebugErrorAlt(ENG_FUNC, "Null strings (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  // The colours belong to the old items and are dropped with the flags. This waits until the
  // arguments are checked, so a refused call leaves the panel as it was.
  PanelFreeArrays();
  SetItemSource(&panel.str_cb, &panel.strings, &panel.token_mode, nullptr, strings, nullptr, nullptr);
  return PanelTakeItems(n, rows);
}

char MWinButton::PanelSetStringsCallback(int n, int rows, MWIN_STR_CB cb, void* context) {
  if (n < 0) {
    DebugErrorAlt(ENG_FUNC, "invalid num entries %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  if (!cb) {
    DebugErrorAlt(ENG_FUNC, "Null callback entry (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  PanelFreeArrays();
  SetItemSource(&panel.str_cb, &panel.strings, &panel.token_mode, cb, nullptr, context, nullptr);
  return PanelTakeItems(n, rows);
}

char MWinButton::PanelSetStringsLanguageToken(int n, int rows, const char* token) {
  if (n < 1) {
    DebugErrorAlt(ENG_FUNC, "invalid num entries %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  if (!token || !token[0]) {
    DebugErrorAlt(ENG_FUNC, "Null token (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  PanelFreeArrays();
  SetItemSource(&panel.str_cb, &panel.strings, &panel.token_mode, nullptr, nullptr, nullptr, token);
  return PanelTakeItems(n, rows);
}

// Forgets the item source too, but keeps the rows and the selection settings for the next items.
void MWinButton::PanelEmpty() {
  PanelFreeArrays();
  panel.pos = panel.anchor = panel.count = 0;
  panel.display = 0;
  panel.str_cb = nullptr;
  panel.strings = nullptr;
  panel.token_mode = 0;
  PanelGetSidebarDimensions();
  RenderNeeded();
}

void MWinButton::PanelAllowNoPos() { panel.allow_no_pos = 1; }

// Can be called before or after the items are set, since PanelTakeItems makes the flags as well.
// With items present, each call drops the earlier selection.
void MWinButton::PanelAllowMultisel(char on, char click_toggles) {
  panel.multisel = on;
  panel.click_toggles = click_toggles;
  PanelCreateSelFlags();
  RenderNeeded();
}

void MWinButton::PanelShowSel(char on) {
  panel.show_sel = on;
  RenderNeeded();
}

// Once set, this callback is used for each row in place of the button's extra render callback.
void MWinButton::PanelSetPanelItemRenderCB(MWIN_PANEL_ITEM_RENDER_CB cb, void* context) {
  panel.item_cb = cb;
  panel.item_context = context;
}

const char* MWinButton::PanelGetStringAtPos(int item) {
  return ItemText(item, panel.str_cb, panel.strings, panel.token_mode, panel.count);
}

const char* MWinButton::PanelGetSelString() { return PanelGetStringAtPos(panel.pos); }

// Takes the first item whose whole text matches, and selects it with a callback. Returns 0 if none
// does.
char MWinButton::PanelSetPosToString(const char* text) {
  if (!text) return 0;
  for (int i = 0; i < panel.count; i++) {
    if (strcmp(PanelGetStringAtPos(i), text) == 0) {
      PanelSetPos(i, 1, 0);
      return 1;
    }
  }
  return 0;
}

// ---- Item colours ------------------------------------------------------------------------------

void MWinButton::PanelSetEntryColour(int item, const ColourRGBA* colour) {
  // The colour array exists only after a first colour is set, so clearing a colour that was never
  // set needs no work.
  if (!colour && !panel.colours) return;
  if (item < 0 || item >= panel.count) {
    DebugErrorAlt(ENG_FUNC, "Invalid entry num %d (%d)", item, panel.count);
    return;
  }
  if (!panel.colours) {
    panel.colours = static_cast<ColourRGBA*>(malloc(sizeof(ColourRGBA) * static_cast<size_t>(panel.count)));
    if (!panel.colours) {
      DebugStandardError(ENG_FUNC, 'OMEM');
      return;
    }
    // Every item starts with the button's text colour as it is now; changing that colour later
    // does not reach these copies.
    for (int i = 0; i < panel.count; i++) panel.colours[i] = text_colour;
  }
  if (!colour) return;
  ColourRGBA* c = &panel.colours[item];
  // A negative component means leave as it is, so a colour with only a at 0 or above changes a and
  // keeps the item's r, g and b.
  if (colour->r >= 0) c->r = colour->r;
  if (colour->g >= 0) c->g = colour->g;
  if (colour->b >= 0) c->b = colour->b;
  if (colour->a >= 0) c->a = colour->a;
  RenderNeeded();
}

const ColourRGBA* MWinButton::PanelGetEntryColour(int item) const {
  if (!panel.colours || item < 0 || item >= panel.count) return nullptr;
  return &panel.colours[item];
}

// ---- Registered variables --------------------------------------------------------------------------

// Binds through a base register call and selects the variable's value.
#define MWIN_PANEL_REGISTER(registered_ok, var)                      \
  if (kind != MWIN_BUTTON_PANEL || !(registered_ok)) return 0;      \
  if (var) PanelSetPos(static_cast<int>(*(var)), call_callback, 0); \
  return 1

// The value passes through PanelSetPos, which clamps it and stores the result: 12 in a panel of 10
// items selects item 9 and 9 is stored. With no items yet, nothing is selected or stored.
char MWinButton::PanelRegisterIntVariable(int* var, char call_callback) {
  MWIN_PANEL_REGISTER(RegisterIntVariable(var, 1), var);
}

char MWinButton::PanelRegisterInt16Variable(short* var, char call_callback) {
  MWIN_PANEL_REGISTER(RegisterInt16Variable(var, 1), var);
}

char MWinButton::PanelRegisterInt8Variable(signed char* var, char call_callback) {
  MWIN_PANEL_REGISTER(RegisterInt8Variable(var), var);
}

char MWinButton::PanelRegisterCharVariable(char* var, char call_callback) {
  MWIN_PANEL_REGISTER(RegisterCharVariable(var), var);
}

void MWinButton::PanelUpdateFromRegisteredVariable(char call_callback) {
  long long value = 0;
  if (ReadRegisteredInteger(&value)) PanelSetPos(static_cast<int>(value), call_callback, 0);
}

void MWinButton::PanelRefresh() {
  if (registered.var) PanelUpdateFromRegisteredVariable(1);
}

// ---- Selection ---------------------------------------------------------------------------------------

char MWinButton::PanelSetPos(int pos, char call, char mode) {
  // The parameter call is 0 for no callback, 1 for call kind 0 (a changed position) and 2 for call
  // kind 1 (Return or a double click). The mode is 1 for a mouse click and 2 for the movement keys
  // and a double click, and it decides how the flags change. Returns 0 only when the callback did,
  // and the caller must then leave the button alone.
  if (kind != MWIN_BUTTON_PANEL) {
    DebugErrorAlt(ENG_FUNC, "Button is not a panel");
    return 1;
  }
  if (panel.count < 1) return 1;
  // Positions are clamped, not refused. Where no position is allowed, anything negative becomes
  // -1; otherwise it becomes 0.
  if (panel.allow_no_pos) {
    if (pos < 0) pos = -1;
    if (pos >= panel.count) pos = panel.count - 1;
  } else {
    if (pos < 0) pos = 0;
    if (pos >= panel.count) pos = panel.count - 1;
  }
  if (panel.multisel && panel.sel_flags && pos >= 0) {
    char shift = eng_key_down[ENG_KEY_SHIFT] > 1 ? 1 : 0;
    char command = eng_key_down[ENG_KEY_COMMAND] >= 2 ? 1 : 0;
    // Toggling is for modes other than 2, so moving with the keys never flips the items passed on
    // the way.
    if (mode != 2 && (panel.click_toggles || command)) {
      panel.sel_flags[pos] = panel.sel_flags[pos] ? 0 : 1;
    } else if (shift) {
      // With the anchor at 2, a Shift click on item 5 clears the flags and marks 2 to 5. In mode 2
      // the flags are not cleared first, so Shift with the keys adds to what is marked.
      if (pos != panel.anchor) {
        if (mode != 2) memset(panel.sel_flags, 0, static_cast<size_t>(panel.count) + 1);
        // The anchor is -1 when there was no position, and then there is no range to mark.
        if (panel.anchor >= 0 && panel.anchor <= panel.count) {
          int from = panel.anchor < pos ? panel.anchor : pos;
          int to = panel.anchor < pos ? pos : panel.anchor;
          for (int i = from; i <= to; i++) panel.sel_flags[i] = 1;
        }
      }
    } else {
      memset(panel.sel_flags, 0, static_cast<size_t>(panel.count) + 1);
      panel.sel_flags[pos] = 1;
    }
  }
  panel.anchor = pos;
  panel.pos = pos;
  // Scrolls only as far as needed: with 5 rows and display 3, going to item 12 gives display 8 and
  // shows items 8 to 12.
  if (pos >= panel.display + panel.rows) panel.display = static_cast<float>(pos + 1 - panel.rows);
  if (panel.display > pos) panel.display = pos < 0 ? 0 : static_cast<float>(pos);
  // The thumb depends on the display position, so this has to follow any change to it.
  PanelGetSidebarDimensions();
  StoreRegisteredInteger(pos);
  RenderNeeded();
  if (call) {
    // The callback comes last, after position, flags and variable agree, and its result is
    // returned without touching the button again.
    MWinButtonCallbackInfo info;
    FillCallbackInfo(&info);
    info.panel_call_kind = call - 1;
    info.panel_pos = pos;
    info.panel_selection_mode = mode;
    return CallKindCallback(&info);
  }
  return 1;
}

// Used for drawing: the current item counts as selected even if its flag is off.
// PanelIsItemSelected looks at the flags alone.
char MWinButton::PanelItemIsSelected(int item) const {
  if (item < 0 || item >= panel.count) return 0;
  if (panel.multisel && panel.sel_flags && panel.sel_flags[item]) return 1;
  return item == panel.pos ? 1 : 0;
}

void MWinButton::PanelSelectItem(int item, char on) {
  if (!panel.multisel || !panel.sel_flags || item < 0 || item >= panel.count) return;
  panel.sel_flags[item] = on ? 1 : 0;
  RenderNeeded();
}

char MWinButton::PanelIsItemSelected(int item) const {
  if (!panel.multisel || !panel.sel_flags || item < 0 || item >= panel.count) return 0;
  return panel.sel_flags[item];
}

void MWinButton::PanelClearAllSelectedItems() {
  if (!panel.multisel || !panel.sel_flags) return;
  memset(panel.sel_flags, 0, static_cast<size_t>(panel.count) + 1);
  RenderNeeded();
}

int MWinButton::PanelGetNumSelectedItems() const {
  if (!panel.multisel || !panel.sel_flags) return 0;
  int n = 0;
  for (int i = 0; i < panel.count; i++) n += panel.sel_flags[i] ? 1 : 0;
  return n;
}

// Here n counts from 0 and goes down only at selected items: with items 2, 5 and 9 selected, n 1
// gives item 5. Returns -1 when fewer are selected.
int MWinButton::PanelGetNthSelectedItemNum(int n) const {
  if (!panel.multisel || !panel.sel_flags || n < 0) return -1;
  for (int i = 0; i < panel.count; i++) {
    if (panel.sel_flags[i] && n-- == 0) return i;
  }
  return -1;
}

// ---- Scrolling --------------------------------------------------------------------------------------

void MWinButton::PanelSetDisplayPos(float display) {
  // Values outside the items are ignored, while those inside are held to the last full page: with
  // 20 items and 5 rows, 18 becomes 15.
  if (display < 0 || panel.count < 1 || display >= panel.count) return;
  float top = static_cast<float>(panel.count - panel.rows);
  panel.display = display > top ? top : display;
  // With fewer items than rows the last page would start below 0.
  if (panel.display < 0) panel.display = 0;
  PanelGetSidebarDimensions();
  RenderNeeded();
}

void MWinButton::PanelCenterToPosIfPossible() {
  // Item 10 with 5 rows gives display 8, so items 8 to 12 are shown. The limit at the end is
  // applied before the one at 0, so a panel with fewer items than rows starts at item 0.
  int d = (panel.pos > 0 ? panel.pos : 0) - panel.rows / 2;
  if (d > panel.count - panel.rows) d = panel.count - panel.rows;
  if (d < 0) d = 0;
  panel.display = static_cast<float>(d);
  PanelGetSidebarDimensions();
  RenderNeeded();
}

void MWinButton::PanelEnsurePosIsVisible() {
  if (panel.rows < 1 || panel.pos < 0) return;
  int start = 0, end = 0;
  PanelGetStartAndEndDisplayPos(&start, &end);
  DebugInfoAlt(ENG_FUNC, "%d %.1f [%d %d]", panel.pos, static_cast<double>(panel.display), start, end - 1);
  // The display position can be a fraction after dragging: at 3.4 item 3 is cut off at the top,
  // and the display moves back to 3.
  if (panel.pos < panel.display) {
    panel.display = static_cast<float>(panel.pos);
  } else if (panel.pos >= panel.display + panel.rows) {
    panel.display = static_cast<float>(panel.pos + 1 - panel.rows);
  }
  PanelGetSidebarDimensions();
  RenderNeeded();
}

// The end is exclusive and counts whole rows only: display 3.4 with 5 rows gives 3 to 8, without
// the part of item 8 that drawing adds below. With no rows it returns 0 and leaves both outputs
// alone.
char MWinButton::PanelGetStartAndEndDisplayPos(int* start, int* end) const {
  if (panel.rows < 1) return 0;
  int f = static_cast<int>(panel.display);
  int s = f < 0 ? 0 : f;
  if (s > panel.count) s = panel.count;
  int e = f + panel.rows;
  if (e < 0) e = 0;
  if (e > panel.count) e = panel.count;
  if (start) *start = s;
  if (end) *end = e;
  return 1;
}

int MWinButton::PanelGetNumDisplayedItems() const {
  int start = 0, end = 0;
  if (!PanelGetStartAndEndDisplayPos(&start, &end)) return 0;
  return end - start;
}

// Only adds n to the first displayed item, so the caller has to keep n below
// PanelGetNumDisplayedItems.
int MWinButton::PanelGetNthDisplayedItemsItemNumber(int n) const {
  int start = 0;
  if (!PanelGetStartAndEndDisplayPos(&start, nullptr)) return -1;
  return start + n;
}

char MWinButton::PanelGetNthDisplayedItemsDimension(int n, MWinArea* out) const {
  int start = 0, end = 0;
  if (!out || !PanelGetStartAndEndDisplayPos(&start, &end) || n < 0 || n >= end - start) return 0;
  out->x = actual_area.x;
  // The fraction shifts all rows up: with display 3.4 and rows of 20, row 0 starts 8 above the
  // panel and row 1 starts 12 below its top.
  out->y = actual_area.y + (static_cast<float>(n) - (panel.display - static_cast<float>(start))) * panel.row_height;
  out->width = panel.text_width;
  out->height = panel.row_height;
  return 1;
}

char MWinButton::PanelGetNthItemsDimension(int item, MWinArea* out) const {
  int start = 0, end = 0;
  if (!PanelGetStartAndEndDisplayPos(&start, &end) || item < start || item >= end) return 0;
  return PanelGetNthDisplayedItemsDimension(item - start, out);
}

// ---- Rows and layout --------------------------------------------------------------------------------

void MWinButton::PanelUpdateNumPerPageVar(int n) {
  // A positive n fixes the number of rows. Otherwise the rows come from the panel's height: -1
  // uses the standard button height, -2 uses 0.66 of it, and -99 repeats the mode in force, which
  // changes nothing when the rows are fixed.
  if (n > 0) {
    panel.rows_mode = 0;
    panel.rows = n;
  } else if (n != -99 || panel.rows_mode != 0) {
    if (n != -99) panel.rows_mode = -n;
    MWinLayoutSettings* ls = GetLayoutSettings();
    float unit = ls ? ls->std_button_height : 0;
    if (unit <= 0) {
      DebugErrorAlt(ENG_FUNC, "No default button height");
    } else {
      // With a height of 200 and a standard height of 25 this gives 8 rows in mode 1. In mode 2
      // the unit is 16.5, which gives 12.
      if (panel.rows_mode == 2) unit *= 0.66f;
      // (A height made by the auto-resize may miss a whole number of rows
      // by a rounding error.)
      panel.rows = static_cast<int>(actual_area.height / unit + 1e-4f);
    }
  }
  PanelGetSidebarDimensions();
}

// Derives row height, text width, sidebar and thumb from the area, the rows, the count and the
// display position. It has to run after any of these changes, because drawing and the mouse only
// read the results.
void MWinButton::PanelGetSidebarDimensions() {
  const MWinArea& a = actual_area;
  panel.row_height = panel.rows >= 1 ? a.height / static_cast<float>(panel.rows) : a.height;
  panel.sidebar = (panel.count > panel.rows && panel.count >= 2) ? 1 : 0;
  // The text takes the full width unless a sidebar is needed, which is only when there are more
  // items than rows.
  panel.text_width = a.width;
  if (!panel.sidebar) return;
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (!ls) return;
  float sw = ls->sidebar_width;
  panel.sidebar_area = {a.x + a.width - sw, a.y, sw, a.height};
  panel.text_width = a.width - sw;
  float tw = ls->vert_scrollbar_width;
  panel.track_top = a.y + ls->vert_scrollbar_end_margin;
  panel.track_bottom = a.y + a.height - ls->vert_scrollbar_end_margin;
  panel.track_length = panel.track_bottom - panel.track_top;
  float count = static_cast<float>(panel.count);
  // The thumb has the same share of the track as the rows have of the items: 5 of 20 rows on a
  // track of 200 give 50. At display 15 it lies from 150 to 200 on the track.
  panel.natural_thumb_height = static_cast<float>(panel.rows) * panel.track_length / count;
  float th = panel.natural_thumb_height, extra = 0;
  if (th < ls->sidebar_min_thumb_height) {
    // A thumb made taller than its share would not fit the plain scale, so the part added is taken
    // off the length that the position is scaled by.
    th = ls->sidebar_min_thumb_height;
    extra = th - panel.natural_thumb_height;
  }
  float shown = panel.display > 0 ? panel.display : 0;
  if (shown > count - panel.rows) shown = count - panel.rows;
  panel.thumb = {panel.sidebar_area.x + sw / 2 - tw / 2, panel.track_top + (panel.track_length - extra) * shown / count,
                 tw, th};
}

// Used for dragging, not for drawing, and an exact counterpart to
// PanelGetDisplayPosFromScreenYPos. With 20 items, 5 rows, a track of 200 starting at 100 and a
// thumb of 50, display 8 gives 100 + 150 * 8 / 16 = 175.
float MWinButton::PanelGetThumbScreenYPos() const {
  float top = static_cast<float>(panel.count - panel.rows);
  float d = panel.display < 0 ? 0 : panel.display;
  if (d > top) d = top;
  return panel.track_top + (panel.track_length - panel.thumb.height) * d / (top + 1);
}

// Takes the y of the thumb's middle, not its top. In the same example y 200 gives 16 * (200 - 25 -
// 100) / 150 = 8 again.
float MWinButton::PanelGetDisplayPosFromScreenYPos(float y) const {
  float room = panel.track_length - panel.thumb.height;
  // A thumb as long as the track cannot move, and the division below would be by zero.
  if (room == 0) return 0;
  float top = static_cast<float>(panel.count - panel.rows);
  float d = (top + 1) * (y - panel.thumb.height / 2 - panel.track_top) / room;
  if (d > top) d = top;
  if (d < 0) d = 0;
  return d;
}

// ---- Drawing --------------------------------------------------------------------------------------

void MWinButton::PanelRenderBack(MWinTextureState state) {
  if (panel.rows < 1) {
    DebugErrorAlt(ENG_FUNC, "%s: NUM PER PAGE <= 0", MWinDisplayID(id));
    return;
  }
  const _MWinSettings* set = mw ? mw->GetSettings() : nullptr;
  char focus_look = set ? set->panel_focus_look : 0;
  char full_back = set ? set->panel_full_back : 0;
  // One back is drawn for the whole panel before the rows. A disabled panel then gets no row backs
  // at all.
  if (full_back) {
    MWinTextureState s = focus_look                            ? state
                         : (set->panel_full_back_highlighted) ? MWIN_TEX_STATE_HIGHLIGHTED
                         : enabled                            ? MWIN_TEX_STATE_NORMAL
                                                              : MWIN_TEX_STATE_DISABLED;
    RenderNormalBack(s, &actual_area);
  }
  if (!(full_back && !enabled)) {
    int f = static_cast<int>(panel.display);
    int first = f > 0 ? f : 0;
    // One row more than the panel holds, as a fractional display shows parts of two rows at its
    // ends.
    int last = f + panel.rows;
    float fraction = panel.display - static_cast<float>(first);
    char focused = (active && focus_look) ? 1 : 0;
    for (int item = first, k = 0; item <= last; item++, k++) {
      char real = item < panel.count ? 1 : 0;
      // Rows past the last item are drawn only on an active, enabled panel with the focus look and
      // a full back. For those rows the callbacks below receive an item number that is not below
      // the count, so they must check it.
      if (!real && !(focused && full_back && enabled)) continue;
      char selected = PanelItemIsSelected(item);
      MWinTextureState s;
      if (focused) {
        s = !panel.show_sel ? MWIN_TEX_STATE_HIGHLIGHTED
            : !real        ? MWIN_TEX_STATE_NORMAL
            : selected     ? MWIN_TEX_STATE_PRESSED
                           : MWIN_TEX_STATE_HIGHLIGHTED;
      } else {
        s = (panel.show_sel && selected) ? MWIN_TEX_STATE_HIGHLIGHTED : MWIN_TEX_STATE_NORMAL;
      }
      // While disabled, the current item alone keeps its own state, so it can still be told apart.
      if (panel.show_sel && !enabled && item != panel.pos) s = MWIN_TEX_STATE_DISABLED;
      MWinArea row = {actual_area.x, actual_area.y + (static_cast<float>(k) - fraction) * panel.row_height,
                      panel.text_width, panel.row_height};
      RenderNormalBack(s, &row);
      if (panel.item_cb) {
        panel.item_cb(this, &row, s, item, panel.item_context);
      } else if (extra_render_cb) {
        extra_render_cb(this, &row, s, item, extra_render_context);
      }
    }
  }
  if (panel.sidebar) {
    DrawStdTexBut(MWIN_STD_TEX_VSCROLL_BACK, state, &panel.sidebar_area, nullptr);
    DrawStdTexBut(MWIN_STD_TEX_VSCROLL_BUTTON, MWIN_TEX_STATE_NORMAL, &panel.thumb, nullptr);
  }
}

void MWinButton::PanelRenderText() {
  if (panel.rows < 1 || panel.row_height <= 0 || !mw) return;
  EngFont* font = GetTextFont();
  if (!font) return;
  MWinLayoutSettings* ls = GetLayoutSettings();
  float margin = ls ? ls->panel_text_margin : 0;
  float left = actual_area.x;
  GetTextXLimits(&left, nullptr, -1);
  float width = panel.text_width - 2 * margin;
  char cropped = 0;
  if (mw->IsCropButtonsOn()) {
    MWinArea c = {actual_area.x + margin, crop_area.y, panel.text_width - 2 * margin, crop_area.height};
    // Cuts the text column to the button's crop area: a column from 100 to 300 with a crop area
    // starting at 120 becomes x 120 and width 180. The right edge is cut after this, from the new
    // x.
    if (c.x < crop_area.x) {
      c.width -= crop_area.x - c.x;
      c.x = crop_area.x;
    }
    if (c.x + c.width > crop_area.x + crop_area.width) c.width = crop_area.x + crop_area.width - c.x;
    if (c.width < 0) c.width = 0;
    cropped = CropRenderAreaToArea(&c);
  }
  int f = static_cast<int>(panel.display);
  int first = f > 0 ? f : 0;
  // Exclusive, with one extra row for a fractional display: 3.4 with 5 rows draws items 3 to 8,
  // fewer at the end of the items.
  int end = f + panel.rows + 1;
  if (end > panel.count) end = panel.count;
  float fraction = panel.display - static_cast<float>(first);
  char any_colour = 0;
  for (int item = first, k = 0; item < end; item++, k++) {
    if (!panel.str_cb && !panel.strings && !(panel.token_mode && lang_token_on)) break;
    if (panel.colours) {
      // The colour is set on the font itself, so it stays in force until it is changed again.
      UpdateTextFontColour(font, &panel.colours[item]);
      any_colour = 1;
    }
    float y = actual_area.y + (static_cast<float>(k) - fraction) * panel.row_height;
    mw->RenderTextPart(font_num, text_align, margin, left, y, width, panel.row_height, nullptr,
                       PanelGetStringAtPos(item), panel.max_chars, 0, 1, 1);
  }
  // Takes the last item's colour off the font, so it does not carry over to text drawn later.
  if (any_colour) UpdateTextFontColour(font, nullptr);
  if (cropped) CropRenderAreaToButtonNew2();
}

// ---- Input -----------------------------------------------------------------------------------------

char MWinButton::PanelHandleMouseButtonPressed(char button, char down) {
  if (button != 0 || !mw) return 0;
  MWin* toolkit = mw;
  float mx = mw->GetViewportMouseX(), my = mw->GetViewportMouseY();
  const MWinArea& a = actual_area;
  char inside = (mx >= a.x && mx <= a.x + a.width && my >= a.y && my <= a.y + a.height) ? 1 : 0;
  if (inside && panel.rows >= 1 && panel.row_height > 0 && panel.sidebar && mx >= panel.sidebar_area.x) {
    // Releasing over the sidebar ends a drag and selects nothing.
    if (!down) {
      press_state = 0;
      return 1;
    }
    if (my >= panel.thumb.y && my <= panel.thumb.y + panel.thumb.height) {
      // Stores how far from the thumb's middle it was grabbed. PanelHandleDragging subtracts this
      // from the mouse position, so the first drag step gives back the current display position
      // and the thumb does not jump.
      drag_offset = (my - PanelGetThumbScreenYPos()) - panel.thumb.height / 2;
      press_state = 1;
    } else {
      // A press beside the thumb moves the display by one page towards the cursor and leaves the
      // current item alone.
      panel.display += my < panel.thumb.y ? -panel.rows : panel.rows;
      if (panel.display > panel.count - panel.rows) panel.display = static_cast<float>(panel.count - panel.rows);
      if (panel.display < 0) panel.display = 0;
      PanelGetSidebarDimensions();
    }
    toolkit->PlaySound(MWIN_SOUND_SELECTION);
    return 1;
  }
  // Items are selected on release, not on press. A release outside the panel, or one that ends a
  // thumb drag over the rows, only clears the drag.
  if (down || !inside || press_state) {
    press_state = 0;
    return 1;
  }
  if (panel.rows < 1 || panel.row_height <= 0) return 1;
  // Adding the fractional display accounts for the cut first row: 50 below the top with rows of 20
  // and display 3.4 gives 5.9, thus item 5, which is drawn from 32 to 52.
  int item = static_cast<int>((my - a.y) / panel.row_height + panel.display);
  if (item >= 0 && item < panel.count) {
    // The sound comes before the selection, as the callback in PanelSetPos may remove the button.
    toolkit->PlaySound(MWIN_SOUND_SELECTION);
    PanelSetPos(item, 1, 1);
  }
  return 1;
}

char MWinButton::PanelHandleMouseButtonDoubleClicked(char button) {
  if (button != 0) return 0;
  MWin* toolkit = mw;
  PanelGetSidebarDimensions();
  // Reports the current item again with call kind 1. The toolkit was kept in a local and is used
  // only if the callback left the button in place.
  if (PanelSetPos(panel.pos, 2, 2) && toolkit) toolkit->PlaySound(MWIN_SOUND_SELECTION);
  return 1;
}

char MWinButton::PanelHandleDragging() {
  if (kind != MWIN_BUTTON_PANEL || !mw) return 0;
  // The items may have changed during the drag so that they all fit; the drag then ends.
  if (!panel.sidebar) {
    press_state = 0;
    return 0;
  }
  panel.display = PanelGetDisplayPosFromScreenYPos(mw->GetViewportMouseY() - drag_offset);
  PanelGetSidebarDimensions();
  RenderNeeded();
  return 1;
}

// Moves only the view; the current item stays and may scroll out of sight.
char MWinButton::PanelHandleMouseWheel(int amount) {
  panel.display -= static_cast<float>(amount);
  if (panel.display > panel.count - panel.rows) panel.display = static_cast<float>(panel.count - panel.rows);
  if (panel.display < 0) panel.display = 0;
  PanelGetSidebarDimensions();
  RenderNeeded();
  return 1;
}

char MWinButton::PanelHandleKeyDown(int key) {
  // Kept for the sound at the end, because the callbacks run by PanelSetPos may remove the button.
  MWin* toolkit = mw;
  char alive = 1;
  switch (key) {
    case ENG_KEY_UP:
      if (panel.pos > 0) alive = PanelSetPos(panel.pos - 1, 1, 2);
      break;
    case ENG_KEY_DOWN:
      if (panel.pos < panel.count - 1) alive = PanelSetPos(panel.pos + 1, 1, 2);
      break;
    case ENG_KEY_PAGE_UP:
      // The target may lie outside the items, and PanelSetPos clamps it: from item 2 with 5 rows
      // the result is item 0 when a position is required.
      if (panel.pos > 0) alive = PanelSetPos(panel.pos - panel.rows, 1, 2);
      break;
    case ENG_KEY_PAGE_DOWN:
      if (panel.pos < panel.count - 1) alive = PanelSetPos(panel.pos + panel.rows, 1, 2);
      break;
    case ENG_KEY_RETURN:
      alive = PanelSetPos(panel.pos, 2, 0);
      break;
    default: {
      // Type-to-find, by the key's code: a key code of the reserved range
      // (or none) is no character.
      if (panel.multisel || key <= 0 || key >= ENG_KEY_FIRST_RESERVED) return 0;
      int found = -1;
      // Searches from the item after the current one to the end, then from the start: from item 3
      // of 6 the order is 4, 5, 0, 1, 2. The current item is not tested, so a key that only it
      // matches returns 0.
      for (int i = panel.pos + 1; i < panel.count && found < 0; i++) {
        if (static_cast<unsigned char>(PanelGetStringAtPos(i)[0]) == key) found = i;
      }
      for (int i = 0; i < panel.pos && found < 0; i++) {
        if (static_cast<unsigned char>(PanelGetStringAtPos(i)[0]) == key) found = i;
      }
      if (found < 0) return 0;
      // After a 0 the button must not be touched, so the panel is not centred and no sound is
      // played, but the key still counts as used.
      if (!PanelSetPos(found, 1, 0)) return 1;
      PanelCenterToPosIfPossible();
      break;
    }
  }
  if (alive && toolkit) toolkit->PlaySound(MWIN_SOUND_SELECTION);
  return 1;
}

// Ends a thumb drag when the panel stops being active, since the release may then go elsewhere.
void MWinButton::PanelDeactivate() { press_state = 0; }
