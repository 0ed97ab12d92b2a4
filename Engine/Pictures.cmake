# Picture sets (model, file, animation and drawing) and the modules record
# with the picture-file hook.
target_sources(eng_graphics PRIVATE
  ALL/EngPicture.cpp
  ALL/EngPictureDraw.cpp
  ../Shared/Modules/Source/Modules.cpp
)
target_include_directories(eng_graphics PUBLIC ../Shared/Modules/Source)
