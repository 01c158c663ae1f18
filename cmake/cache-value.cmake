# Prints one setting of a configured build on standard output (cmake -P),
# for the scripts, which ask CMake rather than read its cache file:
#
#   cmake -DBUILD=build-windows -DNAME=ZELMOR_MAKER -P cache-value.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT EXISTS "${BUILD}/CMakeCache.txt")
  message(FATAL_ERROR "${BUILD} is no configured build")
endif()
# load_cache leaves a setting with an empty value undefined, so whether the
# build has the setting at all is asked of the cache's entry.
file(STRINGS "${BUILD}/CMakeCache.txt" entry REGEX "^${NAME}:[A-Z]+=")
if(NOT entry)
  message(FATAL_ERROR "The build ${BUILD} has no setting ${NAME}")
endif()
load_cache("${BUILD}" READ_WITH_PREFIX cached_ "${NAME}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${cached_${NAME}}")
