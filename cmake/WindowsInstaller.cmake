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
# As Windows Installer writes a GUID, and as the Upgrade table holds it.
string(TOUPPER "${MSI_UPGRADE_CODE}" MSI_UPGRADE_CODE_UPPER)

# Name, publisher and version as in the version block. The installer speaks
# Hungarian, as the program does; its refusals say it in English too, for a
# Windows that cannot show the Hungarian letters. Its strings are in code
# page 1250 (make-msi.cmake), which writes every Hungarian letter; a text
# it cannot write stops the configuration here, below.
set(MSI_PRODUCT_NAME "Zelmor összes költeménye")
set(MSI_MANUFACTURER "${ZELMOR_MAKER}")
set(MSI_URL "${ZELMOR_SUPPORT_LINK}")
set(MSI_WINDOWS_MESSAGE
    "A Zelmor összes költeménye telepítéséhez Windows 10 vagy újabb szükséges. (Zelmor összes költeménye needs Windows 10 or later.)")
set(MSI_COMMENTS
    "A Zelmor összes költeménye telepítője: a felhasználónak telepít, rendszergazdai jog nélkül. (The installer of Zelmor összes költeménye: installs for the current user, no administrator rights needed.)")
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
set(MSI_SIGNATURE_NAME "${ZELMOR_SIGNATURE_NAME}")
foreach(setting PRODUCT_NAME MANUFACTURER URL WINDOWS_MESSAGE NEWER_MESSAGE REGISTRY_KEY
                UPGRADE_CODE ICON EXE_FILE_ID EXE_COMPONENT_ID SIGNATURE_NAME)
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

# Every text of the tables in code page 1250: what a maker sets (the name,
# the support address) is checked before anything is built.
find_program(ICONV iconv)
if(NOT ICONV)
  message(FATAL_ERROR "iconv is needed (Debian: libc-bin)")
endif()
foreach(text PRODUCT_NAME MANUFACTURER URL WINDOWS_MESSAGE NEWER_MESSAGE REGISTRY_KEY COMMENTS)
  file(WRITE ${msi}/text.utf8 "${MSI_${text}}")
  execute_process(COMMAND ${ICONV} -f UTF-8 -t CP1250 ${msi}/text.utf8
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE ${msi}/text.utf8)
  if(failed)
    set(setting "")
    if(text STREQUAL "MANUFACTURER" OR text STREQUAL "REGISTRY_KEY")
      set(setting " (ZELMOR_MAKER)")
    elseif(text STREQUAL "URL")
      set(setting " (ZELMOR_SUPPORT_URL, or ZELMOR_CONTACT_HOME)")
    endif()
    message(FATAL_ERROR "The MSI cannot carry \"${MSI_${text}}\"${setting}: "
            "its texts are in code page 1250 (Central European), which has not every "
            "letter of it. Write the name with letters of that code page.")
  endif()
endforeach()

# The texts go into XML attributes.
foreach(text PRODUCT_NAME MANUFACTURER URL WINDOWS_MESSAGE NEWER_MESSAGE REGISTRY_KEY COMMENTS)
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
