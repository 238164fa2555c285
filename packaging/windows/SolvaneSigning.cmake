# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Authenticode signatures of what the Windows installers ship: solvane.exe and
# solvane-network.dll when they are installed, the uninstaller and the
# installers when they are written. Without a certificate the build says
# that it is unsigned and goes on.
#
# Each setting is a cache variable whose default is the environment variable
# of the same name, so a release machine can keep them outside the build tree.
set(SOLVANE_SIGNING_CERTIFICATE "$ENV{SOLVANE_SIGNING_CERTIFICATE}" CACHE FILEPATH
    "PKCS#12 file with the code-signing certificate and its key (Windows); empty: unsigned")
set(SOLVANE_SIGNING_PASSWORD_FILE "$ENV{SOLVANE_SIGNING_PASSWORD_FILE}" CACHE FILEPATH
    "File holding the password of SOLVANE_SIGNING_CERTIFICATE")
set(SOLVANE_SIGNING_TIMESTAMP_URL "$ENV{SOLVANE_SIGNING_TIMESTAMP_URL}" CACHE STRING
    "RFC 3161 timestamp server for the signatures (optional)")

if(NOT SOLVANE_SIGNING_CERTIFICATE)
    message(STATUS "Windows: no signing certificate (SOLVANE_SIGNING_CERTIFICATE): "
                   "the program and its installer are not signed")
    return()
endif()
foreach(_file SOLVANE_SIGNING_CERTIFICATE SOLVANE_SIGNING_PASSWORD_FILE)
    if(NOT EXISTS "${${_file}}")
        message(FATAL_ERROR "${_file}: no file ${${_file}}")
    endif()
endforeach()
find_program(SOLVANE_OSSLSIGNCODE osslsigncode REQUIRED)
message(STATUS "Windows: signing with the certificate in ${SOLVANE_SIGNING_CERTIFICATE}")

set(_solvane_sign_script "${CMAKE_CURRENT_LIST_DIR}/sign-file.cmake")
set(_solvane_sign_arguments
    "-DCERTIFICATE=${SOLVANE_SIGNING_CERTIFICATE}"
    "-DPASSWORD_FILE=${SOLVANE_SIGNING_PASSWORD_FILE}"
    "-DTIMESTAMP_URL=${SOLVANE_SIGNING_TIMESTAMP_URL}"
    "-DINFO_URL=https://${SOLVANE_SITE_HOST}/")

# The program and its module, in the install tree (CPack's staging folder).
# These rules come after the ones that install (and strip) the two files.
foreach(_installed "${CMAKE_INSTALL_BINDIR}/solvane.exe" "${CMAKE_INSTALL_BINDIR}/solvane-network.dll")
    install(CODE "
        execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DFILE=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_installed}\"
                                ${_solvane_sign_arguments} -P \"${_solvane_sign_script}\"
                        RESULT_VARIABLE _solvane_signed)
        if(NOT _solvane_signed EQUAL 0)
            message(FATAL_ERROR \"Signing ${_installed} failed\")
        endif()")
endforeach()

# The uninstaller and the installers: SolvaneInstallers.cmake runs the same
# script on each file it writes.
set(SOLVANE_SIGN_SCRIPT "${_solvane_sign_script}")
set(SOLVANE_SIGN_ARGUMENTS "${_solvane_sign_arguments}")
