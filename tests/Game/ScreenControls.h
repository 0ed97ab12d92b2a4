// The controls of the game's screens as a click reaches them: a control of
// the shown screen found by its ID, its event delivered to the screen's
// behaviour, and the shown popup answered through its own buttons. Shared
// by the menu tests and the program tests.
#ifndef SCREEN_CONTROLS_H
#define SCREEN_CONTROLS_H

#include <string>

#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinWindow.h"
#include "Main.h"

namespace gametest {

// A control of the current screen's window, or null.
inline MWinButton* ScreenControl(const char* id) {
  MWinDesktop* desktop = mwin.GetDesktop();
  for (MWinCollection* c = desktop ? desktop->GetFirstCollection() : nullptr; c; c = c->GetNext()) {
    MWinWindow* w = c->GetWindowFromID("MainWin", 0);
    if (w && w->GetButtonFromID(id, 0)) return w->GetButtonFromID(id, 0);
  }
  return nullptr;
}

// Delivers the control's event to its screen's behaviour, as the toolkit
// does for a click; the behaviour's answer (1 handled), 0 without one.
inline char PressControl(MWinButton* button) {
  if (!button || !button->GetWindow()) return 0;
  MWinCollectionController* controller = button->GetWindow()->GetController(0);
  if (!controller) return 0;
  MWinEntry entry(&mwin);
  MWinButtonCallbackInfo info = {};
  button->FillCallbackInfo(&info);
  return controller->ButtonsCallback(button, &info);
}

// The shown popup's text ("" when none).
inline std::string PopupMessage() {
  if (!mwin.PopupIsOn()) return "";
  _MWinPopupState* p = mwin.GetPopupState();
  return p->message_button && p->message_button->GetTextP() ? p->message_button->GetTextP() : "";
}

// Answers the shown popup as its button does (1 OK, 0 Cancel, 2 No);
// false when no popup or no such button is shown.
inline bool AnswerShownPopup(int answer) {
  if (!mwin.PopupIsOn()) return false;
  _MWinPopupState* p = mwin.GetPopupState();
  MWinButton* b = answer == 1 ? p->ok_button : answer == 2 ? p->no_button : p->cancel_button;
  if (!b) return false;
  MWinEntry entry(&mwin);
  MWinButtonCallbackInfo info = {};
  b->FillCallbackInfo(&info);
  if (answer == 1) {
    MWinPopupOkCallback(&mwin, &info, 0, 0, &mwin);
  } else if (answer == 2) {
    MWinPopupNoCallback(&mwin, &info, 0, 0, &mwin);
  } else {
    MWinPopupCancelCallback(&mwin, &info, 0, 0, &mwin);
  }
  return true;
}

}  // namespace gametest

#endif
