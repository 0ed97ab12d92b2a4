// Runs the engine's whole start-up and main loop with the test game and
// ends with the engine's own process status. The callback trace is written
// to the file named by the first argument. The second argument picks the
// run: "run" (until closed or signalled), "ticks:N" (closes itself after N
// ticks), "init:R", "prewindow:R" or "device:R" (that step returns R).
#include <cstdlib>
#include <cstring>
#include <string>

#include "EngDebug.h"
#include "TestGame.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  TestGameReset();
  test_game.trace_file = argv[1];
  std::string mode = argv[2];
  std::string log = std::string(argv[1]) + ".log";
  DebugSetLogFilename(log.c_str(), 1);

  auto value = [&](const char* prefix) { return atoi(mode.c_str() + strlen(prefix)); };
  if (mode.rfind("ticks:", 0) == 0) {
    test_game.ticks_before_close = value("ticks:");
  } else if (mode.rfind("init:", 0) == 0) {
    test_game.init_result = static_cast<char>(value("init:"));
  } else if (mode.rfind("prewindow:", 0) == 0) {
    test_game.pre_create_window_result = static_cast<char>(value("prewindow:"));
  } else if (mode.rfind("device:", 0) == 0) {
    test_game.device_create_result = static_cast<char>(value("device:"));
  }
  TestTrace("demo:started");
  return EngMainRunProgram(nullptr, argc, argv);
}
