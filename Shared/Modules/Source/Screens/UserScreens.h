// The player screens as the game's screen map sees them: they register
// with the map, and name the screen the menus open on and the screen the
// title menu's change of player goes to.
//
// Until the player screens exist this registers nothing, and both screens
// are the title menu: the menus open there with no player loaded.
#ifndef USER_SCREENS_H
#define USER_SCREENS_H

#include "EngTypes.h"

class MWinScreens;

// The title menu, where the menus open for now.
#define USER_SCREENS_START_SCREEN_ID 'SLCT'

class UserScreens {
 public:
  // A null screen map is fatal.
  explicit UserScreens(MWinScreens* screens);
  ~UserScreens();
  UserScreens(const UserScreens&) = delete;
  UserScreens& operator=(const UserScreens&) = delete;

  // Registers the player screens (the country screen when asked); 1 when
  // all were registered.
  char AddScreens(char with_country);
  // The screen the menus open on, and the screen a change of player leads to.
  euint GetStartingScreenID() const;
  // Makes the starting screen the screen map's current screen.
  void SetStartingScreenToUsersScreen();

 private:
  MWinScreens* screens;
};

#endif
