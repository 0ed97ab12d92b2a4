// Set-up shared by the harnesses of the online score code: the data folder
// and the log go to a fresh temporary folder, never the user's own.
#ifndef FUZZ_SCORES_SUPPORT_H
#define FUZZ_SCORES_SUPPORT_H

#include <cstdlib>
#include <string>

#include "EngDebug.h"
#include "PrefFolder.h"

inline bool FuzzScoresSetUp() {
  static bool ready = [] {
    char folder[] = "/tmp/quobe-fuzz-XXXXXX";
    if (!mkdtemp(folder)) abort();
    std::string base = folder;
    setenv("HOME", base.c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    DebugSetLogFilename((base + "/log.txt").c_str(), 1);
    PrefFolderSetup("Quobe", 0, nullptr, 1);
    return true;
  }();
  return ready;
}

#endif
