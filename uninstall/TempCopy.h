// CTempCopy: this program's copy in a new folder of the temporary folder, from which
// the uninstallation goes on. Only administrators and the system may write the folder;
// the folder is held open unshared and the copy shared for reading only, from their
// creation until the copy ends: no other process changes, renames or replaces either,
// or lists the folder to find the copy while it is written.
#pragma once

#include <windows.h>

#include <string>

#include "framework/CString.h"

class CTempCopy {
public:
    CTempCopy() = default;
    CTempCopy(const CTempCopy&) = delete;
    CTempCopy& operator=(const CTempCopy&) = delete;
    ~CTempCopy();

    // Makes the folder and in it the copy of the file at selfPath, and checks that
    // the file now held is the one written, byte for byte; FALSE when any of it fails,
    // and nothing is left then.
    BOOL Create(const CString& selfPath);
    // The copy's path (the folder's or what was tried, when it could not be made).
    const CString& Path() const { return m_path; }
    // Starts the copy; its command line begins with Path(). The copy inherits the
    // handles of its folder and file with the others, so they stay held while it runs.
    // The copy's process handle, for the caller to close; null when it did not start.
    HANDLE Start(const CString& commandLine);
    // The copy and its folder go at the next restart, even when the copy never ends.
    void RemoveAtRestart() const;
    // Removes the copy and its folder through the handles held, when it did not start.
    void Remove();

private:
    BOOL CreateFolder(HANDLE temp, const wchar_t* name, PSECURITY_DESCRIPTOR security);
    HANDLE CreateNewFile(const wchar_t* name, PSECURITY_DESCRIPTOR security) const;
    BOOL HoldWritten(const wchar_t* name, const BY_HANDLE_FILE_INFORMATION& written, const std::string& bytes);

    HANDLE m_folder = nullptr;  // not shared at all
    HANDLE m_file = nullptr;    // read access only, shared for reading only
    CString m_path;
    CString m_folderPath;
};
