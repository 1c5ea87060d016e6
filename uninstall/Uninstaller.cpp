#include "uninstall/Uninstaller.h"

#include <windows.h>
#include <ntsecapi.h>
#include <shlobj.h>

#include <cstring>

#include "app/ExitCodes.h"
#include "app/InstallContext.h"
#include "framework/WidePath.h"
#include "install/InstallNames.h"
#include "install/RegistryKey.h"
#include "install/WriteAll.h"
#include "uninstall/OwnTexts.h"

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

// What the script may hold: far more than a payload of 65,535 entries with long paths
// writes, and little enough to read and judge in a moment.
const DWORD kMostScriptBytes = 16 * 1024 * 1024;
const size_t kMostScriptLines = 200000;
// Refused lines are named in one message, at most this many of them.
const size_t kMostRefusedShown = 20;

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A folder being emptied cannot be renamed or replaced by another program meanwhile.
const DWORD kShareNoDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

enum ReadResult { READ_DONE, READ_MISSING, READ_TOO_LARGE };

ReadResult ReadScriptFile(const char* path, std::string* bytes)
{
    HANDLE file = ::CreateFileW(CWidePath(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return READ_MISSING;
    bytes->clear();
    LARGE_INTEGER size;
    ReadResult result = ::GetFileSizeEx(file, &size) ? READ_DONE : READ_MISSING;
    if (result == READ_DONE && size.QuadPart > kMostScriptBytes) result = READ_TOO_LARGE;
    char buffer[65536];
    DWORD read = 0;
    while (result == READ_DONE) {
        if (!::ReadFile(file, buffer, sizeof buffer, &read, nullptr)) result = READ_MISSING;
        else if (read == 0) break;
        else if (bytes->size() + read > kMostScriptBytes) result = READ_TOO_LARGE;  // it grew meanwhile
        else bytes->append(buffer, read);
    }
    ::CloseHandle(file);
    return result;
}

DWORD Attributes(const char* path)
{
    return ::GetFileAttributesW(CWidePath(path));
}

BOOL IsFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsGone(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Windows takes removals at the next restart by name only; every path given here was
// judged through a handle first, and the rules refuse device names before it.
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

BOOL IsSameName(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

const FolderChild* FindChild(const std::vector<FolderChild>& children, const std::wstring& name)
{
    for (const FolderChild& child : children)
        if (IsSameName(child.name, name)) return &child;
    return nullptr;
}

// A folder's listing gives no file numbers on some file systems (FAT): there the
// handle's final path is what tells.
BOOL IsListedFile(const FileFacts& facts, const FolderChild& listed)
{
    return listed.id == 0 || facts.id == listed.id;
}

// A name nobody can guess, for a file that is made next to others' files.
CString RandomName()
{
    BYTE bytes[8] = {};
    if (!RtlGenRandom(bytes, sizeof bytes)) {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        memcpy(bytes, &now, sizeof bytes);
    }
    CString name;
    for (BYTE b : bytes) {
        CString hex;
        hex.Format("%02X", b);
        name += hex;
    }
    return name;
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
    m_entries.clear();
    switch (ReadScriptFile(m_scriptPath, &bytes)) {
    case READ_MISSING: m_load = LOAD_MISSING; return FALSE;
    case READ_TOO_LARGE: m_load = LOAD_TOO_LARGE; return FALSE;
    case READ_DONE: m_load = LOAD_DONE; break;
    }
    std::vector<CString> lines = SplitScriptLines(bytes);
    if (lines.size() > kMostScriptLines) {
        m_load = LOAD_TOO_LARGE;
        return FALSE;
    }
    m_entries.reserve(lines.size());
    for (const CString& text : lines) {
        Entry entry;
        entry.line = ParseScriptLine(text);
        m_texts.Take(entry.line);
        m_entries.push_back(entry);
    }
    return TRUE;
}

CString CUninstaller::LoadFailureText() const
{
    // A script too large to be the installation's own is not read at all, its texts neither.
    if (m_load == LOAD_TOO_LARGE) return CUninstallerTexts().Fill(TEXT_CANNOT_PROCESS, m_scriptPath);
    return FillPlaceholders(kMissingScriptText, m_folder, nullptr);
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
        m_bStopped = TRUE;
        return UNINSTALL_STOPPED;
    }
    Checkpoint();
    // What stays for a second run keeps the product's entry among the installed programs.
    if (!m_bLeftForSecondRun) RemoveRegistryEntries();
    return m_left.empty() ? UNINSTALL_COMPLETE : UNINSTALL_LEFT_ITEMS;
}

UninstallResult CUninstaller::Finish()
{
    FinishDeferred();
    TellRefused();
    if (!m_afterRestart.empty()) {
        CString names;
        for (const CString& path : m_afterRestart) names += (names.IsEmpty() ? "" : "\n") + path;
        m_report.Tell(m_texts.Fill(TEXT_AFTER_RESTART, names));
    }
    return m_left.empty() ? UNINSTALL_COMPLETE : UNINSTALL_LEFT_ITEMS;
}

int CUninstaller::ExitCode() const
{
    // A folder kept for the user's own files leaves nothing of the product.
    const BOOL productStays = m_bStopped || m_bProductStays || !m_afterRestart.empty();
    return productStays ? EXIT_CODE_FAILED : EXIT_CODE_INSTALLED;
}

BOOL CUninstaller::CheckFilesNotInUse()
{
    m_report.ShowStage(m_texts.Get(TEXT_CHECKING));
    // Unattended, nobody can close the program that holds a file: it is left.
    if (m_bUnattended) return TRUE;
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

// Opens what a line names as the folder it is: not a link or junction, lying exactly
// where the line says (no link on the way either) and allowed there by the rules.
// Judged through the handle, so that what is removed is what was judged.
CUninstaller::Opened CUninstaller::OpenJudgedFolder(const CString& named, CFileHandle* folder, FileFacts* facts)
{
    const DWORD error = folder->Open(named, CFileHandle::kFolderAccess, kShareNoDelete);
    if (IsGone(error)) return OPENED_GONE;
    if (error != ERROR_SUCCESS) return OPENED_FAILED;
    return IsJudgedFolder(*folder, named, facts) ? OPENED_ALLOWED : OPENED_REFUSED;
}

BOOL CUninstaller::IsJudgedFolder(const CFileHandle& folder, const CString& named, FileFacts* facts)
{
    if (!folder.GetFacts(facts) || facts->IsLink() || !facts->IsFolder()) return FALSE;
    const CString final = folder.FinalPath();
    return IsSamePath(final, named) && m_rules.JudgeFolder(final) == REMOVAL_ALLOWED;
}

// The folder of the files being removed, held for as long as its files are: another
// program cannot rename it meanwhile, and its own listing says which file each name is.
CUninstaller::Opened CUninstaller::HoldFolder(const CString& path)
{
    if (m_held.IsOpen() && m_heldPath == path) return OPENED_ALLOWED;
    ReleaseFolder();
    const DWORD access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    DWORD error = m_held.Open(path, access, kShareNoDelete);
    // Something else holds it with the right to delete it: then at least it is listed.
    if (error == ERROR_SHARING_VIOLATION) error = m_held.Open(path, access, kShareAll);
    if (IsGone(error)) return OPENED_GONE;
    FileFacts facts;
    if (error != ERROR_SUCCESS) return OPENED_FAILED;
    if (!m_held.GetFacts(&facts) || facts.IsLink() || !facts.IsFolder() || !IsSamePath(m_held.FinalPath(), path) ||
        !m_held.ListChildren(&m_heldChildren)) {
        ReleaseFolder();
        return OPENED_REFUSED;
    }
    m_heldPath = path;
    return OPENED_ALLOWED;
}

// The held folder keeps the folder that holds it from going.
void CUninstaller::ReleaseFolderWithin(const CString& folder)
{
    for (CString step = m_heldPath; !step.IsEmpty(); step = FolderOfPath(step))
        if (IsSamePath(step, folder)) {
            ReleaseFolder();
            return;
        }
}

void CUninstaller::ReleaseFolder()
{
    m_held.Close();
    m_heldPath.Empty();
    m_heldChildren.clear();
}

// Opens a file through the held handle of its folder, as the file that the folder's
// listing names: where the system opens by name (as Wine does), a folder on the way
// exchanged for a link meanwhile would give another folder's file of that name.
CUninstaller::Opened CUninstaller::OpenJudgedFile(const CString& named, CFileHandle* file, FileFacts* facts)
{
    const CString folderPath = FolderOfPath(named);
    const Opened folder = HoldFolder(folderPath);
    if (folder != OPENED_ALLOWED) return folder;
    const std::wstring name = CWidePath(named.Mid(folderPath.GetLength() + 1)).Str();
    const FolderChild* listed = FindChild(m_heldChildren, name);
    if (!listed) {
        m_held.ListChildren(&m_heldChildren);  // made after the listing
        listed = FindChild(m_heldChildren, name);
        if (!listed) return OPENED_GONE;
    }
    const DWORD error = file->OpenChild(m_held, listed->name, CFileHandle::kRemovalAccess, kShareAll);
    if (IsGone(error)) return OPENED_GONE;
    if (error != ERROR_SUCCESS) return OPENED_FAILED;
    return IsJudgedChild(*file, *listed, named, facts) ? OPENED_ALLOWED : OPENED_REFUSED;
}

// The file opened is the one listed, lies where its path says and is allowed there.
BOOL CUninstaller::IsJudgedChild(const CFileHandle& file, const FolderChild& listed, const CString& path,
                                 FileFacts* facts)
{
    if (!file.GetFacts(facts) || facts->IsLink() || facts->IsFolder() || !IsListedFile(*facts, listed)) return FALSE;
    const CString final = file.FinalPath();
    return IsSamePath(final, path) && m_rules.JudgeFile(final) == REMOVAL_ALLOWED;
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
    const CString named = LongPath(path);
    for (;;) {
        CFileHandle file;
        FileFacts facts;
        switch (OpenJudgedFile(named, &file, &facts)) {
        case OPENED_GONE: entry.state = LINE_DONE; return TRUE;
        case OPENED_REFUSED: Refuse(entry); return TRUE;
        case OPENED_ALLOWED:
            m_report.ShowItem(path);
            if (file.Delete(facts)) {
                entry.state = LINE_DONE;
                return TRUE;
            }
            if (facts.links > 1) {
                // A second name of a file elsewhere: the file is not changed to remove this one.
                entry.state = LINE_DONE;
                Leave(path);
                return TRUE;
            }
            break;
        case OPENED_FAILED: break;
        }
        file.Close();
        // Unattended, the file and its line stay for a second run, with the script and the uninstaller.
        if (m_bUnattended) {
            Keep(entry, named);
            m_bLeftForSecondRun = TRUE;
            return TRUE;
        }
        // In use, or refusing to go: Retry or Cancel, unless the user let it stay before.
        BOOL skipped = FALSE;
        for (const CString& name : m_skipped)
            if (IsSamePath(name, named)) skipped = TRUE;
        if (!skipped) {
            Checkpoint();
            if (m_report.AskRetry(m_texts.Fill(TEXT_RETRY, named))) continue;
            if (m_report.AskYesNo(m_texts.Get(TEXT_TERMINATE))) return FALSE;
        }
        ScheduleAfterRestart(named);
        entry.state = LINE_KEPT;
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
    const CString named = WithoutTrailingBackslash(LongPath(path));
    ReleaseFolderWithin(named);
    CFileHandle folder;
    FileFacts facts;
    switch (OpenJudgedFolder(named, &folder, &facts)) {
    case OPENED_GONE: entry.state = LINE_DONE; return TRUE;
    case OPENED_REFUSED: Refuse(entry); return TRUE;
    case OPENED_FAILED: Keep(entry, path); return TRUE;
    case OPENED_ALLOWED: break;
    }
    m_report.ShowItem(path);
    if (!IsFolderEmptyOfOwn(folder, named)) {
        FolderAnswer answer = FOLDER_REMOVE_ALL;
        if (!m_bRemoveAll) {
            Checkpoint();
            answer = m_report.AskFolder(m_texts.Get(TEXT_FOLDER_EXPLANATION), m_texts.Fill(TEXT_FOLDER_QUESTION, path));
            // The question may have stood open for long: the folder is judged again.
            if (!IsJudgedFolder(folder, named, &facts)) {
                Refuse(entry);
                return TRUE;
            }
        }
        if (answer == FOLDER_KEEP) {
            entry.state = LINE_KEPT;
            m_left.push_back(path);
            return TRUE;
        }
        if (answer == FOLDER_REMOVE_ALL) m_bRemoveAll = TRUE;
        ClearFolder(folder, named);
    }
    if (HoldsScript(named)) {
        m_deferredFolders.push_back(named);
        return TRUE;
    }
    if (folder.Delete(facts)) {
        entry.state = LINE_DONE;
    } else if (IsFolderEmptyOfOwn(folder, named)) {
        folder.Close();
        ScheduleAfterRestart(named);
        entry.state = LINE_KEPT;
    } else {
        Keep(entry, path);
    }
    return TRUE;
}

// Removes what a folder holds, through the folder's handle, except the script and
// what goes at the next restart. A link or junction inside is removed itself, never
// followed; one that the system does not report as such (Wine's Unix links) is left.
BOOL CUninstaller::ClearFolder(const CFileHandle& folder, const CString& folderPath)
{
    std::vector<FolderChild> children;
    if (!folder.ListChildren(&children)) return FALSE;
    BOOL cleared = TRUE;
    for (const FolderChild& listed : children) {
        const CString child = JoinPath(folderPath, TextFromWide(listed.name.c_str(), static_cast<int>(listed.name.size())));
        if (IsPending(child)) continue;
        m_report.KeepAlive();
        CFileHandle handle;
        FileFacts facts;
        const DWORD error = handle.OpenChild(folder, listed.name, CFileHandle::kFolderAccess, kShareNoDelete);
        if (IsGone(error)) continue;
        if (error != ERROR_SUCCESS || !handle.GetFacts(&facts)) {
            handle.Close();
            ScheduleAfterRestart(child);
            continue;
        }
        if (facts.IsLink()) {
            if (!handle.Delete(facts)) cleared = FALSE;
            continue;
        }
        if (!IsListedFile(facts, listed) || !IsSamePath(handle.FinalPath(), child)) {
            RefusePath(child);
            cleared = FALSE;
            continue;
        }
        if (facts.IsFolder()) {
            ClearFolder(handle, child);
            if (handle.Delete(facts)) continue;
            if (IsFolderEmptyOfOwn(handle, child)) {
                handle.Close();
                ScheduleAfterRestart(child);
            } else {
                cleared = FALSE;
            }
        } else if (!handle.Delete(facts)) {
            if (facts.links > 1) {
                Leave(child);
                continue;
            }
            handle.Close();
            ScheduleAfterRestart(child);
        }
    }
    return cleared;
}

BOOL CUninstaller::IsFolderEmptyOfOwn(const CFileHandle& folder, const CString& folderPath)
{
    std::vector<FolderChild> children;
    if (!folder.ListChildren(&children)) return FALSE;
    for (const FolderChild& child : children)
        if (!IsPending(JoinPath(folderPath, TextFromWide(child.name.c_str(), static_cast<int>(child.name.size())))))
            return FALSE;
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

// Removes a file or folder that the run kept for its end, judged as any other.
void CUninstaller::RemoveLast(const CString& path, BOOL asFolder)
{
    CFileHandle handle;
    FileFacts facts;
    if (asFolder) ReleaseFolderWithin(path);
    switch (asFolder ? OpenJudgedFolder(path, &handle, &facts) : OpenJudgedFile(path, &handle, &facts)) {
    case OPENED_GONE: return;
    case OPENED_REFUSED: RefusePath(path); return;
    case OPENED_ALLOWED:
        if (handle.Delete(facts)) return;
        if (asFolder && !IsFolderEmptyOfOwn(handle, path)) {
            Leave(path);
            return;
        }
        break;
    case OPENED_FAILED: break;
    }
    handle.Close();
    ScheduleAfterRestart(path);
}

void CUninstaller::FinishDeferred()
{
    ReleaseFolder();
    if (m_bLeftForSecondRun) return;
    if (m_bListsUninstaller) RemoveLast(m_uninstallerPath, FALSE);
    if (m_bListsScript) RemoveLast(m_scriptPath, FALSE);
    for (const CString& folder : m_deferredFolders) RemoveLast(folder, TRUE);
}

void CUninstaller::Refuse(Entry& entry)
{
    const CString& what = entry.line.path.IsEmpty() ? entry.line.line : entry.line.path;
    Keep(entry, what);
    m_refused.push_back(what);
}

void CUninstaller::RefusePath(const CString& path)
{
    Leave(path);
    m_refused.push_back(path);
}

// Every refused line in one message: a screenful of names, and how many more.
void CUninstaller::TellRefused()
{
    if (m_refused.empty()) return;
    CString names;
    for (size_t i = 0; i < m_refused.size() && i < kMostRefusedShown; ++i)
        names += (i == 0 ? "" : "\n") + m_refused[i];
    if (m_refused.size() > kMostRefusedShown) {
        CString more;
        more.Format("\n... (+%u)", static_cast<unsigned>(m_refused.size() - kMostRefusedShown));
        names += more;
    }
    m_report.Tell(m_texts.Fill(TEXT_CANNOT_PROCESS, names));
}

void CUninstaller::Keep(Entry& entry, const CString& what)
{
    entry.state = LINE_KEPT;
    Leave(what);
}

void CUninstaller::Leave(const CString& what)
{
    m_left.push_back(what);
    m_bProductStays = TRUE;
}

void CUninstaller::ScheduleAfterRestart(const CString& path)
{
    if (RemoveAtRestart(path)) m_afterRestart.push_back(path);
    else Leave(path);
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

// The script's read-only attribute, which would keep the new script from its place,
// is reset through a handle of the script itself: never of a file it links to.
void CUninstaller::ClearScriptReadOnly()
{
    CFileHandle script;
    FileFacts facts;
    if (script.Open(m_scriptPath, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE, kShareAll) !=
            ERROR_SUCCESS ||
        !script.GetFacts(&facts) || !(facts.attributes & FILE_ATTRIBUTE_READONLY) || facts.IsLink() ||
        facts.links != 1 || !IsSamePath(script.FinalPath(), m_scriptPath))
        return;
    script.ClearReadOnly(facts);
}

// The entries still pending or kept go into a new file of a name nobody can guess,
// which then takes the script's place in one step.
void CUninstaller::RewriteScript()
{
    std::vector<CString> lines;
    for (const Entry& entry : m_entries)
        if (entry.state != LINE_DONE && entry.line.kind != SCRIPT_LINE_BLANK) lines.push_back(entry.line.line);
    CFileHandle file;
    CString newScript;
    for (int attempt = 0; attempt < 4 && !file.IsOpen(); ++attempt) {
        newScript = m_scriptPath + "." + RandomName() + kNewScriptSuffix;
        file.CreateNew(newScript, GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, 0);
    }
    FileFacts facts;
    if (!file.IsOpen() || !file.GetFacts(&facts)) return;
    const std::string bytes = JoinScriptLines(lines);
    const BOOL written = !facts.IsLink() && facts.links == 1 && IsSamePath(file.FinalPath(), newScript) &&
                         WriteAll(file.Get(), reinterpret_cast<const BYTE*>(bytes.data()),
                                  static_cast<DWORD>(bytes.size())) &&
                         ::FlushFileBuffers(file.Get());
    if (written) {
        ClearScriptReadOnly();
        if (file.MoveOver(m_scriptPath)) return;
    }
    file.Delete(facts);
}

void CUninstaller::Checkpoint()
{
    m_nSinceCheckpoint = 0;
    RewriteScript();
}
