# The Qt that the test programs use, and the helper that registers a QtTest program.

# Qt 6's Gui package looks for libxkbcommon (for its private keyboard code, which the tests do
# not use) and says "Could NOT find XKB" where libxkbcommon-dev is missing: not worth a look.
set(CMAKE_DISABLE_FIND_PACKAGE_XKB ON)
if(TAZU_USE_QT5)
    find_package(QT NAMES Qt5 REQUIRED COMPONENTS Core Gui Widgets Test)
else()
    find_package(QT NAMES Qt6 Qt5 REQUIRED COMPONENTS Core Gui Widgets Test)
endif()
find_package(Qt${QT_VERSION_MAJOR} REQUIRED COMPONENTS Core Gui Widgets Test)
message(STATUS "tazu: test programs use Qt ${QT_VERSION}")

# The test programs' runtime directory: Qt wants one (and says so when XDG_RUNTIME_DIR is unset),
# private to the user, as Qt checks.
set(TAZU_TEST_RUNTIME_DIR ${PROJECT_BINARY_DIR}/test/core/runtime)
file(MAKE_DIRECTORY ${TAZU_TEST_RUNTIME_DIR})
execute_process(COMMAND chmod 700 ${TAZU_TEST_RUNTIME_DIR})

# tazu_add_qtest(<name> SOURCES <files>... [LIBRARIES <targets>...])
# Builds a QtTest program and registers it with CTest under its own name, headless. Our own
# programs find test/core/test_support.h.
function(tazu_add_qtest name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/test/core)
    target_link_libraries(${name} PRIVATE
        Qt${QT_VERSION_MAJOR}::Widgets Qt${QT_VERSION_MAJOR}::Test ${ARG_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${TAZU_TEST_RUNTIME_DIR}")
endfunction()
