#include "ControlsCC.h"

#include "Game.h"
#include "MWinButton.h"
#include "MWinScreens.h"
#include "UserInfo.h"

ControlsCC::ControlsCC(MWinScreens* screens) { SetScreensVar(screens); }

void ControlsCC::StartingCB(void*) {
  MWinButton* choice = mwinControlsMainWinSensitivityChoice;
  if (choice) {
    choice->ChoiceUseArrows(1);
    // Only the first entries of the list are offered.
    choice->ChoiceSetStringsLanguageToken(CONTROLS_NUM_SENSITIVITIES, "Misc_NumbersFrom1To40List");
    choice->ChoiceRegisterInt8Variable(&options.sensitivity, 0);
  }
  if (mwinControlsMainWinBackButton) mwinControlsMainWinBackButton->SetEscapeButtonForParentWindow();
}

char ControlsCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button || button != mwinControlsMainWinBackButton) return 0;
  // The sensitivity is kept as the screen is left, not only at exit.
  GameSaveUserWithoutGame(0);
  GetScreensVar()->GoBack();
  return 1;
}
