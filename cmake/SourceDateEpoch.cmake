# zelmor_source_date_epoch(OUT [FROM_OUT]): the one time stamp of the build,
# for every tree a build may start from:
#   1. SOURCE_DATE_EPOCH of the environment, when an outer builder sets one
#      (set but empty counts as not set);
#   2. the time of the last commit, in a git checkout with git at hand;
#   3. the time `git archive` wrote into .source-date-epoch (in a checkout
#      the file holds git's placeholder, which is no number);
#   4. noon UTC of the release day (ZELMOR_RELEASE_DATE): a checkout copied
#      without its history, or one where git is missing.
# PROJECT_SOURCE_DIR names the tree. A value that is there but no count of
# seconds stops the build rather than dating it wrongly.
function(zelmor_source_date_epoch out)
  set(epoch "")
  set(from "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(from "the environment")
  endif()
  # .git is a folder in a clone, a file in a worktree.
  if("${epoch}" STREQUAL "" AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed AND NOT "${commit_time}" STREQUAL "")
        set(epoch "${commit_time}")
        set(from "the last commit")
      endif()
    endif()
  endif()
  if("${epoch}" STREQUAL "" AND EXISTS "${PROJECT_SOURCE_DIR}/.source-date-epoch")
    file(STRINGS "${PROJECT_SOURCE_DIR}/.source-date-epoch" archived LIMIT_COUNT 1)
    if("${archived}" MATCHES "^[0-9]+$")
      set(epoch "${archived}")
      set(from ".source-date-epoch")
    elseif(NOT "${archived}" MATCHES "^\\$Format:")
      message(FATAL_ERROR ".source-date-epoch holds no count of seconds: '${archived}'")
    endif()
  endif()
  if("${epoch}" STREQUAL "")
    if(NOT "${ZELMOR_RELEASE_DATE}" MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
      message(FATAL_ERROR "ZELMOR_RELEASE_DATE is no date (YYYY-MM-DD): '${ZELMOR_RELEASE_DATE}'")
    endif()
    execute_process(COMMAND date -u -d "${ZELMOR_RELEASE_DATE} 12:00:00 UTC" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(from "the release day")
  endif()
  if(NOT "${epoch}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH from ${from} is no count of seconds: '${epoch}'")
  endif()
  set(${out} "${epoch}" PARENT_SCOPE)
  if(ARGC GREATER 1)
    set(${ARGV1} "${from}" PARENT_SCOPE)
  endif()
endfunction()
