#include "UserScreens.h"

#include "EngDebug.h"
#include "MWinScreens.h"

UserScreens::UserScreens(MWinScreens* screens_in) : screens(screens_in) {
  DebugAssert(screens != nullptr, ENG_FUNC, "No screens");
}

UserScreens::~UserScreens() {}

char UserScreens::AddScreens(char) { return 1; }

euint UserScreens::GetStartingScreenID() const { return USER_SCREENS_START_SCREEN_ID; }

void UserScreens::SetStartingScreenToUsersScreen() {
  if (screens) screens->SetCurrentScreen(GetStartingScreenID());
}
