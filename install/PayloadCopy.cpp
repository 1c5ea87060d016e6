#include "install/PayloadCopy.h"

#include <fcntl.h>
#include <io.h>

#include "install/WriteAll.h"

static const wchar_t kTempFilePrefix[] = L"VD";

CPayloadCopy::~CPayloadCopy()
{
    if (m_nDescriptor >= 0)
        _close(m_nDescriptor);  // closes the handle it owns
    else if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
}

// A file of a new name: never one that another process made or holds beforehand.
static HANDLE CreateNewTempFile(std::wstring* madePath)
{
    wchar_t folder[MAX_PATH + 1] = L"";
    if (!::GetTempPathW(MAX_PATH, folder)) return INVALID_HANDLE_VALUE;
    UINT unique = (::GetTickCount() ^ ::GetCurrentProcessId()) & 0xFFFF;
    for (UINT attempt = 0; attempt < 0x10000; ++attempt, unique = (unique + 1) & 0xFFFF) {
        if (unique == 0) continue;  // 0 would make the system create the file itself
        wchar_t path[MAX_PATH + 1] = L"";
        if (!::GetTempFileNameW(folder, kTempFilePrefix, unique, path)) return INVALID_HANDLE_VALUE;
        HANDLE file = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file != INVALID_HANDLE_VALUE) *madePath = path;
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

BOOL CPayloadCopy::Create(UINT resourceId)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId & 0xFFFF), L"FILE");
    const void* bytes = resource ? ::LockResource(::LoadResource(module, resource)) : nullptr;
    if (!bytes) return FALSE;
    m_hFile = CreateNewTempFile(&m_strPath);
    if (m_hFile == INVALID_HANDLE_VALUE) return FALSE;
    DWORD size = ::SizeofResource(module, resource);
    if (!WriteAll(m_hFile, static_cast<const BYTE*>(bytes), size)) return FALSE;
    m_nDescriptor = _open_osfhandle(reinterpret_cast<intptr_t>(m_hFile), _O_RDONLY | _O_BINARY);
    return m_nDescriptor >= 0;
}

void CPayloadCopy::Delete()
{
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    BOOL marked = ::SetFileInformationByHandle(m_hFile, FileDispositionInfo, &disposition, sizeof disposition);
    if (m_nDescriptor >= 0)
        _close(m_nDescriptor);
    else
        ::CloseHandle(m_hFile);
    m_nDescriptor = -1;
    m_hFile = INVALID_HANDLE_VALUE;
    if (!marked) ::DeleteFileW(m_strPath.c_str());
}
