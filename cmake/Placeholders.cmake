# Settings whose defaults are only examples (the contact lines, the maker,
# the AppStream id): a build that leaves one so says it, once per setting,
# when it is configured, and writes the same lines into
# <build>/placeholders.txt, which scripts/package and scripts/build-windows
# repeat after the packages are made, so that no release goes out with an
# example address unawares.

# zelmor_example_setting(NAME EXAMPLE DOC WHERE): the cache setting NAME,
# by default EXAMPLE; WHERE says what shows it.
function(zelmor_example_setting name example doc where)
  set(${name} "${example}" CACHE STRING "${doc}")
  set_property(GLOBAL APPEND PROPERTY ZELMOR_EXAMPLE_SETTINGS ${name})
  set_property(GLOBAL PROPERTY ZELMOR_EXAMPLE_${name} "${example}")
  set_property(GLOBAL PROPERTY ZELMOR_EXAMPLE_WHERE_${name} "${where}")
endfunction()

# zelmor_report_placeholders(): one warning for each setting still at its
# example, and the list in placeholders.txt (empty when there is none).
function(zelmor_report_placeholders)
  get_property(names GLOBAL PROPERTY ZELMOR_EXAMPLE_SETTINGS)
  set(lines "")
  foreach(name IN LISTS names)
    get_property(example GLOBAL PROPERTY ZELMOR_EXAMPLE_${name})
    get_property(where GLOBAL PROPERTY ZELMOR_EXAMPLE_WHERE_${name})
    if("${${name}}" STREQUAL "${example}")
      set(line "${name} is still the example \"${example}\" (in ${where}): set it for a release")
      message(WARNING "${line}")
      string(APPEND lines "${line}\n")
    endif()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/placeholders.txt "${lines}")
endfunction()
