# The place tones' numbers and files.
add_library(shared_sounds STATIC Sounds/Progress/ProgressSounds.cpp)
target_include_directories(shared_sounds PUBLIC Sounds/Progress)
target_link_libraries(shared_sounds PUBLIC eng_core)
