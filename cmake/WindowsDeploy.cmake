# What a Windows user gets: one folder (zipped by make-zip.cmake) that starts from
# anywhere: Zelmor.exe, the Qt and MinGW runtime DLLs beside it, the window
# and style plugins, Qt's Hungarian strings for the message boxes, a qt.conf
# that makes the folder Qt's prefix, and the licences of all of it.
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

# The licences of what the folder carries, in licenses\ beside it: ours,
# Qt's (LGPL) with the libraries inside it, GCC's runtime (GPL with the
# runtime exception) and MinGW-w64's. Qt and the MinGW runtime for Windows
# come from the same Debian source packages as these Debian copyright files,
# which name every part and give the short licences in full; the long ones
# they refer to come from Debian's common licences.
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev
                OUTPUT_VARIABLE ZELMOR_QT_DEBIAN_VERSION COMMAND_ERROR_IS_FATAL ANY)
set(ZELMOR_SQLITE_VERSION "${SQLite3_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-licenses.txt.in
               ${CMAKE_BINARY_DIR}/deploy/licenses/README.txt @ONLY)
set(licence_files
    "${PROJECT_SOURCE_DIR}/LICENSE=Zelmor.txt"
    "/usr/share/doc/libqt6core6/copyright=Qt.txt"
    "/usr/share/doc/gcc-mingw-w64-base/copyright=GCC.txt"
    "/usr/share/doc/mingw-w64-common/copyright=MinGW-w64.txt"
    "/usr/share/common-licenses/LGPL-3=LGPL-3.txt"
    "/usr/share/common-licenses/GPL-3=GPL-3.txt")
install(FILES ${CMAKE_BINARY_DIR}/deploy/licenses/README.txt DESTINATION licenses)
foreach(pair ${licence_files})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "The licence text ${from} is missing")
  endif()
  install(FILES "${from}" DESTINATION licenses RENAME "${to}")
endforeach()

# The DLLs come with their debugging sections and full symbol tables (the
# compiler's libstdc++ alone is 23 MB so); the folder a user gets does
# without both. Windows finds exports in the export table, which stays.
# strip writes a time into each PE header it rewrites: the build's.
install(CODE "
  set(ENV{SOURCE_DATE_EPOCH} ${ZELMOR_SOURCE_DATE_EPOCH})
  file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
                             \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
  foreach(binary \${binaries})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all \"\${binary}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Cannot strip \${binary}\")
    endif()
  endforeach()")

# Signed after stripping (stripping would break a signature) and before
# packing, so that the folder, the zip and the MSI carry the same signed
# files; only when the release is set up to be signed (scripts/sign-windows
# says how). Every binary of the folder is signed, the compiler's runtime
# DLLs too: Windows asks the same of each.
set(ZELMOR_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/sign-windows")
# The signature's description is an ASCII field (see sign-windows): the name
# without its accents, and in English.
set(ZELMOR_SIGNATURE_NAME "Zelmor osszes koltemenye (Complete Poems of Zelmor)")
install(CODE "
  execute_process(COMMAND bash [==[${ZELMOR_SIGN_SCRIPT}]==] --check RESULT_VARIABLE unsigned)
  if(unsigned EQUAL 0)
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
                               \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
    list(SORT binaries)
    execute_process(COMMAND bash [==[${ZELMOR_SIGN_SCRIPT}]==] -n [==[${ZELMOR_SIGNATURE_NAME}]==]
                            -i [==[${ZELMOR_SUPPORT_LINK}]==] \${binaries}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Signing the binaries failed\")
    endif()
  elseif(NOT unsigned EQUAL 1)
    message(FATAL_ERROR \"Signing is set up wrongly (see above)\")
  endif()")

# The zip and the executable alone, into packages/ beside the MSI
# (`cmake --build build-windows --target zip`): the folder installed afresh
# into deploy/tree and packed by make-zip.cmake, the same bytes from any
# machine. Its files lie at the top of the zip: Windows' "Extract all" makes
# the folder, named after the zip, and a folder inside it would double it.
set(deploy_tree ${CMAKE_BINARY_DIR}/deploy/tree)
set(packages ${CMAKE_BINARY_DIR}/packages)
add_custom_target(zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${deploy_tree}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${deploy_tree}
  COMMAND ${CMAKE_COMMAND} -DZIP_TREE=${deploy_tree}
          -DZIP_OUTPUT=${packages}/Zelmor-${PROJECT_VERSION}-windows-x86_64.zip
          -DZIP_SOURCE_DATE_EPOCH=${ZELMOR_SOURCE_DATE_EPOCH}
          -P ${CMAKE_CURRENT_LIST_DIR}/make-zip.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${deploy_tree}/Zelmor.exe ${packages}/Zelmor.exe
  COMMENT "Making the zip from the install tree"
  VERBATIM)
add_dependencies(zip Zelmor)
