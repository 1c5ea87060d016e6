#include "framework/WidePath.h"

#include "framework/ShellFunctions.h"

BOOL AfxCreateFolderPath(const char* folder)
{
    // Split by characters, not bytes: a trail byte 0x5C is no separator. Each
    // parent after the drive's root first, then the folder itself.
    const std::wstring path = CWidePath(folder).Str();
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    ::CreateDirectoryW(path.c_str(), nullptr);
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL AfxGetSpecialFolderPath(int csidl, CString* path)
{
    wchar_t wide[MAX_PATH] = L"";
    if (!ShellGetSpecialFolderPath(csidl, wide)) return FALSE;
    *path = TextFromWide(wide);
    return TRUE;
}

BOOL AfxGetTempPath(CString* folder)
{
    wchar_t wide[MAX_PATH + 1] = L"";
    DWORD length = ::GetTempPathW(MAX_PATH + 1, wide);
    if (length == 0 || length > MAX_PATH) return FALSE;
    *folder = TextFromWide(wide, static_cast<int>(length));
    return TRUE;
}

BOOL AfxGetTempFileName(const char* folder, const char* prefix, CString* file)
{
    wchar_t wide[MAX_PATH] = L"";
    if (!::GetTempFileNameW(CWidePath(folder), CWidePath(prefix), 0, wide)) return FALSE;
    *file = TextFromWide(wide);
    return TRUE;
}
