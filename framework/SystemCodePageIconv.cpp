#include "framework/SystemCodePage.h"

#include <iconv.h>

#include <cstdio>

namespace {
// Converts all of the input or reports failure; nothing is replaced.
bool Convert(const char* to, const char* from, const char* input, size_t length, std::string* output)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    output->assign(length * 4 + 8, '\0');
    char* in = const_cast<char*>(input);
    char* out = &(*output)[0];
    size_t inLeft = length, outLeft = output->size();
    bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(cd);
    output->resize(output->size() - outLeft);
    return ok;
}

std::string Charset(UINT codePage)
{
    char name[16];
    snprintf(name, sizeof(name), "CP%u", codePage);
    return name;
}

bool Decode(UINT codePage, const char* text, size_t length, std::u16string* out)
{
    std::string utf16;
    if (!Convert("UTF-16LE", Charset(codePage).c_str(), text, length, &utf16)) return false;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2)
        out->push_back(static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) |
                                             static_cast<unsigned char>(utf16[i + 1]) << 8));
    return true;
}
}  // namespace

void SystemDecode(UINT codePage, const char* text, size_t length, std::u16string* out)
{
    std::u16string decoded;
    if (Decode(codePage, text, length, &decoded)) {
        *out += decoded;
        return;
    }
    // Not all of it reads: character by character, the unreadable bytes as U+FFFD.
    for (size_t i = 0; i < length;) {
        size_t width = 1;
        decoded.clear();
        if (!Decode(codePage, text + i, 1, &decoded) && i + 1 < length) {
            width = 2;
            if (!Decode(codePage, text + i, 2, &decoded)) width = 1;
        }
        *out += decoded.empty() ? std::u16string(1, u'\uFFFD') : decoded;
        i += width;
    }
}

bool SystemEncodeExact(UINT codePage, const char16_t* character, size_t units, std::string* bytes)
{
    std::string utf16;
    for (size_t i = 0; i < units; ++i) {
        utf16.push_back(static_cast<char>(character[i] & 0xFF));
        utf16.push_back(static_cast<char>(character[i] >> 8));
    }
    std::string encoded;
    if (!Convert(Charset(codePage).c_str(), "UTF-16LE", utf16.data(), utf16.size(), &encoded)) return false;
    std::u16string back;
    if (!Decode(codePage, encoded.data(), encoded.size(), &back) || back != std::u16string(character, units))
        return false;
    *bytes = encoded;
    return true;
}
