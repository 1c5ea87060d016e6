// The tests hold texts as the program does (GB18030, the same bytes as code page
// 936 for every Chinese text they expect) and meet Windows through the wide
// functions, so that they read the same on every ANSI code page.
#pragma once

#include <string>

#include "framework/CodePage.h"

inline std::wstring Wide(const std::string& text)
{
    std::u16string wide = ToUtf16(text.c_str(), text.size(), CODEPAGE_GB18030);
    return std::wstring(wide.begin(), wide.end());
}

inline std::string Narrow(const std::wstring& text)
{
    return FromUtf16(reinterpret_cast<const char16_t*>(text.c_str()), text.size(), CODEPAGE_GB18030);
}
