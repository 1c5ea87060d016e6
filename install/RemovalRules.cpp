#include "install/RemovalRules.h"

#include <cstring>

#include "install/InstallNames.h"

namespace {

typedef std::vector<CString> Components;

// Code page 936: a lead byte and the byte after it are one character, and that trail
// byte may be a backslash or a letter.
bool IsLeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

char FoldCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(const CString& a, const CString& b)
{
    if (a.GetLength() != b.GetLength()) return false;
    for (int i = 0; i < a.GetLength(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(a[i]))) {
            if (a[i] != b[i] || i + 1 >= a.GetLength() || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

// Splits at backslashes that are characters of their own; FALSE for an empty part
// or a lead byte without its trail byte.
bool SplitAtBackslashes(const char* text, Components* parts)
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

bool IsUsableFileName(const CString& name)
{
    if (name == "." || name == "..") return false;
    const char last = name[name.GetLength() - 1];
    // Windows drops trailing dots and spaces, so such a name stands for another one.
    if (last == '.' || last == ' ') return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            ++i;
            continue;
        }
        if (c < 0x20 || strchr("<>:\"/|?*", c)) return false;
    }
    return true;
}

bool Split(const CString& path, Components* components)
{
    components->clear();
    return SplitAbsolutePath(path, components) != FALSE;
}

// a lies inside b (strictly, or also when equal).
bool IsInside(const Components& a, const Components& b, bool orEqual)
{
    if (b.empty() || a.size() < b.size() || (!orEqual && a.size() == b.size())) return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (!SameName(a[i], b[i])) return false;
    return true;
}

bool IsSame(const Components& a, const Components& b)
{
    return a.size() == b.size() && IsInside(a, b, true);
}

bool EndsWithLink(const CString& name)
{
    return name.GetLength() > 4 && SameName(name.Right(4), ".lnk");
}

// Program Files below a drive root, whichever drive.
bool IsProgramFilesFolder(const Components& path)
{
    return path.size() == 2 && (SameName(path[1], "Program Files") || SameName(path[1], "Program Files (x86)"));
}

}  // namespace

struct SplitRemovalPlaces {
    Components install, programs, desktop, group;
    std::vector<Components> protectedFolders;
    bool valid = false;
};

namespace {

typedef SplitRemovalPlaces Places;

Places SplitPlaces(const RemovalPlaces& places)
{
    Places split;
    split.valid = Split(places.installFolder, &split.install) && !places.productName.IsEmpty();
    if (Split(places.programsFolder, &split.programs) &&
        SplitAtBackslashes(places.productName, &split.group) && split.group.size() == 1 &&
        IsUsableFileName(split.group[0])) {
        split.group.insert(split.group.begin(), split.programs.begin(), split.programs.end());
    } else {
        split.programs.clear();
        split.group.clear();
    }
    if (!Split(places.desktopFolder, &split.desktop)) split.desktop.clear();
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
    if (path.size() == 1 || IsProgramFilesFolder(path)) return true;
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
        if (IsProgramFilesFolder(top) && !IsInside(places.install, top, false)) return true;
    }
    return false;
}

// The base a path is judged against, or null when it is refused.
const Components* FileBase(const Places& places, const Components& path)
{
    if (!places.valid || path.size() < 2) return nullptr;
    if (IsInside(path, places.group, false)) return &places.group;
    const Components parent(path.begin(), path.end() - 1);
    if (EndsWithLink(path.back())) {
        if (IsSame(parent, places.programs)) return &places.programs;
        if (IsSame(parent, places.desktop)) return &places.desktop;
    }
    if (IsInside(path, places.install, false) && !IsInForbiddenArea(places, path)) return &places.install;
    return nullptr;
}

const Components* FolderBase(const Places& places, const Components& path)
{
    if (!places.valid || IsProtected(places, path)) return nullptr;
    if (IsInside(path, places.group, true)) return &places.group;
    if (IsInside(path, places.install, true) && !IsInForbiddenArea(places, path)) return &places.install;
    return nullptr;
}

CString JoinComponents(const Components& components)
{
    CString path;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0) path += '\\';
        path += components[i];
    }
    return path;
}

}  // namespace

BOOL SplitAbsolutePath(const CString& path, std::vector<CString>* components)
{
    // "X:" alone or "X:\..."; one trailing backslash is allowed ("X:\", a folder's path).
    if (path.GetLength() < 2 || path[1] != ':') return FALSE;
    const char drive = FoldCase(path[0]);
    if (drive < 'A' || drive > 'Z') return FALSE;
    components->push_back(CString(&drive, 1) + ":");
    if (path.GetLength() == 2) return TRUE;
    if (path[2] != '\\') return FALSE;
    CString rest = path.Mid(3);
    if (rest.IsEmpty()) return TRUE;
    if (EndsWithBackslashCharacter(rest)) rest = rest.Left(rest.GetLength() - 1);
    Components parts;
    if (!SplitAtBackslashes(rest, &parts)) return FALSE;
    for (const CString& part : parts) {
        if (!IsUsableFileName(part)) return FALSE;
        components->push_back(part);
    }
    return TRUE;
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

CString CRemovalRules::Base(const CString& path) const
{
    Components components;
    if (!Split(path, &components)) return CString();
    const Components* base = FileBase(*m_places, components);
    if (!base) base = FolderBase(*m_places, components);
    return base ? JoinComponents(*base) : CString();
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
    Components parts;
    if (!SplitAtBackslashes(path, &parts) || parts.size() < 2) return CString();
    parts.pop_back();
    return JoinComponents(parts);
}

CString RegistryLastName(const CString& path)
{
    Components parts;
    if (!SplitAtBackslashes(path, &parts) || parts.size() < 2) return CString();
    return parts.back();
}

BOOL IsProductRegistryKey(const CString& productName, const CString& keyPath)
{
    Components key;
    if (productName.IsEmpty() || !SplitAtBackslashes(keyPath, &key)) return FALSE;
    CString softwareKey, uninstallKey;
    softwareKey.Format("%s\\%s", kSoftwareKeyPath, static_cast<const char*>(productName));
    uninstallKey.Format("%s\\%s", kUninstallKeyPath, static_cast<const char*>(productName));
    for (const char* allowed : {static_cast<const char*>(softwareKey), static_cast<const char*>(uninstallKey),
                                kProductKeyPath}) {
        Components base;
        if (SplitAtBackslashes(allowed, &base) && IsInside(key, base, true)) return TRUE;
    }
    return FALSE;
}
