// The player-profile object: one player's record (`UserInfo`, the game's
// own layout) and what the program does with it. The game keeps one
// long-lived object from its set-up to its exit; the start-up load and the
// load-player screen make short-lived ones.
//
// Main thread only.
#ifndef USER_H
#define USER_H

#include "UserInfo.h"

class Game;

class UserClass {
 public:
  // `game` is the context handed to the hooks (null in this program);
  // `label`, when given, must be letters and digits only; `remember` set:
  // every save also records this player as the last player in the settings.
  // A bad label or a failed allocation ends the program (fatal assertion).
  // The record starts zeroed and nothing is loaded.
  UserClass(Game* game, const char* label, char remember);
  // Zeroes and frees the record and frees the label.
  ~UserClass();
  UserClass(const UserClass&) = delete;
  UserClass& operator=(const UserClass&) = delete;

  // Zeroes the record; nothing is loaded afterwards.
  void Unload();

  char IsLoaded() const { return loaded; }
  UserInfo* GetInfo() const { return info; }
  const char* GetLabel() const { return label; }
  char RemembersLastPlayer() const { return remember; }
  Game* GetGame() const { return game; }

 private:
  Game* game;
  char* label;
  UserInfo* info;
  char loaded;
  char remember;
};

#endif
