# Fonts: bitmap font sheets built through FreeType and text drawing, added to
# the graphics library; with them the animated text and its camera.
find_package(Freetype REQUIRED)
target_sources(eng_graphics PRIVATE
  ALL/EngFont.cpp
  ALL/EngFontCreateFreeType.cpp
  GL/EngFont_GL.cpp
  ../Shared/TextEffects/TextEffects.cpp
  ../Shared/Modules/Source/Camera.cpp
)
target_include_directories(eng_graphics PUBLIC ../Shared/TextEffects ../Shared/Modules/Source)
target_link_libraries(eng_graphics PUBLIC Freetype::Freetype)
