// The player-profile object: one player's record (`UserInfo`, the game's
// own layout) and what the program does with it. The game keeps one
// long-lived object from its set-up to its exit; the start-up load and the
// load-player screen make short-lived ones.
//
// Each player is kept in one file, "<name>.usr" in the "Users" folder of the
// data folder. With the player-module setting's file mode 1 (the game's) it
// is the engine's encrypted file: a 16-byte initialisation vector and the
// 195,164 record bytes in AES-128 counter mode, 195,180 bytes in all. Mode 0
// stores the plain record; mode 2 writes encrypted files and also reads a
// plain record whose version is right.
//
// A player file is outside input. A load refuses a file of the wrong size
// or version, and a file whose record names another player than its file
// name (the name inside a file never decides where a save writes); every
// field of an accepted record is put right (texts ended inside their
// fields, options kept in their ranges). Names reach a path only through
// UserGetUserFileName, which refuses separators, "..", control characters
// and names over 20 characters. Every write goes to a temporary file that
// is renamed over the old one, so a failed save keeps the old file.
//
// Main thread only.
#ifndef USER_H
#define USER_H

#include "UserInfo.h"

class Game;

// Path buffers of the player files.
#define USER_PATH_SIZE 1025
#define USER_FILE_ENDING ".usr"
#define USER_FOLDER_NAME "Users"
// The longest name a path is built from.
#define USER_NAME_MAX_LENGTH 20
// Bytes of an encrypted player file.
#define USER_ENCRYPTED_FILE_SIZE (USER_INFO_FILE_SIZE + 16)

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

  // A new record in memory (nothing is written): the defaults, a new player
  // id (1..30,000), the name kept to 19 characters and the code kept to 2.
  // A missing name or code, a name over 20 characters or a code over 3 logs
  // "Invalid name or country", asks the program to close and gives 0.
  char CreateNewUser(const char* name, const char* country);
  // Zeroes the record's options, writes the game version text and sets the
  // defaults (UserInfoSetDefaultOptionsCB); 'IERR' when the version text does
  // not read back as a positive number.
  void SetDefaultOptions();
  // After a player was created (saved at once with the version stamp) or
  // loaded: the game takes the player over, then the load-player screen
  // cleans up.
  void AfterUserCreatedOrLoaded(char created, char flag);
  // Writes the record to the player's file (with `stamp_version`, the game
  // version text is written first); with the remember flag, the name also
  // becomes the last player in the settings. 0 when nothing is loaded or the
  // file could not be written (the record stays in memory).
  char Save(char stamp_version);
  // The game version stored in a record (null: this object's), as text /
  // 1000; 0 when there is none.
  float GetGameVersion(const UserInfo* record = nullptr) const;
  // Whether the player's file exists (a regular file).
  char DoesUserFileExist(const char* name);
  // Loads the player's file. The check-only form reads the file without
  // touching this object (for the lists of the screens); the full form
  // takes the record over, saves it at once under a new initialisation
  // vector and clears the last player in the settings. Either form gives
  // the stored always-load flag and country code when asked (outputs may
  // be null). 0 on every failure, with this object as it was.
  char LoadUser(const char* name, char check_only, char* out_always_load, char* out_country);
  // Sets the record's own always-load flag (not the one in `options`);
  // "User not loaded." when there is no loaded, named player.
  void AlwaysLoadThisUser(char flag);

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

// The path of a player's file in `buffer` (USER_PATH_SIZE bytes): the
// "Users" folder (created when missing), "/", the name and `ending` (null:
// ".usr"). Null with an empty buffer for an empty name ("No name") and for
// a name that could lead elsewhere or is over 20 characters ("Invlalid name
// parameter").
const char* UserGetUserFileName(const char* name, char* buffer, const char* ending);
// The path of the "Users" folder, created when asked; valid until the next
// call of a data-folder function.
const char* UserGetUsersFolder(char create);
// Deletes a player's files: "<name>.usr", "<name>.dat" and, through the
// player module's delete hook, the files the game keeps for the player.
// Only those exact names, only regular files: another player whose name
// begins the same way keeps every file. Deleting the last player of the
// settings also takes the name out of the settings (saved before the files
// go). A reset deletes nothing (the new record's save replaces the file),
// keeps the name in the settings and calls the hook with the reset flag.
// 0 for an empty name ('BAPA') or a player without a file.
char UserDeleteUser(const char* name, char reset);

// Start-up, after `options` got the defaults: loads the last player of the
// settings through a temporary object and takes its options over when
// their version is right; the last player's name is kept in the settings.
void UserInfoTakeOverLastPlayersOptions();

// Installs this module's functions into the game's seam registry.
void UserInstallSeams();

#endif
