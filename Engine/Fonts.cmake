# Fonts: bitmap font sheets built through FreeType and text drawing, added to
# the graphics library.
find_package(Freetype REQUIRED)
target_sources(eng_graphics PRIVATE
  ALL/EngFont.cpp
  ALL/EngFontCreateFreeType.cpp
  GL/EngFont_GL.cpp
)
target_link_libraries(eng_graphics PUBLIC Freetype::Freetype)
