#include "framework/SystemLibrary.h"

#include <cstring>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

void RestrictDllSearchToSystemFolder()
{
    // On Vista the restriction breaks CoCreateInstance(CLSID_ShellLink).
    DWORD version = ::GetVersion();
    if (LOBYTE(LOWORD(version)) == 6 && HIBYTE(LOWORD(version)) == 0) return;

    HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesFn)(DWORD);
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    // Windows 7 without the update that brings SetDefaultDllDirectories.
    ::SetDllDirectoryA("");
}

HMODULE LoadSystemLibrary(const char* fileName)
{
    char path[MAX_PATH];
    UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + strlen(fileName) >= MAX_PATH) return nullptr;
    strcat(path, "\\");
    strcat(path, fileName);
    return ::LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
