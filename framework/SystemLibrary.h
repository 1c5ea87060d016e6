// Restricting the DLL search to the system folder, and loading DLLs from there by full path.
#pragma once

#include <windows.h>

// Called first in WinMain: a DLL planted beside setup.exe (a Downloads folder) is
// never loaded, even though the program runs with administrator rights.
void RestrictDllSearchToSystemFolder();

// Loads a DLL from the system folder by its full path; null if it is not there.
HMODULE LoadSystemLibrary(const char* fileName);
