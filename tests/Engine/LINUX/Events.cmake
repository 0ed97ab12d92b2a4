# Tests of the event pump and the start-up: the key table and the pump fed
# through SDL's event queue (no display), the X key-character source and the
# pump with a real window, the process statuses of a small program that
# starts like the game (run as a child process), and one end-to-end test
# that types into that program with xdotool.

quobe_add_test(test_eng_events LABEL unit
  SOURCES EngEventsTest.cpp ${TEST_GAME}
  LIBS eng_platform)
target_include_directories(test_eng_events PRIVATE ${CMAKE_SOURCE_DIR}/tests/Engine/ALL)

quobe_add_test(test_eng_events_x LABEL gl
  SOURCES EngEventsXTest.cpp ${TEST_GAME}
  LIBS eng_platform)
target_include_directories(test_eng_events_x PRIVATE ${CMAKE_SOURCE_DIR}/tests/Engine/ALL
  ${CMAKE_SOURCE_DIR}/tests/Engine/GL)

# The program the process tests start: its main calls EngMain_LINUX with the
# recording test game; what it does is chosen on its command line.
add_executable(eng_main_test_program EngMainTestProgram.cpp)
target_link_libraries(eng_main_test_program PRIVATE test_game_object eng_platform)
target_include_directories(eng_main_test_program PRIVATE ${CMAKE_SOURCE_DIR}/tests/Engine/ALL)

quobe_add_test(test_eng_main_process LABEL gl
  SOURCES EngMainProcessTest.cpp
  LIBS Threads::Threads)
target_compile_definitions(test_eng_main_process PRIVATE
  ENG_MAIN_TEST_PROGRAM="$<TARGET_FILE:eng_main_test_program>")
add_dependencies(test_eng_main_process eng_main_test_program)

# Types into the program with xdotool: alone on the display, so that no other
# test's window takes the keyboard focus meanwhile.
# It puts letters on the display's keys through Xlib for part of the test.
find_package(X11 REQUIRED)
quobe_add_test(test_eng_events_e2e LABEL e2e
  SOURCES EngEventsE2ETest.cpp
  LIBS Threads::Threads X11::X11)
target_compile_definitions(test_eng_events_e2e PRIVATE
  ENG_MAIN_TEST_PROGRAM="$<TARGET_FILE:eng_main_test_program>")
add_dependencies(test_eng_events_e2e eng_main_test_program)
