// CUninstaller: the uninstaller's engine. Reads uninstall.ini, removes what its lines
// name and the rules allow, keeps the script on disk listing what is still there, and
// reports through IUninstallReport. It shows no window of its own.
#pragma once

#include <string>
#include <vector>

#include "install/FileHandle.h"
#include "install/RemovalRules.h"
#include "install/ScriptLines.h"
#include "install/UninstallerTexts.h"
#include "uninstall/UninstallReport.h"

enum UninstallResult {
    UNINSTALL_COMPLETE,     // everything is gone
    UNINSTALL_LEFT_ITEMS,   // done, but something was kept or refused (LeftItems)
    UNINSTALL_STOPPED,      // ended early by the user; the script lists what remains
};

class CUninstaller {
public:
    // scriptFolder: the install folder, the folder of uninstall.ini (with or without a
    // trailing backslash).
    CUninstaller(const CString& scriptFolder, IUninstallReport& report);

    // Reads the script; FALSE when it is missing, cannot be read or is too large to be
    // an installation's (then nothing of it is used).
    BOOL LoadScript();
    // Why LoadScript failed, as the user reads it.
    CString LoadFailureText() const;
    const CUninstallerTexts& Texts() const { return m_texts; }
    const CString& ScriptPath() const { return m_scriptPath; }

    // Removes everything but the uninstaller, the script and the folders that hold
    // them: those go in Finish, once the uninstaller that was started has ended.
    UninstallResult Run();
    UninstallResult Finish();
    // Without anybody to answer: nothing is retried, a file that cannot go is left
    // and listed, and so are the script and the uninstaller for a second run.
    void SetUnattended() { m_bUnattended = TRUE; }
    // What the run leaves, as the exit code says it: 0 when nothing of the product
    // stays (a folder kept for the user's own files aside), else 2.
    int ExitCode() const;
    // What stays after Run: refused lines, kept folders, files removed at the next restart.
    const std::vector<CString>& LeftItems() const { return m_left; }

private:
    enum LineState { LINE_PENDING, LINE_DONE, LINE_KEPT };
    struct Entry {
        ScriptLine line;
        LineState state = LINE_PENDING;
    };

    enum LoadState { LOAD_MISSING, LOAD_TOO_LARGE, LOAD_DONE };
    enum Opened { OPENED_GONE, OPENED_ALLOWED, OPENED_REFUSED, OPENED_FAILED };

    void FindPlaces();
    BOOL CheckFilesNotInUse();
    BOOL RemoveFiles();
    void RemoveRegistryEntries();
    void FinishDeferred();

    Opened OpenJudgedFolder(const CString& named, CFileHandle* folder, FileFacts* facts);
    BOOL IsJudgedFolder(const CFileHandle& folder, const CString& named, FileFacts* facts);
    Opened HoldFolder(const CString& path);
    void ReleaseFolder();
    void ReleaseFolderWithin(const CString& folder);
    Opened OpenJudgedFile(const CString& named, CFileHandle* file, FileFacts* facts);
    BOOL IsJudgedChild(const CFileHandle& file, const FolderChild& listed, const CString& path, FileFacts* facts);

    // Each returns FALSE when the user ends the uninstallation.
    BOOL RemoveFileEntry(Entry& entry);
    BOOL RemoveFolderEntry(Entry& entry);
    void RemoveRegistryEntry(Entry& entry);
    void RemoveLanguageValue();
    void RemoveLast(const CString& path, BOOL asFolder);

    BOOL ClearFolder(const CFileHandle& folder, const CString& folderPath);
    BOOL IsFolderEmptyOfOwn(const CFileHandle& folder, const CString& folderPath);
    void Refuse(Entry& entry);
    void RefusePath(const CString& path);
    void TellRefused();
    void Keep(Entry& entry, const CString& what);
    void Leave(const CString& what);
    void ScheduleAfterRestart(const CString& path);
    BOOL IsPending(const CString& path) const;
    BOOL HoldsScript(const CString& folder) const;
    void ClearScriptReadOnly();
    // Writes the entries still pending or kept into a new file and puts it in the
    // script's place in one step.
    void RewriteScript();
    void Checkpoint();

    IUninstallReport& m_report;
    CString m_folder;      // without a trailing backslash ("E:" for a drive root)
    CString m_scriptPath;
    CString m_uninstallerPath;  // uninstall.exe beside the script: kept for a second run
    CUninstallerTexts m_texts;
    std::vector<Entry> m_entries;
    RemovalPlaces m_places;
    CRemovalRules m_rules;  // judges by m_places
    BOOL m_bRemoveAll = FALSE;
    // The script names the script and the uninstaller, which are removed at the end.
    BOOL m_bListsScript = FALSE;
    BOOL m_bListsUninstaller = FALSE;
    std::vector<CString> m_afterRestart;  // files and folders removed at the next restart
    std::vector<CString> m_skipped;         // files the user let stay when they could not be removed
    std::vector<CString> m_deferredFolders;  // removed once the script is gone
    std::vector<CString> m_left;
    std::vector<CString> m_refused;  // lines and paths refused, told in one message
    LoadState m_load = LOAD_MISSING;
    BOOL m_bStopped = FALSE;
    BOOL m_bProductStays = FALSE;
    BOOL m_bUnattended = FALSE;
    BOOL m_bLeftForSecondRun = FALSE;
    // The folder whose files are being removed (HoldFolder).
    CFileHandle m_held;
    CString m_heldPath;
    std::vector<FolderChild> m_heldChildren;
    int m_nDone = 0;
    int m_nSinceCheckpoint = 0;
};
