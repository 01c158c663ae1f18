# Read by CPack before it packs (CPACK_PROJECT_CONFIG_FILE): the package's
# time stamps are the build's own, not the clock's.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ZELMOR_SOURCE_DATE_EPOCH}")
