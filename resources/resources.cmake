# The executable's own resources beyond the pictures that src/ui compiles in.
#
# Windows: resources/Zelmor.rc (icon MAINICON, the collection as RCDATA
# RESOURCE_1, the manifest, the version block with the maker's entries from
# the cache) becomes ZELMOR_WIN32_RESOURCES, which src/ adds to the
# executable.
# Elsewhere: a .desktop entry and the icon in the hicolor theme, installed
# beside the executable by `cmake --install`.

if(WIN32)
  # In an .rc string a double quote is written twice.
  foreach(entry COMPANY_NAME LEGAL_COPYRIGHT LEGAL_TRADEMARKS)
    string(REPLACE "\"" "\"\"" ZELMOR_RC_${entry} "${ZELMOR_${entry}}")
  endforeach()
  set(ZELMOR_RC_ICON "${CMAKE_CURRENT_LIST_DIR}/Zelmor.ico")
  set(ZELMOR_RC_MANIFEST "${CMAKE_CURRENT_LIST_DIR}/Zelmor.manifest")
  set(ZELMOR_RC_DATABASE "${ZELMOR_DB_FILE}")
  foreach(path ICON MANIFEST DATABASE)
    file(TO_NATIVE_PATH "${ZELMOR_RC_${path}}" native)
    string(REPLACE "\\" "\\\\" ZELMOR_RC_${path} "${native}")
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/Zelmor.rc.in ${CMAKE_BINARY_DIR}/Zelmor.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/Zelmor.rc PROPERTIES
      OBJECT_DEPENDS "${ZELMOR_DB_FILE};${CMAKE_CURRENT_LIST_DIR}/Zelmor.ico;${CMAKE_CURRENT_LIST_DIR}/Zelmor.manifest")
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
endif()
