# SPDX-FileCopyrightText: Velmora and the Solvane contributors
#
# SPDX-License-Identifier: MIT

# The page's texts in languages other than English: Qt Linguist catalogues,
# translations/solvane_<language>.ts, one per language (every such file is
# taken, so a new language needs no change here). The build compiles them with
# lrelease and embeds the .qm files in the target as resources under :/i18n
# (:/i18n/solvane_es.qm ...); the .qm files exist in the build tree only.
#
# Build targets from Qt 6 LinguistTools (Debian: qt6-tools-dev):
#   update_translations (or <target>_lupdate)   lupdate: brings the catalogues
#       in step with the tr() texts of the target's sources, in place;
#   release_translations (or <target>_lrelease) lrelease: the .qm files (part
#       of every build of the target anyway).
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)

set(SOLVANE_TRANSLATIONS_DIR "${PROJECT_SOURCE_DIR}/translations")

# No source lines in the catalogues, so that moving code does not touch them;
# texts that left the code leave the catalogues.
set(SOLVANE_LUPDATE_OPTIONS -no-obsolete -locations none)

# On by default where the build machine's lupdate can run the test (not in a
# cross-build, whose tests run under Wine).
if(CMAKE_CROSSCOMPILING)
    set(solvane_check_translations_default OFF)
else()
    set(solvane_check_translations_default ON)
endif()
option(SOLVANE_CHECK_TRANSLATIONS_AGAINST_CODE
       "Test that the catalogues hold exactly the texts the code passes to tr() (runs lupdate on a copy)"
       ${solvane_check_translations_default})

# Adds the catalogues to `target`. For the catalogue test, the global property
# SOLVANE_TRANSLATION_FILES lists the catalogues and SOLVANE_LUPDATE_INPUTS
# names a file with lupdate's inputs for `target` (its C++ sources and include
# paths, as an @list file for lupdate).
function(solvane_add_translations target)
    file(GLOB ts_files CONFIGURE_DEPENDS "${SOLVANE_TRANSLATIONS_DIR}/solvane_*.ts")
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(all_sources ${target} SOURCES)
    set(sources "")
    foreach(source IN LISTS all_sources)
        if(source MATCHES "\\.(cpp|h)$")
            get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
            list(APPEND sources "${source}")
        endif()
    endforeach()

    qt_add_translations(${target}
        TS_FILES ${ts_files}
        SOURCES ${sources}
        RESOURCE_PREFIX /i18n
        LUPDATE_OPTIONS ${SOLVANE_LUPDATE_OPTIONS})

    set(inputs "${CMAKE_BINARY_DIR}/translations/${target}_lupdate_inputs.lst")
    list(JOIN sources "\n" source_lines)
    file(GENERATE OUTPUT "${inputs}"
         CONTENT "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,\n-I>\n${source_lines}\n")
    set_property(GLOBAL PROPERTY SOLVANE_LUPDATE_INPUTS "${inputs}")
    set_property(GLOBAL PROPERTY SOLVANE_TRANSLATION_FILES "${ts_files}")
endfunction()
