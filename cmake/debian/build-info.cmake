# Run by CPack after it made the package (CPACK_POST_BUILD_SCRIPTS): writes
# <package>.build-info beside it, the versions of the Debian packages that
# made its bytes (compiler, binutils, C and C++ libraries, CMake, Qt, SQLite,
# dpkg's tools), found from the files the build used. "The same bytes" holds
# for builds with the same versions of these. No time or folder in it: two
# builds of the same commit with the same packages write the same file.
find_program(dpkg_query dpkg-query)
foreach(package_file IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package_file MATCHES "\\.deb$")
    continue()
  endif()
  set(owners "")
  # A link and what it leads to may lie in two packages (libstdc++.so in
  # the -dev package, the library in the other): both count.
  foreach(file IN LISTS CPACK_ZELMOR_BUILD_FILES)
    get_filename_component(given "${file}" ABSOLUTE)
    file(REAL_PATH "${file}" real)
    set(found_one FALSE)
    foreach(candidate IN ITEMS "${given}" "${real}")
      # dpkg knows some files by their names before /usr was merged.
      string(REGEX REPLACE "^/usr(/(bin|sbin|lib[^/]*)/)" "\\1" unmerged "${candidate}")
      foreach(path IN ITEMS "${candidate}" "${unmerged}")
        if(NOT dpkg_query)
          break()
        endif()
        execute_process(COMMAND "${dpkg_query}" -S "${path}"
                        OUTPUT_VARIABLE found RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed)
          # "package[:arch][, other]: path"; the first owner is enough.
          string(REGEX MATCH "^[^:, ]+" owner "${found}")
          list(APPEND owners "${owner}")
          set(found_one TRUE)
          break()
        endif()
      endforeach()
    endforeach()
    if(NOT found_one)
      list(APPEND owners "${real} (in no package)")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES owners)
  list(SORT owners)
  set(lines "")
  foreach(owner IN LISTS owners)
    if(owner MATCHES " \\(in no package\\)$")
      string(APPEND lines " ${owner},\n")
    else()
      execute_process(COMMAND "${dpkg_query}" -W "-f=\${Package} (= \${Version})" "${owner}"
                      OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
      string(APPEND lines " ${version},\n")
    endif()
  endforeach()
  string(REGEX REPLACE ",\n$" "\n" lines "${lines}")
  file(SHA256 "${package_file}" sha256)
  file(SIZE "${package_file}" size)
  get_filename_component(name "${package_file}" NAME)
  get_filename_component(stem "${package_file}" NAME_WLE)
  # The package is still in CPack's own folder; it is copied to this one.
  set(folder "${CPACK_PACKAGE_DIRECTORY}")
  set(os "")
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release os REGEX "^PRETTY_NAME=")
    string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1" os "${os}")
  endif()
  file(WRITE "${folder}/${stem}.build-info"
       "Package: ${name}\n"
       "Checksums-Sha256:\n ${sha256} ${size} ${name}\n"
       "Source-Date-Epoch: ${CPACK_ZELMOR_SOURCE_DATE_EPOCH}\n"
       "Build-System: ${os}\n"
       "Build-Packages:\n${lines}")
  message(STATUS "Build information: ${folder}/${stem}.build-info")
endforeach()
