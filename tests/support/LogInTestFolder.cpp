// Linked into every test program of the engine: keeps the log file out of
// the working folder, in the program's own test folder.
#include <gtest/gtest.h>

#include "EngDebug.h"
#include "TestLog.h"

namespace {
class LogInTestFolder : public ::testing::Environment {
 public:
  void SetUp() override { DebugSetLogFilename(testsupport::ProgramLogFile().c_str(), 1); }
};
const ::testing::Environment* log_in_test_folder = ::testing::AddGlobalTestEnvironment(new LogInTestFolder);
}  // namespace
