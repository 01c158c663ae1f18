# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads,
# which std::thread and Qt need). Programs built for the target run under
# Wine, so CTest can run the tests here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELMOR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${ZELMOR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELMOR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${ZELMOR_MINGW_TRIPLET}-windres)
set(CMAKE_AR           /usr/bin/${ZELMOR_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       /usr/bin/${ZELMOR_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and from the prefixes
# named in ZELMOR_WINDOWS_PREFIXES (Qt and SQLite built for Windows); build
# tools come from the host.
set(ZELMOR_WINDOWS_PREFIXES "" CACHE STRING
    "Install prefixes of the Windows builds of Qt and SQLite")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZELMOR_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${ZELMOR_MINGW_TRIPLET} ${ZELMOR_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_program(ZELMOR_WINE NAMES wine wine64)
if(ZELMOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELMOR_WINE})
endif()
