// CPayloadCopy: the payload's temporary copy in the user's temporary folder, which
// processes of that user may change. Made under a new name and held open from its
// creation to its end, sharing reads only: nobody else can write, rename or delete
// it while the installation reads it, and the reader reads it through this handle.
#pragma once

#include <windows.h>

#include <string>

#include "framework/Types.h"

class CPayloadCopy {
public:
    CPayloadCopy() = default;
    CPayloadCopy(const CPayloadCopy&) = delete;
    CPayloadCopy& operator=(const CPayloadCopy&) = delete;
    // Closes the copy; it stays in the temporary folder unless Delete ran.
    ~CPayloadCopy();

    // Writes the bytes of a "FILE" resource of this program to a new "VD*.tmp" file;
    // FALSE when the resource is missing or the file cannot be made and written.
    BOOL Create(UINT resourceId);
    // What the archive reader reads the copy through; -1 before Create.
    int Descriptor() const { return m_nDescriptor; }
    // Removes the copy once its handle is closed, with no moment between in which
    // another process could open it.
    void Delete();

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    int m_nDescriptor = -1;
    std::wstring m_strPath;
};
