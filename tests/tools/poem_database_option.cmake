# A maker's collection that cannot serve stops the build with a message that
# names the problem: a text file when the project is configured, a database
# whose tbl_Data lacks VERS when the collection is checked, before anything
# embeds it.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# CMake wraps long messages: compare with the blanks and line breaks folded.
function(expect_failure what pattern result out)
  string(REGEX REPLACE "[ \n]+" " " out_flat "${out}")
  if(result EQUAL 0)
    message(FATAL_ERROR "${what} succeeded")
  elseif(NOT out_flat MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: unexpected message:\n${out}")
  endif()
endfunction()

file(WRITE "${WORK_DIR}/poems.txt" "Not a database, just some text.\n")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" "-DPOEM_DATABASE=${WORK_DIR}/poems.txt"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
expect_failure("configuring with a text file as POEM_DATABASE"
  "POEM_DATABASE: [^ ]*poems.txt is not an SQLite 3 database" "${result}" "${out}")

find_program(SQLITE3 sqlite3 REQUIRED)
execute_process(COMMAND "${SQLITE3}" "${WORK_DIR}/no-vers.db"
    "CREATE TABLE tbl_Data (CIM VARCHAR(400), DATUM CHAR(150), FOTO BLOB, AZ INTEGER PRIMARY KEY);
     INSERT INTO tbl_Data VALUES ('EGY', '', NULL, 1);"
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${WORK_DIR}/build")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" -DBUILD_TESTING=OFF
            "-DPOEM_DATABASE=${WORK_DIR}/no-vers.db"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE out)
if(result)
  message(FATAL_ERROR "configuring with a database as POEM_DATABASE failed:\n${out}")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} --build "${WORK_DIR}/build" --target zelmor_db
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
expect_failure("building with a collection without VERS"
  "no-vers.db: tbl_Data has no column VERS TEXT" "${result}" "${out}")
if(EXISTS "${WORK_DIR}/build/collection/Zelmor.db")
  message(FATAL_ERROR "the refused collection was copied for embedding")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
