# The player-file key check, run on a table of values:
#   cmake -DCHECK=<QuobePlayerFileKey.cmake> -P PlayerFileKeyTest.cmake
# Values of the fixed form pass; every other value stops configuring with a
# message that never shows the value.
set(good "UZLKQ_HCR_DVW" "ABCDEFGHIJKLM" "_____________" "Q_U_O_B_E_KEY")
set(bad_values
  "ABCDEFGHIJKL"     # 12 characters
  "ABCDEFGHIJKLMN"   # 14 characters
  "abcdefghijklm"    # small letters
  "ABCDEF1HIJKLM"    # a digit
  "ABCDEF HIJKLM"    # a blank
  "ABCDEF-HIJKLM"    # another sign
  "ABCDEF#HIJKLM"
  "ABCDEF\\HIJKLM"
  "ABCDEF\tHIJKLM"
)
set(failures 0)
foreach(value IN LISTS good)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DQUOBE_CHECK_KEY=${value}" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "refused a good key (case ${value}): ${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
# The empty value and one with a letter above ASCII (an A-umlaut in UTF-8).
string(ASCII 195 132 umlaut)
list(APPEND bad_values "" "ABCDEF${umlaut}HIJKL")
foreach(value IN LISTS bad_values)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DQUOBE_CHECK_KEY=${value}" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    message(SEND_ERROR "accepted a bad key")
    math(EXPR failures "${failures} + 1")
  endif()
  string(REGEX REPLACE "[ \t\n]+" " " flat "${err}")
  if(NOT flat MATCHES "13 characters, each a capital letter A to Z or an underscore")
    message(SEND_ERROR "no clear message for a bad key: ${err}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(NOT value STREQUAL "")
    string(FIND "${out}${err}" "${value}" at)
    if(NOT at EQUAL -1)
      message(SEND_ERROR "the message shows the value")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
message(STATUS "player-file key check: all cases as expected")
