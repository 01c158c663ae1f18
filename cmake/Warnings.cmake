# GCC's (and MinGW-w64's) warnings for the project's own C and C++ code:
# every target defined in this tree. Qt and SQLite are imported targets, so
# their headers are system headers and stay quiet; nothing of theirs is
# compiled here. The assembler sources (the embedded image) are left alone.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(
      "$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-Wpedantic>"
      "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<BOOL:${ZELMOR_WARNINGS_AS_ERRORS}>>:-Werror>")
endif()
