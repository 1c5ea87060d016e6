# Sources whose string literals must be code page 936 or 950 bytes in the binary.
function(setup_exec_charset charset)
  set_source_files_properties(${ARGN}
    DIRECTORY ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES COMPILE_OPTIONS "-fexec-charset=${charset}")
endfunction()
