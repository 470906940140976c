# Writes tazu.pc as an installation would, for each kind of install directory (relative to the
# prefix or absolute), and checks the directories that pkg-config reads from it.
#   SOURCE_DIR, WORK_DIR
find_program(PKG_CONFIG pkg-config REQUIRED)
file(REMOVE_RECURSE ${WORK_DIR})

# Installs tazu.pc for <libdir> and <includedir> under <prefix>, moves the prefix to <moved_to>
# when that is not empty, and checks that pkg-config then gives <expected_libdir> and
# <expected_includedir>.
function(check prefix libdir includedir moved_to expected_libdir expected_includedir)
    set(CMAKE_INSTALL_PREFIX ${prefix})
    set(TAZU_PC_TEMPLATE ${SOURCE_DIR}/cmake/tazu.pc.in)
    set(TAZU_PC_FILE ${WORK_DIR}/tazu.pc)
    set(TAZU_PC_LIBDIR ${libdir})
    set(TAZU_PC_INCLUDEDIR ${includedir})
    set(PROJECT_DESCRIPTION "tazu")
    set(PROJECT_VERSION "0.0.0")
    include(${SOURCE_DIR}/cmake/install_pkgconfig.cmake) # sets destination
    set(pc_file ${destination}/tazu.pc)
    if(moved_to)
        file(RENAME ${prefix} ${moved_to})
        string(REPLACE "${prefix}/" "${moved_to}/" pc_file "${pc_file}")
    endif()
    foreach(variable libdir includedir)
        execute_process(COMMAND ${PKG_CONFIG} --variable=${variable} ${pc_file}
            OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
        get_filename_component(value "${value}" ABSOLUTE)
        if(NOT result EQUAL 0 OR NOT value STREQUAL expected_${variable})
            file(READ ${pc_file} text)
            message(FATAL_ERROR "libdir ${libdir}, includedir ${includedir}: pkg-config gives "
                "${variable} '${value}', not '${expected_${variable}}'\n${pc_file}:\n${text}")
        endif()
    endforeach()
endfunction()

set(w ${WORK_DIR})
#     prefix  libdir         includedir     moved to      expected libdir    expected includedir
# Relative: the installed tree moves, and tazu.pc with it.
check(${w}/a  lib            include        ${w}/a-moved  ${w}/a-moved/lib   ${w}/a-moved/include)
check(${w}/b  ${w}/b-lib     include        ""            ${w}/b-lib         ${w}/b/include)
check(${w}/c  lib/x86_64     ${w}/c-include ""            ${w}/c/lib/x86_64  ${w}/c-include)
check(${w}/d  ${w}/d-lib     ${w}/d-include ""            ${w}/d-lib         ${w}/d-include)
