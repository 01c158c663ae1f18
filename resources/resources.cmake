# The executable's own resources beyond the pictures that src/ui compiles in.
#
# Windows: resources/Zelmor.rc (icon MAINICON, the manifest, the version
# block with the maker's entries from the cache and the version of the
# project) becomes ZELMOR_WIN32_RESOURCES, which src/ adds to the
# executable. The collection as RCDATA RESOURCE_1 (ZelmorImage.rc.in) is made
# by src/platform, which hands it to every program that links it.
# Elsewhere: a .desktop entry, the icon in the hicolor theme, an AppStream
# entry for software centres and the manual page, installed beside the
# executable by `cmake --install` (and so into the Debian package,
# cmake/packaging.cmake).

if(WIN32)
  # In an .rc string a double quote is written twice.
  foreach(pair "COMPANY_NAME;MAKER" "LEGAL_COPYRIGHT;COPYRIGHT_TEXT" "LEGAL_TRADEMARKS;LEGAL_TRADEMARKS")
    list(GET pair 0 entry)
    list(GET pair 1 setting)
    string(REPLACE "\"" "\"\"" ZELMOR_RC_${entry} "${ZELMOR_${setting}}")
  endforeach()
  set(ZELMOR_RC_ICON "${CMAKE_CURRENT_LIST_DIR}/Zelmor.ico")
  set(ZELMOR_RC_MANIFEST "${CMAKE_BINARY_DIR}/Zelmor.manifest")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Zelmor.manifest.in ${ZELMOR_RC_MANIFEST} @ONLY)
  # An .rc version is four numbers; missing parts are 0.
  set(ZELMOR_RC_VERSION_COMMAS "")
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
      set(number 0)
    endif()
    list(APPEND ZELMOR_RC_VERSION_COMMAS ${number})
  endforeach()
  string(REPLACE ";" "," ZELMOR_RC_VERSION_COMMAS "${ZELMOR_RC_VERSION_COMMAS}")
  foreach(path ICON MANIFEST)
    file(TO_NATIVE_PATH "${ZELMOR_RC_${path}}" native)
    string(REPLACE "\\" "\\\\" ZELMOR_RC_${path} "${native}")
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Zelmor.rc.in ${CMAKE_BINARY_DIR}/Zelmor.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/Zelmor.rc PROPERTIES
      OBJECT_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/Zelmor.ico;${ZELMOR_RC_MANIFEST}")
  set(ZELMOR_WIN32_RESOURCES ${CMAKE_BINARY_DIR}/Zelmor.rc)
else()
  include(GNUInstallDirs)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/zelmor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icon/zelmor-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zelmor.png)
  endforeach()

  zelmor_example_setting(ZELMOR_APPSTREAM_ID "org.example.zelmor"
      "AppStream component id (the maker's reverse domain name)" "the AppStream entry's id and file name")
  # Empty: the entry names no screenshots, rather than addresses where none
  # are published.
  set(ZELMOR_SCREENSHOTS_URL "" CACHE STRING
      "Web folder where docs/list.png and docs/viewer.png are published (empty: none)")
  # Settings go into XML text, so its three special characters are escaped.
  foreach(pair "ID;APPSTREAM_ID" "HOME;CONTACT_HOME" "HELP;SUPPORT_LINK" "DEVELOPER;MAKER"
               "SCREENSHOTS;SCREENSHOTS_URL" "RELEASE_NOTE;RELEASE_NOTE")
    list(GET pair 0 key)
    list(GET pair 1 setting)
    string(REPLACE "&" "&amp;" value "${ZELMOR_${setting}}")
    string(REPLACE "<" "&lt;" value "${value}")
    string(REPLACE ">" "&gt;" value "${value}")
    set(ZELMOR_MI_${key} "${value}")
  endforeach()
  set(ZELMOR_MI_SCREENSHOTS_BLOCK "")
  if(NOT ZELMOR_MI_SCREENSHOTS STREQUAL "")
    string(CONCAT ZELMOR_MI_SCREENSHOTS_BLOCK
        "  <screenshots>\n"
        "    <screenshot type=\"default\">\n"
        "      <image>${ZELMOR_MI_SCREENSHOTS}/list.png</image>\n"
        "      <caption>The poem list after a search</caption>\n"
        "      <caption xml:lang=\"hu\">A versek listája egy keresés után</caption>\n"
        "    </screenshot>\n"
        "    <screenshot>\n"
        "      <image>${ZELMOR_MI_SCREENSHOTS}/viewer.png</image>\n"
        "      <caption>One poem in the viewer</caption>\n"
        "      <caption xml:lang=\"hu\">Egy vers a megjelenítőben</caption>\n"
        "    </screenshot>\n"
        "  </screenshots>\n")
  endif()
  set(ZELMOR_METAINFO ${CMAKE_BINARY_DIR}/${ZELMOR_APPSTREAM_ID}.metainfo.xml)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zelmor.metainfo.xml.in ${ZELMOR_METAINFO} @ONLY)
  install(FILES ${ZELMOR_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  # The manual page, uncompressed: a distribution compresses it its own
  # way (the Debian package, cmake/packaging.cmake, with gzip -n).
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Zelmor.1.in ${CMAKE_BINARY_DIR}/Zelmor.1 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/Zelmor.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
