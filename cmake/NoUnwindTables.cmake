# setup_leave_out_unwind_tables(target): links the program without unwind tables (those
# of the prebuilt zlib and runtime, some 5 KB) and, after the link, makes sure from its
# map that nothing it links throws or unwinds, which would need them.
function(setup_leave_out_unwind_tables target)
  set(_map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  target_link_options(${target} PRIVATE -Wl,-T,${CMAKE_SOURCE_DIR}/cmake/no-unwind-tables.ld -Wl,-Map=${_map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/no-unwind-tables.ld)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMAP=${_map} -P ${CMAKE_SOURCE_DIR}/cmake/CheckNoUnwinder.cmake
    VERBATIM)
endfunction()
