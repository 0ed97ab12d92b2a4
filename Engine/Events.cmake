# The event pump and the program's start-up on SDL2.
target_sources(eng_platform PRIVATE LINUX/EngEvents_LINUX.cpp LINUX/EngMain_LINUX.cpp)
