// End to end: the test program (started like the game) on the test display
// gets real key presses from xdotool. Shift+A arrives as key down 65 and key
// character 65; Ctrl+Shift+F switches to full screen; Ctrl+Q, which the
// program does not take, quits it with status 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestSupport.h"

namespace {

using childprocess::IndexOf;

TEST(EndToEnd, TypedShiftAAndCtrlQ) {
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
  testsupport::TempDir dir;
  std::string trace = dir.File("trace.txt");
  std::string output = dir.File("output.txt");
  const char* asan = getenv("ASAN_OPTIONS");
  std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  childprocess::Child child;
  ASSERT_TRUE(child.Start(ENG_MAIN_TEST_PROGRAM, {"run", trace, dir.File("log.txt")},
                          {{"ASAN_OPTIONS", asan_options.c_str()}}, output));
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "running", 120)) << testsupport::ReadFile(output);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "activated:1", 30)) << testsupport::ReadFile(output);

  ASSERT_EQ(system("xdotool key shift+a"), 0);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "input:6,65,0", 30)) << testsupport::ReadFile(trace);
  std::vector<std::string> lines = childprocess::Lines(trace);
  int down = IndexOf(lines, "input:5,65,0");
  int character = IndexOf(lines, "input:7,65,0");
  int up = IndexOf(lines, "input:6,65,0");
  EXPECT_GE(down, 0);
  EXPECT_EQ(character, down + 2) << "key character right after key down";  // each input is traced twice
  EXPECT_LT(character, up);
  EXPECT_EQ(IndexOf(lines, "input:7,97,0"), -1);

  // Ctrl+Shift+F: the press reaches the program, the release (with the
  // modifiers still held) switches to full screen, which makes the device
  // again.
  ASSERT_EQ(system("xdotool keydown ctrl+shift+f keyup f keyup ctrl+shift"), 0);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "input:6,70,0", 30)) << testsupport::ReadFile(output);
  lines = childprocess::Lines(trace);
  int toggled = IndexOf(lines, "input:6,70,0");
  EXPECT_EQ(IndexOf(lines, "input:5,70,0") + 2, IndexOf(lines, "input:7,70,0"));
  bool recreated = false;
  for (int tries = 0; tries < 1500 && !recreated; tries++) {
    lines = childprocess::Lines(trace);
    for (size_t i = toggled; i < lines.size(); i++) recreated = recreated || lines[i] == "PostCreateGraphicsObjectsCB";
    if (!recreated) childprocess::SleepSeconds(0.02);
  }
  EXPECT_TRUE(recreated);

  ASSERT_EQ(system("xdotool key ctrl+q"), 0);
  EXPECT_EQ(child.Wait(60), 0) << testsupport::ReadFile(output);
  lines = childprocess::Lines(trace);
  EXPECT_GE(IndexOf(lines, "input:5,81,0"), 0);
  EXPECT_GE(IndexOf(lines, "PreDeviceExitCB"), 0);
}

}  // namespace
