// Paths the program holds (GB18030) at the Win32 boundary, and the few path
// services that build on them, all through the wide functions.
#pragma once

#include <windows.h>

#include "framework/CString.h"
#include "framework/WideText.h"

class CWidePath : public CWideText {
public:
    explicit CWidePath(const char* path) : CWideText(path, CODEPAGE_GB18030) {}
};

// The folder and every missing parent; TRUE when the folder exists afterwards.
BOOL AfxCreateFolderPath(const char* folder);
// A shell folder (CSIDL_...), as the shell gives it; FALSE when it has none.
BOOL AfxGetSpecialFolderPath(int csidl, CString* path);
// The temporary folder with its trailing backslash, and a new empty file in it.
BOOL AfxGetTempPath(CString* folder);
BOOL AfxGetTempFileName(const char* folder, const char* prefix, CString* file);
