// The family every game screen's layout belongs to. A screen is one
// collection holding one full-screen window, "MainWin", whose controls
// come from a fixed table; the layout class (named after the screen, with
// "CollectionController" appended) derives from QuobeLayoutController and
// hands it the table, and the screen's behaviour class (the screen's name
// with "CC" appended) derives from the layout class.
//
// What a layout builds is remembered in global pointers (one for the
// collection, one for the window, one per control), so that a behaviour
// class tests a pointer for null to know whether its control exists. The
// pointers are null whenever the screen is not built: RemoveVars clears
// them at construction and whenever the screen map resets its screens.
//
// Main thread only.
#ifndef QUOBE_LAYOUT_H
#define QUOBE_LAYOUT_H

#include "MWinUtils.h"

class MWinTabPanel;

// The window every game screen builds.
#define QUOBE_LAYOUT_WINDOW_ID "MainWin"
// A table row of this kind is a tab panel, added by its own adder.
#define QUOBE_LAYOUT_TAB_PANEL MWIN_BUTTON_TAB_PANEL

// One control of a screen's table, in creation order.
struct QuobeLayoutControl {
  const char* id;
  EngInt32 kind;  // _MWinButtonType
  const char* texbut;
  const char* text;
  float x, y, w, h;  // in the 640 x 480 virtual screen
  ColourRGBA text_colour;
  float scale_x, scale_y;
  EngInt32 align;  // MWinTextAlign
  char has_colour;  // the button colour below is applied
  ColourRGBA colour;
  // Where the control is remembered: a button, or a tab panel.
  MWinButton** button;
  MWinTabPanel** tab_panel;
};

// A screen's table and where its collection and window are remembered.
struct QuobeLayout {
  const char* collection_id;
  MWinCollection** collection;
  MWinWindow** window;
  const QuobeLayoutControl* controls;
  int num_controls;
};

class QuobeLayoutController : public MWinCollectionController {
 public:
  // Forgets every pointer of the layout (RemoveVars).
  explicit QuobeLayoutController(const QuobeLayout* layout);

  // Builds the screen's collection on the toolkit's desktop; 1 when the
  // collection was made. "No mwinp" and 0 without a toolkit.
  char CreateCollection(MWin* mw) override;
  // Every pointer of the layout becomes null.
  void RemoveVars() override;

  // Stores the screen map that made this screen and its toolkit; the map
  // must have a toolkit.
  void SetScreensVar(MWinScreens* screens);
  MWinScreens* GetScreensVar() const { return screens_var; }
  MWin* GetMWinVar() const { return mwin_var; }
  const QuobeLayout* GetLayout() const { return layout; }

  // The builders. The collection on `desktop` (null: the toolkit's), with
  // the window of the toolkit's current layout (this family builds the
  // Normal one for every layout value); null on failure.
  MWinCollection* AddCollectionToDesktop(MWin* mw, MWinDesktop* desktop);
  // The full-screen window with its controls; the controller is attached
  // to it even when controls are missing. Null when the window could not be
  // added.
  MWinWindow* AddMainWinWindowToCollectionNormal(MWinCollection* collection);
  // The table's controls, in order, each with the font "Main" and its text
  // look; a control that cannot be added is skipped. 0 when any was
  // missing ("Could not add button(s) to window") or without a window.
  char AddMainWinWindowButtonsToWindowNormal(MWinWindow* window);

 protected:
  // Adds one control of the table (null when it could not be added).
  virtual MWinButton* AddControl(MWinWindow* window, const QuobeLayoutControl& control);

 private:
  const QuobeLayout* layout;
  MWinScreens* screens_var;
  MWin* mwin_var;
};

// Whether every pointer of a layout is null.
char QuobeLayoutAllVarsNull(const QuobeLayout* layout);

#endif
