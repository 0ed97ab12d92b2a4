// The folders a benchmark of the game runs in: the built resources linked
// beside the benchmark program, and a data folder of its own.
#ifndef BENCH_GAME_FOLDERS_H
#define BENCH_GAME_FOLDERS_H

#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "GameTestSupport.h"

namespace bench {

// Links the game's resources beside this program and makes a fresh data
// folder (XDG_DATA_HOME) named after `name`; returns it, empty on failure.
inline std::string PrepareGameFolders(const char* name) {
  std::string program = ProgramPath();
  if (program.empty()) return "";
  gametest::LinkBuiltResources(program.substr(0, program.rfind('/')) + "/Resources");
  std::string data = MakeTempFolder(name);
  if (!data.empty()) setenv("XDG_DATA_HOME", data.c_str(), 1);
  return data;
}

}  // namespace bench

#endif
