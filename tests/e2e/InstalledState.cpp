#include "tests/e2e/InstalledState.h"

#include <iterator>

#include <shlobj.h>

#include "tests/driver/WideText.h"
#include "tests/e2e/ExpectedTexts.h"
#include "tests/install/ExpectedScript.h"

namespace {
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kProductKey[] = "SOFTWARE\\Vardello Server";
}  // namespace

bool ReadFileBytes(const std::string& path, std::string* bytes)
{
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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
    DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(Wide(path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = Narrow(found.cFileName);
            if (name == "." || name == "..") continue;
            std::string child = path + "\\" + name;
            ::SetFileAttributesW(Wide(child).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                ::DeleteFileW(Wide(child).c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(Wide(path).c_str());
}

std::string SpecialFolder(int csidl)
{
    wchar_t path[MAX_PATH] = L"";
    ::SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE);
    std::string folder = Narrow(path);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::map<std::string, RegistryValue> MachineKeyValues(const std::string& keyPath, REGSAM view)
{
    std::map<std::string, RegistryValue> values;
    HKEY key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(keyPath).c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        BYTE data[2048];
        DWORD nameLength = 256, dataLength = sizeof(data), type = 0;
        if (::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
            break;
        std::string bytes(reinterpret_cast<char*>(data), dataLength);
        // Strings as the program holds them, with their terminating zero.
        if (type == REG_SZ)
            bytes = Narrow(std::wstring(reinterpret_cast<wchar_t*>(data), dataLength / sizeof(wchar_t)));
        values[Narrow(name)] = {type, bytes};
    }
    ::RegCloseKey(key);
    return values;
}

bool MachineKeyExists(const std::string& keyPath, REGSAM view)
{
    HKEY key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(keyPath).c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

std::string ShortcutTarget(const std::string& lnkPath)
{
    // From the link's item list: Wine keeps the path itself in the ANSI code page too.
    std::string target;
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link))))
        return target;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        LPITEMIDLIST items = nullptr;
        wchar_t path[MAX_PATH] = L"";
        if (SUCCEEDED(file->Load(Wide(lnkPath).c_str(), STGM_READ)) && SUCCEEDED(link->GetIDList(&items)) && items) {
            if (::SHGetPathFromIDListW(items, path)) target = Narrow(path);
            ::CoTaskMemFree(items);
        }
        file->Release();
    }
    link->Release();
    return target;
}

int CountSetupTempFiles()
{
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    int count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((std::wstring(temp) + L"VD*.tmp").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do ++count;
        while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    return count;
}

const char* const kSamplePayloadFiles[4] = {"SpecsList.ini", "Optimization.dll", "Optimization.exe", "uninstall.exe"};

std::vector<std::string> SamplePayloadFiles()
{
    return {std::begin(kSamplePayloadFiles), std::end(kSamplePayloadFiles)};
}

void RemoveInstallation(const std::string& installFolder)
{
    std::string folder = installFolder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    RemoveTree(folder);
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, Wide(std::string(kUninstallKey) + expected::kProductName).c_str());
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, Wide(kProductKey).c_str());
    RemoveTree(SpecialFolder(CSIDL_PROGRAMS) + "\\" + expected::kProductName);
    ::DeleteFileW(Wide(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kMainProgramLink).c_str());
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
