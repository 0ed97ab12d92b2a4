// The start-up check that the game is whole: every call the game makes
// through the seam registry, and every operation of the engine's installed
// tables, reaches real code, and the screen map holds the game's screens.
//
// Main thread only.
#ifndef GAME_SEAMS_CHECK_H
#define GAME_SEAMS_CHECK_H

// Lists what is not connected: every entry of the seam registry still at
// its default; every null operation of the installed tables (the device's,
// the platform's, the window back end's, the toolkit's, the updater's and
// the device's light calls), except those the allow-list names; and the
// screen map unless it holds exactly the game's screens with the player
// screens' start screen first. Each finding is logged as the error
// "Seam not connected: <name>" and handed to `cb`. Returns how many.
int GameCheckSeams(void (*cb)(const char* name, void* context) = nullptr, void* context = nullptr);

// Strict builds end the start-up when anything is not connected.
void GameSetStrictSeams(char strict);
char GameGetStrictSeams();
// Called first thing in a program's main: strict when the program is
// compiled with QUOBE_STRICT_SEAMS (the CMake option of that name).
inline void GameSetStrictSeamsFromBuild() {
#ifdef QUOBE_STRICT_SEAMS
  GameSetStrictSeams(1);
#endif
}

// The check as the start-up runs it, once everything is set up and before
// the first frame: GameCheckSeams, then, when strict and anything was
// found, the list on the standard error stream and the process ends with
// status 255.
void GameCheckSeamsAtStartup();

#endif
