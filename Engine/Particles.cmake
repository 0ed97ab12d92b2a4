# Particles: sources added to the graphics library.
target_sources(eng_graphics PRIVATE
  ALL/Particles/EngParticles.cpp
  GL/EngParticles_GL.cpp
)
target_include_directories(eng_graphics PUBLIC ALL/Particles)
