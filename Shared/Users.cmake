# The player profiles: the player-profile object over the game's player
# record (UserInfo.h of the game's rules library), the player files, and the
# countries with their flags.
add_library(shared_users STATIC
  Modules/Source/User.cpp
  Modules/Source/Country.cpp
  Modules/Source/LINUX/Country_LINUX.cpp
  Modules/Source/LINUX/User_LINUX.cpp
)
target_include_directories(shared_users PUBLIC Modules/Source Modules/Source/LINUX Modules/Source/Screens)
target_link_libraries(shared_users PUBLIC game_rules eng_mwin eng_graphics shared_resolution eng_core)
