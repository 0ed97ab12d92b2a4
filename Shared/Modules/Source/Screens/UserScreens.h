// The player screens: the start screen 'uUSR' the menus open on, the new
// player 'uNEW', the load-player list 'uLOD', the country choice 'mCTY', and
// 'uSEL', the handheld start screen, which is registered but never started
// here (only its way of ending the splash is used). This object owns their
// controllers and registers them with the game's screen map.
//
// Main thread only.
#ifndef USER_SCREENS_H
#define USER_SCREENS_H

#include "EngTypes.h"

class MWinScreens;
class UserSelectCC;
class UsersCC;
class UserLoadCC;
class UserNewCC;
class CountryCC;

#define USER_SELECT_SCREEN_ID 'uSEL'
#define USERS_SCREEN_ID 'uUSR'
#define USER_LOAD_SCREEN_ID 'uLOD'
#define USER_NEW_SCREEN_ID 'uNEW'
#define COUNTRY_SCREEN_ID 'mCTY'

// The screen the menus open on on desktops.
#define USER_SCREENS_START_SCREEN_ID USERS_SCREEN_ID

class UserScreens {
 public:
  // A null screen map is fatal ("No screens").
  explicit UserScreens(MWinScreens* screens);
  ~UserScreens();
  UserScreens(const UserScreens&) = delete;
  UserScreens& operator=(const UserScreens&) = delete;

  // Registers 'uSEL', 'uUSR', 'uLOD', 'uNEW' and, when asked, 'mCTY'; 1 when
  // all were registered (all are tried).
  char AddScreens(char with_country);
  // The screen the menus open on, and the screen a change of player leads to.
  euint GetStartingScreenID() const;
  // Makes the starting screen the screen map's current screen.
  void SetStartingScreenToUsersScreen();

  MWinScreens* GetScreens() const { return screens; }
  UserSelectCC* GetUserSelectCC() const { return user_select_cc; }
  UsersCC* GetUsersCC() const { return users_cc; }
  UserLoadCC* GetUserLoadCC() const { return user_load_cc; }
  UserNewCC* GetUserNewCC() const { return user_new_cc; }
  CountryCC* GetCountryCC() const { return country_cc; }

 private:
  MWinScreens* screens;
  UserSelectCC* user_select_cc;
  UsersCC* users_cc;
  UserLoadCC* user_load_cc;
  UserNewCC* user_new_cc;
  CountryCC* country_cc;
};

// The player screens of the game's screen map (null before it exists).
UserScreens* UserScreensGet();

// Connects the seam registry's entries of the player screens.
void UserScreensInstallSeams();

#endif
