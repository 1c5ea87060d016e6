#include "tests/e2e/InstalledState.h"

#include <shlobj.h>

#include "tests/e2e/ExpectedTexts.h"
#include "tests/install/ExpectedScript.h"

namespace {
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kProductKey[] = "SOFTWARE\\Vardello Server";
}  // namespace

bool ReadFileBytes(const std::string& path, std::string* bytes)
{
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes->clear();
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes->append(buffer, read);
    ::CloseHandle(file);
    return true;
}

bool FileExists(const std::string& path)
{
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string child = path + "\\" + name;
            ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                ::DeleteFileA(child.c_str());
        } while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(path.c_str());
}

std::string SpecialFolder(int csidl)
{
    char path[MAX_PATH] = "";
    ::SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE);
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::map<std::string, RegistryValue> MachineKeyValues(const std::string& keyPath)
{
    std::map<std::string, RegistryValue> values;
    HKEY key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        char name[256];
        BYTE data[1024];
        DWORD nameLength = sizeof(name), dataLength = sizeof(data), type = 0;
        if (::RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
            break;
        values[name] = {type, std::string(reinterpret_cast<char*>(data), dataLength)};
    }
    ::RegCloseKey(key);
    return values;
}

bool MachineKeyExists(const std::string& keyPath)
{
    HKEY key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

std::string ShortcutTarget(const std::string& lnkPath)
{
    std::string target;
    IShellLinkA* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link))))
        return target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH];
        ::MultiByteToWideChar(CP_ACP, 0, lnkPath.c_str(), -1, wide, MAX_PATH);
        char path[MAX_PATH] = "";
        if (SUCCEEDED(file->Load(wide, STGM_READ)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
            target = path;
        file->Release();
    }
    link->Release();
    return target;
}

int CountSetupTempFiles()
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    int count = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((std::string(temp) + "VD*.tmp").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do ++count;
        while (::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    return count;
}

void RemoveInstallation(const std::string& installFolder)
{
    std::string folder = installFolder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    RemoveTree(folder);
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kUninstallKey) + expected::kProductName).c_str());
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kProductKey);
    RemoveTree(SpecialFolder(CSIDL_PROGRAMS) + "\\" + expected::kProductName);
    ::DeleteFileA((SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kMainProgramLink).c_str());
}

std::string ExpectedScript(const std::string& installFolder, const std::vector<std::string>& fileEntries)
{
    const std::string product = expected::kProductName;
    const std::string uninstallKey = std::string(kUninstallKey) + product;
    std::string folder = installFolder;  // ends in a backslash
    std::string group = SpecialFolder(CSIDL_PROGRAMS) + "\\" + product;
    std::vector<std::string> lines = {
        "J0,2,SOFTWARE\\" + product + ",",
        "J0,2," + uninstallKey + "\\DisplayName,",
        "J0,2," + uninstallKey + "\\UninstallString,",
        "J0,2," + uninstallKey + ",",
    };
    for (const std::string& entry : fileEntries) lines.push_back("P0," + folder + entry + ",0");
    for (const char* name : {"SpecsList.ini", "Optimize.ini", "uninstall.ini"})
        lines.push_back("P0," + folder + name + ",0");
    lines.push_back("U0," + folder.substr(0, folder.size() - 1) + ",0");
    lines.push_back("P0," + group + "\\" + kMainProgramLink + ",0");
    lines.push_back("P0," + group + "\\" + kUninstallerLink + ",0");
    lines.push_back("U0," + group + ",0");
    lines.push_back("P0," + SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kMainProgramLink + ",0");
    for (const std::string& text : ExpectedUninstallerTexts()) lines.push_back(text);
    return ScriptBytes(lines);
}
