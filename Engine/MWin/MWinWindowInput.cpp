// A window's groups and buttons, lookups, roles, input handling and keyboard
// navigation.
#include <cstring>
#include <vector>

#include "EngDebug.h"
#include "EngMain.h"
#include "EngWhichDevice.h"
#include "EngWindow.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinGroup.h"
#include "MWinWindow.h"

// ---- Groups ---------------------------------------------------------------------------

int MWinWindow::GetNumGroups() const {
  // Groups form a doubly linked list from first_group to last_group. No count is stored, so each
  // call walks the whole list.
  int n = 0;
  for (MWinGroup* g = first_group; g; g = g->GetNext()) n++;
  return n;
}

// Indexes start at 0 and follow list order. A negative n matches nothing, so it ends in the same
// error and null as an n past the end.
MWinGroup* MWinWindow::GetNthGroup(int n) {
  int i = 0;
  for (MWinGroup* g = first_group; g; g = g->GetNext(), i++) {
    if (i == n) return g;
  }
  DebugErrorAlt(ENG_FUNC, "Group %d not found.", n);
  return nullptr;
}

int MWinWindow::CreateNewGroup() {
  // The window must already have a group, and last_group must be the true tail. Appending behind a
  // group that has a successor would cut that successor out of the list.
  if (!last_group || last_group->GetNext()) {
    DebugStandardError(ENG_FUNC, 'IERR');
    return -1;
  }
  MWinGroup* g = new MWinGroup(mw, this);
  // Both links are set before last_group moves on, because the old tail is reached through
  // last_group.
  last_group->SetNext(g);
  g->SetPrev(last_group);
  last_group = g;
  mw->StructureChanged();
  // The new group is the tail, so its index is the count less one. A window that had one group
  // returns 1, which GetNthGroup accepts.
  return GetNumGroups() - 1;
}

// ---- Adding and removing buttons -------------------------------------------------------

char MWinWindow::PreAddButton(const char* button_id, MWinButtonType kind) {
  // The window-level add calls all put their button in the first group and fail with 'NSTP' when
  // there is none. To fill another group, call the same method on that group.
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return first_group->PreAddButton(button_id, kind);
}

MWinButton* MWinWindow::AddButton(const char* button_id, MWinButtonType kind, const char* texbut, const char* text,
                                  float x, float y, float w, float h) {
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return first_group->AddButton(button_id, kind, texbut, text, x, y, w, h);
}

MWinButton* MWinWindow::AddButton(const char* button_id, MWinButtonType kind, const char* texbut, const char* text,
                                  float x, float y, float w, float h, MWIN_BUTTON_CB cb, int a, int b) {
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return first_group->AddButton(button_id, kind, texbut, text, x, y, w, h, cb, a, b);
}

MWinButton* MWinWindow::AddButton(const char* button_id, MWinButtonType kind, const char* texbut, const char* text,
                                  float x, float y, float w, float h, MWIN_BUTTON_PLAIN_CB cb) {
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return first_group->AddButton(button_id, kind, texbut, text, x, y, w, h, cb);
}

MWinVertScrollbar* MWinWindow::AddVertScrollbar(const char* button_id, const char* texbut, const char* text, float x,
                                                float y, float w, float h) {
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return first_group->AddVertScrollbar(button_id, texbut, text, x, y, w, h);
}

MWinTabPanel* MWinWindow::AddTabPanel(const char* button_id, const char* texbut, float x, float y, float w,
                                      float h) {
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return first_group->AddTabPanel(button_id, texbut, x, y, w, h);
}

MWinButton* MWinWindow::CompleteAddButton(MWinButton* button) {
  // The button is handed to the first group, as in the AddButton overloads. Without a group the
  // call returns null and does nothing with the button.
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return first_group->CompleteAddButton(button);
}

char MWinWindow::RemoveButton(MWinButton* button) {
  // The button is removed through its own group, which need not be the first. A null button or one
  // without a group gives 0 with no error report.
  if (!button || !button->GetGroup()) return 0;
  return button->GetGroup()->RemoveButton(button);
}

char MWinWindow::RemoveAllButtonsAfterButton(MWinButton* button) {
  if (!button || !button->GetGroup()) return 0;
  return button->GetGroup()->RemoveAllButtonsAfterButton(button);
}

void MWinWindow::RemoveAllButtons() {
  MWinEntry entry(mw);
  // Every group is emptied first. The loop after it then drops the groups from the tail until only
  // the first is left, which the add calls need to work again.
  for (MWinGroup* g = first_group; g; g = g->GetNext()) g->RemoveAllButtons();
  while (last_group && last_group != first_group) {
    MWinGroup* g = last_group;
    last_group = g->GetPrev();
    // The group is cut off from both sides before PrepareForRemoval and Release, so a walk over
    // the window's list during those calls no longer meets it.
    last_group->SetNext(nullptr);
    g->SetPrev(nullptr);
    g->PrepareForRemoval();
    mw->Release(g);
  }
}

// ---- Lookups ------------------------------------------------------------------------------

int MWinWindow::GetNumButtons() const {
  int n = 0;
  for (MWinGroup* g = first_group; g; g = g->GetNext()) n += g->GetNumButtons();
  return n;
}

// The index runs on across groups in list order. With groups of 3 and 2 buttons, n = 3 is the
// first button of the second group and n = 5 is reported as not found.
MWinButton* MWinWindow::GetNthButton(int n) {
  int i = 0;
  for (MWinGroup* g = first_group; g; g = g->GetNext()) {
    for (MWinButton* b = g->GetFirstButton(); b; b = b->GetNext(), i++) {
      if (i == n) return b;
    }
  }
  DebugErrorAlt(ENG_FUNC, "Button %d not found.", n);
  return nullptr;
}

// Only the first group is asked, so an empty first group gives null even if later groups have
// buttons. GetNthButton(0) does move on to them.
MWinButton* MWinWindow::GetFirstButton() {
  if (!first_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return first_group->GetFirstButton();
}

MWinButton* MWinWindow::GetLastButton() {
  if (!last_group) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return last_group->GetLastButton();
}

// The next (or previous) button of the window: in the button's group, else
// the first (last) button of the following (preceding) groups.
static MWinButton* NeighbourInWindow(const char* func, MWinButton* button, char backwards) {
  // The caller passes its own ENG_FUNC as func, so an error is reported under the public method
  // and not under this helper.
  if (!button) {
    DebugStandardError(func, 'BAPA');
    return nullptr;
  }
  if (!button->GetGroup()) {
    DebugStandardError(func, 'IERR');
    return nullptr;
  }
  MWinButton* n = backwards ? button->GetPrev() : button->GetNext();
  if (n) return n;
  MWinGroup* g = button->GetGroup();
  // Groups without buttons are passed over. The search stops at the end of the list and returns
  // null with no error. It doesn't wrap round, unlike StepButton, which serves the Tab key.
  for (g = backwards ? g->GetPrev() : g->GetNext(); g; g = backwards ? g->GetPrev() : g->GetNext()) {
    n = backwards ? g->GetLastButton() : g->GetFirstButton();
    if (n) return n;
  }
  return nullptr;
}

MWinButton* MWinWindow::GetNextButton(MWinButton* button) { return NeighbourInWindow(ENG_FUNC, button, 0); }

MWinButton* MWinWindow::GetPrevButton(MWinButton* button) { return NeighbourInWindow(ENG_FUNC, button, 1); }

MWinButton* MWinWindow::GetButtonFromID(const char* button_id, char report) {
  if (MWinIsIDEmpty(button_id)) {
    if (report) DebugErrorAlt(ENG_FUNC, "No Button ID");
    return nullptr;
  }
  // The role buttons are compared before the groups are walked, so they are found even if no group
  // lists them. If a role button and a group button share an ID, the role button wins.
  MWinButton* roles[] = {hide_button, extra_button, escape_button};
  for (MWinButton* b : roles) {
    if (b && MWinAreIDsTheSame(b->GetID(), button_id)) return b;
  }
  for (MWinGroup* g = first_group; g; g = g->GetNext()) {
    for (MWinButton* b = g->GetFirstButton(); b; b = b->GetNext()) {
      if (MWinAreIDsTheSame(b->GetID(), button_id)) return b;
    }
  }
  // With report at 0 a missing button is a normal answer, so callers can use the lookup to test
  // whether an ID exists.
  if (report) {
    DebugErrorAlt(ENG_FUNC, "Button <%s> not found in window <%s> of collection <%s>", button_id, MWinDisplayID(id),
                  collection ? MWinDisplayID(collection->GetID()) : "(none)");
  }
  return nullptr;
}

MWinButton* MWinWindow::SetButtonCallback(const char* button_id, MWIN_BUTTON_CB cb, int a, int b) {
  MWinButton* button = GetButtonFromID(button_id, 1);
  if (!button) return nullptr;
  button->SetCallback(cb, a, b, 0);
  return button;
}

// ---- Controller and roles ----------------------------------------------------------------------

void MWinWindow::SetController(MWinCollectionController* c) {
  controller = c;
  // The flag is set even when c is null. GetController hands out the stored pointer only while the
  // flag is on.
  use_controller = 1;
}

MWinCollectionController* MWinWindow::GetController(char must) {
  MWinCollectionController* c = use_controller ? controller : nullptr;
  // A missing controller is only reported here. The function can still return null, so callers
  // that pass must = 1 have to be ready for that.
  if (must) DebugAssert(c != nullptr, ENG_FUNC, "No controller");
  return c;
}

void MWinWindow::SetEscapeButton(MWinButton* button) {
  escape_button = button;
  // The collection is told each time, also when the button is null, that this window is the one to
  // ask about Escape.
  if (collection) collection->SetEscapeWindow(this);
}

void MWinWindow::SetDefaultButton(MWinButton* button) { default_button = button; }

// Clears each role the button holds. One button can have several roles, so the tests are
// independent and not an else chain. The role pointers are followed without any further check in
// GetButtonFromID and HandleKeyDown, so a button has to be forgotten before it is destroyed.
void MWinWindow::ForgetButton(MWinButton* button) {
  if (!button) return;
  if (escape_button == button) escape_button = nullptr;
  if (default_button == button) default_button = nullptr;
  if (hide_button == button) hide_button = nullptr;
  if (extra_button == button) extra_button = nullptr;
}

void MWinWindow::SetEmptyPressCB(MWIN_WINDOW_EMPTY_PRESS_CB cb, void* context) {
  empty_press_cb = cb;
  empty_press_context = context;
}

void MWinWindow::ButtonsChanged() {
  // Button bouncing, which this program never switches on, would restart
  // here.
}

// Doesn't run the callback itself but queues a message that names the button by its collection,
// window and button IDs. The button must belong to this window, and the window to a collection,
// since all three IDs are needed.
char MWinWindow::SendButtonCallCallbackMessage(MWinButton* button, char report) {
  if (!button || button->GetWindow() != this || !collection) {
    DebugErrorAlt(ENG_FUNC, "Invalid button");
    return 0;
  }
  if (!button->IsVisible()) {
    if (report) DebugErrorAlt(ENG_FUNC, "Button [%s] is not shown.", MWinDisplayID(button->GetID()));
    return 0;
  }
  // A disabled button is refused silently, whatever report says. Only a hidden one is reported on
  // request.
  if (!button->IsEnabled()) return 0;
  return mw->AddMessageToQueue(collection->GetID(), id, button->GetID(), MWIN_MESSAGE_CALL_CALLBACK);
}

// ---- Activity ------------------------------------------------------------------------------------

void MWinWindow::Activate() {
  active = 1;
  // Runs the hover logic once, so that a button already under the pointer becomes active without
  // waiting for the mouse to move.
  HandleMouseMove();
}

MWinButton* MWinWindow::GetActiveButton() {
  if (!shown || !first_group || !last_group || !last_group->GetLastButton()) return nullptr;
  // Walks from the last button of the last group back to the first, the same order as the hit
  // tests in HandleMouseMove and HandleButtonPressed. If several buttons were active, the latest
  // one would be returned.
  for (MWinGroup* g = last_group; g; g = g->GetPrev()) {
    if (!g->IsCreated()) {
      DebugErrorAlt(ENG_FUNC, "Group not created ok.");
      return nullptr;
    }
    // The neighbour's link back must agree with the link just followed. A mismatch means a damaged
    // list, so the walk gives up with null instead of following the pointers further. Buttons are
    // checked the same way below.
    if (g->GetPrev() && g->GetPrev()->GetNext() != g) {
      DebugErrorAlt(ENG_FUNC, "Group pointers not ok.");
      return nullptr;
    }
    // Buttons of a hidden group can't be the active one, even if their own active flag is still
    // set.
    if (!g->IsShown()) continue;
    for (MWinButton* b = g->GetLastButton(); b; b = b->GetPrev()) {
      if (!b->AreWeStillCreatedOk()) {
        DebugErrorAlt(ENG_FUNC, "Button not created ok.");
        return nullptr;
      }
      if (b->GetPrev() && b->GetPrev()->GetNext() != b) {
        DebugErrorAlt(ENG_FUNC, "Button pointers not ok.");
        return nullptr;
      }
      if (b->IsActive()) return b;
    }
  }
  return nullptr;
}

char MWinWindow::KeepFocusOnMouseMove() {
  MWinButton* b = GetActiveButton();
  return b ? b->KeepFocusOnMouseMove() : 0;
}

char MWinWindow::IsMouseCursorInWindow() {
  MWinArea area = actual_area;
  // actual_area doesn't include the title bar, which sits above it, so the area is extended
  // upwards. With y 100, height 200 and a bar of 20, the area tested starts at 80 and is 220 high.
  if (HasTitleBar()) {
    float th = GetTitleBarHeight();
    area.y -= th;
    area.height += th;
  }
  return mw->IsMouseViewportCursorInArea(&area, nullptr);
}

// Copies the IDs out so that StillHere can look the window up again after a call that may remove
// it. Both buffers must hold MWIN_ID_SIZE bytes.
void MWinWindow::SaveIDs(char* collection_id, char* window_id) const {
  // Without a collection only the terminator is copied, as the literal is one byte long and a
  // full-size copy would read past it.
  memcpy(collection_id, collection ? collection->GetID() : "", collection ? MWIN_ID_SIZE : 1);
  memcpy(window_id, id, MWIN_ID_SIZE);
}

char MWinWindow::StillHere(const char* collection_id, const char* window_id) const {
  // The result must be this very window. A different window that has since been given the same IDs
  // doesn't count.
  return (mw->IsOn() && mw->GetWindowFromIDs(collection_id, window_id, 0) == this) ? 1 : 0;
}

// Moves the given shown buttons as one block so that the centre of their
// design areas meets (cx, cy) on the chosen axes.
static void CentreButtons(MWinButton** list, int count, char horizontally, char vertically, float cx, float cy) {
  float left = 0, top = 0, right = 0, bottom = 0;
  int n = 0;
  for (int i = 0; i < count; i++) {
    if (!list[i]->IsVisible()) continue;
    const MWinArea* a = list[i]->GetOrigArea();
    // The n == 0 tests let the first visible button set all four bounds. Otherwise the starting
    // zeros would count as an edge and pull the block's centre towards the origin.
    if (n == 0 || a->x < left) left = a->x;
    if (n == 0 || a->y < top) top = a->y;
    if (n == 0 || a->x + a->width > right) right = a->x + a->width;
    if (n == 0 || a->y + a->height > bottom) bottom = a->y + a->height;
    n++;
  }
  if (n == 0) return;
  // Every button gets the same shift, so the gaps between them stay. Buttons spanning 10 to 60 and
  // 70 to 110 have their centre at 60; with cx at 200 each one moves by 140.
  float dx = horizontally ? cx - (left + right) * 0.5f : 0;
  float dy = vertically ? cy - (top + bottom) * 0.5f : 0;
  for (int i = 0; i < count; i++) {
    if (!list[i]->IsVisible()) continue;
    const MWinArea* a = list[i]->GetOrigArea();
    list[i]->SetOrigPos(a->x + dx, a->y + dy, a->width, a->height);
  }
}

// The array must end with a null pointer, which is how the buttons are counted. Hidden entries are
// allowed but are neither measured nor moved.
char MWinWindow::CenterGroupOfButtons(MWinButton** buttons, char horizontally, char vertically) {
  if (!buttons) {
    DebugErrorAlt(ENG_FUNC, "No buttons");
    return 0;
  }
  int count = 0;
  while (buttons[count]) count++;
  // Button positions are relative to the window; the vertical centre is the
  // whole window's, title bar included.
  float th = HasTitleBar() ? GetTitleBarHeight() : 0;
  // Half the bar height is taken off because the bar lies above the button origin. With a design
  // height of 200 and a bar of 20 the whole window runs from -20 to 200, so its centre is at 90.
  CentreButtons(buttons, count, horizontally, vertically, design_area.width * 0.5f,
                design_area.height * 0.5f - th * 0.5f);
  return 1;
}

void MWinWindow::CenterAllShownButtons(char horizontally, char vertically) {
  int count = 0;
  for (MWinGroup* g = first_group; g; g = g->GetNext()) {
    // This pass and the one that fills the list must choose the same groups, because count is
    // later used as the length of the list.
    if (g->IsShown()) count += g->GetNumButtons();
  }
  if (count == 0) return;
  std::vector<MWinButton*> list;
  list.reserve(static_cast<size_t>(count));
  for (MWinGroup* g = first_group; g; g = g->GetNext()) {
    if (!g->IsShown()) continue;
    for (MWinButton* b = g->GetFirstButton(); b; b = b->GetNext()) list.push_back(b);
  }
  // The target is the middle of the design area alone. Unlike CenterGroupOfButtons, nothing is
  // taken off for a title bar.
  CentreButtons(list.data(), count, horizontally, vertically, design_area.width * 0.5f, design_area.height * 0.5f);
}

// Takes over the other window's look, areas, flags and ID. Groups, buttons, button roles,
// callbacks and the collection stay this window's own. Afterwards both windows have the same ID,
// so a lookup by ID can't tell them apart within one collection.
char MWinWindow::CopyFromOtherWindow(const MWinWindow* other, char) {
  if (!other) {
    DebugErrorAlt(ENG_FUNC, "No window.");
    return 0;
  }
  type = other->type;
  active = other->active;
  shown = other->shown;
  title_token_num = other->title_token_num;
  title_texbut_num = other->title_texbut_num;
  hide_texbut_num = other->hide_texbut_num;
  extra_texbut_num = other->extra_texbut_num;
  back_texbut_num = other->back_texbut_num;
  title_font_num = other->title_font_num;
  title_text_colour = other->title_text_colour;
  title_text_scale_x = other->title_text_scale_x;
  title_text_scale_y = other->title_text_scale_y;
  title_text_align = other->title_text_align;
  colour_set = other->colour_set;
  colour = other->colour;
  create_info = other->create_info;
  design_area = other->design_area;
  actual_area = other->actual_area;
  title_bar_area = other->title_bar_area;
  title_text_area = other->title_text_area;
  client_area = other->client_area;
  auto_resize = other->auto_resize;
  memcpy(id, other->id, sizeof(id));
  extra_width = other->extra_width;
  extra_height = other->extra_height;
  extra_size_on = other->extra_size_on;
  use_margins_for_cropping = other->use_margins_for_cropping;
  // The buttons' actual areas depend on the window areas just replaced, so they are worked out
  // again before anything hit-tests them.
  UpdateButtonsActualAreas();
  return 1;
}

// ---- Extra-size scrollbars ----------------------------------------------------------------------

char MWinWindow::HandleExtraBarsMove() {
  if (!extra_size_on) return 0;
  char any = 0;
  float mouse[2] = {mw->GetViewportMouseX(), mw->GetViewportMouseY()};
  float extras[2] = {extra_width, extra_height};
  for (int axis = 0; axis < 2; axis++) {
    _MWinWindowScrollbar* s = &scrollbars[axis];
    if (!s->dragging) continue;
    // The pointer's travel is scaled from track length to scroll length. With 300 extra units and
    // a track range of 100, dragging 20 along the track moves the position by 60. The test avoids
    // a division by zero when the thumb has no room to move.
    if (s->track_range > 0)
      s->pos = s->drag_start_pos + extras[axis] * (mouse[axis] - s->drag_start_mouse) / s->track_range;
    UpdateExtraPos(axis, 1);
    any = 1;
  }
  return any;
}

// Returns 1 when a scrollbar used the event, which stops HandleButtonPressed from passing it on.
// Only button 0 works the bars.
char MWinWindow::HandleExtraBarsPress(char button, char down) {
  if (!extra_size_on || button != 0) return 0;
  float mouse[2] = {mw->GetViewportMouseX(), mw->GetViewportMouseY()};
  float extras[2] = {extra_width, extra_height};
  float visible[2] = {actual_area.width, actual_area.height};
  // The bar and thumb areas are stored relative to the window, so the hit tests add the window's
  // position.
  MWinArea offset = {actual_area.x, actual_area.y, 0, 0};
  for (int axis = 0; axis < 2; axis++) {
    _MWinWindowScrollbar* s = &scrollbars[axis];
    if (extras[axis] <= 0) continue;
    if (down) {
      // The thumb is tested before the bar, so that a press on the thumb starts a drag and isn't
      // taken for a page step.
      if (mw->IsMouseViewportCursorInArea(&s->thumb, &offset)) {
        s->dragging = 1;
        s->drag_start_pos = s->pos;
        s->drag_start_mouse = mouse[axis];
        return 1;
      }
      if (mw->IsMouseViewportCursorInArea(&s->bar, &offset)) {
        float thumb_start = (axis ? s->thumb.y + actual_area.y : s->thumb.x + actual_area.x);
        // A press on the bar only records a direction: back if it is before the thumb's start,
        // forward otherwise. The scrolling happens on release.
        s->page_dir = mouse[axis] < thumb_start ? -1 : 1;
        return 1;
      }
    } else {
      if (s->dragging) {
        s->dragging = 0;
        return 1;
      }
      if (s->page_dir) {
        // One page is the visible size on that axis. The step is applied wherever the pointer is
        // by now, and page_dir is cleared so that the next release doesn't scroll again.
        s->pos += s->page_dir * visible[axis];
        s->page_dir = 0;
        UpdateExtraPos(axis, 1);
        return 1;
      }
    }
  }
  return 0;
}

// ---- Input -------------------------------------------------------------------------------------

char MWinWindow::HandleMouseMove() {
  if (!mw) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!shown) return 0;
  MWinLayoutSettings* ls = GetScreenLayout();
  if (!ls) return 0;
  if (dragging) {
    // The new position is the window's start position plus the pointer's travel since the press,
    // so rounding or clamping in earlier moves doesn't add up.
    float nx = mw->GetViewportMouseX() - drag_start_mouse_x + drag_start_x;
    float ny = mw->GetViewportMouseY() - drag_start_mouse_y + drag_start_y;
    // The far edges are clamped before the near ones, so 0 wins when the window doesn't fit. A
    // window 200 wide can move to x = 440 at most.
    if (nx + actual_area.width > 640) nx = 640 - actual_area.width;
    if (ny + actual_area.height > 480) ny = 480 - actual_area.height;
    if (nx < 0) nx = 0;
    if (ny < 0) ny = 0;
    if (HasTitleBar()) {
      float th = GetTitleBarHeight();
      if (ny < th) ny = th;
    }
    // Tested again because the near-edge and title bar limits can push the far edge out. With a
    // height of 470 and a bar of 20, y is first held to 10 and then raised to 20, which ends at
    // 490. The window then stays where it was.
    if (nx >= 0 && ny >= 0 && nx + actual_area.width <= 640 && ny + actual_area.height <= 480) {
      actual_area.x = nx;
      actual_area.y = ny;
      UpdateButtonsActualAreas();
      UpdateTitleBar(0);
    }
    return 1;
  }
  MWinButton* active_button = GetActiveButton();
  // An active button that holds the focus, for example during a drag of its own, gets the move
  // even when the pointer is outside it, and no other button is hovered.
  if (active_button && active_button->ShouldKeepFocusOnMouseMove() && active_button->KeepFocusOnMouseMove()) {
    active_button->HandleMouseMove();
    return 1;
  }
  // Activate and Deactivate may lead to buttons being added or removed. A changed serial means
  // that the pointers held by these loops may be stale, so the function leaves at once.
  EngUInt32 serial = mw->GetStructureSerial();
  MWinButton* title_buttons[] = {hide_button, extra_button};
  for (MWinButton* b : title_buttons) {
    if (!b || !b->IsVisible() || !b->IsEnabled()) continue;
    if (mw->IsMouseViewportCursorInArea(b->GetActualArea(), nullptr)) {
      if (!b->IsActive()) b->Activate();
    } else if (b->IsActive()) {
      b->Deactivate();
    }
    if (mw->GetStructureSerial() != serial) return 1;
  }
  MWinButton* under = nullptr;
  char newly = 0;
  for (MWinGroup* g = last_group; g; g = g->GetPrev()) {
    if (!g->IsShown()) continue;
    for (MWinButton* b = g->GetLastButton(); b; b = b->GetPrev()) {
      // The walk runs from last to first, and the first visible button hit becomes the only
      // hovered one. Any other active button, also one that overlaps it, is deactivated as the
      // walk goes on.
      if (!under && b->IsVisible() && mw->IsMouseViewportCursorInArea(b->GetActualArea(), nullptr)) {
        under = b;
        if (!b->IsActive()) {
          b->Activate();
          newly = 1;
          // The highlight sound is limited to enabled tab stops that have just become active, so
          // it isn't repeated while the pointer moves about inside one button.
          if (IS_DESKTOP() && b->IsEnabled() && b->IsATabStop()) mw->PlaySound(MWIN_SOUND_HIGHLIGHT);
        }
      } else if (b->IsActive()) {
        b->Deactivate();
      }
      if (mw->GetStructureSerial() != serial) return 1;
      // A press doesn't outlast the hover: once the pointer has left a button, its pressed flag is
      // cleared.
      if (!b->IsActive()) b->SetPressedFlag(0);
    }
  }
  // A button that has just become active isn't also sent this move. It gets its first
  // HandleMouseMove on the next one.
  if (newly) return 0;
  active_button = GetActiveButton();
  if (!active_button) return 0;
  if (active_button->ShouldHandleMouseMove()) active_button->HandleMouseMove();
  return 1;
}

char MWinWindow::HandleTitleButtonRelease(MWinButton* button) {
  MWinID collection_id, window_id;
  // The IDs are saved first because the controller's callback below may remove this window, after
  // which its own fields can't be used for the check.
  SaveIDs(collection_id, window_id);
  MWinDesktop* desktop = mw->GetDesktop();
  char acknowledged = 0;
  MWIN_BUTTON_PLAIN_CB_2 cb = button == hide_button ? hide_cb : extra_cb;
  void* context = button == hide_button ? hide_context : extra_context;
  // A callback set on the window goes before the controller. It is stored on the button and run
  // through the message queue, while the controller is called directly from here.
  if (cb) {
    button->SetPlainCallbackDirect(cb, context);
    SendButtonCallCallbackMessage(button, 1);
    acknowledged = 1;
  } else if (MWinCollectionController* c = GetController(0)) {
    MWinButtonCallbackInfo info;
    button->FillCallbackInfo(&info);
    acknowledged = c->ButtonsCallback(button, &info);
  }
  // The click sounds only if the event was acknowledged, the window can still be found and the
  // desktop is the same as before the callback.
  if (mw->IsOn() && mw->GetWindowFromIDs(collection_id, window_id, 0) && acknowledged && mw->GetDesktop() == desktop) {
    mw->PlaySound(MWIN_SOUND_CLICK);
  }
  return 1;
}

// Offers the event in a fixed order: a window drag in progress, the scrollbars, the title buttons,
// the active button, then the buttons under the pointer. Only a press that none of them takes can
// start a window drag or reach empty_press_cb.
char MWinWindow::HandleButtonPressed(char button, char down, char flag, char) {
  if (!mw) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  if (!shown) return 0;
  if (dragging) {
    // While the window is dragged every button event is swallowed. The release of button 0 ends
    // the drag.
    if (button == 0 && !down) dragging = 0;
    return 1;
  }
  if (HandleExtraBarsPress(button, down)) return 1;
  if (!constructed || !collection) return 0;

  MWinButton* title_button = nullptr;
  if (hide_button && hide_button->IsVisible() &&
      mw->IsMouseViewportCursorInArea(hide_button->GetActualArea(), nullptr)) {
    title_button = hide_button;
  } else if (extra_button && extra_button->IsVisible() &&
             mw->IsMouseViewportCursorInArea(extra_button->GetActualArea(), nullptr)) {
    title_button = extra_button;
  }
  if (title_button) {
    // Title buttons act on release, and only if still active and enabled. Other events over them
    // are swallowed too, so that they don't reach a button underneath or start a drag.
    if (button == 0 && !down && title_button->IsActive() && title_button->IsEnabled()) {
      HandleTitleButtonRelease(title_button);
    }
    return 1;
  }

  MWinButton* active_button = GetActiveButton();
  // A release belongs to the active button, with no hit test of its own here, and goes no further
  // even if that button declines it.
  if (!down && active_button) {
    if (!active_button->ShouldHandleMouseButtonPressed(button, down, flag)) return 0;
    return active_button->HandleMouseButtonPressed(button, down, flag);
  }
  if (active_button && active_button->ShouldKeepFocusOnMouseMove() && active_button->KeepFocusOnMouseMove()) {
    return active_button->HandleMouseButtonPressed(button, down, flag);
  }

  MWinID collection_id, window_id;
  SaveIDs(collection_id, window_id);
  EngUInt32 serial = mw->GetStructureSerial();
  for (MWinGroup* g = last_group; g; g = g->GetPrev()) {
    if (!g->IsShown()) continue;
    for (MWinButton* b = g->GetLastButton(); b; b = b->GetPrev()) {
      // StopEditing further down can have side effects that remove the window, so its presence is
      // confirmed by ID before each button is used.
      if (!StillHere(collection_id, window_id)) return 0;
      if (b->IsVisible() && mw->IsMouseViewportCursorInArea(b->GetActualArea(), nullptr)) {
        if (!b->ShouldHandleMouseButtonPressed(button, down, flag)) return 0;
        return b->HandleMouseButtonPressed(button, down, flag);
      }
      // A press that misses a button being edited ends the editing. This happens as the walk
      // passes that button, before the press reaches one further down.
      if (b->IsEditing()) {
        b->StopEditing();
        if (mw->GetStructureSerial() != serial || !StillHere(collection_id, window_id)) return 0;
      }
    }
  }
  if (button != 0 || !down) return 0;
  MWinArea title_text = title_text_area;
  title_text.x += actual_area.x;
  title_text.y += actual_area.y;
  // Mode 2 lets the window be dragged from any spot that no button took. Mode 1 needs a title bar
  // and a press on its title text.
  if (create_info.drag_mode == 2 ||
      (create_info.drag_mode == 1 && HasTitleBar() && mw->IsMouseViewportCursorInArea(&title_text, nullptr))) {
    dragging = 1;
    // Both the pointer and the window position are kept, because HandleMouseMove works out each
    // new position from this starting pair.
    drag_start_mouse_x = mw->GetViewportMouseX();
    drag_start_mouse_y = mw->GetViewportMouseY();
    drag_start_x = actual_area.x;
    drag_start_y = actual_area.y;
    return 1;
  }
  if (empty_press_cb) return empty_press_cb(this, empty_press_context) ? 1 : 0;
  return 0;
}

void MWinWindow::HandleMouseButtonPressCanceled() {
  MWinButton* b = GetActiveButton();
  if (b) b->HandleMouseButtonPressCanceled();
  scrollbars[0].dragging = scrollbars[1].dragging = 0;
}

char MWinWindow::HandleMouseButtonDoubleClicked(char button) {
  if (!shown) return 0;
  MWinButton* b = GetActiveButton();
  if (!b || !b->ShouldHandleMouseButtonDoubleClicked(button)) return 0;
  return b->HandleMouseButtonDoubleClicked(button);
}

char MWinWindow::HandleMouseWheel(int delta) {
  if (!shown) return 0;
  MWinButton* b = GetActiveButton();
  // An active button blocks the window's own scrolling even when it has no use for the wheel.
  if (b) return b->ShouldHandleMouseWheel() ? b->HandleMouseWheel(delta) : 0;
  if (extra_size_on && !scrollbars[0].dragging && !scrollbars[1].dragging && extra_height > 0) {
    // Each unit of delta moves 2 percent of the extra height, against the sign of delta. With 200
    // extra units, a delta of 1 moves the position by -4.
    scrollbars[1].pos += -static_cast<float>(delta) * extra_height * 0.02f;
    UpdateExtraPos(1, 1);
    return 1;
  }
  return 0;
}

char MWinWindow::HandleKeyDownUChar(unsigned char c) {
  if (!shown || !mw->IsOn()) return 0;
  MWinButton* b = GetActiveButton();
  return (b && b->ShouldHandleKeyDownUChar()) ? b->HandleKeyDownUChar(c) : 0;
}

char MWinWindow::HandleKeyUp(int key) {
  if (!shown || !mw->IsOn()) return 0;
  MWinButton* b = GetActiveButton();
  return (b && b->ShouldHandleKeyUp()) ? b->HandleKeyUp(key) : 0;
}

// Escape and Return are tried on the role buttons first and Tab moves the focus. What is left goes
// to the active button, and then to key_down_cb if the button didn't use it.
char MWinWindow::HandleKeyDown(int key) {
  if (!shown || eng_key_down[MWIN_KEY_COMMAND] >= 2) return 0;
  MWinButton* active_button = GetActiveButton();
  char list_open = (active_button && active_button->IsListOpen()) ? 1 : 0;
  if (key == MWIN_KEY_ESCAPE) {
    // The escape button has priority, and the hide button answers only if the first can't. While
    // text is edited or a list is open neither does, and Escape goes on to the active button
    // below.
    MWinButton* candidates[] = {escape_button, hide_button};
    for (MWinButton* b : candidates) {
      if (!b || !b->IsVisible() || !b->IsEnabled() || mw->IsTextBeingEdited() || list_open) continue;
      // The key's entry is cleared so that code reading eng_key_down later doesn't see the same
      // press again.
      eng_key_down[MWIN_KEY_ESCAPE] = 0;
      // The hide button answers Escape as it answers a click.
      if (b == hide_button && hide_cb) b->SetPlainCallbackDirect(hide_cb, hide_context);
      SendButtonCallCallbackMessage(b, 1);
      return 1;
    }
  }
  if (key == MWIN_KEY_RETURN && default_button && default_button->IsVisible() && default_button->IsEnabled() &&
      !mw->IsTextBeingEdited() && !list_open) {
    eng_key_down[MWIN_KEY_RETURN] = 0;
    SendButtonCallCallbackMessage(default_button, 1);
    return 1;
  }
  if (key == MWIN_KEY_TAB) return TabToNextButton(eng_key_down[MWIN_KEY_SHIFT] >= 2 ? 1 : 0);
  if (!mw->IsOn()) return 0;
  if (active_button && active_button->ShouldHandleKeyDown()) {
    MWinID collection_id, window_id;
    SaveIDs(collection_id, window_id);
    if (active_button->HandleKeyDown(key)) return 1;
    // The key may have removed the window.
    if (!collection || !StillHere(collection_id, window_id)) return 0;
  }
  if (key_down_cb) return key_down_cb(key, this) ? 1 : 0;
  return 0;
}

// ---- Keyboard navigation ------------------------------------------------------------------------

// The button after (or before) `b` in the whole window, wrapping from the
// last group to the first (or the other way); null when the window has no
// buttons.
static MWinButton* StepButton(MWinWindow* w, MWinButton* b, char backwards) {
  if (!backwards && b->GetNext()) return b->GetNext();
  if (backwards && b->GetPrev()) return b->GetPrev();
  MWinGroup* g = b->GetGroup();
  int groups = w->GetNumGroups();
  // The loop allows one step more than there are groups, so it can come back round to the starting
  // group. A button alone in the window is therefore its own successor.
  for (int i = 0; i <= groups && g; i++) {
    g = backwards ? g->GetPrev() : g->GetNext();
    if (!g) g = backwards ? w->GetLastGroup() : w->GetFirstGroup();
    MWinButton* found = backwards ? g->GetLastButton() : g->GetFirstButton();
    if (found) return found;
  }
  return nullptr;
}

char MWinWindow::TabToNextButton(char backwards) {
  MWinButton* active_button = GetActiveButton();
  MWinButton* start = active_button;
  // Without an active button the walk starts at the window's first button
  // (backwards: its last), which is then examined last.
  for (MWinGroup* g = backwards ? last_group : first_group; g && !start; g = backwards ? g->GetPrev() : g->GetNext()) {
    start = backwards ? g->GetLastButton() : g->GetFirstButton();
  }
  MWinButton* reached = nullptr;
  MWinButton* b = start;
  // StepButton goes round for ever, so the step limit is what ends the search in a window without
  // a tab stop. If the active button is the only stop, the walk returns to it.
  for (int steps = 0; b && steps < 1000; steps++) {
    b = StepButton(this, b, backwards);
    // A hidden group's buttons are neither drawn nor hit: no stop there.
    if (b && b->IsATabStop() && b->GetGroup() && b->GetGroup()->IsShown()) {
      reached = b;
      break;
    }
  }
  if (!reached) {
    DebugErrorAlt(ENG_FUNC, backwards ? "Coult not get prev button" : "Could not get next button");
    return 0;
  }
  if (active_button && active_button->IsEditing()) {
    MWinID collection_id, window_id;
    SaveIDs(collection_id, window_id);
    EngUInt32 serial = mw->GetStructureSerial();
    active_button->StopEditing();
    // Ending the edit may have changed the buttons or removed the window, so reached can't be
    // relied on. The key counts as handled and the focus isn't moved.
    if (mw->GetStructureSerial() != serial || !collection || !StillHere(collection_id, window_id)) return 1;
  }
  // The move that the pointer's warp reports activates and highlights the
  // reached button.
  const MWinArea* a = reached->GetActualArea();
  MWinStillExistsInfo still;
  // Filled in before the pointer is moved, as the move can activate buttons and change the window.
  // The check below then decides whether reached may still be used.
  reached->FillStillExistsCheckInfo(&still);
  if (eng_main_window) eng_main_window->SetCursorPosRatioed(a->x + a->width * 0.5f, a->y + a->height * 0.5f);
  // A text field reached starts editing.
  if (reached->GetKind() == MWIN_BUTTON_TEXT_EDIT && reached->DoWeStillExist(&still)) reached->TextEditTurnOnEditing(1);
  return 1;
}
