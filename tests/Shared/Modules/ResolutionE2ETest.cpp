// End to end: the program started like the game shows the start-up dialog
// on the test display; xdotool chooses a window (Alt+W) and presses Start
// (Alt+S); the game runs windowed until SIGTERM ends it, and
// "Resolution.dat" holds the chosen settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ChildProcess.h"
#include "TestSupport.h"

namespace {

using childprocess::Output;

int32_t Int32At(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; i--) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int32_t>(v);
}

float FloatAt(const std::string& bytes, size_t offset) {
  uint32_t v = static_cast<uint32_t>(Int32At(bytes, offset));
  float f;
  memcpy(&f, &v, 4);
  return f;
}

TEST(ResolutionEndToEnd, StartChosenWithTheKeyboardIsSavedWithTheChoice) {
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
  testsupport::TempDir dir;
  std::string data = dir.File("data");
  std::string trace = dir.File("trace.txt");
  std::string output = dir.File("output.txt");
  const char* asan = getenv("ASAN_OPTIONS");
  std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
  childprocess::Child child;
  ASSERT_TRUE(child.Start(RESOLUTION_E2E_PROGRAM, {trace, dir.File("log.txt")},
                          {{"ASAN_OPTIONS", asan_options.c_str()}, {"XDG_DATA_HOME", data.c_str()}}, output));

  // The dialog's window, by its title and the program's process.
  std::string window = Output("timeout 60 xdotool search --sync --onlyvisible --pid " + std::to_string(child.Pid()) +
                              " --name 'Quobe! - Settings' | head -n 1");
  ASSERT_FALSE(window.empty()) << testsupport::ReadFile(output);
  ASSERT_EQ(system(("xdotool windowfocus --sync " + window + " key alt+w").c_str()), 0);
  childprocess::SleepSeconds(0.3);
  ASSERT_EQ(system(("xdotool windowfocus --sync " + window + " key alt+s").c_str()), 0);

  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "dialog:1", 60)) << testsupport::ReadFile(output);
  ASSERT_TRUE(childprocess::WaitForLine(child, trace, "running", 120)) << testsupport::ReadFile(output);
  kill(child.Pid(), SIGTERM);
  EXPECT_EQ(child.Wait(60), 0) << testsupport::ReadFile(output);
  EXPECT_GE(childprocess::IndexOf(childprocess::Lines(trace), "saved"), 0) << testsupport::ReadFile(trace);

  std::string bytes = testsupport::ReadFile(data + "/BrenkGames/Quobe/Resolution.dat");
  ASSERT_EQ(bytes.size(), 412u);
  EXPECT_EQ(FloatAt(bytes, 0), 2.2f);
  EXPECT_EQ(FloatAt(bytes, 4), 2.42f);
  EXPECT_EQ(bytes[20], 1) << "windowed";
  // The default window: 80 pixels inside the usable area of the 1280 x
  // 1024 display (all of it, with no panels); the full-screen mode is the
  // display's.
  EXPECT_EQ(Int32At(bytes, 32), 1200);
  EXPECT_EQ(Int32At(bytes, 36), 944);
  EXPECT_EQ(Int32At(bytes, 40), 32);
  EXPECT_EQ(Int32At(bytes, 44), 1280);
  EXPECT_EQ(Int32At(bytes, 48), 1024);
  EXPECT_EQ(Int32At(bytes, 52), 32);
  EXPECT_EQ(bytes[143], 1) << "sounds on";
  EXPECT_EQ(bytes[305], 1) << "music on";
  EXPECT_EQ(std::string(bytes.c_str() + 70), "English");
  EXPECT_EQ(childprocess::IndexOf(childprocess::Lines(trace), "popup:"), -1);
}

}  // namespace
