// The toolkit's screen manager: the base class of the program's screen set.
// It owns the screen registry (EngScreens), registers itself with the
// toolkit (which forwards ticks and render stages to it), offers the
// navigation (start, go to, go back, reload, end) with optional fades of
// 0.15 s, and calls six hooks around them that the program's screen set
// overrides. Delete it before the toolkit it was made with.
#ifndef MWIN_SCREENS_H
#define MWIN_SCREENS_H

#include "EngScreens.h"
#include "MWinUtils.h"

class MWinScreens {
 public:
  // A null toolkit is fatal. `fades` is fixed for the screen set's life.
  MWinScreens(MWin* mw, char fades);
  // Forgets every screen, without calling the controllers (they usually
  // belong to the derived screen set and are gone by now), and deletes the
  // registry.
  virtual ~MWinScreens();
  MWinScreens(const MWinScreens&) = delete;
  MWinScreens& operator=(const MWinScreens&) = delete;

  // ---- Hooks ----
  // Registers the program's screens (SetupAllScreens).
  virtual char SetupProgramScreens() { return 1; }
  // Before Start and StartScreen turn the screens on.
  virtual void PreScreensStartCB() {}
  // After Start turned them on.
  virtual void PostScreensStartCB(euint) {}
  // Before every change of the current screen while one is current.
  virtual void PreScreenChangeCB() {}
  // After every change, with the new screen.
  virtual void PostScreenChangeCB(euint) {}
  // At the end of End.
  virtual void PostScreensFinishCB() {}

  // Empties the registry, installs the change callbacks and registers the
  // program's screens; the hook's result.
  char SetupAllScreens();
  char AddScreen(euint id, MWinCollectionController* controller);
  // The screen Start opens.
  char SetCurrentScreen(euint id);
  euint GetCurrentScreen();
  char AreScreensOn();
  // The toolkit is on and the registry is on.
  char AreOn();

  // ---- Navigation (turn-on and turn-off modes as EngScreens::TurnOn and
  // TurnOff) ----
  void Start(char turn_on_mode, char fade_out, char fade_in);
  void StartScreen(euint id, char turn_on_mode);
  void End(char turn_off_mode);
  // A shown popup is closed first, without its callback.
  void GotoScreen(euint id, void* parameter);
  void GoBack();
  void ReloadCurrentScreen();
  void StartOrGotoScreen(euint id);
  // The current screen's back link and where it was entered from (an ID
  // that is not registered is stored as 0).
  void SetPreviousScreen(euint id);
  euint GetPreviousScreen();
  void SetFromScreen(euint id);
  euint GetFromScreen();

  char Tick();
  void Render(MWinRenderStage stage);
  void RemoveAllScreens();

  // ---- Fades (blocking; direction -1 out to black, +1 in from black) ----
  void Fade(char direction);
  void DoFade(char direction, double seconds);
  char HasFades() const { return fades; }

  // The registry's change callbacks.
  void PreChangingCB();
  void PostChangingCB();

  EngScreens* GetRegistry() const { return registry; }
  MWin* GetMWin() const { return mw; }

 private:
  // 1 with a registry; else 'NSTP' under `func`.
  char HasRegistry(const char* func) const;

  EngScreens* registry;
  char fades;
  MWin* mw;
};

#endif
