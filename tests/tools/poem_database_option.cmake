# Configures the project with POEM_DATABASE naming a text file and expects
# the configuration to stop with a message that names the problem.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/poems.txt" "Not a database, just some text.\n")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" "-DPOEM_DATABASE=${WORK_DIR}/poems.txt"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "configuring with a text file as POEM_DATABASE succeeded")
endif()
# CMake wraps long messages: compare with the blanks and line breaks folded.
string(REGEX REPLACE "[ \n]+" " " err_flat "${err}")
if(NOT err_flat MATCHES "POEM_DATABASE: [^ ]*poems.txt is not an SQLite 3 database")
  message(FATAL_ERROR "unexpected message:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
