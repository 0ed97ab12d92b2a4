// A group of buttons inside a window: a doubly linked list in the order of
// adding. A hidden group's buttons are neither drawn nor hit. A window has
// at least one group; its adders act on the first.
#ifndef MWIN_GROUP_H
#define MWIN_GROUP_H

#include "MWinUtils.h"

class MWinGroup {
 public:
  MWinGroup(MWin* mw, MWinWindow* window);
  // Deletes the buttons, last to first.
  ~MWinGroup();

  char CreateGraphicsObjects();
  void DestroyGraphicsObjects();
  void NewLanguageSet();
  void UpdateButtonsActualAreas();
  MWinLayoutSettings* GetScreenLayout();

  void Show(char show);
  void Hide() { Show(0); }
  char IsShown() const { return shown; }
  char IsCreated() const { return created; }

  char Tick();
  char Render();

  // ---- Adding ----
  char PreAddButton(const char* id, MWinButtonType kind);
  MWinButton* AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x, float y,
                        float w, float h);
  MWinButton* AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x, float y,
                        float w, float h, MWIN_BUTTON_CB cb, int a, int b);
  MWinButton* AddButton(const char* id, MWinButtonType kind, const char* texbut, const char* text, float x, float y,
                        float w, float h, MWIN_BUTTON_PLAIN_CB cb);
  // The subclass kinds.
  MWinVertScrollbar* AddVertScrollbar(const char* id, const char* texbut, const char* text, float x, float y, float w,
                                      float h);
  MWinTabPanel* AddTabPanel(const char* id, const char* texbut, float x, float y, float w, float h);
  // Appends a button made elsewhere (a subclass); null logs "No button (no
  // memory)".
  MWinButton* CompleteAddButton(MWinButton* button);

  // ---- Removing (the buttons leave at once and are freed when the
  // toolkit call in progress returns) ----
  char RemoveButton(MWinButton* button);
  char RemoveAllButtonsAfterButton(MWinButton* button);
  void RemoveAllButtons();

  // ---- Structure ----
  MWinWindow* GetWindow() const { return window; }
  MWinButton* GetFirstButton() const { return first; }
  MWinButton* GetLastButton() const { return last; }
  MWinGroup* GetNext() const { return next; }
  MWinGroup* GetPrev() const { return prev; }
  void SetPrev(MWinGroup* g) { prev = g; }
  void SetNext(MWinGroup* g) { next = g; }
  int GetNumButtons() const;
  // Every button is told it leaves (see MWinButton::PrepareForRemoval).
  void PrepareForRemoval();

 private:
  // Unlinks a button and hands it to the toolkit for freeing.
  void Unlink(MWinButton* button);

  MWin* mw;
  char shown;
  char created;
  MWinWindow* window;
  MWinButton* first;
  MWinButton* last;
  MWinGroup* prev;
  MWinGroup* next;
};

#endif
