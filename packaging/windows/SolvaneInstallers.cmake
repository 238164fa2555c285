# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# The Windows installers, made by CPack's External generator once it has
# staged the install tree (packaging/CMakeLists.txt): the per-user NSIS
# installer from packaging/windows/solvane.nsi and the per-machine MSI package
# from packaging/windows/solvane.wxs. Both read the one staged tree, so they
# ship the same signed files, notices and licences.
#
# CPack runs this file with the CPACK_* variables of CPackConfig.cmake, and
# CPACK_TEMPORARY_DIRECTORY naming the staged tree.

set(_stage "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT EXISTS "${_stage}/bin/solvane.exe")
    message(FATAL_ERROR "No bin/solvane.exe in the staged tree ${_stage}")
endif()
set(_version "${CPACK_PACKAGE_VERSION}")
set(_work "${CPACK_TOPLEVEL_DIRECTORY}")
set(_built)

# Every staged file, by path relative to the tree, and the folders that hold
# them, deepest first (so that removing them in this order empties each).
file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE "${_stage}" "${_stage}/*")
list(SORT _files)
set(_folders)
set(_bytes 0)
foreach(_file IN LISTS _files)
    file(SIZE "${_stage}/${_file}" _size)
    math(EXPR _bytes "${_bytes} + ${_size}")
    get_filename_component(_folder "${_file}" DIRECTORY)
    while(_folder)
        list(APPEND _folders "${_folder}")
        get_filename_component(_folder "${_folder}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES _folders)
list(SORT _folders ORDER DESCENDING)
math(EXPR _kilobytes "(${_bytes} + 1023) / 1024")

# --- NSIS -------------------------------------------------------------------
# The file list for solvane.nsi: one File per staged file into its folder,
# and the same files removed by name in the uninstaller (never a recursive
# removal of the install folder, which the user may have chosen).
set(_install "!macro SOLVANE_INSTALL_FILES\n")
set(_remove "!macro SOLVANE_REMOVE_FILES\n")
set(_current_folder "-")
foreach(_file IN LISTS _files)
    get_filename_component(_folder "${_file}" DIRECTORY)
    string(REPLACE "/" "\\" _windows_file "${_file}")
    string(REPLACE "/" "\\" _windows_folder "${_folder}")
    if(NOT _folder STREQUAL _current_folder)
        string(APPEND _install "    SetOutPath \"$INSTDIR\\${_windows_folder}\"\n")
        set(_current_folder "${_folder}")
    endif()
    string(APPEND _install "    File \"${_stage}/${_file}\"\n")
    string(APPEND _remove "    Delete \"$INSTDIR\\${_windows_file}\"\n")
endforeach()
foreach(_folder IN LISTS _folders)
    string(REPLACE "/" "\\" _windows_folder "${_folder}")
    string(APPEND _remove "    RMDir \"$INSTDIR\\${_windows_folder}\"\n")
endforeach()
string(APPEND _install "    SetOutPath \"$INSTDIR\"\n!macroend\n")
string(APPEND _remove "!macroend\n")
file(WRITE "${_work}/solvane-files.nsh" "${_install}${_remove}")

set(_setup "${_work}/${CPACK_PACKAGE_FILE_NAME}-setup.exe")
set(_makensis_defines
    "-DSOLVANE_VERSION=${_version}"
    "-DSOLVANE_STAGE=${_stage}"
    "-DSOLVANE_FILE_LIST=${_work}/solvane-files.nsh"
    "-DSOLVANE_OUTFILE=${_setup}"
    "-DSOLVANE_ICON=${CPACK_SOLVANE_ICON}"
    "-DSOLVANE_URL=${CPACK_SOLVANE_URL}"
    "-DSOLVANE_INSTALLED_KB=${_kilobytes}")
if(CPACK_SOLVANE_SIGN_SCRIPT)
    # makensis runs this on the uninstaller and on the installer (%1).
    set(_sign "\"${CMAKE_COMMAND}\" -DFILE=\"%1\"")
    foreach(_argument IN LISTS CPACK_SOLVANE_SIGN_ARGUMENTS)
        string(APPEND _sign " \"${_argument}\"")
    endforeach()
    string(APPEND _sign " -P \"${CPACK_SOLVANE_SIGN_SCRIPT}\"")
    list(APPEND _makensis_defines "-DSOLVANE_SIGN=${_sign}")
endif()
file(REMOVE "${_setup}")
execute_process(
    COMMAND "${CPACK_SOLVANE_MAKENSIS}" -V2 -WX -INPUTCHARSET UTF8 ${_makensis_defines} "${CPACK_SOLVANE_NSI}"
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _result EQUAL 0 OR NOT EXISTS "${_setup}")
    message(FATAL_ERROR "makensis failed on ${CPACK_SOLVANE_NSI}:\n${_output}")
endif()
list(APPEND _built "${_setup}")

# --- MSI --------------------------------------------------------------------
# wixl-heat lists the staged files as components (their GUIDs follow from
# their paths, so an upgrade finds them again); wixl compiles solvane.wxs
# with that list. wixl finds files relative to the folder it runs in and to
# the .wxs files' folders only: it runs in the staged tree.
# Usage: solvane_build_msi(<version> <output>)
function(solvane_build_msi version output)
    string(UUID _product_code NAMESPACE "${CPACK_SOLVANE_MSI_UPGRADE_CODE}" NAME "Solvane ${version}"
           TYPE SHA1 UPPER)
    file(REMOVE "${output}")
    execute_process(
        COMMAND "${CPACK_SOLVANE_WIXL}" -a x64 -o "${output}"
                -D "Version=${version}" -D "ProductCode=${_product_code}" -D Stage=. -D Win64=yes
                -D "Url=${CPACK_SOLVANE_URL}"
                "${CPACK_SOLVANE_WXS}" "${_work}/solvane-files.wxs"
        WORKING_DIRECTORY "${_stage}"
        RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(NOT _result EQUAL 0 OR NOT EXISTS "${output}")
        message(FATAL_ERROR "wixl failed on ${CPACK_SOLVANE_WXS}:\n${_output}")
    endif()
    if(CPACK_SOLVANE_SIGN_SCRIPT)
        execute_process(COMMAND "${CMAKE_COMMAND}" "-DFILE=${output}" ${CPACK_SOLVANE_SIGN_ARGUMENTS}
                                -P "${CPACK_SOLVANE_SIGN_SCRIPT}"
                        RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "Signing ${output} failed:\n${_output}")
        endif()
    endif()
endfunction()

if(CPACK_SOLVANE_WIXL)
    list(TRANSFORM _files PREPEND "./" OUTPUT_VARIABLE _heat_input)
    list(JOIN _heat_input "\n" _heat_input)
    file(WRITE "${_work}/solvane-files.txt" "${_heat_input}\n")
    execute_process(
        COMMAND "${CPACK_SOLVANE_WIXL_HEAT}" --var var.Stage -p ./ --directory-ref INSTALLDIR
                --component-group SolvaneFiles --win64
        INPUT_FILE "${_work}/solvane-files.txt" OUTPUT_FILE "${_work}/solvane-files.wxs"
        RESULT_VARIABLE _result ERROR_VARIABLE _output)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "wixl-heat failed:\n${_output}")
    endif()
    set(_msi "${_work}/${CPACK_PACKAGE_FILE_NAME}.msi")
    solvane_build_msi("${_version}" "${_msi}")
    list(APPEND _built "${_msi}")
    # The installer check upgrades from an older package of the same files.
    if(CPACK_SOLVANE_MSI_OLDER_VERSION)
        set(_older "${_work}/solvane-${CPACK_SOLVANE_MSI_OLDER_VERSION}-windows-x64.msi")
        solvane_build_msi("${CPACK_SOLVANE_MSI_OLDER_VERSION}" "${_older}")
        list(APPEND _built "${_older}")
    endif()
else()
    message(STATUS "No wixl (Debian's wixl package): no MSI package")
endif()

# CPack copies these into the build folder.
set(CPACK_EXTERNAL_BUILT_PACKAGES ${_built})
