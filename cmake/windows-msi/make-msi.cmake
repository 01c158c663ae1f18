# Builds the MSI from an install tree (cmake -P): writes the tree's files as
# WiX components, runs wixl on them and the product's fixed part, and checks
# the tables of the result. Everything comes from MSI_SETTINGS (written by
# cmake/WindowsInstaller.cmake); MSI_VERSION, MSI_OUTPUT and MSI_TREE given
# on the command line win over it. When the release is set up to be signed
# (scripts/sign-windows), the MSI is signed last.
#
#   cmake -DMSI_SETTINGS=build-windows/msi/settings.cmake
#         [-DMSI_VERSION=1.0.1 -DMSI_OUTPUT=other.msi -DMSI_TREE=dir] -P make-msi.cmake
cmake_minimum_required(VERSION 3.22)

foreach(override MSI_VERSION MSI_OUTPUT MSI_TREE)
  if(DEFINED ${override})
    set(given_${override} "${${override}}")
  endif()
endforeach()
include(${MSI_SETTINGS})
foreach(override MSI_VERSION MSI_OUTPUT MSI_TREE)
  if(DEFINED given_${override})
    set(${override} "${given_${override}}")
  endif()
endforeach()

# Windows Installer's version: three numbers up to 255.255.65535, a fourth
# that it keeps but does not compare.
if(NOT MSI_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)(\\.[0-9]+)?$"
   OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
  message(FATAL_ERROR "${MSI_VERSION} is no version an MSI can carry (at most 255.255.65535)")
endif()

find_program(WIXL wixl)
find_program(MSIINFO msiinfo)
find_program(MSIBUILD msibuild)
if(NOT WIXL OR NOT MSIINFO OR NOT MSIBUILD)
  message(FATAL_ERROR "wixl, msiinfo and msibuild are needed (Debian: wixl, msitools)")
endif()
if(NOT EXISTS "${MSI_TREE}/Zelmor.exe")
  message(FATAL_ERROR "No Zelmor.exe in the install tree ${MSI_TREE}")
endif()

# One component per file, its GUID made from the file's place, so that the
# same file keeps its component from version to version, and one per folder,
# which removes the folder. Ids are the paths made into identifiers:
# Zelmor.exe is f_Zelmor_exe (whose component the product's fixed part
# writes, with the shortcut). Installed for one user, each component keys on
# a value of its own under the user's key.
file(GLOB_RECURSE files RELATIVE "${MSI_TREE}" "${MSI_TREE}/*")
list(SORT files)
set(ids "")
function(msi_id_of prefix path out)
  string(MAKE_C_IDENTIFIER "${path}" id)
  set(id "${prefix}_${id}")
  string(LENGTH "${id}" length)
  if(length GREATER 72)
    string(MD5 hash "${path}")
    string(SUBSTRING "${id}" 0 40 id)
    set(id "${id}_${hash}")
  endif()
  set(${out} ${id} PARENT_SCOPE)
endfunction()
function(msi_id prefix path out)
  msi_id_of(${prefix} "${path}" id)
  if(id IN_LIST ids)
    message(FATAL_ERROR "Two files of the install tree would have the id ${id}")
  endif()
  set(ids ${ids} ${id} PARENT_SCOPE)
  set(${out} ${id} PARENT_SCOPE)
endfunction()
function(xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Windows Installer names a file or folder "short|long" when the long name
# is no 8.3 name: NAME~N.EXT, unique in its folder (the list `short_names`).
# An 8.3 name: up to eight letters, digits, _ or -, and an extension of up to three.
function(is_short name out)
  set(${out} FALSE PARENT_SCOPE)
  if(name MATCHES "^([A-Za-z0-9_-]+)([.][A-Za-z0-9_-]+)?$")
    string(LENGTH "${CMAKE_MATCH_1}" base)
    string(LENGTH "${CMAKE_MATCH_2}" ext)
    if(base LESS_EQUAL 8 AND ext LESS_EQUAL 4)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()
function(msi_name name out)
  is_short("${name}" short)
  if(short)
    set(${out} "${name}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^(.*)[.]([^.]*)$" dotted "${name}")
  if(dotted)
    set(base "${CMAKE_MATCH_1}")
    set(ext "${CMAKE_MATCH_2}")
  else()
    set(base "${name}")
    set(ext "")
  endif()
  string(TOUPPER "${base}" base)
  string(TOUPPER "${ext}" ext)
  string(REGEX REPLACE "[^A-Z0-9_-]" "" base "${base}")
  string(REGEX REPLACE "[^A-Z0-9_-]" "" ext "${ext}")
  string(SUBSTRING "${ext}" 0 3 ext)
  if(ext)
    set(ext ".${ext}")
  endif()
  foreach(n RANGE 1 9999)
    string(LENGTH "${n}" digits)
    math(EXPR keep "7 - ${digits}")
    string(SUBSTRING "${base}" 0 ${keep} kept)
    set(short "${kept}~${n}${ext}")
    if(NOT short IN_LIST short_names)
      list(APPEND short_names "${short}")
      set(short_names "${short_names}" PARENT_SCOPE)
      set(${out} "${short}|${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No short name left for ${name}")
endfunction()

# Directories as nested elements, each file's component inside its own.
set(directories_xml "")
set(refs_xml "")
function(component_xml id guid indent body out)
  set(${out} "${indent}<Component Id=\"${id}\" Guid=\"${guid}\" Win64=\"yes\">\n${body}"
    "${indent}  <RegistryValue Root=\"HKCU\" Key=\"${registry_key}\" Name=\"${id}\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>\n"
    "${indent}</Component>\n" PARENT_SCOPE)
endfunction()
function(write_directory dir indent)
  # The folder's path as the start of a regular expression.
  if(dir STREQUAL "")
    set(prefix "")
  else()
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" prefix "${dir}/")
  endif()
  # The names that are 8.3 already are taken first.
  set(short_names "")
  foreach(path ${files})
    string(REGEX MATCH "^${prefix}[^/]+" entry "${path}")
    get_filename_component(entry "${entry}" NAME)
    is_short("${entry}" short)
    if(short)
      string(TOUPPER "${entry}" entry)
      list(APPEND short_names "${entry}")
    endif()
  endforeach()
  # The folder's own component, which removes it when it is left empty.
  msi_id(k "${dir}/" component_id)
  string(UUID guid NAMESPACE ${MSI_UPGRADE_CODE} NAME "folder:${dir}" TYPE SHA1)
  component_xml(${component_id} ${guid} "${indent}"
    "${indent}  <RemoveFolder Id=\"${component_id}\" On=\"uninstall\"/>\n" xml)
  string(APPEND directories_xml "${xml}")
  string(APPEND refs_xml "      <ComponentRef Id=\"${component_id}\"/>\n")
  foreach(path ${files})
    get_filename_component(parent "${path}" DIRECTORY)
    if(NOT parent STREQUAL dir)
      continue()
    endif()
    get_filename_component(name "${path}" NAME)
    msi_name("${name}" name)
    msi_id(f "${path}" file_id)
    msi_id(c "${path}" component_id)
    if(file_id STREQUAL MSI_EXE_FILE_ID)
      continue()
    endif()
    string(UUID guid NAMESPACE ${MSI_UPGRADE_CODE} NAME "file:${path}" TYPE SHA1)
    xml_text("${name}" name)
    xml_text("${path}" source)
    component_xml(${component_id} ${guid} "${indent}"
      "${indent}  <File Id=\"${file_id}\" Name=\"${name}\" Source=\"${source}\"/>\n" xml)
    string(APPEND directories_xml "${xml}")
    string(APPEND refs_xml "      <ComponentRef Id=\"${component_id}\"/>\n")
  endforeach()
  # The sub-directories that hold files, each once.
  set(children "")
  foreach(path ${files})
    if(NOT path MATCHES "^${prefix}[^/]+/")
      continue()
    endif()
    string(REGEX MATCH "^${prefix}[^/]+" child "${path}")
    if(NOT child IN_LIST children)
      list(APPEND children "${child}")
    endif()
  endforeach()
  foreach(child ${children})
    get_filename_component(name "${child}" NAME)
    msi_name("${name}" name)
    msi_id(d "${child}" dir_id)
    xml_text("${name}" name)
    string(APPEND directories_xml "${indent}<Directory Id=\"${dir_id}\" Name=\"${name}\">\n")
    write_directory("${child}" "${indent}  ")
    string(APPEND directories_xml "${indent}</Directory>\n")
  endforeach()
  set(directories_xml "${directories_xml}" PARENT_SCOPE)
  set(refs_xml "${refs_xml}" PARENT_SCOPE)
  set(ids "${ids}" PARENT_SCOPE)
endfunction()
xml_text("${MSI_REGISTRY_KEY}" registry_key)
write_directory("" "      ")
foreach(path ${files})
  msi_id_of(f "${path}" id)
  set(path_of_${id} "${path}")
endforeach()

get_filename_component(work "${MSI_OUTPUT}.work" ABSOLUTE)
file(REMOVE_RECURSE "${work}")
file(WRITE "${work}/files.wxs"
  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
  "<!-- The install tree, made by make-msi.cmake; its paths are relative to it. -->\n"
  "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n"
  "  <Fragment>\n"
  "    <DirectoryRef Id=\"INSTALLDIR\">\n"
  "${directories_xml}"
  "    </DirectoryRef>\n"
  "  </Fragment>\n"
  "  <Fragment>\n"
  "    <ComponentGroup Id=\"InstalledFiles\">\n"
  "${refs_xml}"
  "    </ComponentGroup>\n"
  "  </Fragment>\n"
  "</Wix>\n")

# The product code names what is installed: the same version with the same
# files is the same product, and a rebuild of a version with other files is
# another one, which replaces the installed one. The package code names the
# MSI itself: everything it is made from.
set(tree_list "")
foreach(path ${files})
  file(SHA256 "${MSI_TREE}/${path}" hash)
  string(APPEND tree_list "${path}\t${hash}\n")
endforeach()
string(SHA256 tree_hash "${tree_list}")
string(UUID product_code NAMESPACE ${MSI_UPGRADE_CODE}
       NAME "product:${MSI_VERSION}:${tree_hash}" TYPE SHA1 UPPER)
file(SHA256 "${MSI_PRODUCT_WXS}" product_wxs_hash)
file(SHA256 "${work}/files.wxs" files_wxs_hash)
file(SHA256 "${MSI_ICON}" icon_hash)
string(UUID package_code NAMESPACE ${MSI_UPGRADE_CODE}
       NAME "package:${product_code}:${product_wxs_hash}:${files_wxs_hash}:${icon_hash}"
       TYPE SHA1 UPPER)

# wixl and msibuild write the clock's time into the MSI (its summary, the
# cabinet's file dates come from the files): both run at the build's time
# stamp, the files dated the same, all in UTC.
if(NOT MSI_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "MSI_SOURCE_DATE_EPOCH is no count of seconds: '${MSI_SOURCE_DATE_EPOCH}'")
endif()
find_program(FAKETIME faketime)
find_program(TOUCH touch)
if(NOT FAKETIME OR NOT TOUCH)
  message(FATAL_ERROR "faketime and touch are needed (Debian: faketime, coreutils)")
endif()
foreach(path ${files})
  execute_process(COMMAND "${TOUCH}" -h -d "@${MSI_SOURCE_DATE_EPOCH}" "${MSI_TREE}/${path}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# A date without "@" is a clock that stands still: the sub-second part of
# the summary's times is the same too.
set(ENV{SOURCE_DATE_EPOCH} "${MSI_SOURCE_DATE_EPOCH}")
string(TIMESTAMP build_time "%Y-%m-%d %H:%M:%S" UTC)
# WINDOWS_LANGUAGE: wixl and msibuild convert every string of the tables
# from UTF-8 with the code page that libgsf guesses from it (or, without it,
# from the C library's locale, which wixl never sets up: Windows-1252,
# which has no ő or ű, and wixl then crashes on such a name). Hungarian gives
# 1250, the code page the string pool is declared in below.
set(at_build_time ${CMAKE_COMMAND} -E env TZ=UTC NO_FAKE_STAT=1 WINDOWS_LANGUAGE=hu
                  "${FAKETIME}" -f "${build_time}")

# wixl takes no absolute paths: it runs in the tree, whose files are named
# relative to it.
file(RELATIVE_PATH icon "${MSI_TREE}" "${MSI_ICON}")
# wixl says "unimplemented" for every shortcut that is not advertised, and
# then writes it as asked; anything else it says is shown.
execute_process(
  COMMAND ${at_build_time}
          "${WIXL}" --arch x64 -D "ProductVersion=${MSI_VERSION}" -D "IconFile=${icon}"
          -D "ProductCode=${product_code}" -D "PackageCode=${package_code}"
          -o "${work}/Zelmor.msi" "${MSI_PRODUCT_WXS}" "${work}/files.wxs"
  WORKING_DIRECTORY "${MSI_TREE}"
  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[^\n]*builder.vala:[0-9]+: unimplemented\n?" "" out "${out}")
if(failed)
  message(FATAL_ERROR "wixl failed:\n${out}")
elseif(out)
  message("${out}")
endif()

# wixl 0.101 leaves out IncludeMaximum: the upper bound of the older
# versions to replace is made inclusive here (msidbUpgradeAttributesVersionMaxInclusive,
# 512, beside VersionMinInclusive, 256). Attributes is part of the key, so the
# table is exported, changed and imported whole.
execute_process(COMMAND "${MSIINFO}" export "${work}/Zelmor.msi" Upgrade
                OUTPUT_VARIABLE upgrade RESULT_VARIABLE failed)
string(REPLACE "\t256\t\tOLDER_VERSION_INSTALLED" "\t768\t\tOLDER_VERSION_INSTALLED" inclusive "${upgrade}")
if(failed OR inclusive STREQUAL upgrade)
  message(FATAL_ERROR "The Upgrade table is not as wixl used to write it:\n${upgrade}")
endif()
file(WRITE "${work}/Upgrade.idt" "${inclusive}")
execute_process(COMMAND ${at_build_time} "${MSIBUILD}" "${work}/Zelmor.msi" -i "${work}/Upgrade.idt"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msibuild could not import the changed Upgrade table")
endif()

# wixl 0.101 ignores the Package element's Id and writes a random package
# code (the summary's revision number): it is set here, the rest of the
# summary written back as it is.
execute_process(COMMAND "${MSIINFO}" suminfo "${work}/Zelmor.msi"
                OUTPUT_VARIABLE summary RESULT_VARIABLE failed)
foreach(field Subject Author Template)
  if(NOT summary MATCHES "(^|\n)${field}: ([^\n]*)")
    message(FATAL_ERROR "The MSI's summary has no ${field}:\n${summary}")
  endif()
  set(summary_${field} "${CMAKE_MATCH_2}")
endforeach()
execute_process(COMMAND ${at_build_time} "${MSIBUILD}" "${work}/Zelmor.msi"
                        -s "${summary_Subject}" "${summary_Author}" "${summary_Template}" "{${package_code}}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msibuild could not set the package code")
endif()

# The tables read back: what the installer will do is what was meant.
function(msi_rows table out)
  execute_process(COMMAND "${MSIINFO}" export "${work}/Zelmor.msi" ${table}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE rows)
  if(failed)
    message(FATAL_ERROR "msiinfo cannot export the ${table} table")
  endif()
  # Three header lines: column names, types, the table's name and keys.
  string(REPLACE "\r" "" rows "${rows}")
  string(REGEX MATCH "^[^\n]*\n[^\n]*\n[^\n]*\n" header "${rows}")
  string(LENGTH "${header}" length)
  string(SUBSTRING "${rows}" ${length} -1 rows)
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()
function(expect_row table row)
  msi_rows(${table} rows)
  string(REPLACE ";" "\t" row "${row}")
  string(FIND "\n${rows}" "\n${row}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "The MSI's ${table} table has no row\n  ${row}\nbut:\n${rows}")
  endif()
endfunction()
function(expect_count table count)
  msi_rows(${table} rows)
  string(REGEX MATCHALL "\n" lines "${rows}")
  list(LENGTH lines n)
  if(NOT n EQUAL count)
    message(FATAL_ERROR "The MSI's ${table} table has ${n} rows, not ${count}:\n${rows}")
  endif()
endfunction()

# A table as msiinfo exports it: its three header lines, and its rows.
function(msi_table table header_out rows_out)
  execute_process(COMMAND "${MSIINFO}" export "${work}/Zelmor.msi" ${table}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE text)
  if(failed)
    message(FATAL_ERROR "msiinfo cannot export the ${table} table")
  endif()
  string(REPLACE "\r" "" text "${text}")
  string(REGEX MATCH "^[^\n]*\n[^\n]*\n[^\n]*\n" header "${text}")
  string(LENGTH "${header}" length)
  string(SUBSTRING "${text}" ${length} -1 rows)
  set(${header_out} "${header}" PARENT_SCOPE)
  set(${rows_out} "${rows}" PARENT_SCOPE)
endfunction()

# The version in a Windows binary's version block (its VS_FIXEDFILEINFO,
# found by its signature 0xFEEF04BD and structure version 1.0), or nothing.
function(pe_file_version path out)
  set(${out} "" PARENT_SCOPE)
  file(READ "${path}" magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "4d5a")
    return()
  endif()
  file(READ "${path}" hex HEX)
  # The last one is the resource's (the resources lie behind the code).
  while(TRUE)
    string(FIND "${hex}" "bd04effe0000010" at REVERSE)
    if(at LESS 0)
      return()
    endif()
    math(EXPR odd "${at} % 2")
    if(odd EQUAL 0)
      break()
    endif()
    string(SUBSTRING "${hex}" 0 ${at} hex)
  endwhile()
  math(EXPR at "${at} + 16")
  string(SUBSTRING "${hex}" ${at} 16 words)
  # Two little-endian double words: major.minor and build.revision.
  set(parts "")
  foreach(offset 4 0 12 8)
    string(SUBSTRING "${words}" ${offset} 4 word)
    string(SUBSTRING "${word}" 2 2 high)
    string(SUBSTRING "${word}" 0 2 low)
    math(EXPR number "0x${high}${low}")
    list(APPEND parts ${number})
  endforeach()
  string(REPLACE ";" "." version "${parts}")
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# What wixl does not write, added to its tables:
# - each binary's version in the File table, from its version block, so
#   that Windows Installer replaces a file by version, not by date;
msi_table(File header rows)
set(versioned "")
string(REPLACE "\n" ";" rows "${rows}")
set(file_idt "${header}")
foreach(row ${rows})
  if(row MATCHES "^([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t(.*)$")
    set(id "${CMAKE_MATCH_1}")
    set(component "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    set(size "${CMAKE_MATCH_4}")
    set(version "${CMAKE_MATCH_5}")
    set(rest "${CMAKE_MATCH_6}")
    if(NOT DEFINED path_of_${id})
      message(FATAL_ERROR "The File table names ${id}, which is no file of the tree")
    endif()
    pe_file_version("${MSI_TREE}/${path_of_${id}}" version)
    if(version)
      list(APPEND versioned ${id})
    endif()
    string(APPEND file_idt "${id}\t${component}\t${name}\t${size}\t${version}\t${rest}\n")
  endif()
endforeach()
file(WRITE "${work}/File.idt" "${file_idt}")
# - a hash only for the files without a version (Windows Installer compares
#   the others by version);
msi_table(MsiFileHash header rows)
string(REPLACE "\n" ";" rows "${rows}")
set(hash_idt "${header}")
foreach(row ${rows})
  if(row MATCHES "^([^\t]*)\t" AND NOT CMAKE_MATCH_1 IN_LIST versioned)
    string(APPEND hash_idt "${row}\n")
  endif()
endforeach()
file(WRITE "${work}/MsiFileHash.idt" "${hash_idt}")
# - the program's data file in the profile folder, Zelmor.db, removed with
#   the program: a run that ended without the exit question (logoff, a
#   killed process) leaves it there;
msi_table(RemoveFile header rows)
file(WRITE "${work}/RemoveFile.idt"
  "${header}${rows}ProfileZelmorDb\t${MSI_EXE_COMPONENT_ID}\tZelmor.db\tPROFILE_FOLDER\t2\n")
# - the code page of the strings, 1250, which holds every Hungarian letter
#   (wixl writes 0, the system's own, which shows the name right only where
#   that is a Central or Western European one).
file(WRITE "${work}/_ForceCodepage.idt" "\n\n1250\t_ForceCodepage\n")
# - the shortcut's short name beside its long one (a Filename column:
#   "short|long", ICE03), which wixl does not make.
msi_table(Shortcut header rows)
string(REPLACE "\tZelmor összes költeménye\t${MSI_EXE_COMPONENT_ID}\t"
       "\tZELMOR~1|Zelmor összes költeménye\t${MSI_EXE_COMPONENT_ID}\t" short_rows "${rows}")
if(short_rows STREQUAL rows)
  message(FATAL_ERROR "The Shortcut table is not as wixl used to write it:\n${rows}")
endif()
file(WRITE "${work}/Shortcut.idt" "${header}${short_rows}")
# - the dialogs a double click shows (msiexec's full UI level), which wixl
#   cannot write: Windows Installer's progress while it works, then a box
#   that says it is done (installed or removed), cancelled or failed, in
#   Hungarian with English in brackets (cmake/windows-msi/dialogs); without
#   them a double click installs with no window at all.
set(dialogs "${CMAKE_CURRENT_LIST_DIR}/dialogs")
msi_table(InstallUISequence header rows)
file(WRITE "${work}/InstallUISequence.idt"
  "${header}${rows}ProgressDlg\t\t1280\nExitDlg\t\t-1\nUserExitDlg\t\t-2\nFatalErrorDlg\t\t-3\n")
execute_process(COMMAND ${at_build_time} "${MSIBUILD}" "${work}/Zelmor.msi"
                        -i "${work}/File.idt" -i "${work}/MsiFileHash.idt"
                        -i "${work}/RemoveFile.idt" -i "${work}/Shortcut.idt"
                        -i "${work}/InstallUISequence.idt" -i "${dialogs}/TextStyle.idt"
                        -i "${dialogs}/Dialog.idt" -i "${dialogs}/Control.idt"
                        -i "${dialogs}/ControlCondition.idt" -i "${dialogs}/ControlEvent.idt"
                        -i "${dialogs}/EventMapping.idt"
                        -i "${work}/_ForceCodepage.idt"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msibuild could not import the changed tables")
endif()
# The summary's template names the product's language, Hungarian (wixl
# writes 1033 whatever it is given).
execute_process(COMMAND ${at_build_time} "${MSIBUILD}" "${work}/Zelmor.msi"
                        -s "${MSI_PRODUCT_NAME}" "${MSI_MANUFACTURER}" "x64;1038" "{${package_code}}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msibuild could not set the summary")
endif()
# The summary's texts in the code page it names, 1250 (wixl and msibuild
# write UTF-8 there).
find_program(PERL perl REQUIRED)
execute_process(COMMAND "${PERL}" "${CMAKE_CURRENT_LIST_DIR}/summary-codepage.pl" "${work}/Zelmor.msi"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The summary's texts could not be written in its code page")
endif()

string(TOUPPER "${MSI_UPGRADE_CODE}" upgrade_code)
string(REGEX REPLACE "\\.[0-9]+$" "" version3 "${MSI_VERSION}")
expect_row(Shortcut "StartMenuShortcut;ProgramMenuFolder;ZELMOR~1|Zelmor összes költeménye;${MSI_EXE_COMPONENT_ID};[#${MSI_EXE_FILE_ID}];;Zelmor összes költeménye;;Zelmor.ico;0;;PROFILE_FOLDER;;;;")
expect_count(Shortcut 1)
expect_row(Directory "INSTALLDIR;UserProgramsFolder;Zelmor")
expect_row(Directory "UserProgramsFolder;LocalAppDataFolder;Programs")
expect_row(Directory "PROFILE_FOLDER;TARGETDIR;.")
expect_row(CustomAction "SetProfileFolder;51;PROFILE_FOLDER;[%USERPROFILE]\\;")
expect_row(InstallExecuteSequence "SetProfileFolder;;901")
expect_row(InstallUISequence "SetProfileFolder;;901")
expect_row(Property "ProductCode;{${product_code}}")
execute_process(COMMAND "${MSIINFO}" suminfo "${work}/Zelmor.msi" OUTPUT_VARIABLE summary)
if(NOT summary MATCHES "\nRevision number \\(UUID\\): {${package_code}}\n")
  message(FATAL_ERROR "The MSI's package code is not {${package_code}}:\n${summary}")
endif()
string(UUID exe_guid NAMESPACE ${MSI_UPGRADE_CODE} NAME "file:Zelmor.exe" TYPE SHA1 UPPER)
# 64-bit (256), keyed on a registry value (4).
msi_rows(Registry registry)
if(NOT registry MATCHES "(^|\n)([^\t\n]+)\t1\t[^\t\n]*\t${MSI_EXE_COMPONENT_ID}\t#1\t${MSI_EXE_COMPONENT_ID}\n")
  message(FATAL_ERROR "No value under the user's key for ${MSI_EXE_COMPONENT_ID}:\n${registry}")
endif()
expect_row(Component "${MSI_EXE_COMPONENT_ID};{${exe_guid}};INSTALLDIR;260;;${CMAKE_MATCH_2}")
expect_row(RemoveFile "ProfileZelmorDb;${MSI_EXE_COMPONENT_ID};Zelmor.db;PROFILE_FOLDER;2")
expect_row(Upgrade "{${upgrade_code}};0.0.0;${MSI_VERSION};;768;;OLDER_VERSION_INSTALLED")
expect_row(Upgrade "{${upgrade_code}};${MSI_VERSION};;;2;;NEWER_VERSION_INSTALLED")
expect_row(LaunchCondition "Installed OR WINDOWS_BUILD >= 10240;${MSI_WINDOWS_MESSAGE}")
expect_row(LaunchCondition "NOT NEWER_VERSION_INSTALLED;${MSI_NEWER_MESSAGE}")
expect_row(Property "UpgradeCode;{${upgrade_code}}")
expect_row(Property "DefaultUIFont;ZelmorFont")
expect_row(InstallUISequence "ProgressDlg;;1280")
expect_row(InstallUISequence "ExitDlg;;-1")
expect_row(InstallUISequence "FatalErrorDlg;;-3")
expect_row(Control "ExitDlg;Installed;Text;15;12;270;40;3;;A [ProductName] telepítése befejeződött. (Installation of [ProductName] is complete.);;")
expect_row(Property "ProductVersion;${MSI_VERSION}")
expect_row(Property "ARPPRODUCTICON;Zelmor.ico")
# Every file of the tree, each in a component of its own, and every folder
# (the programs folder, the install folder and those in it) in one of its own.
list(LENGTH files file_count)
expect_count(File ${file_count})
set(folders "")
foreach(path ${files})
  get_filename_component(parent "${path}" DIRECTORY)
  while(NOT parent IN_LIST folders)
    list(APPEND folders "${parent}")
    if(parent STREQUAL "")
      break()
    endif()
    get_filename_component(parent "${parent}" DIRECTORY)
  endwhile()
endforeach()
list(LENGTH folders folder_count)
math(EXPR component_count "${file_count} + ${folder_count} + 1")
expect_count(Component ${component_count})

# No ALLUSERS: installed for the user who runs it, who needs no rights.
msi_rows(Property properties)
if(properties MATCHES "(^|\n)ALLUSERS\t")
  message(FATAL_ERROR "The MSI sets ALLUSERS; it is meant for one user")
endif()

# Signed last, when the release is signed: nothing changes it afterwards.
execute_process(COMMAND bash "${MSI_SIGN_SCRIPT}" --check RESULT_VARIABLE unsigned)
if(unsigned EQUAL 0)
  execute_process(COMMAND bash "${MSI_SIGN_SCRIPT}" -n "${MSI_SIGNATURE_NAME}" -i "${MSI_URL}"
                          "${work}/Zelmor.msi"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Signing the MSI failed")
  endif()
elseif(NOT unsigned EQUAL 1)
  message(FATAL_ERROR "Signing is set up wrongly (see above)")
endif()

file(RENAME "${work}/Zelmor.msi" "${MSI_OUTPUT}")
file(REMOVE_RECURSE "${work}")
file(SIZE "${MSI_OUTPUT}" size)
message("${MSI_OUTPUT}: ${file_count} files, ${size} bytes")
