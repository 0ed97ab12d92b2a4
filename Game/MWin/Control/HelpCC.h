// The help screen, screen 'HELP': a caption over a small demonstration
// that plays in a loop with the game's own drawing and effects: matching,
// falling balls, a bounce off the wall, a stone ball, the exploding and
// the wildcard ball. While it is shown the play field's grid aspect is
// 0.5; leaving puts the player's aspect back.
//
// Main thread only.
#ifndef HELP_CC_H
#define HELP_CC_H

#include "HelpCollectionController.h"

#define HELP_NUM_STAGES 31

class HelpCC : public HelpCollectionController {
 public:
  explicit HelpCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override;
  void RenderCB(MWinRenderStage stage) override;
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;
};

// ---- The demonstration's state ----
extern EngInt32 hc_stage;  // 0 .. HELP_NUM_STAGES - 1
extern double hc_time;     // when the stage began (seconds)
extern float hc_bx, hc_by, hc_bsc;
extern float hc_fy;
extern float hc_save_grid_aspect;
extern float hc_spin;  // the special balls' turn, degrees

// The caption of a stage ("" between captions).
const char* HelpGetStageText(int stage);
// The caption follows the stage.
void HelpControlUpdateText();
// Leaves as BACK does: the grid aspect back, then the previous screen.
void HelpBackCB();

#endif
