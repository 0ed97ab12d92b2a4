# Images, textures, quads, triangle lists, image buffers and dimming.
# JPEG files are read with libjpeg-turbo; every other image kind with
# stb_image, compiled privately into the loader (headers only from the stb
# package).
find_package(JPEG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)

add_library(eng_graphics STATIC
  ALL/EngDim.cpp
  ALL/EngTexture.cpp
  ALL/EngTga.cpp
  ALL/EngTriangleList.cpp
  ALL/Jpeg/EngJpeg.cpp
  ALL/SOIL/EngImageLoader.cpp
  ALL/SOIL/EngImageScale.cpp
  GL/EngDim_GL.cpp
  GL/EngTextureGL.cpp
  GL/EngTga_GL.cpp
  GL/EngTriangleList_GL.cpp
)
target_include_directories(eng_graphics PUBLIC ALL/Jpeg ALL/SOIL)
target_include_directories(eng_graphics PRIVATE ${STB_INCLUDE_DIRS})
target_link_libraries(eng_graphics PUBLIC eng_platform JPEG::JPEG)
include(Fonts.cmake)
include(Pictures.cmake)
include(Particles.cmake)
