# Runs the tazu program once as a user would and checks what it did.
#   PROGRAM          the program
#   ARGS             its arguments, separated by "|"
#   WORK_DIR         where it runs (created)
#   INPUT            the file its standard input reads (default /dev/null)
#   STATUS           the exit status it must end with (default 0)
#   STDOUT           a regular expression that standard output must match
#   STDOUT_FILE      a file standard output must equal exactly
#   STDOUT_LINES     how many lines standard output must have (each ended by a newline)
#   STDERR           a regular expression that standard error must match
#   STDERR_LINES     how many lines standard error must have
#   NOT_STDERR       a regular expression that standard error must not match
#   TERMINAL         ON: run it on a pseudo-terminal through `script` (standard output and error
#                    then arrive together, in STDOUT); where no pseudo-terminal can be made, the
#                    test says "skipped: no pseudo-terminal" (the tests' SKIP_REGULAR_EXPRESSION)
#   COLUMNS          with TERMINAL: the terminal's width; every line the program writes on it,
#                    each redraw after a carriage return too, must be narrower, so never wraps
#   COLUMNS_VARIABLE ON: the terminal tells no width, and COLUMNS in the environment tells it
#   CHECKER, CHECK   afterwards run CHECKER with the arguments CHECK (separated by "|") in
#                    WORK_DIR; it must succeed
#   RSVG             an SVG file (in WORK_DIR) to convert to PNG with rsvg-convert, then
#                    CHECKER png FILE.png MIN_COLOURS (RSVG_COLOURS)

function(fail message)
    message(FATAL_ERROR "${message}\n-- command: ${PROGRAM} ${args}\n-- exit status: ${status}\n"
        "-- standard output:\n${out}\n-- standard error:\n${err}")
endfunction()

function(count_lines text result)
    string(REGEX MATCHALL "\n" newlines "${text}")
    list(LENGTH newlines count)
    if(NOT text STREQUAL "" AND NOT text MATCHES "\n$")
        set(count "${count} and an unended one")
    endif()
    set(${result} "${count}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" args "${ARGS}")
if(NOT DEFINED INPUT)
    set(INPUT /dev/null)
endif()
if(NOT DEFINED STATUS)
    set(STATUS 0)
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")

if(TERMINAL)
    find_program(SCRIPT script REQUIRED)
    set(command_line "'${PROGRAM}'")
    if(DEFINED COLUMNS AND COLUMNS_VARIABLE)
        set(command_line "stty cols 0 rows 0 && COLUMNS=${COLUMNS} ${command_line}")
    elseif(DEFINED COLUMNS)
        set(command_line "stty cols ${COLUMNS} rows 24 && ${command_line}")
    endif()
    foreach(arg IN LISTS args)
        string(APPEND command_line " '${arg}'")
    endforeach()
    execute_process(COMMAND ${SCRIPT} -qec "${command_line}" /dev/null
        WORKING_DIRECTORY "${WORK_DIR}" INPUT_FILE "${INPUT}"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 AND "${out}${err}" MATCHES "failed to create pseudo-terminal")
        message("skipped: no pseudo-terminal (script: failed to create pseudo-terminal)")
        return()
    endif()
else()
    execute_process(COMMAND ${PROGRAM} ${args}
        WORKING_DIRECTORY "${WORK_DIR}" INPUT_FILE "${INPUT}"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()

if(NOT status STREQUAL STATUS)
    fail("expected exit status ${STATUS}")
endif()
if(DEFINED COLUMNS)
    # The lines as the terminal shows them: each redraw's text between carriage returns, without
    # the escape that erases the rest of the line.
    string(ASCII 27 escape)
    string(REPLACE "${escape}[K" "" shown "${out}")
    string(REPLACE ";" "," shown "${shown}")
    string(REGEX REPLACE "[\r\n]" ";" shown "${shown}")
    foreach(line IN LISTS shown)
        string(LENGTH "${line}" length)
        if(NOT length LESS COLUMNS)
            fail("a line of ${length} characters on a terminal of ${COLUMNS} columns: ${line}")
        endif()
    endforeach()
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
    fail("standard output does not match: ${STDOUT}")
endif()
if(DEFINED STDOUT_FILE)
    file(READ "${STDOUT_FILE}" expected)
    if(NOT out STREQUAL expected)
        fail("standard output differs from ${STDOUT_FILE}:\n${expected}")
    endif()
endif()
if(DEFINED STDOUT_LINES)
    count_lines("${out}" lines)
    if(NOT lines STREQUAL STDOUT_LINES)
        fail("expected ${STDOUT_LINES} lines on standard output, got ${lines}")
    endif()
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
    fail("standard error does not match: ${STDERR}")
endif()
if(DEFINED STDERR_LINES)
    count_lines("${err}" lines)
    if(NOT lines STREQUAL STDERR_LINES)
        fail("expected ${STDERR_LINES} lines on standard error, got ${lines}")
    endif()
endif()
if(DEFINED NOT_STDERR AND err MATCHES "${NOT_STDERR}")
    fail("standard error matches what it must not: ${NOT_STDERR}")
endif()

if(DEFINED CHECK)
    string(REPLACE "|" ";" check_args "${CHECK}")
    execute_process(COMMAND ${CHECKER} ${check_args} WORKING_DIRECTORY "${WORK_DIR}"
        RESULT_VARIABLE check_status OUTPUT_VARIABLE check_out ERROR_VARIABLE check_out)
    if(NOT check_status EQUAL 0)
        fail("the check ${CHECK} failed:\n${check_out}")
    endif()
endif()

if(DEFINED RSVG)
    find_program(RSVG_CONVERT rsvg-convert REQUIRED)
    execute_process(COMMAND ${RSVG_CONVERT} --format png -o "${RSVG}.png" "${RSVG}"
        WORKING_DIRECTORY "${WORK_DIR}"
        RESULT_VARIABLE rsvg_status OUTPUT_VARIABLE rsvg_out ERROR_VARIABLE rsvg_out)
    if(NOT rsvg_status EQUAL 0 OR NOT rsvg_out STREQUAL "")
        fail("rsvg-convert ${RSVG} failed (${rsvg_status}):\n${rsvg_out}")
    endif()
    execute_process(COMMAND ${CHECKER} png "${RSVG}.png" ${RSVG_COLOURS}
        WORKING_DIRECTORY "${WORK_DIR}"
        RESULT_VARIABLE check_status OUTPUT_VARIABLE check_out ERROR_VARIABLE check_out)
    if(NOT check_status EQUAL 0)
        fail("the PNG of ${RSVG} looks wrong:\n${check_out}")
    endif()
endif()
