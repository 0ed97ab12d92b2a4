# The resolution settings module and its start-up dialog.
add_library(shared_resolution STATIC
  Modules/Source/Resolution/Resolution.cpp
  Modules/Source/Resolution/LINUX/ResolutionDialog_LINUX.cpp
)
target_include_directories(shared_resolution PUBLIC Modules/Source/Resolution Modules/Source/Resolution/LINUX)
target_link_libraries(shared_resolution PUBLIC eng_platform)

# The dialog's resources: the interface file, copied, and the title picture
# "QuobeDaroText.png", which the asset generator makes (Resources/).
set(RESOLUTION_UI_SOURCE ${CMAKE_SOURCE_DIR}/Resources/Resolution.ui)
set(RESOLUTION_UI_FILE ${QUOBE_RESOURCES_DIR}/Resolution.ui)
add_custom_command(
  OUTPUT ${RESOLUTION_UI_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOBE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${RESOLUTION_UI_SOURCE} ${RESOLUTION_UI_FILE}
  DEPENDS ${RESOLUTION_UI_SOURCE}
  COMMENT "Copying the start-up dialog's interface file into the resources folder"
  VERBATIM)
add_custom_target(shared_resolution_resources ALL DEPENDS ${RESOLUTION_UI_FILE})
add_dependencies(shared_resolution_resources quobe_assets)
