# Runs TOOL with ARGS ("|"-separated) and INPUT on standard input ("-" for none) and fails unless
# it exits with EXPECTED and its standard output or error holds OUTPUT.
string(REPLACE "|" ";" arguments "${ARGS}")
if(INPUT STREQUAL "-")
  set(INPUT /dev/null)
endif()
execute_process(COMMAND ${TOOL} ${arguments} INPUT_FILE ${INPUT} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXPECTED)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED}\nstdout:\n${out}\nstderr:\n${err}")
endif()
string(FIND "${out}${err}" "${OUTPUT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "output lacks \"${OUTPUT}\"\nstdout:\n${out}\nstderr:\n${err}")
endif()
