// The desktop: collections, their activity, input routing, tick and drawing.
#include "MWinDesktop.h"

#include <cstring>
#include <vector>

#include "EngDebug.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDraw.h"
#include "MWinWindow.h"

// Owns the list of collections and decides which of them gets each event. An open drop-down list
// of the active button takes input before anything else. Otherwise mouse presses go to the
// collection under the cursor, moves to the active one, and wheel, double click and key events to
// those active when routing starts. Handlers can run callbacks that remove collections, so routing
// looks them up again by id, and Tick watches the structure serial. Drawing puts active
// collections over inactive ones and leaves the popup to its own call.
MWinDesktop::MWinDesktop(MWin* mw_in) : alive(1), mw(mw_in), first(nullptr), darken_others(0), darken_amount(0.5f) {
  DebugAssert(mw != nullptr, ENG_FUNC, "Internal Error (MWinDesktop)");
}

MWinDesktop::~MWinDesktop() {
  alive = 0;
  MWinCollection* last = first;
  while (last && last->GetNext()) last = last->GetNext();
  // Goes from tail to head, reading each previous link before the collection holding it is
  // deleted.
  while (last) {
    MWinCollection* prev = last->GetPrev();
    delete last;
    last = prev;
  }
  first = nullptr;
}

// ---- Collections ------------------------------------------------------------------

MWinCollection* MWinDesktop::AddCollection(const char* id) {
  if (MWinIsIDEmpty(id)) {
    DebugErrorAlt(ENG_FUNC, "No Collection ID");
    return nullptr;
  }
  MWinID checked;
  // The duplicate check and the new collection both use this copy, so they compare and store the
  // same form of the id. An id that cannot be copied is refused before anything is created.
  if (!MWinCopyID(checked, id)) return nullptr;
  if (GetCollectionFromID(checked, 0)) {
    DebugErrorAlt(ENG_FUNC, "Collection already exists <%s>", MWinDisplayID(checked));
    return nullptr;
  }
  MWinEntry entry(mw);
  MWinCollection* c = new MWinCollection(mw, checked, this);
  if (!first) {
    first = c;
  } else {
    MWinCollection* last = first;
    while (last->GetNext()) last = last->GetNext();
    last->SetNext(c);
    c->SetPrev(last);
  }
  mw->StructureChanged();
  for (MWinCollection* other = first; other; other = other->GetNext()) {
    if (other != c && other->IsActive()) other->Deactivate();
  }
  c->Activate();
  return c;
}

char MWinDesktop::DoesCollectionExist(const char* id) {
  if (MWinIsIDEmpty(id)) {
    DebugErrorAlt("MWinDesktop::GetCollectionFromID", "No Collection ID");
    return 0;
  }
  return GetCollectionFromID(id, 0) ? 1 : 0;
}

MWinCollection* MWinDesktop::GetCollectionFromID(const char* id, char report) {
  if (MWinIsIDEmpty(id)) {
    if (report) DebugErrorAlt(ENG_FUNC, "No Collection ID");
    return nullptr;
  }
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (MWinAreIDsTheSame(c->GetID(), id)) return c;
  }
  if (report) DebugErrorAlt(ENG_FUNC, "ID <%s> not found", id);
  return nullptr;
}

char MWinDesktop::RemoveCollection(const char* id) {
  MWinEntry entry(mw);
  MWinCollection* c = GetCollectionFromID(id, 1);
  if (!c) {
    DebugErrorAlt(ENG_FUNC, "Could not find collection");
    return 0;
  }
  // Graphics are released and the windows told while the collection is still linked. After that it
  // is unlinked and handed to the toolkit to free. No other collection is activated here, so the
  // desktop may be left without an active one.
  c->DestroyGraphicsObjects();
  c->PrepareForRemoval();
  MWinCollection* prev = c->GetPrev();
  MWinCollection* next = c->GetNext();
  if (prev) {
    prev->SetNext(next);
  } else {
    first = next;
  }
  if (next) next->SetPrev(prev);
  c->SetPrev(nullptr);
  c->SetNext(nullptr);
  mw->Release(c);
  return 1;
}

void MWinDesktop::RemoveAllCollections() {
  MWinEntry entry(mw);
  // The popup goes first, through the toolkit's own call, so that its state is wound up before the
  // collections are taken away.
  if (mw->PopupIsOn()) {
    DebugErrorAlt(ENG_FUNC, "Popup was on - turning it off");
    mw->PopupTurnOff();
  }
  while (first) {
    MWinCollection* last = first;
    while (last->GetNext()) last = last->GetNext();
    MWinID id;
    // RemoveCollection gets a copy, because the original id lives inside the collection being
    // removed.
    memcpy(id, last->GetID(), sizeof(id));
    // A failed removal leaves the list as it was, so carrying on would pick the same tail forever.
    if (!RemoveCollection(id)) break;
  }
  mw->RenderNeeded();
}

char MWinDesktop::SetActiveCollection(const char* id) {
  MWinCollection* c = GetCollectionFromID(id, 0);
  if (!c) {
    DebugErrorAlt(ENG_FUNC, "Could not find collection %s", MWinDisplayID(id));
    return 0;
  }
  MWinEntry entry(mw);
  // Activate itself deactivates the other collections of the desktop, so no separate step is
  // needed here.
  c->Activate();
  return 1;
}

MWinCollection* MWinDesktop::GetActiveCollection() {
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (c->IsActive()) return c;
  }
  return nullptr;
}

MWinWindow* MWinDesktop::GetActiveWindow() {
  MWinCollection* c = GetActiveCollection();
  return c ? c->GetActiveWindow() : nullptr;
}

MWinButton* MWinDesktop::GetActiveButton() {
  MWinWindow* w = GetActiveWindow();
  return w ? w->GetActiveButton() : nullptr;
}

int MWinDesktop::GetNumCollections() const {
  int n = 0;
  for (MWinCollection* c = first; c; c = c->GetNext()) n++;
  return n;
}

void MWinDesktop::DeactivateAll() {
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (c->IsActive()) c->Deactivate();
  }
}

// ---- Graphics and tick --------------------------------------------------------------

char MWinDesktop::CreateGraphicsObjects() {
  char ok = 1;
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    // Goes on after a failure so the other collections still get their graphics; the result is 0
    // if at least one failed.
    if (!c->CreateGraphicsObjects()) ok = 0;
  }
  return ok;
}

void MWinDesktop::DestroyGraphicsObjects() {
  for (MWinCollection* c = first; c; c = c->GetNext()) c->DestroyGraphicsObjects();
}

char MWinDesktop::CreateBgTextures() {
  char ok = 1;
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (!c->CreateBgTexture()) ok = 0;
  }
  return ok;
}

void MWinDesktop::DestroyBgTextures() {
  for (MWinCollection* c = first; c; c = c->GetNext()) c->DestroyBgTexture();
}

void MWinDesktop::ResolutionChanged() {
  for (MWinCollection* c = first; c; c = c->GetNext()) c->ResolutionChanged();
}

char MWinDesktop::Tick() {
  char any = 0;
  EngUInt32 serial = mw->GetStructureSerial();
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (c->IsActive() && c->Tick()) any = 1;
    // A callback may have unlinked this collection, so the walk ends instead of following its next
    // link.
    if (mw->GetStructureSerial() != serial) break;
  }
  return any;
}

// ---- Input routing --------------------------------------------------------------------

MWinButton* MWinDesktop::OpenList() {
  // Looks only at the active button of the active window in the active collection, so an open list
  // counts only while its button keeps the focus.
  MWinButton* b = GetActiveButton();
  return (b && b->IsListOpen()) ? b : nullptr;
}

MWinCollection* MWinDesktop::CollectionUnderMouse() {
  MWinCollection* found = nullptr;
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    // The last match wins, and a collection without an overall area matches everywhere. Example: A
    // has no area and B, added later, has one. With the cursor inside B's area the result is B,
    // elsewhere it is A.
    if (!c->IsOverallAreaSet() || mw->IsMouseScreenCursorInArea(c->GetOverallArea(), nullptr)) found = c;
  }
  return found;
}

char MWinDesktop::DoActivateCollectionUnderMouse() {
  MWinCollection* c = CollectionUnderMouse();
  if (!c) {
    DeactivateAll();
    return 0;
  }
  // An already active collection is left alone, so its active window survives ordinary mouse
  // moves.
  if (c->IsActive()) return 1;
  c->Activate();
  c->ActivateWindowUnderMouse();
  return 1;
}

// Deactivates everything first, so the collection found is always activated anew and its window
// chosen again from the cursor, even if it was active before.
char MWinDesktop::ActivateCollectionUnderMouse() {
  DeactivateAll();
  return DoActivateCollectionUnderMouse();
}

char MWinDesktop::HandleMouseMove() {
  // An open list takes every move, so passing over other windows cannot shift the focus and close
  // it off from its button.
  if (MWinButton* list = OpenList()) {
    list->HandleMouseMove();
    return 1;
  }
  // With this setting on, a move over no collection deactivates all of them and goes no further.
  if (mw->GetSettings()->activate_collection_under_mouse && !DoActivateCollectionUnderMouse()) return 0;
  MWinCollection* c = GetActiveCollection();
  return c ? c->HandleMouseMove() : 0;
}

char MWinDesktop::HandleButtonPressed(char button, char down, char flag) {
  if (MWinButton* list = OpenList()) return list->HandleMouseButtonPressed(button, down, flag);
  MWinCollection* target = CollectionUnderMouse();
  if (!target) return 0;
  // Activated before the press is passed on, so a single click both switches collections and acts
  // in the new one.
  if (!target->IsActive()) target->Activate();
  return target->HandleButtonPressed(button, down, flag);
}

char MWinDesktop::HandleMouseButtonDoubleClicked(char button) {
  if (MWinButton* list = OpenList()) return list->HandleMouseButtonDoubleClicked(button);
  return RouteToActiveCollections(0, button);
}

char MWinDesktop::HandleMouseWheel(int delta) {
  if (MWinButton* list = OpenList()) return list->HandleMouseWheel(delta);
  return RouteToActiveCollections(1, delta);
}

char MWinDesktop::HandleKeyDown(int key) {
  if (MWinButton* list = OpenList()) return list->HandleKeyDown(key);
  return RouteToActiveCollections(2, key);
}

char MWinDesktop::HandleKeyDownUChar(unsigned char c) {
  if (MWinButton* list = OpenList()) return list->HandleKeyDownUChar(c);
  return RouteToActiveCollections(3, c);
}

char MWinDesktop::HandleKeyUp(int key) {
  if (MWinButton* list = OpenList()) return list->HandleKeyUp(key);
  return RouteToActiveCollections(4, key);
}

// The event number selects the handler: 0 double click, 1 wheel, 2 key down, 3 character, 4 key
// up. The value carries the matching button, delta, key or character.
char MWinDesktop::RouteToActiveCollections(int event, int value) {
  // Only the collections active when the routing began get the event: one
  // added meanwhile (a popup opened by a callback) does not.
  struct SavedID {
    MWinID id;
  };
  // Holds ids instead of pointers, because a handler may remove a collection that is still waiting
  // its turn.
  std::vector<SavedID> active;
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (!c->IsActive()) continue;
    SavedID saved;
    memcpy(saved.id, c->GetID(), sizeof(saved.id));
    active.push_back(saved);
  }
  char result = 0;
  for (const SavedID& saved : active) {
    MWinCollection* c = GetCollectionFromID(saved.id, 0);
    if (!c) return 1;
    // An earlier handler may have deactivated this collection; it then no longer gets the event.
    if (!c->IsActive()) continue;
    char r = 0;
    switch (event) {
      case 0:
        r = c->HandleMouseButtonDoubleClicked(static_cast<char>(value));
        break;
      case 1:
        r = c->HandleMouseWheel(value);
        break;
      case 2:
        r = c->HandleKeyDown(value);
        break;
      case 3:
        r = c->HandleKeyDownUChar(static_cast<unsigned char>(value));
        break;
      default:
        r = c->HandleKeyUp(value);
        break;
    }
    // A callback may have removed the screen, or everything.
    if (!IsAlive() || mw->GetDesktop() != this || !mw->IsOn() || !GetCollectionFromID(saved.id, 0)) return 1;
    // For a double click the last answer stands; for the other events one nonzero answer is
    // enough. Answers of 1 and then 0 give 0 for a double click but 1 for the wheel.
    if (event == 0) {
      result = r;
    } else if (r) {
      result = 1;
    }
  }
  return result;
}

// ---- Drawing --------------------------------------------------------------------------------

void MWinDesktop::RenderAllExceptPopupCollection() {
  // The popup is skipped in both loops because RenderPopupCollection draws it.
  MWinCollection* popup = mw->GetPopupCollection();
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (!c->IsActive() && c != popup) c->Render();
  }
  // Placed between the loops so the inactive collections are dimmed and the active ones, drawn
  // afterwards, are not.
  if (darken_others) MWinDrawDarken(darken_amount);
  for (MWinCollection* c = first; c; c = c->GetNext()) {
    if (c->IsActive() && c != popup) c->Render();
  }
}

char MWinDesktop::RenderPopupCollection() {
  MWinCollection* popup = mw->GetPopupCollection();
  if (!popup) return 0;
  // The id of a popup collection must begin with M. Another id is logged and the collection is not
  // drawn.
  if (popup->GetID()[0] != 'M') {
    DebugErrorAlt(ENG_FUNC, "Invalid popup collection");
    return 0;
  }
  popup->Render();
  return 1;
}

// The amount is stored even when darkening is off, but it has an effect only while the flag is on.
// It starts at 0.5.
void MWinDesktop::SetDarkenOthers(char on, float amount) {
  darken_others = on;
  darken_amount = amount;
}
