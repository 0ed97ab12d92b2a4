// The game's process entry.
#include "BenchMarks.h"
#include "EngMain_LINUX.h"
#include "Updater.h"

int main(int argc, char** argv) {
  BenchMarksMain();
  // The start-up settings module runs the weekly update check (and its
  // dialog the version button) through these, before the game starts.
  UpdaterInstallResolutionHooks();
  return EngMain_LINUX(argc, argv);
}
