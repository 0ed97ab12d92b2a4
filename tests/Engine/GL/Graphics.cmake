# Tests of images, textures, quads, image buffers and dimming.
# test_eng_graphics needs nothing but the file system: decoders, the scaler,
# textures in memory, the image buffer, triangle-list data, the dim and light
# records. test_eng_graphics_gl draws on a real window under X and reads the
# back buffer before the swap. Both make their own image files.

quobe_add_test(test_eng_graphics LABEL unit
  SOURCES EngImageDecodeTest.cpp EngTextureLoadTest.cpp EngTgaTest.cpp EngTriangleListTest.cpp
          EngDimLightsTest.cpp ${TEST_GAME}
  LIBS eng_graphics PkgConfig::STB)

quobe_add_test(test_eng_graphics_gl LABEL gl
  SOURCES EngGraphicsGLTest.cpp ${TEST_GAME}
  LIBS eng_graphics PkgConfig::STB)
include(Fonts.cmake)
include(Pictures.cmake)
include(Particles.cmake)
