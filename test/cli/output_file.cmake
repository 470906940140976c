# What the tazu program does to its -o file when it is interrupted, when another run writes the
# same file, and when the file is one of its inputs.
#   PROGRAM    the program
#   DATA       the test data folder
#   WORK_DIR   a folder of its own (emptied)
#   CASE       interrupted: a long search with -o out.json, sent SIGNAL (INT or TERM) after a
#                           second; it must exit STATUS, say on standard error that its count is
#                           partial, write nothing on standard output (ARGS: more arguments,
#                           separated by "|") and leave out.json as it was, with no other file
#              concurrent:  two runs write out.json at once; it must hold the one that ends last,
#                           whole (checked by CHECKER)
#              input:       -o naming an input under another name must be refused, the input
#                           left as it was

function(fail message)
    message(FATAL_ERROR "${message}\n-- exit status: ${status}\n-- standard output:\n${out}\n"
        "-- standard error:\n${err}")
endfunction()

function(expect_unchanged file content)
    file(READ "${WORK_DIR}/${file}" now)
    if(NOT now STREQUAL content)
        fail("${file} changed: it holds\n${now}")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(previous "the previous result\n")

if(CASE STREQUAL "interrupted")
    string(REPLACE "|" " " args "${ARGS}")
    file(WRITE "${WORK_DIR}/out.json" "${previous}")
    # Two copies of the pentominoes in 10 x 12: a search of hours, signalled once its progress
    # shows that it runs (by env with the signals' default actions: a shell starts a background
    # job with SIGINT ignored).
    execute_process(COMMAND sh -c "
        env --default-signal=INT,TERM '${PROGRAM}' solve --pieces 2*pentominoes --board 10x12 -o out.json --progress ${args} \
            >stdout.txt 2>stderr.txt &
        program=$!
        tries=0
        until grep -q '%' stderr.txt || [ $tries -ge 600 ]; do sleep 0.1; tries=$((tries + 1)); done
        kill -${SIGNAL} $program
        wait $program"
        WORKING_DIRECTORY "${WORK_DIR}" INPUT_FILE /dev/null RESULT_VARIABLE status)
    file(READ "${WORK_DIR}/stdout.txt" out)
    file(READ "${WORK_DIR}/stderr.txt" err)
    file(REMOVE "${WORK_DIR}/stdout.txt" "${WORK_DIR}/stderr.txt")
    if(NOT status STREQUAL STATUS)
        fail("expected exit status ${STATUS}")
    endif()
    if(NOT err MATCHES "\ntazu: interrupted by SIG${SIGNAL}: [0-9]+ solutions? [^\n]*partial[^\n]*\n$")
        fail("standard error must say that the count is partial")
    endif()
    if(NOT out STREQUAL "")
        fail("nothing may reach standard output")
    endif()
    expect_unchanged(out.json "${previous}")
    file(GLOB files RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
    if(NOT files STREQUAL "out.json")
        fail("files left behind: ${files}")
    endif()
elseif(CASE STREQUAL "concurrent")
    # The first run writes a long document at once; the second, a short one a little later
    # (after counting): written into the same file, the short one would leave the long one's
    # tail behind it.
    execute_process(
        COMMAND ${PROGRAM} pieces 8 --format json -o out.json
        COMMAND ${PROGRAM} solve --pieces pentominoes --board 6x10 --count --format json
            -o out.json
        WORKING_DIRECTORY "${WORK_DIR}"
        RESULTS_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status STREQUAL "0;0")
        fail("expected both runs to succeed")
    endif()
    execute_process(COMMAND ${CHECKER} json out.json /count=2339 "/pieces#12"
        WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        fail("out.json must be the second run's whole document")
    endif()
elseif(CASE STREQUAL "input")
    file(READ "${DATA}/ring.txt" board)
    file(READ "${DATA}/bent.txt" pieces)
    file(WRITE "${WORK_DIR}/board.txt" "${board}")
    file(WRITE "${WORK_DIR}/pieces.txt" "${pieces}")
    file(CREATE_LINK board.txt "${WORK_DIR}/link.txt" SYMBOLIC)
    #     input named      -o     the command
    set(cases
        "board.txt|./board.txt|draw|--board-file|board.txt"
        "board.txt|link.txt|draw|--board-file|board.txt"
        "pieces.txt|pieces.txt|draw|--pieces|@pieces.txt"
        "pieces.txt|${WORK_DIR}/pieces.txt|solve|--pieces|4*@pieces.txt|--board|3x4"
        "board.txt|board.txt|solve|--pieces|4*@pieces.txt|--board-file|board.txt|--count")
    foreach(case IN LISTS cases)
        string(REPLACE "|" ";" words "${case}")
        list(POP_FRONT words input output)
        execute_process(COMMAND ${PROGRAM} ${words} -o ${output}
            WORKING_DIRECTORY "${WORK_DIR}" INPUT_FILE /dev/null
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT status EQUAL 2 OR NOT err MATCHES "^tazu: -o ${output}: that is the input file")
            fail("${words} -o ${output} must be refused")
        endif()
    endforeach()
    expect_unchanged(board.txt "${board}")
    expect_unchanged(pieces.txt "${pieces}")
else()
    message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
