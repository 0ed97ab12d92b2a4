# The player profiles: the player-profile object over the game's player
# record (UserInfo.h of the game's rules library).
add_library(shared_users STATIC
  Modules/Source/User.cpp
)
target_include_directories(shared_users PUBLIC Modules/Source)
target_link_libraries(shared_users PUBLIC game_rules eng_core)
