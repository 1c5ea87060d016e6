#include <gtest/gtest.h>

#include "framework/CodePage.h"

namespace {
struct Case {
    const char* name;
    UINT codePage;
    std::u16string text;
    std::string bytes;
};

// Texts whose bytes are fixed by the code page, read and written both ways.
const Case kExact[] = {
    {"ascii", CODEPAGE_GB18030, u"D:\\Program Files\\", "D:\\Program Files\\"},
    {"gbk in gb18030", CODEPAGE_GB18030, u"青禾钢结构", "\xC7\xE0\xBA\xCC\xB8\xD6\xBD\xE1\xB9\xB9"},
    {"gbk", CODEPAGE_GBK, u"安装", "\xB0\xB2\xD7\xB0"},
    {"trail 5C in gbk", CODEPAGE_GBK, u"C:\\誠\\a", "C:\\\xD5\x5C\\a"},
    {"trail 5C in gb18030", CODEPAGE_GB18030, u"誠\\", "\xD5\x5C\\"},
    {"trail 5C in big5", CODEPAGE_BIG5, u"功\\安裝", "\xA5\x5C\\\xA6\x77\xB8\xCB"},
    {"first four-byte code", CODEPAGE_GB18030, u"\u0080", "\x81\x30\x81\x30"},
    {"hangul", CODEPAGE_GB18030, u"E:\\가\\", "E:\\\x82\x37\xCF\x35\\"},
    {"thai", CODEPAGE_GB18030, u"\u0E01", "\x81\x32\xCE\x39"},
    {"last of the bmp", CODEPAGE_GB18030, u"\uFFFF", "\x84\x31\xA4\x39"},
    {"beyond the bmp", CODEPAGE_GB18030, u"\U0001F600x", "\x94\x39\xFC\x36x"},
    {"four-byte beside double-byte", CODEPAGE_GB18030, u"誠가誠", "\xD5\x5C\x82\x37\xCF\x35\xD5\x5C"},
    {"utf-8", CODEPAGE_UTF8, u"钢\U0001F600/a", "\xE9\x92\xA2\xF0\x9F\x98\x80/a"},
};

TEST(CodePageTest, TextsConvertBothWaysToTheirOwnBytes)
{
    for (const Case& c : kExact) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf16(c.bytes.c_str(), c.codePage), c.text);
        EXPECT_EQ(FromUtf16(c.text, c.codePage), c.bytes);
    }
}

TEST(CodePageTest, Gb18030HoldsWhatGbkCannot)
{
    const std::u16string text = u"C:\\Users\\김민준\\हिन्दी\\ÿ€\U00020000";
    EXPECT_NE(FromUtf16(text, CODEPAGE_GBK).find('?'), std::string::npos);
    const std::string held = FromUtf16(text, CODEPAGE_GB18030);
    EXPECT_EQ(held.find('?'), std::string::npos);
    EXPECT_EQ(ToUtf16(held.c_str(), CODEPAGE_GB18030), text);
}

TEST(CodePageTest, ATrailByte5CIsNeverABackslash)
{
    // Each character read whole: no backslash appears where a trail byte is 0x5C.
    for (UINT codePage : {CODEPAGE_GBK, CODEPAGE_GB18030}) {
        std::u16string text = ToUtf16("\xD5\x5C\xD5\x5C", codePage);
        EXPECT_EQ(text, u"誠誠") << codePage;
    }
    EXPECT_EQ(ToUtf16("\xA5\x5C", CODEPAGE_BIG5), u"功");
}

TEST(CodePageTest, UnreadableBytesAndUnholdableCharactersAreMarked)
{
    const struct {
        const char* bytes;
        UINT codePage;
        std::u16string text;
    } kUnreadable[] = {
        {"a\xFF" "b", CODEPAGE_UTF8, u"a\uFFFDb"},
        {"\xC0\xAF", CODEPAGE_UTF8, u"\uFFFD\uFFFD"},       // an overlong slash
        {"\xED\xA0\x80", CODEPAGE_UTF8, u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xE9\x92", CODEPAGE_UTF8, u"\uFFFD\uFFFD"},       // cut short
        {"\x81\x30" "a", CODEPAGE_GB18030, u"\uFFFDa"},     // four-byte code cut short
        {"\xFE\x39\xFE\x39", CODEPAGE_GB18030, u"\uFFFD"},  // beyond U+10FFFF
    };
    for (const auto& c : kUnreadable) EXPECT_EQ(ToUtf16(c.bytes, c.codePage), c.text) << c.bytes;

    EXPECT_EQ(FromUtf16(u"a\xD800" "b", CODEPAGE_GB18030), "a?b");
    EXPECT_EQ(FromUtf16(u"가", CODEPAGE_GBK), "?");
    EXPECT_EQ(FromUtf16(u"가", CODEPAGE_BIG5), "?");
}

TEST(CodePageTest, TextCodePageFollowsTheLanguageTable)
{
    EXPECT_EQ(AfxGetTextCodePage(), CODEPAGE_GB18030);
    AfxSetTextCodePage(CODEPAGE_BIG5);
    EXPECT_EQ(AfxGetTextCodePage(), CODEPAGE_BIG5);
    AfxSetTextCodePage(CODEPAGE_GB18030);
}
}  // namespace
