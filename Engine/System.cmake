# System services, alerts and the native dialog window on GTK, GLib and SDL2.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
target_sources(eng_platform PRIVATE
  LINUX/EngAlerts_LINUX.cpp
  LINUX/EngPowerEvents_LINUX.cpp
  LINUX/EngSystem_LINUX.cpp
  MWin/SWin.cpp
  MWin/LINUX/SWin_LINUX.cpp
  ../Shared/Misc/Various.cpp
)
target_include_directories(eng_platform PUBLIC MWin MWin/LINUX ${QUOBE_GENERATED_DIR})
target_link_libraries(eng_platform PUBLIC PkgConfig::GTK3 PkgConfig::GIO)
