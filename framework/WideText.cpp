#include "framework/WideText.h"

#include <cwchar>

CWideText::CWideText(const char* text, UINT codePage) : m_bNull(text == nullptr)
{
    std::u16string wide = ToUtf16(text, codePage);
    m_text.assign(wide.begin(), wide.end());
}

CString TextFromWide(const wchar_t* text, int length)
{
    if (!text) return CString();
    size_t count = length < 0 ? wcslen(text) : static_cast<size_t>(length);
    std::string bytes = FromUtf16(reinterpret_cast<const char16_t*>(text), count, CODEPAGE_GB18030);
    return CString(bytes.data(), static_cast<int>(bytes.size()));
}
