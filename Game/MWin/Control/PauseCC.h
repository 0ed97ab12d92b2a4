// The pause screen, screen 'PAUS': shown when play is paused and when a
// saved game has just been resumed. RESUME goes back into play, QUIT GAME
// gives the game up (its saved copy deleted) for the set-up screen,
// CONTINUE GAME LATER saves it for resuming and goes to the title menu,
// OPTIONS opens the options screen. Escape presses nothing here.
//
// Main thread only.
#ifndef PAUSE_CC_H
#define PAUSE_CC_H

#include "PauseCollectionController.h"

class PauseCC : public PauseCollectionController {
 public:
  explicit PauseCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

// Set when a saved game has just been resumed; the pause screen's next
// start reads and clears it.
extern EngUInt8 pc_resuming_game;

// The saved-game reader's note that a game was resumed.
void PauseGameBeingResumed();
// Back into the game in progress, the volumes applied again.
void PauseResumeCB();
// The game given up: its saved copy and mark deleted, then 'MAIN'.
void PauseQuitCB();
// The game saved for resuming, then 'SLCT'; a failure shows a popup and
// keeps the screen.
void PauseSaveCB();

// Connects the registry's entries this screen provides.
void PauseCCInstallSeams();

#endif
