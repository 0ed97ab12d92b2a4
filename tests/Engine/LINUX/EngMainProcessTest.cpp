// The process statuses of a program that starts like the game (its main
// returns EngMain_LINUX's status), run as a child process on the test
// display: quiet stops, failures with their popup, a run ended by SIGTERM,
// the window shown before the device is made, and a launch without a
// display.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestSupport.h"

namespace {

using childprocess::Child;
using childprocess::EnvChanges;
using childprocess::IndexOf;
using childprocess::Lines;

class Process : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
  }

  // Starts the test program doing `what`. Leak reports of the graphics
  // libraries would change the status of a sanitizer build: leaks are not
  // what these tests look at.
  void Start(const std::string& what, EnvChanges env = {}) {
    const char* asan = getenv("ASAN_OPTIONS");
    asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    env["ASAN_OPTIONS"] = asan_options.c_str();
    ASSERT_TRUE(child.Start(ENG_MAIN_TEST_PROGRAM, {what, Trace(), Log()}, env, Output()));
  }
  int Run(const std::string& what, EnvChanges env = {}) {
    Start(what, env);
    return child.Wait(120);
  }

  std::string Trace() const { return dir.File("trace.txt"); }
  std::string Log() const { return dir.File("log.txt"); }
  std::string Output() const { return dir.File("output.txt"); }
  std::vector<std::string> TraceLines() const { return Lines(Trace()); }
  bool LogHas(const std::string& text) const {
    return testsupport::FileExists(Log()) && testsupport::Has(testsupport::ReadFile(Log()), text);
  }
  bool Traced(const std::string& line) const { return IndexOf(TraceLines(), line) >= 0; }

  testsupport::TempDir dir;
  Child child;
  std::string asan_options;
};

const char* const kErrorPopup = "popup:Error Running Program|The program had to terminate prematurely.";

TEST_F(Process, QuietStopInInitEndsWithZero) {
  EXPECT_EQ(Run("quiet-init"), 0) << testsupport::ReadFile(Output());
  EXPECT_TRUE(Traced("InitCB"));
  EXPECT_FALSE(Traced("PreCreateWindowCB"));
  EXPECT_FALSE(Traced(kErrorPopup));
}

TEST_F(Process, FailingInitShowsThePopupAndEndsWithMinusOne) {
  EXPECT_EQ(Run("failing-init"), 255) << testsupport::ReadFile(Output());
  EXPECT_TRUE(Traced("InitCB"));
  EXPECT_TRUE(Traced(kErrorPopup));
  EXPECT_FALSE(Traced("PreCreateWindowCB"));
  EXPECT_TRUE(LogHas("Init returned 0,  Exit -1."));
}

TEST_F(Process, QuietStopBeforeTheWindowEndsWithOne) {
  EXPECT_EQ(Run("quiet-window"), 1) << testsupport::ReadFile(Output());
  EXPECT_TRUE(Traced("PreCreateWindowCB"));
  EXPECT_FALSE(Traced("PreDeviceInitCB"));
  EXPECT_FALSE(Traced(kErrorPopup));
}

TEST_F(Process, FailingDeviceShowsThePopupAndEndsWithMinusOne) {
  EXPECT_EQ(Run("failing-device"), 255) << testsupport::ReadFile(Output());
  EXPECT_TRUE(Traced("PostDeviceInitCB"));
  EXPECT_TRUE(Traced(kErrorPopup));
  EXPECT_FALSE(Traced("TickCB"));
}

TEST_F(Process, RunShowsTheWindowBeforeTheDeviceAndEndsWithZeroOnSigterm) {
  Start("run");
  ASSERT_TRUE(childprocess::WaitForLine(child, Trace(), "running", 120)) << testsupport::ReadFile(Output());
  // The window takes the focus (no window manager: SDL gives it).
  EXPECT_TRUE(childprocess::WaitForLine(child, Trace(), "activated:1", 30));
  pid_t pid = child.Pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(child.Wait(60), 0) << testsupport::ReadFile(Output());

  std::vector<std::string> lines = TraceLines();
  int window = IndexOf(lines, "PreCreateWindowCB");
  int shown = IndexOf(lines, "window:shown");
  int device = IndexOf(lines, "PreDeviceInitCB");
  int objects = IndexOf(lines, "CreateGraphicsObjectsCB");
  int running = IndexOf(lines, "running");
  int exit = IndexOf(lines, "PreDeviceExitCB");
  EXPECT_GE(window, 0);
  EXPECT_LT(window, shown);
  EXPECT_LT(shown, device);
  EXPECT_LT(device, objects);
  EXPECT_LT(objects, running);
  EXPECT_LT(running, exit);
  EXPECT_TRUE(Traced("PostDeviceExitCB"));
  EXPECT_FALSE(Traced(kErrorPopup));
  EXPECT_EQ(IndexOf(lines, "window:hidden"), -1);
}

// The device's reset sets the light records and the local-viewer model in
// every program that starts on the platform: the program installs nothing
// itself, and what it spoiled before the device existed is back to the
// defaults at its first tick, with the stored local-viewer setting applied.
TEST_F(Process, StartUpSetsTheLightsAtTheDevicesReset) {
  EXPECT_EQ(Run("lights"), 0) << testsupport::ReadFile(Output());
  EXPECT_TRUE(Traced("lights:0,1,5,0,0.8,0.8,0.8,1,0,10,10,1,1,-10,10,10,1,1,local viewer 1"))
      << testsupport::ReadFile(Trace());
}

TEST_F(Process, WithoutADisplayLaunchingFailsAtOnceWithALogLine) {
  struct Case {
    const char* name;
    const char* display;
  };
  const Case cases[] = {{"DISPLAY not set", nullptr}, {"no server on the display", ":917"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::RemoveTree(Trace());
    EXPECT_EQ(Run("run", {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", nullptr}}), 255)
        << testsupport::ReadFile(Output());
    EXPECT_TRUE(LogHas("Could not launch the application")) << testsupport::ReadFile(Output());
    EXPECT_TRUE(testsupport::Has(testsupport::ReadFile(Output()), "Could not launch the application"));
    // Nothing of the game ran.
    EXPECT_FALSE(Traced("InitCB"));
  }
}

}  // namespace
