// The game's side of the engine for test programs that need no program
// object: nothing is created and every request is refused quietly. It also
// keeps the log file of these programs out of the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngDebug.h"
#include "EngMain.h"

static EngCreateWindowParms no_game_parms;

char MainCreateAndInitMainProgram(void*, int, char**, int* exit_code) {
  if (exit_code) *exit_code = 0;
  return 0;
}
const char* MainGetGameName() { return "Test"; }
EngCreateWindowParms* MainGetCreateWindowParms() { return &no_game_parms; }
void MainExitAndDeleteMainProgram(char) {}

namespace {
class LogInTestFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* folder = getenv("QUOBE_TEST_TMP");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/ErrorLog.txt";
    DebugSetLogFilename(name.c_str(), 1);
  }
};
const ::testing::Environment* log_in_test_folder = ::testing::AddGlobalTestEnvironment(new LogInTestFolder);
}  // namespace
