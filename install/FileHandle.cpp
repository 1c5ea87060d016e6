#include "install/FileHandle.h"

#include <winternl.h>

#include "framework/WidePath.h"

namespace {

const DWORD kNoFollow = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

// The class of the file's number; winternl.h names only a few classes.
const FILE_INFORMATION_CLASS kFileInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);

// The system's final path names: "\\?\X:\..." for a drive, "\\?\UNC\..." for a share.
const wchar_t kLongPrefix[] = L"\\\\?\\";

}  // namespace

CFileHandle& CFileHandle::operator=(CFileHandle&& other) noexcept
{
    if (this != &other) {
        Close();
        m_hFile = other.m_hFile;
        other.m_hFile = INVALID_HANDLE_VALUE;
    }
    return *this;
}

DWORD CFileHandle::Open(const CString& path, DWORD access, DWORD share)
{
    Close();
    // "X:" alone is the drive's current folder; its root is "X:\".
    const CString opened = path.GetLength() == 2 && path[1] == ':' ? path + "\\" : path;
    m_hFile = ::CreateFileW(CWidePath(opened), access, share, nullptr, OPEN_EXISTING, kNoFollow, nullptr);
    return IsOpen() ? ERROR_SUCCESS : ::GetLastError();
}

DWORD CFileHandle::OpenChild(const CFileHandle& folder, const std::wstring& name, DWORD access, DWORD share)
{
    Close();
    UNICODE_STRING relative;
    relative.Buffer = const_cast<wchar_t*>(name.c_str());
    relative.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    relative.MaximumLength = relative.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &relative, OBJ_CASE_INSENSITIVE, folder.Get(), nullptr);
    IO_STATUS_BLOCK status;
    HANDLE file = nullptr;
    const NTSTATUS result = ::NtCreateFile(&file, access | SYNCHRONIZE, &attributes, &status, nullptr, 0, share,
                                           FILE_OPEN,
                                           FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT |
                                               FILE_SYNCHRONOUS_IO_NONALERT,
                                           nullptr, 0);
    if (result < 0) return ::RtlNtStatusToDosError(result);
    m_hFile = file;
    return ERROR_SUCCESS;
}

DWORD CFileHandle::CreateNew(const CString& path, DWORD access, DWORD share)
{
    Close();
    m_hFile = ::CreateFileW(CWidePath(path), access, share, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | kNoFollow,
                            nullptr);
    return IsOpen() ? ERROR_SUCCESS : ::GetLastError();
}

void CFileHandle::Close()
{
    if (IsOpen()) ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

// Not GetFileInformationByHandle: for the volume's serial number it asks Wine's
// server each time, a thousand times slower than these two.
BOOL CFileHandle::GetFacts(FileFacts* facts) const
{
    FILE_ATTRIBUTE_TAG_INFO tag;
    FILE_STANDARD_INFO standard;
    LARGE_INTEGER internal;
    IO_STATUS_BLOCK status;
    if (!::GetFileInformationByHandleEx(m_hFile, FileAttributeTagInfo, &tag, sizeof tag) ||
        !::GetFileInformationByHandleEx(m_hFile, FileStandardInfo, &standard, sizeof standard) ||
        ::NtQueryInformationFile(m_hFile, &status, &internal, sizeof internal, kFileInternalInformation) < 0)
        return FALSE;
    facts->attributes = tag.FileAttributes;
    facts->links = standard.NumberOfLinks;
    facts->id = static_cast<ULONGLONG>(internal.QuadPart);
    return TRUE;
}

CString FinalPathOf(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()), 0);
    }
    if (length == 0 || length >= path.size()) return CString();
    path.resize(length);
    if (path.compare(0, 4, kLongPrefix) == 0) path.erase(0, 4);
    // Only a drive's path can be judged by the removal rules.
    if (path.size() < 2 || path[1] != L':') return CString();
    return TextFromWide(path.c_str(), static_cast<int>(path.size()));
}

CString CFileHandle::FinalPath() const
{
    return FinalPathOf(m_hFile);
}

BOOL CFileHandle::ListChildren(std::vector<FolderChild>* children) const
{
    children->clear();
    alignas(8) BYTE buffer[16384];
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!::GetFileInformationByHandleEx(m_hFile, kind, buffer, sizeof buffer))
            return ::GetLastError() == ERROR_NO_MORE_FILES;
        kind = FileIdBothDirectoryInfo;
        for (BYTE* at = buffer;;) {
            const FILE_ID_BOTH_DIR_INFO* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            FolderChild child;
            child.name.assign(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            child.id = static_cast<ULONGLONG>(entry->FileId.QuadPart);
            if (child.name != L"." && child.name != L"..") children->push_back(child);
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
}

BOOL CFileHandle::SetAttributes(DWORD attributes)
{
    FILE_BASIC_INFO basic = {};
    basic.FileAttributes = attributes;
    return ::SetFileInformationByHandle(m_hFile, FileBasicInfo, &basic, sizeof basic);
}

BOOL CFileHandle::ClearReadOnly(const FileFacts& facts)
{
    // The attributes belong to the file, not to one of its names: with a second name
    // elsewhere, resetting them would change that file too.
    if (facts.links != 1) return FALSE;
    const DWORD kept = facts.attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
    return SetAttributes(kept ? kept : FILE_ATTRIBUTE_NORMAL);
}

BOOL CFileHandle::Delete(const FileFacts& facts)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (::SetFileInformationByHandle(m_hFile, FileDispositionInfo, &disposition, sizeof disposition)) return TRUE;
    if (::GetLastError() != ERROR_ACCESS_DENIED || !(facts.attributes & FILE_ATTRIBUTE_READONLY) ||
        !ClearReadOnly(facts))
        return FALSE;
    if (::SetFileInformationByHandle(m_hFile, FileDispositionInfo, &disposition, sizeof disposition)) return TRUE;
    SetAttributes(facts.attributes);
    return FALSE;
}

BOOL CFileHandle::MoveOver(const CString& target)
{
    // The system takes the new name as an object name: the drive's path in the NT form.
    const std::wstring name = L"\\??\\" + CWidePath(target).Str();
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    FILE_RENAME_INFO* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    memcpy(rename->FileName, name.c_str(), rename->FileNameLength);
    return ::SetFileInformationByHandle(m_hFile, FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
}
