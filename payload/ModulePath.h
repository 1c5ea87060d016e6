// ModulePath.h: the full path of a file that lies beside the running program.
#ifndef PAYLOAD_MODULE_PATH_H
#define PAYLOAD_MODULE_PATH_H

#include <windows.h>
#include <string.h>

// Puts the folder of this program followed by name into path (size bytes);
// FALSE when the program's path or the result does not fit.
inline BOOL GetPathBesideProgram(const char* name, char* path, DWORD size)
{
    DWORD length = GetModuleFileNameA(NULL, path, size);
    if (length == 0 || length >= size)
        return FALSE;
    // Step by characters: in code page 936 a trail byte can be 0x5C, the backslash.
    char* fileName = path;
    for (char* p = path; *p != '\0'; p = CharNextA(p)) {
        if (*p == '\\' || *p == '/')
            fileName = p + 1;
    }
    size_t folderLength = (size_t)(fileName - path);
    if (folderLength + strlen(name) >= size)
        return FALSE;
    strcpy(fileName, name);
    return TRUE;
}

#endif
