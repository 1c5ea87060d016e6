// Rules on the paths a user types or the payload names, character by character.
#include <gtest/gtest.h>

#include "install/EntryName.h"
#include "wizard/pages/FolderText.h"

namespace {

struct FolderCase {
    const char* typed;
    bool accepted;
    const char* folder;  // without a trailing backslash
};

const FolderCase kFolderCases[] = {
    {"E:\\Tools\\", true, "E:\\Tools"},
    {"  E:\\Tools\\ \t", true, "E:\\Tools"},
    {"E:\\", true, "E:"},
    {"D:\\Program Files\\x", true, "D:\\Program Files\\x"},
    {"", false, nullptr},
    {"   ", false, nullptr},
    {"E:", false, nullptr},
    {"E:x", false, nullptr},
    {"EE:\\x", false, nullptr},
    {"E:/a", false, nullptr},
    {"\\\\server\\share", false, nullptr},
    {"E:\\Tools\\\\Sub", false, nullptr},
    {"E:\\\\", false, nullptr},
    {"E:\\a:\\b", true, "E:\\a:\\b"},  // only the first ":\" is looked at
    // The trail byte 0x5C of a double-byte character (誠 is D5 5C) is no backslash.
    {"E:\\\xD5\x5C\\x", true, "E:\\\xD5\x5C\\x"},
    {"E:\\\xD5\x5C", true, "E:\\\xD5\x5C"},
    {"E:\\\xD5\x5C\\", true, "E:\\\xD5\x5C"},
    {"E:\\\xD5\x5C\\\\x", false, nullptr},
    {"E:\\\x82\x37\xCF\x35\\", true, "E:\\\x82\x37\xCF\x35"},  // a four-byte character
};

TEST(FolderText, AcceptsOnlyADriveRootedPathWithoutDoubledBackslashes)
{
    for (const FolderCase& c : kFolderCases) {
        SCOPED_TRACE(c.typed);
        CString folder = "unchanged";
        EXPECT_EQ(c.accepted, NormalizeFolderText(c.typed, &folder) == TRUE);
        EXPECT_EQ(CString(c.accepted ? c.folder : "unchanged"), folder);
    }
}

struct BrowseCase {
    const char* chosen;
    const char* proposed;
};

TEST(FolderText, BrowserProposesTheProductFolderInsideTheChoice)
{
    const BrowseCase cases[] = {
        {"E:\\", "E:\\Product"},
        {"E:\\Tools", "E:\\Tools\\Product"},
        {"E:\\Vardello Server", "E:\\Vardello Server"},
        {"E:\\my vardello", "E:\\my vardello\\Product"},  // the search is case-sensitive
        {"E:\\\xD5\x5C", "E:\\\xD5\x5C\\Product"},
        {"E:\\Apps\\Vardello", "E:\\Apps\\Vardello"},
    };
    for (const BrowseCase& c : cases)
        EXPECT_EQ(CString(c.proposed), ProposeBrowsedFolder(c.chosen, "Product")) << c.chosen;
}

TEST(EntryName, StaysInsideTheInstallFolder)
{
    const std::pair<const char*, bool> cases[] = {
        {"Optimization.exe", true},   {"sub/file.txt", true},   {"sub\\file.txt", true},
        {"..x", true},                {"a..b/c", true},         {"...", true},
        {"", false},                  {"/etc/passwd", false},   {"\\Windows\\x.dll", false},
        {"C:\\x", false},             {"C:x", false},           {"file.txt:stream", false},
        {"..", false},                {"../x", false},          {"..\\..\\x", false},
        {"sub/../../x", false},       {"sub/..", false},        {"a/..\\b", false},
        // By characters: 誠 (D5 5C) is no backslash, a four-byte character no colon.
        {"\xD5\x5C..", true},        {"\xD5\x5C\\..", false},    {"\x81\x30\x81\x30/x", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, IsEntryNameInsideFolder(c.first) == TRUE) << c.first;
}

struct NameCase {
    const char* name;
    bool holdable;
};

TEST(EntryName, WindowsCanHoldItAsItStands)
{
    const NameCase cases[] = {
        {"readme.txt", true},           {"docs/readme.txt", true},     {"a.b.c", true},
        {"CONSOLE.txt", true},          {"com10", true},               {"lpt0.txt", true},
        {"xcon", true},                 {"NULL", true},                {"auxiliary/x", true},
        {" lead", true},                {"docs\\\xD5\x5C", true},   // 誠: its second byte is 5C
        {"\xC7\xE0\xBA\xCC.txt", true},
        {"CON", false},                 {"con", false},                {"NUL", false},
        {"aux.txt", false},             {"Prn.log.gz", false},         {"COM1", false},
        {"com9.dat", false},            {"LPT1", false},               {"lpt5.txt", false},
        {"docs/nul/readme.txt", false}, {"AUX /x", false},             {"con .txt", false},
        {"b.txt.", false},              {"c ", false},                 {"dir./x", false},
        {"dir /x", false},              {".", false},                  {"a<b", false},
        {"a>b", false},                 {"a\"b", false},              {"a|b", false},
        {"a?b", false},                 {"a*b", false},                {"tab\tname", false},
        {"line\x01", false},           {"a//b", false},               {"", false},
        {"CONIN$", false},              {"conout$.log", false},        {"docs/Conin$ .txt", false},
        {"CONIN", true},                {"CONOUT$x", true},            {"COM\x81\x30\x86\x31", false},  // COM¹
        {"lpt\x81\x30\x85\x36.txt", false},                         {"COM\x81\x30\x86\x31" "0", true},
    };
    for (const NameCase& c : cases) EXPECT_EQ(c.holdable, CanWindowsHoldName(c.name) == TRUE) << c.name;
}

TEST(EntryName, IsHeldAsGb18030FromUtf8OrCodePage936)
{
    const struct {
        const char* name;
        BOOL isUtf8;
        const char* held;
        bool folder;
    } cases[] = {
        {"\xE8\xAF\xB4\xE6\x98\x8E/", TRUE, "\xCB\xB5\xC3\xF7/", true},        // 说明/
        {"\xEA\xB0\x80.txt", TRUE, "\x82\x37\xCF\x35.txt", false},              // 가.txt, outside GBK
        {"\xCB\xB5\xC3\xF7\\\xD5\x5C", FALSE, "\xCB\xB5\xC3\xF7\\\xD5\x5C", false},  // 说明\誠
        {"docs\\", FALSE, "docs\\", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        const CString held = EntryNameAsText(c.name, c.isUtf8);
        EXPECT_EQ(CString(c.held), held);
        EXPECT_EQ(c.folder, IsFolderEntryName(held) == TRUE);
    }
}

}  // namespace
