// planted_marker.dll: planted under the names of PlantedDlls.h; every process that
// loads it leaves a file in kMarkerFolder that names it.
#include <windows.h>

#include <cwchar>

#include "tests/e2e/PlantedDlls.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH] = L"";
    DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\') name = p + 1;
    wchar_t marker[2 * MAX_PATH];
    swprintf(marker, 2 * MAX_PATH, L"%ls\\%ls-%lu.txt", kMarkerFolder, name, ::GetCurrentProcessId());
    ::CreateDirectoryW(kMarkerFolder, nullptr);
    HANDLE file = ::CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ::WriteFile(file, path, length * sizeof(wchar_t), &written, nullptr);
        ::CloseHandle(file);
    }
    return TRUE;
}
