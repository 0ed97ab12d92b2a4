// The options screen, screen 'OPTN': the current player's effect levels
// and volumes (each choice writes its field of `options` straight away),
// clearing the local high scores, whether the start-up settings window
// shows, whether new high scores are submitted by themselves, and how the
// online position shows during play. BACK and Escape apply the volumes
// and return to the screen the options were opened from.
//
// Main thread only.
#ifndef OPTIONS_CC_H
#define OPTIONS_CC_H

#include "OptionsCollectionController.h"

class OptionsCC : public OptionsCollectionController {
 public:
  explicit OptionsCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

// Asks whether new high scores are submitted by themselves (also asked by
// the local high scores after a first high score).
void OptionsAutoSubmitCB();
// Applies the processing-power choice: nothing on this platform.
void OptionsPowerCB();

#endif
