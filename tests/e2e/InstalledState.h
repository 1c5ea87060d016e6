// What an installation leaves on the machine, read back as a user or the uninstaller would.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// File contents; missing files read as not present.
bool ReadFileBytes(const std::string& path, std::string* bytes);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
void RemoveTree(const std::string& path);

std::string SpecialFolder(int csidl);  // without a trailing backslash

struct RegistryValue {
    DWORD type;
    std::string data;
    bool operator==(const RegistryValue& other) const { return type == other.type && data == other.data; }
};
// Every value of a key below HKEY_LOCAL_MACHINE; empty when the key is missing. The
// key is read in the tests' own registry view, the 32-bit one as the program's, or
// in the one that view names (KEY_WOW64_64KEY: the 64-bit one).
std::map<std::string, RegistryValue> MachineKeyValues(const std::string& keyPath, REGSAM view = 0);
bool MachineKeyExists(const std::string& keyPath, REGSAM view = 0);

// The target path a .lnk file opens, or empty.
std::string ShortcutTarget(const std::string& lnkPath);

// Temporary files left by setup.exe ("VD*.tmp").
int CountSetupTempFiles();

// Removes the product's folder, registry keys and shortcuts from earlier runs.
void RemoveInstallation(const std::string& installFolder);

// The file entries of this build's sample payload, in archive order.
extern const char* const kSamplePayloadFiles[4];
std::vector<std::string> SamplePayloadFiles();

// The whole uninstall script of a successful installation of these file entries.
std::string ExpectedScript(const std::string& installFolder, const std::vector<std::string>& fileEntries);
