#include "install/RegistryKey.h"

#include "framework/WidePath.h"

CRegistryKey::~CRegistryKey()
{
    Reset();
    if (m_hKey) RegCloseKey(m_hKey);
}

void CRegistryKey::Reset()
{
    m_strKeyPath.Empty();
    m_hRootKey = HKEY_CURRENT_USER;
    m_bLazyWrite = TRUE;
}

BOOL CRegistryKey::SetRootKey(HKEY root)
{
    if (root != HKEY_CLASSES_ROOT && root != HKEY_CURRENT_USER && root != HKEY_LOCAL_MACHINE &&
        root != HKEY_USERS) {
        return FALSE;
    }
    m_hRootKey = root;
    m_hKey = root;
    return TRUE;
}

BOOL CRegistryKey::Open(CString subKey, BOOL create)
{
    if (m_hKey) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    if (subKey.IsEmpty()) {
        m_strKeyPath.Empty();
        return TRUE;
    }
    HKEY key = nullptr;
    if (create) {
        DWORD disposition = 0;
        if (RegCreateKeyExW(m_hRootKey, CWidePath(subKey), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition) != ERROR_SUCCESS) {
            return FALSE;
        }
    } else {
        m_lLastError = RegOpenKeyExW(m_hRootKey, CWidePath(subKey), 0, KEY_READ | KEY_WRITE, &key);
        if (m_lLastError != ERROR_SUCCESS) return FALSE;
    }
    m_strKeyPath = subKey;
    m_hKey = key;
    return TRUE;
}

LONG CRegistryKey::Close()
{
    const LONG result = RegCloseKey(m_hKey);
    m_hKey = nullptr;
    return result;
}

BOOL CRegistryKey::SetStringValue(CString name, CString value)
{
    if (!FitsStringValue(value)) return FALSE;
    const CWidePath text(value);
    const LONG result = RegSetValueExW(m_hKey, CWidePath(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(
                                           static_cast<LPCWSTR>(text)),
                                       static_cast<DWORD>((text.Str().size() + 1) * sizeof(wchar_t)));
    if (!m_bLazyWrite) RegFlushKey(m_hKey);
    return result == ERROR_SUCCESS;
}

BOOL CRegistryKey::SetDwordValue(CString name, DWORD value)
{
    // REG_DWORD is little-endian, as the value is held on this processor.
    const LONG result = RegSetValueExW(m_hKey, CWidePath(name), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                       sizeof value);
    if (!m_bLazyWrite) RegFlushKey(m_hKey);
    return result == ERROR_SUCCESS;
}

BOOL CRegistryKey::HasValue(CString name)
{
    return RegQueryValueExW(m_hKey, CWidePath(name), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

BOOL CRegistryKey::DeleteValue(CString name)
{
    return RegDeleteValueW(m_hKey, CWidePath(name)) == ERROR_SUCCESS;
}

BOOL CRegistryKey::IsEmpty()
{
    DWORD subKeys = 0, values = 0;
    if (RegQueryInfoKeyW(m_hKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return FALSE;
    return subKeys == 0 && values == 0;
}

BOOL CRegistryKey::DeleteKeyTree(CString subKey)
{
    // An empty path would empty the root itself.
    if (subKey.IsEmpty()) return FALSE;
    return RegDeleteTreeW(m_hRootKey, CWidePath(subKey)) == ERROR_SUCCESS;
}
