// The system's own tables for the double-byte code pages, behind CodePage.cpp:
// Win32 on Windows, iconv elsewhere.
#pragma once

#include <string>

#include "framework/Types.h"

// Appends the UTF-16 of the bytes; what the code page cannot read becomes U+FFFD.
void SystemDecode(UINT codePage, const char* text, size_t length, std::u16string* out);
// The bytes of one character (one or two UTF-16 units) when the code page holds
// exactly that character, read back unchanged; false otherwise.
bool SystemEncodeExact(UINT codePage, const char16_t* character, size_t units, std::string* bytes);
