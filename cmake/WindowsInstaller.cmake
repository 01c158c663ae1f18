# The Windows installer: an MSI made by wixl (Debian's msitools) from the
# same install tree as the zip, built by `cmake --build build-windows
# --target msi` into packages/ beside the zip. It installs for the current
# user without administrator rights into %LOCALAPPDATA%\Programs\Zelmor, puts
# "Zelmor összes költeménye" into the user's Start menu, starting in the
# user's profile folder, and replaces an older version of itself.
if(NOT WIN32)
  return()
endif()

# Never changes: it is how a newer MSI finds an installed older one.
set(MSI_UPGRADE_CODE 065bc96f-6d34-4713-bf24-3304a0d45799)

# Name, publisher and version as in the version block.
set(MSI_PRODUCT_NAME "Zelmor összes költeménye")
set(MSI_MANUFACTURER "${ZELMOR_COMPANY_NAME}")
set(MSI_URL "${ZELMOR_CONTACT_HOME}")
set(MSI_WINDOWS_MESSAGE "Zelmor összes költeménye needs Windows 10 or later.")
set(MSI_NEWER_MESSAGE "A newer version of Zelmor összes költeménye is already installed.")
set(MSI_ICON "${PROJECT_SOURCE_DIR}/resources/Zelmor.ico")
# The shortcut's component, and the file id make-msi.cmake gives Zelmor.exe.
string(UUID MSI_SHORTCUT_GUID NAMESPACE ${MSI_UPGRADE_CODE} NAME "Start menu shortcut" TYPE SHA1)
set(MSI_EXE_FILE_ID f_Zelmor_exe)
foreach(text PRODUCT_NAME MANUFACTURER URL WINDOWS_MESSAGE NEWER_MESSAGE)
  string(REPLACE "&" "&amp;" value "${MSI_${text}}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  string(REPLACE "\"" "&quot;" value "${value}")
  set(MSI_${text} "${value}")
endforeach()

set(msi ${CMAKE_BINARY_DIR}/msi)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-msi/Zelmor.wxs.in ${msi}/Zelmor.wxs @ONLY)
# Everything the MSI is made with, for make-msi.cmake; a test builds a
# second MSI from it with another version.
file(WRITE ${msi}/settings.cmake
  "set(MSI_TREE \"${msi}/tree\")\n"
  "set(MSI_PRODUCT_WXS \"${msi}/Zelmor.wxs\")\n"
  "set(MSI_UPGRADE_CODE \"${MSI_UPGRADE_CODE}\")\n"
  "set(MSI_ICON \"${MSI_ICON}\")\n"
  "set(MSI_EXE_FILE_ID \"${MSI_EXE_FILE_ID}\")\n"
  "set(MSI_VERSION \"${PROJECT_VERSION}\")\n"
  "set(MSI_SOURCE_DATE_EPOCH \"${ZELMOR_SOURCE_DATE_EPOCH}\")\n"
  "set(MSI_OUTPUT \"${CMAKE_BINARY_DIR}/packages/Zelmor-${PROJECT_VERSION}-windows-x86_64.msi\")\n")

add_custom_target(msi
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi}/tree
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${msi}/tree
  COMMAND ${CMAKE_COMMAND} -DMSI_SETTINGS=${msi}/settings.cmake
          -P ${CMAKE_CURRENT_LIST_DIR}/windows-msi/make-msi.cmake
  COMMENT "Making the MSI from the install tree"
  VERBATIM)
add_dependencies(msi Zelmor)
