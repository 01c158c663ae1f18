# The MSI's identity, made by make-msi.cmake from small install trees with
# the build's own settings (cmake -P, on the build machine):
#  - the same tree and version give the same bytes, made under another time
#    zone, umask, locale and clock (a day on);
#  - the same version with one file changed is another product (so that it
#    replaces the installed one) and another package;
#  - another version of the same tree is another product.
#
#   cmake -DMSI_SETTINGS=build-windows/msi/settings.cmake -DWORK=dir -P msi_codes.cmake
cmake_minimum_required(VERSION 3.22)
include(${MSI_SETTINGS})
find_program(FAKETIME faketime)
find_program(MSIINFO msiinfo)
if(NOT FAKETIME OR NOT MSIINFO)
  message(FATAL_ERROR "faketime and msiinfo are needed")
endif()
set(make_msi ${CMAKE_CURRENT_LIST_DIR}/../../cmake/windows-msi/make-msi.cmake)
file(REMOVE_RECURSE "${WORK}")

function(make_tree dir exe_bytes)
  file(WRITE "${dir}/Zelmor.exe" "${exe_bytes}")
  file(WRITE "${dir}/licenses/README.txt" "licences\n")
  file(WRITE "${dir}/plugins/platforms/qwindows.dll" "plugin\n")
endfunction()
function(make_msi name tree version) # [command prefix...]
  execute_process(COMMAND ${ARGN} ${CMAKE_COMMAND} -DMSI_SETTINGS=${MSI_SETTINGS}
                          -DMSI_TREE=${tree} -DMSI_VERSION=${version}
                          -DMSI_OUTPUT=${WORK}/${name}.msi -P ${make_msi}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message(FATAL_ERROR "make-msi.cmake failed for ${name}:\n${out}")
  endif()
endfunction()
function(codes name out)
  execute_process(COMMAND ${MSIINFO} export ${WORK}/${name}.msi Property OUTPUT_VARIABLE properties)
  execute_process(COMMAND ${MSIINFO} suminfo ${WORK}/${name}.msi OUTPUT_VARIABLE summary)
  string(REGEX MATCH "\nProductCode\t([^\r\n]*)" ignored "\n${properties}")
  set(product "${CMAKE_MATCH_1}")
  string(REGEX MATCH "Revision number \\(UUID\\): ([^\n]*)" ignored "${summary}")
  set(package "${CMAKE_MATCH_1}")
  if(product STREQUAL "" OR package STREQUAL "")
    message(FATAL_ERROR "No product or package code in ${name}.msi")
  endif()
  set(${out} "${product};${package}" PARENT_SCOPE)
endfunction()

make_tree(${WORK}/tree "program one\n")
make_tree(${WORK}/tree-other "program two\n")
make_msi(first ${WORK}/tree ${MSI_VERSION})
file(COPY ${WORK}/tree/ DESTINATION ${WORK}/tree-copy)
make_msi(again ${WORK}/tree-copy ${MSI_VERSION}
         ${CMAKE_COMMAND} -E env TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 ${FAKETIME} -f +1d
         sh -c "umask 002 && exec \"$@\"" umask)
make_msi(other ${WORK}/tree-other ${MSI_VERSION})
make_msi(newer ${WORK}/tree 200.0.0)

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.msi ${WORK}/again.msi
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "The same tree made two different MSIs: ${WORK}/first.msi, ${WORK}/again.msi")
endif()
codes(first first)
codes(other other)
codes(newer newer)
list(GET first 0 first_product)
list(GET first 1 first_package)
list(GET other 0 other_product)
list(GET other 1 other_package)
list(GET newer 0 newer_product)
if(first_product STREQUAL other_product OR first_package STREQUAL other_package)
  message(FATAL_ERROR "A changed file left the codes as they were: ${first} and ${other}")
endif()
if(first_product STREQUAL newer_product)
  message(FATAL_ERROR "Another version kept the product code ${first_product}")
endif()
file(REMOVE_RECURSE "${WORK}")
message("same tree: same MSI; changed file: product ${other_product}, package ${other_package}; newer: ${newer_product}")
