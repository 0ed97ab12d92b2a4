/*
 * Creates the five player screen controllers, registers them with the screen map on request and
 * deletes them at the end. Each controller gets the screen map and a pointer back to this object,
 * whose getters lead to the others. The object built last is published in g_user_screens; the
 * UserLoadCleanup seam looks that pointer up at each call, so the seam can be installed before the
 * object exists.
 */
#include "UserScreens.h"

#include "CountryCC.h"
#include "EngDebug.h"
#include "GameSeams.h"
#include "MWinScreens.h"
#include "UserLoadCC.h"
#include "UserNewCC.h"
#include "UserSelectCC.h"
#include "UsersCC.h"

namespace {
UserScreens* g_user_screens = nullptr;
}

UserScreens* UserScreensGet() { return g_user_screens; }

UserScreens::UserScreens(MWinScreens* screens_in)
    : screens(screens_in),
      user_select_cc(nullptr),
      users_cc(nullptr),
      user_load_cc(nullptr),
      user_new_cc(nullptr),
      country_cc(nullptr) {
  DebugAssert(screens != nullptr, ENG_FUNC, "No screens");
  if (!screens) return;
  user_select_cc = new UserSelectCC(screens, this);
  users_cc = new UsersCC(screens, this);
  user_load_cc = new UserLoadCC(screens, this);
  user_new_cc = new UserNewCC(screens, this);
  country_cc = new CountryCC(screens, this);
  g_user_screens = this;
}

UserScreens::~UserScreens() {
  // Only the published object withdraws itself, so destroying another instance leaves the pointer
  // alone. This comes first, so the seam cannot reach a controller that is being deleted.
  if (g_user_screens == this) g_user_screens = nullptr;
  if (user_load_cc) user_load_cc->Cleanup();
  delete country_cc;
  delete user_new_cc;
  delete user_load_cc;
  delete users_cc;
  delete user_select_cc;
}

char UserScreens::AddScreens(char with_country) {
  if (!screens) return 0;
  char ok = 1;
  if (!screens->AddScreen(USER_SELECT_SCREEN_ID, user_select_cc)) ok = 0;
  if (!screens->AddScreen(USERS_SCREEN_ID, users_cc)) ok = 0;
  if (!screens->AddScreen(USER_LOAD_SCREEN_ID, user_load_cc)) ok = 0;
  if (!screens->AddScreen(USER_NEW_SCREEN_ID, user_new_cc)) ok = 0;
  if (with_country && !screens->AddScreen(COUNTRY_SCREEN_ID, country_cc)) ok = 0;
  return ok;
}

euint UserScreens::GetStartingScreenID() const { return USER_SCREENS_START_SCREEN_ID; }

void UserScreens::SetStartingScreenToUsersScreen() {
  if (screens) screens->SetCurrentScreen(GetStartingScreenID());
}

void UserScreensInstallSeams() {
  game_seams.UserLoadCleanup = [] {
    if (g_user_screens && g_user_screens->GetUserLoadCC()) g_user_screens->GetUserLoadCC()->Cleanup();
  };
}
