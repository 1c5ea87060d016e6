#include "install/RemovalRules.h"

#include "framework/CodePage.h"
#include "framework/NameCase.h"
#include "install/InstallNames.h"
#include "install/InstallTexts.h"
#include "install/WindowsFileNames.h"

namespace {

// A name as the rules compare it: UTF-16 in upper case, as Windows compares names.
typedef std::u16string NameKey;
typedef std::vector<NameKey> Components;
typedef std::vector<CString> Names;

// Code page 936: a lead byte and the byte after it are one character, and that trail
// byte may be a backslash or a letter. A four-byte GB18030 character is two such pairs.
bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

NameKey KeyOf(const CString& name)
{
    return UpperCaseName(ToUtf16(name, static_cast<size_t>(name.GetLength()), CODEPAGE_GB18030));
}

// Splits at backslashes that are characters of their own; FALSE for an empty part
// or a lead byte without its trail byte.
bool SplitAtBackslashes(const char* text, Names* parts)
{
    CString part;
    for (const char* p = text;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (part.IsEmpty()) return false;
            parts->push_back(part);
            part.Empty();
            if (*p == '\0') return true;
        } else if (IsLeadByte(static_cast<unsigned char>(*p))) {
            if (p[1] == '\0') return false;
            part += p[0];
            part += p[1];
            ++p;
        } else {
            part += *p;
        }
    }
}

// The last character is a backslash of its own, not the trail byte of another one.
bool EndsWithBackslashCharacter(const CString& text)
{
    bool last = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        last = text[i] == '\\';
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return last;
}

// The components of an absolute path: as written (the drive in upper case) when names
// is given, and as compared. False for a path that is not absolute or holds a
// component that Windows cannot hold under that name.
bool SplitPath(const CString& path, Names* names, Components* keys)
{
    if (names) names->clear();
    keys->clear();
    // "X:" alone or "X:\..."; one trailing backslash is allowed ("X:\", a folder's path).
    if (path.GetLength() < 2 || path[1] != ':') return false;
    const char drive = AsciiUpper(path[0]);
    if (drive < 'A' || drive > 'Z') return false;
    const CString driveName = CString(&drive, 1) + ":";
    if (names) names->push_back(driveName);
    keys->push_back(KeyOf(driveName));
    if (path.GetLength() == 2) return true;
    if (path[2] != '\\') return false;
    CString rest = path.Mid(3);
    if (rest.IsEmpty()) return true;
    if (EndsWithBackslashCharacter(rest)) rest = rest.Left(rest.GetLength() - 1);
    Names parts;
    if (!SplitAtBackslashes(rest, &parts)) return false;
    for (const CString& part : parts) {
        const std::u16string name = ToUtf16(part, static_cast<size_t>(part.GetLength()), CODEPAGE_GB18030);
        if (!IsHoldableComponent(name)) return false;
        if (names) names->push_back(part);
        keys->push_back(UpperCaseName(name));
    }
    return true;
}

bool Split(const CString& path, Components* keys)
{
    return SplitPath(path, nullptr, keys);
}

// A registry key's path: its names as compared.
bool SplitKeyPath(const CString& path, Components* keys)
{
    Names names;
    if (!SplitAtBackslashes(path, &names)) return false;
    for (const CString& name : names) keys->push_back(KeyOf(name));
    return true;
}

// a lies inside b (strictly, or also when equal).
bool IsInside(const Components& a, const Components& b, bool orEqual)
{
    if (b.empty() || a.size() < b.size() || (!orEqual && a.size() == b.size())) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool IsSame(const Components& a, const Components& b)
{
    return a.size() == b.size() && IsInside(a, b, true);
}

}  // namespace

struct SplitRemovalPlaces {
    Components install, programs, desktop, group;
    Components groupShortcuts, desktopShortcuts;  // file names
    std::vector<Components> protectedFolders;
    NameKey programFiles[2] = {KeyOf("Program Files"), KeyOf("Program Files (x86)")};
    bool valid = false;
};

namespace {

typedef SplitRemovalPlaces Places;

bool IsOneOf(const NameKey& name, const Components& names)
{
    for (const NameKey& each : names)
        if (name == each) return true;
    return false;
}

// Shortcut file names as compared; a name that is not one component is left out.
Components SplitFileNames(const std::vector<CString>& names)
{
    Components keys;
    for (const CString& name : names) {
        const std::u16string text = ToUtf16(name, static_cast<size_t>(name.GetLength()), CODEPAGE_GB18030);
        if (IsHoldableComponent(text)) keys.push_back(UpperCaseName(text));
    }
    return keys;
}

// Program Files below a drive root, whichever drive.
bool IsProgramFilesFolder(const Places& places, const Components& path)
{
    return path.size() == 2 && (path[1] == places.programFiles[0] || path[1] == places.programFiles[1]);
}

Places SplitPlaces(const RemovalPlaces& places)
{
    Places split;
    split.valid = Split(places.installFolder, &split.install) && !places.productName.IsEmpty();
    if (!Split(places.programsFolder, &split.programs)) split.programs.clear();
    Components group;
    // The product's name is one component: the group lies right in the programs folder.
    if (!split.programs.empty() && !EndsWithBackslashCharacter(places.productName) &&
        Split(places.programsFolder + "\\" + places.productName, &group) &&
        group.size() == split.programs.size() + 1) {
        split.group = group;
    }
    if (!Split(places.desktopFolder, &split.desktop)) split.desktop.clear();
    split.groupShortcuts = SplitFileNames(places.groupShortcutNames);
    split.desktopShortcuts = SplitFileNames(places.desktopShortcutNames);
    for (const CString& folder : places.protectedFolders) {
        Components components;
        if (Split(folder, &components)) split.protectedFolders.push_back(components);
    }
    split.protectedFolders.push_back(split.programs);
    split.protectedFolders.push_back(split.desktop);
    return split;
}

bool IsProtected(const Places& places, const Components& path)
{
    if (path.size() == 1 || IsProgramFilesFolder(places, path)) return true;
    for (const Components& folder : places.protectedFolders)
        if (IsSame(path, folder)) return true;
    return false;
}

// Inside a protected folder that the install folder does not lie inside.
bool IsInForbiddenArea(const Places& places, const Components& path)
{
    for (const Components& folder : places.protectedFolders)
        if (IsInside(path, folder, true) && !IsInside(places.install, folder, false)) return true;
    if (path.size() >= 2) {
        Components top(path.begin(), path.begin() + 2);
        if (IsProgramFilesFolder(places, top) && !IsInside(places.install, top, false)) return true;
    }
    return false;
}

// The base a path is judged against, or null when it is refused.
const Components* FileBase(const Places& places, const Components& path)
{
    if (!places.valid || path.size() < 2) return nullptr;
    // Beside the install folder, only the shortcuts the setup makes, each where it makes it.
    const Components parent(path.begin(), path.end() - 1);
    if (IsSame(parent, places.group) && IsOneOf(path.back(), places.groupShortcuts)) return &places.group;
    if (IsSame(parent, places.desktop) && IsOneOf(path.back(), places.desktopShortcuts)) return &places.desktop;
    if (IsInside(path, places.install, false) && !IsInForbiddenArea(places, path)) return &places.install;
    return nullptr;
}

const Components* FolderBase(const Places& places, const Components& path)
{
    if (!places.valid || IsProtected(places, path)) return nullptr;
    // The setup makes the group folder alone, nothing inside it but the shortcuts.
    if (IsSame(path, places.group)) return &places.group;
    if (IsInside(path, places.install, true) && !IsInForbiddenArea(places, path)) return &places.install;
    return nullptr;
}

// The first count names joined by backslashes.
CString JoinNames(const Names& names, size_t count)
{
    CString path;
    for (size_t i = 0; i < count && i < names.size(); ++i) {
        if (i > 0) path += '\\';
        path += names[i];
    }
    return path;
}

}  // namespace

BOOL SplitAbsolutePath(const CString& path, std::vector<CString>* components)
{
    Components keys;
    return SplitPath(path, components, &keys);
}

CString FolderOfPath(const CString& path)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == '\\') cut = i;
        if (IsLeadByte(static_cast<unsigned char>(path[i]))) ++i;
    }
    return cut >= 0 ? path.Left(cut) : CString();
}

CString WithoutTrailingBackslash(const CString& folder)
{
    return EndsWithBackslashCharacter(folder) ? folder.Left(folder.GetLength() - 1) : folder;
}

BOOL IsSamePath(const CString& a, const CString& b)
{
    Components first, second;
    return Split(a, &first) && Split(b, &second) && IsSame(first, second);
}

CRemovalRules::CRemovalRules(const RemovalPlaces& places)
    : m_places(new SplitRemovalPlaces(SplitPlaces(places)))
{
}

CRemovalRules::CRemovalRules(CRemovalRules&&) noexcept = default;
CRemovalRules& CRemovalRules::operator=(CRemovalRules&&) noexcept = default;
CRemovalRules::~CRemovalRules() = default;

RemovalVerdict CRemovalRules::JudgeFile(const CString& path) const
{
    Components components;
    // A file's path never ends in a backslash.
    if (EndsWithBackslashCharacter(path) || !Split(path, &components)) return REMOVAL_REFUSED;
    return FileBase(*m_places, components) ? REMOVAL_ALLOWED : REMOVAL_REFUSED;
}

RemovalVerdict CRemovalRules::JudgeFolder(const CString& path) const
{
    Components components;
    if (!Split(path, &components)) return REMOVAL_REFUSED;
    // An installation into a drive root names the root as its folder.
    if (components.size() == 1 && m_places->valid && IsSame(components, m_places->install)) return REMOVAL_ROOT;
    return FolderBase(*m_places, components) ? REMOVAL_ALLOWED : REMOVAL_REFUSED;
}

void AddShortcutTableNames(RemovalPlaces* places)
{
    for (const ShortcutRecord& record : kShortcutTable) places->groupShortcutNames.push_back(record.shortcutName);
    places->desktopShortcutNames.push_back(kShortcutTable[DESKTOP_SHORTCUT_RECORD].shortcutName);
}

RemovalVerdict JudgeFileRemoval(const RemovalPlaces& places, const CString& path)
{
    return CRemovalRules(places).JudgeFile(path);
}

RemovalVerdict JudgeFolderRemoval(const RemovalPlaces& places, const CString& path)
{
    return CRemovalRules(places).JudgeFolder(path);
}

CString RegistryParentKey(const CString& path)
{
    Names parts;
    if (!SplitAtBackslashes(path, &parts) || parts.size() < 2) return CString();
    return JoinNames(parts, parts.size() - 1);
}

CString RegistryLastName(const CString& path)
{
    Names parts;
    if (!SplitAtBackslashes(path, &parts) || parts.size() < 2) return CString();
    return parts.back();
}

BOOL IsProductRegistryKey(const CString& productName, const CString& keyPath)
{
    Components key;
    if (productName.IsEmpty() || !SplitKeyPath(keyPath, &key)) return FALSE;
    CString softwareKey, uninstallKey;
    softwareKey.Format("%s\\%s", kSoftwareKeyPath, static_cast<const char*>(productName));
    uninstallKey.Format("%s\\%s", kUninstallKeyPath, static_cast<const char*>(productName));
    for (const char* allowed : {static_cast<const char*>(softwareKey), static_cast<const char*>(uninstallKey),
                                kProductKeyPath}) {
        Components base;
        if (SplitKeyPath(allowed, &base) && IsInside(key, base, true)) return TRUE;
    }
    return FALSE;
}
