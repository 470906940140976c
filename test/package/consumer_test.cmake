# Builds and runs the consumer project against tazu in the way CHECK names:
#   install           installs BUILD_DIR into PREFIX, for the checks below that use it
#   find_package      find_package(tazu) finds the installation in PREFIX
#   pkg_config        compiled with the flags of PREFIX's tazu.pc
#   version_rule      copies of the installation made to look like the next minor version and a
#                     later patch: find_package refuses the first and takes the second
#   program           PREFIX's bin/tazu starts and solves without LD_LIBRARY_PATH: its run path
#                     finds the installed libraries
#   build_tree        find_package(tazu) with tazu_DIR set to BUILD_DIR, nothing installed
#   add_subdirectory  tazu built within the consumer from TAZU_SOURCE_DIR
# Parameters: BUILD_DIR, TAZU_SOURCE_DIR, WORK_DIR, PREFIX, CONSUMER_DIR, LIBDIR (relative to
# PREFIX or absolute), VERSION, GENERATOR, BUILD_TYPE, CXX_COMPILER, CXX_FLAGS, LINKER_FLAGS.

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "failed (${result}): ${command}\n${output}")
    endif()
    message(STATUS "${output}")
    set(run_output "${output}" PARENT_SCOPE)
endfunction()

string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" version_parts "${VERSION}")
set(major ${CMAKE_MATCH_1})
set(minor ${CMAKE_MATCH_2})
set(patch ${CMAKE_MATCH_3})
if(IS_ABSOLUTE "${LIBDIR}")
    set(libdir ${LIBDIR})
else()
    set(libdir ${PREFIX}/${LIBDIR})
endif()

# Configures the consumer in WORK_DIR/<name>, with further arguments for CMake; sets
# configure_result and configure_output.
function(configure_consumer name)
    set(build ${WORK_DIR}/${name})
    file(REMOVE_RECURSE ${build})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
        -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
        "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
        -DTAZU_WANTED_VERSION=${major}.${minor} -DEXPECTED_VERSION=${VERSION} ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(configure_result ${result} PARENT_SCOPE)
    set(configure_output "${output}" PARENT_SCOPE)
endfunction()

function(build_and_run_consumer name)
    configure_consumer(${name} ${ARGN})
    if(NOT configure_result EQUAL 0)
        message(FATAL_ERROR "configuring the consumer failed:\n${configure_output}")
    endif()
    message(STATUS "${configure_output}")
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/${name})
    run(${WORK_DIR}/${name}/consumer)
    run(${WORK_DIR}/${name}/solve)
endfunction()

# A copy of the installation whose package says it is version <version>.
function(fake_install version)
    set(fake ${WORK_DIR}/prefix-${version})
    file(REMOVE_RECURSE ${fake})
    file(COPY ${PREFIX}/ DESTINATION ${fake})
    set(file ${fake}/${LIBDIR}/cmake/tazu/tazuConfigVersion.cmake)
    file(READ ${file} text)
    string(REPLACE "\"${VERSION}\"" "\"${version}\"" faked "${text}")
    if(faked STREQUAL text)
        message(FATAL_ERROR "no version \"${VERSION}\" in ${file}")
    endif()
    file(WRITE ${file} "${faked}")
endfunction()

if(CHECK STREQUAL "install")
    file(REMOVE_RECURSE ${PREFIX})
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})

elseif(CHECK STREQUAL "find_package")
    if(IS_ABSOLUTE "${LIBDIR}")
        # The package lies outside the prefix, where no search looks.
        build_and_run_consumer(find-package -Dtazu_DIR=${libdir}/cmake/tazu)
    else()
        build_and_run_consumer(find-package -DCMAKE_PREFIX_PATH=${PREFIX})
    endif()

elseif(CHECK STREQUAL "pkg_config")
    find_program(PKG_CONFIG pkg-config REQUIRED)
    set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
    run(${PKG_CONFIG} --modversion tazu)
    string(STRIP "${run_output}" pc_version)
    if(NOT pc_version STREQUAL VERSION)
        message(FATAL_ERROR "tazu.pc says version '${pc_version}', not ${VERSION}")
    endif()
    run(${PKG_CONFIG} --cflags --libs tazu)
    separate_arguments(flags UNIX_COMMAND "${run_output}")
    separate_arguments(compiler_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
    file(MAKE_DIRECTORY ${WORK_DIR}/pkg-config)
    run(${CXX_COMPILER} -std=c++17 ${compiler_flags} -DEXPECTED_VERSION="${VERSION}"
        ${CONSUMER_DIR}/main.cpp ${flags} -Wl,-rpath,${libdir}
        -o ${WORK_DIR}/pkg-config/consumer)
    run(${WORK_DIR}/pkg-config/consumer)
    run(${CXX_COMPILER} -std=c++17 ${compiler_flags} ${CONSUMER_DIR}/solve.cpp ${flags}
        -Wl,-rpath,${libdir} -o ${WORK_DIR}/pkg-config/solve)
    run(${WORK_DIR}/pkg-config/solve)

elseif(CHECK STREQUAL "program")
    set(tazu ${PREFIX}/bin/tazu)
    run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${tazu} --version)
    if(NOT run_output STREQUAL "tazu ${VERSION}\n")
        message(FATAL_ERROR "${tazu} --version said '${run_output}', not 'tazu ${VERSION}'")
    endif()
    # 2 x 3 holds two L trominoes in 2 ways, one up to symmetry: both libraries at work.
    run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${tazu} solve --pieces 2*trominoes:L
        --board 2x3 --raw --count)
    if(NOT run_output STREQUAL "2\n")
        message(FATAL_ERROR "${tazu} counted '${run_output}' where 2 x 3 holds two L trominoes "
            "in 2 ways")
    endif()

elseif(CHECK STREQUAL "version_rule")
    math(EXPR next_minor "${minor} + 1")
    set(newer_minor ${major}.${next_minor}.0)
    fake_install(${newer_minor})
    configure_consumer(newer-minor -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix-${newer_minor})
    if(configure_result EQUAL 0)
        message(FATAL_ERROR "find_package(tazu ${major}.${minor}) took version ${newer_minor}:\n"
            "${configure_output}")
    endif()
    if(NOT configure_output MATCHES "version: ${newer_minor}")
        message(FATAL_ERROR "find_package failed, but not by refusing version ${newer_minor}:\n"
            "${configure_output}")
    endif()

    math(EXPR later_patch "${patch} + 7")
    set(newer_patch ${major}.${minor}.${later_patch})
    fake_install(${newer_patch})
    configure_consumer(newer-patch -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix-${newer_patch})
    if(NOT configure_result EQUAL 0
        OR NOT configure_output MATCHES "found tazu ${newer_patch} in ${WORK_DIR}/prefix-")
        message(FATAL_ERROR "find_package(tazu ${major}.${minor}) refused version "
            "${newer_patch}:\n${configure_output}")
    endif()

elseif(CHECK STREQUAL "build_tree")
    build_and_run_consumer(build-tree -Dtazu_DIR=${BUILD_DIR})

elseif(CHECK STREQUAL "add_subdirectory")
    build_and_run_consumer(add-subdirectory -DTAZU_SOURCE_DIR=${TAZU_SOURCE_DIR})

else()
    message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()
