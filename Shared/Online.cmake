# Online services shared with the makers' other games: the blocking HTTP
# client, the online settings and the handling of server text (shared_online);
# the online score lists, the in-game place and the score submission
# (shared_scores). Both stand on the engine alone.
add_library(shared_online STATIC
  Misc/CurlInterface.cpp
  Misc/OnlineSettings.cpp
  Misc/ServerText.cpp
)
target_include_directories(shared_online PUBLIC Misc ${QUOBE_GENERATED_DIR})
target_link_libraries(shared_online PUBLIC eng_net)

add_library(shared_scores STATIC
  Scores/ScoresHooks.cpp
  Scores/ScoresInGameScores.cpp
  Scores/ScoresMain.cpp
  Scores/ScoresSubmit.cpp
)
target_include_directories(shared_scores PUBLIC Scores)
target_link_libraries(shared_scores PUBLIC shared_online eng_net eng_core)

# The update check and the download of the makers' programs, in native
# windows (shared_updater).
add_library(shared_updater STATIC
  Updater/Updater.cpp
)
target_include_directories(shared_updater PUBLIC Updater)
target_link_libraries(shared_updater PUBLIC shared_online shared_resolution eng_platform eng_net eng_core)

# The makers' other games: the table of presentations, their pictures and
# links (shared_gameads).
add_library(shared_gameads STATIC
  GameAds/GameAds.cpp
)
target_include_directories(shared_gameads PUBLIC GameAds)
target_link_libraries(shared_gameads PUBLIC shared_updater shared_online eng_graphics eng_platform eng_core)
