// The choice: its items, the selection and its variable, boxes and arrows,
// highlighting, the mouse and the keys.
#include <cstring>

#include "EngDebug.h"
#include "EngFont.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// Lets the user pick one of several items, shown as a row of boxes or, when choice.arrows is set,
// as a single text with left and right arrows. The items come from a string array, a callback or a
// language token, and setting any of these restarts the selection at 0. Mouse, keys and variable
// binding change the selection through ChoiceSetSel, which also refreshes the arrow-mode text and
// arrows, stores the variable and may call back. Box drawing and hit testing take their widths
// from ChoiceGetItemWidth, so they agree on where each item lies.
void MWinButton::ChoiceReset() {
  choice = _MWinChoiceState{};
  // Zero would mean the first item, and ChoiceHandleMouseMove would then take a first move onto it
  // as no change.
  choice.highlighted = -1;
}

void MWinButton::ChoiceUseArrows(char on) {
  if (choice.arrows == on) return;
  choice.arrows = on;
  ChoiceUpdateArrows();
  set_up = 1;
  RenderNeeded();
}

char MWinButton::ChoiceSetStrings(int n, const ENG_CHAR** strings) {
  if (n < 1) {
    DebugErrorAlt(ENG_FUNC, "invalid num %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  if (!strings) {
    DebugErrorAlt(ENG_FUNC, "Null strings (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  // Just one of callback, array and token is passed, the others being null.
  SetItemSource(&choice.str_cb, &choice.strings, &choice.token_mode, nullptr, strings, nullptr, nullptr);
  choice.count = n;
  choice.sel = 0;
  set_up = 1;
  // Has to follow count and sel, since the arrows are worked out from both.
  ChoiceUpdateArrows();
  RenderNeeded();
  return 1;
}

char MWinButton::ChoiceSetStringsCallback(int n, MWIN_STR_CB cb, void* context) {
  if (n < 1) {
    DebugErrorAlt(ENG_FUNC, "invalid num %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  if (!cb) {
    DebugErrorAlt(ENG_FUNC, "Null callback entry (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  SetItemSource(&choice.str_cb, &choice.strings, &choice.token_mode, cb, nullptr, context, nullptr);
  choice.count = n;
  choice.sel = 0;
  set_up = 1;
  ChoiceUpdateArrows();
  RenderNeeded();
  return 1;
}

char MWinButton::ChoiceSetStringsLanguageToken(int n, const char* token) {
  if (n < 1) {
    DebugErrorAlt(ENG_FUNC, "invalid num %d (ID: %s)", n, MWinDisplayID(id));
    return 0;
  }
  // An empty token is refused like a null one, before the current items are replaced.
  if (!token || !token[0]) {
    DebugErrorAlt(ENG_FUNC, "Null token (ID: %s)", MWinDisplayID(id));
    return 0;
  }
  SetItemSource(&choice.str_cb, &choice.strings, &choice.token_mode, nullptr, nullptr, nullptr, token);
  choice.count = n;
  choice.sel = 0;
  set_up = 1;
  ChoiceUpdateArrows();
  RenderNeeded();
  return 1;
}

void MWinButton::ChoiceSetNumItems(int n) {
  choice.count = n;
  ChoiceSetSel(choice.sel, 0);
  ChoiceUpdateArrows();
}

const char* MWinButton::ChoiceGetItemText(int i) {
  return ItemText(i, choice.str_cb, choice.strings, choice.token_mode, choice.count);
}

// With call_callback 0 no callback runs, with 1 it runs on each accepted call, and with 2 only if
// the selection changed. The result is 1 unless a callback ran; then it is the callback's own
// result, which the mouse handler checks before going on.
char MWinButton::ChoiceSetSel(int sel, char call_callback) {
  // -1 is accepted and means nothing is selected, so three items allow -1 to 2. Anything else is
  // reported and changes nothing.
  if (sel < -1 || sel >= choice.count) {
    DebugErrorAlt(ENG_FUNC, "invalid sel : %d (m_id: %s, entries = %d)", sel, MWinDisplayID(id), choice.count);
    return 1;
  }
  int old = choice.sel;
  choice.sel = sel;
  if (choice.arrows) {
    // The text follows the selection (the token's sub-texts stay the items).
    AllocAndSetText(0, sel >= 0 ? ChoiceGetItemText(sel) : "");
    ChoiceUpdateArrows();
  }
  StoreRegisteredInteger(sel);
  RenderNeeded();
  if (call_callback == 1 || (call_callback == 2 && sel != old)) {
    MWinButtonCallbackInfo info;
    FillCallbackInfo(&info);
    info.choice_item = sel;
    info.choice_highlight = 0;
    return CallKindCallback(&info);
  }
  return 1;
}

// Binds through `registered` (a base register call's result) and selects
// the variable's value.
#define MWIN_CHOICE_REGISTER(registered_ok, var)                                    \
  if (!(registered_ok)) return 0;                                                   \
  if (var) ChoiceSetSel(static_cast<int>(*(var)), call_callback);                   \
  return 1

char MWinButton::ChoiceRegisterCharVariable(char* var, char call_callback) {
  if (kind != MWIN_BUTTON_CHOICE) return 0;
  // The macro contains the return statements and reads call_callback from this scope. A null
  // variable skips the selection step but still returns 1.
  MWIN_CHOICE_REGISTER(RegisterCharVariable(var), var);
}

char MWinButton::ChoiceRegisterCharVariable(signed char* var, char call_callback) {
  if (kind != MWIN_BUTTON_CHOICE) return 0;
  MWIN_CHOICE_REGISTER(RegisterInt8Variable(var), var);
}

char MWinButton::ChoiceRegisterIntVariable(int* var, char call_callback) {
  MWIN_CHOICE_REGISTER(RegisterIntVariable(var, 1), var);
}

char MWinButton::ChoiceRegisterInt16Variable(short* var, char call_callback) {
  MWIN_CHOICE_REGISTER(RegisterInt16Variable(var, 1), var);
}

char MWinButton::ChoiceRegisterInt8Variable(signed char* var, char call_callback) {
  MWIN_CHOICE_REGISTER(RegisterInt8Variable(var), var);
}

char MWinButton::ChoiceRegisterLongVariable(int* var, char call_callback) {
  MWIN_CHOICE_REGISTER(RegisterLongVariable(var, 1), var);
}

void MWinButton::ChoiceSetSelectionExtraWidthMultiplier(float m) {
  // A multiplier of 1 or less turns the wide selected item off.
  if (m > 1) {
    if (m != 2) DebugErrorAlt(ENG_FUNC, "Not supported yet for other sizes (can be).");
    choice.wide = 1;
    choice.wide_mult = m;
  } else {
    choice.wide = 0;
    choice.wide_mult = 0;
  }
  RenderNeeded();
}

void MWinButton::ChoiceUpdateArrows() {
  // Both are cleared first, so that the early return leaves no arrow on a disabled, hidden or
  // box-style choice.
  left_arrow_shown = right_arrow_shown = 0;
  if (kind != MWIN_BUTTON_CHOICE || !choice.arrows || !enabled || !visible) return;
  // With three items, selection 0 shows the right arrow, 1 shows both and 2 shows the left one.
  left_arrow_shown = choice.sel > 0 ? 1 : 0;
  right_arrow_shown = choice.sel < choice.count - 1 ? 1 : 0;
}

// ---- Geometry ---------------------------------------------------------------------------------

float MWinButton::ChoiceGetItemWidth(int i) {
  float w = actual_area.width;
  // A single item fills the button, and an empty list avoids the division by count below.
  if (choice.count < 2) return w;
  if (choice.wide) {
    // The width in count + 1 units: the selected item takes two.
    float unit = w / static_cast<float>(choice.count + 1);
    // Three items in a width of 400 give a unit of 100: the selected item takes 200 and the others
    // 100 each.
    return i == choice.sel ? 2 * unit : unit;
  }
  return w / static_cast<float>(choice.count);
}

float MWinButton::ChoiceGetItemX(int i) {
  float x = actual_area.x;
  // Widths are added up one by one because the selected item may be wider than the rest.
  for (int n = 0; n < i; n++) x += ChoiceGetItemWidth(n);
  return x;
}

// With clamp set, a mouse outside the row gives the nearest end item; without it the result is -1.
// An empty list gives -1 either way, so callers must test for it.
int MWinButton::ChoiceGetItemFromMousePos(char clamp) {
  if (choice.count < 1) {
    if (clamp) DebugErrorAlt(ENG_FUNC, "Empty Choice List (ID =  %s)", MWinDisplayID(id));
    return -1;
  }
  float mx = mw ? mw->GetViewportMouseX() : 0;
  if (mx < actual_area.x) return clamp ? 0 : -1;
  if (mx >= actual_area.x + actual_area.width) return clamp ? choice.count - 1 : -1;
  float x = actual_area.x;
  for (int i = 0; i < choice.count; i++) {
    float w = ChoiceGetItemWidth(i);
    // The right edge is excluded, so a shared border belongs to the item on its right.
    if (mx >= x && mx < x + w) return i;
    x += w;
  }
  // Reached when the widths add up to less than the area, through rounding or when a wide layout
  // has no selected item.
  return clamp ? choice.count - 1 : -1;
}

// ---- Drawing ----------------------------------------------------------------------------------

void MWinButton::ChoiceRenderBacks(MWinTextureState state) {
  if (choice.arrows) {
    ChoiceArrowsDraw(state);
  } else {
    ChoiceBoxesDraw(state);
  }
  // Drawn after the backs so that they do not cover it.
  PictureDraw();
}

void MWinButton::ChoiceRenderText() {
  if (choice.arrows) {
    ChoiceArrowsDrawTexts();
  } else {
    ChoiceBoxesDrawTexts();
  }
}

void MWinButton::ChoiceBoxesDraw(MWinTextureState state) {
  if (choice.count < 1) {
    RenderNormalBack(state);
    return;
  }
  char style = mw ? mw->GetSettings()->choice_box_style : 0;
  float x = actual_area.x;
  for (int i = 0; i < choice.count; i++) {
    float w = ChoiceGetItemWidth(i);
    MWinTextureState s;
    // The order sets the priority: disabled overrides selected, and selected overrides the focus
    // highlight.
    if (!enabled) {
      s = MWIN_TEX_STATE_DISABLED;
    } else if (i == choice.sel) {
      s = MWIN_TEX_STATE_PRESSED;
    } else if (style == 1 && active) {
      // Style 1 lights the other boxes of the focused choice.
      s = MWIN_TEX_STATE_HIGHLIGHTED;
    } else {
      s = MWIN_TEX_STATE_NORMAL;
    }
    RenderNormalBack(s, x, actual_area.y, w, actual_area.height);
    x += w;
  }
}

void MWinButton::ChoiceBoxesDrawTexts() {
  if (!mw || choice.count < 1) return;
  if (choice.token_mode && !lang_token_on) return;
  EngFont* font = GetTextFont();
  if (!font) return;
  MWinLayoutSettings* ls = GetLayoutSettings();
  float sx = text_scale[0], sy = text_scale[1];
  // The layout's scale applies only if both factors are positive; otherwise the button's own scale
  // stands alone.
  if (ls && ls->text_scale_x > 0 && ls->text_scale_y > 0) {
    sx *= ls->text_scale_x;
    sy *= ls->text_scale_y;
  }
  font->SetScale(sx, sy);
  ColourRGBA c = text_colour;
  if (colour_state) {
    c.r *= button_colour.r;
    c.g *= button_colour.g;
    c.b *= button_colour.b;
    c.a *= button_colour.a;
  }
  float x = actual_area.x;
  for (int i = 0; i < choice.count; i++) {
    float w = ChoiceGetItemWidth(i);
    ColourRGBA item = c;
    // Works on a fresh copy for each item, so the halving does not build up. On a disabled choice
    // alpha 0.8 becomes 0.4, while the selected item keeps 0.8 and stands out.
    if (!enabled && i != choice.sel) item.a *= 0.5f;
    font->SetColour(&item);
    mw->RenderText(font_num, MWIN_TEXT_ALIGN_CENTRE, text_margin, x, actual_area.y, w, actual_area.height, nullptr,
                   ChoiceGetItemText(i), 0, 1, shrink_to_fit);
    x += w;
  }
}

void MWinButton::ChoiceArrowsDraw(MWinTextureState state) {
  RenderNormalBack(state);
  // A disabled choice still gets its back, but no arrows.
  if (!enabled) return;
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (!ls) return;
  float aw = ls->arrow_width, ah = ls->arrow_height, gap = ls->arrow_gap;
  // Centres the arrow vertically: a button at y 100 with height 40 and an arrow 16 high gives 112.
  float y = actual_area.y + actual_area.height / 2 - ah / 2;
  if (left_arrow_shown) {
    MWinArea a = {actual_area.x + gap, y, aw, ah};
    DrawStdTexBut(MWIN_STD_TEX_LEFT_ARROW, state, &a, ColourMultiplier());
  }
  if (right_arrow_shown) {
    MWinArea a = {actual_area.x + actual_area.width - aw - gap, y, aw, ah};
    DrawStdTexBut(MWIN_STD_TEX_RIGHT_ARROW, state, &a, ColourMultiplier());
  }
}

void MWinButton::ChoiceArrowsDrawTexts() {
  MWinLayoutSettings* ls = GetLayoutSettings();
  // Taken off both sides even if an arrow is hidden, so the text does not shift as arrows come and
  // go.
  float inset = ls ? ls->arrow_width + ls->arrow_gap : 0;
  MWinArea area = {actual_area.x + inset, actual_area.y, actual_area.width - 2 * inset, actual_area.height};
  if (area.width <= 0 || !texts[0] || !texts[0][0]) return;
  // The main text (the item), not the token's sub-texts.
  if (mw) mw->RenderText(font_num, text_align, text_margin, &area, nullptr, texts[0], 0, 1, shrink_to_fit);
}

// ---- Input ---------------------------------------------------------------------------------------

char MWinButton::ChoiceHandleMouseButtonPressed(char button, char down) {
  if (button != 0 || !down || !mw) return 0;
  // Kept in a local because the callback run by ChoiceSetSel may do away with this button; the
  // sound is then played without reading the member again.
  MWin* toolkit = mw;
  if (choice.arrows) {
    MWinLayoutSettings* ls = GetLayoutSettings();
    if (!ls) return 0;
    float mx = mw->GetViewportMouseX(), my = mw->GetViewportMouseY();
    // The clickable strip runs from the button's edge across the gap and the arrow, so an arrow 16
    // wide with a gap of 4 gives 20.
    float zone = ls->arrow_width + ls->arrow_gap;
    float cy = actual_area.y + actual_area.height / 2;
    // Above or below the arrows the press is left unhandled.
    if (my < cy - ls->arrow_height / 2 || my >= cy + ls->arrow_height / 2) return 0;
    int step = 0;
    if (left_arrow_shown && mx >= actual_area.x && mx < actual_area.x + zone) step = -1;
    float right = actual_area.x + actual_area.width;
    if (!step && right_arrow_shown && mx > right - zone && mx <= right) step = 1;
    if (!step) return 0;
    int sel = choice.sel + step;
    if (sel < 0 || sel >= choice.count) return 1;
    if (ChoiceSetSel(sel, 2)) toolkit->PlaySound(MWIN_SOUND_SELECTION);
    return 1;
  }
  int item = ChoiceGetItemFromMousePos(1);
  int old = choice.sel;
  if (item < 0) return 1;
  char alive = ChoiceSetSel(item, 2);
  // A click on the item already selected is handled but makes no sound.
  if (alive && item != old && toolkit->IsOn()) toolkit->PlaySound(MWIN_SOUND_SELECTION);
  return 1;
}

char MWinButton::ChoiceHandleMouseButtonDoubleClicked(char button) {
  if (button != 0) return 0;
  // The second click of a fast pair counts as another press, so quick clicking on an arrow keeps
  // stepping.
  return ChoiceHandleMouseButtonPressed(button, 1);
}

char MWinButton::ChoiceHandleMouseMove() {
  if (!choice.want_highlight) return 0;
  int item = ChoiceGetItemFromMousePos(0);
  if (item < 0) {
    // Forgetting the item on leaving lets a later return to it be reported again.
    choice.highlighted = -1;
    return 0;
  }
  // Moves within one item stop here, so the callback runs once per item entered.
  if (item == choice.highlighted) return 0;
  choice.highlighted = item;
  if (!HasCallback()) return 0;
  MWinButtonCallbackInfo info;
  FillCallbackInfo(&info);
  info.choice_item = item;
  // Marks a mere hover; ChoiceSetSel sends 0 here for a real selection.
  info.choice_highlight = 1;
  CallKindCallback(&info);
  return 0;
}

char MWinButton::ChoiceHandleKeyDown(int key) {
  switch (key) {
    case ENG_KEY_LEFT:
    case ENG_KEY_UP:
      // Stops at the first item without wrapping, yet the key still counts as handled.
      if (choice.sel > 0) ChoiceSetSel(choice.sel - 1, 2);
      return 1;
    case ENG_KEY_RIGHT:
    case ENG_KEY_DOWN:
      if (choice.sel < choice.count - 1) ChoiceSetSel(choice.sel + 1, 2);
      return 1;
    case ENG_KEY_RETURN:
      // Return steps forward and wraps: three items go 0, 1, 2, 0. With a single item already
      // selected nothing changes, so mode 2 runs no callback.
      if (choice.count > 0) ChoiceSetSel(choice.sel < choice.count - 1 ? choice.sel + 1 : 0, 2);
      return 1;
    default:
      return 0;
  }
}
