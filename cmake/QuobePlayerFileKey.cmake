# The player-file key: the key text of the encrypted player files, a build
# setting (cache variable QUOBE_PLAYER_FILE_KEY) compiled into the generated
# secrets header. Its form is fixed: 13 characters, each a capital letter A
# to Z or an underscore. Configuring stops with a message for any other
# value; no message ever shows the value.
#
# Also runs as a script, for the tests of the check:
#   cmake -DQUOBE_CHECK_KEY=<value> -P QuobePlayerFileKey.cmake

function(quobe_check_player_file_key key)
  string(LENGTH "${key}" length)
  if(NOT length EQUAL 13 OR NOT "${key}" MATCHES "^[A-Z_]+$")
    message(FATAL_ERROR
      "QUOBE_PLAYER_FILE_KEY must be 13 characters, each a capital letter A to Z or an underscore; "
      "the value given is not (it is not shown here). Set it with -DQUOBE_PLAYER_FILE_KEY=... and keep it: "
      "player files written with one key cannot be read with another.")
  endif()
endfunction()

# A build folder configured before the key had its fixed form still holds
# the earlier default (known here by its hash only), which no player file was
# ever written with: it takes the current default.
function(quobe_replace_earlier_player_file_key default)
  string(SHA256 hash "${QUOBE_PLAYER_FILE_KEY}")
  if(hash STREQUAL "d082bca3b04e1352e808968d5a96ffbb674e333800b45147a39eac0f845758f4")
    get_property(help CACHE QUOBE_PLAYER_FILE_KEY PROPERTY HELPSTRING)
    set(QUOBE_PLAYER_FILE_KEY "${default}" CACHE STRING "${help}" FORCE)
    message(STATUS "QUOBE_PLAYER_FILE_KEY held the earlier default; it now holds the current default")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED QUOBE_CHECK_KEY)
  quobe_check_player_file_key("${QUOBE_CHECK_KEY}")
endif()
