// The few shell32.dll functions the programs use. shell32 is loaded from the system
// folder the first time one of them is called, not at process start: the wizard
// needs it only for the folder browser, the shortcuts' folders and a label's link,
// and mapping it, with the shcore and shlwapi it brings along, at every start would
// delay the first page for nothing.
#pragma once

#include <windows.h>
#include <shlobj.h>

// Each fails as its shell32 function does, and also when shell32 cannot be loaded.
HRESULT ShellGetMalloc(IMalloc** allocator);
LPITEMIDLIST ShellBrowseForFolder(BROWSEINFOW* browse);
BOOL ShellGetPathFromIDList(LPCITEMIDLIST item, wchar_t path[MAX_PATH]);
// The folder is not created when it does not exist.
BOOL ShellGetSpecialFolderPath(int csidl, wchar_t path[MAX_PATH]);
// ShellExecuteW with the verb "open", no parameters, no folder and no owner window.
void ShellOpen(const wchar_t* file, int showCommand);
