# The resolution settings module and its start-up dialog.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)

add_library(shared_resolution STATIC
  Modules/Source/Resolution/Resolution.cpp
  Modules/Source/Resolution/LINUX/ResolutionDialog_LINUX.cpp
)
target_include_directories(shared_resolution PUBLIC Modules/Source/Resolution Modules/Source/Resolution/LINUX)
target_link_libraries(shared_resolution PUBLIC eng_platform)

# The dialog's resources: the interface file, copied, and the title picture,
# drawn at build time by a small program of ours.
add_executable(make_resolution_title_picture Modules/Source/Resolution/LINUX/MakeResolutionTitlePicture.cpp)
target_link_libraries(make_resolution_title_picture PRIVATE PkgConfig::CAIRO m)

set(RESOLUTION_UI_SOURCE ${CMAKE_SOURCE_DIR}/Resources/Resolution.ui)
set(RESOLUTION_UI_FILE ${QUOBE_RESOURCES_DIR}/Resolution.ui)
set(RESOLUTION_TITLE_PICTURE ${CMAKE_CURRENT_BINARY_DIR}/QuobeDaroText.png)
set(RESOLUTION_TITLE_PICTURE_FILE ${QUOBE_RESOURCES_DIR}/QuobeDaroText.png)
add_custom_command(
  OUTPUT ${RESOLUTION_TITLE_PICTURE}
  # (fontconfig keeps its caches until the process ends: no leak report)
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make_resolution_title_picture> ${RESOLUTION_TITLE_PICTURE} "Quobe!"
  DEPENDS make_resolution_title_picture
  COMMENT "Drawing the start-up dialog's title picture"
  VERBATIM)
add_custom_command(
  OUTPUT ${RESOLUTION_UI_FILE} ${RESOLUTION_TITLE_PICTURE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOBE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${RESOLUTION_UI_SOURCE} ${RESOLUTION_UI_FILE}
  COMMAND ${CMAKE_COMMAND} -E copy ${RESOLUTION_TITLE_PICTURE} ${RESOLUTION_TITLE_PICTURE_FILE}
  DEPENDS ${RESOLUTION_UI_SOURCE} ${RESOLUTION_TITLE_PICTURE}
  COMMENT "Copying the start-up dialog's interface file and title picture into the resources folder"
  VERBATIM)
add_custom_target(shared_resolution_resources ALL DEPENDS ${RESOLUTION_UI_FILE} ${RESOLUTION_TITLE_PICTURE_FILE})
