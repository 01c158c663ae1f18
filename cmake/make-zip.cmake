# Packs a folder into a zip that is the same bytes wherever it is made
# (cmake -P): its files in byte order, each dated ZIP_SOURCE_DATE_EPOCH in
# UTC (a zip's DOS time is the packer's local time), fixed permissions, no
# owner, no directory entries.
#
#   cmake -DZIP_TREE=dir -DZIP_OUTPUT=out.zip -DZIP_SOURCE_DATE_EPOCH=<seconds>
#         -P make-zip.cmake
cmake_minimum_required(VERSION 3.22)

foreach(setting ZIP_TREE ZIP_OUTPUT)
  if(NOT ${setting})
    message(FATAL_ERROR "${setting} is not given")
  endif()
endforeach()
if(NOT ZIP_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "ZIP_SOURCE_DATE_EPOCH is no count of seconds: '${ZIP_SOURCE_DATE_EPOCH}'")
endif()
find_program(ZIP zip)
find_program(TOUCH touch)
if(NOT ZIP OR NOT TOUCH)
  message(FATAL_ERROR "zip and touch are needed (Debian: zip, coreutils)")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ZIP_TREE}" "${ZIP_TREE}/*")
if(NOT files)
  message(FATAL_ERROR "Nothing to pack in ${ZIP_TREE}")
endif()
list(SORT files COMPARE STRING)
set(list "")
foreach(path ${files})
  set(file "${ZIP_TREE}/${path}")
  if(path MATCHES "[.](exe|dll)$")
    file(CHMOD "${file}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${file}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  execute_process(COMMAND "${TOUCH}" -h -d "@${ZIP_SOURCE_DATE_EPOCH}" "${file}"
                  COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND list "${path}\n")
endforeach()

get_filename_component(output "${ZIP_OUTPUT}" ABSOLUTE)
get_filename_component(output_dir "${output}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(WRITE "${output}.list" "${list}")
file(REMOVE "${output}" "${output}.tmp")
# -X: no owner and no extra times; -D: no directory entries; -@: the names,
# in this order, from the list.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C
                        "${ZIP}" -q -X -D -9 "${output}.tmp" -@
                WORKING_DIRECTORY "${ZIP_TREE}" INPUT_FILE "${output}.list"
                RESULT_VARIABLE failed)
file(REMOVE "${output}.list")
if(failed)
  message(FATAL_ERROR "zip failed on ${ZIP_TREE}")
endif()
file(RENAME "${output}.tmp" "${output}")
list(LENGTH files count)
file(SIZE "${output}" size)
message("${output}: ${count} files, ${size} bytes")
