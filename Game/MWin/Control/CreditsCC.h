// The credits screen, screen 'CRED': who made the game and its version,
// the makers' forum and home page (the screen goes back first, then the
// page opens without asking), and the way to the log viewer.
//
// Main thread only.
#ifndef CREDITS_CC_H
#define CREDITS_CC_H

#include "CreditsCollectionController.h"

class CreditsCC : public CreditsCollectionController {
 public:
  explicit CreditsCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

#endif
