// A window: creation, areas, the title bar and its buttons, looks, extra
// size, tick and drawing.
#include "MWinWindow.h"

#include <cstring>

#include "EngDebug.h"
#include "EngFont.h"
#include "EngLanguages.h"
#include "EngMisc.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDraw.h"
#include "MWinFonts.h"
#include "MWinGroup.h"
#include "MWinTextures.h"

// Builds and draws a window whose design area, in virtual units, is the source from which the
// actual area and the title bar are derived. A change of position, size or resolution runs through
// SetOrigPos and ApplyPosition to UpdateTitleBar, which also refreshes the title buttons and the
// scrolling of any extra size. The window owns its groups, its two title buttons and the
// background textures it loads itself. Texture and font names are resolved to numbers when set,
// and negative numbers stand for special cases such as nothing to draw. Render paints from back to
// front, ending with the groups.
static const ColourRGBA kNoColour = {1, 1, 1, 1};

void MWinWindowCreateInfoSetDefaults(MWinWindowCreateInfo* info) {
  if (!info) return;
  // Zeroing leaves the remaining flags off and the remaining texts empty. The texture names of the
  // two title buttons stay empty too, and ApplyCreateInfo reads an empty one as the default.
  memset(info, 0, sizeof(*info));
  info->type = MWIN_WINDOW_NORMAL;
  info->x = 10;
  info->y = 10;
  info->width = 50;
  info->height = 50;
  EngSafeStrcpy(info->title_texbut, MWIN_TEXBUT_DEFAULT, sizeof(info->title_texbut));
  EngSafeStrcpy(info->back_texbut, MWIN_TEXBUT_DEFAULT, sizeof(info->back_texbut));
  EngSafeStrcpy(info->title_font, MWIN_FONT_DEFAULT, sizeof(info->title_font));
}

// ---- Creation and destruction ------------------------------------------------------

MWinWindow::MWinWindow(MWin* mw_in, const char* id_in, MWinCollection* collection_in, const MWinWindowCreateInfo* info)
    : mw(mw_in),
      type(0),
      constructed(0),
      hide_button(nullptr),
      extra_button(nullptr),
      extra_button_size(0),
      active(0),
      shown(0),
      title_token_num(-1),
      dragging(0),
      drag_start_mouse_x(0),
      drag_start_mouse_y(0),
      drag_start_x(0),
      drag_start_y(0),
      custom_back_on(0),
      custom_states{},
      key_down_cb(nullptr),
      scrollbars{},
      content_offset_x(0),
      content_offset_y(0),
      hide_cb(nullptr),
      hide_context(nullptr),
      extra_cb(nullptr),
      extra_context(nullptr),
      empty_press_cb(nullptr),
      empty_press_context(nullptr),
      controller(nullptr),
      use_controller(0),
      id{},
      collection(collection_in),
      first_group(nullptr),
      last_group(nullptr),
      prev(nullptr),
      next(nullptr),
      create_info{},
      design_area{},
      actual_area{},
      title_bar_area{},
      title_text_area{},
      client_area{},
      auto_resize(0),
      escape_button(nullptr),
      default_button(nullptr),
      title_font_num(-1),
      title_texbut_num(-1),
      hide_texbut_num(-1),
      extra_texbut_num(-1),
      back_texbut_num(-1),
      active_before_popup(0),
      title_text_colour{0, 0, 0, 1},
      title_text_scale_x(1),
      title_text_scale_y(1),
      title_text_align(MWIN_TEXT_ALIGN_LEFT),
      colour_set(0),
      colour(kNoColour),
      extra_width(0),
      extra_height(0),
      extra_size_on(0),
      use_margins_for_cropping(1),
      next_scroll_log(0) {
  DebugAssert(mw != nullptr, ENG_FUNC, "No mw");
  // The first group has to exist before ApplyCreateInfo, because the title buttons are created in
  // it and MakeTitleButton gives up without one.
  first_group = last_group = new MWinGroup(mw, this);
  MWinCopyID(id, id_in);
  // The flag decides how areas are scaled, so it is settled before the first SetOrigPos.
  UpdateAutoResizeFlag();
  // Declared outside the branch because info may point to it until ApplyCreateInfo has copied it.
  MWinWindowCreateInfo defaults;
  if (!info) {
    DebugErrorAlt(ENG_FUNC, "No info passed in");
    MWinWindowCreateInfoSetDefaults(&defaults);
    info = &defaults;
  }
  ApplyCreateInfo(info);
}

// Copies the record first and corrects only the copy, so the caller's stays untouched. Texture
// numbers, font and text settings are resolved before SetOrigPos, since that call already creates
// and places the title buttons with them.
void MWinWindow::ApplyCreateInfo(const MWinWindowCreateInfo* info) {
  type = info->type;
  create_info = *info;
  MWinWindowCreateInfo* ci = &create_info;
  // The record comes from outside: every text ends inside its field.
  ci->title_text[sizeof(ci->title_text) - 1] = 0;
  ci->title_texbut[MWIN_ID_SIZE - 1] = ci->back_texbut[MWIN_ID_SIZE - 1] = ci->title_font[MWIN_ID_SIZE - 1] = 0;
  ci->hide_texbut[MWIN_ID_SIZE - 1] = ci->extra_texbut[MWIN_ID_SIZE - 1] = 0;
  ci->hide_button_text[sizeof(ci->hide_button_text) - 1] = 0;
  ci->extra_button_text[sizeof(ci->extra_button_text) - 1] = 0;
  ci->title_lang_token[sizeof(ci->title_lang_token) - 1] = 0;
  ci->hide_lang_token[sizeof(ci->hide_lang_token) - 1] = 0;
  ci->extra_lang_token[sizeof(ci->extra_lang_token) - 1] = 0;

  float vw = 640, vh = 480;
  GetVirtualSize(&vw, &vh);
  // Only negative sizes are replaced here; a size of 0 is raised to 1 later by SetOrigPos.
  if (ci->width < 0) ci->width = 100;
  if (ci->height < 0) ci->height = 100;
  // -9999 asks for centring: a width of 200 on a virtual width of 640 gives 320 - 100, so x is
  // 220. This has to come after the size is corrected.
  if (ci->x == -9999.0f) ci->x = vw * 0.5f - ci->width * 0.5f;
  if (ci->y == -9999.0f) ci->y = vh * 0.5f - ci->height * 0.5f;
  // Both title buttons sit inside the title bar, so without one the request is dropped.
  if (ci->has_hide_button && !ci->has_title_bar) {
    DebugErrorAlt(ENG_FUNC, "Hide button but no title bar");
    ci->has_hide_button = 0;
  }
  if (ci->has_extra_button >= 2) {
    DebugErrorAlt(ENG_FUNC, "has_extra_button is %d - setting to 0.", ci->has_extra_button);
    ci->has_extra_button = 0;
    ci->extra_button_text[0] = 0;
  }
  if (ci->has_extra_button && !ci->has_title_bar) {
    DebugErrorAlt(ENG_FUNC, "Extra button but no title bar");
    ci->has_extra_button = 0;
  }

  if (ci->title_lang_token[0]) {
    // A local copy is passed because SetTitleLangToken writes into the very field the token comes
    // from, and copying a string onto itself is not allowed. The texture names below are copied
    // for the same reason.
    char token[sizeof(ci->title_lang_token)];
    memcpy(token, ci->title_lang_token, sizeof(token));
    SetTitleLangToken(token);
  }
  MWinID texbut;
  memcpy(texbut, ci->title_texbut, sizeof(texbut));
  SetTitleTexButToTexBut(texbut);
  memcpy(texbut, ci->back_texbut, sizeof(texbut));
  SetBackTexButToTexBut(texbut);
  // Storing is switched off because the name already stands in create_info.
  SetTitleFontFromFontID(ci->title_font, 0);
  int hide_slot = IS_HANDHELD() ? MWIN_STD_TEX_BUTTON_HIDE : MWIN_STD_TEX_PUSH_BUTTON;
  // An unknown name leaves the number at the -1 set by the constructor. Nothing is stored back, so
  // an empty name stays empty in create_info.
  ResolveTexBut(MWinIsIDEmpty(ci->hide_texbut) ? MWIN_TEXBUT_DEFAULT : ci->hide_texbut, hide_slot, &hide_texbut_num,
                nullptr);
  ResolveTexBut(MWinIsIDEmpty(ci->extra_texbut) ? MWIN_TEXBUT_DEFAULT : ci->extra_texbut, MWIN_STD_TEX_PUSH_BUTTON,
                &extra_texbut_num, nullptr);

  title_text_colour = {0, 0, 0, 1};
  title_text_scale_x = title_text_scale_y = 1;
  title_text_align = MWIN_TEXT_ALIGN_LEFT;
  colour_set = 0;
  colour = kNoColour;
  // Runs the full layout: areas, title bar, title buttons and the groups' buttons.
  SetOrigPos(ci->x, ci->y, ci->width, ci->height);
  active = 0;
  shown = 1;
  constructed = 1;
}

MWinWindow::~MWinWindow() {
  // Deletes from the last group to the first, reading the previous one before the current one is
  // gone.
  MWinGroup* g = last_group;
  while (g) {
    MWinGroup* p = g->GetPrev();
    // If the neighbour does not point back, the list is inconsistent and the walk stops, as
    // following it further could reach a group that is already freed.
    if (p && p->GetNext() != g) {
      DebugStandardError(ENG_FUNC, 'IERR');
      break;
    }
    delete g;
    g = p;
  }
  first_group = last_group = nullptr;
  DestroyCustomBackground();
  // The title buttons are deleted here by the window itself, after the groups.
  delete hide_button;
  delete extra_button;
  hide_button = extra_button = nullptr;
  constructed = 0;
}

// Takes the window out of what may still point to it, the collection's escape window and the popup
// bookkeeping, before its groups and buttons are prepared.
void MWinWindow::PrepareForRemoval() {
  if (collection && collection->GetEscapeWindow() == this) collection->SetEscapeWindow(nullptr);
  mw->PopupForget(this);
  for (MWinGroup* g = first_group; g; g = g->GetNext()) g->PrepareForRemoval();
  // The pointers are held in a local array so they can be put back after the loop, whatever the
  // preparation does to the fields.
  MWinButton* title_buttons[] = {hide_button, extra_button};
  for (MWinButton* b : title_buttons) {
    if (b) b->PrepareForRemoval();
  }
  // The title-bar buttons stay owned by the window and go with it.
  hide_button = title_buttons[0];
  extra_button = title_buttons[1];
  escape_button = default_button = nullptr;
}

// A failure does not stop the loop: the rest is still created, and the result only tells whether
// everything worked.
char MWinWindow::CreateGraphicsObjects() {
  char ok = 1;
  if (custom_back_on && !LoadCustomBackground()) ok = 0;
  for (MWinGroup* g = first_group; g; g = g->GetNext()) {
    if (!g->CreateGraphicsObjects()) ok = 0;
  }
  MWinButton* title_buttons[] = {hide_button, extra_button};
  for (MWinButton* b : title_buttons) {
    if (b && !b->CreateGraphicsObjects()) ok = 0;
  }
  return ok;
}

// Frees the loaded textures but keeps file names, rectangles and colours, so CreateGraphicsObjects
// can load them again. Borrowed textures are left alone.
void MWinWindow::DestroyGraphicsObjects() {
  for (_MWinWindowCustomState& s : custom_states) {
    if (s.owned) {
      s.owned->Destroy();
      delete s.owned;
      s.owned = nullptr;
    }
  }
  for (MWinGroup* g = first_group; g; g = g->GetNext()) g->DestroyGraphicsObjects();
  MWinButton* title_buttons[] = {hide_button, extra_button};
  for (MWinButton* b : title_buttons) {
    if (b) b->DestroyGraphicsObjects();
  }
}

void MWinWindow::SetType(int t) {
  type = t;
  create_info.type = t;
  // The collection is told because the type of one of its windows has changed; SetType itself
  // moves or redraws nothing.
  if (collection) collection->WindowsChanged();
}

// ---- Areas ------------------------------------------------------------------------------

MWinLayoutSettings* MWinWindow::GetScreenLayout() const {
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwin");
    return nullptr;
  }
  // Without a collection there is no screen layout to ask for, so the toolkit's own current
  // settings are used after the error is logged.
  if (!collection) {
    DebugErrorAlt(ENG_FUNC, "No parent");
    return mw->GetLayoutSettings();
  }
  return mw->GetLayoutSettings(collection->GetScreenLayout());
}

void MWinWindow::GetVirtualSize(float* w, float* h) const {
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwin");
    if (w) *w = 640;
    if (h) *h = 480;
    return;
  }
  mw->GetVirtualSize(mw->GetCurrentLayout(), w, h);
}

void MWinWindow::GetVirtualPos(float* x, float* y) const {
  if (x) *x = content_offset_x;
  if (y) *y = content_offset_y;
}

void MWinWindow::UpdateAutoResizeFlag() {
  // A window without a collection counts as allowed to resize; the toolkit's widescreen correction
  // must be on in either case.
  char from_collection = collection ? collection->IsCollectionAutoResizeOn() : 1;
  auto_resize = (from_collection && mw && mw->IsWidescreenCorrectionOn()) ? 1 : 0;
}

float MWinWindow::GetAutoResizeScaleX() const { return auto_resize ? eng_main_window_x_widescreen_ratio : 1.0f; }

float MWinWindow::GetAutoResizeScaleY() const { return auto_resize ? eng_main_window_y_narrowscreen_ratio : 1.0f; }

float MWinWindow::GetTitleBarHeight() const {
  MWinLayoutSettings* ls = GetScreenLayout();
  return ls ? ls->title_bar_height * GetAutoResizeScaleY() : 0;
}

// Sets size and position together, the size first, because ApplyPosition needs the design width
// and height to place the window.
void MWinWindow::SetOrigPos(float x, float y, float w, float h) {
  if (!GetScreenLayout()) return;
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  if (HasTitleBar()) {
    float th = GetTitleBarHeight();
    // The title bar lies above the window's own area, so y must leave room for it: with a bar of
    // 20 a requested y of 10 becomes 20.
    if (th > y) y = th;
  }
  design_area.width = w;
  design_area.height = h;
  actual_area.width = w * GetAutoResizeScaleX();
  actual_area.height = h * GetAutoResizeScaleY();
  SetOrigPos(x, y);
  UpdateButtonsActualAreas();
}

void MWinWindow::SetOrigArea(MWinArea area) { SetOrigPos(area.x, area.y, area.width, area.height); }

void MWinWindow::SetOrigArea(const MWinArea* area) {
  if (area) SetOrigArea(*area);
}

void MWinWindow::SetOrigPos(float x, float y) {
  design_area.x = x;
  design_area.y = y;
  ApplyPosition();
}

// Applies the stored design area again, which recomputes the actual area after a ratio, the layout
// or the flag has changed.
void MWinWindow::SetOrigPos() { SetOrigPos(design_area.x, design_area.y, design_area.width, design_area.height); }

void MWinWindow::ApplyPosition() {
  // The ratio helpers take the width or height as well, so the position is corrected with regard
  // to the window's size and not by scaling x and y alone.
  if (auto_resize) {
    actual_area.x = MWinApplyWidescreenRatioToXPos(design_area.x, design_area.width);
    actual_area.y = MWinApplyNarrowscreenRatioToYPos(design_area.y, design_area.height);
  } else {
    actual_area.x = design_area.x;
    actual_area.y = design_area.y;
  }
  UpdateButtonsActualAreas();
  UpdateTitleBar(0);
}

void MWinWindow::GetOrigPos(float* x, float* y, float* w, float* h) const {
  if (x) *x = design_area.x;
  if (y) *y = design_area.y;
  if (w) *w = design_area.width;
  if (h) *h = design_area.height;
}

void MWinWindow::GetOrigArea(MWinArea* out) const {
  if (out) *out = design_area;
}

void MWinWindow::GetActualPos(float* x, float* y, float* w, float* h) const {
  if (x) *x = actual_area.x;
  if (y) *y = actual_area.y;
  if (w) *w = actual_area.width;
  if (h) *h = actual_area.height;
}

void MWinWindow::GetActualArea(MWinArea* out) const {
  if (out) *out = actual_area;
}

void MWinWindow::ResolutionChanged() {
  // The flag comes first, since SetOrigPos scales according to it.
  UpdateAutoResizeFlag();
  SetOrigPos();
}

char MWinWindow::EnsureOnScreen() {
  float x = design_area.x, y = design_area.y;
  // The right and bottom edges are handled before the left and top, so a window too large for the
  // 640 by 480 space ends at 0: a width of 700 gives x -60, which then becomes 0. The check uses
  // the design area, not the actual one.
  if (x + design_area.width > 640) x = 640 - design_area.width;
  if (y + design_area.height > 480) y = 480 - design_area.height;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x == design_area.x && y == design_area.y) return 0;
  SetOrigPos(x, y);
  return 1;
}

void MWinWindow::UseWindowMarginsForCroppingButtons(char on) {
  use_margins_for_cropping = on;
  UpdateButtonsActualAreas();
}

void MWinWindow::UpdateButtonsActualAreas() {
  for (MWinGroup* g = first_group; g; g = g->GetNext()) g->UpdateButtonsActualAreas();
}

// ---- Title bar ----------------------------------------------------------------------------

void MWinWindow::UpdateTitleBar(char keep_buttons) {
  // The areas computed here are relative to the window's top left corner; Render adds the actual
  // position. The bar's y is negative because it sits above that corner.
  if (!HasTitleBar()) {
    title_bar_area = {0, 0, 0, 0};
    title_text_area = {0, 0, 0, 0};
  } else {
    float th = GetTitleBarHeight();
    title_bar_area = {0, -th, actual_area.width, th};
    title_text_area = title_bar_area;
    MWinLayoutSettings* ls = GetScreenLayout();
    if (ls && (create_info.has_hide_button || create_info.has_extra_button)) {
      // Both sides lose the same width even when only one button exists, so a centred title stays
      // centred over the window. With a button of 18 and a gap of 2, a bar of 200 leaves 160 for
      // the text, starting at 20.
      float d = ls->title_button_width + ls->title_button_gap;
      title_text_area.x += d;
      title_text_area.width -= 2 * d;
    }
  }
  client_area = {0, 0, actual_area.width, actual_area.height};
  // Skipped on request, so the areas can be updated without touching the title buttons.
  if (!keep_buttons) UpdateHideAndExtraButtons(0, 0, 0);
  UpdateExtraSizeInfo();
}

void MWinWindow::DropButton(MWinButton** slot) {
  // The window's pointer is emptied before the button is handed to Release, so nothing run from
  // there can find the old button through the window. After this call the button must not be used.
  MWinButton* b = *slot;
  if (!b) return;
  MWinEntry entry(mw);
  b->PrepareForRemoval();
  *slot = nullptr;
  mw->Release(b);
}

MWinButton* MWinWindow::MakeTitleButton(const char* button_id, int texbut_num) {
  if (!first_group) return nullptr;
  // The size of 2 by 2 is provisional; PlaceTitleButton sets the real one right after.
  MWinButton* b = new MWinButton(mw, button_id, first_group, MWIN_BUTTON_NONE, MWIN_TEXBUT_NONE, "", 0, 0, 2, 2);
  b->SetBackTexButNum(texbut_num);
  mw->StructureChanged();
  return b;
}

void MWinWindow::PlaceTitleButton(MWinButton* b, float x, float y, float w, float h, const char* text,
                                  const char* token, float scale) {
  b->SetOrigPos(x, y, w, h);
  b->SetFont(create_info.title_font);
  b->SetTextColour(title_text_colour.r, title_text_colour.g, title_text_colour.b, title_text_colour.a);
  b->SetTextScale(scale * title_text_scale_x, scale * title_text_scale_y);
  // The language token wins only when the languages are set up and know it; otherwise the plain
  // text is shown.
  if (token && token[0] && EngLanguagesIsSetup() && EngLangTokenExists(token)) {
    b->SetText(EngLanguagesGetString(token));
  } else {
    b->SetText(text);
  }
}

// Brings the two buttons in line with create_info: unwanted ones are dropped, missing ones made,
// and whatever exists is placed and labelled anew. That makes repeated calls harmless, and many
// setters simply call it after changing a value. The recreate flags force a new button in place of
// the old one.
void MWinWindow::UpdateHideAndExtraButtons(char recreate_hide, char recreate_extra, char) {
  char want_hide = create_info.has_title_bar && create_info.has_hide_button;
  char want_extra = create_info.has_title_bar && create_info.has_extra_button;
  if (!want_hide) DropButton(&hide_button);
  if (!want_extra) DropButton(&extra_button);
  if (!want_hide && !want_extra) return;
  MWinLayoutSettings* ls = GetScreenLayout();
  if (!ls) return;
  float bw = ls->title_button_width, bh = ls->title_button_height, g = ls->title_button_gap;
  // Positions are in design units. With a width of 200, a button of 18 and a gap of 2, the right
  // place starts at 180 and ends one gap before the edge.
  float xr = design_area.width - g - bw;
  float xl = g;
  float th = GetTitleBarHeight();
  // Centres the button in the bar, which spans from -th to 0: a bar of 20 and a button of 16 give
  // -18. The scroll offset is taken off, so at a scroll of 30, stored as -30, y grows by 30;
  // UpdateExtraPos calls this method after every change for that reason.
  float y = -(th + bh) * 0.5f + ls->title_button_y_offset - content_offset_y;
  // Dropping leaves a null pointer, which the next two lines then fill with a fresh button.
  if (recreate_hide) DropButton(&hide_button);
  if (recreate_extra) DropButton(&extra_button);
  if (want_hide && !hide_button) hide_button = MakeTitleButton("STD_HIDE", hide_texbut_num);
  if (want_extra && !extra_button) extra_button = MakeTitleButton("STD_EXTRA", extra_texbut_num);
  float scale = IS_HANDHELD() ? 0.9f : 0.8f;
  if (hide_button) {
    PlaceTitleButton(hide_button, ls->hide_button_on_right ? xr : xl, y, bw, bh, create_info.hide_button_text,
                     create_info.hide_lang_token, scale);
  }
  if (extra_button) {
    // The extra button takes whichever side the hide button does not.
    float x = ls->hide_button_on_right ? xl : xr;
    float k = extra_button_size == 1 ? 0.8f : extra_button_size == 2 ? 0.6f : 1.0f;
    if (extra_button_size == 1 || extra_button_size == 2) {
      // A reduced button keeps the vertical centre of the full one and ends one gap before its
      // right edge. With a width of 20, a gap of 2 and a factor of 0.8, it is 16 wide and starts 2
      // further right. The text shrinks by the same factor.
      PlaceTitleButton(extra_button, x + bw - bw * k - g, y + bh * 0.5f - bh * k * 0.5f, bw * k, bh * k,
                       create_info.extra_button_text, create_info.extra_lang_token, scale * k);
    } else {
      PlaceTitleButton(extra_button, x, y, bw, bh, create_info.extra_button_text, create_info.extra_lang_token, scale);
    }
  }
}

void MWinWindow::UpdateTitleFontColourAndScale() {
  if (title_font_num >= 0) {
    // Scale and colour are set on the font object held by the toolkit, not on a copy, which is why
    // Render calls this directly before drawing the title.
    EngFont* font = mw->GetFonts() ? mw->GetFonts()->GetFont(title_font_num) : nullptr;
    MWinLayoutSettings* ls = GetScreenLayout();
    if (font && ls) {
      float sx = title_text_scale_x, sy = title_text_scale_y;
      // Layout scales that are not both positive are ignored, so an unset pair does not make the
      // text vanish.
      if (ls->text_scale_x > 0 && ls->text_scale_y > 0) {
        sx *= ls->text_scale_x;
        sy *= ls->text_scale_y;
      }
      font->SetScale(sx * GetAutoResizeScaleX(), sy * GetAutoResizeScaleY());
      ColourRGBA c = title_text_colour;
      // The window's colour multiplies the title colour channel by channel: 0.5 times 0.5 gives
      // 0.25, alpha included.
      if (colour_set) {
        c.r *= colour.r;
        c.g *= colour.g;
        c.b *= colour.b;
        c.a *= colour.a;
      }
      font->SetColour(c.r, c.g, c.b, c.a);
    }
  }
  UpdateHideAndExtraButtons(0, 0, 0);
}

void MWinWindow::SetTitleText(const char* text) {
  // At most 255 characters and the terminator.
  EngSafeStrcpy(create_info.title_text, text ? text : "", sizeof(create_info.title_text));
  // Render prefers a known token over the plain text, so the token has to go for the new text to
  // show.
  create_info.title_lang_token[0] = 0;
  title_token_num = -1;
}

void MWinWindow::SetTitleLangToken(const char* token) {
  // At most 63 characters and the terminator.
  EngSafeStrcpy(create_info.title_lang_token, token ? token : "", sizeof(create_info.title_lang_token));
  title_token_num = -1;
  // While the languages are not set up the number stays -1 and Render shows the plain title. The
  // token itself is kept, so NewLanguageSet can look it up later.
  if (create_info.title_lang_token[0] && EngLanguagesIsSetup()) {
    title_token_num = EngLanguagesGetTokenNumForToken(create_info.title_lang_token, 0);
  }
}

void MWinWindow::NewLanguageSet() {
  if (create_info.title_lang_token[0]) {
    char token[sizeof(create_info.title_lang_token)];
    memcpy(token, create_info.title_lang_token, sizeof(token));
    SetTitleLangToken(token);
  }
  // The title buttons fetch their strings when they are placed, so placing them again gives them
  // the new language.
  UpdateHideAndExtraButtons(0, 0, 0);
  for (MWinGroup* g = first_group; g; g = g->GetNext()) g->NewLanguageSet();
}

char MWinWindow::ResolveTexBut(const char* texbut, int std_slot, int* num, char* store) {
  // Turns a name into a texture number. The default name takes the standard slot, the none name
  // and an empty one give -1, which Render treats as nothing to draw.
  MWinTextures* textures = mw ? mw->GetTextures() : nullptr;
  if (MWinAreIDsTheSame(texbut, MWIN_TEXBUT_DEFAULT)) {
    *num = textures ? textures->GetStandardTexButNum(std_slot) : -1;
  } else if (MWinAreIDsTheSame(texbut, MWIN_TEXBUT_NONE)) {
    *num = -1;
  } else {
    int found = (!MWinIsIDEmpty(texbut) && textures) ? textures->GetTexButNumFromID(texbut) : -1;
    // An unknown name fails before anything is written, so both the old number and the stored name
    // stay valid.
    if (!MWinIsIDEmpty(texbut) && found < 0) return 0;
    *num = found;
  }
  if (store) EngSafeStrcpy(store, texbut ? texbut : "", MWIN_ID_SIZE);
  return 1;
}

char MWinWindow::SetTitleTexButToTexBut(const char* texbut) {
  return ResolveTexBut(texbut, MWIN_STD_TEX_WIN_TITLE, &title_texbut_num, create_info.title_texbut);
}
char MWinWindow::SetTitleTexButToDefault() { return SetTitleTexButToTexBut(MWIN_TEXBUT_DEFAULT); }
char MWinWindow::SetTitleTexButToNone() { return SetTitleTexButToTexBut(MWIN_TEXBUT_NONE); }

char MWinWindow::SetBackTexButToTexBut(const char* texbut) {
  // Choosing the default or none also discards a custom background with its textures, whereas a
  // named texture leaves the custom states in place.
  if (MWinAreIDsTheSame(texbut, MWIN_TEXBUT_DEFAULT) || MWinAreIDsTheSame(texbut, MWIN_TEXBUT_NONE)) {
    DestroyCustomBackground();
  }
  return ResolveTexBut(texbut, MWIN_STD_TEX_WIN_BACK, &back_texbut_num, create_info.back_texbut);
}
char MWinWindow::SetBackTexButToDefault() { return SetBackTexButToTexBut(MWIN_TEXBUT_DEFAULT); }
char MWinWindow::SetBackTexButToNone() { return SetBackTexButToTexBut(MWIN_TEXBUT_NONE); }

char MWinWindow::SetHideTexButToTexBut(const char* texbut) {
  int slot = IS_HANDHELD() ? MWIN_STD_TEX_BUTTON_HIDE : MWIN_STD_TEX_PUSH_BUTTON;
  if (!ResolveTexBut(texbut, slot, &hide_texbut_num, create_info.hide_texbut)) return 0;
  // An existing button gets the new texture directly and needs no rebuilding; a later one picks
  // the number up in MakeTitleButton.
  if (hide_button) hide_button->SetBackTexButNum(hide_texbut_num);
  return 1;
}
char MWinWindow::SetHideTexButToDefault() { return SetHideTexButToTexBut(MWIN_TEXBUT_DEFAULT); }
char MWinWindow::SetHideTexButToNone() { return SetHideTexButToTexBut(MWIN_TEXBUT_NONE); }

char MWinWindow::SetExtraTexButToTexBut(const char* texbut) {
  if (!ResolveTexBut(texbut, MWIN_STD_TEX_PUSH_BUTTON, &extra_texbut_num, create_info.extra_texbut)) return 0;
  if (extra_button) extra_button->SetBackTexButNum(extra_texbut_num);
  return 1;
}
char MWinWindow::SetExtraTexButToDefault() { return SetExtraTexButToTexBut(MWIN_TEXBUT_DEFAULT); }
char MWinWindow::SetExtraTexButToNone() { return SetExtraTexButToTexBut(MWIN_TEXBUT_NONE); }

// ---- Custom background ---------------------------------------------------------------------

char MWinWindow::SetBackTexButToCustom(int state, const char* file, char flag1, char flag2, char flag3, float left,
                                       float top, float right, float bottom, float r, float g, float b, float a) {
  // An empty file name is a request to remove: the custom states are cleared and the window is
  // left without a back texture.
  if (!file || !file[0]) {
    DestroyCustomBackground();
    back_texbut_num = -1;
    return 1;
  }
  // The name must fit in 255 characters plus terminator; strnlen stops at 256, so a longer text is
  // not read to its end.
  if (strnlen(file, 256) >= 256) {
    DebugErrorAlt(ENG_FUNC, "Invalid filename");
    return 0;
  }
  // A negative state means the first one, while one above 3 is refused because custom_states has
  // four entries.
  if (state < 0) state = 0;
  if (state > 3) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  _MWinWindowCustomState* s = &custom_states[state];
  s->flag1 = flag1;
  s->flag2 = flag2;
  s->flag3 = flag3;
  EngSafeStrcpy(s->file, file, sizeof(s->file));
  s->rect = {left, top, right, bottom};
  s->whole_texture = (left == 0 && top == 0 && right == 1 && bottom == 1) ? 1 : 0;
  s->colour = {r, g, b, a};
  // The file replaces a texture that was lent to this state before.
  s->borrowed = nullptr;
  custom_back_on = 1;
  // Loads all four states again, not only this one. If any file fails, the whole custom background
  // is removed and the result is 0.
  return LoadCustomBackground();
}

char MWinWindow::SetBackTexButToCustom(int state, const char* file, char flag1, char flag2, char flag3) {
  return SetBackTexButToCustom(state, file, flag1, flag2, flag3, 0, 0, 1, 1, 1, 1, 1, 1);
}

char MWinWindow::SetBackTexButToCustom(const char* file) { return SetBackTexButToCustom(0, file, 0, 0, 0); }

char MWinWindow::SetBackTexButToCustomTexP(int state, EngTexture* texture, float left, float top, float right,
                                           float bottom, float r, float g, float b, float a) {
  if (state < 0) state = 0;
  if (state > 3 || !texture) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return 0;
  }
  _MWinWindowCustomState* s = &custom_states[state];
  // With the file name empty, LoadCustomBackground skips this state.
  s->file[0] = 0;
  s->rect = {left, top, right, bottom};
  s->whole_texture = (left == 0 && top == 0 && right == 1 && bottom == 1) ? 1 : 0;
  s->colour = {r, g, b, a};
  // Only the pointer is kept and nothing here deletes it, so the owner must keep the texture alive
  // for as long as it is set.
  s->borrowed = texture;
  custom_back_on = 1;
  return 1;
}

const char* MWinWindow::GetBackCustomTexButFilename() const { return custom_back_on ? custom_states[0].file : nullptr; }

char MWinWindow::LoadCustomBackground() {
  for (int i = 0; i < 4; i++) {
    _MWinWindowCustomState* s = &custom_states[i];
    // The previous texture is freed first, so loading repeatedly does not leak.
    if (s->owned) {
      s->owned->Destroy();
      delete s->owned;
      s->owned = nullptr;
    }
    if (!s->file[0]) continue;
    s->owned = new EngTexture("MWinWindow - Custom");
    if (!s->owned->LoadFromFileUsingExt(s->file, s->flag1, s->flag2,
                                        static_cast<_EngTextureFileExt>(mw->GetTextureLoadMode()))) {
      // Logged before the clean-up, because DestroyCustomBackground also clears the file name that
      // is printed here.
      DebugErrorAlt(ENG_FUNC, "Could not load custom texture state %d <%s>", i, s->file);
      DestroyCustomBackground();
      return 0;
    }
  }
  return 1;
}

void MWinWindow::DestroyCustomBackground() {
  for (_MWinWindowCustomState& s : custom_states) {
    if (s.owned) {
      s.owned->Destroy();
      delete s.owned;
    }
    // Resets the whole state, including the borrowed pointer, whose texture is only forgotten and
    // not deleted.
    s = _MWinWindowCustomState{};
  }
  custom_back_on = 0;
}

// ---- Looks ----------------------------------------------------------------------------------

char MWinWindow::SetTitleFontFromFontID(const char* font, char store) {
  // -2 means no title text, and Render skips the title for it; -1 means the default font and is
  // still drawn.
  int num = -2;
  if (MWinAreIDsTheSame(font, MWIN_FONT_DEFAULT)) {
    num = -1;
  } else if (!MWinAreIDsTheSame(font, MWIN_FONT_NONE) && mw->GetFonts()) {
    num = mw->GetFonts()->GetFontNumFromID(font);
  }
  title_font_num = num;
  if (store) EngSafeStrcpy(create_info.title_font, font ? font : "", sizeof(create_info.title_font));
  // Ending up at -2 is a success only if no font was asked for. A named font while the toolkit has
  // no font list gives 0.
  return (num != -2 || MWinAreIDsTheSame(font, MWIN_FONT_NONE)) ? 1 : 0;
}

void MWinWindow::SetTitleTextColour(float r, float g, float b, float a) { title_text_colour = {r, g, b, a}; }

void MWinWindow::SetTitleTextColour(const ColourRGBA* c) {
  if (c) title_text_colour = *c;
}

void MWinWindow::SetTitleTextScale(float x, float y) {
  title_text_scale_x = x;
  title_text_scale_y = y;
}

void MWinWindow::SetColour(const ColourRGBA* c) {
  if (!c) {
    // Only the flag is cleared; GetColour and GetTransparency then answer with plain white and
    // full opacity without looking at the stored colour.
    colour_set = 0;
    return;
  }
  colour = *c;
  colour_set = 1;
}

void MWinWindow::SetColour(float r, float g, float b, float a) {
  ColourRGBA c = {r, g, b, a};
  SetColour(&c);
}

void MWinWindow::SetColour(const ColourRGB* c) {
  if (!c) {
    colour_set = 0;
    colour = kNoColour;
    return;
  }
  // Alpha is left as it was, so a transparency set earlier survives a new colour.
  colour.r = c->r;
  colour.g = c->g;
  colour.b = c->b;
  colour_set = 1;
}

void MWinWindow::SetTransparency(float alpha) {
  // Full opacity on an untinted window changes nothing, so the tint stays off and Render keeps
  // passing a null colour.
  if (alpha == 1.0f && !colour_set) return;
  colour.a = alpha;
  colour_set = 1;
}

const ColourRGBA* MWinWindow::GetColour() const { return colour_set ? &colour : &kNoColour; }

float MWinWindow::GetTransparency() const { return colour_set ? colour.a : 1.0f; }

void MWinWindow::SetHideButtonPlainCallback(MWIN_BUTTON_PLAIN_CB_2 cb, void* context) {
  hide_cb = cb;
  hide_context = context;
}

void MWinWindow::SetExtraButtonPlainCallback(MWIN_BUTTON_PLAIN_CB_2 cb, void* context) {
  extra_cb = cb;
  extra_context = context;
}

void MWinWindow::RemoveHideButton() {
  create_info.has_hide_button = 0;
  // Updating the whole bar drops the button and also gives its room back to the title text once
  // neither button is left.
  UpdateTitleBar(0);
}

void MWinWindow::RemoveExtraButton() {
  create_info.has_extra_button = 0;
  UpdateTitleBar(0);
}

void MWinWindow::MakeExtraButtonSmaller(int size) {
  if (size < 0 || size > 2) {
    DebugStandardError(ENG_FUNC, 'BAPA');
    return;
  }
  extra_button_size = static_cast<char>(size);
  // 0 is the full size, 1 gives 0.8 and 2 gives 0.6 of it.
  UpdateHideAndExtraButtons(0, 0, 0);
}

void MWinWindow::Show(char show) {
  if (show) {
    shown = 1;
  } else {
    shown = 0;
    // A hidden window cannot stay active, but showing it again does not make it active.
    active = 0;
  }
  if (collection) collection->WindowsChanged();
}

// ---- Extra size --------------------------------------------------------------------------------

void MWinWindow::SetExtraSize(float w, float h) {
  // One of the two may be 0: a width of 0 with a height of 200 gives a vertical scrollbar only. A
  // negative value or two zeros turn scrolling off and forget the scroll position.
  if (w < 0 || h < 0 || (w == 0 && h == 0)) {
    extra_width = extra_height = 0;
    extra_size_on = 0;
    scrollbars[0] = scrollbars[1] = _MWinWindowScrollbar{};
    content_offset_x = content_offset_y = 0;
  } else {
    extra_width = w;
    extra_height = h;
    extra_size_on = 1;
  }
  // Lays out the bars for the new size, and when scrolling is switched off, places the title
  // buttons again with the offset back at 0.
  UpdateTitleBar(0);
  UpdateButtonsActualAreas();
}

void MWinWindow::GetExtraSize(float* w, float* h) const {
  if (w) *w = extra_width;
  if (h) *h = extra_height;
}

void MWinWindow::ScrollToBottom() {
  if (!extra_size_on) return;
  // The scroll position runs from 0 to the extra height, so this is its far end.
  scrollbars[1].pos = extra_height;
  UpdateExtraPos(1, 0);
}

void MWinWindow::UpdateExtraSizeInfo() {
  MWinLayoutSettings* ls = GetScreenLayout();
  if (!extra_size_on || !ls) return;
  float w = actual_area.width, h = actual_area.height;
  _MWinWindowScrollbar* hs = &scrollbars[0];
  _MWinWindowScrollbar* vs = &scrollbars[1];
  if (extra_width > 0) {
    float bar_h = ls->extra_horz_bar_height, thumb_h = ls->extra_horz_thumb_height;
    // When both bars are shown each is shortened by the thickness of the other, which keeps them
    // from overlapping in the corner.
    float bar_len = extra_height > 0 ? w - ls->extra_vert_bar_width : w;
    hs->bar = {0, h - bar_h, bar_len, bar_h};
    hs->thumb_fraction = w / (w + extra_width);
    float thumb_len = bar_len * hs->thumb_fraction;
    hs->track_range = bar_len - thumb_len;
    hs->thumb = {0, hs->bar.y + (bar_h - thumb_h) * 0.5f, thumb_len, thumb_h};
    UpdateExtraPos(0, 0);
  }
  if (extra_height > 0) {
    float bar_w = ls->extra_vert_bar_width, thumb_w = ls->extra_vert_thumb_width;
    float bar_len = extra_width > 0 ? h - ls->extra_horz_bar_height : h;
    vs->bar = {w - bar_w, 0, bar_w, bar_len};
    // The thumb shows the visible share of the content: a height of 300 with 100 extra gives 0.75,
    // so on a bar of 300 the thumb is 225 long and can travel 75.
    vs->thumb_fraction = h / (h + extra_height);
    float thumb_len = bar_len * vs->thumb_fraction;
    vs->track_range = bar_len - thumb_len;
    vs->thumb = {vs->bar.x + (bar_w - thumb_w) * 0.5f, 0, thumb_w, thumb_len};
    // The thumb was just set to the start of the bar; this moves it to the current scroll position
    // and limits that position to the new extra size.
    UpdateExtraPos(1, 0);
  }
}

void MWinWindow::UpdateExtraPos(int axis, char) {
  float extra = axis ? extra_height : extra_width;
  // Leaving for an axis without extra size also protects the division below.
  if (!extra_size_on || extra <= 0) return;
  _MWinWindowScrollbar* s = &scrollbars[axis ? 1 : 0];
  if (s->pos < 0) s->pos = 0;
  if (s->pos > extra) s->pos = extra;
  // Maps the scroll position onto the thumb's travel: position 50 of 100 with a travel of 75 puts
  // the thumb at 37.5, while the content moves by -50.
  float at = s->track_range * s->pos / extra;
  if (axis) {
    s->thumb.y = s->bar.y + at;
    content_offset_y = -s->pos;
  } else {
    s->thumb.x = s->bar.x + at;
    content_offset_x = -s->pos;
  }
  // Buttons hold computed areas, so they have to be laid out again for the new offset, and the
  // title buttons corrected against it.
  UpdateButtonsActualAreas();
  UpdateHideAndExtraButtons(0, 0, 0);
  DebugInfoPeriodically(&next_scroll_log, 1.0, "UEP> %f %f %f %f", static_cast<double>(s->pos),
                        static_cast<double>(extra), static_cast<double>(content_offset_x),
                        static_cast<double>(content_offset_y));
}

// ---- Tick and drawing ------------------------------------------------------------------------------

char MWinWindow::Tick() {
  if (!shown) return 0;
  char any = 0;
  // Ticking a group can add or remove objects. The serial is remembered so that a change ends the
  // loop before GetNext is called on a group that may no longer exist.
  EngUInt32 serial = mw->GetStructureSerial();
  for (MWinGroup* g = first_group; g; g = g->GetNext()) {
    if (g->Tick()) any = 1;
    if (mw->GetStructureSerial() != serial) break;
  }
  return any;
}

char MWinWindow::Render() {
  MWinTextures* textures = mw ? mw->GetTextures() : nullptr;
  if (!constructed || !collection || !textures || !shown) return 0;
  // Being active is what selects the highlighted look, for the title bar and the background alike.
  MWinTextureState state = active ? MWIN_TEX_STATE_HIGHLIGHTED : MWIN_TEX_STATE_NORMAL;
  const ColourRGBA* tint = colour_set ? &colour : nullptr;
  MWinDrawObject("window", id, state);
  if (HasTitleBar()) {
    if (title_texbut_num >= 0) {
      MWinArea bar = title_bar_area;
      bar.x += actual_area.x;
      bar.y += actual_area.y;
      textures->DrawTextureButton(title_texbut_num, state, &bar, tint);
    }
    // The title is drawn if there is plain text or a resolved token, unless the font number says
    // no title text.
    if ((create_info.title_text[0] || title_token_num >= 0) && title_font_num != -2) {
      UpdateTitleFontColourAndScale();
      const char* title = title_token_num >= 0 ? EngLanguagesGetString(title_token_num, 0) : create_info.title_text;
      MWinArea area = title_text_area;
      area.x += actual_area.x;
      area.y += actual_area.y;
      MWinLayoutSettings* ls = GetScreenLayout();
      mw->RenderText(title_font_num, title_text_align, ls ? ls->title_text_margin : 0, &area, nullptr, title, 0, 1, 1);
    }
    MWinButton* title_buttons[] = {hide_button, extra_button};
    for (MWinButton* b : title_buttons) {
      // The buttons are drawn without their own preparation, here with the title bar and before
      // the background.
      if (b && b->IsVisible()) b->RenderNoPrepare();
    }
  }
  if (back_texbut_num >= 0) {
    MWinArea back = actual_area;
    MWinLayoutSettings* ls = GetScreenLayout();
    if (extra_size_on && ls) {
      // The background leaves the strip of the scrollbar free, which is painted separately below.
      if (extra_height > 0) {
        back.width -= ls->extra_vert_bar_width;
      } else if (extra_width > 0) {
        back.height -= ls->extra_horz_bar_height;
      }
    }
    textures->DrawTextureButton(back_texbut_num, state, &back, tint);
  }
  if (extra_size_on) {
    // Indexed by axis, horizontal first, and then by part, the track before the thumb, in the same
    // order as scrollbars and extras.
    static const int kSlots[2][2] = {{MWIN_STD_TEX_SCROLL_BACK, MWIN_STD_TEX_SCROLL_BUTTON},
                                     {MWIN_STD_TEX_VSCROLL_BACK, MWIN_STD_TEX_VSCROLL_BUTTON}};
    float extras[2] = {extra_width, extra_height};
    for (int axis = 0; axis < 2; axis++) {
      if (extras[axis] <= 0) continue;
      MWinArea bar = scrollbars[axis].bar, thumb = scrollbars[axis].thumb;
      bar.x += actual_area.x;
      bar.y += actual_area.y;
      thumb.x += actual_area.x;
      thumb.y += actual_area.y;
      textures->DrawTextureButton(textures->GetStandardTexButNum(kSlots[axis][0]), MWIN_TEX_STATE_NORMAL, &bar,
                                  nullptr);
      textures->DrawTextureButton(textures->GetStandardTexButNum(kSlots[axis][1]), MWIN_TEX_STATE_NORMAL, &thumb,
                                  nullptr);
    }
  }
  // The groups come last, so their buttons lie on top of the background and the scrollbars.
  for (MWinGroup* g = first_group; g; g = g->GetNext()) g->Render();
  return 1;
}
