# What a release build needs: one version for both programs, their version
# resources, and the same bytes from the same sources.

set(SETUP_VERSION "4.8" CACHE STRING "File and product version of setup.exe and uninstall.exe")
if(NOT SETUP_VERSION MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
  message(FATAL_ERROR "SETUP_VERSION must be one to four numbers joined by dots, not '${SETUP_VERSION}'")
endif()

# setup_release_program(<target> DESCRIPTION <text> FILE_NAME <name.exe>)
# Makes a Windows program ready to ship: the version resource that its file
# properties and the UAC prompt show (SETUP_VERSION as file and product version,
# the product's display name, the description, the original file name). The
# header tests check every program named here.
function(setup_release_program target)
  cmake_parse_arguments(VERSION "" "DESCRIPTION;FILE_NAME" "" ${ARGN})
  string(REPLACE "." ";" _numbers "${SETUP_VERSION}")
  list(LENGTH _numbers _count)
  while(_count LESS 4)
    list(APPEND _numbers 0)
    math(EXPR _count "${_count} + 1")
  endwhile()
  list(JOIN _numbers "," VERSION_NUMBERS)
  set(_rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc")
  configure_file("${CMAKE_SOURCE_DIR}/res/version.rc.in" "${_rc}" @ONLY)
  set_source_files_properties("${_rc}" PROPERTIES OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/app/ProductName.h")
  target_sources(${target} PRIVATE "${_rc}")
  set_property(GLOBAL APPEND PROPERTY SETUP_RELEASE_PROGRAMS "${target}")
  set_property(TARGET ${target} PROPERTY SETUP_FILE_NAME "${VERSION_FILE_NAME}")
endfunction()

