/*
 * Adds this screen's collection to the desktop, giving 0 without a desktop, and ends a running
 * splash for other screens.
 */
#include "UserSelectCC.h"

#include "MWin.h"
#include "MWinDesktop.h"
#include "Splash.h"

UserSelectCC::UserSelectCC(MWinScreens* screens, UserScreens* owner_in) : owner(owner_in) { SetScreens(screens); }

char UserSelectCC::CreateCollection(MWin* mw) {
  return mw && mw->GetDesktop() && mw->GetDesktop()->AddCollection("UserSelect") ? 1 : 0;
}

void UserSelectCC::EndSplash() {
  if (SplashIsOn()) SplashEnd();
}
