// A group of buttons: adding, removing, ticking and drawing them.
#include "MWinGroup.h"

#include "EngDebug.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinTabPanel.h"
#include "MWinVertScrollbar.h"
#include "MWinWindow.h"

// Keeps a window's buttons in a doubly linked list and passes creation, ticking, drawing and
// language changes along it. The add methods build a button and hand it to CompleteAddButton,
// which appends it, so list order is the order of adding and of drawing. Removal goes through
// Unlink, which takes the button out and gives it to the toolkit root, while the destructor
// deletes the remaining buttons itself. Adding needs a window, and the window is told after each
// change to the list. Ticking watches the root's structure serial, because a button may change the
// lists while it runs.
MWinGroup::MWinGroup(MWin* mw_in, MWinWindow* window_in)
    : mw(mw_in), shown(1), created(1), window(window_in), first(nullptr), last(nullptr), prev(nullptr), next(nullptr) {
  DebugAssert(mw != nullptr, ENG_FUNC, "No mw");
}

MWinGroup::~MWinGroup() {
  char broken = 0;
  MWinButton* b = last;
  while (b) {
    // The previous button is read before `b` is deleted, since its link is gone afterwards.
    MWinButton* p = b->GetPrev();
    // Each step back is checked against the forward link. On a mismatch the flag stays set for the
    // rest of the walk, because deleting through inconsistent links could free a button twice.
    if (!broken && p && p->GetNext() != b) {
      DebugStandardError(ENG_FUNC, 'IERR');
      broken = 1;
    }
    if (broken) {
      // The list cannot be trusted: the rest only lose their graphics.
      b->DestroyGraphicsObjects();
    } else {
      delete b;
    }
    b = p;
  }
  first = last = nullptr;
  created = 0;
}

void MWinGroup::PrepareForRemoval() {
  for (MWinButton* b = first; b; b = b->GetNext()) b->PrepareForRemoval();
}

char MWinGroup::CreateGraphicsObjects() {
  char ok = 1;
  // The loop carries on after a failure, so the other buttons still get their graphics and the
  // result is 0 if any one failed.
  for (MWinButton* b = first; b; b = b->GetNext()) {
    if (!b->CreateGraphicsObjects()) ok = 0;
  }
  return ok;
}

void MWinGroup::DestroyGraphicsObjects() {
  for (MWinButton* b = first; b; b = b->GetNext()) b->DestroyGraphicsObjects();
}

void MWinGroup::NewLanguageSet() {
  for (MWinButton* b = first; b; b = b->GetNext()) b->NewLanguageSet();
}

void MWinGroup::UpdateButtonsActualAreas() {
  for (MWinButton* b = first; b; b = b->GetNext()) b->UpdateActualArea();
}

MWinLayoutSettings* MWinGroup::GetScreenLayout() {
  if (!window) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return nullptr;
  }
  return window->GetScreenLayout();
}

// Hiding affects Tick and Render only; the buttons stay in the list and keep their graphics.
void MWinGroup::Show(char show) { shown = show ? 1 : 0; }

// Counts by walking the list, so the cost grows with the number of buttons.
int MWinGroup::GetNumButtons() const {
  int n = 0;
  for (MWinButton* b = first; b; b = b->GetNext()) n++;
  return n;
}

char MWinGroup::Tick() {
  if (!shown || !first) return 0;
  char any = 0;
  // A button's Tick can add or remove buttons, even itself. The serial is noted first so that such
  // a change can be seen.
  EngUInt32 serial = mw->GetStructureSerial();
  for (MWinButton* b = first; b; b = b->GetNext()) {
    if (b->ShouldTick() && b->Tick()) any = 1;
    // This has to run before the loop reads b->GetNext(), as `b` may have been unlinked by its own
    // tick. The remaining buttons wait for the next tick, and a 1 already noted in `any` is still
    // returned.
    if (mw->GetStructureSerial() != serial) break;
  }
  return any;
}

char MWinGroup::Render() {
  if (!created || !window || !mw->GetTextures() || !shown) return 0;
  for (MWinButton* b = first; b; b = b->GetNext()) {
    if (!b->AreWeStillCreatedOk()) {
      DebugStandardError(ENG_FUNC, 'IERR');
      return 1;
    }
    b->Render();
  }
  // A second pass, so that what a button draws on top also covers buttons later in the list.
  for (MWinButton* b = first; b; b = b->GetNext()) b->RenderOnTopOfOtherButtons();
  return 1;
}

// ---- Adding -----------------------------------------------------------------------------

char MWinGroup::PreAddButton(const char*, MWinButtonType) {
  if (!window) {
    DebugStandardError(ENG_FUNC, 'NSTP');
    return 0;
  }
  return 1;
}

MWinButton* MWinGroup::AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x,
                                 float y, float w, float h) {
  // Checked before the button is constructed, so a refusal leaves nothing to free.
  if (!PreAddButton(id, kind)) return nullptr;
  if (kind == MWIN_BUTTON_HORZ_SCROLLBAR || kind == MWIN_BUTTON_VERT_SCROLLBAR || kind == MWIN_BUTTON_GRAPH ||
      kind == MWIN_BUTTON_TAB_PANEL) {
    DebugErrorAlt(ENG_FUNC, "Use individual class buttons instead");
  }
  return CompleteAddButton(new MWinButton(mw, id, this, kind, texbut, text, x, y, w, h));
}

MWinButton* MWinGroup::AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x,
                                 float y, float w, float h, MWIN_BUTTON_CB cb, int a, int b) {
  MWinButton* button = AddButton(id, kind, texbut, text, x, y, w, h);
  // The callback is set once the button is already in the list; a refused add returns null and is
  // skipped.
  if (button) button->SetCallback(cb, a, b, 0);
  return button;
}

MWinButton* MWinGroup::AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x,
                                 float y, float w, float h, MWIN_BUTTON_PLAIN_CB cb) {
  MWinButton* button = AddButton(id, kind, texbut, text, x, y, w, h);
  if (button) button->SetPlainCallback(cb);
  return button;
}

MWinVertScrollbar* MWinGroup::AddVertScrollbar(const char* id, const char* texbut, const char* text, float x,
                                               float y, float w, float h) {
  if (!PreAddButton(id, MWIN_BUTTON_VERT_SCROLLBAR)) return nullptr;
  MWinVertScrollbar* bar = new MWinVertScrollbar(mw, id, this, texbut, text, x, y, w, h);
  // The bar is returned through its own pointer because CompleteAddButton gives back the base
  // type.
  CompleteAddButton(bar);
  return bar;
}

MWinTabPanel* MWinGroup::AddTabPanel(const char* id, const char* texbut, float x, float y, float w, float h) {
  if (!PreAddButton(id, MWIN_BUTTON_TAB_PANEL)) return nullptr;
  MWinTabPanel* panel = new MWinTabPanel(mw, id, this, texbut, x, y, w, h);
  CompleteAddButton(panel);
  return panel;
}

// Takes ownership by linking the button at the end. The links are complete before the root and the
// window are told, so either may walk the list in response.
MWinButton* MWinGroup::CompleteAddButton(MWinButton* button) {
  if (!button) {
    DebugErrorAlt(ENG_FUNC, "No button (no memory)");
    return nullptr;
  }
  button->SetLinks(this, last, nullptr);
  if (last) {
    last->SetNext(button);
  } else {
    first = button;
  }
  last = button;
  mw->StructureChanged();
  if (window) window->ButtonsChanged();
  return button;
}

// ---- Removing ----------------------------------------------------------------------------

void MWinGroup::Unlink(MWinButton* button) {
  // Runs while the button is still linked, so it can still reach its group and neighbours.
  button->PrepareForRemoval();
  MWinButton* p = button->GetPrev();
  MWinButton* n = button->GetNext();
  // A missing neighbour means the button was at that end, so `first` or `last` moves instead.
  // Removing A from A, B sets `first` to B and B's previous link to null.
  if (p) {
    p->SetNext(n);
  } else {
    first = n;
  }
  if (n) {
    n->SetPrev(p);
  } else {
    last = p;
  }
  // With its group cleared, the button fails the ownership test in RemoveButton, so a second
  // removal returns 0.
  button->SetLinks(nullptr, nullptr, nullptr);
  mw->Release(button);
}

char MWinGroup::RemoveButton(MWinButton* button) {
  // A button of another group is refused, as unlinking it here would corrupt the ends of both
  // lists.
  if (!button || button->GetGroup() != this) return 0;
  MWinEntry entry(mw);
  Unlink(button);
  if (window) window->ButtonsChanged();
  return 1;
}

// Works from the end back to `button`, which stays: with A, B, C, D and B given, D goes first and
// then C. If `button` is already last, nothing is removed and the result is still 1.
char MWinGroup::RemoveAllButtonsAfterButton(MWinButton* button) {
  if (!button || button->GetGroup() != this) return 0;
  MWinEntry entry(mw);
  while (last && last != button) Unlink(last);
  // The window is told once, after the last removal, and not for each button.
  if (window) window->ButtonsChanged();
  return 1;
}

// The group itself stays usable: with both ends null, the next add starts a new list.
void MWinGroup::RemoveAllButtons() {
  MWinEntry entry(mw);
  while (last) Unlink(last);
  if (window) window->ButtonsChanged();
}
