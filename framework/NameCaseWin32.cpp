#include "framework/NameCase.h"

#include <windows.h>

std::u16string UpperCaseName(std::u16string text)
{
    if (!text.empty()) ::CharUpperBuffW(reinterpret_cast<wchar_t*>(&text[0]), static_cast<DWORD>(text.size()));
    return text;
}
