#include "install/PayloadNames.h"

#include <windows.h>

#include <set>

#include "framework/CodePage.h"
#include "install/EntryName.h"
#include "install/InstallNames.h"
#include "install/PayloadCopy.h"
#include "install/Registration.h"
#include "res/resource.h"

namespace {

// Characters of a path on its way to the system (folder and name are held as GB18030).
size_t PathLength(const CString& installFolder, const CString& name)
{
    return ToUtf16(installFolder + name, CODEPAGE_GB18030).size();
}

// What the file system compares: letter case and the kind of slash do not count.
std::wstring FileSystemKey(const CString& name)
{
    const std::u16string characters = ToUtf16(name, CODEPAGE_GB18030);
    std::wstring key(characters.begin(), characters.end());
    for (wchar_t& ch : key)
        if (ch == L'/') ch = L'\\';
    if (!key.empty()) ::CharUpperBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

}  // namespace

PayloadNamesCheck CheckPayloadNames(CPayloadArchive& archive, int count, const CString& installFolder)
{
    std::set<std::wstring> taken;
    for (int position = 0; position < count; ++position) {
        CString entryName;
        if (!archive.GetEntryName(position, entryName)) return NAMES_UNREADABLE;
        const CString name = EntryNameAsText(entryName, archive.IsEntryNameUtf8());
        if (IsFolderEntryName(name)) continue;
        if (!IsEntryNameInsideFolder(name) || !CanWindowsHoldName(name) || PathLength(installFolder, name) >= MAX_PATH ||
            !taken.insert(FileSystemKey(name)).second)
            return NAMES_REFUSED;
    }
    return NAMES_INSTALLABLE;
}

// The longest name the installation writes in its folder: a payload file's or the script's.
static size_t LongestInstalledName()
{
    size_t longest = ToUtf16(kUninstallScriptName, CODEPAGE_GB18030).size();
    CPayloadCopy copy;
    CPayloadArchive archive;
    if (copy.Create(IDR_PAYLOAD) && archive.OpenDescriptor(copy.Descriptor())) {
        int count = archive.GetEntryCount();
        CString entryName;
        for (int position = 0; position < count && archive.GetEntryName(position, entryName); ++position) {
            const CString name = EntryNameAsText(entryName, archive.IsEntryNameUtf8());
            const size_t length = ToUtf16(name, CODEPAGE_GB18030).size();
            if (!IsFolderEntryName(name) && length > longest) longest = length;
        }
    }
    archive.Close();
    copy.Delete();
    return longest;
}

BOOL InstallationFitsFolder(const CString& installFolder)
{
    if (!UninstallEntryFits(installFolder)) return FALSE;
    return PathLength(installFolder, CString()) + LongestInstalledName() < MAX_PATH;
}
