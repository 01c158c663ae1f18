# What a Windows user gets: one folder (zipped by CPack) that starts from
# anywhere: Zelmor.exe, the Qt and MinGW runtime DLLs beside it, the window
# and style plugins, Qt's Hungarian strings for the message boxes, and a
# qt.conf that makes the folder Qt's prefix.
if(NOT WIN32)
  return()
endif()

install(TARGETS Zelmor RUNTIME DESTINATION .)

# Qt's libraries and the plugins the program needs; the PNG and BMP readers
# are built into Qt itself.
foreach(library Core Gui Widgets)
  install(FILES $<TARGET_FILE:Qt6::${library}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION plugins/styles)

# The compiler's runtime, which Qt and the program link dynamically.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Without the file the compiler echoes the bare name.
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "The MinGW runtime ${runtime} was not found")
  endif()
  install(FILES ${runtime_path} DESTINATION .)
endforeach()

# The Yes and No of the exit question in the user's language.
file(GLOB qtbase_translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_*.qm)
if(NOT qtbase_translations)
  message(FATAL_ERROR "Qt's translations are missing from ${QT6_INSTALL_PREFIX}")
endif()
install(FILES ${qtbase_translations} DESTINATION translations)

# Not beside the build's own Zelmor.exe, which finds Qt where it was built.
file(WRITE ${CMAKE_BINARY_DIR}/deploy/qt.conf "[Paths]\nPrefix = .\n")
install(FILES ${CMAKE_BINARY_DIR}/deploy/qt.conf DESTINATION .)

# The runtime DLLs come with their debugging sections (the compiler's
# libstdc++ alone is 23 MB so); the folder a user gets does without them.
install(CODE "
  file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
                             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
  foreach(binary \${binaries})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"\${binary}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Cannot strip \${binary}\")
    endif()
  endforeach()")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "Zelmor-${PROJECT_VERSION}-windows-x86_64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
