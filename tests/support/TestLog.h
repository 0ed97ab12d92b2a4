// Reading the log in the test programs that link the engine: the messages
// of its in-memory ring, and the program's own log file, which a test that
// kept a log of its own goes back to.
#ifndef TEST_LOG_H
#define TEST_LOG_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "EngDebug.h"
#include "TestSupport.h"

namespace testsupport {

// How many messages of the ring hold `text`.
inline int LogCount(const std::string& text) {
  int n = 0;
  for (int i = 0; i < DebugGetNumMessages(); i++) {
    const char* m = DebugGetMessage(i);
    if (m && Has(m, text)) n++;
  }
  return n;
}

// Whether a message of the ring holds `text`.
inline bool LogHas(const std::string& text) { return LogCount(text) > 0; }

// Every message of the ring, one a line, for the output of a failed check.
inline std::string LogText() {
  std::string s;
  for (int i = 0; i < DebugGetNumMessages(); i++) {
    const char* m = DebugGetMessage(i);
    s += std::string(m ? m : "") + "\n";
  }
  return s;
}

// The program's own log file, where the test environment puts it:
// ErrorLog.txt in the program's test folder (QUOBE_TEST_TMP, else /tmp).
inline std::string ProgramLogFile() {
  const char* folder = getenv("QUOBE_TEST_TMP");
  return std::string(folder && *folder ? folder : "/tmp") + "/ErrorLog.txt";
}

// A test with a log of its own: an empty ring and the log file in a fresh
// folder (again with ResetLog()); afterwards the log goes back to the
// program's own file.
class OwnLogTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLog(); }
  void TearDown() override {
    DebugResetForTests();
    DebugSetLogFilename(ProgramLogFile().c_str(), 0);
  }

  // An empty ring, the log file in this test's folder.
  void ResetLog() {
    DebugResetForTests();
    ASSERT_EQ(1, DebugSetLogFilename(dir_.File("log.txt").c_str(), 1));
  }

  TempDir dir_;
};

}  // namespace testsupport

#endif
