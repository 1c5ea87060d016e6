#include "framework/ShellFunctions.h"

#include <shellapi.h>

#include "framework/SystemLibrary.h"

namespace {

FARPROC ShellAddress(const char* name)
{
    static HMODULE shell = LoadSystemLibrary("shell32.dll");
    return shell ? ::GetProcAddress(shell, name) : nullptr;
}

// Typed by the SDK's own declaration, which decltype names without importing it.
template <typename Function>
Function* ShellFunction(const char* name)
{
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(ShellAddress(name)));
}

}  // namespace

HRESULT ShellGetMalloc(IMalloc** allocator)
{
    auto function = ShellFunction<decltype(::SHGetMalloc)>("SHGetMalloc");
    return function ? function(allocator) : E_FAIL;
}

LPITEMIDLIST ShellBrowseForFolder(BROWSEINFOW* browse)
{
    auto function = ShellFunction<decltype(::SHBrowseForFolderW)>("SHBrowseForFolderW");
    return function ? function(browse) : nullptr;
}

BOOL ShellGetPathFromIDList(LPCITEMIDLIST item, wchar_t path[MAX_PATH])
{
    auto function = ShellFunction<decltype(::SHGetPathFromIDListW)>("SHGetPathFromIDListW");
    return function && function(item, path);
}

BOOL ShellGetSpecialFolderPath(int csidl, wchar_t path[MAX_PATH])
{
    auto function = ShellFunction<decltype(::SHGetSpecialFolderPathW)>("SHGetSpecialFolderPathW");
    return function && function(nullptr, path, csidl, FALSE);
}

void ShellOpen(const wchar_t* file, int showCommand)
{
    auto function = ShellFunction<decltype(::ShellExecuteW)>("ShellExecuteW");
    if (function) function(nullptr, L"open", file, nullptr, nullptr, showCommand);
}
