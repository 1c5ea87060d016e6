// What the uninstaller may remove. It runs with administrator rights and reads a
// script that anybody who can write the install folder can edit, so it acts only on
// what the installation can have made: files and folders in the install folder, the
// program group and its shortcuts, the desktop shortcut, and the product's registry keys.
// Paths are code page 936 text ("X:\a\b"), GB18030 beyond it; names compare as
// Windows compares them, as UTF-16 without regard to the case of any letter.
#pragma once

#include <memory>
#include <vector>

#include "framework/CString.h"

struct RemovalPlaces {
    CString installFolder;   // the script's folder; "E:" or "E:\" for a drive root
    CString programsFolder;  // the user's Start-menu programs folder
    CString desktopFolder;   // the user's desktop folder
    CString productName;     // names the program group and the registry keys
    // The file names of the shortcuts in the program group and on the desktop; the
    // programs folder itself holds none of the product's.
    std::vector<CString> groupShortcutNames;
    std::vector<CString> desktopShortcutNames;
    // Never removed, and never entered unless the install folder lies inside them:
    // the Windows folder, Program Files, the profiles, the special folders.
    std::vector<CString> protectedFolders;
};

// Fills the shortcut names from the setup's shortcut table, never from the script.
void AddShortcutTableNames(RemovalPlaces* places);

enum RemovalVerdict {
    REMOVAL_ALLOWED,
    REMOVAL_REFUSED,  // reported and left alone
    REMOVAL_ROOT,     // the drive root the product was installed into: kept without a word
};

struct SplitRemovalPlaces;

// The rules for one set of places, split into their components once: an uninstaller
// judges thousands of paths against the same places.
class CRemovalRules {
public:
    explicit CRemovalRules(const RemovalPlaces& places);
    CRemovalRules(CRemovalRules&&) noexcept;
    CRemovalRules& operator=(CRemovalRules&&) noexcept;
    ~CRemovalRules();

    RemovalVerdict JudgeFile(const CString& path) const;
    RemovalVerdict JudgeFolder(const CString& path) const;

private:
    // Not shared: std::shared_ptr would link the throwing half of the standard library.
    std::unique_ptr<const SplitRemovalPlaces> m_places;
};

// One judgement against places that are split for it alone.
RemovalVerdict JudgeFileRemoval(const RemovalPlaces& places, const CString& path);
RemovalVerdict JudgeFolderRemoval(const RemovalPlaces& places, const CString& path);

// A key at or below SOFTWARE\<product>, the product's Uninstall key or the product's
// own key of the "Language" value, all of HKEY_LOCAL_MACHINE.
BOOL IsProductRegistryKey(const CString& productName, const CString& keyPath);
// A registry path without its last component, which names a value when the path is a
// value's; empty when there is no backslash.
CString RegistryParentKey(const CString& path);
CString RegistryLastName(const CString& path);

// The components of "X:\a\b" (drive first, upper case), FALSE for a path that is not
// absolute or holds an empty, ".", ".." or otherwise unusable component.
BOOL SplitAbsolutePath(const CString& path, std::vector<CString>* components);
// Both paths valid and equal without regard to the case of letters.
BOOL IsSamePath(const CString& a, const CString& b);
// The path up to its last backslash ("E:" for "E:\\x"); empty when it has none.
CString FolderOfPath(const CString& path);
// A folder's path without one trailing backslash ("E:\\" becomes "E:").
CString WithoutTrailingBackslash(const CString& folder);
