// Reading the uninstall script back: line kinds, paths with commas, line ends, the
// uninstaller's texts, and the rules for what the uninstaller may remove.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InstallContext.h"
#include "framework/CodePage.h"
#include "install/RemovalRules.h"
#include "install/ScriptLines.h"
#include "install/UninstallerTexts.h"
#include "tests/install/ExpectedScript.h"

namespace {

TEST(ScriptLineTest, EachKindIsReadBackAsWritten)
{
    struct Case {
        const char* line;
        ScriptLineKind kind;
        const char* path;
        int root;
    };
    const Case cases[] = {
        {"J0,2,SOFTWARE\\Product,", SCRIPT_LINE_REGISTRY, "SOFTWARE\\Product", 2},
        {"J0,2,Software\\Uninstall\\Name,With,Commas\\DisplayName,", SCRIPT_LINE_REGISTRY,
         "Software\\Uninstall\\Name,With,Commas\\DisplayName", 2},
        {"J0,1,Software\\Product,", SCRIPT_LINE_REGISTRY, "Software\\Product", 1},
        {"P0,D:\\Program Files\\A,B\\file,0.txt,0", SCRIPT_LINE_FILE, "D:\\Program Files\\A,B\\file,0.txt", -1},
        {"P0,D:\\x,0,0", SCRIPT_LINE_FILE, "D:\\x,0", -1},
        {"U0,D:\\Program Files\\A,B,0", SCRIPT_LINE_FOLDER, "D:\\Program Files\\A,B", -1},
        {"U0,E:,0", SCRIPT_LINE_FOLDER, "E:", -1},
        {"", SCRIPT_LINE_BLANK, "", -1},
        {"  \t", SCRIPT_LINE_BLANK, "", -1},
        // Of no known shape.
        {"J0,2,,", SCRIPT_LINE_UNKNOWN, "", -1},
        {"J0,2,SOFTWARE\\Product", SCRIPT_LINE_UNKNOWN, "", -1},
        {"J0,22,SOFTWARE\\Product,", SCRIPT_LINE_UNKNOWN, "", -1},
        {"J0,x,SOFTWARE\\Product,", SCRIPT_LINE_UNKNOWN, "", -1},
        {"P0,0", SCRIPT_LINE_UNKNOWN, "", -1},
        {"P0,,0", SCRIPT_LINE_UNKNOWN, "", -1},
        {"P0,D:\\file,1", SCRIPT_LINE_UNKNOWN, "", -1},
        {"P1,D:\\file,0", SCRIPT_LINE_UNKNOWN, "", -1},
        {"p0,D:\\file,0", SCRIPT_LINE_UNKNOWN, "", -1},
        {"X0,D:\\file,0", SCRIPT_LINE_UNKNOWN, "", -1},
        {"A1,text", SCRIPT_LINE_UNKNOWN, "", -1},
        {"[Section]", SCRIPT_LINE_UNKNOWN, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptLine parsed = ParseScriptLine(c.line);
        EXPECT_EQ(c.kind, parsed.kind);
        EXPECT_EQ(std::string(c.path), static_cast<const char*>(parsed.path));
        if (c.kind == SCRIPT_LINE_REGISTRY) {
            EXPECT_EQ(c.root, parsed.root);
        }
        EXPECT_EQ(std::string(c.line), static_cast<const char*>(parsed.line));
    }
}

TEST(ScriptLineTest, WrittenLinesParseToTheirPaths)
{
    const char* const paths[] = {"D:\\a,b\\c", "E:", "SOFTWARE\\x,0"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        struct Written {
            CString line;
            ScriptLineKind kind;
        };
        const Written written[] = {
            {FormatRegistryLine(path), SCRIPT_LINE_REGISTRY},
            {FormatFileLine(path), SCRIPT_LINE_FILE},
            {FormatFolderLine(path), SCRIPT_LINE_FOLDER},
        };
        for (const Written& w : written) {
            std::vector<CString> lines = SplitScriptLines(std::string(w.line));
            ASSERT_EQ(1u, lines.size());
            ScriptLine parsed = ParseScriptLine(lines[0]);
            EXPECT_EQ(w.kind, parsed.kind);
            EXPECT_EQ(std::string(path), static_cast<const char*>(parsed.path));
        }
    }
}

TEST(ScriptLineTest, TextLinesKeepCommasAndPlaceholders)
{
    ScriptLine parsed = ParseScriptLine("A52,Can't remove %s,retry?");
    EXPECT_EQ(SCRIPT_LINE_TEXT, parsed.kind);
    EXPECT_EQ(52, parsed.textNumber);
    EXPECT_EQ(std::string("Can't remove %s,retry?"), static_cast<const char*>(parsed.text));
    parsed = ParseScriptLine("A80,Are you sure you want terminate the uninstall\xA3\xBF");
    EXPECT_EQ(80, parsed.textNumber);
    EXPECT_EQ(std::string("Are you sure you want terminate the uninstall\xA3\xBF"),
              static_cast<const char*>(parsed.text));
}

TEST(ScriptLineTest, LinesEndInCrLfOrLfAlone)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"no end on the last line", "a\r\nb", {"a", "b"}},
        {"empty line inside", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a CR inside a line stays", "a\rb\r\n", {"a\rb"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CString> lines = SplitScriptLines(c.bytes);
        ASSERT_EQ(c.lines.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(c.lines[i], std::string(lines[i], static_cast<size_t>(lines[i].GetLength())));
    }
}

TEST(ScriptLineTest, JoinedLinesEndInCrLf)
{
    EXPECT_EQ(ScriptBytes({"P0,D:\\a,0", "A13,OK"}), JoinScriptLines({CString("P0,D:\\a,0"), CString("A13,OK")}));
    EXPECT_EQ("", JoinScriptLines({}));
}

TEST(UninstallerTextsTest, BuiltInTextsAreTheScriptsTexts)
{
    CUninstallerTexts texts;
    for (const std::string& line : ExpectedUninstallerTexts()) {
        SCOPED_TRACE(line);
        ScriptLine parsed = ParseScriptLine(line.c_str());
        ASSERT_EQ(SCRIPT_LINE_TEXT, parsed.kind);
        EXPECT_EQ(std::string(parsed.text), static_cast<const char*>(texts.Get(parsed.textNumber)));
    }
    EXPECT_TRUE(texts.Get(99).IsEmpty());
}

TEST(UninstallerTextsTest, ScriptTextsReplaceBuiltInOnesAndFillOnlyPlaceholders)
{
    CUninstallerTexts texts;
    texts.Take(ParseScriptLine("A10,Other Product"));
    texts.Take(ParseScriptLine("A49,%d%n %x can't %s, %s and %s"));
    texts.Take(ParseScriptLine("P0,D:\\A13,0"));
    EXPECT_EQ(std::string("Other Product"), static_cast<const char*>(texts.Get(TEXT_PRODUCT)));
    EXPECT_EQ(std::string("OK"), static_cast<const char*>(texts.Get(TEXT_OK)));
    EXPECT_EQ(std::string("%d%n %x can't one, two and "),
              static_cast<const char*>(texts.Fill(TEXT_CANNOT_PROCESS, "one", "two")));
    EXPECT_EQ(std::string("Can't copy file a to b"), static_cast<const char*>(texts.Fill(TEXT_CANNOT_COPY, "a", "b")));
}

TEST(UninstallerTextsTest, ALongTextKeepsItsSlotWithoutHalfCharacters)
{
    CUninstallerTexts texts;
    texts.Take(ParseScriptLine(("A49," + std::string(125, 'x') + "\xD6\xD0" + "tail").c_str()));
    EXPECT_EQ(127, texts.Get(TEXT_CANNOT_PROCESS).GetLength());
    texts.Take(ParseScriptLine(("A49," + std::string(126, 'x') + "\xD6\xD0" + "tail").c_str()));
    EXPECT_EQ(126, texts.Get(TEXT_CANNOT_PROCESS).GetLength());
    texts.Take(ParseScriptLine(("A49," + std::string(200, 'y')).c_str()));
    EXPECT_EQ(127, texts.Get(TEXT_CANNOT_PROCESS).GetLength());
}

RemovalPlaces Places(const char* installFolder)
{
    RemovalPlaces places;
    places.installFolder = installFolder;
    places.programsFolder = "C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
    places.desktopFolder = "C:\\Users\\user\\Desktop";
    places.productName = "Prod 4.8";
    AddShortcutTableNames(&places);
    places.protectedFolders = {"C:\\Windows", "C:\\Program Files", "C:\\Users", "C:\\Users\\user",
                               "C:\\Users\\user\\AppData\\Roaming", "D:\\Tools\\Shared"};
    return places;
}

TEST(RemovalRulesTest, FilesOnlyWhereTheInstallationPutThem)
{
    struct Case {
        const char* installFolder;
        std::string path;
        RemovalVerdict verdict;
    };
    const Case cases[] = {
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\Optimization.exe", REMOVAL_ALLOWED},
        {"D:\\Program Files\\Prod 4.8", "d:\\program files\\PROD 4.8\\sub\\a,b.txt", REMOVAL_ALLOWED},
        {"E:", "E:\\Optimization.exe", REMOVAL_ALLOWED},
        {"E:\\", "E:\\Optimization.exe", REMOVAL_ALLOWED},
        {"C:\\Users\\user\\Apps\\Prod", "C:\\Users\\user\\Apps\\Prod\\a.dll", REMOVAL_ALLOWED},
        // Code page 936: the trail byte 5C of a character is not a backslash.
        {"D:\\\xD5\x5C", "D:\\\xD5\x5C\\a.exe", REMOVAL_ALLOWED},
        {"D:\\Program Files\\Prod 4.8", "C:\\Windows\\win.ini", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\..\\Other\\a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\.\\a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\\\a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8 Other\\a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\a.exe\\", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\a.exe:stream", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\a.exe.", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\*.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "Prod 4.8\\a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "\\Program Files\\Prod 4.8\\a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "\\\\server\\share\\a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:a.exe", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "C:\\Users\\user\\Desktop\\report.doc", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "C:\\Users\\user\\AppData\\Roaming\\x.lnk", REMOVAL_REFUSED},
        // An installation into a drive root owns no system folder on that drive.
        {"C:", "C:\\Windows\\System32\\kernel32.dll", REMOVAL_REFUSED},
        {"C:", "C:\\Program Files\\Other\\a.dll", REMOVAL_REFUSED},
        {"E:", "E:\\Program Files\\Other\\a.dll", REMOVAL_REFUSED},
        {"C:\\Users\\user\\Apps\\Prod", "C:\\Users\\user\\ntuser.dat", REMOVAL_REFUSED},
        {"D:\\Tools", "D:\\Tools\\Shared\\a.dll", REMOVAL_REFUSED},
        {"C:\\Windows", "C:\\Windows\\a.dll", REMOVAL_REFUSED},
        {"D:\\\xD5\x5C", "D:\\\xD5\\a.exe", REMOVAL_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installFolder) + " | " + c.path);
        EXPECT_EQ(c.verdict, JudgeFileRemoval(Places(c.installFolder), c.path.c_str()));
    }
}

// The shortcuts of the shortcut table, each where the setup makes it: both in the
// program group, the first on the desktop, none right in the programs folder.
TEST(RemovalRulesTest, ShortcutsOnlyTheSetupsOwnWhereItMakesThem)
{
    const std::string programs = "C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
    const std::string group = programs + "\\Prod 4.8", desktop = "C:\\Users\\user\\Desktop";
    const std::string mainLink = kMainProgramLink, uninstallerLink = kUninstallerLink;
    struct Case {
        std::string path;
        RemovalVerdict verdict;
    };
    const Case cases[] = {
        {group + "\\" + mainLink, REMOVAL_ALLOWED},
        {group + "\\" + uninstallerLink, REMOVAL_ALLOWED},
        {"c:\\users\\USER\\appdata\\roaming\\microsoft\\windows\\start menu\\programs\\PROD 4.8\\" + mainLink.substr(0, 8) +
             ".LNK",
         REMOVAL_ALLOWED},
        {desktop + "\\" + mainLink, REMOVAL_ALLOWED},
        {desktop + "\\" + uninstallerLink, REMOVAL_REFUSED},
        {desktop + "\\Other Program.lnk", REMOVAL_REFUSED},
        {desktop + "\\sub\\" + mainLink, REMOVAL_REFUSED},
        {programs + "\\" + mainLink, REMOVAL_REFUSED},
        {programs + "\\Other Program.lnk", REMOVAL_REFUSED},
        {group + "\\Other Program.lnk", REMOVAL_REFUSED},
        {group + "\\readme.txt", REMOVAL_REFUSED},
        {group + "\\sub\\" + mainLink, REMOVAL_REFUSED},
        {group + "\\" + mainLink + ".txt", REMOVAL_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.verdict, JudgeFileRemoval(Places("D:\\Program Files\\Prod 4.8"), c.path.c_str()));
    }
    // The group folder itself goes, no folder inside it.
    EXPECT_EQ(REMOVAL_ALLOWED, JudgeFolderRemoval(Places("D:\\Program Files\\Prod 4.8"), group.c_str()));
    EXPECT_EQ(REMOVAL_REFUSED, JudgeFolderRemoval(Places("D:\\Program Files\\Prod 4.8"), (group + "\\sub").c_str()));
    // Nothing but the names given: without them no shortcut goes at all.
    RemovalPlaces bare = Places("D:\\Program Files\\Prod 4.8");
    bare.groupShortcutNames.clear();
    bare.desktopShortcutNames.clear();
    EXPECT_EQ(REMOVAL_REFUSED, JudgeFileRemoval(bare, (group + "\\" + mainLink).c_str()));
    EXPECT_EQ(REMOVAL_REFUSED, JudgeFileRemoval(bare, (desktop + "\\" + mainLink).c_str()));
}

TEST(RemovalRulesTest, FoldersOnlyTheProductsAndNeverAProtectedOne)
{
    const char kPrograms[] = "C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
    struct Case {
        const char* installFolder;
        std::string path;
        RemovalVerdict verdict;
    };
    const Case cases[] = {
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8", REMOVAL_ALLOWED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\sub", REMOVAL_ALLOWED},
        {"D:\\Program Files\\Prod 4.8", std::string(kPrograms) + "\\Prod 4.8", REMOVAL_ALLOWED},
        {"D:\\Program Files\\Prod 4.8", std::string(kPrograms) + "\\prod 4.8\\", REMOVAL_ALLOWED},
        {"E:", "E:", REMOVAL_ROOT},
        {"E:", "e:\\", REMOVAL_ROOT},
        {"E:", "E:\\Sub", REMOVAL_ALLOWED},
        {"D:\\Program Files\\Prod 4.8", "D:\\", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "C:\\Windows", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", kPrograms, REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", std::string(kPrograms) + "\\Other", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "C:\\Users\\user\\Desktop", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Prod 4.8\\..", REMOVAL_REFUSED},
        {"D:\\Program Files\\Prod 4.8", "D:\\Program Files\\Other", REMOVAL_REFUSED},
        {"C:\\Users\\user", "C:\\Users\\user", REMOVAL_REFUSED},
        {"C:\\Program Files", "C:\\Program Files", REMOVAL_REFUSED},
        {"D:\\Program Files", "D:\\Program Files", REMOVAL_REFUSED},
        {"C:", "C:\\Windows", REMOVAL_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installFolder) + " | " + c.path);
        EXPECT_EQ(c.verdict, JudgeFolderRemoval(Places(c.installFolder), c.path.c_str()));
    }
}

TEST(RemovalRulesTest, NoProgramGroupWithoutAUsableProductName)
{
    RemovalPlaces places = Places("D:\\Program Files\\Prod 4.8");
    const CString group = places.programsFolder + "\\Prod 4.8";
    EXPECT_EQ(REMOVAL_ALLOWED, JudgeFolderRemoval(places, group));
    for (const char* name : {"", "..", "a\\b", "x."}) {
        SCOPED_TRACE(name);
        places.productName = name;
        EXPECT_EQ(REMOVAL_REFUSED, JudgeFolderRemoval(places, places.programsFolder + "\\" + name));
        EXPECT_EQ(REMOVAL_REFUSED, JudgeFolderRemoval(places, places.programsFolder));
        // The programs folder stays out of reach, even of an installation into its drive's root.
        RemovalPlaces root = Places("C:");
        root.protectedFolders.clear();
        root.productName = name;
        EXPECT_EQ(REMOVAL_REFUSED, JudgeFileRemoval(root, root.programsFolder + "\\a.txt"));
    }
}

// A path written in UTF-8 as the program holds it: GB18030.
std::string Held(const std::string& utf8)
{
    return FromUtf16(ToUtf16(utf8.c_str(), CODEPAGE_UTF8), CODEPAGE_GB18030);
}

TEST(RemovalRulesTest, NamesWindowsCannotHoldAreRefusedWherever)
{
    const std::string install = "D:\\Program Files\\Prod 4.8";
    struct Case {
        std::string path;
        bool isFolder;
    };
    const Case cases[] = {
        {install + "\\NUL", false},          {install + "\\nul.txt", false},
        {install + "\\CON\\a.exe", false},    {install + "\\sub\\Aux .log\\a.exe", false},
        {install + "\\COM1", true},          {install + "\\lpt9\\sub", true},
        {install + "\\CONIN$", false},       {install + "\\conout$.txt", false},
        {Held(install + "\\COM¹.dat"), false}, {Held(install + "\\LPT³"), true},
        {install + "\\a.exe.", false},       {install + "\\a.exe ", false},
        {install + "\\sub.\\a.exe", false},  {install + "\\sub \\a.exe", false},
        {install + "\\a|b.exe", false},      {install + "\\a/../b.exe", false},
        {install + "\\a\tb.exe", false},     {install + "\\sub<", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const RemovalPlaces places = Places(install.c_str());
        EXPECT_EQ(REMOVAL_REFUSED, c.isFolder ? JudgeFolderRemoval(places, c.path.c_str())
                                              : JudgeFileRemoval(places, c.path.c_str()));
    }
    // No such name stands for a place either: nothing is judged inside it.
    EXPECT_EQ(REMOVAL_REFUSED, JudgeFileRemoval(Places("D:\\Tools\\NUL"), "D:\\Tools\\NUL\\a.exe"));
    RemovalPlaces places = Places(install.c_str());
    places.productName = "CONOUT$";
    EXPECT_EQ(REMOVAL_REFUSED, JudgeFolderRemoval(places, places.programsFolder + "\\CONOUT$"));
}

// Beyond ASCII too, as Windows folds them: a place spelled in other case is the same
// place, and a letter that merely looks alike is another one.
TEST(RemovalRulesTest, NamesCompareWithoutCaseAsWindowsFoldsThem)
{
    struct Case {
        const char* place;
        const char* path;  // the place, then "\\a.exe" below it
        bool same;
    };
    const Case cases[] = {
        {"D:\\ÄPFEL", "d:\\äpfel", true},
        {"D:\\Ωmega", "D:\\ωMEGA", true},
        {"D:\\Ａpp", "D:\\ａPP", true},
        {"D:\\Яблоко", "D:\\яБЛОКО", true},
        {"D:\\über", "D:\\ÜBER", true},  // two bytes in code page 936, four beside it in GB18030
        {"D:\\Apfel", "D:\\Äpfel", false},
        {"D:\\A", "D:\\Ａ", false},
        {"D:\\Ωmega", "D:\\Omega", false},
        {"D:\\ÄPFEL", "D:\\ÄPFELN", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " | " + c.path);
        const std::string place = Held(c.place), path = Held(c.path);
        EXPECT_EQ(c.same, IsSamePath(place.c_str(), path.c_str()) == TRUE);
        EXPECT_EQ(c.same ? REMOVAL_ALLOWED : REMOVAL_REFUSED,
                  JudgeFileRemoval(Places(place.c_str()), (path + "\\a.exe").c_str()));
        EXPECT_EQ(c.same ? REMOVAL_ALLOWED : REMOVAL_REFUSED, JudgeFolderRemoval(Places(place.c_str()), path.c_str()));
        // A protected folder keeps what lies inside it however its name is spelled.
        RemovalPlaces root = Places("D:");
        root.protectedFolders.push_back(place.c_str());
        EXPECT_EQ(c.same ? REMOVAL_REFUSED : REMOVAL_ALLOWED, JudgeFileRemoval(root, (path + "\\doc.txt").c_str()));
    }
}

TEST(RemovalRulesTest, RegistryOnlyTheProductsKeys)
{
    struct Case {
        const char* key;
        BOOL allowed;
    };
    const Case cases[] = {
        {"SOFTWARE\\Prod 4.8", TRUE},
        {"software\\prod 4.8\\Settings", TRUE},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prod 4.8", TRUE},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prod 4.8\\Sub", TRUE},
        {"SOFTWARE\\Vardello Server", TRUE},
        {"SOFTWARE", FALSE},
        {"SOFTWARE\\Prod 4.8 Other", FALSE},
        {"SOFTWARE\\Microsoft", FALSE},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", FALSE},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", FALSE},
        {"SYSTEM\\CurrentControlSet", FALSE},
        {"SOFTWARE\\\\Prod 4.8", FALSE},
        {"\\SOFTWARE\\Prod 4.8", FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.allowed, IsProductRegistryKey("Prod 4.8", c.key));
    }
    EXPECT_FALSE(IsProductRegistryKey("", "SOFTWARE\\"));
}

TEST(RemovalRulesTest, FoldersOfPathsSplitAtBackslashesOfTheirOwn)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* withoutBackslash;
    };
    const Case cases[] = {
        {"D:\\a\\b.exe", "D:\\a", "D:\\a\\b.exe"},
        {"E:\\x", "E:", "E:\\x"},
        {"E:\\", "E:", "E:"},
        {"D:\\a\\", "D:\\a", "D:\\a"},
        {"D:\\\xD5\x5C", "D:", "D:\\\xD5\x5C"},
        {"D:\\\xD5\x5C\\", "D:\\\xD5\x5C", "D:\\\xD5\x5C"},
        {"name", "", "name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(std::string(c.folder), static_cast<const char*>(FolderOfPath(c.path)));
        EXPECT_EQ(std::string(c.withoutBackslash), static_cast<const char*>(WithoutTrailingBackslash(c.path)));
    }
}

TEST(RemovalRulesTest, RegistryValuePathsSplitAtTheirLastBackslash)
{
    EXPECT_EQ(std::string("Software\\Uninstall\\P"),
              static_cast<const char*>(RegistryParentKey("Software\\Uninstall\\P\\DisplayName")));
    EXPECT_EQ(std::string("DisplayName"),
              static_cast<const char*>(RegistryLastName("Software\\Uninstall\\P\\DisplayName")));
    EXPECT_TRUE(RegistryParentKey("SOFTWARE").IsEmpty());
    EXPECT_TRUE(RegistryLastName("SOFTWARE").IsEmpty());
}

}  // namespace
