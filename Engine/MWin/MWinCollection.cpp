// A collection: its window lists, the window bookkeeping with the modal
// rules, event handling, background, viewport, tick and drawing.
#include "MWinCollection.h"

#include <cstring>

#include "EngDebug.h"
#include "EngDeviceHooks.h"
#include "EngFile.h"
#include "EngMenu.h"
#include "EngMisc.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinDesktop.h"
#include "MWinDraw.h"
#include "MWinGroup.h"
#include "MWinWindow.h"

// Holds the windows of one screen in a separate list per layout, and works on the current layout's
// list for lookup, activation, events and drawing. WindowsChanged is the hub: after a structural
// change it works out whether a modal window is shown and which window should be active. The event
// handlers then pass input to the active window, or choose a new one by cursor position. Because
// window calls can run callbacks that add or remove windows, several walks save the toolkit's
// structure serial first and stop once it differs.
static const MWinArea kFullScreen = {0, 0, 640, 480};

// A new collection is inactive, accepts input and follows the toolkit's layout. The overall area
// is preset to 640 by 480 but marked as not set, so it restricts no clicks until a setter fills
// it.
MWinCollection::MWinCollection(MWin* mw_in, const char* id_in, MWinDesktop* desktop_in)
    : active(0),
      background_file{},
      background_flags{},
      background_texture("MWinCollection - Background"),
      input_enabled(1),
      layout(0),
      layout_set(0),
      modal_shown(0),
      darken_under_modal(0),
      key_down_cb(nullptr),
      key_down_context(nullptr),
      mw(mw_in),
      desktop(desktop_in),
      id{},
      window_lists{},
      next(nullptr),
      prev(nullptr),
      viewport_on(0),
      viewport{},
      ratioed_viewport{},
      overall_area_set(0),
      overall_area(kFullScreen),
      auto_resize(1),
      active_before_popup(0),
      escape_window(nullptr) {
  DebugAssert(mw != nullptr, ENG_FUNC, "Internal Error (MWinCollection)");
  MWinCopyID(id, id_in);
  EngDeviceSetViewportStructToSize(&viewport, 0, 0, 640, 480);
  EngDeviceSetViewportStructToSize(&ratioed_viewport, 0, 0, 640, 480);
}

MWinCollection::~MWinCollection() {
  for (int l = MWIN_NUM_LAYOUTS - 1; l >= 0; l--) {
    MWinWindow* last = window_lists[l];
    while (last && last->GetNext()) last = last->GetNext();
    while (last) {
      // Read before the delete, because the link is stored in the window being freed.
      MWinWindow* p = last->GetPrev();
      delete last;
      last = p;
    }
    window_lists[l] = nullptr;
  }
  background_texture.Destroy();
}

// Walks every layout, not just the current one, because the windows of hidden layouts leave along
// with the collection.
void MWinCollection::PrepareForRemoval() {
  mw->PopupForget(this);
  for (int l = 0; l < MWIN_NUM_LAYOUTS; l++) {
    for (MWinWindow* w = window_lists[l]; w; w = w->GetNext()) w->PrepareForRemoval();
  }
  escape_window = nullptr;
}

char MWinCollection::StillOn() const { return mw->IsOn(); }

// ---- Layout -------------------------------------------------------------------------

int MWinCollection::GetScreenLayout() const {
  // A layout given to SetScreenLayout wins for good. Until then the collection follows the
  // toolkit's current layout, so the list in use can change without any call on this object.
  if (layout_set) return layout;
  return mw ? mw->GetCurrentLayout() : 0;
}

// The fallback to 0 means CurrentList always gets a valid index. WindowsChanged makes its own
// check instead and does nothing on a bad layout.
int MWinCollection::CheckedLayout() const {
  int l = GetScreenLayout();
  if (l < 0 || l >= MWIN_NUM_LAYOUTS) {
    DebugErrorAlt(ENG_FUNC, "Invalid screen layout %d", l);
    return 0;
  }
  return l;
}

MWinWindow** MWinCollection::CurrentList() { return &window_lists[CheckedLayout()]; }

MWinWindow* MWinCollection::GetFirstWindowOfLayout(int l) const {
  return (l >= 0 && l < MWIN_NUM_LAYOUTS) ? window_lists[l] : nullptr;
}

void MWinCollection::SetScreenLayout(int new_layout) {
  char was_active = active;
  // Must run before the layout changes: Deactivate walks the current list, so afterwards it would
  // reach the new layout's windows and leave the old ones active.
  if (was_active) Deactivate();
  layout = new_layout;
  layout_set = 1;
  if (was_active) Activate();
}

// Keeps at most one collection of the desktop active by deactivating the others first. Without a
// desktop only the flag is set. No window is activated here; callers that want one use
// ActivateWindowUnderMouse. CheckedLayout is called just for its error log.
void MWinCollection::Activate() {
  CheckedLayout();
  if (desktop) {
    for (MWinCollection* c = desktop->GetFirstCollection(); c; c = c->GetNext()) {
      if (c != this && c->IsActive()) c->Deactivate();
    }
  }
  active = 1;
}

void MWinCollection::Deactivate() {
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) w->Deactivate();
  active = 0;
}

void MWinCollection::CollectionSetAutoResizeFlag(char on) {
  auto_resize = on;
  MWinWindow* current = *CurrentList();
  for (int l = 0; l < MWIN_NUM_LAYOUTS; l++) {
    for (MWinWindow* w = window_lists[l]; w; w = w->GetNext()) {
      w->UpdateAutoResizeFlag();
      // Comparing list heads picks out the current layout. Windows of other layouts get the new
      // flag but no title bar update. Two empty lists would compare equal, but then this loop has
      // no windows to visit.
      if (window_lists[l] == current) w->UpdateTitleBar(0);
    }
  }
}

void MWinCollection::SetKeyDownCB(MWIN_COLLECTION_KEY_DOWN_CB cb, void* context) {
  key_down_cb = cb;
  key_down_context = context;
}

// ---- Windows ----------------------------------------------------------------------------

MWinWindow* MWinCollection::AddWindow(const char* window_id, const _MWinWindowCreateInfo* info) {
  MWinEntry entry(mw);
  if (GetWindowFromID(window_id, 0)) {
    DebugErrorAlt(ENG_FUNC, "Window with id [%s] already exists.", MWinDisplayID(window_id));
  }
  MWinWindow** list = CurrentList();
  for (MWinWindow* w = *list; w; w = w->GetNext()) w->Deactivate();
  WindowsChanged();
  MWinWindow* window = new MWinWindow(mw, window_id, this, info);
  if (!*list) {
    *list = window;
  } else {
    MWinWindow* last = *list;
    while (last->GetNext()) last = last->GetNext();
    // New windows go to the tail, so list order is the order of adding. Render and the hover test
    // both rely on it: within a pass, later windows are drawn over earlier ones.
    last->SetNext(window);
    window->SetPrev(last);
  }
  mw->StructureChanged();
  WindowsChanged();
  window->Activate();
  return window;
}

// Searches the current layout only, so a window that exists in another layout is not found. The
// report flag affects logging, not the result.
MWinWindow* MWinCollection::GetWindowFromID(const char* window_id, char report) {
  if (MWinIsIDEmpty(window_id)) {
    if (report) DebugErrorAlt(ENG_FUNC, "No Window ID");
    return nullptr;
  }
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
    if (MWinAreIDsTheSame(w->GetID(), window_id)) return w;
  }
  if (report) DebugErrorAlt(ENG_FUNC, "Window <%s> not found in collection <%s>", window_id, MWinDisplayID(id));
  return nullptr;
}

// Counts from 0, so n = 1 is the second window. A negative n or one past the end is logged and
// gives null.
MWinWindow* MWinCollection::GetNthWindow(int n) {
  int i = 0;
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext(), i++) {
    if (i == n) return w;
  }
  DebugErrorAlt(ENG_FUNC, "No %d'th window found.", n);
  return nullptr;
}

MWinWindow* MWinCollection::GetFirstWindow() { return *CurrentList(); }

MWinWindow* MWinCollection::FirstActiveWindow() {
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
    if (w->IsActive()) return w;
  }
  return nullptr;
}

MWinWindow* MWinCollection::GetActiveWindow() { return FirstActiveWindow(); }

int MWinCollection::GetNumWindows() {
  int n = 0;
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) n++;
  return n;
}

MWinButton* MWinCollection::GetButtonFromIDs(const char* window_id, const char* button_id, char report) {
  MWinWindow* w = GetWindowFromID(window_id, report);
  return w ? w->GetButtonFromID(button_id, report) : nullptr;
}

char MWinCollection::RemoveWindow(MWinWindow* window) {
  // The window must be in the current layout's list. For null or a window of another layout the
  // search runs off the end, and the call returns 0 with nothing changed.
  MWinWindow** list = CurrentList();
  MWinWindow* w = *list;
  while (w && w != window) w = w->GetNext();
  if (!window || !w) {
    DebugErrorAlt(ENG_FUNC, "Window <%s> not in collection <%s>", window ? MWinDisplayID(window->GetID()) : "(none)",
                  MWinDisplayID(id));
    return 0;
  }
  MWinEntry entry(mw);
  window->PrepareForRemoval();
  MWinWindow* p = window->GetPrev();
  MWinWindow* n = window->GetNext();
  if (p) {
    p->SetNext(n);
  } else {
    *list = n;
  }
  if (n) n->SetPrev(p);
  // With its links cleared, a removed window no longer leads back into the list, so a walk still
  // standing on it ends there.
  window->SetPrev(nullptr);
  window->SetNext(nullptr);
  mw->Release(window);
  WindowsChanged();
  return 1;
}

// Empties the current layout only, from the tail. The tail is looked up afresh each round, and the
// bookkeeping runs once at the end, not after each window.
void MWinCollection::RemoveAllWindows() {
  MWinEntry entry(mw);
  MWinWindow** list = CurrentList();
  while (*list) {
    MWinWindow* last = *list;
    while (last->GetNext()) last = last->GetNext();
    last->PrepareForRemoval();
    MWinWindow* p = last->GetPrev();
    if (p) {
      p->SetNext(nullptr);
    } else {
      *list = nullptr;
    }
    last->SetPrev(nullptr);
    mw->Release(last);
  }
  WindowsChanged();
}

void MWinCollection::WindowsChanged() {
  int l = GetScreenLayout();
  if (l < 0 || l >= MWIN_NUM_LAYOUTS) {
    DebugErrorAlt(ENG_FUNC, "Invalid screen layout %d", l);
    return;
  }
  MWinWindow* list = window_lists[l];
  // Recomputed from scratch, so hiding or removing the last modal window lifts the modal rules on
  // the next call.
  modal_shown = 0;
  for (MWinWindow* w = list; w; w = w->GetNext()) {
    w->UpdateTitleBar(0);
    if (w->IsModal() && w->IsShown()) modal_shown = 1;
    w->ButtonsChanged();
  }
  if (!modal_shown) {
    MWinWindow* a = FirstActiveWindow();
    // With no modal window shown, an active modal window must be a hidden one. It may not keep the
    // focus, so the cursor decides again, just as when nothing is active.
    if (!a || a->IsModal()) ActivateWindowUnderMouse();
    return;
  }
  char deactivated = 0;
  // Under a modal window no shown ordinary window may stay active. Example: A is ordinary and
  // active, B is modal and has just been shown. A is deactivated, and the next loop activates B as
  // the first shown modal window that is not yet active.
  for (MWinWindow* w = list; w; w = w->GetNext()) {
    if (w->IsActive() && w->IsShown() && !w->IsModal()) {
      w->Deactivate();
      deactivated = 1;
    }
  }
  if (deactivated || !FirstActiveWindow()) {
    for (MWinWindow* w = window_lists[l]; w; w = w->GetNext()) {
      if (w->IsModal() && w->IsShown() && !w->IsActive()) {
        w->Activate();
        break;
      }
    }
  }
}

// Reuses the hover logic of HandleMouseMove by switching its setting on for one call and then
// restoring it. With input disabled, that call returns at once and only the fallback below can
// activate a window.
void MWinCollection::ActivateWindowUnderMouse() {
  _MWinSettings* s = mw->GetSettings();
  char saved = s->activate_window_under_mouse;
  s->activate_window_under_mouse = 1;
  HandleMouseMove();
  s->activate_window_under_mouse = saved;
  // When hovering does not normally activate windows, a lone window in an active collection gets
  // the focus even with the cursor outside it, so keys have somewhere to go.
  if (!FirstActiveWindow() && !saved && active && GetNumWindows() == 1) {
    MWinWindow* only = GetFirstWindow();
    if (only) only->Activate();
  }
}

void MWinCollection::DeactivateButtonsOfFirstGroup(MWinWindow* window) {
  MWinGroup* g = window ? window->GetFirstGroup() : nullptr;
  if (!g) return;
  EngUInt32 serial = mw->GetStructureSerial();
  for (MWinButton* b = g->GetFirstButton(); b; b = b->GetNext()) {
    b->SetPressedFlag(0);
    if (b->IsActive()) b->Deactivate();
    // Deactivating a button may run a callback that changes the structure. The button or its
    // neighbours may then be gone, so the walk must not take another step.
    if (mw->GetStructureSerial() != serial) return;
  }
}

// ---- Areas and viewport --------------------------------------------------------------------

char MWinCollection::SetOverallAreaToSizeOfFirstWindow() { return SetOverallAreaToSizeOfNthWindow(0); }

// Copies the window's area as it is now; a later move or resize of the window does not update the
// copy. If there is no nth window, the earlier overall area stays in force.
char MWinCollection::SetOverallAreaToSizeOfNthWindow(int n) {
  MWinWindow* w = nullptr;
  int i = 0;
  for (MWinWindow* it = *CurrentList(); it; it = it->GetNext(), i++) {
    if (i == n) {
      w = it;
      break;
    }
  }
  if (!w) {
    DebugErrorAlt(ENG_FUNC, "No window.");
    return 0;
  }
  w->GetActualArea(&overall_area);
  overall_area_set = 1;
  return 1;
}

void MWinCollection::SetViewportRatioed(float x, float y, float w, float h, char below_menu_bar) {
  if (!eng_main_device) return;
  // The menu bar's height is taken off the top. With a bar of 20, y = 0 and h = 480 become y = 20
  // and h = 460, so the bottom edge stays at 480.
  if (below_menu_bar && EngMenuIsOn()) {
    float bar = EngMenuGetMenuBarHeight();
    y += bar;
    h -= bar;
  }
  // Tested after the bar was subtracted, so an area no taller than the bar is dropped and the
  // previous viewport stays.
  if (w < 1 || h < 1) return;
  int ix = static_cast<int>(x), iy = static_cast<int>(y), iw = static_cast<int>(w), ih = static_cast<int>(h);
  EngDeviceSetViewportStructToSize(&viewport, ix, iy, iw, ih);
  EngDeviceSetViewportStructToSizeRatioed(&ratioed_viewport, ix, iy, iw, ih);
  viewport_on = 1;
  // The same rectangle also limits input: HandleButtonPressed ignores presses outside it, and the
  // desktop uses it to find the collection under the cursor. It takes the float values, while the
  // viewports use them cut to integers.
  MWinSetArea(&overall_area, x, y, w, h);
  overall_area_set = 1;
}

void MWinCollection::SetViewportRatioed(const MWinArea* area, char below_menu_bar) {
  const MWinArea* a = area ? area : &kFullScreen;
  SetViewportRatioed(a->x, a->y, a->width, a->height, below_menu_bar);
}

// ---- Background and graphics --------------------------------------------------------------

char MWinCollection::SetBackgroundTextureFilename(const char* file, char flag1, char flag2, char flag3) {
  if (!file || !file[0]) {
    DestroyBgTexture();
    background_file[0] = 0;
    return 1;
  }
  // The buffer holds 256 bytes including the terminator, so 255 characters fit and 256 are
  // refused. The bounded count does not read past that size on an overlong name.
  if (strnlen(file, sizeof(background_file)) >= sizeof(background_file)) {
    DebugErrorAlt(ENG_FUNC, "Filename too long");
    DestroyBgTexture();
    background_file[0] = 0;
    return 0;
  }
  if (!EngFileExists(file, 0)) {
    DebugErrorAlt(ENG_FUNC, "File does not exist <%s>", file);
    DestroyBgTexture();
    background_file[0] = 0;
    return 0;
  }
  // Naming the current file again changes nothing: the texture is not reloaded, and the flags
  // passed with it are not stored.
  if (strcmp(file, background_file) == 0) return 1;
  EngSafeStrcpy(background_file, file, sizeof(background_file));
  background_flags[0] = flag1;
  background_flags[1] = flag2;
  background_flags[2] = flag3;
  // While the toolkit is off, only the name and flags are kept. CreateGraphicsObjects loads the
  // texture from them later.
  if (mw->IsOn()) return CreateBgTexture();
  return 1;
}

char MWinCollection::CreateBgTexture() {
  // Having no background counts as success, so callers that combine results do not report a
  // failure for it.
  if (!background_file[0]) return 1;
  if (!background_texture.LoadFromFileUsingExt(background_file, background_flags[0], background_flags[1],
                                               static_cast<_EngTextureFileExt>(mw->GetTextureLoadMode()))) {
    DebugErrorAlt(ENG_FUNC, "Could not load bg texture file <%s>", background_file);
    // Forgetting the name stops later calls from retrying a bad file. It also lets
    // SetBackgroundTextureFilename try the same name again instead of returning early as
    // unchanged.
    background_file[0] = 0;
    return 0;
  }
  background_texture.PositionRatioed(&kFullScreen);
  return 1;
}

void MWinCollection::DestroyBgTexture() { background_texture.Destroy(); }

char MWinCollection::CreateGraphicsObjects() {
  char ok = CreateBgTexture();
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
    // A failure is remembered but does not end the loop, so the remaining windows still get their
    // graphics.
    if (!w->CreateGraphicsObjects()) ok = 0;
  }
  return ok;
}

void MWinCollection::DestroyGraphicsObjects() {
  DestroyBgTexture();
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) w->DestroyGraphicsObjects();
}

void MWinCollection::ResolutionChanged() {
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) w->ResolutionChanged();
  WindowsChanged();
}

void MWinCollection::RenderTexture(EngTexture* texture, float x, float y, float w, float h) {
  MWinArea area = {x, y, w, h};
  MWinDrawTexture(texture, &area);
}

// ---- Events --------------------------------------------------------------------------------

char MWinCollection::HandleMouseMove() {
  if (!input_enabled) return 0;
  MWinWindow* was_active = FirstActiveWindow();
  EngUInt32 serial = mw->GetStructureSerial();
  // The extra bars of the active window get the move first. If they take it, neither the
  // activation rules nor the buttons see it.
  if (was_active && was_active->HandleExtraBarsMove()) return 1;
  // Hovering changes the active window only if the setting allows it and the active window is
  // neither holding the focus nor being dragged. Otherwise a drag across another window would lose
  // its target.
  if (mw->GetSettings()->activate_window_under_mouse &&
      !(was_active && (was_active->KeepFocusOnMouseMove() || was_active->IsDragging()))) {
    MWinWindow* chosen = nullptr;
    for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
      if (!w->IsShown() || (modal_shown && !w->IsModal())) continue;
      // The last match wins: with A before B in the list and the cursor over both, B is chosen. If
      // no window matches, the loop below deactivates all of them.
      if (w->IsMouseCursorInWindow()) chosen = w;
    }
    for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
      if (w != chosen && w->IsActive()) w->Deactivate();
    }
    if (chosen && !chosen->IsActive()) chosen->Activate();
    // Activation can run callbacks that change the structure, after which the window pointers held
    // here may be stale. The move then counts as handled.
    if (mw->GetStructureSerial() != serial) return 1;
  }
  MWinWindow* now = FirstActiveWindow();
  if (was_active && now != was_active) {
    DeactivateButtonsOfFirstGroup(was_active);
    if (mw->GetStructureSerial() != serial) return 1;
  }
  if (!modal_shown) return now ? now->HandleMouseMove() : 0;
  // While a modal window is shown, the move may reach modal windows only. An ordinary window that
  // is still active is deactivated below, and a modal one takes over.
  if (now && now->IsModal()) return now->HandleMouseMove();
  if (now) now->Deactivate();
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
    if (w->IsModal()) {
      w->Activate();
      if (mw->GetStructureSerial() != serial) return 1;
      return w->HandleMouseMove();
    }
  }
  return 0;
}

char MWinCollection::HandleButtonPressed(char button, char down, char flag) {
  if (!input_enabled || !*CurrentList()) return 0;
  if (overall_area_set && !mw->IsMouseViewportCursorInArea(&overall_area, nullptr)) return 0;
  MWinWindow* act = FirstActiveWindow();
  if (act) {
    // A press inside the active window goes straight to it, unless a modal window is shown and
    // this one is not modal.
    if (act->IsMouseCursorInWindow() && (!modal_shown || act->IsModal())) {
      return act->HandleButtonPressed(button, down, flag, 0);
    }
    // A press or release outside the window ends its drag and is used up by that, so it cannot
    // also activate another window.
    if (act->IsDragging()) {
      act->StopDragging();
      return 1;
    }
    EngUInt32 serial = mw->GetStructureSerial();
    DeactivateButtonsOfFirstGroup(act);
    if (mw->GetStructureSerial() != serial) return 0;
  }
  // Only pressing button 0 may move the focus. Releases and other buttons outside the active
  // window end here.
  if (button != 0 || down != 1) return 0;
  if (act && !act->IsModal()) act->Deactivate();
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
    if (!StillOn()) return 0;
    // The first match in list order wins here, whereas hovering takes the last. The press only
    // activates the window and is not passed on to its buttons.
    if (!w->IsMouseCursorInWindow() || !(w->IsModal() || !modal_shown)) continue;
    for (MWinWindow* o = *CurrentList(); o; o = o->GetNext()) {
      if (o != w && o->IsActive()) o->Deactivate();
    }
    w->Activate();
    return 1;
  }
  return 0;
}

char MWinCollection::HandleMouseButtonDoubleClicked(char button) {
  if (!input_enabled) return 0;
  MWinWindow* w = FirstActiveWindow();
  // A double click with no active window is reported as handled, unlike the wheel and key
  // handlers, which return 0 in that case.
  if (!w) return 1;
  return w->HandleMouseButtonDoubleClicked(button);
}

char MWinCollection::HandleMouseWheel(int delta) {
  if (!input_enabled || !*CurrentList()) return 0;
  MWinWindow* w = FirstActiveWindow();
  return w ? w->HandleMouseWheel(delta) : 0;
}

char MWinCollection::HandleKeyDown(int key) {
  if (!mw) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!input_enabled) return 0;
  if (key_down_cb) {
    MWinID saved;
    // Copied to the stack so the lookup after the callback does not depend on this object's own
    // id. Comparing the result with this also rejects a different collection added under the same
    // id.
    memcpy(saved, id, sizeof(saved));
    if (key_down_cb(key, key_down_context)) return 1;
    // The callback may have removed this collection.
    if (mw->GetCollectionFromID(saved, 0) != this) return 0;
  }
  if (key == MWIN_KEY_ESCAPE && escape_window) {
    MWinButton* escape = escape_window->GetEscapeButton();
    MWinWindow* act = FirstActiveWindow();
    MWinButton* act_button = act ? act->GetActiveButton() : nullptr;
    // Escape acts as a click on the escape button, even if its window is not the active one. While
    // text is being edited or the active button has its list open, the key goes on to the active
    // window instead.
    if (escape && escape->IsVisible() && !mw->IsTextBeingEdited() && !(act_button && act_button->IsListOpen())) {
      // Clears the held state, so code that polls the key table does not react to the same press
      // again.
      eng_key_down[MWIN_KEY_ESCAPE] = 0;
      escape_window->SendButtonCallCallbackMessage(escape, 1);
      return 1;
    }
  }
  if (!StillOn()) return 0;
  MWinWindow* w = FirstActiveWindow();
  return w ? w->HandleKeyDown(key) : 0;
}

char MWinCollection::HandleKeyDownUChar(unsigned char c) {
  if (!input_enabled || !StillOn()) return 0;
  MWinWindow* w = FirstActiveWindow();
  return w ? w->HandleKeyDownUChar(c) : 0;
}

char MWinCollection::HandleKeyUp(int key) {
  if (!input_enabled || !StillOn()) return 0;
  MWinWindow* w = FirstActiveWindow();
  return w ? w->HandleKeyUp(key) : 0;
}

char MWinCollection::Tick() {
  char any = 0;
  EngUInt32 serial = mw->GetStructureSerial();
  for (MWinWindow* w = *CurrentList(); w; w = w->GetNext()) {
    if (w->IsActive() && w->Tick()) any = 1;
    // The tick may have removed this window or its neighbours, so its next link is no longer
    // followed.
    if (mw->GetStructureSerial() != serial) break;
  }
  return any;
}

// Draws the background, then ordinary windows, then modal ones. With an empty list nothing is
// drawn, not even the background.
void MWinCollection::Render() {
  MWinWindow* list = *CurrentList();
  if (!eng_main_device || !list) return;
  MWinDrawObject("collection", id, -1);
  _EngDeviceViewport saved = {};
  char saved_full = 1;
  if (viewport_on) {
    saved_full = MWinDrawGetViewport(&saved);
    MWinDrawSetViewport(&ratioed_viewport);
  }
  if (background_texture.IsOk()) MWinDrawTexture(&background_texture, &kFullScreen);
  // Inactive windows are drawn in the first pass and active ones in the second, so the active
  // window ends up on top: with A active, the list A, B, C is drawn as B, C, A. The comparison
  // with a bool needs IsActive to return exactly 0 or 1.
  for (int pass = 0; pass < 2; pass++) {
    for (MWinWindow* w = list; w; w = w->GetNext()) {
      if (!w->IsModal() && w->IsShown() && w->IsActive() == (pass == 1)) w->Render();
    }
  }
  if (modal_shown) {
    // Darkening comes after the ordinary windows and before the modal ones, so only what lies
    // beneath is dimmed.
    if (darken_under_modal) MWinDrawDarken(0.5f);
    for (int pass = 0; pass < 2; pass++) {
      for (MWinWindow* w = list; w; w = w->GetNext()) {
        if (w->IsModal() && w->IsShown() && w->IsActive() == (pass == 1)) w->Render();
      }
    }
    if (darken_under_modal) MWinDrawDarken(0);
  }
  if (viewport_on) MWinDrawSetViewport(saved_full ? nullptr : &saved);
}
