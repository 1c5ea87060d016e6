# cmake -DMAP=<linker map> -P CheckNoUnwinder.cmake: fails when the program links
# anything that throws or unwinds, which would need the unwind tables that
# cmake/no-unwind-tables.ld leaves out.
file(STRINGS "${MAP}" _unwinding REGEX "__cxa_throw|__cxa_rethrow|_Unwind_RaiseException|_Unwind_Resume|_Unwind_ForcedUnwind")
if(_unwinding)
  list(JOIN _unwinding "\n" _lines)
  message(FATAL_ERROR "${MAP}: the program links code that throws or unwinds, but its unwind tables are left out:\n${_lines}")
endif()
