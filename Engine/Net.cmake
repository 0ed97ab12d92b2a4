# Network and persistent storage: the HTTP reader over libcurl, the
# background reader on a worker thread, and the encrypted persistent store.
find_package(CURL REQUIRED)
add_library(eng_net STATIC
  ALL/EngInternet.cpp
  ALL/EngInternetThread.cpp
  ALL/EngPersistentStorage.cpp
  LINUX/EngInternet_LINUX.cpp
  LINUX/EngPersistentStorage_LINUX.cpp
)
target_include_directories(eng_net PUBLIC ALL LINUX)
target_link_libraries(eng_net PUBLIC eng_core CURL::libcurl)
