# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# Applied per target so that generated moc/rcc code of Qt keeps its own flags.
function(solvane_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive- /external:anglebrackets /external:W0)
        if(SOLVANE_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # The fuzz targets' compiler: its name for GCC's -Wshadow=local.
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow-uncaptured-local -Wnon-virtual-dtor)
        if(SOLVANE_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
        if(SOLVANE_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()
