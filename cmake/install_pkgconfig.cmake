# Writes tazu.pc and installs it into <libdir>/pkgconfig. Runs at install time, where
# CMAKE_INSTALL_PREFIX is the prefix installed to.
#   TAZU_PC_TEMPLATE, TAZU_PC_FILE (where to write it before installing it),
#   TAZU_PC_LIBDIR, TAZU_PC_INCLUDEDIR (each relative to the prefix, or absolute),
#   PROJECT_DESCRIPTION, PROJECT_VERSION
if(IS_ABSOLUTE "${TAZU_PC_LIBDIR}")
    # The file lies where the prefix does not lead: it names the prefix outright.
    set(TAZU_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
    set(destination "${TAZU_PC_LIBDIR}/pkgconfig")
else()
    # The file finds the prefix from its own place, so an installed tree can move.
    file(RELATIVE_PATH up "/${TAZU_PC_LIBDIR}/pkgconfig" "/")
    string(REGEX REPLACE "/$" "" up "${up}")
    set(TAZU_PC_PREFIX "\${pcfiledir}/${up}")
    set(destination "${CMAKE_INSTALL_PREFIX}/${TAZU_PC_LIBDIR}/pkgconfig")
endif()
foreach(directory LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${TAZU_PC_${directory}}")
        set(TAZU_PC_${directory}_VALUE "${TAZU_PC_${directory}}")
    else()
        set(TAZU_PC_${directory}_VALUE "\${prefix}/${TAZU_PC_${directory}}")
    endif()
endforeach()
configure_file("${TAZU_PC_TEMPLATE}" "${TAZU_PC_FILE}" @ONLY)
file(INSTALL "${TAZU_PC_FILE}" DESTINATION "${destination}")
