// The handheld start screen 'uSEL'. It is registered with the player
// screens but never started on desktops; its way of ending the splash is
// what every way out of the player screens calls first.
#ifndef USER_SELECT_CC_H
#define USER_SELECT_CC_H

#include "MWinScreens.h"

class UserScreens;

class UserSelectCC : public MWinCollectionController {
 public:
  UserSelectCC(MWinScreens* screens, UserScreens* owner);

  char CreateCollection(MWin* mw) override;
  void RemoveVars() override {}
  void StartingCB(void*) override {}
  void TickCB() override {}
  void RenderCB(MWinRenderStage) override {}
  char ButtonsCallback(MWinButton*, MWinButtonCallbackInfo*) override { return 0; }

  // Ends the splash (when one runs).
  static void EndSplash();

 private:
  UserScreens* owner;
};

#endif
