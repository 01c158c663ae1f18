# A release is rebuilt bit for bit from its source: whoever builds it, in
# whatever folder, time zone, locale or umask, on whatever day.
#
# ZELMOR_SOURCE_DATE_EPOCH is the one time stamp the build writes anywhere
# (resource times, the PE header, package and archive entries): the
# SOURCE_DATE_EPOCH of the environment when an outer builder sets one, else
# the time of the last commit, else the one `git archive` wrote into
# .source-date-epoch, else noon UTC of the release day. It is read when the
# build is configured; scripts/build configures each time it runs.

function(zelmor_source_date_epoch out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(from "the environment")
  else()
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
      execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE failed ERROR_QUIET)
      set(from "the last commit")
      if(failed)
        set(epoch "")
      endif()
    endif()
    # In a checkout it holds git's placeholder; `git archive` replaces it
    # with the commit's time (export-subst in .gitattributes).
    if(epoch STREQUAL "" AND EXISTS "${PROJECT_SOURCE_DIR}/.source-date-epoch")
      file(STRINGS "${PROJECT_SOURCE_DIR}/.source-date-epoch" epoch LIMIT_COUNT 1)
      set(from ".source-date-epoch")
      if(NOT epoch MATCHES "^[0-9]+$")
        set(epoch "")
      endif()
    endif()
    if(epoch STREQUAL "")
      execute_process(COMMAND date -u -d "${ZELMOR_RELEASE_DATE} 12:00:00 UTC" +%s
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                      COMMAND_ERROR_IS_FATAL ANY)
      set(from "the release day")
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH from ${from} is no count of seconds: '${epoch}'")
  endif()
  message(STATUS "Time stamp of the build: ${epoch} (from ${from})")
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
zelmor_source_date_epoch(ZELMOR_SOURCE_DATE_EPOCH)

# The tools that write a time stamp and read SOURCE_DATE_EPOCH for it (rcc,
# MinGW's ld and strip) are started with it through this launcher, a
# command line as the RULE_LAUNCH_* properties take it.
set(ZELMOR_EPOCH_LAUNCHER "\"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${ZELMOR_SOURCE_DATE_EPOCH}")

# No folder of the build machine in any binary (debug info, __FILE__,
# assembler line info): the source folder becomes ".", the build folder
# "build". GCC takes the last map that matches, so the build folder, which
# may lie inside the source folder, comes second.
if(CMAKE_C_COMPILER_ID STREQUAL "GNU" OR CMAKE_C_COMPILER_ID MATCHES "Clang")
  add_compile_options(
      "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
      "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
  # Nor the folders of Qt and SQLite for Windows (their headers' paths in
  # the debug information), which lie wherever ZELMOR_WINDOWS_CACHE says:
  # each becomes its own name ("qt-<version>"), which says what was used.
  foreach(prefix IN LISTS ZELMOR_WINDOWS_PREFIXES)
    get_filename_component(name "${prefix}" NAME)
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${prefix}=${name}>")
  endforeach()
endif()

# Folders made by `cmake --install` (and so in the packages) get these
# permissions whatever the umask; files get theirs from the install rules.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
