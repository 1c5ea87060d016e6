/*
 * Checks how a static control's style bits and its text together choose the DrawText flags of a
 * label, one table row per combination.
 */
#include <gtest/gtest.h>

#include "controls/LabelTextFormat.h"

namespace {

struct FormatCase {
    const char* name;
    unsigned style;
    const char* text;
    UINT expected;
};

// These three flags add up to 0x25, the number that the first centre image case spells out.
const UINT kCentredBothWays = kLabelDtCenter | kLabelDtVCenter | kLabelDtSingleLine;

// Words wrap only for plain left alignment. Centre image needs the single-line flag for vertical
// centring, and DrawText ignores line breaks in that mode, so a text with CR LF keeps horizontal
// centring alone. The pair counts even at the very end, while a lone CR or LF does not. Null text
// is treated like empty text.
const FormatCase kFormatCases[] = {
    {"left wraps words", 0x0, "one line", kLabelDtWordBreak},
    {"left with line break wraps words", 0x0, "two\r\nlines", kLabelDtWordBreak},
    {"window and notify bits are ignored", 0x50000100, "text", kLabelDtWordBreak},
    {"bit 4 stops wrapping", 0x4, "text", 0},
    {"bit 8 stops wrapping", 0x8, "text", 0},
    {"left without word wrap", 0xC, "text", 0},
    {"right alone", 0x2, "text", kLabelDtRight},
    {"right with line break", 0x2, "two\r\nlines", kLabelDtRight},
    {"centre alone", 0x1, "text", kLabelDtCenter},
    {"centre wins over right", 0x3, "text", kLabelDtCenter},
    {"centre image, one line", 0x200, "one line", 0x25},
    {"centre image, line break", 0x200, "two\r\nlines", kLabelDtCenter},
    {"centre image, bare LF is one line", 0x200, "two\nlines", kCentredBothWays},
    {"centre image, bare CR is one line", 0x200, "two\rlines", kCentredBothWays},
    {"centre image, CR LF at the end", 0x200, "line\r\n", kLabelDtCenter},
    {"centre image, empty text", 0x200, "", kCentredBothWays},
    {"centre image, no text", 0x200, nullptr, kCentredBothWays},
    {"centre image wins over right", 0x202, "text", kCentredBothWays},
    {"centre image wins over centre", 0x201, "a\r\nb", kLabelDtCenter},
};

TEST(LabelTextFormat, FollowsStyleBitsAndLineBreaks)
{
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ChooseLabelTextFormat(c.style, c.text));
    }
}

}  // namespace
