# The Windows installers, made by CPack's External generator once it has
# staged the install tree (packaging/CMakeLists.txt): the per-user NSIS
# installer from packaging/windows/solvane.nsi, from the staged files as they
# are (signed, with their notices and licences).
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

# CPack copies these into the build folder.
set(CPACK_EXTERNAL_BUILT_PACKAGES ${_built})
