// The screen registry: the program's screens, each a screen controller
// (MWinCollectionController) registered under a four-character ID, the
// current screen, and where each screen was entered from. It turns the
// screens (and, as asked, the toolkit) on and off, starts and stops
// controllers, changes screens with the change callbacks around the change,
// and passes ticks and render stages to the current controller. Controllers
// are never deleted here. The toolkit's screen manager (MWinScreens) owns
// one.
#ifndef ENG_SCREENS_H
#define ENG_SCREENS_H

#include "EngIndexedList.h"
#include "EngTypes.h"
#include "MWinUtils.h"

// One registered screen.
struct _EngScreen {
  euint id;
  MWinCollectionController* controller;  // not owned
  euint previous;                        // the screen to go back to (0 none)
  euint from;                            // the screen this one was last entered from
};

typedef void (*ENG_SCREENS_CB)(MWin* mw, void* context);

class EngScreens {
 public:
  // `context` is handed to the callbacks (the owning screen manager).
  EngScreens(MWin* mw, void* context);
  ~EngScreens();

  // ---- Registration ----
  // 0 for an ID already registered.
  char Add(euint id, MWinCollectionController* controller);
  // The record and its index; unknown: "Screen [%s] not found." and null.
  _EngScreen* GetScreenFromID(euint id, int* index);
  int GetNumScreens() const { return screens.GetNumEntries(); }
  // The ID registered at `index` (0 for a removed one or past the end).
  euint GetScreenIDAt(int index);
  // The controller forgets its pointers; the record is cleared.
  void RemoveScreen(int index);
  void RemoveAll();
  // Empties the registry without calling the controllers (which may be gone
  // already).
  void ForgetAll();

  // ---- Running ----
  // Mode 0 leaves the toolkit alone, 1 starts it, -1 starts it when off.
  char TurnOn(char mode);
  // Mode 0 leaves the toolkit on, 1 shuts it down, 2 also clears the
  // current screen, -1 shuts it down only when TurnOn started it.
  char TurnOff(char mode);
  char StartCurrent(void* parameter);
  void StopCurrent();
  char SetCurrentScreenID(euint id);
  void SetPreviousScreenID(euint id);
  void SetFromScreenID(euint id);
  char GotoScreen(euint id, void* parameter);
  char GoBack();
  char ReloadCurrentScreen();
  // The current controller's tick, the main-tick callback and the toolkit's
  // tick; 1 when the screens were on.
  char Tick();
  void Render(MWinRenderStage stage);

  euint GetCurrentScreenID() const { return current_id; }
  euint GetPreviousScreenID();
  euint GetFromScreenID();
  char AreOn() const { return on; }
  void ResetCurrent();
  signed char GetToolkitStarted() const { return toolkit_started; }
  void RegisterMainTickCallback(ENG_SCREENS_CB cb) { main_tick_cb = cb; }
  void RegisterPreChangeCallback(ENG_SCREENS_CB cb) { pre_change_cb = cb; }
  void RegisterPostChangeCallback(ENG_SCREENS_CB cb) { post_change_cb = cb; }

 private:
  _EngScreen* Record(int index);
  // The index of a registered ID, else -1 (no message).
  int FindIndex(euint id);
  _EngScreen* Current() { return Record(current_index); }
  // Makes a registered screen current, the stop of the old one, the change
  // callbacks and the start around it.
  char ChangeTo(int index, euint from, char set_previous, void* parameter);
  void PreChange();
  void PostChange();

  MWin* mw;
  void* context;
  EngIndexedList screens;
  char on;
  euint current_id;
  EngInt32 current_index;
  ENG_SCREENS_CB main_tick_cb;
  ENG_SCREENS_CB pre_change_cb;
  ENG_SCREENS_CB post_change_cb;
  signed char toolkit_started;
};

#endif
