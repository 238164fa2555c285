# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# What solvane.exe needs beside it on Windows: the Qt DLLs and plugins, the
# compiler's runtime, QCoro (packaging/CMakeLists.txt), Qt's own translations
# and a qt.conf that points Qt at them. `cmake --install` (and so CPack's
# installer) puts them next to solvane.exe in bin/. Verified with the MinGW
# cross build (scripts/windows); the MSVC branch is written, not verified.

set(_solvane_bin "${CMAKE_INSTALL_BINDIR}")

install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network
        RUNTIME DESTINATION "${_solvane_bin}")

# Plugins, each in the folder Qt looks for beside the executable.
# Qt 6.7 put the Windows styles (Vista, and the new Windows 11 one) into one
# plugin of another name.
if(Qt6_VERSION VERSION_GREATER_EQUAL 6.7)
    set(_solvane_windows_style QModernWindowsStylePlugin)
else()
    set(_solvane_windows_style QWindowsVistaStylePlugin)
endif()
set(_solvane_plugins
    platforms QWindowsIntegrationPlugin
    styles ${_solvane_windows_style}
    tls QSchannelBackendPlugin
    tls QTlsBackendCertOnlyPlugin
    imageformats QGifPlugin
    imageformats QICOPlugin
    imageformats QJpegPlugin
)
while(_solvane_plugins)
    list(POP_FRONT _solvane_plugins _folder _plugin)
    if(NOT TARGET Qt6::${_plugin})
        message(FATAL_ERROR "The Qt for Windows in use has no plugin ${_plugin}")
    endif()
    install(FILES "$<TARGET_FILE:Qt6::${_plugin}>" DESTINATION "${_solvane_bin}/${_folder}")
endwhile()

# The compiler's runtime. MinGW: the C++ library, GCC's support library and
# the posix threads library, found through the compiler.
if(MINGW)
    set(SOLVANE_MINGW_RUNTIME_DLLS "" CACHE STRING "MinGW runtime DLLs deployed beside solvane.exe (found from the compiler when empty)")
    if(SOLVANE_MINGW_RUNTIME_DLLS)
        set(_solvane_runtime ${SOLVANE_MINGW_RUNTIME_DLLS})
    else()
        set(_solvane_runtime)
        foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                            OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
                message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${_dll} is")
            endif()
            get_filename_component(_path "${_path}" REALPATH)
            list(APPEND _solvane_runtime "${_path}")
        endforeach()
    endif()
    install(FILES ${_solvane_runtime} DESTINATION "${_solvane_bin}")
elseif(MSVC)
    # The Visual C++ runtime DLLs, app-local.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION "${_solvane_bin}")
    include(InstallRequiredSystemLibraries)
endif()

# Qt's own translations, from the Qt in use: scripts/windows compiles them
# into its Qt for Windows from Debian's qt6-translations of the same version.
set(SOLVANE_QT_TRANSLATIONS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" CACHE PATH
    "Folder with Qt's qtbase_*.qm files")
set(_solvane_qm)
foreach(_language es fr pt_BR)
    set(_qm "${SOLVANE_QT_TRANSLATIONS_DIR}/qtbase_${_language}.qm")
    if(NOT EXISTS "${_qm}")
        message(FATAL_ERROR "${_qm} is missing")
    endif()
    list(APPEND _solvane_qm "${_qm}")
endforeach()
install(FILES ${_solvane_qm} DESTINATION "${_solvane_bin}/translations")

install(FILES "${CMAKE_CURRENT_LIST_DIR}/qt.conf" DESTINATION "${_solvane_bin}")

# THIRD-PARTY-NOTICES.txt and licenses\ beside bin\, written last from what the
# install tree holds (packaging/windows/third-party-notices.py): Qt's bill of
# materials names the third-party code in each Qt file shipped, the licence
# texts come from the dependencies' source packages (scripts/windows makes
# that folder), the compiler runtime's from its Debian packages. A file that
# nothing accounts for stops the install.
set(SOLVANE_WINDOWS_LICENCE_TEXTS "" CACHE PATH
    "Licence texts of the Windows dependencies, taken from their source packages (scripts/windows)")
if(NOT SOLVANE_WINDOWS_LICENCE_TEXTS OR NOT EXISTS "${SOLVANE_WINDOWS_LICENCE_TEXTS}/components.json")
    message(FATAL_ERROR "SOLVANE_WINDOWS_LICENCE_TEXTS must name the licence texts of the Windows dependencies "
                        "(scripts/windows makes them; docs/windows.md)")
endif()
file(GLOB _solvane_qt_sbom "${QT6_INSTALL_PREFIX}/sbom/qtbase-*.spdx")
if(NOT _solvane_qt_sbom)
    message(FATAL_ERROR "The Qt in ${QT6_INSTALL_PREFIX} has no bill of materials (sbom/qtbase-*.spdx)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_solvane_notices_command
    "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_LIST_DIR}/third-party-notices.py"
    --qt-sbom "${_solvane_qt_sbom}" --licence-texts "${SOLVANE_WINDOWS_LICENCE_TEXTS}"
    --own-licence "${PROJECT_SOURCE_DIR}/LICENSE" --version "${PROJECT_VERSION}")
foreach(_dll IN LISTS _solvane_runtime)
    list(APPEND _solvane_notices_command --runtime "${_dll}")
endforeach()
list(JOIN _solvane_notices_command "\" \"" _solvane_notices_quoted)
install(CODE "
    execute_process(COMMAND \"${_solvane_notices_quoted}\" --stage \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\"
                    RESULT_VARIABLE _solvane_notices)
    if(NOT _solvane_notices EQUAL 0)
        message(FATAL_ERROR \"Writing the third-party notices failed\")
    endif()")
