# Platform letters and their icon atlas.
add_library(shared_platform STATIC Platform/Platform.cpp)
target_include_directories(shared_platform PUBLIC Platform)
target_link_libraries(shared_platform PUBLIC eng_graphics eng_core)
