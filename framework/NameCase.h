// Letters without regard to their case, as Windows compares file and key names: every
// UTF-16 unit in upper case by itself, beyond ASCII too (Ä and ä, Ω and ω, Ａ and ａ).
// Windows: the system's own upper case; natively: the C library's in a UTF-8 locale.
#pragma once

#include <string>

// The text with each unit in upper case; as long as it was.
std::u16string UpperCaseName(std::u16string text);
