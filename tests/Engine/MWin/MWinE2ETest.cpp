// End to end: the small toolkit program on the test display, driven with
// xdotool. A click on push button "A" calls it back once; Tab reaches "B"
// (the pointer is moved onto it, and the move that follows lights it);
// Return presses "B", which opens an OK popup; Return again answers the
// popup with 1 on the tick after the key; Ctrl+Q quits with status 0. And
// typing into a text field: letters, BackSpace, Delete, Home and End,
// accented letters (on a German keyboard, where they have keys of their
// own), Ctrl+C and Ctrl+V through the real clipboard (xclip on
// the other side), Return; a typed o-umlaut moves no list.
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

// The pointer onto a window's pixel as a hand moves it: the warp onto the
// place, then a step there and back, which the program sees as motion.
std::string MoveTo(const std::string& window, const std::string& x_y) {
  return "xdotool mousemove --window " + window + " " + x_y + " mousemove_relative 1 0 mousemove_relative -- -1 0";
}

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
  // The pointer onto the button first: the click comes once the program has
  // seen it there.
  ASSERT_EQ(Shell(MoveTo(window, at(a))), 0);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "active:A", 30)) << testsupport::ReadFile(trace);
  ASSERT_EQ(Shell("xdotool click 1"), 0);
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

// Starts the program and waits until its screen is up and its window has
// the focus; the trace's lines then.
std::vector<std::string> StartProgram(childprocess::Child* child, testsupport::TempDir* dir, std::string* trace) {
  *trace = dir->File("trace.txt");
  const char* asan = getenv("ASAN_OPTIONS");
  std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  EXPECT_TRUE(child->Start(MWIN_E2E_PROGRAM, {*trace, dir->File("log.txt")}, {{"ASAN_OPTIONS", asan_options.c_str()}},
                           dir->File("output.txt")));
  EXPECT_TRUE(childprocess::WaitForLine(*child, *trace, "ready", 120)) << testsupport::ReadFile(dir->File("output.txt"));
  EXPECT_TRUE(childprocess::WaitForLine(*child, *trace, "activated:1", 30));
  return Lines(*trace);
}

std::string At(const std::string& xy) { return xy.substr(0, xy.find(',')) + " " + xy.substr(xy.find(',') + 1); }

TEST(ToolkitEndToEnd, TypingIntoAFieldWithTheRealClipboard) {
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
  testsupport::TempDir dir;
  childprocess::Child child;
  std::string trace;
  // The test's X server is its own: its keyboard becomes a German one.
  ASSERT_EQ(Shell("setxkbmap -layout de"), 0);
  std::vector<std::string> lines = StartProgram(&child, &dir, &trace);
  std::string window = After(lines, "xwindow:");
  std::string field = After(lines, "button:T:"), panel = After(lines, "button:P:");
  ASSERT_FALSE(window.empty() || field.empty() || panel.empty());
  auto wait = [&](const std::string& line) {
    ASSERT_TRUE(childprocess::WaitForLine(child, trace, line, 30)) << "waiting for " << line << "\n"
                                                                    << testsupport::ReadFile(trace);
  };

  // A click starts editing; letters, then the editing keys.
  ASSERT_EQ(Shell(MoveTo(window, At(field))), 0);
  wait("active:T");
  ASSERT_EQ(Shell("xdotool click 1"), 0);
  childprocess::SleepSeconds(0.3);
  ASSERT_EQ(Shell("xdotool type --delay 60 abc"), 0);
  wait("field:-1:abc");
  ASSERT_EQ(Shell("xdotool key BackSpace"), 0);
  wait("field:-1:ab");
  ASSERT_EQ(Shell("xdotool key Home type X"), 0);
  wait("field:-1:Xab");
  ASSERT_EQ(Shell("xdotool key End type Y"), 0);
  wait("field:-1:XabY");
  ASSERT_EQ(Shell("xdotool key Home key Delete"), 0);
  wait("field:-1:abY");
  // Accented letters arrive as characters: a-umlaut and o-umlaut, ISO-8859-1
  // in the field.
  ASSERT_EQ(Shell("xdotool key End"), 0);
  ASSERT_EQ(Shell("xdotool key --delay 150 adiaeresis odiaeresis"), 0);
  wait("field:-1:abY\\xE4\\xF6");

  // Ctrl+C puts the whole text on the system clipboard, as UTF-8.
  ASSERT_EQ(Shell("xdotool key ctrl+c"), 0);
  std::string copied;
  double end = childprocess::Now() + 20;
  while (childprocess::Now() < end) {
    copied = childprocess::Output("timeout 5 xclip -o -selection clipboard 2>/dev/null");
    if (copied == "abY\xc3\xa4\xc3\xb6") break;
    childprocess::SleepSeconds(0.1);
  }
  EXPECT_EQ(copied, "abY\xc3\xa4\xc3\xb6");

  // Ctrl+V pastes what another program put there, converted to ISO-8859-1.
  ASSERT_EQ(Shell("printf 'Z\xc3\xbc' | xclip -selection clipboard"), 0);
  childprocess::SleepSeconds(0.3);
  ASSERT_EQ(Shell("xdotool key ctrl+v"), 0);
  wait("field:-1:abY\\xE4\\xF6Z\\xFC");
  ASSERT_EQ(Shell("xdotool key Return"), 0);
  wait("field:1:abY\\xE4\\xF6Z\\xFC");

  // A typed o-umlaut is no up arrow for the list; the arrow moves it.
  ASSERT_EQ(Shell(MoveTo(window, At(panel))), 0);
  wait("active:P");
  ASSERT_EQ(Shell("xdotool click 1"), 0);
  wait("panel:5");
  ASSERT_EQ(Shell("xdotool key odiaeresis"), 0);
  childprocess::SleepSeconds(0.5);
  EXPECT_EQ(IndexOf(Lines(trace), "panel:4"), -1) << testsupport::ReadFile(trace);
  ASSERT_EQ(Shell("xdotool key Up"), 0);
  wait("panel:4");

  ASSERT_EQ(Shell("xdotool key ctrl+q"), 0);
  EXPECT_EQ(child.Wait(60), 0) << testsupport::ReadFile(dir.File("output.txt"));
}

}  // namespace
