// The platform layer installed on a real display (Xvfb 1280 x 1024): SDL's
// video for the clipboard and the display modes, GTK for alerts and the
// dialog window. Without a display these tests fail.
#ifndef SYSTEM_DISPLAY_FIXTURE_H
#define SYSTEM_DISPLAY_FIXTURE_H

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>

#include "EngDebug.h"
#include "EngFile.h"
#include "EngMain.h"
#include "EngPlatform_LINUX.h"
#include "EngSystem_LINUX.h"
#include "SystemTestSupport.h"
#include "TestGame.h"
#include "TestSupport.h"

class SystemDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    TestGameReset();
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no DISPLAY: start Xvfb first";
    ASSERT_EQ(EngPlatformInstall_LINUX(), 1);
    installed = true;
    ASSERT_EQ(EngSystemStartGtk_LINUX(), 1) << "GTK could not start on " << display;
  }
  void TearDown() override {
    MainExitAndDeleteMainProgram(0);
    EngMiscSetDesktopDimensionsFunc(nullptr);
    if (installed) EngPlatformUninstall_LINUX();
    installed = false;
  }

  // Runs a shell command line (xdotool, xclip) on a thread of its own, so
  // that the main thread can run a modal loop meanwhile; `timeout` bounds it.
  class Background {
   public:
    explicit Background(const std::string& command)
        : thread_([this, command] {
            status_ = system(("timeout 20 " + command).c_str());
            done_ = true;
          }) {}
    ~Background() { thread_.join(); }
    bool Done() const { return done_; }
    int ExitStatus() {
      thread_.join();
      thread_ = std::thread([] {});
      return status_;
    }

   private:
    std::atomic<bool> done_{false};
    int status_ = -1;
    std::thread thread_;
  };

  testsupport::TempDir dir;
  bool installed = false;
};

#endif
