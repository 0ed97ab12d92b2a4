// The player start screen 'uUSR', where the menus open: continue with the
// last player (with its flag beside the button), make a new player, pick
// one from the player files, or leave. A last player whose profile says
// "always load" is taken a tenth of a second after the screen starts,
// without a choice. While the splash runs, this screen ticks and draws it.
#ifndef USERS_CC_H
#define USERS_CC_H

#include "UsersCollectionController.h"

class UserScreens;

// How long after the start an always-load player is taken.
#define USERS_AUTO_LOAD_DELAY 0.1

class UsersCC : public UsersCollectionController {
 public:
  UsersCC(MWinScreens* screens, UserScreens* owner);

  void StartingCB(void* parameter) override;
  void TickCB() override;
  void RenderCB(MWinRenderStage stage) override;
  char ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo* info) override;

  // Takes the last player over (a full load); 1 on success.
  char Continue();
  double GetAutoLoadTime() const { return auto_load_time; }

 private:
  char IsCurrent();
  void ShowChoices();

  UserScreens* owner;
  double auto_load_time;
};

#endif
