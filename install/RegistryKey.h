// CRegistryKey: one registry key below a predefined root, and the string and DWORD
// values written into it.
#pragma once

#include <windows.h>

#include "framework/CString.h"

class CRegistryKey {
public:
    // The longest string value accepted: values pass through a buffer of 256 bytes.
    static const int MAX_STRING_VALUE_LENGTH = 254;
    // Whether SetStringValue takes the value.
    static BOOL FitsStringValue(const CString& value) { return value.GetLength() <= MAX_STRING_VALUE_LENGTH; }

    CRegistryKey() = default;
    // Reset, then releases the current key if there is one.
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Back to an empty path, the root HKEY_CURRENT_USER and lazy writing; the current key stays.
    void Reset();
    // Only HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS are
    // accepted; the root then becomes the current key as well. Any other value changes nothing.
    BOOL SetRootKey(HKEY root);
    // Releases the current key, then opens (create FALSE) or opens-or-creates (TRUE)
    // subKey below the root. An empty subKey succeeds and leaves no current key.
    BOOL Open(CString subKey, BOOL create);
    // Releases the current key (also when there is none) and returns RegCloseKey's result.
    LONG Close();
    BOOL SetStringValue(CString name, CString value);
    BOOL SetDwordValue(CString name, DWORD value);

    // For the uninstaller. The current key holds a value of this name.
    BOOL HasValue(CString name);
    BOOL DeleteValue(CString name);
    // The current key holds neither values nor subkeys.
    BOOL IsEmpty();
    // Removes subKey below the root with everything below it.
    BOOL DeleteKeyTree(CString subKey);

    // Result of the last RegOpenKeyExA made by Open; the creating path leaves it alone.
    LONG m_lLastError = ERROR_SUCCESS;
    HKEY m_hRootKey = HKEY_CURRENT_USER;
    // The key opened last, the root after SetRootKey, or null.
    HKEY m_hKey = nullptr;
    // FALSE flushes the current key after every value write.
    BOOL m_bLazyWrite = TRUE;
    CString m_strKeyPath;
};
