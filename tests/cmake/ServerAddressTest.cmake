# The build's check of the online services' addresses, run on the table
# that the program's check runs too:
#   cmake -DCHECK=<QuobeServerAddress.cmake> -DTABLE=<ServerAddresses.txt>
#         -P ServerAddressTest.cmake
# Then a refused setting stops configuring with a message that names it,
# and an empty one is accepted (the service is not used).
cmake_minimum_required(VERSION 3.25)
include("${CHECK}")

# The table is read line by line as text, never as a list: its values hold
# brackets, which a list would take for nesting.
file(READ "${TABLE}" table)
set(failures 0)
set(cases 0)
while(NOT table STREQUAL "")
  string(FIND "${table}" "\n" end)
  if(end EQUAL -1)
    set(line "${table}")
    set(table "")
  else()
    string(SUBSTRING "${table}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${table}" ${next} -1 table)
  endif()
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^(base|address) (yes|no) \"")
    message(SEND_ERROR "a line of the table is not understood: ${line}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  set(kind "${CMAKE_MATCH_1}")
  set(expected "${CMAKE_MATCH_2}")
  string(FIND "${line}" "\"" first)
  string(FIND "${line}" "\"" last REVERSE)
  math(EXPR start "${first} + 1")
  math(EXPR length "${last} - ${start}")
  string(SUBSTRING "${line}" ${start} ${length} value)
  string(REPLACE "\\n" "\n" value "${value}")
  string(REPLACE "\\t" "\t" value "${value}")
  quobe_server_address_valid(ok "${value}" ${kind})
  if(ok)
    set(found yes)
  else()
    set(found no)
  endif()
  if(NOT found STREQUAL expected)
    message(SEND_ERROR "${kind} \"${value}\": valid ${found}, expected ${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
  math(EXPR cases "${cases} + 1")
endwhile()
if(cases LESS 10)
  message(SEND_ERROR "the table gave only ${cases} cases")
  math(EXPR failures "${failures} + 1")
endif()

# As the configure step runs it: a refused value stops with the setting's
# name and the value; an empty or a valid one passes.
set(runs
  "QUOBE_SCORE_BASE|base|http://h:1234567|1"
  "QUOBE_WEB_SITE|base|https://[::1]:8080|0"
  "QUOBE_PUZZLE_BASE|base||0"
  "QUOBE_DOWNLOADS_BASE|address|http://h/x?y|1"
)
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 setting)
  list(GET parts 1 kind)
  list(GET parts 2 value)
  list(GET parts 3 stops)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DQUOBE_CHECK_SETTING=${setting}" "-DQUOBE_CHECK_VALUE=${value}"
    "-DQUOBE_CHECK_KIND=${kind}" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\n]+" " " flat "${err}")
  if(stops)
    if(result EQUAL 0)
      message(SEND_ERROR "${setting}=\"${value}\" did not stop configuring")
      math(EXPR failures "${failures} + 1")
    elseif(NOT flat MATCHES "${setting} must be empty or http" OR NOT flat MATCHES "is not\\.")
      message(SEND_ERROR "no clear message for ${setting}=\"${value}\": ${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(NOT result EQUAL 0)
    message(SEND_ERROR "${setting}=\"${value}\" stopped configuring: ${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failures")
endif()
message(STATUS "server address check: ${cases} cases as expected")
