# Sound: effects over OpenAL with ALUT, and background music decoded by
# libmpg123 into queued OpenAL buffers.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(ALUT REQUIRED IMPORTED_TARGET freealut)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
add_library(eng_sound STATIC
  ALL/EngSound.cpp
  ALL/EngBgMusic.cpp
  ALL/AL/EngSoundAL.cpp
  LINUX/EngBgMusic_LINUX.cpp
)
target_include_directories(eng_sound PUBLIC ALL ALL/AL LINUX)
target_link_libraries(eng_sound PUBLIC eng_core PkgConfig::OPENAL PkgConfig::ALUT PkgConfig::MPG123)
