// End to end: the test program (started like the game) on the test display
// gets real key presses from xdotool. Shift+A arrives as key down 65 and key
// character 65; the letters o-umlaut, y-umlaut and e-acute arrive as key
// characters 246, 255 and 233 (with key code 0), while the up arrow still
// arrives as key down 246; Ctrl+Shift+F switches to full screen; Ctrl+Q,
// which the program does not take, quits it with status 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "TestSupport.h"

// Last: Xlib's macros (None, Bool, ...) must not reach the test framework.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using childprocess::IndexOf;

// Puts letters on keys of the display's keyboard for the life of the object,
// as a keyboard layout with those letters would (the keys of j, k and l
// type o-umlaut, y-umlaut and e-acute), so that xdotool presses real keys
// for them.
class LettersOnKeys {
 public:
  LettersOnKeys() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    const KeySym keys[] = {XK_j, XK_k, XK_l};
    const KeySym letters[] = {XK_odiaeresis, XK_ydiaeresis, XK_eacute};
    for (int i = 0; i < 3; i++) {
      KeyCode code = XKeysymToKeycode(display_, keys[i]);
      if (code == 0) continue;
      int per = 0;
      KeySym* old = XGetKeyboardMapping(display_, code, 1, &per);
      if (!old) continue;
      saved_.push_back({code, std::vector<KeySym>(old, old + per)});
      std::vector<KeySym> now(static_cast<size_t>(per), NoSymbol);
      now[0] = letters[i];
      if (per > 1) now[1] = letters[i];
      XChangeKeyboardMapping(display_, code, per, now.data(), 1);
      XFree(old);
    }
    XSync(display_, False);
  }
  ~LettersOnKeys() {
    if (!display_) return;
    for (auto& key : saved_) {
      XChangeKeyboardMapping(display_, key.first, static_cast<int>(key.second.size()), key.second.data(), 1);
    }
    XSync(display_, False);
    XCloseDisplay(display_);
  }
  bool Ready() const { return display_ && saved_.size() == 3; }

 private:
  Display* display_;
  std::vector<std::pair<KeyCode, std::vector<KeySym>>> saved_;
};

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

  // Letters from the top of ISO-8859-1 and the up arrow.
  {
    LettersOnKeys layout;
    ASSERT_TRUE(layout.Ready());
    ASSERT_EQ(system("xdotool key odiaeresis ydiaeresis eacute Up"), 0);
    ASSERT_TRUE(childprocess::WaitForLine(child, trace, "input:6,246,0", 30)) << testsupport::ReadFile(trace);
  }
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "input:6,246,0", 30)) << testsupport::ReadFile(trace);
  lines = childprocess::Lines(trace);
  int o_umlaut = IndexOf(lines, "input:7,246,0");
  int y_umlaut = IndexOf(lines, "input:7,255,0");
  int e_acute = IndexOf(lines, "input:7,233,0");
  int up_arrow = IndexOf(lines, "input:5,246,0");
  EXPECT_GE(o_umlaut, 0);
  EXPECT_LT(o_umlaut, y_umlaut);
  EXPECT_LT(y_umlaut, e_acute);
  EXPECT_LT(e_acute, up_arrow);
  // The letters are no keys: no key down of their values, and the up arrow
  // types nothing.
  for (const char* line : {"input:5,255,0", "input:5,233,0", "input:7,0,0"}) EXPECT_EQ(IndexOf(lines, line), -1) << line;
  EXPECT_EQ(IndexOf(lines, "input:5,0,0"), o_umlaut - 2) << "o-umlaut's key down carries code 0";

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
