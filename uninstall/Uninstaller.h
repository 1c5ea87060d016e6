// CUninstaller: the uninstaller's engine. Reads uninstall.ini, removes what its lines
// name and the rules allow, keeps the script on disk listing what is still there, and
// reports through IUninstallReport. It shows no window of its own.
#pragma once

#include <string>
#include <vector>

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

    // Reads the script; FALSE when it is missing or cannot be read.
    BOOL LoadScript();
    const CUninstallerTexts& Texts() const { return m_texts; }
    const CString& ScriptPath() const { return m_scriptPath; }

    UninstallResult Run();
    // What stays after Run: refused lines, kept folders, files removed at the next restart.
    const std::vector<CString>& LeftItems() const { return m_left; }

private:
    enum LineState { LINE_PENDING, LINE_DONE, LINE_KEPT };
    struct Entry {
        ScriptLine line;
        LineState state = LINE_PENDING;
    };

    void FindPlaces();
    BOOL CheckFilesNotInUse();
    BOOL RemoveFiles();
    void RemoveRegistryEntries();
    void FinishDeferred();

    // Each returns FALSE when the user ends the uninstallation.
    BOOL RemoveFileEntry(Entry& entry);
    BOOL RemoveFolderEntry(Entry& entry);
    void RemoveRegistryEntry(Entry& entry);
    void RemoveLanguageValue();

    BOOL ConfirmRemoval(const CString& path, BOOL* removed);
    BOOL ClearFolder(const CString& folder);
    BOOL IsFolderEmptyOfOwn(const CString& folder);
    BOOL PassesLinks(const CString& path);
    void Refuse(Entry& entry);
    void Keep(Entry& entry, const CString& what);
    void ScheduleAfterRestart(const CString& path);
    BOOL IsPending(const CString& path) const;
    BOOL HoldsScript(const CString& folder) const;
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
    int m_nDone = 0;
    int m_nSinceCheckpoint = 0;
};
