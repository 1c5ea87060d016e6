#include "framework/CodePage.h"

#include <cstring>

#include "framework/SystemCodePage.h"

namespace {
UINT theTextCodePage = CODEPAGE_GB18030;

// The BMP characters that GB18030 writes in four bytes, in runs that are
// consecutive both as characters and as four-byte codes.
struct FourByteRun {
    unsigned first;
    unsigned count;
    unsigned linear;
};
const FourByteRun kFourByteRuns[] = {
#include "framework/Gb18030Ranges.inc"
};
// Linear index of the first four-byte code for U+10000 (90 30 81 30).
const unsigned kSupplementaryLinear = 189000;

const char16_t kReplacement = u'\uFFFD';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendCodePoint(unsigned codePoint, std::u16string* out)
{
    if (codePoint < 0x10000) {
        out->push_back(static_cast<char16_t>(codePoint));
    } else {
        codePoint -= 0x10000;
        out->push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out->push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
}

// The code point of a four-byte code, or U+FFFD.
unsigned FourByteCodePoint(unsigned linear)
{
    if (linear >= kSupplementaryLinear) {
        unsigned codePoint = 0x10000 + (linear - kSupplementaryLinear);
        return codePoint <= 0x10FFFF ? codePoint : kReplacement;
    }
    for (const FourByteRun& run : kFourByteRuns)
        if (linear >= run.linear && linear < run.linear + run.count) return run.first + (linear - run.linear);
    return kReplacement;
}

bool FourByteLinear(unsigned codePoint, unsigned* linear)
{
    if (codePoint >= 0x10000) {
        *linear = kSupplementaryLinear + (codePoint - 0x10000);
        return true;
    }
    for (const FourByteRun& run : kFourByteRuns)
        if (codePoint >= run.first && codePoint < run.first + run.count) {
            *linear = run.linear + (codePoint - run.first);
            return true;
        }
    return false;
}

void AppendFourBytes(unsigned linear, std::string* out)
{
    char bytes[4];
    bytes[3] = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    bytes[2] = static_cast<char>(0x81 + linear % 126);
    linear /= 126;
    bytes[1] = static_cast<char>(0x30 + linear % 10);
    bytes[0] = static_cast<char>(0x81 + linear / 10);
    out->append(bytes, 4);
}

std::u16string Gb18030ToUtf16(const unsigned char* text, size_t length)
{
    std::u16string out;
    size_t runStart = 0;  // bytes in code page 936 are handed over in runs
    auto flush = [&](size_t end) {
        SystemDecode(CODEPAGE_GBK, reinterpret_cast<const char*>(text) + runStart, end - runStart, &out);
    };
    auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    size_t i = 0;
    while (i < length) {
        unsigned char lead = text[i];
        if (lead < 0x81 || lead == 0xFF || i + 1 == length) {
            ++i;
        } else if (!isDigit(text[i + 1])) {
            i += 2;  // a double-byte character: its trail byte is never taken on its own
        } else {
            flush(i);
            if (i + 3 < length && text[i + 2] >= 0x81 && text[i + 2] <= 0xFE && isDigit(text[i + 3])) {
                unsigned linear = (((lead - 0x81u) * 10 + (text[i + 1] - 0x30u)) * 126 + (text[i + 2] - 0x81u)) * 10 +
                                  (text[i + 3] - 0x30u);
                AppendCodePoint(FourByteCodePoint(linear), &out);
                i += 4;
            } else {
                out.push_back(kReplacement);
                i += 2;
            }
            runStart = i;
        }
    }
    flush(length);
    return out;
}

std::u16string Utf8ToUtf16(const unsigned char* text, size_t length)
{
    static const unsigned kShortest[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    for (size_t i = 0; i < length;) {
        unsigned char lead = text[i];
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < length;
        unsigned codePoint = 0;
        if (valid) {
            codePoint = lead & (0x7Fu >> (extra ? extra + 1 : 0));
            for (int k = 1; valid && k <= extra; ++k) {
                unsigned char next = text[i + k];
                valid = (next & 0xC0) == 0x80;
                codePoint = codePoint << 6 | (next & 0x3F);
            }
        }
        if (valid && (codePoint < kShortest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        AppendCodePoint(codePoint, &out);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(unsigned codePoint, std::string* out)
{
    if (codePoint < 0x80) {
        out->push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out->push_back(static_cast<char>(0xC0 | codePoint >> 6));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | codePoint >> 12));
        out->push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | codePoint >> 18));
        out->push_back(static_cast<char>(0x80 | (codePoint >> 12 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}
}  // namespace

std::u16string ToUtf16(const char* text, size_t length, UINT codePage)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (codePage == CODEPAGE_GB18030) return Gb18030ToUtf16(bytes, length);
    if (codePage == CODEPAGE_UTF8) return Utf8ToUtf16(bytes, length);
    std::u16string out;
    SystemDecode(codePage, text, length, &out);
    return out;
}

std::u16string ToUtf16(const char* text, UINT codePage)
{
    return text ? ToUtf16(text, std::char_traits<char>::length(text), codePage) : std::u16string();
}

std::string FromUtf16(const char16_t* text, size_t length, UINT codePage)
{
    std::string out;
    for (size_t i = 0; i < length;) {
        size_t units = IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        unsigned codePoint = units == 2 ? 0x10000 + ((text[i] - 0xD800u) << 10) + (text[i + 1] - 0xDC00u) : text[i];
        bool unpaired = units == 1 && (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]));
        std::string bytes;
        unsigned linear = 0;
        if (unpaired) {
            out.push_back('?');
        } else if (codePage == CODEPAGE_UTF8) {
            AppendUtf8(codePoint, &out);
        } else if (codePoint < 0x80) {
            out.push_back(static_cast<char>(codePoint));
        } else if (codePage == CODEPAGE_GB18030) {
            if (SystemEncodeExact(CODEPAGE_GBK, text + i, units, &bytes)) out += bytes;
            else if (FourByteLinear(codePoint, &linear)) AppendFourBytes(linear, &out);
            else out.push_back('?');
        } else {
            out += SystemEncodeExact(codePage, text + i, units, &bytes) ? bytes : std::string("?");
        }
        i += units;
    }
    return out;
}

std::string FromUtf16(const std::u16string& text, UINT codePage)
{
    return FromUtf16(text.data(), text.size(), codePage);
}

UINT AfxGetTextCodePage()
{
    return theTextCodePage;
}

void AfxSetTextCodePage(UINT codePage)
{
    theTextCodePage = codePage;
}

int Gb18030CharLength(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    if (p[0] < 0x81 || p[0] == 0xFF || p[1] == 0) return 1;
    if (p[1] >= 0x30 && p[1] <= 0x39) {
        bool fourBytes = p[2] >= 0x81 && p[2] <= 0xFE && p[3] >= 0x30 && p[3] <= 0x39;
        return fourBytes ? 4 : 1;
    }
    return 2;
}

int FindOnCharacter(const char* text, const char* ascii)
{
    const size_t length = std::char_traits<char>::length(ascii);
    for (const char* p = text; *p; p += Gb18030CharLength(p))
        if (strncmp(p, ascii, length) == 0) return static_cast<int>(p - text);
    return -1;
}

bool EndsWithCharacter(const char* text, char ascii)
{
    const char* last = nullptr;
    for (const char* p = text; *p; p += Gb18030CharLength(p)) last = p;
    return last && *last == ascii && last[1] == '\0';
}
