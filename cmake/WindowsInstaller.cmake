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

# Name, publisher and version as in the version block. The installer speaks
# Hungarian, as the program does; its refusals say it in English too, for a
# Windows that cannot show the Hungarian letters. wixl writes no letter
# outside Windows-1252 (it stops on ő and ű), so none is used.
set(MSI_PRODUCT_NAME "Zelmor összes költeménye")
set(MSI_MANUFACTURER "${ZELMOR_MAKER}")
set(MSI_URL "${ZELMOR_SUPPORT_LINK}")
set(MSI_WINDOWS_MESSAGE
    "A Zelmor összes költeménye telepítéséhez Windows 10 vagy újabb szükséges. (Zelmor összes költeménye needs Windows 10 or later.)")
set(MSI_NEWER_MESSAGE
    "A Zelmor összes költeménye egy újabb változata már telepítve van. (A newer version of Zelmor összes költeménye is already installed.)")
set(MSI_ICON "${PROJECT_SOURCE_DIR}/resources/Zelmor.ico")
# The user's own key, where every component keeps its key path.
set(MSI_REGISTRY_KEY "Software\\${ZELMOR_MAKER}\\Zelmor")
# Zelmor.exe's component, written here (with the shortcut) rather than by
# make-msi.cmake, under the ids and GUID make-msi.cmake would give it.
set(MSI_EXE_FILE_ID f_Zelmor_exe)
set(MSI_EXE_COMPONENT_ID c_Zelmor_exe)
string(UUID MSI_EXE_GUID NAMESPACE ${MSI_UPGRADE_CODE} NAME "file:Zelmor.exe" TYPE SHA1)
string(UUID MSI_PROGRAMS_GUID NAMESPACE ${MSI_UPGRADE_CODE} NAME "folder:Programs" TYPE SHA1)
set(msi ${CMAKE_BINARY_DIR}/msi)
# Everything the MSI is made with, for make-msi.cmake, as the texts are (in
# bracket arguments, which need no escapes); a test builds a second MSI from
# it with another version.
set(settings "")
foreach(setting PRODUCT_NAME MANUFACTURER URL WINDOWS_MESSAGE NEWER_MESSAGE REGISTRY_KEY
                UPGRADE_CODE ICON EXE_FILE_ID EXE_COMPONENT_ID)
  string(APPEND settings "set(MSI_${setting} [==[${MSI_${setting}}]==])\n")
endforeach()
file(WRITE ${msi}/settings.cmake
  "${settings}"
  "set(MSI_TREE [==[${msi}/tree]==])\n"
  "set(MSI_PRODUCT_WXS [==[${msi}/Zelmor.wxs]==])\n"
  "set(MSI_SIGN_SCRIPT [==[${PROJECT_SOURCE_DIR}/scripts/sign-windows]==])\n"
  "set(MSI_VERSION [==[${PROJECT_VERSION}]==])\n"
  "set(MSI_SOURCE_DATE_EPOCH [==[${ZELMOR_SOURCE_DATE_EPOCH}]==])\n"
  "set(MSI_OUTPUT [==[${CMAKE_BINARY_DIR}/packages/Zelmor-${PROJECT_VERSION}-windows-x86_64.msi]==])\n")

# The texts go into XML attributes.
foreach(text PRODUCT_NAME MANUFACTURER URL WINDOWS_MESSAGE NEWER_MESSAGE REGISTRY_KEY)
  string(REPLACE "&" "&amp;" value "${MSI_${text}}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  string(REPLACE "\"" "&quot;" value "${value}")
  set(MSI_${text} "${value}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-msi/Zelmor.wxs.in ${msi}/Zelmor.wxs @ONLY)

add_custom_target(msi
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi}/tree
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${msi}/tree
  COMMAND ${CMAKE_COMMAND} -DMSI_SETTINGS=${msi}/settings.cmake
          -P ${CMAKE_CURRENT_LIST_DIR}/windows-msi/make-msi.cmake
  COMMENT "Making the MSI from the install tree"
  VERBATIM)
add_dependencies(msi Zelmor)
