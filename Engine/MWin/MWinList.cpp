// The drop-down list: items, position and variable, opening and closing,
// the open list's geometry and automatic scrolling, drawing and input.
#include <cmath>
#include <cstring>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngFont.h"
#include "EngMain.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTextures.h"

// 1 for a list; else the log line under `func`.
#define MWIN_LIST_ONLY(result)                                                 \
  if (kind != MWIN_BUTTON_LIST) {                                              \
    DebugErrorAlt(ENG_FUNC, "button %s not a list", MWinDisplayID(id)); \
    return result;                                                             \
  }

// Runs the drop-down list as part of MWinButton: list.pos is the chosen item, and list.open_pos is
// the highlight, which counts only while list_open is set. ListOpen copies pos to the highlight,
// mouse, keys and ListTick move it, and ListClose either takes it over into pos or drops it. After
// each move ListCalcOpenListVariables works out the rows and rectangles that drawing and mouse
// handling then use, and it can close the list when no layout fits. Items have to be set before a
// position or a registered variable is, since positions are checked against the count.
void MWinButton::ListReset() {
  list = _MWinListState{};
  list.delay_ms = MWIN_LIST_SCROLL_DELAY_MS;
  list_open = 0;
}

// The items of every ListSetStrings... form, after their checks.
static void ListTakeItems(_MWinListState* l, char* open, int n) {
  // The old position means nothing for new items, so the list goes back to item 0 and closes. No
  // callback runs and a registered variable is not written.
  l->count = n;
  l->pos = 0;
  l->up_arrow = l->down_arrow = 0;
  *open = 0;
}

char MWinButton::ListSetStrings(int n, const ENG_CHAR** strings) {
  MWIN_LIST_ONLY(0);
  if (n < 1) {
    DebugErrorAlt(ENG_FUNC, "invalid num %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  if (!strings) {
    DebugErrorAlt(ENG_FUNC, "Null strings (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  SetItemSource(&list.str_cb, &list.strings, &list.token_mode, nullptr, strings, nullptr, nullptr);
  ListTakeItems(&list, &list_open, n);
  set_up = 1;
  RenderNeeded();
  return 1;
}

// Counts up to the terminating null entry. A null array counts as 0 and is then refused by the
// counted form as an invalid number.
char MWinButton::ListSetStrings(const ENG_CHAR** strings) {
  MWIN_LIST_ONLY(0);
  int n = 0;
  while (strings && strings[n]) n++;
  return ListSetStrings(n, strings);
}

// Unlike the other two sources, a callback may announce 0 items. Such a list is set up but cannot
// open, and every position is refused until items arrive.
char MWinButton::ListSetStringsCallback(int n, MWIN_STR_CB cb, void* context) {
  MWIN_LIST_ONLY(0);
  if (n < 0) {
    DebugErrorAlt(ENG_FUNC, "invalid num entries %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  if (!cb) {
    DebugErrorAlt(ENG_FUNC, "Null callback entry (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  SetItemSource(&list.str_cb, &list.strings, &list.token_mode, cb, nullptr, context, nullptr);
  ListTakeItems(&list, &list_open, n);
  set_up = 1;
  RenderNeeded();
  return 1;
}

char MWinButton::ListSetStringsLanguageToken(int n, const char* token) {
  MWIN_LIST_ONLY(0);
  if (!token || !token[0]) {
    DebugErrorAlt(ENG_FUNC, "Null token (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  if (n < 1) {
    DebugErrorAlt(ENG_FUNC, "invalid num %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  SetItemSource(&list.str_cb, &list.strings, &list.token_mode, nullptr, nullptr, nullptr, token);
  ListTakeItems(&list, &list_open, n);
  set_up = 1;
  RenderNeeded();
  return 1;
}

// Events sent through here are 0 for a moved highlight, 1 for an accepted item and 2 for a list
// closed without taking the highlight. The position reported follows list_open, so the flag has to
// be right before the call. A result of 0 comes only from the callback, and callers then stop
// touching the button.
char MWinButton::ListDoCallback(char event) {
  if (!HasCallback()) return 1;
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.list_event = event;
  info.list_pos = list_open ? list.open_pos : list.pos;
  info.list_open = list_open;
  return CallKindCallback(&info);
}

// A position outside the items is logged and refused, not clamped. The result is still 1, because
// 0 is kept for what the callback returns. Setting the position the list already has stores and
// calls back again, and an open list keeps its highlight.
char MWinButton::ListSetPos(int pos, char call_callback) {
  MWIN_LIST_ONLY(1);
  if (pos < 0 || pos >= list.count) {
    DebugErrorAlt(ENG_FUNC, "invalid pos : %d (id: %s, entries = %d)", pos, MWinDisplayID(id), list.count);
    return 1;
  }
  list.pos = pos;
  StoreRegisteredInteger(pos);
  RenderNeeded();
  if (!call_callback || !HasCallback()) return 1;
  // Filled here instead of in ListDoCallback, which would report the highlight of an open list and
  // not the position just set.
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.list_event = list_open;
  info.list_open = list_open;
  info.list_pos = pos;
  return CallKindCallback(&info);
}

const char* MWinButton::ListGetStringAtPos(int pos) {
  if (pos < 0 || pos >= list.count) {
    DebugErrorAlt(ENG_FUNC, "Bad pos %d (%d)", pos, list.count);
    return "";
  }
  return ItemText(pos, list.str_cb, list.strings, list.token_mode, list.count);
}

const char* MWinButton::ListGetString() { return ListGetStringAtPos(list.pos); }

const char* MWinButton::ListGetOpenString() {
  if (!list_open) {
    DebugStandardError(ENG_FUNC, 'NVAL');
    return "";
  }
  return ListGetStringAtPos(list.open_pos);
}

// Returns 0 only when the text is missing from the items; what the callback returns is not passed
// on.
char MWinButton::ListSetPosToString(const char* text, char call_callback) {
  MWIN_LIST_ONLY(0);
  int pos = ListGetFirstPosWithString(text);
  if (pos < 0) return 0;
  ListSetPos(pos, call_callback);
  return 1;
}

int MWinButton::ListGetFirstPosWithString(const ENG_CHAR* text) {
  if (!text) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return -1;
  }
  for (int i = 0; i < list.count; i++) {
    if (strcmp(ItemText(i, list.str_cb, list.strings, list.token_mode, list.count), text) == 0) return i;
  }
  return -1;
}

// Binds through a base register call and selects the variable's value.
#define MWIN_LIST_REGISTER(registered_ok, var)                \
  MWIN_LIST_ONLY(0);                                          \
  if (!(registered_ok)) return 0;                             \
  if (var) ListSetPos(static_cast<int>(*(var)), 0);           \
  return 1

// The variable's value is selected without a callback. A value outside the items is logged and
// leaves the position alone, so with no items yet every value is refused. A null variable skips
// the selection.
char MWinButton::ListRegisterIntVariable(int* var) { MWIN_LIST_REGISTER(RegisterIntVariable(var, 1), var); }
char MWinButton::ListRegisterLongVariable(int* var) { MWIN_LIST_REGISTER(RegisterLongVariable(var, 1), var); }
char MWinButton::ListRegisterCharVariable(char* var) { MWIN_LIST_REGISTER(RegisterCharVariable(var), var); }
char MWinButton::ListRegisterInt8Variable(signed char* var) { MWIN_LIST_REGISTER(RegisterInt8Variable(var), var); }

void MWinButton::ListUpdateFromRegisteredVariable(char call_callback) {
  long long value = 0;
  if (ReadRegisteredInteger(&value)) ListSetPos(static_cast<int>(value), call_callback);
}

// Calls back even when the variable still holds the current position, since ListSetPos does not
// compare the two.
void MWinButton::ListRefresh() { ListUpdateFromRegisteredVariable(1); }

// ---- Open and close ------------------------------------------------------------------------------

void MWinButton::ListOpen() {
  if (list.count < 1) {
    ListClose(0, 0);
    return;
  }
  list_open = 1;
  list.open_pos = list.pos;
  // The chosen item starts out at the button's own place, with the others laid out above and below
  // it.
  list.open_start = list.pos;
  list.scroll = 0;
  list.delay_ms = MWIN_LIST_SCROLL_DELAY_MS;
  list.open_time = list.step_time = eng_main_current_time.load();
  // This may give up and clear list_open again, so callers must test the flag after ListOpen.
  ListCalcOpenListVariables();
  RenderNeeded();
}

// With pos 2 and highlight 5, accepting makes pos 5 and sends event 1 with position 5. Cancelling
// keeps pos 2 and sends event 2 with position 2. Accepting calls back even if the item did not
// change; cancelling only if the highlight had moved.
char MWinButton::ListClose(char accept, char call_callback) {
  if (!list_open) return 1;
  int highlight = list.open_pos;
  // Cleared before any callback, so that the callback sees a closed list and ListDoCallback
  // reports pos.
  list_open = 0;
  RenderNeeded();
  if (accept && highlight >= 0 && highlight < list.count) {
    list.pos = highlight;
    StoreRegisteredInteger(highlight);
    return call_callback ? ListDoCallback(1) : 1;
  }
  if (call_callback && highlight != list.pos) return ListDoCallback(2);
  return 1;
}

// Finds which items fit on the 480 unit high screen when open_start lies on the button. With y
// 100, height 20, 50 items and item 10 chosen, 5 rows fit above and 18 below, giving items 5 to
// 28. Both ends hide items, so rows 5 and 28 become arrows and items 6 to 27 are shown, filling 0
// to 480. Returns 0 when the list was closed instead.
char MWinButton::ListCalcOpenListVariables() {
  const MWinArea& a = actual_area;
  float h = a.height;
  if (h <= 0 || list.count < 1) return ListGiveUpOpening(nullptr);
  int above = static_cast<int>(a.y / h);
  int below = static_cast<int>((480 - a.y - h) / h);
  if (above < 0) above = 0;
  if (below < 0) below = 0;
  char placed = 0;
  // The limit on tries is needed. With 3 items, no room above or below and item 1 highlighted,
  // open_start would swing between 1 and 0 for ever, as the only row becomes an arrow row each
  // time.
  for (int tries = 0; tries <= list.count + above + below && !placed; tries++) {
    int first_row = list.open_start - above;  // the item of the top row
    int last_row = list.open_start + below;
    list.first_shown = first_row < 0 ? 0 : first_row;
    list.last_shown = last_row > list.count - 1 ? list.count - 1 : last_row;
    // A row next to hidden items becomes an arrow row.
    list.up_arrow = list.first_shown > 0 ? 1 : 0;
    list.down_arrow = list.last_shown < list.count - 1 ? 1 : 0;
    if (list.up_arrow) list.first_shown++;
    if (list.down_arrow) list.last_shown--;
    // The highlighted item not shown (also when its own row became an
    // arrow row and nothing is shown): the list moves by one row.
    if (list.open_pos < list.first_shown) {
      list.open_start--;
    } else if (list.open_pos > list.last_shown) {
      list.open_start++;
    } else {
      placed = 1;
    }
  }
  if (!placed) return ListGiveUpOpening(list.first_shown > list.last_shown ? "Internal Error 1" : "Internal Error 2");
  auto row_y = [&](int item) { return a.y + static_cast<float>(item - list.open_start) * h; };
  float top = row_y(list.first_shown - (list.up_arrow ? 1 : 0));
  float bottom = row_y(list.last_shown + (list.down_arrow ? 1 : 0)) + h;
  // Whole rows stay on the screen by themselves; the limits matter for a button that lies partly
  // off it.
  if (top < 0) top = 0;
  if (bottom > 480) bottom = 480;
  list.open_x = a.x;
  list.open_y = top;
  list.list_area = {a.x, top, a.width, bottom - top};
  // A height of -1 marks a missing row, which drawing skips by testing for a height above 0.
  list.up_row = list.up_arrow ? MWinArea{a.x, row_y(list.first_shown - 1), a.width, h} : MWinArea{a.x, 0, a.width, -1};
  list.down_row =
      list.down_arrow ? MWinArea{a.x, row_y(list.last_shown + 1), a.width, h} : MWinArea{a.x, 0, a.width, -1};
  // The end pieces straddle the edge of the list: with rows of 20 and top 100 the upper one covers
  // 95 to 105. An end with an arrow row has no such piece.
  list.top_piece = list.up_arrow ? MWinArea{a.x, 0, a.width, -1} : MWinArea{a.x, top - h / 4, a.width, h / 2};
  list.bottom_piece =
      list.down_arrow ? MWinArea{a.x, 0, a.width, -1} : MWinArea{a.x, bottom - h / 4, a.width, h / 2};
  list.highlight_row = {a.x, row_y(list.open_pos), a.width, h};
  return 1;
}

// Sends no callback, and the chosen item stays as it was. The result 0 is what
// ListCalcOpenListVariables hands to its caller.
char MWinButton::ListGiveUpOpening(const char* why) {
  if (why) DebugErrorAlt(ENG_FUNC, "%s", why);
  // Closed without taking anything: no list that nothing shows holds the
  // input, and no position outside the items is ever stored.
  list_open = 0;
  list.open_pos = list.pos;
  list.open_start = list.pos;
  list.up_arrow = list.down_arrow = 0;
  RenderNeeded();
  return 0;
}

// The highlight is held within the shown items, so a large step stops at the row next to the arrow
// and ListTick scrolls on from there. Returns 0 only when the callback did.
char MWinButton::ListSelectNewOpenPos(int pos, char play_sound) {
  if (!list_open) return 1;
  if (pos < list.first_shown) pos = list.first_shown;
  if (pos > list.last_shown) pos = list.last_shown;
  if (pos == list.open_pos) return 1;
  list.open_pos = pos;
  if (!ListCalcOpenListVariables()) return 1;
  RenderNeeded();
  // Kept in a local because the callback may remove the button; after a 0 nothing of the button is
  // read.
  MWin* toolkit = mw;
  if (!ListDoCallback(0)) return 0;
  if (play_sound && toolkit) toolkit->PlaySound(MWIN_SOUND_SELECTION);
  return 1;
}

// On a closed list a step changes the choice at once: event 0 for the move, if there is one, then
// event 1 for accepting. Even here the step cannot go past the items that would be shown.
char MWinButton::ListTraverse(int amount) {
  if (list_open) return ListSelectNewOpenPos(list.open_pos + amount, 0);
  // A closed list opens, moves and closes accepted.
  ListOpen();
  if (!list_open) return 1;
  if (!ListSelectNewOpenPos(list.open_pos + amount, 0)) return 0;
  return ListClose(1, 1);
}

char MWinButton::ListTick() {
  if (!list_open) return 0;
  double now = eng_main_current_time.load();
  // Scrolling runs only while the highlight rests on the outermost shown item and more items are
  // hidden beyond it.
  char next_to_arrow = ((list.up_arrow && list.open_pos == list.first_shown) ||
                        (list.down_arrow && list.open_pos == list.last_shown))
                           ? 1
                           : 0;
  if (!next_to_arrow) {
    // Away from the arrows the wait starts afresh on every tick, so reaching an arrow row later
    // begins with the full delay.
    list.delay_ms = MWIN_LIST_SCROLL_DELAY_MS;
    list.step_time = now;
    return 1;
  }
  if (now - list.open_time < MWIN_LIST_FIRST_SCROLL_WAIT) return 1;
  // The small tolerance keeps a rounding error in the time difference from putting a due step off
  // to the next tick.
  if (now - list.step_time < list.delay_ms / 1000.0 - 1e-9) return 1;
  int step = list.open_pos == list.first_shown && list.up_arrow ? -1 : 1;
  // Both move together, so the highlight keeps its place on the screen while the items pass under
  // it.
  list.open_start += step;
  list.open_pos += step;
  list.scroll += step;
  list.step_time = now;
  // The waits run 400, 330, 260, 190, 120, 50 and then 5 ms, where the next subtraction would give
  // -20.
  list.delay_ms -= MWIN_LIST_SCROLL_DELAY_STEP_MS;
  if (list.delay_ms < MWIN_LIST_SCROLL_DELAY_MIN_MS) list.delay_ms = MWIN_LIST_SCROLL_DELAY_MIN_MS;
  if (!ListCalcOpenListVariables()) return 1;
  RenderNeeded();
  if (mw) mw->PlaySound(MWIN_SOUND_SELECTION);
  return 1;
}

// ---- Drawing ---------------------------------------------------------------------------------------

char MWinButton::ListRenderBack(MWinTextureState state) {
  char drawn = RenderNormalBack(state);
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (ls) {
    float aw = ls->list_arrow_width, ah = ls->list_arrow_height;
    float x = actual_area.x + actual_area.width - aw - ls->list_margin;
    float cy = actual_area.y + actual_area.height / 2;
    // The two arrows are each half the set height and meet at the button's middle line.
    MWinArea up = {x, cy - ah / 2, aw, ah / 2};
    MWinArea down = {x, cy, aw, ah / 2};
    DrawStdTexBut(MWIN_STD_TEX_UP_ARROW, state, &up, ColourMultiplier());
    DrawStdTexBut(MWIN_STD_TEX_DOWN_ARROW, state, &down, ColourMultiplier());
  }
  PictureDraw();
  return drawn;
}

void MWinButton::ListRenderText() {
  if (!mw || list.count < 1) return;
  MWinLayoutSettings* ls = GetLayoutSettings();
  // The same width the arrows take up in ListRenderBack, so the text ends before them.
  float room = ls ? ls->list_arrow_width + ls->list_margin : 0;
  MWinArea area = {actual_area.x, actual_area.y, actual_area.width - room, actual_area.height};
  mw->RenderText(font_num, text_align, text_margin, &area, nullptr, ListGetString(), 0, 1, shrink_to_fit);
}

void MWinButton::ListRenderBackPart(int slot, const MWinArea* area, MWinTextureState state) {
  if (area && area->height > 0) DrawStdTexBut(slot, state, area, ColourMultiplier());
}

char MWinButton::ListRenderOnTopOfOtherButtons() {
  if (!list_open || !mw || !visible || !eng_main_device) return 0;
  MWinTextureState state = GetRenderState();
  // A button in the normal state would give the highlighted row the same look as the list behind
  // it.
  if (state == MWIN_TEX_STATE_NORMAL) state = MWIN_TEX_STATE_HIGHLIGHTED;
  ListRenderBackPart(MWIN_STD_TEX_LIST_OPEN_MAIN, &list.list_area, MWIN_TEX_STATE_NORMAL);
  ListRenderBackPart(MWIN_STD_TEX_LIST_OPEN_TOP, &list.top_piece, MWIN_TEX_STATE_NORMAL);
  ListRenderBackPart(MWIN_STD_TEX_LIST_OPEN_BOT, &list.bottom_piece, MWIN_TEX_STATE_NORMAL);
  MWinLayoutSettings* ls = GetLayoutSettings();
  float aw = ls ? ls->list_arrow_width : 0, ah = ls ? ls->list_arrow_height : 0;
  const MWinArea* rows[2] = {&list.up_row, &list.down_row};
  for (int i = 0; i < 2; i++) {
    const MWinArea* r = rows[i];
    if (r->height <= 0) continue;
    ListRenderBackPart(MWIN_STD_TEX_LIST_OPEN_MAIN, r, MWIN_TEX_STATE_NORMAL);
    MWinArea glyph = {r->x + r->width / 2 - aw / 2, r->y + r->height / 2 - ah / 2, aw, ah};
    DrawStdTexBut(i == 0 ? MWIN_STD_TEX_UP_ARROW : MWIN_STD_TEX_DOWN_ARROW, MWIN_TEX_STATE_NORMAL, &glyph,
                  ColourMultiplier());
  }
  ListRenderBackPart(MWIN_STD_TEX_LIST_OPEN_SEL, &list.highlight_row, state);
  UpdateTextFontColourAndScale();
  for (int item = list.first_shown; item <= list.last_shown; item++) {
    // The same row formula as in ListCalcOpenListVariables, which keeps text, highlight and mouse
    // rows in line.
    float y = actual_area.y + static_cast<float>(item - list.open_start) * actual_area.height;
    mw->RenderText(font_num, text_align, text_margin, actual_area.x, y, actual_area.width, actual_area.height, nullptr,
                   ListGetStringAtPos(item), 0, 1, shrink_to_fit);
  }
  return 1;
}

// ---- Input -----------------------------------------------------------------------------------------

char MWinButton::ListHandleMouseButtonPressed(char button, char down) {
  if (button != 0 || !down || !mw) return 0;
  if (!list_open) {
    ListOpen();
    return 1;
  }
  // A press on the list accepts the highlight, not the item under the cursor; the two agree
  // because moving the mouse has already set the highlight. A press elsewhere cancels.
  char on_list = mw->IsMouseViewportCursorInArea(&list.list_area, nullptr);
  ListClose(on_list, 1);
  return 1;
}

char MWinButton::ListHandleMouseMove() {
  if (!list_open || !mw) return 0;
  float mx = mw->GetViewportMouseX(), my = mw->GetViewportMouseY();
  const MWinArea& l = list.list_area;
  // Leaving sideways cancels the list, while leaving above or below keeps it open with its
  // highlight.
  if (mx < l.x || mx >= l.x + l.width) {
    ListClose(0, 1);
    return 1;
  }
  if (my < l.y || my >= l.y + l.height) return 1;
  float h = actual_area.height;
  // Rounding down matters above the button: with y 100 and height 20 a cursor at 95 gives -0.25,
  // thus row -1, where a plain cast would give row 0. On an arrow row the item is then held to the
  // nearest shown one, which starts the scrolling in ListTick.
  int item = list.open_start + static_cast<int>(std::floor((my - actual_area.y) / h));
  ListSelectNewOpenPos(item, 1);
  return 1;
}

// A positive amount moves towards item 0. On a closed list this changes the choice directly.
char MWinButton::ListHandleMouseWheel(int amount) {
  ListTraverse(-amount);
  return 1;
}

char MWinButton::ListHandleKeyDown(int key) {
  switch (key) {
    case ENG_KEY_UP:
      ListTraverse(-1);
      return 1;
    case ENG_KEY_DOWN:
      ListTraverse(1);
      return 1;
    case ENG_KEY_PAGE_UP:
      ListTraverse(-10);
      return 1;
    case ENG_KEY_PAGE_DOWN:
      ListTraverse(10);
      return 1;
    case ENG_KEY_RETURN:
      if (!list_open) return 0;
      ListClose(1, 1);
      return 1;
    case ENG_KEY_ESCAPE:
      return ListHandleEscape();
    default: {
      // The next item that begins with the key (once round), accepted.
      if (key <= 0 || key >= ENG_KEY_FIRST_RESERVED || list.count < 1) return 0;
      int from = list_open ? list.open_pos : list.pos;
      int found = -1;
      // Starts after the current item and tests that one last: from item 3 of 5 the order is 4, 0,
      // 1, 2, 3. Pressing the same key again thus steps through the items that share a first
      // character.
      for (int n = 1; n <= list.count && found < 0; n++) {
        int i = (from + n) % list.count;
        // Without the cast, bytes above 127 could be negative and never equal the key.
        if (static_cast<unsigned char>(ListGetStringAtPos(i)[0]) == key) found = i;
      }
      if (found < 0) return 0;
      if (!list_open) ListOpen();
      if (!list_open) return 1;
      // Set directly, because ListSelectNewOpenPos would hold the item to the rows now shown. If
      // no layout fits, the list is already closed and ListClose does nothing.
      list.open_pos = found;
      list.open_start = found;
      ListCalcOpenListVariables();
      ListClose(1, 1);
      return 1;
    }
  }
}

char MWinButton::ListHandleEscape() {
  if (!list_open) return 0;
  ListClose(0, 1);
  return 1;
}
