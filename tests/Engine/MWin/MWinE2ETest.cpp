// End to end: the small toolkit program on the test display, driven with
// xdotool. A click on push button "A" calls it back once; Tab reaches "B"
// (the pointer is moved onto it, and the move that follows lights it);
// Return presses "B", which opens an OK popup; Return again answers the
// popup with 1 on the tick after the key; Ctrl+Q quits with status 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestSupport.h"

namespace {

using childprocess::IndexOf;
using childprocess::Lines;

// The value after "<prefix>" on the first line that starts with it.
std::string After(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& l : lines) {
    if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
  }
  return "";
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const std::string& l : lines) n += l == line ? 1 : 0;
  return n;
}

int Shell(const std::string& command) { return system(command.c_str()); }

TEST(ToolkitEndToEnd, ClickTabAndReturnAnswersThePopup) {
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
  testsupport::TempDir dir;
  std::string trace = dir.File("trace.txt");
  std::string output = dir.File("output.txt");
  const char* asan = getenv("ASAN_OPTIONS");
  std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  childprocess::Child child;
  ASSERT_TRUE(child.Start(MWIN_E2E_PROGRAM, {trace, dir.File("log.txt")}, {{"ASAN_OPTIONS", asan_options.c_str()}},
                          output));
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "ready", 120)) << testsupport::ReadFile(output);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "activated:1", 30)) << testsupport::ReadFile(output);
  std::vector<std::string> lines = Lines(trace);
  std::string window = After(lines, "xwindow:");
  std::string a = After(lines, "button:A:"), b = After(lines, "button:B:");
  ASSERT_FALSE(window.empty() || window == "0");
  ASSERT_FALSE(a.empty());
  auto at = [](const std::string& xy) { return xy.substr(0, xy.find(',')) + " " + xy.substr(xy.find(',') + 1); };

  // One click, one callback.
  ASSERT_EQ(Shell("xdotool mousemove --window " + window + " " + at(a) + " click 1"), 0);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "click:A", 30)) << testsupport::ReadFile(trace);
  childprocess::SleepSeconds(0.3);
  EXPECT_EQ(Count(Lines(trace), "click:A"), 1);

  // Tab reaches the next button.
  ASSERT_EQ(Shell("xdotool key Tab"), 0);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "active:B", 30)) << testsupport::ReadFile(trace);

  // Return presses it: the popup opens.
  ASSERT_EQ(Shell("xdotool key Return"), 0);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "click:B", 30)) << testsupport::ReadFile(trace);
  ASSERT_EQ(IndexOf(Lines(trace), "popup failed"), -1);
  childprocess::SleepSeconds(0.3);

  // Return again answers the popup, on the next tick.
  ASSERT_EQ(Shell("xdotool key Return"), 0);
  double end = childprocess::Now() + 30;
  std::string answer;
  while (answer.empty() && childprocess::Now() < end) {
    answer = After(Lines(trace), "answer:");
    if (answer.empty()) childprocess::SleepSeconds(0.02);
  }
  ASSERT_FALSE(answer.empty()) << testsupport::ReadFile(trace);
  lines = Lines(trace);
  // The last Return's key down and its tick.
  std::string key_tick;
  for (const std::string& l : lines) {
    if (l.rfind("key:13 tick:", 0) == 0) key_tick = l.substr(12);
  }
  ASSERT_FALSE(key_tick.empty());
  EXPECT_EQ(answer, "1 tick:" + std::to_string(std::stoi(key_tick) + 1));
  EXPECT_EQ(Count(lines, "click:B"), 1) << "the second Return went to the popup";

  ASSERT_EQ(Shell("xdotool key ctrl+q"), 0);
  EXPECT_EQ(child.Wait(60), 0) << testsupport::ReadFile(output);
}

}  // namespace
