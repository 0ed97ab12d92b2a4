// The screen registry.
#include "EngScreens.h"

#include "EngDebug.h"
#include "EngMain.h"
#include "EngMisc.h"
#include "EngProgram.h"
#include "MWin.h"
#include "MWinDesktop.h"

// Keeps the registered screens in a list and runs one of them at a time, the current one, held
// both as an ID and as a list index. GotoScreen and GoBack look the target up and pass it to
// ChangeTo, which stops the old controller, moves the current pair and starts the new controller
// between the two change callbacks. StartCurrent sets `on` and TurnOff clears it; Tick and Render
// do nothing while it is 0. SetCurrentScreenID has to come before TurnOn, since StartCurrent
// refuses to run without a current screen.
EngScreens::EngScreens(MWin* mw_in, void* context_in)
    : mw(mw_in),
      context(context_in),
      screens(16),
      on(0),
      current_id(0),
      current_index(-1),
      main_tick_cb(nullptr),
      pre_change_cb(nullptr),
      post_change_cb(nullptr),
      toolkit_started(-1) {
  if (!mw) DebugErrorAlt(ENG_FUNC, "No mwinp");
}

EngScreens::~EngScreens() { screens.RemoveAllEntries(); }

// ---- Registration ------------------------------------------------------------------

_EngScreen* EngScreens::Record(int index) {
  // An index of -1 stands for no screen, so Current() yields null after ResetCurrent without a
  // test of its own.
  if (index < 0 || index >= screens.GetNumEntries()) return nullptr;
  return static_cast<_EngScreen*>(screens.GetEntryData(index, nullptr));
}

euint EngScreens::GetScreenIDAt(int index) {
  _EngScreen* s = Record(index);
  return s ? s->id : 0;
}

char EngScreens::Add(euint id, MWinCollectionController* controller) {
  if (FindIndex(id) >= 0) {
    DebugErrorAlt(ENG_FUNC, "Screen [%s] already exists.", EngGetFourCharIDAsString(id));
    return 0;
  }
  _EngScreen record = {id, controller, 0, 0};
  if (screens.AddEntry(&record, sizeof(record)) < 0) {
    DebugErrorAlt(ENG_FUNC, "Could not add screen.");
    return 0;
  }
  return 1;
}

int EngScreens::FindIndex(euint id) {
  // 0 marks a cleared record, so it must not match; a lookup of 0 would otherwise find the first
  // removed slot.
  if (!id) return -1;
  for (int i = 0; i < screens.GetNumEntries(); i++) {
    _EngScreen* s = Record(i);
    if (s && s->id == id) return i;
  }
  return -1;
}

_EngScreen* EngScreens::GetScreenFromID(euint id, int* index) {
  int i = FindIndex(id);
  if (index) *index = i;
  if (i < 0) DebugErrorAlt(ENG_FUNC, "Screen [%s] not found.", EngGetFourCharIDAsString(id));
  return Record(i);
}

// Clears the slot in place instead of taking it out of the list, so the indexes of the other
// screens keep their meaning.
void EngScreens::RemoveScreen(int index) {
  _EngScreen* s = Record(index);
  if (!s) return;
  if (s->controller) {
    if (s->controller->GetScreens()) {
      s->controller->RemoveVars();
    } else {
      DebugErrorAlt(ENG_FUNC, "Bad controller_p");
    }
  }
  *s = _EngScreen{};
}

void EngScreens::RemoveAll() {
  for (int i = 0; i < screens.GetNumEntries(); i++) RemoveScreen(i);
  ForgetAll();
}

void EngScreens::ForgetAll() {
  screens.RemoveAllEntries();
  ResetCurrent();
}

// ---- Current screen ----------------------------------------------------------------------

void EngScreens::ResetCurrent() {
  current_id = 0;
  current_index = -1;
}

char EngScreens::SetCurrentScreenID(euint id) {
  int index = -1;
  if (!GetScreenFromID(id, &index)) {
    ResetCurrent();
    return 0;
  }
  current_id = id;
  current_index = index;
  return 1;
}

void EngScreens::SetPreviousScreenID(euint id) {
  _EngScreen* s = Current();
  // Only a registered ID is stored; another one becomes 0, which GoBack then fails to find.
  if (s) s->previous = FindIndex(id) >= 0 ? id : 0;
}

void EngScreens::SetFromScreenID(euint id) {
  _EngScreen* s = Current();
  if (s) s->from = FindIndex(id) >= 0 ? id : 0;
}

euint EngScreens::GetPreviousScreenID() {
  _EngScreen* s = Current();
  return s ? s->previous : 0;
}

euint EngScreens::GetFromScreenID() {
  _EngScreen* s = Current();
  return s ? s->from : 0;
}

// ---- Starting and stopping ----------------------------------------------------------------

char EngScreens::StartCurrent(void* parameter) {
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  if (!mw->IsOn()) {
    DebugErrorAlt(ENG_FUNC, "MWin is not on");
    return 0;
  }
  _EngScreen* s = Current();
  if (!current_id || !s) {
    DebugErrorAlt(ENG_FUNC, "No start screen set.");
    return 0;
  }
  MWinCollectionController* controller = s->controller;
  MWinEntry entry(mw);
  if (controller) controller->CreateCollection(mw);
  // Set after the collection is created and before StartingCB, so a controller that asks AreOn
  // there already hears 1. A screen without a controller turns the screens on too.
  on = 1;
  if (controller) controller->StartingCB(parameter);
  mw->ButtonsChanged();
  mw->RenderNeeded();
  return 1;
}

void EngScreens::StopCurrent() {
  _EngScreen* s = Current();
  if (s && s->controller) s->controller->RemoveVars();
}

void EngScreens::PreChange() {
  if (pre_change_cb) pre_change_cb(mw, context);
}

void EngScreens::PostChange() {
  if (post_change_cb) post_change_cb(mw, context);
}

char EngScreens::TurnOn(char mode) {
  if (on) return 1;
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  MWinEntry entry(mw);
  // With mode -1 and a toolkit that is already on, start is 0, and a later TurnOff(-1) leaves that
  // toolkit running.
  char start = (mode == 1 || (mode == -1 && !mw->IsOn())) ? 1 : 0;
  if (start && !mw->Startup()) {
    DebugExitPopup(ENG_FUNC, "Could not start the user interface");
    return 0;
  }
  toolkit_started = start;
  PreChange();
  StartCurrent(nullptr);
  PostChange();
  return 1;
}

char EngScreens::TurnOff(char mode) {
  if (!on) return 1;
  MWinEntry entry(mw);
  StopCurrent();
  // Still -1 when the screens came on through StartCurrent or GotoScreen and not through TurnOn.
  if (toolkit_started < 0) DebugStandardError(ENG_FUNC, 'IERR');
  if (mw) {
    if (mode == 1 || mode == 2 || (mode == -1 && toolkit_started == 1)) mw->Shutdown();
  }
  // In the other modes the current screen stays, and the next TurnOn starts it again.
  if (mode == 2) ResetCurrent();
  toolkit_started = -1;
  on = 0;
  return 1;
}

// ---- Changing screens ----------------------------------------------------------------------

char EngScreens::ChangeTo(int index, euint from, char set_previous, void* parameter) {
  _EngScreen* target = Record(index);
  if (!target) return 0;
  // The old screen's ID only when it is registered.
  euint old = FindIndex(from) >= 0 ? from : 0;
  MWinEntry entry(mw);
  // Has to run while current_index still names the old screen; later it would stop the target.
  StopCurrent();
  current_id = target->id;
  current_index = index;
  // Going from A to B with GotoScreen sets B's previous to A. GoBack then enters A with
  // set_previous 0: A's from becomes B but its previous stays, so a further GoBack leads to the
  // screen before A.
  if (set_previous) target->previous = old;
  target->from = old;
  PreChange();
  StartCurrent(parameter);
  PostChange();
  return 1;
}

char EngScreens::GotoScreen(euint id, void* parameter) {
  int index = -1;
  if (!GetScreenFromID(id, &index)) return 0;
  return ChangeTo(index, current_id, 1, parameter);
}

char EngScreens::GoBack() {
  _EngScreen* s = Current();
  // Without a current screen or a back link this is 0; the lookup then logs it as not found and
  // nothing changes.
  euint target = s ? s->previous : 0;
  int index = -1;
  if (!GetScreenFromID(target, &index)) return 0;
  // Each screen keeps its own back link: the target's stays as it was.
  return ChangeTo(index, current_id, 0, nullptr);
}

char EngScreens::ReloadCurrentScreen() {
  if (!Current()) {
    DebugErrorAlt(ENG_FUNC, "No start screen set.");
    return 0;
  }
  MWinEntry entry(mw);
  // Not done through ChangeTo, which would overwrite the screen's from link with its own ID.
  StopCurrent();
  PreChange();
  StartCurrent(nullptr);
  PostChange();
  if (mw) mw->ButtonsChanged();
  return 1;
}

// ---- Tick and drawing ----------------------------------------------------------------------

char EngScreens::Tick() {
  if (!on) return 0;
  MWinEntry entry(mw);
  _EngScreen* s = Current();
  if (s && s->controller) s->controller->TickCB();
  // TickCB may have turned the screens off or asked the program to exit, so both are tested after
  // it.
  if (eng_main_program && !eng_main_program->IsExiting() && on) {
    if (main_tick_cb) {
      main_tick_cb(mw, context);
      if (!on) return 1;
    }
    if (mw) mw->Tick2();
  }
  return 1;
}

void EngScreens::Render(MWinRenderStage stage) {
  if (!on) return;
  _EngScreen* s = Current();
  if (s && s->controller) s->controller->RenderCB(stage);
}
