# Checks the four values a vendor sets (and the demo service's port) before
# anything is generated from them, so that a bad value stops the configure
# step with a message naming the variable instead of failing in the compiler
# or, worse, building a launcher that no service can answer.

# Fails when `value` holds a character that cannot stand in a C++ string
# literal as it is: a double quote, a backslash or a line break.
function(_lumbrix_check_plain_text variable)
  set(value "${${variable}}")
  if(value STREQUAL "")
    message(FATAL_ERROR "${variable} must not be empty")
  endif()
  string(FIND "${value}" "\"" quote)
  string(FIND "${value}" "\\" backslash)
  string(FIND "${value}" "\n" newline)
  if(NOT quote EQUAL -1 OR NOT backslash EQUAL -1 OR NOT newline EQUAL -1)
    message(FATAL_ERROR "${variable} (\"${value}\") must not hold a double quote, a backslash or a line break")
  endif()
endfunction()

function(lumbrix_check_vendor_settings)
  _lumbrix_check_plain_text(LUMBRIX_APP_ID)
  _lumbrix_check_plain_text(LUMBRIX_VERSION)

  string(LENGTH "${LUMBRIX_APP_KEY}" keyLength)
  if(NOT keyLength EQUAL 40 OR NOT LUMBRIX_APP_KEY MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "LUMBRIX_APP_KEY must be 40 ASCII letters and digits (it has ${keyLength} characters)")
  endif()

  _lumbrix_check_plain_text(LUMBRIX_BASE_ADDRESS)
  if(NOT LUMBRIX_BASE_ADDRESS MATCHES "^https?://[^/ ]+/([^ ]*/)?$")
    message(FATAL_ERROR
      "LUMBRIX_BASE_ADDRESS (\"${LUMBRIX_BASE_ADDRESS}\") must be an http:// or https:// address ending in /")
  endif()

  if(NOT LUMBRIX_SERVICE_PORT MATCHES "^[0-9]+$" OR LUMBRIX_SERVICE_PORT LESS 1 OR LUMBRIX_SERVICE_PORT GREATER 65535)
    message(FATAL_ERROR "LUMBRIX_SERVICE_PORT (\"${LUMBRIX_SERVICE_PORT}\") must be a port from 1 to 65535")
  endif()
endfunction()

# `cmake -DLUMBRIX_APP_ID=... (all five) -P VendorSettings.cmake` runs the
# same checks alone; the tests use it.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  lumbrix_check_vendor_settings()
endif()
