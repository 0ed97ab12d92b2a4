// The game's process entry.
#include "BenchMarks.h"
#include "EngMain_LINUX.h"
#include "GameSeamsCheck.h"
#include "Updater.h"

int main(int argc, char** argv) {
  BenchMarksMain();
  // The start-up settings module runs the weekly update check (and its
  // dialog the version button) through these, before the game starts.
  UpdaterInstallResolutionHooks();
  // Test builds: a seam left unconnected ends the start-up.
  GameSetStrictSeamsFromBuild();
  return EngMain_LINUX(argc, argv);
}
