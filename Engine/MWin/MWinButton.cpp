// A button: record, construction and destruction, areas, backgrounds, font
// and the stored texts.
#include "MWinButton.h"

#include <cstdlib>
#include <cstring>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinCollection.h"
#include "MWinDraw.h"
#include "MWinFonts.h"
#include "MWinGroup.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// Builds and tears down a button and keeps its geometry, background, font and two stored texts
// consistent. The constructor clears the record, takes its parents, chooses the background,
// resolves size and position, and marks itself valid before it stores the texts. Geometry setters
// store a design area and pass through UpdateActualArea, which derives the actual area, crop area,
// text margin and on-screen flag from the window, then lets the kind react through
// PositionUpdated. Custom backgrounds are kept as one record per look state, from which textures
// can be loaded again. Strings and loaded textures are owned here, whereas parents and textures
// handed in by a caller are only pointed to.
int MWinButton::total_buttons_created = 0;

// The neutral multiplier: a colour multiplied by 1 in each component stays as it is.
static const ColourRGBA kWhite = {1, 1, 1, 1};

// ---- Construction and destruction -------------------------------------------------------

void MWinButton::ResetFields() {
  // Writes over every pointer without releasing anything, so it may run only on a fresh record or
  // after the destructor has freed the texts, the kind's data and the custom textures. Used in
  // between, it would lose the only pointers to them.
  created = 0;
  creation_stamp = 0;
  check_stamp = 0;
  serial = 0;
  set_up = 0;
  active = 0;
  pressed = 0;
  enabled = 0;
  visible = 0;
  on_screen = 1;
  editing = 0;
  inside_enable = 0;
  cb = nullptr;
  cb_2 = nullptr;
  plain_cb = nullptr;
  plain_cb_2 = nullptr;
  callback_context = nullptr;
  wheel_cb = nullptr;
  list_open = 0;
  registered = _MWinRegisteredVar{};
  press_state = 0;
  custom_back_on = 0;
  default_back = 0;
  for (_MWinButtonCustomState& s : custom_states) s = _MWinButtonCustomState{};
  override_render_state = -1;
  key_down_cb = nullptr;
  texts[0] = texts[1] = nullptr;
  text_lengths[0] = text_lengths[1] = 0;
  text_alloc_count = 0;
  callback_on_press = 0;
  extra_render_cb = nullptr;
  extra_render_value = 0;
  extra_render_context = nullptr;
  pixel_text_scale = 0;
  picture_state = 0;
  picture_blend = 0;
  picture_texture = nullptr;
  picture_set = nullptr;
  picture_tick = 0;
  picture_rect_on = 0;
  picture_rect = {0, 0, 1, 1};
  picture_borders_on = 0;
  for (float& b : picture_borders) b = 0;
  scrolling_text = nullptr;
  scrolling_text_length = 0;
  scrolling_speed = 0;
  scrolling_pos = 0;
  memset(id, 0, sizeof(id));
  mw = nullptr;
  window = nullptr;
  group = nullptr;
  prev = nullptr;
  next = nullptr;
  design_area = MWinArea{};
  actual_area = MWinArea{};
  crop_area = MWinArea{};
  kind = static_cast<MWinButtonType>(-1);
  text_scale[0] = text_scale[1] = 1;
  text_colour = {0, 0, 0, 1};
  colour_state = 0;
  button_colour = kWhite;
  back_colour_on = 0;
  back_colour = kWhite;
  back_draw_colour = kWhite;
  memset(back_texbut_id, 0, sizeof(back_texbut_id));
  back_texbut_num = -1;
  callback_values[0] = callback_values[1] = 0;
  memset(font_id, 0, sizeof(font_id));
  font_num = -1;
  text_align = MWIN_TEXT_ALIGN_CENTRE;
  multiline = 0;
  shrink_to_fit = 0;
  text_margin = 0;
  lang_token_on = 0;
  memset(lang_token, 0, sizeof(lang_token));
  token_num = -1;
  sub_text_count = 0;
  left_arrow_shown = 0;
  right_arrow_shown = 0;
  drag_offset = 0;
  internal = 0;
  checkbox = _MWinCheckboxState{};
  choice = _MWinChoiceState{};
  panel = _MWinPanelState{};
  textedit = _MWinTextEditState{};
  list = _MWinListState{};
  pie = _MWinPieState{};
  range = _MWinRangeState{};
}

// The order matters: mw and kind must be set before the background is chosen, the window before
// the layout is looked up, and the stamps before a text is stored. SetOrigPos runs the area update
// here, and since a virtual call in a constructor stays in this class, a subclass's
// PositionUpdated is not reached yet.
MWinButton::MWinButton(MWin* mw_in, const char* id_in, MWinGroup* group_in, MWinButtonType kind_in, const char* texbut,
                       const char* text, float x, float y, float w, float h) {
  ResetFields();
  // The pointers are tested again further down, so construction also completes with null parents
  // when execution goes on after a failed assertion.
  DebugAssert(mw_in != nullptr, ENG_FUNC, "No mw");
  DebugAssert(group_in != nullptr, ENG_FUNC, "No Group");
  DebugAssert(group_in && group_in->GetWindow(), ENG_FUNC, "No Window");
  mw = mw_in;
  MWinCopyID(id, id_in);
  group = group_in;
  window = group_in ? group_in->GetWindow() : nullptr;
  // Set before the background, because the default background picks its standard slot by kind.
  kind = kind_in;
  enabled = 1;
  visible = 1;
  shrink_to_fit = mw ? mw->GetSettings()->shrink_texts_to_fit : 1;
  // The background comes before the area: its draw extra widens the crop.
  SetBackTexButToTexBut(texbut);
  MWinLayoutSettings* ls = GetLayoutSettings();
  // Standard sizes are filled in before the centring below, which needs the final width and
  // height.
  if (kind != MWIN_BUTTON_NONE && ls) {
    if (w < 0) w = ls->std_button_width;
    if (h < 0) h = ls->std_button_height;
  }
  if (window) {
    // A negative position means centred in the window's design area: in a window 400 wide, a
    // button 100 wide given x = -1 lands at 400 / 2 - 100 / 2 = 150. A negative position that is
    // really wanted has to be set afterwards with SetOrigPos, which takes it literally.
    if (x < 0) x = window->GetOrigArea()->width / 2 - w / 2;
    if (y < 0) y = window->GetOrigArea()->height / 2 - h / 2;
  }
  text_scale[0] = text_scale[1] = 1;
  text_align = MWIN_TEXT_ALIGN_CENTRE;
  colour_state = 0;
  button_colour = back_colour = back_draw_colour = kWhite;
  SetOrigPos(x, y, w, h);
  SetFont(MWIN_FONT_DEFAULT);
  text_colour = {0, 0, 0, 1};
  Reset();
  created = 1;
  // The stamp lies in 1..65533, so it is never 0 as in a cleared record, and the check stamp, one
  // higher, cannot wrap round 16 bits.
  creation_stamp = static_cast<EngUInt16>(rand() % 65533 + 1);
  check_stamp = static_cast<EngUInt16>(creation_stamp + 1);
  serial = mw ? mw->NextButtonSerial() : 0;
  // Possible only now: storing a text first calls FreeText, which refuses while created and the
  // stamp pair are not valid.
  AllocAndSetText(0, text);
  AllocAndSetText(1, nullptr);
  lang_token_on = 0;
  lang_token[0] = 0;
  total_buttons_created++;
}

void MWinButton::Reset() {
  switch (kind) {
    case MWIN_BUTTON_NONE:
    case MWIN_BUTTON_PUSH:
    case MWIN_BUTTON_STATIC_TEXT:
      // These kinds need no items, values or length, so they count as set up at once; the input
      // filters depend on this flag.
      set_up = 1;
      break;
    default:
      // The kinds that hold items, values or a length are set up when those
      // are given; the subclasses reset themselves.
      ResetKind();
      break;
  }
}

// Kinds without a case here are left untouched, so after construction their set_up flag is still 0
// until something else sets it.
void MWinButton::ResetKind() {
  switch (kind) {
    case MWIN_BUTTON_TEXT_EDIT:
      TextEditReset();
      break;
    case MWIN_BUTTON_LIST:
      ListReset();
      break;
    case MWIN_BUTTON_CHECK_BOX:
      CheckboxReset();
      break;
    case MWIN_BUTTON_CHOICE:
      ChoiceReset();
      break;
    case MWIN_BUTTON_PANEL:
      PanelReset();
      break;
    case MWIN_BUTTON_PIE:
      PieReset();
      break;
    case MWIN_BUTTON_RANGE:
      RangeReset();
      break;
    default:
      break;
  }
}

// Runs for all kinds without looking at kind, so each of the three calls has to cope with a block
// that was never used.
void MWinButton::FreeKind() {
  PanelFree();
  TextEditFreeText();
  PieDestroyGraphicsObjects();
}

// The texts must go before created is cleared, because FreeText refuses to work on a button that
// is no longer valid. ResetFields comes last, when nothing owned is left for it to overwrite.
MWinButton::~MWinButton() {
  FreeKind();
  free(scrolling_text);
  scrolling_text = nullptr;
  FreeTexts();
  DestroyCustomTexBut();
  // AllocAndSetText adds one and FreeText takes one, so any other value than 0 here means a stored
  // text was lost or released outside that pair.
  if (text_alloc_count != 0) DebugErrorAlt(ENG_FUNC, "Text alloc count: %d", text_alloc_count);
  created = 0;
  creation_stamp = 0;
  total_buttons_created--;
  ResetFields();
}

// The destructor does not call this, so the code that removes a button has to do so first, while
// its window and toolkit pointers are still valid.
void MWinButton::PrepareForRemoval() {
  if (window) window->ForgetButton(this);
  if (mw) mw->PopupForget(this);
  MWinCollection* collection = window ? window->GetCollection() : nullptr;
  if (mw && mw->IsOn() && collection) mw->RemoveAnyQueuedMessagesForButton(this, window, collection);
}

// A stamp of 7 needs a check stamp of 8. The cast keeps the sum in 16 bits, since the addition
// itself is done in int and would otherwise not match after a wrap.
char MWinButton::AreWeStillCreatedOk() const {
  return (created == 1 && check_stamp == static_cast<EngUInt16>(creation_stamp + 1)) ? 1 : 0;
}

MWinLayoutSettings* MWinButton::GetLayoutSettings() {
  if (!mw) return nullptr;
  if (window && window->GetCollection()) return mw->GetLayoutSettings(window->GetCollection()->GetScreenLayout());
  return mw->GetLayoutSettings();
}

void MWinButton::RenderNeeded() {
  if (mw) mw->RenderNeeded();
}

// The areas are updated even when a texture fails to load, because a failed load switches the
// custom background off and that changes the text margin.
char MWinButton::CreateGraphicsObjects() {
  char ok = custom_back_on ? CreateCustomTexBut() : 1;
  UpdateActualArea();
  return ok;
}

// Leaves custom_back_on and the file names in place, so that CreateGraphicsObjects can load the
// same textures again.
void MWinButton::DestroyGraphicsObjects() {
  DestroyCustomTexBut();
  if (kind == MWIN_BUTTON_PIE) PieDestroyGraphicsObjects();
}

// Only textures in owned are destroyed; a borrowed one belongs to the caller and is left alone.
// Clearing the pointer makes a second call harmless.
void MWinButton::DestroyCustomTexBut() {
  for (_MWinButtonCustomState& s : custom_states) {
    if (s.owned) {
      s.owned->Destroy();
      delete s.owned;
      s.owned = nullptr;
    }
  }
}

void MWinButton::PositionUpdated() {
  if (kind == MWIN_BUTTON_PANEL) {
    // -99 is not a row count but tells the panel that only its position or size has changed.
    PanelUpdateNumPerPageVar(-99);
  } else if (kind == MWIN_BUTTON_PIE) {
    PieUpdatePositions();
  }
}

// ---- Design area ---------------------------------------------------------------------------

void MWinButton::SetOrigPos(float x, float y, float w, float h) {
  MWinLayoutSettings* ls = GetLayoutSettings();
  // The standard size replaces a negative one first and the minimum comes after, so without layout
  // settings a width of -1 ends up as 2.
  if (w < 0 && ls) w = ls->std_button_width;
  if (h < 0 && ls) h = ls->std_button_height;
  if (w < 2.0f) w = 2.0f;
  if (h < 2.0f) h = 2.0f;
  design_area = {x, y, w, h};
  UpdateActualArea();
}

void MWinButton::SetOrigPos(int x, int y, int w, int h) {
  SetOrigPos(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

// This and the one-value setters pass the stored remaining values through the full setter. A size
// that was stored by SetOrigPosNoBoundsCheck is therefore put under the standard-size and minimum
// rules again, even when only the position is changed.
void MWinButton::SetOrigPos(float x, float y) { SetOrigPos(x, y, design_area.width, design_area.height); }

// Keeps the design area and only derives the other areas anew, for use after something they depend
// on has changed.
void MWinButton::SetOrigPos() { UpdateActualArea(); }

void MWinButton::SetOrigXPos(float x) { SetOrigPos(x, design_area.y, design_area.width, design_area.height); }

void MWinButton::SetOrigYPos(float y) { SetOrigPos(design_area.x, y, design_area.width, design_area.height); }

void MWinButton::SetOrigWidth(float w) { SetOrigPos(design_area.x, design_area.y, w, design_area.height); }

void MWinButton::SetOrigHeight(float h) { SetOrigPos(design_area.x, design_area.y, design_area.width, h); }

void MWinButton::SetOrigArea(MWinArea area) { SetOrigPos(area.x, area.y, area.width, area.height); }

void MWinButton::SetOrigArea(const MWinArea* area) {
  if (area) SetOrigArea(*area);
}

// Stores the size as given, but in a window the area update still raises the actual width and
// height to at least 2.
void MWinButton::SetOrigPosNoBoundsCheck(float x, float y, float w, float h) {
  design_area = {x, y, w, h};
  UpdateActualArea();
}

void MWinButton::SetOrigPosNoBoundsCheck(const MWinArea* area) {
  if (area) SetOrigPosNoBoundsCheck(area->x, area->y, area->width, area->height);
}

// A kept side stays where it is while the size changes: with x 10 and width 50, left = 20 and
// right = -9999 give a right side of 60 and a width of 40. A right side left of the left one
// yields a negative width, which SetOrigPos replaces by the standard width.
void MWinButton::SetOrigBoundingBox(int left, int top, int right, int bottom) {
  float l = left == -9999 ? design_area.x : static_cast<float>(left);
  float t = top == -9999 ? design_area.y : static_cast<float>(top);
  float r = right == -9999 ? design_area.x + design_area.width : static_cast<float>(right);
  float b = bottom == -9999 ? design_area.y + design_area.height : static_cast<float>(bottom);
  SetOrigPos(l, t, r - l, b - t);
}

void MWinButton::GetOrigBoundingBox(int* left, int* top, int* right, int* bottom) const {
  if (left) *left = static_cast<int>(design_area.x);
  if (top) *top = static_cast<int>(design_area.y);
  // The sum is truncated, not its parts: x 10.6 and width 20.6 give left 10 and right 31, a
  // difference of 21, while the integer GetOrigPos reports a width of 20.
  if (right) *right = static_cast<int>(design_area.x + design_area.width);
  if (bottom) *bottom = static_cast<int>(design_area.y + design_area.height);
}

void MWinButton::GetOrigPos(float* x, float* y, float* w, float* h) const {
  if (x) *x = design_area.x;
  if (y) *y = design_area.y;
  if (w) *w = design_area.width;
  if (h) *h = design_area.height;
}

void MWinButton::GetOrigPos(int* x, int* y, int* w, int* h) const {
  if (x) *x = static_cast<int>(design_area.x);
  if (y) *y = static_cast<int>(design_area.y);
  if (w) *w = static_cast<int>(design_area.width);
  if (h) *h = static_cast<int>(design_area.height);
}

char MWinButton::GetOrigArea(MWinArea* out) const {
  if (!out) return 0;
  *out = design_area;
  return 1;
}

void MWinButton::GetActualPos(float* x, float* y, float* w, float* h) const {
  if (x) *x = actual_area.x;
  if (y) *y = actual_area.y;
  if (w) *w = actual_area.width;
  if (h) *h = actual_area.height;
}

char MWinButton::GetActualArea(MWinArea* out) const {
  if (!out) return 0;
  *out = actual_area;
  return 1;
}

float MWinButton::GetAutoResizeScaleX() const {
  return (window && window->IsAutoResizing()) ? eng_main_window_x_widescreen_ratio : 1.0f;
}

float MWinButton::GetAutoResizeScaleY() const {
  return (window && window->IsAutoResizing()) ? eng_main_window_y_narrowscreen_ratio : 1.0f;
}

// Must run after any change to the design area, the window's areas or offset, or the background.
// Without a toolkit or its textures nothing is changed, and without layout settings it stops after
// the actual area, leaving crop, margin and on-screen flag as they were.
void MWinButton::UpdateActualArea() {
  if (!mw || !mw->GetTextures()) return;
  if (!window) {
    actual_area = design_area;
  } else {
    const MWinArea* wa = window->GetActualArea();
    const MWinArea* wd = window->GetOrigArea();
    float sx = window->GetContentOffsetX(), sy = window->GetContentOffsetY();
    actual_area.x = wa->x + design_area.x + sx;
    actual_area.y = wa->y + design_area.y + sy;
    actual_area.width = design_area.width;
    actual_area.height = design_area.height;
    // Both edges are scaled by the window's growth and the width is their difference. With a
    // design width of 200, an actual width of 400 at x 50, no offset, and a button at 20 that is
    // 60 wide: left is 20 / 200 * 400 + 50 = 90, right is 80 / 200 * 400 + 50 = 210, width 120.
    // The x must be stored first because the width subtracts it. The zero test guards the
    // division, and the content offset is added unscaled.
    if (window->IsAutoResizing() && wd->width > 0) {
      actual_area.x = (design_area.x / wd->width) * wa->width + wa->x + sx;
      actual_area.width = ((design_area.x + design_area.width) / wd->width) * wa->width + wa->x + sx - actual_area.x;
      // Title-bar buttons keep their height.
      if (wd->height > 0 && this != window->GetHideButton() && this != window->GetExtraButton()) {
        actual_area.y = (design_area.y / wd->height) * wa->height + wa->y + sy;
        actual_area.height =
            ((design_area.y + design_area.height) / wd->height) * wa->height + wa->y + sy - actual_area.y;
      }
    }
  }
  MWinLayoutSettings* ls = GetLayoutSettings();
  if (!ls) return;
  if (window) {
    if (actual_area.width < 2.0f) actual_area.width = 2.0f;
    if (actual_area.height < 2.0f) actual_area.height = 2.0f;
  }

  crop_area = actual_area;
  // Background drawing may reach beyond the button, so the crop grows by that extra on each side.
  // Panels and script buttons are cropped to their plain actual area.
  if (back_texbut_num >= 0 && kind != MWIN_BUTTON_PANEL && kind != MWIN_BUTTON_SCRIPT) {
    float side = 0, top = 0, bottom = 0;
    mw->GetTextures()->GetTextureButtonExtraRenderSize(back_texbut_num, &side, &top, &bottom);
    crop_area.x -= side;
    crop_area.width += 2 * side;
    crop_area.y -= top;
    crop_area.height += top + bottom;
  }
  if (window) {
    MWinArea limit = *window->GetActualArea();
    const MWinArea* wd = window->GetOrigArea();
    // Margins narrow the limit only for a window with a background of its own, and separately per
    // direction: a window 640 wide and 300 high in design units loses the top and bottom margins
    // but keeps its full width.
    if (window->GetUseWindowMarginsForCroppingButtons() && !MWinIsIDEmpty(window->GetBackTexButID())) {
      if (wd->width < 640) {
        limit.x += ls->window_margin_x;
        limit.width -= 2 * ls->window_margin_x;
      }
      if (wd->height < 480) {
        limit.y += ls->window_margin_y;
        limit.height -= 2 * ls->window_margin_y;
      }
    }
    // Moving the top edge down must shorten the height by the same amount, or the bottom would
    // move too: y 90 and height 40 against a limit of 100 become y 100 and height 30.
    if (crop_area.y < limit.y) {
      crop_area.height -= limit.y - crop_area.y;
      crop_area.y = limit.y;
    }
    if (crop_area.y + crop_area.height > limit.y + limit.height)
      crop_area.height = limit.y + limit.height - crop_area.y;
    if (crop_area.x < limit.x) {
      float d = limit.x - crop_area.x;
      crop_area.x = limit.x;
      if (crop_area.width > 0) crop_area.width -= d;
    }
    if (crop_area.width > 0 && crop_area.x + crop_area.width > limit.x + limit.width) {
      crop_area.width = limit.x + limit.width - crop_area.x;
    }
  }
  // A button wholly outside the limit comes out with a zero or negative size. Both sides are then
  // set to 0, so an empty crop has one form.
  if (crop_area.width <= 0 || crop_area.height <= 0) crop_area.width = crop_area.height = 0;

  char has_background = (back_texbut_num >= 0 || custom_back_on) ? 1 : 0;
  if ((kind == MWIN_BUTTON_PUSH || kind == MWIN_BUTTON_STATIC_TEXT || kind == MWIN_BUTTON_HORZ_SCROLLBAR) &&
      has_background) {
    // Based on the design height, so automatic resizing does not change the margin. With 0.1 per
    // height, a fixed part of 4 and a height of 40 it is 8.
    text_margin = ls->text_margin_per_height * design_area.height + ls->text_margin;
  } else {
    text_margin = ls->text_margin;
  }
  // Tested against the 640 by 480 virtual screen with the actual area, not the crop. Touching an
  // edge still counts as on screen: x -50 with width 50 gives 0, which is not below 0.
  on_screen = (actual_area.y + actual_area.height < 0 || actual_area.y > 480 || actual_area.x + actual_area.width < 0 ||
               actual_area.x > 640)
                  ? 0
                  : 1;
  // Comes last because a panel's rows and a pie's points are worked out again from the areas just
  // updated.
  PositionUpdated();
}

// ---- Visibility and window roles -------------------------------------------------------------

void MWinButton::Hide() {
  // Deactivated while still visible, so that a hidden button does not remain the active one.
  if (active) Deactivate();
  visible = 0;
  RenderNeeded();
}

char MWinButton::SetEscapeButtonForParentWindow() {
  if (!HasParent(ENG_FUNC)) return 0;
  window->SetEscapeButton(this);
  return 1;
}

char MWinButton::SetDefaultButtonForParentWindow() {
  if (!HasParent(ENG_FUNC)) return 0;
  window->SetDefaultButton(this);
  return 1;
}

// Takes the caller's function name so that the log names the query that failed. The role queries
// below go through it, so asking without a window logs an error as well as giving 0.
char MWinButton::HasParent(const char* func) const {
  if (window) return 1;
  DebugErrorAlt(func, "No parent");
  return 0;
}

char MWinButton::IsEscapeButtonOfParentWindow() {
  return (HasParent(ENG_FUNC) && window->GetEscapeButton() == this) ? 1 : 0;
}

char MWinButton::IsDefaultButtonOfParentWindow() {
  return (HasParent(ENG_FUNC) && window->GetDefaultButton() == this) ? 1 : 0;
}

char MWinButton::IsHideButtonOfParentWindow() {
  return (HasParent(ENG_FUNC) && window->GetHideButton() == this) ? 1 : 0;
}

char MWinButton::IsExtraButtonOfParentWindow() {
  return (HasParent(ENG_FUNC) && window->GetExtraButton() == this) ? 1 : 0;
}

// ---- Background --------------------------------------------------------------------------------

// The standard slot of each kind's default background.
static int DefaultSlotOfKind(MWinButtonType kind) {
  switch (kind) {
    case MWIN_BUTTON_PUSH:
    case MWIN_BUTTON_CHECK_BOX:
      return MWIN_STD_TEX_PUSH_BUTTON;
    case MWIN_BUTTON_STATIC_TEXT:
    case MWIN_BUTTON_UNUSED_6:
    case MWIN_BUTTON_TAB_PANEL:
      return MWIN_STD_TEX_BUTTON_BACK_2;
    case MWIN_BUTTON_TEXT_EDIT:
      return MWIN_STD_TEX_TEXT_EDIT;
    case MWIN_BUTTON_HORZ_SCROLLBAR:
    case MWIN_BUTTON_COLOUR:
      return MWIN_STD_TEX_SCROLL_BACK;
    case MWIN_BUTTON_VERT_SCROLLBAR:
      return MWIN_STD_TEX_VSCROLL_BACK;
    case MWIN_BUTTON_LIST:
    case MWIN_BUTTON_CHOICE:
      return MWIN_STD_TEX_CHOICE;
    case MWIN_BUTTON_PANEL:
      return MWIN_STD_TEX_PANEL;
    // Kinds without a case, such as the pie and the range, share the plain button background.
    default:
      return MWIN_STD_TEX_BUTTON_BACK;
  }
}

char MWinButton::SetBackTexButToTexBut(const char* texbut) {
  if (!mw || !mw->GetTextures()) return 0;
  if (MWinIsIDEmpty(texbut)) {
    DebugErrorAlt(ENG_FUNC, "No id");
    ReleaseCustomBack();
    EngSafeStrcpy(back_texbut_id, MWIN_TEXBUT_NONE, sizeof(back_texbut_id));
    back_texbut_num = -1;
    return 0;
  }
  // The default and none IDs are reserved words, not entries of the texture list, so they have to
  // be caught before the lookup.
  if (MWinAreIDsTheSame(texbut, MWIN_TEXBUT_DEFAULT)) return SetBackTexButToDefault();
  if (MWinAreIDsTheSame(texbut, MWIN_TEXBUT_NONE)) return SetBackTexButToNone();
  EngSafeStrcpy(back_texbut_id, texbut, sizeof(back_texbut_id));
  default_back = 0;
  // An unknown ID stays stored, but its number is negative, so no texture button is used and the
  // result is 0.
  back_texbut_num = mw->GetTextures()->GetTexButNumFromID(texbut);
  return back_texbut_num >= 0 ? 1 : 0;
}

char MWinButton::SetBackTexButToDefault() {
  ReleaseCustomBack();
  EngSafeStrcpy(back_texbut_id, MWIN_TEXBUT_DEFAULT, sizeof(back_texbut_id));
  default_back = 1;
  back_texbut_num = (mw && mw->GetTextures()) ? mw->GetTextures()->GetStandardTexButNum(DefaultSlotOfKind(kind)) : -1;
  return 1;
}

char MWinButton::SetBackTexButToNone() {
  ReleaseCustomBack();
  EngSafeStrcpy(back_texbut_id, MWIN_TEXBUT_NONE, sizeof(back_texbut_id));
  default_back = 0;
  back_texbut_num = -1;
  return 1;
}

void MWinButton::ReleaseCustomBack() {
  // The textures must be destroyed before the records are overwritten, since the records hold the
  // only pointers to them.
  DestroyCustomTexBut();
  for (_MWinButtonCustomState& s : custom_states) s = _MWinButtonCustomState{};
  custom_back_on = 0;
}

// The file names in the records survive on purpose of use: states are given one call at a time,
// and after state 0 and then state 1 are set, the second call loads both files again from their
// records.
void MWinButton::ClearBackChoices() {
  custom_back_on = 0;
  default_back = 0;
  back_texbut_num = -1;
  EngSafeStrcpy(back_texbut_id, MWIN_TEXBUT_NONE, sizeof(back_texbut_id));
  DestroyCustomTexBut();
}

// The record of one state of the custom background, after the other
// background choices were cleared; null for a bad state.
static _MWinButtonCustomState* CustomStateFor(_MWinButtonCustomState* states, MWinTextureState state) {
  // A negative state uses slot 0, states 0 to 3 their own slot, and 4 or more is logged and gives
  // null, so callers must test the result.
  int s = state < 0 ? 0 : state;
  if (s > 3) {
    DebugStandardError("MWinButton::SetBackTexButToCustom", 'BAPA');
    return nullptr;
  }
  return &states[s];
}

char MWinButton::SetBackTexButToCustom(MWinTextureState state, const char* file, char with_alpha, char alpha_kind,
                                       char flag, float left, float top, float right, float bottom, float r,
                                       float g, float b, float a) {
  ClearBackChoices();
  if (!file || !file[0]) {
    UpdateActualArea();
    return 1;
  }
  // The record holds 256 bytes with the terminator, so 255 characters fit and 256 are refused
  // rather than cut to a different file name. The scan stops after 256 bytes.
  if (strnlen(file, 256) >= 256) {
    DebugErrorAlt(ENG_FUNC, "Filename too long");
    UpdateActualArea();
    return 0;
  }
  _MWinButtonCustomState* s = CustomStateFor(custom_states, state);
  if (!s) return 0;
  EngSafeStrcpy(s->file, file, sizeof(s->file));
  s->with_alpha = with_alpha;
  s->alpha_kind = alpha_kind;
  s->flag = flag;
  s->rect = {left, top, right, bottom};
  s->colour = {r, g, b, a};
  s->borrowed = nullptr;
  // Must be set before the load, because CreateCustomTexBut returns 1 without loading anything
  // while the flag is 0.
  custom_back_on = 1;
  char ok = CreateCustomTexBut();
  // Also wipes the file names of all states, so that a later call for another state does not try
  // the failing file again.
  if (!ok) ReleaseCustomBack();
  UpdateActualArea();
  return ok;
}

char MWinButton::SetBackTexButToCustom(const char* file, char with_alpha, char alpha_kind, char flag, float left,
                                       float top, float right, float bottom) {
  return SetBackTexButToCustom(MWIN_TEX_STATE_NORMAL, file, with_alpha, alpha_kind, flag, left, top, right, bottom, 1,
                               1, 1, 1);
}

char MWinButton::SetBackTexButToCustom(const char* file, char with_alpha, char alpha_kind, char flag) {
  return SetBackTexButToCustom(file, with_alpha, alpha_kind, flag, 0, 0, 1, 1);
}

char MWinButton::SetBackTexButToCustom(const char* file) { return SetBackTexButToCustom(file, 0, 0, 0); }

char MWinButton::SetBackTexButToCustomTexP(MWinTextureState state, EngTexture* texture, char flag, float left,
                                           float top, float right, float bottom, float r, float g, float b,
                                           float a) {
  // Tested before anything is cleared, so a null texture leaves the present background in place.
  if (!texture) {
    DebugErrorAlt(ENG_FUNC, "No texture");
    return 0;
  }
  ClearBackChoices();
  _MWinButtonCustomState* s = CustomStateFor(custom_states, state);
  if (!s) return 0;
  // An empty file name makes CreateCustomTexBut pass over this slot, so no owned texture is
  // created beside the borrowed one.
  s->file[0] = 0;
  s->flag = flag;
  s->rect = {left, top, right, bottom};
  s->colour = {r, g, b, a};
  s->borrowed = texture;
  custom_back_on = 1;
  char ok = CreateCustomTexBut();
  UpdateActualArea();
  return ok;
}

char MWinButton::SetBackTexButToCustomTexP(EngTexture* texture) {
  return SetBackTexButToCustomTexP(MWIN_TEX_STATE_NORMAL, texture, 0, 0, 0, 1, 1, 1, 1, 1, 1);
}

char MWinButton::CreateCustomTexBut() {
  // Releases the earlier textures first, as the loop below overwrites the owned pointers.
  DestroyCustomTexBut();
  if (!custom_back_on) return 1;
  for (int i = 0; i < 4; i++) {
    _MWinButtonCustomState* s = &custom_states[i];
    if (!s->file[0]) continue;
    s->owned = new EngTexture("MWinButton - Custom");
    if (!s->owned->LoadFromFileUsingExt(s->file, s->with_alpha, s->alpha_kind,
                                        static_cast<_EngTextureFileExt>(mw ? mw->GetTextureLoadMode() : 0), 0)) {
      DebugErrorAlt(ENG_FUNC, "Could not load custom texture state %d <%s>", i, s->file);
      custom_back_on = 0;
      // Gives up the states that had already loaded too, so the outcome is either all files loaded
      // or none.
      DestroyCustomTexBut();
      return 0;
    }
  }
  return 1;
}

// While the custom background is on but slot 0 has no file, as with a borrowed texture, this
// returns an empty string rather than null.
const char* MWinButton::GetBackCustomTexButFilename() const {
  return custom_back_on ? custom_states[0].file : nullptr;
}

// Only the number changes; the stored background ID keeps its former value.
void MWinButton::SetBackTexButNum(int num) {
  back_texbut_num = num;
  default_back = 0;
  UpdateActualArea();
}

// ---- Font ----------------------------------------------------------------------------------------

char MWinButton::SetFont(const char* font) {
  if (MWinIsIDEmpty(font)) {
    DebugErrorAlt(ENG_FUNC, "Font id is empty");
    EngSafeStrcpy(font_id, MWIN_FONT_DEFAULT, sizeof(font_id));
    font_num = -1;
    return 0;
  }
  // A font number of 0 or more is a user font, -1 the standard font and -2 no font. An empty or
  // unknown ID falls back to -1 and returns 0, so the button still has a font after a failure.
  int num = -2;
  if (MWinAreIDsTheSame(font, MWIN_FONT_DEFAULT)) {
    num = -1;
  } else if (!MWinAreIDsTheSame(font, MWIN_FONT_NONE)) {
    num = (mw && mw->GetFonts()) ? mw->GetFonts()->GetFontNumFromID(font) : -2;
    if (num < 0) {
      DebugErrorAlt(ENG_FUNC, "User font <%s> not found", font);
      EngSafeStrcpy(font_id, MWIN_FONT_DEFAULT, sizeof(font_id));
      font_num = -1;
      return 0;
    }
  }
  EngSafeStrcpy(font_id, font, sizeof(font_id));
  font_num = num;
  return 1;
}

// ---- Texts -----------------------------------------------------------------------------------------

char MWinButton::AllocAndSetText(int n, const ENG_CHAR* text) {
  // Also checks n, so the indexing below is within range. The old text is gone before the new one
  // is copied, so text must not point into this slot's own stored string.
  if (!FreeText(n)) return 0;
  // Null and empty texts are both kept as a null pointer with length 0, and count as success.
  if (!text || !text[0]) return 1;
  size_t length = strlen(text);
  char* copy = static_cast<char*>(malloc(length + 1));
  if (!copy) {
    DebugStandardError(ENG_FUNC, 'OMEM');
    return 0;
  }
  memcpy(copy, text, length + 1);
  texts[n] = copy;
  text_lengths[n] = static_cast<EngInt32>(length);
  text_alloc_count++;
  // Only logged: the long text has already been stored in full and the result is still 1.
  if (length >= 512) DebugErrorAlt(ENG_FUNC, "String too long");
  return 1;
}

char MWinButton::FreeText(int n) {
  if (n < 0 || n > 1) {
    DebugErrorAlt(ENG_FUNC, "Invalid text num");
    return 0;
  }
  // Checked before the pointers are touched, as they mean nothing in a button that is not fully
  // constructed or is already destroyed.
  if (!AreWeStillCreatedOk()) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (texts[n]) {
    free(texts[n]);
    texts[n] = nullptr;
    text_alloc_count--;
  }
  text_lengths[n] = 0;
  return 1;
}

void MWinButton::FreeTexts() {
  FreeText(0);
  FreeText(1);
}

void MWinButton::SetText(const char* text) {
  // While a language token is on, the drawn texts come from it, so a plain text would not show.
  // SetText2 leaves the token on.
  lang_token_on = 0;
  AllocAndSetText(0, text);
  RenderNeeded();
}

void MWinButton::SetText2(const char* text) {
  AllocAndSetText(1, text);
  RenderNeeded();
}

char MWinButton::HasText(int n) {
  if (n < 0 || n > 1) {
    DebugErrorAlt(ENG_FUNC, "Invalid text number %d", n);
    return 0;
  }
  // Looks at the stored texts only, so the sub-texts of a language token do not count here.
  return (texts[n] && texts[n][0]) ? 1 : 0;
}

const char* MWinButton::GetTextP(int n) {
  if (n < 0 || n > 1) {
    DebugErrorAlt(ENG_FUNC, "Invalid text number %d", n);
    return nullptr;
  }
  // A missing text is logged and null is returned, so callers ask HasText first and do not use the
  // result unchecked.
  if (!texts[n]) {
    DebugErrorAlt(ENG_FUNC, n == 0 ? "No text present. Ensure call HasText() first."
                                   : "No text present. Ensure call HasText2() first.");
  }
  return texts[n];
}

