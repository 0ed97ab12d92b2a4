/*
 * Turns a screen's constant table into a collection, a window and controls, and keeps the layout's
 * global pointers in step with them. CreateCollection leads through AddCollectionToDesktop and the
 * window builder to the loop that calls AddControl for each row. Each of the three builders nulls
 * the pointers it is responsible for before it can fail, so a failed step does not leave its old
 * ones behind. The pointers belong to the layout and not to the controller, so controllers sharing
 * a layout also share them.
 */
#include "QuobeLayout.h"

#include <cstring>

#include "EngDebug.h"
#include "MWin.h"
#include "MWinButton.h"
#include "MWinCollection.h"
#include "MWinDesktop.h"
#include "MWinFonts.h"
#include "MWinTabPanel.h"
#include "MWinScreens.h"
#include "MWinTextures.h"
#include "MWinWindow.h"
#include "QuobeMWin.h"

QuobeLayoutController::QuobeLayoutController(const QuobeLayout* layout_in)
    : layout(layout_in), screens_var(nullptr), mwin_var(nullptr) {
  // A virtual call in a constructor runs this class's version, so an override in a derived class
  // is not reached from here.
  RemoveVars();
}

void QuobeLayoutController::RemoveVars() {
  if (!layout) return;
  if (layout->collection) *layout->collection = nullptr;
  if (layout->window) *layout->window = nullptr;
  for (int i = 0; i < layout->num_controls; i++) {
    const QuobeLayoutControl& c = layout->controls[i];
    if (c.button) *c.button = nullptr;
    if (c.tab_panel) *c.tab_panel = nullptr;
  }
}

// Stops at the first pointer that is set. A null layout has nothing to remember and counts as all
// null.
char QuobeLayoutAllVarsNull(const QuobeLayout* layout) {
  if (!layout) return 1;
  if ((layout->collection && *layout->collection) || (layout->window && *layout->window)) return 0;
  for (int i = 0; i < layout->num_controls; i++) {
    const QuobeLayoutControl& c = layout->controls[i];
    if ((c.button && *c.button) || (c.tab_panel && *c.tab_panel)) return 0;
  }
  return 1;
}

void QuobeLayoutController::SetScreensVar(MWinScreens* screens) {
  DebugAssert(screens && screens->GetMWin(), ENG_FUNC, "No mwinp");
  screens_var = screens;
  // The null test keeps this line from dereferencing a missing map if execution continues past the
  // assert.
  mwin_var = screens ? screens->GetMWin() : nullptr;
  SetScreens(screens);
}

char QuobeLayoutController::CreateCollection(MWin* mw) {
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return 0;
  }
  // Only the collection decides the result: a window or control that could not be added is logged,
  // and this still returns 1.
  return AddCollectionToDesktop(mw, mw->GetDesktop()) ? 1 : 0;
}

MWinCollection* QuobeLayoutController::AddCollectionToDesktop(MWin* mw, MWinDesktop* desktop) {
  if (layout->collection) *layout->collection = nullptr;
  if (!mw) {
    DebugErrorAlt(ENG_FUNC, "No mwinp");
    return nullptr;
  }
  if (!desktop) desktop = mw->GetDesktop();
  if (!desktop) {
    DebugErrorAlt(ENG_FUNC, "Could not get default desktop");
    return nullptr;
  }
  MWinCollection* collection = desktop->AddCollection(layout->collection_id);
  if (!collection) {
    DebugErrorAlt(ENG_FUNC, "Could not create collection <%s>", layout->collection_id);
    return nullptr;
  }
  collection->SetScreenLayout(mw->GetCurrentLayout());
  // Only the Normal layout exists in this family: every layout value
  // (handheld ones included) builds it. Its result is not needed here.
  AddMainWinWindowToCollectionNormal(collection);
  // Published only after the window step, whose failure does not prevent it. A set collection
  // pointer therefore does not prove that the window pointer is set.
  if (layout->collection) *layout->collection = collection;
  return collection;
}

MWinWindow* QuobeLayoutController::AddMainWinWindowToCollectionNormal(MWinCollection* collection) {
  if (layout->window) *layout->window = nullptr;
  if (!collection) return nullptr;
  MWinWindowCreateInfo info;
  // Gives the fields that are not assigned below a defined value of zero.
  memset(&info, 0, sizeof(info));
  info.type = MWIN_WINDOW_NORMAL;
  info.x = 0;
  info.y = 0;
  info.width = 640;
  info.height = 480;
  MWinCopyID(info.title_texbut, MWIN_TEXBUT_NONE);
  MWinCopyID(info.back_texbut, MWIN_TEXBUT_NONE);
  MWinCopyID(info.title_font, MWIN_FONT_DEFAULT);
  // Comes after the call with the toolkit's current layout, so 0 is the last value set when the
  // window is added.
  collection->SetScreenLayout(0);
  MWinWindow* window = collection->AddWindow(QUOBE_LAYOUT_WINDOW_ID, &info);
  // Stored before the check, so a failed AddWindow leaves null here, and before the controls are
  // added.
  if (layout->window) *layout->window = window;
  if (!window) {
    DebugErrorAlt(ENG_FUNC, "Could not add window");
    return nullptr;
  }
  window->SetTitleTextColour(1, 1, 1, 1);
  window->SetTitleTextScale(1, 1);
  window->SetTitleTextAlign(MWIN_TEXT_ALIGN_LEFT);
  window->SetExtraSize(0, 0);
  if (!AddMainWinWindowButtonsToWindowNormal(window)) DebugErrorAlt(ENG_FUNC, "Could not add buttons to window");
  window->SetController(this);
  return window;
}

// A tab panel is stored here because the caller only fills the button column. It is returned as a
// button so that the caller can give it the same text look; the row's text is not used for it.
MWinButton* QuobeLayoutController::AddControl(MWinWindow* window, const QuobeLayoutControl& c) {
  if (c.kind == QUOBE_LAYOUT_TAB_PANEL) {
    MWinTabPanel* panel = window->AddTabPanel(c.id, c.texbut, c.x, c.y, c.w, c.h);
    if (c.tab_panel) *c.tab_panel = panel;
    return panel;
  }
  return window->AddButton(c.id, static_cast<MWinButtonType>(c.kind), c.texbut, c.text, c.x, c.y, c.w, c.h);
}

char QuobeLayoutController::AddMainWinWindowButtonsToWindowNormal(MWinWindow* window) {
  // Clears every row before the window check, so the pointers end up null even when there is no
  // window.
  for (int i = 0; i < layout->num_controls; i++) {
    const QuobeLayoutControl& c = layout->controls[i];
    if (c.button) *c.button = nullptr;
    if (c.tab_panel) *c.tab_panel = nullptr;
  }
  if (!window) {
    DebugErrorAlt(ENG_FUNC, "No window");
    return 0;
  }
  char all_added = 1;
  for (int i = 0; i < layout->num_controls; i++) {
    const QuobeLayoutControl& c = layout->controls[i];
    MWinButton* button = AddControl(window, c);
    if (c.button) *c.button = button;
    if (!button) {
      all_added = 0;
      // One failed row does not stop the rest; the screen is built with what could be added and
      // the failure is reported once after the loop.
      continue;
    }
    button->SetFont(QUOBE_MWIN_FONT_ID);
    button->SetTextColour(&c.text_colour);
    button->SetTextScale(c.scale_x, c.scale_y);
    button->SetTextAlign(static_cast<MWinTextAlign>(c.align));
    if (c.has_colour) button->SetColour(&c.colour);
  }
  if (!all_added) {
    DebugErrorAlt(ENG_FUNC, "Could not add button(s) to window");
    return 0;
  }
  return 1;
}
