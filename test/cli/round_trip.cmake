# Writes a board or pieces with --format file, reads the file back, and checks that nothing was
# lost on the way.
#   PROGRAM   the program
#   WORK_DIR  where it runs (created)
#   WRITE     the arguments that write the file (to standard output), separated by "|"
#   READ      the arguments that read it back, "FILE" standing for the file; run once more with
#             "--format file", which must write the file again, byte for byte
#   FORMATS   the other formats ("text", "json"), separated by "|", in which WRITE and READ must
#             print the same

function(run_program result)
    execute_process(COMMAND ${PROGRAM} ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
        INPUT_FILE /dev/null RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
        message(FATAL_ERROR "${PROGRAM} ${ARGN}\nexit status ${status}\n${err}")
    endif()
    set(${result} "${out}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(file "${WORK_DIR}/written.txt")
string(REPLACE "|" ";" write "${WRITE}")
string(REPLACE "|" ";" read "${READ}")
list(TRANSFORM read REPLACE "FILE" "${file}")
string(REPLACE "|" ";" formats "${FORMATS}")

run_program(written ${write} --format file)
file(WRITE "${file}" "${written}")
run_program(rewritten ${read} --format file)
if(NOT rewritten STREQUAL written)
    message(FATAL_ERROR "read back and written again, the file differs:\n${written}\n-- became:\n"
        "${rewritten}")
endif()
foreach(format IN LISTS formats)
    run_program(original ${write} --format ${format})
    run_program(reread ${read} --format ${format})
    if(NOT reread STREQUAL original)
        message(FATAL_ERROR "as ${format}, the file read back differs from what it was written "
            "from:\n${original}\n-- read back:\n${reread}")
    endif()
endforeach()
