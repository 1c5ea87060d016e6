#include "uninstall/TempCopy.h"

#include <ntsecapi.h>
#include <sddl.h>
#include <winternl.h>

#include "framework/WidePath.h"
#include "install/FileHandle.h"
#include "install/WriteAll.h"

namespace {

const wchar_t kCopyPrefix[] = L"VDU";
// Administrators and the system may do anything, others may read and run the copy.
// Protected: nothing is inherited from the user's temporary folder.
const wchar_t kFolderSecurity[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;AU)";
// The largest program copied; uninstall.exe is far smaller.
const DWORD kMostCopyBytes = 64 * 1024 * 1024;
const DWORD kReadPieceBytes = 64 * 1024;

// "VDU" and 16 hexadecimal digits from the system's random generator.
BOOL RandomName(const wchar_t* suffix, std::wstring* name)
{
    unsigned char bytes[8];
    if (!RtlGenRandom(bytes, sizeof(bytes))) return FALSE;
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    *name = kCopyPrefix;
    for (unsigned char byte : bytes) {
        *name += kDigits[byte >> 4];
        *name += kDigits[byte & 15];
    }
    *name += suffix;
    return TRUE;
}

UNICODE_STRING CountedName(const wchar_t* name)
{
    UNICODE_STRING counted;
    counted.Length = static_cast<USHORT>(wcslen(name) * sizeof(wchar_t));
    counted.MaximumLength = counted.Length;
    counted.Buffer = const_cast<wchar_t*>(name);
    return counted;
}

// Creates name below root, never opening what is there already.
HANDLE CreateBelow(HANDLE root, const wchar_t* name, ACCESS_MASK access, ULONG attributes, ULONG share,
                   ULONG disposition, ULONG options, PSECURITY_DESCRIPTOR security)
{
    UNICODE_STRING counted = CountedName(name);
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &counted, OBJ_CASE_INSENSITIVE | attributes, root, security);
    IO_STATUS_BLOCK status;
    HANDLE handle = nullptr;
    NTSTATUS result = ::NtCreateFile(&handle, access | SYNCHRONIZE, &object, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share,
                             disposition, options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    return NT_SUCCESS(result) ? handle : nullptr;
}

BOOL SameFile(const BY_HANDLE_FILE_INFORMATION& one, const BY_HANDLE_FILE_INFORMATION& other)
{
    return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh &&
           one.nFileIndexLow == other.nFileIndexLow;
}

BOOL ReadWhole(const CString& path, std::string* bytes)
{
    HANDLE file = ::CreateFileW(CWidePath(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    LARGE_INTEGER size;
    DWORD read = 0;
    BOOL whole = ::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMostCopyBytes;
    if (whole) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        whole = ::ReadFile(file, &(*bytes)[0], static_cast<DWORD>(bytes->size()), &read, nullptr) &&
                read == bytes->size();
    }
    ::CloseHandle(file);
    return whole;
}

// The file holds exactly these bytes, read from its start.
BOOL HoldsExactly(HANDLE file, const std::string& bytes)
{
    std::string piece(kReadPieceBytes, '\0');
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return FALSE;
    for (size_t done = 0;;) {
        DWORD read = 0;
        if (!::ReadFile(file, &piece[0], kReadPieceBytes, &read, nullptr)) return FALSE;
        if (read == 0) return done == bytes.size();
        if (read > bytes.size() - done || bytes.compare(done, read, piece, 0, read) != 0) return FALSE;
        done += read;
    }
}

BOOL DeleteHeld(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition));
}

}  // namespace

CTempCopy::~CTempCopy()
{
    if (m_file) ::CloseHandle(m_file);
    if (m_folder) ::CloseHandle(m_folder);
}

BOOL CTempCopy::Create(const CString& selfPath)
{
    CString temp;
    std::string bytes;
    std::wstring folderName, fileName;
    if (!AfxGetTempPath(&temp) || !ReadWhole(selfPath, &bytes) || !RandomName(L"", &folderName) ||
        !RandomName(L".exe", &fileName))
        return FALSE;
    m_path = temp + TextFromWide(folderName.c_str());

    PSECURITY_DESCRIPTOR security = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kFolderSecurity, SDDL_REVISION_1, &security, nullptr))
        return FALSE;
    HANDLE tempFolder = ::CreateFileW(CWidePath(temp), FILE_TRAVERSE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BOOL made = tempFolder != INVALID_HANDLE_VALUE && CreateFolder(tempFolder, folderName.c_str(), security);
    if (tempFolder != INVALID_HANDLE_VALUE) ::CloseHandle(tempFolder);
    HANDLE written = made ? CreateNewFile(fileName.c_str(), security) : nullptr;
    ::LocalFree(security);
    if (!made) return FALSE;
    m_path = m_folderPath + "\\" + TextFromWide(fileName.c_str());

    BY_HANDLE_FILE_INFORMATION identity;
    BOOL whole = written &&
                 WriteAll(written, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())) &&
                 ::GetFileInformationByHandle(written, &identity);
    if (written && !whole) DeleteHeld(written);
    if (written) ::CloseHandle(written);
    if (whole && HoldWritten(fileName.c_str(), identity, bytes)) return TRUE;
    Remove();
    return FALSE;
}

// The folder is made here and now, or not at all, and held so that nobody else opens
// it to list, change, rename or remove it; the handle is the folder made.
BOOL CTempCopy::CreateFolder(HANDLE temp, const wchar_t* name, PSECURITY_DESCRIPTOR security)
{
    m_folder = CreateBelow(temp, name, FILE_LIST_DIRECTORY | FILE_TRAVERSE | DELETE, OBJ_INHERIT, 0, FILE_CREATE,
                           FILE_DIRECTORY_FILE, security);
    if (m_folder) m_folderPath = FinalPathOf(m_folder);
    return m_folder && !m_folderPath.IsEmpty();
}

HANDLE CTempCopy::CreateNewFile(const wchar_t* name, PSECURITY_DESCRIPTOR security) const
{
    return CreateBelow(m_folder, name, FILE_WRITE_DATA | FILE_READ_ATTRIBUTES | DELETE, 0, 0, FILE_CREATE,
                       FILE_NON_DIRECTORY_FILE, security);
}

// Opens the copy again to read it (and to delete it, should it fail), shared for
// reading only: the loader may open it then, nobody may write, rename or delete it.
// It must be the file written, with exactly the bytes written.
BOOL CTempCopy::HoldWritten(const wchar_t* name, const BY_HANDLE_FILE_INFORMATION& written, const std::string& bytes)
{
    m_file = CreateBelow(m_folder, name, FILE_READ_DATA | FILE_READ_ATTRIBUTES | DELETE, OBJ_INHERIT,
                         FILE_SHARE_READ, FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION held;
    if (!m_file || !::GetFileInformationByHandle(m_file, &held) || !SameFile(held, written) ||
        !HoldsExactly(m_file, bytes))
        return FALSE;
    const CString path = FinalPathOf(m_file);
    if (path.IsEmpty()) return FALSE;
    m_path = path;
    return TRUE;
}

HANDLE CTempCopy::Start(const CString& commandLine)
{
    std::wstring wideCommand = CWidePath(commandLine).Str();
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    if (!m_file || !::CreateProcessW(CWidePath(m_path), &wideCommand[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                     &startup, &started))
        return nullptr;
    ::CloseHandle(started.hThread);
    return started.hProcess;
}

void CTempCopy::RemoveAtRestart() const
{
    // The folder goes after the copy, and only when it is empty then.
    ::MoveFileExW(CWidePath(m_path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    ::MoveFileExW(CWidePath(m_folderPath), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void CTempCopy::Remove()
{
    if (m_file) {
        DeleteHeld(m_file);
        ::CloseHandle(m_file);
        m_file = nullptr;
    }
    if (m_folder) {
        DeleteHeld(m_folder);
        ::CloseHandle(m_folder);
        m_folder = nullptr;
    }
}
