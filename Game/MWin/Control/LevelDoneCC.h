// The level-done screen, screen 'LVDN': shown when a puzzle game is
// completed (the last puzzle of a Puzzle difficulty, or a player's own
// puzzle). It shows what was completed and the score, records the score,
// and offers another game (not after a difficulty's last puzzle) or the
// set-up screen, which Escape also chooses.
//
// Main thread only.
#ifndef LEVEL_DONE_CC_H
#define LEVEL_DONE_CC_H

#include "LevelDoneCollectionController.h"

class LevelDoneCC : public LevelDoneCollectionController {
 public:
  explicit LevelDoneCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

#endif
