/*
 * Shows the version on the credits screen and turns its buttons into screen changes or opened
 * pages. Both page buttons share GoBackAndOpen and differ only in the link they ask for.
 */
#include "CreditsCC.h"

#include "MWinButton.h"
#include "MWinScreens.h"
#include "Main.h"
#include "QuobeScreens.h"
#include "Resolution.h"
#include "Various.h"

namespace {

// Back to the previous screen, then the page: at once in a window; in full
// screen after the program has closed.
void GoBackAndOpen(MWinScreens* screens, ResolutionLinkType link) {
  screens->GoBack();
  // The link can be null; the screen has then gone back already and no page opens.
  const char* url = MainGetResolutionLinkCB(link);
  if (url) VariousGoOnline(nullptr, nullptr, url, 0, 0, 1, 0);
}

}  // namespace

CreditsCC::CreditsCC(MWinScreens* screens) { SetScreensVar(screens); }

void CreditsCC::StartingCB(void*) {
  if (mwinCreditsMainWinBackButton) mwinCreditsMainWinBackButton->SetEscapeButtonForParentWindow();
  // Two decimals are always printed, so a version of 1.5 reads "Version 1.50".
  if (mwinCreditsMainWinVersionText) mwinCreditsMainWinVersionText->SetTextPrintf("Version %.2f", MAIN_GAME_VERSION);
}

char CreditsCC::ButtonsCallback(MWinButton* button, MWinButtonCallbackInfo*) {
  if (!button) return 0;
  if (button == mwinCreditsMainWinForumsButton) {
    GoBackAndOpen(GetScreensVar(), RESOLUTION_LINK_FORUM);
  } else if (button == mwinCreditsMainWinHomePageButton) {
    GoBackAndOpen(GetScreensVar(), RESOLUTION_LINK_HOME_PAGE);
  } else if (button == mwinCreditsMainWinLogsButton) {
    GetScreensVar()->GotoScreen(LOGS_SCREEN_ID, nullptr);
  } else if (button == mwinCreditsMainWinBackButton) {
    GetScreensVar()->GoBack();
  } else {
    return 0;
  }
  return 1;
}
