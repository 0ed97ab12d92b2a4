// The toolkit's popups: message, error, question and notice boxes built on
// the fly as the collection "MWIN_POPUP" with one modal window, their look,
// sizing, captions and answers, closing, timed removal and notices that
// draw frames themselves.
#include <cstring>

#include "EngDebug.h"
#include "EngLanguages.h"
#include "EngMain.h"
#include "EngMenu.h"
#include "EngMisc.h"
#include "EngOrientation.h"
#include "EngProgram.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinFonts.h"
#include "MWinTextures.h"
#include "MWinWindow.h"

// ---- Popup state and closing ------------------------------------------------------------------------------

void MWin::PopupInit() {
  _MWinPopupState* p = &popup;
  *p = _MWinPopupState{};
  p->on = 0;
  // Below 0 means that no setting is saved; PopupCompleteSetup and PopupCloseCollection both test
  // for it.
  p->saved_activate_under_mouse = -1;
  // Becomes 1 only when a popup itself has disabled the menu.
  p->menu_disabled_by_popup = -1;
  EngSafeStrcpy(p->box_texbut, "MWIN_TEXBUT_DEFAULT", sizeof(p->box_texbut));
  EngSafeStrcpy(p->title_texbut, "MWIN_TEXBUT_DEFAULT", sizeof(p->title_texbut));
  EngSafeStrcpy(p->title_font, "MWIN_FONT_DEFAULT", sizeof(p->title_font));
  EngSafeStrcpy(p->button_texbut, "MWIN_TEXBUT_DEFAULT", sizeof(p->button_texbut));
  EngSafeStrcpy(p->button_font, "MWIN_FONT_DEFAULT", sizeof(p->button_font));
  p->button_text_colour = {0, 0, 0, 1};
  p->button_text_scale[0] = p->button_text_scale[1] = 1;
  p->title_text_colour = {0, 0, 0, 1};
  p->title_text_scale[0] = p->title_text_scale[1] = 1;
  // In order: the smallest and largest box width, then the width and height of a button.
  // PopupInitButtonSizes copies them, so they must be set before it is called.
  p->desktop_sizes[0] = 50;
  p->desktop_sizes[1] = 600;
  p->desktop_sizes[2] = 60;
  p->desktop_sizes[3] = 30;
  p->colour_mode = 0;
  p->close_time = 0;
  p->title_align = MWIN_TEXT_ALIGN_LEFT;
  PopupInitButtonSizes();
}

// Gives both orientations the same sizes. Index 0 is portrait, 1 is anything else, as the layout
// code picks them.
void MWin::PopupInitButtonSizes() {
  for (int i = 0; i < 2; i++) {
    popup.min_box_width[i] = popup.desktop_sizes[0];
    popup.max_box_width[i] = popup.desktop_sizes[1];
    popup.std_button_width[i] = popup.desktop_sizes[2];
    popup.button_height[i] = popup.desktop_sizes[3];
    popup.button_width[i] = popup.std_button_width[i];
  }
}

char MWin::PopupCloseCollection() {
  if (!desktop) {
    DebugErrorAlt(ENG_FUNC, "No desktop");
    return 0;
  }
  MWinEntry entry(this);
  // The popup is looked up by its ID and not by popup.collection, so closing also works after
  // PopupForget has cleared that pointer.
  if (desktop->GetCollectionFromID(MWIN_POPUP_COLLECTION_ID, 0)) desktop->RemoveCollection(MWIN_POPUP_COLLECTION_ID);
  popup.collection = nullptr;
  popup.window = nullptr;
  popup.message_button = popup.ok_button = popup.cancel_button = popup.no_button = popup.panel_button =
        popup.text_edit_button = nullptr;
  desktop->SetDarkenOthers(0, desktop->GetDarkenAmount());
  // A value below 0 was never saved by PopupCompleteSetup, so the setting is then left as it is.
  if (popup.saved_activate_under_mouse < 0) {
    DebugErrorAlt(ENG_FUNC, "Internal Error (mwp_save_mouse_over_collections)");
  } else {
    settings.activate_collection_under_mouse = popup.saved_activate_under_mouse;
  }
  popup.saved_activate_under_mouse = -1;
  // Only a menu that the popup disabled is enabled again; one that was already off before the
  // popup stays off.
  if (popup.menu_disabled_by_popup == 1) {
    EngMenuEnable();
    popup.menu_disabled_by_popup = -1;
  }
  popup.on = 0;
  PopupRestoreActivity();
  // The context is lost here, so whoever needs it after closing must copy it first, as PopupAnswer
  // does.
  popup.context = nullptr;
  RenderNeeded();
  return 1;
}

// Activates again what PopupCreateCollection marked as active before it deactivated the
// collections. Each mark is cleared as it is used, so a second call does not activate the same
// things again.
void MWin::PopupRestoreActivity() {
  for (MWinCollection* c = desktop->GetFirstCollection(); c; c = c->GetNext()) {
    // A collection that was not active before the popup is passed over together with its windows.
    if (!c->GetActiveBeforePopup()) continue;
    c->Activate();
    c->SetActiveBeforePopup(0);
    for (int n = 0; n < c->GetNumWindows(); n++) {
      MWinWindow* w = c->GetNthWindow(n);
      if (w && w->GetActiveBeforePopup()) {
        w->Activate();
        w->SetActiveBeforePopup(0);
      }
    }
  }
}

// Closes the popup without an answer: the callback is not called. Returns 0 when no popup is
// shown.
char MWin::PopupTurnOff() {
  if (!popup.on) return 0;
  PopupCloseCollection();
  return 1;
}

// Closes the popup once the time set by PopupRemoveMessageAfterTime has passed; a close time of 0
// means no timer.
void MWin::PopupTick() {
  if (popup.close_time <= 0) return;
  // The popup has already gone some other way, so the pending time is dropped.
  if (!popup.on) {
    popup.close_time = 0;
    return;
  }
  if (eng_main_current_time.load() > popup.close_time) {
    popup.close_time = 0;
    PopupTurnOff();
  }
}

// Drops the pointers into the popup when they belong to this collection. The on flag, the saved
// mouse setting and the menu flag are kept, so that PopupCloseCollection can still restore what
// the popup changed.
void MWin::PopupForget(const MWinCollection* collection) {
  if (collection && popup.collection == collection) {
    popup.collection = nullptr;
    popup.window = nullptr;
    popup.message_button = popup.ok_button = popup.cancel_button = popup.no_button = popup.panel_button =
        popup.text_edit_button = nullptr;
  }
}

void MWin::PopupForget(const MWinWindow* window) {
  if (window && popup.window == window) popup.window = nullptr;
}

void MWin::PopupForget(const MWinButton* button) {
  if (!button) return;
  // Every popup button has its own pointer, so only the one that matches is cleared and the others
  // stay usable.
  MWinButton** parts[] = {&popup.message_button, &popup.ok_button, &popup.cancel_button, &popup.no_button,
                          &popup.panel_button,   &popup.text_edit_button};
  for (MWinButton** part : parts) {
    if (*part == button) *part = nullptr;
  }
}


// ---- Look and captions ---------------------------------------------------------------------------

void MWin::PopupSetupTexturesAndFonts(const char* box_texbut, const char* title_texbut, const char* title_font,
                                      const char* button_texbut, const char* button_font, float button_r,
                                      float button_b, float button_g, float button_a, float button_scale_x,
                                      float button_scale_y, float title_r, float title_b, float title_g,
                                      float title_a, float title_scale_x, float title_scale_y,
                                      MWinTextAlign title_align) {
  struct {
    const char* from;
    char* to;
  } ids[] = {{box_texbut, popup.box_texbut},
             {title_texbut, popup.title_texbut},
             {title_font, popup.title_font},
             {button_texbut, popup.button_texbut},
             {button_font, popup.button_font}};
  for (auto& id : ids) {
    // An empty ID keeps the one already set, so a caller can change a single part of the look.
    if (!MWinIsIDEmpty(id.from)) MWinCopyID(id.to, id.from);
  }
  struct {
    float from;
    float* to;
  } values[] = {{button_r, &popup.button_text_colour.r},  {button_b, &popup.button_text_colour.b},
                {button_g, &popup.button_text_colour.g},  {button_a, &popup.button_text_colour.a},
                {button_scale_x, &popup.button_text_scale[0]}, {button_scale_y, &popup.button_text_scale[1]},
                {title_r, &popup.title_text_colour.r},    {title_b, &popup.title_text_colour.b},
                {title_g, &popup.title_text_colour.g},    {title_a, &popup.title_text_colour.a},
                {title_scale_x, &popup.title_text_scale[0]}, {title_scale_y, &popup.title_text_scale[1]}};
  for (auto& v : values) {
    // A negative number keeps the current value; 0 is a real value and is stored.
    if (v.from >= 0) *v.to = v.from;
  }
  // The alignment has no negative value of its own to test, so -1 cast to the type means keep it.
  if (title_align != static_cast<MWinTextAlign>(-1)) popup.title_align = title_align;
}

// Copies a caption into an override: null keeps it, empty clears it.
static void SetCaptionOverride(char* to, const char* from) {
  if (from) EngSafeStrcpy(to, from, 64);
}

// The captions are meant for one popup only: PopupSetupDefaultButtons uses them and clears them at
// its end.
void MWin::PopupChangeButtonTextsForNextPopup(const char* ok, const char* cancel) {
  SetCaptionOverride(popup.caption_ok, ok);
  SetCaptionOverride(popup.caption_cancel, cancel);
}

void MWin::PopupChangeButtonTextsForNextPopup(const char* ok, const char* no, const char* cancel) {
  SetCaptionOverride(popup.caption_ok, ok);
  SetCaptionOverride(popup.caption_no, no);
  SetCaptionOverride(popup.caption_cancel, cancel);
}

// Gives the answer buttons, the message, the text field and the panel the same font, colour and
// scale. Null returns 0, which lets callers check the result of AddButton and this call together.
char MWin::PopupSetupButton(MWinButton* button) {
  if (!button) return 0;
  button->SetFont(popup.button_font);
  button->SetTextColour(&popup.button_text_colour);
  button->SetTextScale(popup.button_text_scale[0], popup.button_text_scale[1]);
  return 1;
}

// ---- Answers -----------------------------------------------------------------------------------------

// A popup button: the popup goes first, then the answer reaches the
// callback (which may open the next popup).
static void PopupAnswer(MWin* mw, char answer) {
  if (!mw) return;
  _MWinPopupState* p = mw->GetPopupState();
  // Both are copied before closing, because closing clears the context and a popup opened from the
  // callback overwrites both.
  MWIN_POPUP_CALLBACK cb = p->callback;
  void* context = p->context;
  if (mw->PopupCloseCollection() && cb) cb(mw, answer, context);
}

// The context here is the MWin itself, which AddPopupButton passes with the button; the context of
// the popup's owner is read from the popup state in PopupAnswer.
void MWinPopupOkCallback(MWin*, MWinButtonCallbackInfo*, int, int, void* context) {
  PopupAnswer(static_cast<MWin*>(context), MWIN_POPUP_ANSWER_OK);
}

void MWinPopupCancelCallback(MWin*, MWinButtonCallbackInfo*, int, int, void* context) {
  PopupAnswer(static_cast<MWin*>(context), MWIN_POPUP_ANSWER_CANCEL);
}

void MWinPopupNoCallback(MWin*, MWinButtonCallbackInfo*, int, int, void* context) {
  PopupAnswer(static_cast<MWin*>(context), MWIN_POPUP_ANSWER_NO);
}

// The popup's OK button is pressed on the next tick, as Return presses it.
static void PopupQueueOk(MWin* mw) {
  _MWinPopupState* p = mw ? mw->GetPopupState() : nullptr;
  // A popup without an OK button, such as a panel shown with ok_kind 0, ignores the request and
  // stays open.
  if (!p || !p->ok_button || !p->window) return;
  p->window->SendButtonCallCallbackMessage(p->ok_button, 1);
}

void MWinPopupGetTextCallback(MWin* mw, MWinButtonCallbackInfo* info, int, int, void*) {
  // Only an end of editing reported as 1 accepts the popup; with other values it stays open.
  if (info && info->text_edit_end == 1) PopupQueueOk(mw);
}

void MWinPopupPanelCallback(MWin* mw, MWinButtonCallbackInfo* info, int, int, void*) {
  if (!mw || !info) return;
  _MWinPopupState* p = mw->GetPopupState();
  // Kind 1 accepts the popup as its OK button would. Other calls report the panel's position to
  // the selection callback, if there is one, and leave the popup open.
  if (info->panel_call_kind == 1) {
    PopupQueueOk(mw);
  } else if (p->panel_sel_cb) {
    p->panel_sel_cb(mw, info->panel_pos, p->context);
  }
}

// ---- Building -----------------------------------------------------------------------------------------

char MWin::PopupCreateCollection() {
  if (!IsOn()) {
    DebugErrorAlt(ENG_FUNC, "MWin is not on");
    return 0;
  }
  if (popup.on) {
    DebugErrorAlt(ENG_FUNC, "Popup already on");
    return 0;
  }
  if (!desktop) {
    DebugErrorAlt(ENG_FUNC, "No desktop");
    return 0;
  }
  MWinEntry entry(this);
  for (MWinCollection* c = desktop->GetFirstCollection(); c; c = c->GetNext()) {
    // The state has to be read before Deactivate below, or PopupRestoreActivity would find nothing
    // to bring back.
    c->SetActiveBeforePopup(c->IsActive());
    for (int n = 0; n < c->GetNumWindows(); n++) {
      MWinWindow* w = c->GetNthWindow(n);
      if (w) w->SetActiveBeforePopup(w->IsActive());
    }
    c->Deactivate();
  }
  desktop->SetDarkenOthers(1, 0.5f);
  // The popup's collection is added after the loop, so it is neither marked nor deactivated with
  // the others.
  MWinCollection* c = desktop->AddCollection(MWIN_POPUP_COLLECTION_ID);
  // By now the other collections are inactive and darkened. Callers undo that with PopupRollBack,
  // which they call on failure whenever no popup is on.
  if (!c) {
    DebugErrorAlt(ENG_FUNC, "Could not create new collection");
    return 0;
  }
  popup.collection = c;
  c->SetScreenLayout(current_layout);
  c->Activate();
  return 1;
}

// The window record of the popup and its temporary measuring window.
static void PopupWindowInfo(const _MWinPopupState* p, const char* title, MWinWindowCreateInfo* info) {
  MWinWindowCreateInfoSetDefaults(info);
  info->type = MWIN_WINDOW_MODAL;
  info->x = -9999;
  info->y = -9999;
  // Only the measuring window keeps this size; PopupSetupDefaultButtons works out the width and
  // height of the real one.
  info->width = 640;
  info->height = 480;
  info->drag_mode = 1;
  info->has_hide_button = 0;
  info->has_extra_button = 0;
  // An empty title counts as none, so no title bar is made for it.
  info->has_title_bar = (title && title[0]) ? 1 : 0;
  // A title of 256 characters or more leaves the title bar without text.
  if (info->has_title_bar && strnlen(title, 256) < 256) EngSafeStrcpy(info->title_text, title, sizeof(info->title_text));
  MWinCopyID(info->back_texbut, p->box_texbut);
  MWinCopyID(info->title_texbut, p->title_texbut);
  MWinCopyID(info->title_font, p->title_font);
  MWinCopyID(info->hide_texbut, MWIN_TEXBUT_NONE);
  MWinCopyID(info->extra_texbut, MWIN_TEXBUT_NONE);
}

// Makes a temporary button with the popup's font and scale, so that text can be measured before
// the real window exists. The width is where a multiline text wraps. The caller takes the
// measurements and then calls PopupRemoveMeasuringWindow; after a null result it gives up and the
// rollback removes the whole collection.
MWinButton* MWin::PopupMeasuringButton(const MWinWindowCreateInfo* info, float width) {
  MWinWindow* w = popup.collection->GetWindowFromID(MWIN_POPUP_TEMP_WINDOW_ID, 0);
  if (!w) w = popup.collection->AddWindow(MWIN_POPUP_TEMP_WINDOW_ID, info);
  if (!w) {
    DebugErrorAlt("MWin::PopupSetupDefaultButtons", "Could not create temp popup window");
    return nullptr;
  }
  // As tall as the screen, so that a long text is measured whole.
  MWinButton* b = w->AddButton("TEMP", MWIN_BUTTON_PUSH, popup.button_texbut, "Temp", 0, 0, width, 480);
  if (!b) {
    DebugErrorAlt("MWin::PopupSetupDefaultButtons", "Could not create temp button");
    return nullptr;
  }
  PopupSetupButton(b);
  return b;
}

void MWin::PopupRemoveMeasuringWindow() {
  MWinWindow* w = popup.collection ? popup.collection->GetWindowFromID(MWIN_POPUP_TEMP_WINDOW_ID, 0) : nullptr;
  if (!w) return;
  w->RemoveAllButtons();
  // This removes every window of the collection, not just the temporary one, so measuring must be
  // finished before the real popup window is added.
  popup.collection->RemoveAllWindows();
}

// Fits each button to its caption, shrinks the row if it is too wide, places the buttons from left
// to right and centres them as a group. Needs popup.window, and at most three buttons.
void MWin::PopupLayOutButtonRow(MWinButton** row, int count, float box_w, float margin, float sx) {
  int o = EngMainIsOrientationPortraitOrPortraitUpsideDown() ? 0 : 1;
  // No button gets narrower than nine tenths of the standard width: 54 for the default of 60.
  float min_w = 0.9f * popup.button_width[o];
  float rx = eng_main_window_x_widescreen_ratio > 0 ? eng_main_window_x_widescreen_ratio : 1.0f;
  float widths[3] = {0, 0, 0};
  float sum = 0;
  for (int i = 0; i < count; i++) {
    // The smaller scale must be set before the text is measured, since the button's width follows
    // from it.
    row[i]->SetTextScale(popup.button_text_scale[0] * 0.8f, popup.button_text_scale[1] * 0.8f);
    widths[i] = row[i]->GetTextWidth() / rx + 15;
    if (widths[i] < min_w) widths[i] = min_w;
    sum += widths[i];
  }
  if (sum + margin > box_w * sx && sum > 0) {
    // Three buttons of 100 in a box of 250 with margin 24 and sx 1 get the factor 226 / 300 and
    // end up about 75 wide. The minimum is applied again afterwards, so with long captions beside
    // short ones the row can stay a little wider than the box.
    float f = (box_w * sx - margin) / sum;
    for (int i = 0; i < count; i++) {
      widths[i] *= f;
      if (widths[i] < min_w) widths[i] = min_w;
    }
  }
  float gap = 6 * sx;
  float x = gap;
  for (int i = 0; i < count; i++) {
    const MWinArea* a = row[i]->GetOrigArea();
    row[i]->SetOrigPos(x, a->y, widths[i], a->height);
    x += widths[i] + gap;
  }
  // One place more than the three buttons allowed, so a null always follows the last one.
  MWinButton* list[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < count; i++) list[i] = row[i];
  popup.window->CenterGroupOfButtons(list, 1, 0);
}

// One popup button: its look, its answer, its caption.
static MWinButton* AddPopupButton(MWin* mw, MWinWindow* w, const char* id, const char* caption, float bw, float bh,
                                  float y, MWIN_BUTTON_CB_2 answer) {
  if (MWinFaultHere(MWIN_FAULT_POPUP_BUTTON)) return nullptr;
  MWinButton* b = w->AddButton(id, MWIN_BUTTON_PUSH, mw->GetPopupState()->button_texbut, caption, 0, y, bw, bh);
  if (!b) return nullptr;
  mw->PopupSetupButton(b);
  // The MWin goes along as the context, because the answer callbacks cast the context back to it.
  b->SetCallback(answer, 0, 0, mw, 1);
  return b;
}

// The caption of a popup button: the override for this popup, else the
// plain caption without languages, else the language token when it exists.
static void SetCaption(MWinButton* b, const char* override, const char* plain, const char* token) {
  // Popups differ in which buttons they have, so a missing one is simply passed over.
  if (!b) return;
  if (override[0]) {
    b->SetText(override);
  } else if (EngLanguagesGetNumberOfLanguages() < 1) {
    b->SetText(plain);
  } else if (EngLangTokenExists(token)) {
    b->SetTextLanguageToken(token);
  }
}

// Measures the title and the text, sizes the box around them, then adds the window, the message
// and the answer buttons. For ok_kind 1 is OK and 2 is Yes; for cancel_kind 1 is Cancel and 2 is
// No; 0 leaves the button out. On failure it returns 0 with the popup half built, and the caller
// must call PopupRollBack.
char MWin::PopupSetupDefaultButtons(const char* title, const char* text, char ok_kind, char cancel_kind,
                                    char no_kind, float extra_width, float extra_height) {
  if (!popup.collection) return 0;
  MWinEntry entry(this);
  int o = EngMainIsOrientationPortraitOrPortraitUpsideDown() ? 0 : 1;
  float min_w = popup.min_box_width[o], max_w = popup.max_box_width[o];
  float bw = popup.button_width[o], bh = popup.button_height[o];
  char has_title = (title && title[0]) ? 1 : 0;
  char has_text = (text && text[0]) ? 1 : 0;
  MWinWindowCreateInfo info;
  PopupWindowInfo(&popup, title, &info);

  float box_w = min_w + extra_width < 640 ? min_w + extra_width : 640;
  // The limit gives way to a larger minimum: a panel 620 wide asks for at least 630, so the limit
  // becomes 630 and not the default 600.
  float max_box_w = box_w > max_w ? box_w : max_w;
  float title_w = 0, msg_w = 0, msg_h = 0;
  // A title too long for the title bar is not shown there, so it must not widen the box either.
  if (has_title && strnlen(title, 256) < 256) {
    MWinButton* temp = PopupMeasuringButton(&info, 100);
    if (!temp) return 0;
    temp->SetTextScale(popup.title_text_scale[0], popup.title_text_scale[1]);
    temp->SetText(title);
    float tw = temp->GetTextWidth();
    PopupRemoveMeasuringWindow();
    title_w = 40 + extra_width + tw;
    if (title_w > max_box_w) title_w = max_box_w;
    if (box_w < title_w) box_w = title_w;
  }
  if (has_text) {
    // The text wraps 60 units short of the limit, at 540 for a limit of 600, which leaves room for
    // the padding added to the box below.
    MWinButton* temp = PopupMeasuringButton(&info, max_box_w - 60 - extra_width);
    if (!temp) return 0;
    temp->SetText(text);
    temp->SetTextToMultiline(1);
    temp->CalcMultilineTextBoxSize(&msg_w, &msg_h);
    PopupRemoveMeasuringWindow();
    msg_h += 3;
    if (msg_w > max_box_w) {
      DebugErrorAlt(ENG_FUNC, "msg_w %.0f > max_box_w %.0f", static_cast<double>(msg_w),
                    static_cast<double>(max_box_w));
      msg_w = max_box_w;
    }
    if (box_w < msg_w) box_w = msg_w;
  }
  box_w += (has_title || has_text) ? 40 : 5;
  if (box_w > max_box_w) {
    DebugInfoAlt(ENG_FUNC, "box_w %.0f > max_box_w %0.f", static_cast<double>(box_w), static_cast<double>(max_box_w));
    // What the box has too much is taken from the message. A title at the limit of 600 makes the
    // box 640 with its padding, so the box goes back to 600 and a message of 540 to 500.
    msg_w -= box_w - max_box_w;
    box_w = max_box_w;
  }
  int n = (ok_kind ? 1 : 0) + (cancel_kind ? 1 : 0) + (no_kind ? 1 : 0);
  // The same as six units on both sides of the row and between the buttons: 12 for one button, 18
  // for two, 24 for three.
  float margin = n > 0 ? 12.0f + 6.0f * (n - 1) : 12.0f;
  float row_w = n > 0 ? n * bw + margin : 0;
  if (box_w < row_w) box_w = row_w;
  // A No button alone does not count here, because it is only created together with the other two.
  char has_buttons = (ok_kind || cancel_kind) ? 1 : 0;
  float bh2 = 0.9f * bh;
  // A message height of 0 means there is no text, and the ten units around it are saved.
  float h = msg_h != 0 ? msg_h + 10 + extra_height : extra_height;
  float top_gap = 6;
  if (has_buttons) {
    top_gap = 10;
    // With the default button height of 30 the row takes 27 + 20 = 47 units.
    h += bh2 + 20;
  }
  float sx = 1, sy = 1;
  // The factors are the inverse of the screen ratios; a ratio of 0 or less leaves the factor at 1
  // and avoids a division by zero.
  if (widescreen_correction) {
    if (eng_main_window_x_widescreen_ratio > 0) sx = 1 / eng_main_window_x_widescreen_ratio;
    if (eng_main_window_y_narrowscreen_ratio > 0) sy = 1 / eng_main_window_y_narrowscreen_ratio;
  }

  // The widest of the box, the corrected message, the title and the button row decides the width
  // of the window.
  float win_w = box_w;
  if (has_text && (msg_w + 20) * sx > win_w) win_w = (msg_w + 20) * sx;
  if (title_w > win_w) win_w = title_w;
  if (row_w > win_w) win_w = row_w;
  info.width = win_w + 20;
  // Only half of the height is corrected: a height of 100 with sy 1.2 gives 110.
  info.height = h * sy * 0.5f + h * 0.5f;
  MWinWindow* w = MWinFaultHere(MWIN_FAULT_POPUP_WINDOW) ? nullptr : popup.collection->AddWindow(MWIN_POPUP_WINDOW_ID, &info);
  if (!w) {
    DebugErrorAlt(ENG_FUNC, "Could not create popup window");
    return 0;
  }
  // Set before the buttons are laid out, because PopupLayOutButtonRow centres them through this
  // pointer.
  popup.window = w;
  if (has_title) {
    w->SetTitleTextColour(&popup.title_text_colour);
    w->SetTitleTextScale(popup.title_text_scale[0], popup.title_text_scale[1]);
    w->SetTitleTextAlign(popup.title_align);
  }
  if (has_text) {
    MWinButton* msg = w->AddButton("MSG", MWIN_BUTTON_PUSH, MWIN_TEXBUT_NONE, text, -1, top_gap * sy, (msg_w + 20) * sx,
                                   msg_h * sy);
    if (!PopupSetupButton(msg)) return 0;
    msg->SetTextToMultiline(1);
    popup.message_button = msg;
  }
  // The error colour has to come after the normal colours, which it replaces. It is used up here,
  // so the next popup looks normal again.
  if (popup.colour_mode == -1) {
    if (has_title) w->SetTitleTextColour(&eng_bad_colour);
    if (popup.message_button) popup.message_button->SetTextColour(&eng_bad_colour);
    popup.colour_mode = 0;
  }

  // The row sits ten units above the bottom edge: in a window 100 high with buttons of 27 it
  // starts at 63.
  float y = info.height - 10 - bh2;
  MWinButton *ok = nullptr, *cancel = nullptr, *no = nullptr;
  if (ok_kind && cancel_kind && no_kind) {
    ok = AddPopupButton(this, w, "OK", ok_kind == 2 ? "Yes" : "Ok", bw, bh2, y, MWinPopupOkCallback);
    // Each button is added only if the one before it succeeded, so the single test of cancel below
    // covers all three.
    no = ok ? AddPopupButton(this, w, "NO", "No", bw, bh2, y, MWinPopupNoCallback) : nullptr;
    cancel = no ? AddPopupButton(this, w, "CANCEL", "Cancel", bw, bh2, y, MWinPopupCancelCallback) : nullptr;
    if (!cancel) return 0;
  } else if (ok_kind || cancel_kind) {
    if (ok_kind) {
      ok = AddPopupButton(this, w, "OK", ok_kind == 2 ? "Yes" : "Ok", bw, bh2, y, MWinPopupOkCallback);
      if (!ok) return 0;
    }
    if (cancel_kind) {
      cancel = AddPopupButton(this, w, "CANCEL", cancel_kind == 2 ? "No" : "Cancel", bw, bh2, y,
                              MWinPopupCancelCallback);
      if (!cancel) return 0;
    }
    // Return presses the default button, Escape the escape button.
    if (ok && !cancel && ok_kind == 1) {
      // With only one button both keys lead to it.
      ok->SetDefaultButtonForParentWindow();
      ok->SetEscapeButtonForParentWindow();
    } else if (cancel && !ok && cancel_kind == 1) {
      cancel->SetDefaultButtonForParentWindow();
      cancel->SetEscapeButtonForParentWindow();
    } else if (ok && cancel) {
      // Only kind 1 is tied to a key, so in a Yes and No box neither Return nor Escape is given a
      // button here.
      if (ok_kind == 1) ok->SetDefaultButtonForParentWindow();
      if (cancel_kind == 1) cancel->SetEscapeButtonForParentWindow();
    }
  }
  // Buttons that were not asked for are stored as null; PopupQueueOk relies on that.
  popup.ok_button = ok;
  popup.cancel_button = cancel;
  popup.no_button = no;

  // The final captions must be in place before the row is laid out, as the widths are measured
  // from them.
  SetCaption(ok, popup.caption_ok, ok_kind == 2 ? "Yes" : "OK", ok_kind == 2 ? "Popup_Yes" : "Popup_OK");
  SetCaption(cancel, popup.caption_cancel, cancel_kind == 2 ? "No" : "Cancel",
             cancel_kind == 2 ? "Popup_No" : "Popup_Cancel");
  SetCaption(no, popup.caption_no, "No", "Popup_No");
  MWinButton* row[3];
  int count = 0;
  // The order on screen is OK, No, Cancel; without a No button, Cancel moves up next to OK.
  MWinButton* order[3] = {ok, no ? no : cancel, no ? cancel : nullptr};
  for (MWinButton* b : order) {
    if (b) row[count++] = b;
  }
  if (count > 0) PopupLayOutButtonRow(row, count, box_w, margin, sx);
  popup.caption_ok[0] = popup.caption_cancel[0] = popup.caption_no[0] = 0;
  return 1;
}

// The last step of showing a popup, run only after everything has been built. It stores the
// callback and context and changes the settings outside the popup that PopupCloseCollection puts
// back.
char MWin::PopupCompleteSetup(MWIN_POPUP_CALLBACK cb, void* context) {
  if (popup.saved_activate_under_mouse >= 0) DebugErrorAlt(ENG_FUNC, "Internal Error (mwp_save_mouse_over_collections)");
  // Kept so that closing can restore it; the setting itself stays 0 while the popup is on.
  popup.saved_activate_under_mouse = settings.activate_collection_under_mouse;
  settings.activate_collection_under_mouse = 0;
  popup.callback = cb;
  popup.context = context;
  // Until this point a failed build finds the flag at 0, which is how callers tell a half-built
  // popup from one that is already shown.
  popup.on = 1;
  // The flag is set only if the menu was enabled, so closing does not switch on a menu that
  // something else had turned off.
  if (EngMenuIsEnabled()) {
    EngMenuDisable();
    popup.menu_disabled_by_popup = 1;
  }
  ButtonsChanged();
  return 1;
}

// Undoes a popup that failed while being built. Unlike PopupCloseCollection it leaves the mouse
// setting and the menu alone, since only PopupCompleteSetup changes those. It must not be called
// for a popup that is already shown, because it would remove it without restoring them.
void MWin::PopupRollBack() {
  if (!desktop) return;
  MWinEntry entry(this);
  if (desktop->GetCollectionFromID(MWIN_POPUP_COLLECTION_ID, 0)) desktop->RemoveCollection(MWIN_POPUP_COLLECTION_ID);
  popup.collection = nullptr;
  popup.window = nullptr;
  popup.message_button = popup.ok_button = popup.cancel_button = popup.no_button = popup.panel_button =
        popup.text_edit_button = nullptr;
  desktop->SetDarkenOthers(0, desktop->GetDarkenAmount());
  popup.on = 0;
  // Otherwise an error popup that failed would pass its colour on to the next popup.
  popup.colour_mode = 0;
  PopupRestoreActivity();
  RenderNeeded();
}

// The common path of the message, error, question and notice boxes: create the collection, build
// the window, complete the setup, and roll back if a step fails. It returns as soon as the popup
// is set up; the answer arrives later through the callback.
char MWin::PopupShow(const char* title, const char* text, char ok_kind, char cancel_kind, char no_kind,
                     MWIN_POPUP_CALLBACK cb, void* context) {
  MWinEntry entry(this);
  if (!PopupCreateCollection()) {
    // A shown popup stays as it is.
    if (!popup.on) PopupRollBack();
    // The error colour was meant for this popup, so it is dropped even when the popup already on
    // screen stays.
    popup.colour_mode = 0;
    return 0;
  }
  if (!PopupSetupDefaultButtons(title, text, ok_kind, cancel_kind, no_kind, 0, 0) || !PopupCompleteSetup(cb, context)) {
    PopupRollBack();
    return 0;
  }
  return 1;
}

// ---- Showing --------------------------------------------------------------------------------------------

char MWin::PopupMessage(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context) {
  return PopupShow(title, text, 1, 0, 0, cb, context);
}

char MWin::PopupMessage(const char* title, const char* text) { return PopupMessage(title, text, nullptr, nullptr); }

char MWin::PopupMessage(const char* text) { return PopupMessage(nullptr, text, nullptr, nullptr); }

char MWin::PopupErrorMessage(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context) {
  // Only a null title gets the default; an empty one stays empty and gives a box without a title
  // bar.
  if (!title) title = EngLanguagesGetStringIfExists("Common_Error", "Error");
  popup.colour_mode = -1;
  return PopupShow(title, text, 1, 0, 0, cb, context);
}

char MWin::PopupErrorMessage(const char* title, const char* text) {
  return PopupErrorMessage(title, text, nullptr, nullptr);
}

char MWin::PopupErrorMessage(const char* text) { return PopupErrorMessage(nullptr, text, nullptr, nullptr); }

char MWin::PopupOkCancel(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context) {
  return PopupShow(title, text, 1, 1, 0, cb, context);
}

// Yes answers as OK and No as CANCEL, because they are the OK and Cancel buttons with other
// captions. MWIN_POPUP_ANSWER_NO comes only from the box with three buttons.
char MWin::PopupYesNo(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context) {
  return PopupShow(title, text, 2, 2, 0, cb, context);
}

// Here No has its own button and answer, so CANCEL really means Cancel, unlike in PopupYesNo.
char MWin::PopupYesNoCancel(const char* title, const char* text, MWIN_POPUP_CALLBACK cb, void* context) {
  return PopupShow(title, text, 2, 1, 1, cb, context);
}

// Shows a box with a text field above OK and Cancel. The buffer is registered with the field and
// not just read once, so it must stay valid for as long as the popup is on.
char MWin::PopupGetText(const char* title, const char* text, char* buffer, int max_len, MWIN_POPUP_CALLBACK cb,
                        void* context) {
  if (!buffer) {
    DebugErrorAlt(ENG_FUNC, "No text var.");
    return 0;
  }
  if (max_len < 1) {
    DebugErrorAlt(ENG_FUNC, "No max len.");
    return 0;
  }
  MWinEntry entry(this);
  if (!PopupCreateCollection()) {
    if (!popup.on) PopupRollBack();
    return 0;
  }
  int o = EngMainIsOrientationPortraitOrPortraitUpsideDown() ? 0 : 1;
  float bh = popup.button_height[o];
  // Two button heights are added to the box to make room for the field, 60 units by default.
  if (!PopupSetupDefaultButtons(title, text, 1, 1, 0, 0, 2 * bh)) {
    PopupRollBack();
    return 0;
  }
  // The field starts below the message, or higher up without one: at 50 with a text and a title
  // and a button height of 30, at 10 with neither.
  float y = (text ? 20 + bh : 20) - (title ? 0 : 10);
  MWinButton* field = popup.window->AddButton(MWIN_POPUP_TEXT_EDIT_ID, MWIN_BUTTON_TEXT_EDIT, popup.button_texbut, "",
                                              -1, y, popup.window->GetActualArea()->width - 40, bh);
  if (!field || !PopupSetupButton(field)) {
    PopupRollBack();
    return 0;
  }
  popup.text_edit_button = field;
  field->SetCallback(MWinPopupGetTextCallback, 0, 0, this, 0);
  field->TextEditRegisterStringVariable(buffer, max_len);
  if (!PopupCompleteSetup(cb, context)) {
    PopupRollBack();
    return 0;
  }
  // Editing starts only when the popup is complete, so a failed setup never leaves the cursor in
  // the field.
  field->TextEditMoveCursorToButtonAndTurnOnEditing();
  return 1;
}

// Shows a box with a list to choose from. The selection is registered with the panel, so the
// integer must stay valid while the popup is on; a null one is refused before anything is created.
char MWin::PopupPanel(const char* title, const char* text, int num_items, int num_per_page, float width,
                      float height, MWIN_STR_CB item_text, char ok_kind, MWIN_POPUP_INT_P* selection,
                      MWIN_POPUP_SEL_CB sel_cb, MWIN_POPUP_CALLBACK cb, void* context) {
  if (!selection || !*selection) {
    DebugErrorAlt(ENG_FUNC, "No panel sel val");
    return 0;
  }
  MWinEntry entry(this);
  if (!PopupCreateCollection()) {
    if (!popup.on) PopupRollBack();
    return 0;
  }
  // This box is at least as wide as the panel.
  int o = EngMainIsOrientationPortraitOrPortraitUpsideDown() ? 0 : 1;
  // The minimum belongs to all popups, so it is put back straight after the build and before the
  // result is tested, which covers the failure path too.
  float saved_min = popup.min_box_width[o];
  popup.min_box_width[o] = width + 10;
  char ok = PopupSetupDefaultButtons(title, text, ok_kind, 1, 0, 0, height + 10);
  popup.min_box_width[o] = saved_min;
  if (!ok) {
    PopupRollBack();
    return 0;
  }
  // May be null; MWinPopupPanelCallback then reports no changes of the selection.
  popup.panel_sel_cb = sel_cb;
  MWinButton* panel =
      popup.window->AddButton(MWIN_POPUP_PANEL_ID, MWIN_BUTTON_PANEL, popup.button_texbut, "", -1, 10, width, height);
  if (!panel || !PopupSetupButton(panel)) {
    PopupRollBack();
    return 0;
  }
  popup.panel_button = panel;
  panel->SetBackTexButToDefault();
  // The one context field serves the panel's callback and its item texts:
  // both get the popup's context.
  panel->SetCallback(MWinPopupPanelCallback, 0, 0, context, 0);
  panel->PanelSetStringsCallback(num_items, num_per_page, item_text, context);
  panel->PanelRegisterIntVariable(*selection, 0);
  if (!PopupCompleteSetup(cb, context)) {
    PopupRollBack();
    return 0;
  }
  return 1;
}

// There is no button to answer it, so the caller has to remove it with PopupTurnOff or set a time
// with PopupRemoveMessageAfterTime.
char MWin::PopupNotice(const char* title, const char* text) { return PopupShow(title, text, 0, 0, 0, nullptr, nullptr); }

void MWin::PopupRemoveMessageAfterTime(double seconds) {
  // Stored as a point in time for PopupTick to compare. Zero or negative seconds cancel a pending
  // removal.
  popup.close_time = seconds > 0 ? eng_main_current_time.load() + seconds : 0;
}

// The window and each of its buttons are given the same alpha one by one; without a popup window
// nothing happens.
void MWin::PopupSetTransparency(float alpha) {
  if (!popup.window) return;
  popup.window->SetTransparency(alpha);
  int count = popup.window->GetNumButtons();
  for (int n = 0; n < count; n++) {
    MWinButton* b = popup.window->GetNthButton(n);
    if (b) b->SetTransparency(alpha);
  }
}

// Draws and shows one frame.
static void ShowFrame() { EngMiscRenderAndSwapBuffers(1, 0, 0); }

// Draws its frames directly, so the notice has been on screen by the time this returns and the
// caller can go on with long work.
char MWin::PopupNoticeShowItAndRemoveIt(const char* title, const char* text) {
  MWinEntry entry(this);
  if (PopupNotice(title, text)) {
    ShowFrame();
    ShowFrame();
    PopupTurnOff();
  }
  return 1;
}

// Shows a notice and blocks until it has gone again. A popup that is already on is closed first,
// without an answer to its callback.
char MWin::PopupNoticeForTime(const char* title, const char* text, double seconds, char fade) {
  MWinEntry entry(this);
  PopupTurnOff();
  if (!PopupNotice(title, text)) return 0;
  // Fading in and out takes 0.2 seconds together, so a shorter notice is shown without it.
  if (!fade || seconds <= 0.2) {
    ShowFrame();
    ShowFrame();
    EngMiscSleepWithHang(seconds);
  } else {
    desktop->SetDarkenOthers(0, desktop->GetDarkenAmount());
    // In over 0.1 s, held, out over 0.1 s.
    for (int direction = 1; direction >= -1; direction -= 2) {
      // The fades count towards the time asked for: a notice of 2 seconds is held for 1.8.
      if (direction == -1) EngMiscSleepWithHang(seconds - 0.2);
      double start = EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime();
      // (At most so many frames, whatever the clock does.)
      for (int frames = 0; frames < 600; frames++) {
        double t = (EngMainGetCurrentTimeWithoutUpdatingGlobalCurrentTime() - start) / 0.1;
        if (t > 1) break;
        // A clock that steps back would otherwise give a negative alpha.
        if (t < 0) t = 0;
        PopupSetTransparency(static_cast<float>(direction > 0 ? t : 1 - t));
        ShowFrame();
      }
      // The loop ends without drawing once t passes 1, so the fully opaque state needs a frame of
      // its own before the hold.
      if (direction > 0) {
        PopupSetTransparency(1);
        ShowFrame();
      }
    }
  }
  PopupTurnOff();
  if (eng_main_program) eng_main_program->EventDrivenLoopDoTimerActionOnNextTick();
  return 1;
}
