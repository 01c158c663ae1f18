# A release is rebuilt bit for bit from its source: whoever builds it, in
# whatever folder, time zone, locale or umask, on whatever day.
#
# ZELMOR_SOURCE_DATE_EPOCH is the one time stamp the build writes anywhere
# (resource times, the PE header, package and archive entries): the
# SOURCE_DATE_EPOCH of the environment when an outer builder sets one, else
# the time of the last commit, else the one `git archive` wrote into
# .source-date-epoch, else noon UTC of the release day (SourceDateEpoch.cmake).
# It is read when the build is configured; scripts/build configures each
# time it runs.

include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
zelmor_source_date_epoch(ZELMOR_SOURCE_DATE_EPOCH epoch_from)
message(STATUS "Time stamp of the build: ${ZELMOR_SOURCE_DATE_EPOCH} (from ${epoch_from})")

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
