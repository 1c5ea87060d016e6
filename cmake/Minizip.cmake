# minizip has no mingw package: compile contrib/minizip of Debian's zlib source
# (fetched by tools/setup.sh) into a static library against libz-mingw-w64-dev.
set(ZLIB_SOURCE_DIR "" CACHE PATH "Debian's zlib source tree (holds contrib/minizip)")
if(NOT ZLIB_SOURCE_DIR)
  file(GLOB _zlib_trees "${CMAKE_SOURCE_DIR}/build/zlib-source/zlib-*")
  list(GET _zlib_trees 0 _zlib_tree)
  set(ZLIB_SOURCE_DIR "${_zlib_tree}")
endif()
set(_minizip "${ZLIB_SOURCE_DIR}/contrib/minizip")
if(NOT EXISTS "${_minizip}/unzip.c")
  message(FATAL_ERROR "minizip sources not found under '${ZLIB_SOURCE_DIR}'; run tools/setup.sh")
endif()
add_library(minizip_static STATIC ${_minizip}/unzip.c ${_minizip}/ioapi.c ${_minizip}/iowin32.c)
# Both builds include <minizip/unzip.h>.
target_include_directories(minizip_static SYSTEM PUBLIC ${ZLIB_SOURCE_DIR}/contrib)
target_compile_options(minizip_static PRIVATE -w)
target_link_libraries(minizip_static PUBLIC z)
