// The title menu, screen 'SLCT': the current player's name, the four game
// types (each leads to the set-up screen 'MAIN' with the type stored in the
// player's options), the credits, help, options and other-games screens, a
// change of player, and leaving the program.
#ifndef SELECT_CC_H
#define SELECT_CC_H

#include "SelectCollectionController.h"

class SelectCC : public SelectCollectionController {
 public:
  explicit SelectCC(MWinScreens* screens);

  void StartingCB(void* parameter) override;
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;

 private:
  void ChooseGameType(int type);
  void ChangePlayer();
  void OpenOtherGames();
  void Goto(euint id);
};

#endif
