# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Signs one Windows file in place with Authenticode (osslsigncode), as a
# script: cmake -DFILE=<file> -DCERTIFICATE=<p12> -DPASSWORD_FILE=<file>
#   [-DTIMESTAMP_URL=<url>] [-DINFO_URL=<url>] -P sign-file.cmake
# The password is read by osslsigncode from its file; it is never on a command
# line or in a log.
foreach(_required FILE CERTIFICATE PASSWORD_FILE)
    if(NOT DEFINED ${_required} OR "${${_required}}" STREQUAL "")
        message(FATAL_ERROR "sign-file.cmake: ${_required} is not set")
    endif()
endforeach()
find_program(_osslsigncode osslsigncode REQUIRED)

set(_command "${_osslsigncode}" sign -pkcs12 "${CERTIFICATE}" -readpass "${PASSWORD_FILE}"
    -h sha256 -n "Solvane")
if(INFO_URL)
    list(APPEND _command -i "${INFO_URL}")
endif()
if(TIMESTAMP_URL)
    list(APPEND _command -ts "${TIMESTAMP_URL}")
endif()
file(REMOVE "${FILE}.signed")
execute_process(COMMAND ${_command} -in "${FILE}" -out "${FILE}.signed"
                RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
    file(REMOVE "${FILE}.signed")
    message(FATAL_ERROR "Could not sign ${FILE}:\n${_output}")
endif()
file(RENAME "${FILE}.signed" "${FILE}")
message(STATUS "Signed: ${FILE}")
