# Runs PROGRAM with ARGS (separated by "|") once whole and once with each --part I/PARTS, and
# checks that the parts' counts add up to the whole count.
string(REPLACE "|" ";" args "${ARGS}")

function(count_of result)
    execute_process(COMMAND ${PROGRAM} ${args} ${ARGN} INPUT_FILE /dev/null
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT out MATCHES "^[0-9]+\n$")
        message(FATAL_ERROR "${PROGRAM} ${args} ${ARGN}: exit status ${status}\n${out}${err}")
    endif()
    string(STRIP "${out}" out)
    set(${result} ${out} PARENT_SCOPE)
endfunction()

count_of(whole)
if(whole EQUAL 0)
    message(FATAL_ERROR "choose a puzzle with solutions: ${args} counts 0")
endif()
set(sum 0)
set(counts "")
foreach(part RANGE 1 ${PARTS})
    count_of(count --part ${part}/${PARTS})
    math(EXPR sum "${sum} + ${count}")
    list(APPEND counts ${count})
endforeach()
if(NOT sum EQUAL whole)
    message(FATAL_ERROR "the parts count ${counts}, adding up to ${sum}, not ${whole}")
endif()
message(STATUS "parts ${counts} add up to ${whole}")
