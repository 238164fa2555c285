# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Deployment settings. They are cache variables so that a deployer can set them
# on the command line (-DSOLVANE_ENDPOINT_HOST=...) or in a preset of their own
# without editing any source file. The generated files land in the build tree.

set(SOLVANE_ENDPOINT_HOST "www.velmora.org" CACHE STRING "Host of the program registration endpoint (https://<host>/app.php)")
set(SOLVANE_SITE_HOST "www.velmora.org" CACHE STRING "Host of the organisation's web site")
set(SOLVANE_FIRST_RESOURCE_NAME "Khan Academy" CACHE STRING "Name of the organisation behind the first learning resource")
set(SOLVANE_FIRST_RESOURCE_HOST "www.khanacademy.org" CACHE STRING "Host of the first learning resource")
set(SOLVANE_HOUR_OF_CODE_HOST "hourofcode.com" CACHE STRING "Host of the Hour of Code site")
set(SOLVANE_FREE_CODE_CAMP_HOST "www.freecodecamp.org" CACHE STRING "Host of the Free Code Camp site")
set(SOLVANE_MICROSOFT_HOST "www.microsoft.com" CACHE STRING "Host of the Microsoft web site (MakeCode pages)")

# The access token is never part of the source tree. Give it either directly
# (-DSOLVANE_SUBMISSION_TOKEN=...) or as a file outside the repository whose
# first line is the token (-DSOLVANE_SUBMISSION_TOKEN_FILE=/path/to/token).
set(SOLVANE_SUBMISSION_TOKEN "" CACHE STRING "Access token sent in the Authorization header of program submissions")
set(SOLVANE_SUBMISSION_TOKEN_FILE "" CACHE FILEPATH "File whose first line is the access token (overrides SOLVANE_SUBMISSION_TOKEN)")
mark_as_advanced(SOLVANE_SUBMISSION_TOKEN SOLVANE_SUBMISSION_TOKEN_FILE)

set(_solvane_token "${SOLVANE_SUBMISSION_TOKEN}")
if(SOLVANE_SUBMISSION_TOKEN_FILE)
    if(NOT EXISTS "${SOLVANE_SUBMISSION_TOKEN_FILE}")
        message(FATAL_ERROR "SOLVANE_SUBMISSION_TOKEN_FILE names a file that does not exist")
    endif()
    file(STRINGS "${SOLVANE_SUBMISSION_TOKEN_FILE}" _solvane_token LIMIT_COUNT 1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${SOLVANE_SUBMISSION_TOKEN_FILE}")
endif()
string(STRIP "${_solvane_token}" _solvane_token)
if(_solvane_token STREQUAL "")
    message(STATUS "Solvane: no submission token given; registrations will be sent without one")
else()
    # Only the length is reported: the token itself never reaches a log.
    string(LENGTH "${_solvane_token}" _solvane_token_length)
    message(STATUS "Solvane: submission token set (${_solvane_token_length} characters)")
endif()

# Escape for a C++ string literal.
function(solvane_cxx_escape out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(_var ENDPOINT_HOST SITE_HOST FIRST_RESOURCE_NAME FIRST_RESOURCE_HOST HOUR_OF_CODE_HOST FREE_CODE_CAMP_HOST MICROSOFT_HOST)
    solvane_cxx_escape(SOLVANE_${_var}_LITERAL "${SOLVANE_${_var}}")
endforeach()
solvane_cxx_escape(SOLVANE_SUBMISSION_TOKEN_LITERAL "${_solvane_token}")
unset(_solvane_token)
