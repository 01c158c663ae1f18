# The protections a distribution's build gives a program (what Debian's
# dpkg-buildflags sets with hardening=+all), as this project's own settings,
# so that the upstream package is built as a distribution would build it,
# on any machine, without asking dpkg. The release preset turns them on;
# a distribution that brings its own flags may leave them off.
#
# Not for Windows: MinGW-w64's stack protector and fortified functions need
# its libssp at run time, and a PE executable has no RELRO or bind-now.
option(ZELMOR_HARDENING
       "Build with the stack protector, fortified functions, PIE and full RELRO" OFF)

if(ZELMOR_HARDENING AND NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(
      # -fcf-protection puts the end-branch instructions in; the program
      # gets no IBT or shadow-stack mark on Debian 12 all the same, whose C
      # start-up files carry none.
      "$<$<COMPILE_LANGUAGE:C,CXX>:-fstack-protector-strong;-fstack-clash-protection;-fcf-protection>"
      "$<$<COMPILE_LANGUAGE:C,CXX>:-Wformat;-Werror=format-security>"
      # glibc's fortified functions need the optimiser (at -O0 it warns and
      # checks nothing); a toolchain that sets its own level is overruled.
      "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
  add_link_options("LINKER:-z,relro" "LINKER:-z,now")
endif()
