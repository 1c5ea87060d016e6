#include "framework/SystemCodePage.h"

#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

void SystemDecode(UINT codePage, const char* text, size_t length, std::u16string* out)
{
    if (length == 0) return;
    int count = ::MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), nullptr, 0);
    if (count <= 0) {
        out->append(length, u'\uFFFD');
        return;
    }
    size_t at = out->size();
    out->resize(at + static_cast<size_t>(count));
    ::MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), reinterpret_cast<wchar_t*>(&(*out)[at]),
                          count);
}

bool SystemEncodeExact(UINT codePage, const char16_t* character, size_t units, std::string* bytes)
{
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(character);
    char buffer[8];
    BOOL usedDefault = FALSE;
    int count = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(units), buffer,
                                      sizeof(buffer), nullptr, &usedDefault);
    if (count <= 0 || usedDefault) return false;
    wchar_t back[4];
    int backCount = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, buffer, count, back, 4);
    if (backCount != static_cast<int>(units)) return false;
    for (size_t i = 0; i < units; ++i)
        if (back[i] != wide[i]) return false;
    bytes->assign(buffer, static_cast<size_t>(count));
    return true;
}
