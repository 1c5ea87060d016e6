#include "uninstall/Uninstaller.h"

#include <windows.h>
#include <shlobj.h>

#include "app/InstallContext.h"
#include "framework/WidePath.h"
#include "install/InstallNames.h"
#include "install/RegistryKey.h"

namespace {

// The script on disk is brought up to date after this many removals, and before
// every question (the user may end the process there).
const int kCheckpointEvery = 200;
const char kNewScriptSuffix[] = ".new";

CString JoinPath(const CString& folder, const char* name)
{
    CString path;
    path.Format("%s\\%s", static_cast<const char*>(folder), name);
    return path;
}

// The long form of an existing path, so that short 8.3 names cannot slip past the
// rules. Only a name with a tilde can be a short name that differs from its long
// one; the others are left alone, as asking costs a search of every folder.
CString LongPath(const CString& path)
{
    if (path.Find('~') < 0) return path;
    wchar_t full[MAX_PATH] = L"";
    DWORD length = ::GetLongPathNameW(CWidePath(path), full, MAX_PATH);
    return length > 0 && length < MAX_PATH ? TextFromWide(full, static_cast<int>(length)) : path;
}

CString SpecialFolder(int csidl)
{
    CString folder;
    if (!AfxGetSpecialFolderPath(csidl, &folder) || folder.IsEmpty()) return CString();
    return WithoutTrailingBackslash(LongPath(folder));
}

BOOL ReadWholeFile(const char* path, std::string* bytes)
{
    HANDLE file = ::CreateFileW(CWidePath(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    bytes->clear();
    char buffer[65536];
    DWORD read = 0;
    BOOL ok = TRUE;
    while ((ok = ::ReadFile(file, buffer, sizeof buffer, &read, nullptr)) && read > 0) bytes->append(buffer, read);
    ::CloseHandle(file);
    return ok;
}

// Writes all bytes and makes sure they are on the disk before the file is closed.
BOOL WriteWholeFileThrough(const char* path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(CWidePath(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size() && ::FlushFileBuffers(file);
    return ::CloseHandle(file) && ok;
}

DWORD Attributes(const char* path)
{
    return ::GetFileAttributesW(CWidePath(path));
}

BOOL Exists(const char* path)
{
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

BOOL IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Only a read-only file refuses to go, so its attributes are reset after a failure
// rather than before every removal.
BOOL DeleteOneFile(const char* path)
{
    const CWidePath wide(path);
    if (::DeleteFileW(wide)) return TRUE;
    ::SetFileAttributesW(wide, FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileW(wide) || !Exists(path);
}

BOOL RemoveFolder(const char* path)
{
    return ::RemoveDirectoryW(CWidePath(path)) || !Exists(path);
}

BOOL RemoveAtRestart(const char* path)
{
    return ::MoveFileExW(CWidePath(path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// Another program holds the file open (a running program, an open document).
BOOL IsInUse(const char* path)
{
    HANDLE file = ::CreateFileW(CWidePath(path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return FALSE;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The names in a folder, without "." and "..".
std::vector<CString> FolderContent(const CString& folder)
{
    std::vector<CString> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(CWidePath(JoinPath(folder, "*")), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        CString name = TextFromWide(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

const int kProtectedFolderIds[] = {
    CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
    CSIDL_PROFILE, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_PERSONAL,
    CSIDL_COMMON_DOCUMENTS, CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PROGRAMS,
    CSIDL_COMMON_PROGRAMS, CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU, CSIDL_STARTUP, CSIDL_COMMON_STARTUP,
    CSIDL_FONTS, CSIDL_TEMPLATES,
};

}  // namespace

CUninstaller::CUninstaller(const CString& scriptFolder, IUninstallReport& report)
    : m_report(report), m_rules(m_places)
{
    m_folder = WithoutTrailingBackslash(scriptFolder);
    m_scriptPath = JoinPath(m_folder, kUninstallScriptName);
    m_uninstallerPath = JoinPath(m_folder, kUninstallerName);
}

BOOL CUninstaller::LoadScript()
{
    std::string bytes;
    if (!ReadWholeFile(m_scriptPath, &bytes)) return FALSE;
    m_entries.clear();
    for (const CString& text : SplitScriptLines(bytes)) {
        Entry entry;
        entry.line = ParseScriptLine(text);
        m_texts.Take(entry.line);
        m_entries.push_back(entry);
    }
    return TRUE;
}

void CUninstaller::FindPlaces()
{
    m_folder = WithoutTrailingBackslash(LongPath(m_folder + "\\"));
    m_scriptPath = JoinPath(m_folder, kUninstallScriptName);
    m_uninstallerPath = JoinPath(m_folder, kUninstallerName);
    m_places.installFolder = m_folder;
    m_places.programsFolder = SpecialFolder(CSIDL_PROGRAMS);
    m_places.desktopFolder = SpecialFolder(CSIDL_DESKTOPDIRECTORY);
    // The product's own name, not the script's: the script can be edited by others.
    m_places.productName = kProductDisplayName;
    AddShortcutTableNames(&m_places);
    for (int id : kProtectedFolderIds) {
        CString folder = SpecialFolder(id);
        if (!folder.IsEmpty()) m_places.protectedFolders.push_back(folder);
    }
    // The folder that holds every user's profile.
    CString profiles = FolderOfPath(SpecialFolder(CSIDL_PROFILE));
    if (!profiles.IsEmpty()) m_places.protectedFolders.push_back(profiles);
    CString temp;
    if (AfxGetTempPath(&temp)) m_places.protectedFolders.push_back(WithoutTrailingBackslash(LongPath(temp)));
    m_rules = CRemovalRules(m_places);
}

UninstallResult CUninstaller::Run()
{
    FindPlaces();
    if (!CheckFilesNotInUse() || !RemoveFiles()) {
        RewriteScript();
        return UNINSTALL_STOPPED;
    }
    Checkpoint();
    RemoveRegistryEntries();
    FinishDeferred();
    if (!m_afterRestart.empty()) {
        CString names;
        for (const CString& path : m_afterRestart) names += (names.IsEmpty() ? "" : "\n") + path;
        m_report.Tell(m_texts.Fill(TEXT_AFTER_RESTART, names));
    }
    return m_left.empty() ? UNINSTALL_COMPLETE : UNINSTALL_LEFT_ITEMS;
}

BOOL CUninstaller::CheckFilesNotInUse()
{
    m_report.ShowStage(m_texts.Get(TEXT_CHECKING));
    for (Entry& entry : m_entries) {
        if (entry.line.kind != SCRIPT_LINE_FILE || IsPending(entry.line.path)) continue;
        const CString& path = entry.line.path;
        if (m_rules.JudgeFile(path) != REMOVAL_ALLOWED || IsFolder(Attributes(path))) continue;
        while (IsInUse(path)) {
            if (m_report.AskRetry(m_texts.Fill(TEXT_RETRY, path))) continue;
            if (m_report.AskYesNo(m_texts.Get(TEXT_TERMINATE))) return FALSE;
            m_skipped.push_back(path);
            break;
        }
        m_report.KeepAlive();
    }
    return TRUE;
}

BOOL CUninstaller::RemoveFiles()
{
    m_report.ShowStage(m_texts.Get(TEXT_REMOVING_FILES));
    int total = 0;
    for (const Entry& entry : m_entries)
        if (entry.line.kind == SCRIPT_LINE_FILE || entry.line.kind == SCRIPT_LINE_FOLDER ||
            entry.line.kind == SCRIPT_LINE_REGISTRY)
            ++total;
    m_report.ShowProgress(0, total);
    for (Entry& entry : m_entries) {
        BOOL goOn = TRUE;
        switch (entry.line.kind) {
        case SCRIPT_LINE_FILE: goOn = RemoveFileEntry(entry); break;
        case SCRIPT_LINE_FOLDER: goOn = RemoveFolderEntry(entry); break;
        case SCRIPT_LINE_UNKNOWN: Refuse(entry); break;
        default: continue;
        }
        if (!goOn) return FALSE;
        m_report.ShowProgress(++m_nDone, total);
        if (++m_nSinceCheckpoint >= kCheckpointEvery) Checkpoint();
        m_report.KeepAlive();
    }
    return TRUE;
}

BOOL CUninstaller::RemoveFileEntry(Entry& entry)
{
    const CString path = entry.line.path;
    // The script and the uninstaller go last, once nothing is left for a second run.
    if (IsSamePath(path, m_scriptPath)) {
        m_bListsScript = TRUE;
        return TRUE;
    }
    if (IsSamePath(path, m_uninstallerPath)) {
        m_bListsUninstaller = TRUE;
        return TRUE;
    }
    if (m_rules.JudgeFile(path) != REMOVAL_ALLOWED) {
        Refuse(entry);
        return TRUE;
    }
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        entry.state = LINE_DONE;
        return TRUE;
    }
    const CString full = LongPath(path);
    if (IsFolder(attributes) || m_rules.JudgeFile(full) != REMOVAL_ALLOWED || !PassesLinks(full)) {
        Refuse(entry);
        return TRUE;
    }
    m_report.ShowItem(path);
    BOOL removed = FALSE;
    if (!ConfirmRemoval(full, &removed)) return FALSE;
    entry.state = removed ? LINE_DONE : LINE_KEPT;
    return TRUE;
}

// Removes a file, asking Retry or Cancel while it cannot be removed. FALSE when the
// user ends the uninstallation; a file the user lets stay goes at the next restart.
BOOL CUninstaller::ConfirmRemoval(const CString& path, BOOL* removed)
{
    for (;;) {
        if (DeleteOneFile(path)) {
            *removed = TRUE;
            return TRUE;
        }
        BOOL skipped = FALSE;
        for (const CString& name : m_skipped)
            if (IsSamePath(name, path)) skipped = TRUE;
        if (!skipped) {
            Checkpoint();
            if (m_report.AskRetry(m_texts.Fill(TEXT_RETRY, path))) continue;
            if (m_report.AskYesNo(m_texts.Get(TEXT_TERMINATE))) return FALSE;
        }
        ScheduleAfterRestart(path);
        *removed = FALSE;
        return TRUE;
    }
}

BOOL CUninstaller::RemoveFolderEntry(Entry& entry)
{
    const CString path = entry.line.path;
    const RemovalVerdict verdict = m_rules.JudgeFolder(path);
    if (verdict == REMOVAL_ROOT) {
        entry.state = LINE_DONE;
        return TRUE;
    }
    if (verdict != REMOVAL_ALLOWED) {
        Refuse(entry);
        return TRUE;
    }
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        entry.state = LINE_DONE;
        return TRUE;
    }
    const CString full = WithoutTrailingBackslash(LongPath(path));
    if (!IsFolder(attributes) || m_rules.JudgeFolder(full) != REMOVAL_ALLOWED || !PassesLinks(full)) {
        Refuse(entry);
        return TRUE;
    }
    m_report.ShowItem(path);
    if (!IsFolderEmptyOfOwn(full)) {
        FolderAnswer answer = FOLDER_REMOVE_ALL;
        if (!m_bRemoveAll) {
            Checkpoint();
            answer = m_report.AskFolder(m_texts.Get(TEXT_FOLDER_EXPLANATION), m_texts.Fill(TEXT_FOLDER_QUESTION, path));
        }
        if (answer == FOLDER_KEEP) {
            Keep(entry, path);
            return TRUE;
        }
        if (answer == FOLDER_REMOVE_ALL) m_bRemoveAll = TRUE;
        ClearFolder(full);
    }
    if (HoldsScript(full)) {
        m_deferredFolders.push_back(full);
        return TRUE;
    }
    if (RemoveFolder(full)) {
        entry.state = LINE_DONE;
    } else if (IsFolderEmptyOfOwn(full)) {
        ScheduleAfterRestart(full);
        entry.state = LINE_KEPT;
    } else {
        Keep(entry, path);
    }
    return TRUE;
}

// Removes what a folder holds, except the script and what goes at the next restart;
// a link or junction inside is removed itself, never followed.
BOOL CUninstaller::ClearFolder(const CString& folder)
{
    BOOL cleared = TRUE;
    for (const CString& name : FolderContent(folder)) {
        const CString child = JoinPath(folder, name);
        if (IsPending(child)) continue;
        const DWORD attributes = Attributes(child);
        m_report.KeepAlive();
        if (IsFolder(attributes)) {
            if (!IsLink(attributes)) ClearFolder(child);
            if (RemoveFolder(child)) continue;
            if (!IsLink(attributes) && IsFolderEmptyOfOwn(child))
                ScheduleAfterRestart(child);
            else
                cleared = FALSE;
        } else if (!DeleteOneFile(child)) {
            ScheduleAfterRestart(child);
        }
    }
    return cleared;
}

BOOL CUninstaller::IsFolderEmptyOfOwn(const CString& folder)
{
    for (const CString& name : FolderContent(folder))
        if (!IsPending(JoinPath(folder, name))) return FALSE;
    return TRUE;
}

// No folder between the base that the rules judged the path by and the path itself
// (the path included) is a link or junction that could lead elsewhere.
BOOL CUninstaller::PassesLinks(const CString& path)
{
    const CString base = m_rules.Base(path);
    if (base.IsEmpty()) return FALSE;
    for (CString step = path; step.GetLength() > base.GetLength(); step = FolderOfPath(step)) {
        if (IsLink(Attributes(step))) return FALSE;
    }
    return TRUE;
}

void CUninstaller::RemoveRegistryEntries()
{
    m_report.ShowStage(m_texts.Get(TEXT_REMOVING_KEYS));
    int total = m_nDone;
    for (const Entry& entry : m_entries)
        if (entry.line.kind == SCRIPT_LINE_REGISTRY) ++total;
    for (Entry& entry : m_entries) {
        if (entry.line.kind != SCRIPT_LINE_REGISTRY) continue;
        m_report.ShowItem(entry.line.path);
        RemoveRegistryEntry(entry);
        m_report.ShowProgress(++m_nDone, total);
        m_report.KeepAlive();
    }
    RemoveLanguageValue();
}

void CUninstaller::RemoveRegistryEntry(Entry& entry)
{
    const CString& path = entry.line.path;
    const CString parent = RegistryParentKey(path);
    const BOOL asKey = IsProductRegistryKey(m_places.productName, path);
    const BOOL asValue = !parent.IsEmpty() && IsProductRegistryKey(m_places.productName, parent);
    if (entry.line.root != SCRIPT_ROOT_LOCAL_MACHINE || (!asKey && !asValue)) {
        Refuse(entry);
        return;
    }
    CRegistryKey key;
    key.SetRootKey(HKEY_LOCAL_MACHINE);
    BOOL removed = TRUE;
    if (asKey && key.Open(path, FALSE)) {
        key.Close();
        removed = key.DeleteKeyTree(path);
    } else if (asValue && key.Open(parent, FALSE)) {
        const CString name = RegistryLastName(path);
        if (key.HasValue(name)) removed = key.DeleteValue(name);
        key.Close();
    }
    if (removed)
        entry.state = LINE_DONE;
    else
        Keep(entry, path);
}

// The setup stores the "Language" value under the product's own key, which the script
// does not name: remove the value, and the key when nothing else is left in it.
void CUninstaller::RemoveLanguageValue()
{
    CRegistryKey key;
    key.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!key.Open(kProductKeyPath, FALSE)) return;
    if (key.HasValue(kLanguageValue)) key.DeleteValue(kLanguageValue);
    const BOOL empty = key.IsEmpty();
    key.Close();
    if (empty) key.DeleteKeyTree(kProductKeyPath);
}

void CUninstaller::FinishDeferred()
{
    if (m_bListsUninstaller && !DeleteOneFile(m_uninstallerPath)) ScheduleAfterRestart(m_uninstallerPath);
    if (m_bListsScript && !DeleteOneFile(m_scriptPath)) ScheduleAfterRestart(m_scriptPath);
    for (const CString& folder : m_deferredFolders) {
        if (RemoveFolder(folder)) continue;
        if (IsFolderEmptyOfOwn(folder))
            ScheduleAfterRestart(folder);
        else
            m_left.push_back(folder);
    }
}

void CUninstaller::Refuse(Entry& entry)
{
    const CString& what = entry.line.path.IsEmpty() ? entry.line.line : entry.line.path;
    Keep(entry, what);
    m_report.Tell(m_texts.Fill(TEXT_CANNOT_PROCESS, what));
}

void CUninstaller::Keep(Entry& entry, const CString& what)
{
    entry.state = LINE_KEPT;
    m_left.push_back(what);
}

void CUninstaller::ScheduleAfterRestart(const CString& path)
{
    if (RemoveAtRestart(path)) m_afterRestart.push_back(path);
    else m_left.push_back(path);
}

BOOL CUninstaller::IsPending(const CString& path) const
{
    if (IsSamePath(path, m_scriptPath) || IsSamePath(path, m_uninstallerPath)) return TRUE;
    for (const CString& later : m_afterRestart)
        if (IsSamePath(path, later)) return TRUE;
    return FALSE;
}

BOOL CUninstaller::HoldsScript(const CString& folder) const
{
    for (CString step = FolderOfPath(m_scriptPath); !step.IsEmpty(); step = FolderOfPath(step))
        if (IsSamePath(step, folder)) return TRUE;
    return FALSE;
}

void CUninstaller::RewriteScript()
{
    std::vector<CString> lines;
    for (const Entry& entry : m_entries)
        if (entry.state != LINE_DONE && entry.line.kind != SCRIPT_LINE_BLANK) lines.push_back(entry.line.line);
    const CString newScript = m_scriptPath + kNewScriptSuffix;
    if (WriteWholeFileThrough(newScript, JoinScriptLines(lines))) {
        const CWidePath script(m_scriptPath);
        ::SetFileAttributesW(script, FILE_ATTRIBUTE_NORMAL);
        if (::MoveFileExW(CWidePath(newScript), script, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return;
    }
    DeleteOneFile(newScript);
}

void CUninstaller::Checkpoint()
{
    m_nSinceCheckpoint = 0;
    RewriteScript();
}
