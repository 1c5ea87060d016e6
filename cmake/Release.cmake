# What a release build needs: one version for both programs, their version
# resources, and the same bytes from the same sources.

# The product's name in ASCII, for texts that cannot hold its display name.
set(SETUP_PRODUCT_WORD "Vardello")

set(SETUP_VERSION "4.8" CACHE STRING "File and product version of setup.exe and uninstall.exe")
if(NOT SETUP_VERSION MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
  message(FATAL_ERROR "SETUP_VERSION must be one to four numbers joined by dots, not '${SETUP_VERSION}'")
endif()

# Signing: with SETUP_SIGN_CERT set, every shipped program is signed right after
# it is linked, so uninstall.exe is signed before it is packed into the payload
# and setup.exe after its payload is in place. The password of the PKCS#12 file
# or key is read at build time from the environment variable SETUP_SIGN_PASSWORD.
set(SETUP_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate: a PKCS#12 file, or a PEM certificate with SETUP_SIGN_KEY; empty: nothing is signed")
set(SETUP_SIGN_KEY "" CACHE FILEPATH "The PEM private key of a PEM SETUP_SIGN_CERT")
set(SETUP_SIGN_URL "" CACHE STRING "The URL that the signature shows beside the product name")
set(SETUP_SIGN_TIMESTAMP_URL "" CACHE STRING "An RFC 3161 time-stamp server; empty: no time stamp")
if(SETUP_SIGN_CERT)
  find_program(SETUP_OSSLSIGNCODE osslsigncode REQUIRED)
  foreach(_file SETUP_SIGN_CERT SETUP_SIGN_KEY)
    if(${_file} AND NOT EXISTS "${${_file}}")
      message(FATAL_ERROR "${_file}: no such file: ${${_file}}")
    endif()
  endforeach()
elseif(SETUP_SIGN_KEY)
  message(FATAL_ERROR "SETUP_SIGN_KEY needs its certificate in SETUP_SIGN_CERT")
endif()

# setup_release_program(<target> DESCRIPTION <text> FILE_NAME <name.exe>)
# Makes a Windows program ready to ship: the version resource that its file
# properties and the UAC prompt show (SETUP_VERSION as file and product version,
# the product's display name, the description, the original file name), and its
# signature when signing is set up. Call it before any other POST_BUILD step of
# the target, so that those see the signed program. The header tests check
# every program named here.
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
  if(SETUP_SIGN_CERT)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND bash "${CMAKE_SOURCE_DIR}/tools/sign.sh" "--osslsigncode=${SETUP_OSSLSIGNCODE}"
              "--cert=${SETUP_SIGN_CERT}" "--key=${SETUP_SIGN_KEY}" "--name=${SETUP_PRODUCT_WORD}"
              "--url=${SETUP_SIGN_URL}" "--timestamp=${SETUP_SIGN_TIMESTAMP_URL}" "$<TARGET_FILE:${target}>"
      COMMENT "Signing ${VERSION_FILE_NAME}"
      VERBATIM)
  endif()
  set_property(GLOBAL APPEND PROPERTY SETUP_RELEASE_PROGRAMS "${target}")
  set_property(TARGET ${target} PROPERTY SETUP_FILE_NAME "${VERSION_FILE_NAME}")
endfunction()

# The same bytes from the same sources, wherever and whenever they are built:
# no checkout or build folder in the binaries (assertion texts name files
# relative to the checkout), no link time stamp.
# (Windows build only: the native build keeps its paths for debuggers.)
if(WIN32)
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=;-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# The time that the payload's entries carry: SOURCE_DATE_EPOCH when it is set,
# else the time of the commit checked out, else a fixed one.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(_epoch "")
  find_package(Git QUIET)
  # The checkout's own history only, not that of a repository around a copy.
  if(GIT_FOUND AND EXISTS "${CMAKE_SOURCE_DIR}/.git")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" log -1 --format=%ct
      OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _git_failed)
    if(_git_failed)
      set(_epoch "")
    endif()
  endif()
  if(NOT _epoch)
    set(_epoch 1704067200)  # 2024-01-01 00:00:00 UTC
  endif()
endif()
# ZIP entry times start in 1980.
if(NOT _epoch MATCHES "^[0-9]+$" OR _epoch LESS 315532800)
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be seconds since 1970 from 1980 on, not '${_epoch}'")
endif()
set(SETUP_SOURCE_DATE_EPOCH "${_epoch}")
