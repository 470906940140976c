# Runs PROGRAM with the argument CASE and passes only when the program aborts and its
# error output carries the failed assertion `EXPECTED'.
execute_process(COMMAND "${PROGRAM}" "${CASE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
# CMake words a death by SIGABRT as "Child aborted" or "Subprocess aborted".
if(NOT result MATCHES "aborted$")
    message(FATAL_ERROR "${CASE}: expected an abort, got exit status '${result}'\n${output}")
endif()
string(FIND "${output}" "`${EXPECTED}'" position)
if(position EQUAL -1)
    message(FATAL_ERROR "${CASE}: aborted without the assertion `${EXPECTED}'\n${output}")
endif()
