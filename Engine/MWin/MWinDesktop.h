// The desktop: the list of collections (one per built screen, plus the
// popup collection "MWIN_POPUP" while a popup is shown). It decides which
// collection is active, routes every input event, ticks and draws the
// collections, and darkens the screen under a popup.
#ifndef MWIN_DESKTOP_H
#define MWIN_DESKTOP_H

#include "MWinUtils.h"

class MWinDesktop {
 public:
  explicit MWinDesktop(MWin* mw);
  // Deletes every collection, last to first.
  ~MWinDesktop();

  char IsAlive() const { return alive == 1; }

  // ---- Collections ----
  // Created active; the others are deactivated. Null for an existing ID.
  MWinCollection* AddCollection(const char* id);
  char DoesCollectionExist(const char* id);
  MWinCollection* GetCollectionFromID(const char* id, char report);
  // The collection leaves at once (lookups miss it, the ID may be used
  // again) and is freed when the toolkit call in progress returns.
  char RemoveCollection(const char* id);
  void RemoveAllCollections();
  char SetActiveCollection(const char* id);
  MWinCollection* GetActiveCollection();
  MWinWindow* GetActiveWindow();
  MWinButton* GetActiveButton();
  MWinCollection* GetFirstCollection() const { return first; }
  int GetNumCollections() const;

  // ---- Graphics ----
  char CreateGraphicsObjects();
  void DestroyGraphicsObjects();
  char CreateBgTextures();
  void DestroyBgTextures();
  void ResolutionChanged();

  char Tick();

  // ---- Input routing ----
  char HandleMouseMove();
  char HandleButtonPressed(char button, char down, char flag);
  char HandleMouseButtonDoubleClicked(char button);
  char HandleMouseWheel(int delta);
  char HandleKeyDown(int key);
  char HandleKeyDownUChar(unsigned char c);
  char HandleKeyUp(int key);
  char DoActivateCollectionUnderMouse();
  char ActivateCollectionUnderMouse();

  // ---- Drawing ----
  void RenderAllExceptPopupCollection();
  char RenderPopupCollection();
  void SetDarkenOthers(char on, float amount);
  char GetDarkenOthers() const { return darken_others; }
  float GetDarkenAmount() const { return darken_amount; }

 private:
  // Double click, wheel and keys: every collection active when the routing
  // began, in list order. `event` 0 double click, 1 wheel, 2 key down, 3 key
  // character, 4 key up.
  char RouteToActiveCollections(int event, int value);
  MWinCollection* CollectionUnderMouse();
  void DeactivateAll();
  // An open drop-down list takes every event first; its button or null.
  MWinButton* OpenList();

  char alive;
  MWin* mw;
  MWinCollection* first;
  char darken_others;
  float darken_amount;
};

#endif
