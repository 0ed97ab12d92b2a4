// The controls screen, screen 'CTRL': the mouse sensitivity (the first
// ten entries of its number list) and the keys; BACK and Escape return to
// the screen it was opened from.
//
// Main thread only.
#ifndef CONTROLS_CC_H
#define CONTROLS_CC_H

#include "ControlsCollectionController.h"

class ControlsCC : public ControlsCollectionController {
 public:
  explicit ControlsCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

// The sensitivity choice offers this many of its list's entries.
#define CONTROLS_NUM_SENSITIVITIES 10

#endif
