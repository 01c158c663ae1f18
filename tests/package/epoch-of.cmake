# cmake -DTREE=DIR -DRELEASE_DATE=YYYY-MM-DD [-DCMAKE_DISABLE_FIND_PACKAGE_Git=ON]
#       -P epoch-of.cmake: prints "SECONDS FROM" as the build would take its
# time stamp in the source tree DIR.
set(PROJECT_SOURCE_DIR "${TREE}")
set(ZELMOR_RELEASE_DATE "${RELEASE_DATE}")
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SourceDateEpoch.cmake)
zelmor_source_date_epoch(epoch from)
message("${epoch} ${from}")
