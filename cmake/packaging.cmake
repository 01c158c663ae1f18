# Settings for CPack, which packs what the install rules install; the
# top-level CMakeLists.txt includes CPack itself right after this file.
# Linux: one Debian package (`cmake --build build --target package`).

set(ZELMOR_PACKAGE_NAME "zelmor" CACHE STRING "Name of the package")
set(ZELMOR_PACKAGE_VERSION "${PROJECT_VERSION}" CACHE STRING "Version of the package")
set(ZELMOR_PACKAGE_MAINTAINER "" CACHE STRING
    "Maintainer of the package, as: Name <e-mail address> (empty: the maker, ZELMOR_MAKER, at ZELMOR_CONTACT_EMAIL)")
if(ZELMOR_PACKAGE_MAINTAINER STREQUAL "")
  set(ZELMOR_PACKAGE_MAINTAINER "${ZELMOR_MAKER} <${ZELMOR_CONTACT_EMAIL}>")
endif()

set(CPACK_PACKAGE_NAME "${ZELMOR_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${ZELMOR_PACKAGE_VERSION}")
set(CPACK_PACKAGE_VENDOR "${ZELMOR_MAKER}")
set(CPACK_PACKAGE_CONTACT "${ZELMOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of the complete poems of Zelmor")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ZELMOR_CONTACT_HOME}")
# Packages are made in build/packages, apart from the build's own files.
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
# The build keeps its debugging symbols; a package does not need them.
set(CPACK_STRIP_FILES ON)
# Packages are the same bytes from any machine: CPack dates every archive
# member SOURCE_DATE_EPOCH (cmake/Reproducible.cmake), which it reads from
# its environment, set here by a config file of the project's own whoever
# starts CPack; the folders it makes get fixed permissions.
set(CPACK_ZELMOR_SOURCE_DATE_EPOCH "${ZELMOR_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-environment.cmake")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

if(NOT WIN32)
  include(GNUInstallDirs)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Depends: whatever the executable links, as dpkg-shlibdeps finds it, and
  # Qt's platform plugins, which Qt loads at run time where dpkg-shlibdeps
  # cannot see them (Qt's own package only recommends them): without them
  # no window opens.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
  # Tahoma is the face the layout was drawn for, DejaVu Sans Condensed its
  # stand-in for bold and where Tahoma is missing, Qt's translations give the
  # exit question its Hungarian buttons; without any of them the reader
  # still works (the system sans narrowed to fit, English Yes and No), so
  # they are recommended. So is Qt's Wayland platform plugin: a session
  # with a Wayland compositor and no X server shows no window without it.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-dejavu-extra, qt6-translations-l10n, qt6-wayland")
  # The extended description; CPack puts the summary above it as synopsis.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A read-only desktop reader with a Hungarian user interface for one
collection, the complete poems of Zelmor: the list of poems, a phrase
search over titles, date notes and texts, and a viewer that steps through
the list. The collection travels inside the program; while it runs, a copy,
Zelmor.db, lies in the working directory (the home directory when started
from the menu) and is deleted when the user ends the program.")

  # What Debian alone wants goes in only when the package is made: its
  # copyright file, its changelog, the manual page compressed, and no
  # .comment section (the compiler's version, which says nothing to a user
  # and differs between builders). A generic `cmake --install` leaves them
  # out, for a distribution brings its own; the files go in a component
  # that `cmake --install` skips and CPack installs after everything else.
  set(doc ${CMAKE_INSTALL_DATADIR}/doc/${ZELMOR_PACKAGE_NAME})
  # Debian's copyright file names the holder after the year.
  set(ZELMOR_COPYRIGHT_HOLDER "${ZELMOR_MAKER}")
  execute_process(COMMAND date -u -R -d "${ZELMOR_RELEASE_DATE} 12:00:00 UTC"
                  OUTPUT_VARIABLE ZELMOR_RELEASE_DATE_RFC2822
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(debian ${CMAKE_BINARY_DIR}/debian)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${debian}/copyright @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${debian}/changelog @ONLY)
  # gzip -n: no name or time stamp in the header.
  execute_process(COMMAND gzip -9 -n -f -k ${debian}/changelog COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${doc}
          COMPONENT debian EXCLUDE_FROM_ALL)
  # A hardened build's one false alarm of lintian (the file says why); an
  # unhardened one gets none, so that lintian tells it as it is.
  if(ZELMOR_HARDENING)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides.in
                   ${debian}/lintian-overrides/${ZELMOR_PACKAGE_NAME} @ONLY)
    install(FILES ${debian}/lintian-overrides/${ZELMOR_PACKAGE_NAME}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            COMPONENT debian EXCLUDE_FROM_ALL)
  endif()
  find_program(ZELMOR_GZIP gzip REQUIRED)
  install(CODE "set(ZELMOR_GZIP [==[${ZELMOR_GZIP}]==])
                set(ZELMOR_OBJCOPY [==[${CMAKE_OBJCOPY}]==])
                set(ZELMOR_MAN_PAGE [==[${CMAKE_INSTALL_MANDIR}/man1/Zelmor.1]==])
                set(ZELMOR_PROGRAM [==[${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:Zelmor>]==])"
          COMPONENT debian EXCLUDE_FROM_ALL)
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/debian/finish-tree.cmake
          COMPONENT debian EXCLUDE_FROM_ALL)
  # The files whose packages' versions the build information lists
  # (debian/build-info.cmake): the toolchain's programs and libraries, Qt's
  # and SQLite's libraries, headers and tools.
  set(build_files ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} ${CMAKE_LINKER} ${CMAKE_AR}
                  ${CMAKE_STRIP} ${CMAKE_OBJCOPY} ${CMAKE_COMMAND} ${ZELMOR_GZIP})
  foreach(part libc.so libstdc++.so libgcc_s.so Scrt1.o)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${part}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_ABSOLUTE "${path}")
      list(APPEND build_files ${path})
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=cc1plus
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND build_files ${path})
  foreach(target Qt6::Core Qt6::Gui Qt6::Widgets Qt6::moc Qt6::rcc)
    get_target_property(path ${target} LOCATION)
    list(APPEND build_files ${path})
  endforeach()
  list(APPEND build_files ${Qt6_DIR}/Qt6Config.cmake ${SQLite3_LIBRARY} ${SQLite3_INCLUDE_DIR}/sqlite3.h)
  find_program(ZELMOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(ZELMOR_DPKG_SHLIBDEPS)
    list(APPEND build_files ${ZELMOR_DPKG_SHLIBDEPS})
  endif()
  set(CPACK_ZELMOR_BUILD_FILES ${build_files})
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/build-info.cmake)

  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
      "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
endif()
