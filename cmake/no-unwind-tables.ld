/* Added to the default linker script of setup.exe: the unwind tables that the
   prebuilt zlib and runtime objects bring are left out. Nothing in the program
   throws, and no unwinder is linked to read them (cmake/CheckNoUnwinder.cmake
   fails the build when one is); Windows itself unwinds 32-bit code by the SEH
   chain, not by these tables. crtbegin.o registers its own table by name at
   start-up, so it and the end marker in crtend.o stay. */
SECTIONS
{
  /DISCARD/ : { EXCLUDE_FILE(*crtbegin.o *crtend.o) *(.eh_frame) }
}
INSERT BEFORE .text;
