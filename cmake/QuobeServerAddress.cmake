# Addresses of the online services given as build settings. The program
# reads them with the same rule (OnlineSettingsIsBaseValid and
# OnlineSettingsIsAddressValid in Shared/Misc/OnlineSettings.cpp); the table
# tests/cmake/ServerAddresses.txt is checked against both.
#
#   base     "http://" or "https://", a host, an optional ":port", nothing
#            behind it
#   address  a base, optionally followed by a path: "/" and letters, digits
#            and "._~/-"
#   host     letters, digits, ".", "-" and "_"; or an IPv6 address in
#            brackets (hexadecimal digits, ":" and ".")
#   port     1 to 5 digits, a number from 1 to 65535
#
# An empty setting means the service is not used; any other value that does
# not follow the rule stops configuring.
#
# Also runs as a script, for the tests of the check:
#   cmake -DQUOBE_CHECK_SETTING=<name> -DQUOBE_CHECK_VALUE=<value>
#         -DQUOBE_CHECK_KIND=base|address -P QuobeServerAddress.cmake

# Sets `out` to TRUE when `value` is a valid address of `kind` (base or
# address), else to FALSE.
function(quobe_server_address_valid out value kind)
  set(path "")
  if(kind STREQUAL "address")
    set(path "(/[A-Za-z0-9._~/-]*)?")
  endif()
  set(ok FALSE)
  if(value MATCHES "^https?://([A-Za-z0-9._-]+|\\[[0-9A-Fa-f:.]+\\])(:([0-9]+))?${path}$")
    set(ok TRUE)
    if(NOT CMAKE_MATCH_2 STREQUAL "")
      set(port "${CMAKE_MATCH_3}")
      string(LENGTH "${port}" digits)
      if(digits GREATER 5 OR port GREATER 65535 OR port LESS 1)
        set(ok FALSE)
      endif()
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

# Stops configuring unless the setting `setting` (a variable name) is empty
# or a valid address of `kind`.
function(quobe_check_server_address setting kind)
  set(value "${${setting}}")
  if(value STREQUAL "")
    return()
  endif()
  quobe_server_address_valid(ok "${value}" ${kind})
  if(NOT ok)
    if(kind STREQUAL "address")
      set(form "http[s]://host[:port][/path] (a path of letters, digits and ._~/-)")
    else()
      set(form "http[s]://host[:port] with nothing behind it")
    endif()
    message(FATAL_ERROR
      "${setting} must be empty or ${form}, the host a name or an IPv6 address in brackets and the port "
      "1 to 65535; \"${value}\" is not.")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED QUOBE_CHECK_SETTING)
  set(${QUOBE_CHECK_SETTING} "${QUOBE_CHECK_VALUE}")
  quobe_check_server_address(${QUOBE_CHECK_SETTING} ${QUOBE_CHECK_KIND})
endif()
