// Linked into every test program of the engine: keeps the log file out of
// the working folder, in the program's own test folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngDebug.h"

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
