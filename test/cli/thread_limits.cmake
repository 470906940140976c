# The command where the system starts fewer threads than it asks for: under a limit on processes
# (ulimit -u, which binds an unprivileged user only: the program runs as a user id of its own,
# which has no other processes) or on address space, where each thread's stack takes
# ulimit -s. It searches on the threads it has, says so on standard error and counts what it
# counts on all of them (2339 ways of filling 6 x 10 with the pentominoes, 2 for 3 x 20:
# published counts); it never aborts, and leaves no temporary file beside -o's.
# Run with -DPROGRAM=tazu -DWORK_DIR=dir [-DSANITIZED=ON: the sanitizers reserve terabytes of
# address space, so the cases under ulimit -v are left out].
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
find_program(BASH bash REQUIRED)
find_program(SETPRIV setpriv REQUIRED)
string(RANDOM LENGTH 5 ALPHABET 0123456789 user)
math(EXPR user "200000 + ${user}")

# limited(<limits> <as user: ON/OFF> <argument>...): runs the program under the ulimit options
# in limits ("-u 4", "-s 1000000 -v 6000000").
function(limited limits as_user)
    set(launch "")
    if(as_user)
        set(launch "${SETPRIV} --reuid=${user} --regid=${user} --clear-groups")
    endif()
    execute_process(
        COMMAND ${BASH} -c "ulimit ${limits} && exec ${launch} \"$@\"" limited ${PROGRAM} ${ARGN}
        WORKING_DIRECTORY ${WORK_DIR} INPUT_FILE /dev/null
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(status ${status} PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
    set(run "ulimit ${limits}: ${ARGN}\n-- exit status ${status}\n-- out:\n${out}\n-- err:\n${err}"
        PARENT_SCOPE)
endfunction()

function(expect_files)
    file(GLOB files RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
    list(SORT files)
    if(NOT "${files}" STREQUAL "${ARGN}")
        message(FATAL_ERROR "${run}\n-- the directory holds '${files}', not '${ARGN}'")
    endif()
endfunction()

set(pentominoes solve --pieces pentominoes --board 6x10)
set(fewer "^tazu: the search ran on [0-9]+ of ([0-9]+) threads: the system would start no more")

# Fewer threads: the count, with the note.
#   name | ulimit | as a user of its own | threads asked | arguments | standard output
set(cases)
# Only root may run the program as another user (and a limit on processes binds no root
# process); any other user has processes of its own that the limit would count.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
    list(APPEND cases
        "processes|-u 4|ON|8|solve --pieces pentominoes --board 6x10 --count|^2339\n$"
        "processes, solutions|-u 4|ON|8|solve --pieces pentominoes --board 3x20|\n2 solutions up to symmetry\n$")
else()
    message(STATUS "not root: the cases under a limit on processes are left out")
endif()
if(NOT SANITIZED)
    list(APPEND cases
        "stacks|-s 1000000 -v 6000000|OFF|16|solve --pieces pentominoes --board 6x10 --count|^2339\n$")
endif()
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 limits)
    list(GET fields 2 as_user)
    list(GET fields 3 threads)
    list(GET fields 4 arguments)
    list(GET fields 5 expected)
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    limited("${limits}" ${as_user} ${arguments} --threads ${threads})
    if(NOT status EQUAL 0 OR NOT out MATCHES "${expected}" OR NOT err MATCHES "${fewer}"
        OR NOT CMAKE_MATCH_1 EQUAL threads)
        message(FATAL_ERROR "${name}: expected '${expected}' and a note of fewer threads\n${run}")
    endif()
endforeach()

if(NOT SANITIZED)
    # Into a file: the count, and no temporary file left.
    limited("-s 1000000 -v 6000000" OFF ${pentominoes} --count --threads 16 -o count.txt)
    file(READ ${WORK_DIR}/count.txt written)
    if(NOT status EQUAL 0 OR NOT written STREQUAL "2339\n" OR NOT err MATCHES "${fewer}")
        message(FATAL_ERROR "${run}\n-- count.txt: ${written}")
    endif()
    expect_files(count.txt)

    # No thread at all, not even the one that waits for Ctrl-C: a one-line error, no file.
    file(REMOVE ${WORK_DIR}/count.txt)
    limited("-s 2000000 -v 1500000" OFF ${pentominoes} --count -o count.txt)
    if(NOT status EQUAL 2 OR NOT err MATCHES "^tazu: cannot start a thread[^\n]*\n$"
        OR NOT out STREQUAL "")
        message(FATAL_ERROR "expected a one-line error\n${run}")
    endif()
    expect_files()
endif()
