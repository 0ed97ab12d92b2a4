# Tests of the system services, alerts and the native dialog window: the
# services without a display (their program runs with no DISPLAY whatever
# the environment holds), and on a real display under X.

quobe_add_test(test_eng_system LABEL unit
  SOURCES EngSystemTest.cpp ${TEST_GAME}
  LIBS eng_platform)
target_include_directories(test_eng_system PRIVATE ${CMAKE_SOURCE_DIR}/tests/Engine/ALL)

quobe_add_test(test_eng_system_display LABEL gl
  SOURCES EngSystemDisplayTest.cpp SWinTest.cpp ${TEST_GAME}
  LIBS eng_platform)
target_include_directories(test_eng_system_display PRIVATE ${CMAKE_SOURCE_DIR}/tests/Engine/ALL)
