// CFileHandle: a file or folder opened without following a link or junction at its
// end, judged by where its handle really lies and changed only through that handle.
// The elevated uninstaller touches every file and folder this way: another process
// may change a path between a judgement and an action, but not what a handle is.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/CString.h"

struct FileFacts {
    DWORD attributes = 0;
    DWORD links = 0;       // names of the file (hard links)
    ULONGLONG id = 0;      // the file's number on its volume

    BOOL IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A symbolic link, junction or other reparse point: the handle is the link itself.
    BOOL IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// A name in a folder and the number of the file it names, as the folder's own
// handle lists them.
struct FolderChild {
    std::wstring name;
    ULONGLONG id = 0;
};

// Where a handle lies, as "X:\a\b"; empty when that is not a path on a drive.
CString FinalPathOf(HANDLE handle);

class CFileHandle {
public:
    // What the removal of a file or folder needs, and no more.
    static const DWORD kRemovalAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
    static const DWORD kFolderAccess = kRemovalAccess | FILE_LIST_DIRECTORY | FILE_TRAVERSE;

    CFileHandle() = default;
    ~CFileHandle() { Close(); }
    CFileHandle(CFileHandle&& other) noexcept : m_hFile(other.m_hFile) { other.m_hFile = INVALID_HANDLE_VALUE; }
    CFileHandle& operator=(CFileHandle&& other) noexcept;
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    // Each answers ERROR_SUCCESS or the system's error (ERROR_FILE_NOT_FOUND,
    // ERROR_PATH_NOT_FOUND, ERROR_SHARING_VIOLATION, ...). share: FILE_SHARE_* of the handle.
    DWORD Open(const CString& path, DWORD access, DWORD share);
    // A name in a folder, opened through the folder's handle.
    DWORD OpenChild(const CFileHandle& folder, const std::wstring& name, DWORD access, DWORD share);
    // A new file that was not there before: never a file or link that another process made.
    DWORD CreateNew(const CString& path, DWORD access, DWORD share);

    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_hFile; }
    void Close();

    BOOL GetFacts(FileFacts* facts) const;
    // Where the handle lies, as "X:\a\b"; empty when that is not a path on a drive.
    CString FinalPath() const;
    // What the folder holds, without "." and "..".
    BOOL ListChildren(std::vector<FolderChild>* children) const;

    // Marks the file or empty folder for deletion when its last handle is closed.
    // A read-only file whose attributes are its own (one link) has them reset first.
    BOOL Delete(const FileFacts& facts);
    // Puts the file in the place of target (replacing what is there, a link itself
    // included, never what a link points to).
    BOOL MoveOver(const CString& target);
    // Resets the read-only attribute, unless the attributes are shared with another name.
    BOOL ClearReadOnly(const FileFacts& facts);

private:
    BOOL SetAttributes(DWORD attributes);

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
};
