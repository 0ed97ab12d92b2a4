# The splash shown when the program starts.
add_library(shared_splash STATIC Splash/Splash.cpp)
target_include_directories(shared_splash PUBLIC Splash)
target_link_libraries(shared_splash PUBLIC shared_users eng_graphics eng_core)
