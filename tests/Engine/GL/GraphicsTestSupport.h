// What the graphics tests without a display share: a fresh log in a
// temporary folder, the OpenGL device type with no context, and files
// written into the folder.
#ifndef GRAPHICS_TEST_SUPPORT_H
#define GRAPHICS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "EngDebug.h"
#include "EngDeviceGL.h"
#include "EngDeviceHooks.h"
#include "EngMain.h"
#include "EngTextureGL.h"
#include "TestGame.h"
#include "TestLog.h"
#include "TestSupport.h"

class GraphicsUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugResetForTests();
    DebugSetLogFilename(dir.File("log.txt").c_str(), 1);
    TestGameReset();
    eng_gl_3d_setup = 0;
    eng_main_device_gl = nullptr;
    eng_main_device = nullptr;
    eng_main_device_type = ENG_DEVICE_TYPE_GL;
    EngTextureGL_ResetMessageCountsForTests();
  }
  void TearDown() override {
    eng_main_device_gl = nullptr;
    eng_main_device_type = ENG_DEVICE_TYPE_GL;
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir.File(name);
    testsupport::WriteFile(path, bytes);
    return path;
  }

  testsupport::TempDir dir;
};

// An OpenGL device object without a context, for the size limits.
class GraphicsUnitTestWithDevice : public GraphicsUnitTest {
 protected:
  void SetUp() override {
    GraphicsUnitTest::SetUp();
    gl = new EngDeviceGL(&device);
    gl->max_texture_size = 1024;
    gl->power_of_two_textures = 1;
    eng_main_device_gl = gl;
  }
  void TearDown() override {
    eng_main_device_gl = nullptr;
    delete gl;
    GraphicsUnitTest::TearDown();
  }
  EngDevice device{nullptr};
  EngDeviceGL* gl = nullptr;
};

#endif
