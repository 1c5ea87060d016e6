// SelectLanguage: which table and licence each code page chooses, and the bytes the slots then read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/InstallContext.h"
#include "app/LanguageTable.h"
#include "app/SelectLanguage.h"
#include "res/resource.h"

namespace {

// "B0 B2 D7 B0" for the bytes of a text.
std::string Hex(const char* text)
{
    std::string hex;
    char byte[4];
    for (const char* p = text; *p; ++p) {
        snprintf(byte, sizeof(byte), hex.empty() ? "%02X" : " %02X", static_cast<unsigned char>(*p));
        hex += byte;
    }
    return hex;
}

struct Choice {
    int codePage;
    int previousCodePage;  // chosen first: the second call must replace it entirely
    const LanguageTable* table;
    unsigned licenceResourceId;
};

const Choice kChoices[] = {
    {936, 950, &kSimplifiedChineseTable, IDR_LICENSE_GBK},
    {950, 936, &kTraditionalChineseTable, IDR_LICENSE_BIG5},
    {1252, 936, &kEnglishTable, IDR_LICENSE_ENGLISH},
    {0, 950, &kEnglishTable, IDR_LICENSE_ENGLISH},
    {-1, 936, &kEnglishTable, IDR_LICENSE_ENGLISH},
};

TEST(SelectLanguage, PointsEverySlotAtTheChosenTable)
{
    for (const Choice& choice : kChoices) {
        SCOPED_TRACE(testing::Message() << "code page " << choice.codePage);
        SelectLanguage(choice.previousCodePage);
        EXPECT_EQ(TRUE, SelectLanguage(choice.codePage));
        EXPECT_EQ(choice.licenceResourceId, theContext.licenceResourceId);
        for (int k = 0; k < SLOT_COUNT; ++k)
            ASSERT_EQ(choice.table->slots[k], theContext.slots[k]) << "slot " << k;
    }
}

TEST(SelectLanguage, SlotsReadTheTextsOfTheirCodePage)
{
    const struct {
        int codePage;
        int slot;
        const char* hex;
    } cases[] = {
        {936, SLOT_TITLE, "B0 B2 D7 B0"},  // 安装
        {936, SLOT_CANCEL, "C8 A1 CF FB"},  // 取消
        {950, SLOT_TITLE, "A6 77 B8 CB"},  // 安裝
        // 歡迎安裝Vardello Server
        {950, SLOT_WELCOME, "C5 77 AA EF A6 77 B8 CB 56 61 72 64 65 6C 6C 6F 20 53 65 72 76 65 72"},
        // 請閱讀...: the trail byte of 閱 is 5C, a backslash in ASCII
        {950, SLOT_LICENSE_PROMPT, "BD D0 BE 5C C5 AA A4 55 AD B1 AA BA A8 F3 C4 B3 A1 41 A5 75 A6 B3 B1 B5 "
                                   "A8 FC B8 D3 A8 F3 C4 B3 A4 7E AF E0 C4 7E C4 F2 A6 77 B8 CB"},
        {1252, SLOT_FINISH, "46 69 6E 73 69 73 68"},  // Finsish
    };
    for (const auto& c : cases) {
        SelectLanguage(c.codePage);
        EXPECT_EQ(c.hex, Hex(theContext.slots[c.slot])) << "code page " << c.codePage << " slot " << c.slot;
    }
}

TEST(SelectLanguage, UnlistedSlotsAreEmptyTexts)
{
    const int emptySlots[] = {0, 9, 10, 15, 16, 17, 18, 19, 20, 99};
    for (int codePage : {936, 950, 1252}) {
        SelectLanguage(codePage);
        for (int k : emptySlots) {
            ASSERT_NE(nullptr, theContext.slots[k]) << "code page " << codePage << " slot " << k;
            EXPECT_STREQ("", theContext.slots[k]) << "code page " << codePage << " slot " << k;
        }
    }
}

TEST(SelectLanguage, LeavesTheRestOfTheContextAlone)
{
    theContext.codePage = 437;
    theContext.headerIconId = IDI_HEADER;
    theContext.installFolder = "D:\\Product\\";
    const std::string productName = theContext.productDisplayName;

    SelectLanguage(950);

    EXPECT_EQ(437, theContext.codePage);
    EXPECT_EQ(static_cast<unsigned>(IDI_HEADER), theContext.headerIconId);
    EXPECT_STREQ("D:\\Product\\", theContext.installFolder);
    EXPECT_STREQ("Install", theContext.messageCaption);
    EXPECT_EQ(productName, theContext.productDisplayName);
}

}  // namespace
