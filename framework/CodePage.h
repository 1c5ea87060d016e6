// Conversions between the program's 8-bit texts and UTF-16, all in this one place.
// A text keeps the code page it was written in (the 936 and 950 tables, the
// product's name, the licences) and becomes UTF-16 with that code page where it
// meets the system. What comes from the system is held as GB18030: the code page
// 936 bytes for every character that code page has, four bytes for any other, so
// that on a 936 system nothing changes and elsewhere nothing is lost.
#pragma once

#include <string>

#include "framework/Types.h"

const UINT CODEPAGE_GBK = 936;
const UINT CODEPAGE_BIG5 = 950;
const UINT CODEPAGE_GB18030 = 54936;
const UINT CODEPAGE_UTF8 = 65001;

// Bytes the code page cannot read become U+FFFD.
std::u16string ToUtf16(const char* text, size_t length, UINT codePage);
std::u16string ToUtf16(const char* text, UINT codePage);
// Characters the code page cannot hold become '?'.
std::string FromUtf16(const char16_t* text, size_t length, UINT codePage);
std::string FromUtf16(const std::u16string& text, UINT codePage);

// The code page of the texts the program shows: that of its language table.
UINT AfxGetTextCodePage();
void AfxSetTextCodePage(UINT codePage);

// Character steps through GB18030 text (the program's paths), so that a trail
// byte such as the 0x5C of D5 5C is never taken for a backslash.
// The byte length of the character at text: 1, 2 or 4 (1 for a stray byte).
int Gb18030CharLength(const char* text);
// Byte index of the first occurrence of an ASCII text that begins on a character, or -1.
int FindOnCharacter(const char* text, const char* ascii);
// Whether the last character is this ASCII character.
bool EndsWithCharacter(const char* text, char ascii);
