// A collection: the windows of one screen (or of the popup), one list per
// screen layout, of which only the list of the collection's current layout is
// used. It decides which of its windows is active, with the rules for modal
// windows, and routes the events the desktop gives it.
#ifndef MWIN_COLLECTION_H
#define MWIN_COLLECTION_H

#include "EngDevice.h"
#include "EngTexture.h"
#include "MWinUtils.h"

struct _MWinWindowCreateInfo;

class MWinCollection {
 public:
  MWinCollection(MWin* mw, const char* id, MWinDesktop* desktop);
  // Deletes the windows of every list, last to first.
  ~MWinCollection();

  const char* GetID() const { return id; }
  MWin* GetMWin() const { return mw; }
  MWinDesktop* GetDesktop() const { return desktop; }
  MWinCollection* GetNext() const { return next; }
  MWinCollection* GetPrev() const { return prev; }
  void SetNext(MWinCollection* c) { next = c; }
  void SetPrev(MWinCollection* c) { prev = c; }

  // ---- Windows ----
  MWinWindow* AddWindow(const char* id, const _MWinWindowCreateInfo* info);
  MWinWindow* GetWindowFromID(const char* id, char report);
  MWinWindow* GetNthWindow(int n);
  MWinWindow* GetFirstWindow();
  MWinWindow* GetActiveWindow();
  int GetNumWindows();
  MWinButton* GetButtonFromIDs(const char* window_id, const char* button_id, char report);
  // The window leaves at once (lookups miss it) and is freed when the
  // toolkit call in progress returns.
  char RemoveWindow(MWinWindow* window);
  void RemoveAllWindows();
  // The window bookkeeping after windows were added, removed, shown,
  // hidden, retyped or resized.
  void WindowsChanged();
  void ActivateWindowUnderMouse();
  char IsModalShown() const { return modal_shown; }

  // ---- Activity and layout ----
  void Activate();
  void Deactivate();
  char IsActive() const { return active; }
  void SetScreenLayout(int layout);
  int GetScreenLayout() const;
  void CollectionSetAutoResizeFlag(char on);
  char IsCollectionAutoResizeOn() const { return auto_resize; }
  int GetActiveBeforePopup() const { return active_before_popup; }
  void SetActiveBeforePopup(int v) { active_before_popup = v; }
  void DisableInput() { input_enabled = 0; }
  void EnableInput() { input_enabled = 1; }
  char IsInputEnabled() const { return input_enabled; }
  void SetKeyDownCB(MWIN_COLLECTION_KEY_DOWN_CB cb, void* context);
  void SetDarkenUnderModal(char on) { darken_under_modal = on; }
  MWinWindow* GetEscapeWindow() const { return escape_window; }
  void SetEscapeWindow(MWinWindow* w) { escape_window = w; }

  // ---- Areas and viewport ----
  char SetOverallAreaToSizeOfFirstWindow();
  char SetOverallAreaToSizeOfNthWindow(int n);
  char IsOverallAreaSet() const { return overall_area_set; }
  const MWinArea* GetOverallArea() const { return &overall_area; }
  void SetViewportRatioed(float x, float y, float w, float h, char below_menu_bar);
  void SetViewportRatioed(const MWinArea* area, char below_menu_bar);
  char IsViewportOn() const { return viewport_on; }
  const _EngDeviceViewport* GetViewport() const { return &viewport; }

  // ---- Background and graphics ----
  char SetBackgroundTextureFilename(const char* file, char flag1, char flag2, char flag3);
  const char* GetBackgroundTextureFilename() const { return background_file; }
  char CreateBgTexture();
  void DestroyBgTexture();
  char CreateGraphicsObjects();
  void DestroyGraphicsObjects();
  void ResolutionChanged();
  void RenderTexture(EngTexture* texture, float x, float y, float w, float h);

  // ---- Events (the desktop routes them here) ----
  char HandleMouseMove();
  char HandleButtonPressed(char button, char down, char flag);
  char HandleMouseButtonDoubleClicked(char button);
  char HandleMouseWheel(int delta);
  char HandleKeyDown(int key);
  char HandleKeyDownUChar(unsigned char c);
  char HandleKeyUp(int key);
  char Tick();
  void Render();

  // Before the collection leaves the toolkit: every window of every list is
  // told it leaves, and the popup state forgets the collection.
  void PrepareForRemoval();
  // The lists of every layout (layout 0..4), for walks over all of them.
  MWinWindow* GetFirstWindowOfLayout(int layout) const;

 private:
  // The stored layout, or 0 after logging "Invalid screen layout %d".
  int CheckedLayout() const;
  MWinWindow** CurrentList();
  void DeactivateButtonsOfFirstGroup(MWinWindow* window);
  MWinWindow* FirstActiveWindow();
  char StillOn() const;

  char active;
  char background_file[256];
  char background_flags[3];
  EngTexture background_texture;
  char input_enabled;
  EngInt32 layout;
  char layout_set;
  char modal_shown;
  char darken_under_modal;
  MWIN_COLLECTION_KEY_DOWN_CB key_down_cb;
  void* key_down_context;
  MWin* mw;
  MWinDesktop* desktop;
  MWinID id;
  MWinWindow* window_lists[MWIN_NUM_LAYOUTS];
  MWinCollection* next;
  MWinCollection* prev;
  char viewport_on;
  _EngDeviceViewport viewport;
  _EngDeviceViewport ratioed_viewport;
  char overall_area_set;
  MWinArea overall_area;
  char auto_resize;
  EngInt32 active_before_popup;
  MWinWindow* escape_window;
};

#endif
