// The program's 8-bit texts at the Win32 boundary: UTF-16 for the wide (...W)
// functions, and back from what they return.
#pragma once

#include <windows.h>

#include <string>

#include "framework/CString.h"
#include "framework/CodePage.h"

class CWideText {
public:
    // A null text stays null, for the functions that give null a meaning.
    explicit CWideText(const char* text, UINT codePage = AfxGetTextCodePage());
    operator LPCWSTR() const { return m_bNull ? nullptr : m_text.c_str(); }
    const std::wstring& Str() const { return m_text; }

private:
    std::wstring m_text;
    bool m_bNull;
};

// What the system gives as UTF-16, held as the program's 8-bit text (GB18030).
CString TextFromWide(const wchar_t* text, int length = -1);
