#include "install/Registration.h"

#include <objbase.h>
#include <shlobj.h>

#include "app/InstallContext.h"
#include "framework/WidePath.h"
#include "install/FolderPath.h"
#include "install/InstallNames.h"
#include "install/InstallTexts.h"
#include "install/RegistryKey.h"
#include "install/UninstallScript.h"

namespace {

// The shell's link object, named here rather than taken from the uuid library, whose
// one table of every known id would come along with it.
const CLSID kShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The "UninstallString" value: the uninstaller's path in the folder, in double quotation marks.
CString UninstallCommand(const char* installFolder)
{
    CString command;
    command.Format("\"%s%s\"", installFolder, kUninstallerName);
    return command;
}

}  // namespace

BOOL WriteLanguageValue(UINT codePage)
{
    CRegistryKey key;
    key.SetRootKey(HKEY_LOCAL_MACHINE);
    CString keyPath;
    keyPath.Format("%s", kProductKeyPath);
    if (key.Open(keyPath, TRUE)) {
        key.SetDwordValue(kLanguageValue, codePage);
        key.Close();
    }
    return TRUE;
}

BOOL RegisterUninstallEntry()
{
    CRegistryKey key;
    key.SetRootKey(HKEY_LOCAL_MACHINE);
    CString keyPath;
    keyPath.Format("%s\\%s", kUninstallKeyPath, theContext.productDisplayName);
    if (!key.Open(keyPath, TRUE)) return FALSE;
    key.SetStringValue(kDisplayNameValue, theContext.productDisplayName);
    key.SetStringValue(kUninstallStringValue, UninstallCommand(theContext.installFolder));
    key.Close();
    return TRUE;
}

BOOL UninstallEntryFits(const char* installFolder)
{
    return CRegistryKey::FitsStringValue(UninstallCommand(installFolder));
}

BOOL CreateShortcuts()
{
    return CreateShortcutsWith(AfxGetSpecialFolderPath);
}

BOOL CreateShortcutsWith(SpecialFolderLookup lookup)
{
    const char* installFolder = theContext.installFolder;
    const char* productName = theContext.productDisplayName;

    CString programs;
    if (!lookup(CSIDL_PROGRAMS, &programs)) return FALSE;
    const CString programsFolder = WithTrailingBackslash(programs);
    CString groupFolder;
    groupFolder.Format("%s%s", static_cast<const char*>(programsFolder), productName);
    // An existing group folder is reused; any other failure shows as failed saves below.
    ::CreateDirectoryW(CWidePath(groupFolder), nullptr);

    // Each line follows the attempt, whether or not the shortcut could be saved.
    for (const ShortcutRecord& record : kShortcutTable) {
        CString target;
        target.Format("%s%s", installFolder, record.targetName);
        CString shortcutPath;
        shortcutPath.Format("%s\\%s", static_cast<const char*>(groupFolder), record.shortcutName);
        CreateShellLink(target, shortcutPath);
        WriteFileLine(shortcutPath);
    }
    WriteFolderLine(programsFolder, productName);

    CString desktop;
    if (!lookup(CSIDL_DESKTOPDIRECTORY, &desktop)) return FALSE;
    const ShortcutRecord& desktopRecord = kShortcutTable[DESKTOP_SHORTCUT_RECORD];
    CString target;
    target.Format("%s%s", installFolder, desktopRecord.targetName);
    CString shortcutPath;
    shortcutPath.Format("%s\\%s", static_cast<const char*>(desktop), desktopRecord.shortcutName);
    CreateShellLink(target, shortcutPath);
    WriteFileLine(shortcutPath);

    WriteUninstallerTexts();
    return TRUE;
}

BOOL CreateShellLink(const char* target, const char* shortcutPath)
{
    // A path that does not fit MAX_PATH wide characters is not used at all: saving
    // under a cut, unterminated name would be worse than not saving.
    const CWidePath widePath(shortcutPath);
    if (widePath.Str().size() >= MAX_PATH) return FALSE;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                                reinterpret_cast<void**>(&link)))) {
        return FALSE;
    }
    link->SetPath(CWidePath(target));
    IPersistFile* file = nullptr;
    if (FAILED(link->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(&file)))) {
        link->Release();
        return FALSE;
    }
    file->Save(widePath, TRUE);
    file->Release();
    link->Release();
    return TRUE;
}
