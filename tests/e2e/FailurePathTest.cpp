// Installation runs that fail, or meet unusual entries, with payloads of their own:
// each case runs a copy of setup.exe whose resource 139 is replaced by its archive.
#include <shlobj.h>

#include <commctrl.h>

#include <memory>

#include "res/resource.h"
#include "tests/archive/ArchiveFixtures.h"
#include "tests/e2e/AttackingProgram.h"
#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/SetupRun.h"
#include "tests/install/ExpectedScript.h"

namespace {

const char kFolder[] = "E:\\Failing\\";
const char kReaderEntryError[] = "Could not unzip file at the specified position from the archive !";

// A copy of setup.exe in a folder of its own (so that its name and caption stay
// "setup") carrying the payload given.
std::string SetupWithPayload(const std::string& caseName, const std::string& payload)
{
    std::string folder = theOptions.workDir + "\\" + caseName;
    RemoveTree(folder);
    ::CreateDirectoryA(theOptions.workDir.c_str(), nullptr);
    ::CreateDirectoryA(folder.c_str(), nullptr);
    std::string exe = folder + "\\setup.exe";
    if (!::CopyFileA(theOptions.setupExe.c_str(), exe.c_str(), FALSE)) return std::string();
    HANDLE update = ::BeginUpdateResourceA(exe.c_str(), FALSE);
    if (!update) return std::string();
    BOOL ok = ::UpdateResourceA(update, "FILE", MAKEINTRESOURCEA(IDR_PAYLOAD), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                const_cast<char*>(payload.data()), static_cast<DWORD>(payload.size()));
    return ::EndUpdateResourceA(update, !ok) && ok ? exe : std::string();
}

std::vector<std::string> ScriptLines(const std::string& script)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = script.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(script.substr(start, end - start));
    return lines;
}

class FailurePathTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }

    void SetUp() override
    {
        RemoveInstallation(kFolder);
        ::CreateDirectoryA("E:\\Failing", nullptr);
    }

    // Starts the variant and presses Next into the existing folder.
    void RunInto(const std::string& exe)
    {
        ASSERT_FALSE(exe.empty()) << "could not make the setup variant";
        m_run.reset(new SetupRun(exe));
        ASSERT_TRUE(m_run->Start());
        ASSERT_TRUE(m_run->ToDestination());
        m_run->NextWithFolder(kFolder);
    }

    // The run failed: "Setup failed!" once, and the wizard closed without the finish page, exit code 2.
    void ExpectSetupFailed()
    {
        MessageBoxSeen box = m_run->ui.WaitForMessageBox(30000);
        EXPECT_EQ("Install", box.caption);
        EXPECT_EQ(expected::kSetupFailed, box.text);
        ASSERT_TRUE(m_run->ui.Answer(box, IDOK));
        EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_FAILED), m_run->process.WaitForExit(kStepTimeoutMs));
    }

    std::vector<std::string> Script()
    {
        std::string script;
        EXPECT_TRUE(ReadFileBytes(std::string(kFolder) + "uninstall.ini", &script));
        return ScriptLines(script);
    }

    std::unique_ptr<SetupRun> m_run;
};

TEST_F(FailurePathTest, TargetThatCannotBeCreatedFailsTheRun)
{
    // A folder where the last payload file belongs.
    ASSERT_TRUE(::CreateDirectoryA((std::string(kFolder) + "uninstall.exe").c_str(), nullptr));
    RunInto(theOptions.setupExe);
    ExpectSetupFailed();
    std::vector<std::string> lines = Script();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::string("P0,") + kFolder + "Optimization.exe,0", lines.back())
        << "the script ends with the last file written";
    EXPECT_EQ(7u, lines.size());
}

TEST_F(FailurePathTest, DamagedEntryShowsTheReaderTextThenFails)
{
    fixtures::ZipImage zip = fixtures::MakeZip({{"good.txt", "intact", false}, {"bad.txt", "will be damaged", false}});
    zip.bytes[zip.dataOffsets[1] + 3] ^= 0x20;
    RunInto(SetupWithPayload("damaged", zip.bytes));

    MessageBoxSeen reader = m_run->ui.WaitForMessageBox(30000);
    EXPECT_EQ(kReaderEntryError, reader.text);
    EXPECT_EQ("setup", reader.caption) << "the application's own caption";
    ASSERT_TRUE(m_run->ui.Answer(reader, IDOK));
    ExpectSetupFailed();
    EXPECT_TRUE(FileExists(std::string(kFolder) + "good.txt"));
    EXPECT_FALSE(FileExists(std::string(kFolder) + "bad.txt")) << "a damaged entry is not installed";
}

TEST_F(FailurePathTest, EntryThatWouldLeaveTheFolderIsNotWritten)
{
    fixtures::ZipImage zip = fixtures::MakeZip({{"..\\escaped.txt", "outside"}, {"inside.txt", "inside"}});
    RunInto(SetupWithPayload("escaping", zip.bytes));
    ExpectSetupFailed();
    EXPECT_FALSE(FileExists("E:\\escaped.txt"));
    EXPECT_FALSE(FileExists(std::string(kFolder) + "inside.txt"));
}

TEST_F(FailurePathTest, ScriptIsCompleteOnDiskWhileTheFinishPageShows)
{
    RunInto(theOptions.setupExe);
    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    // A setup killed here, as by a crash or a power cut, must leave the whole record.
    m_run->process.Terminate();
    std::string script;
    ASSERT_TRUE(ReadFileBytes(std::string(kFolder) + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(kFolder, {"SpecsList.ini", "Optimization.dll", "Optimization.exe", "uninstall.exe"}),
              script);
}

struct RefusedPayload {
    const char* what;
    std::vector<std::string> names;  // after a first file that is fine
};

TEST_F(FailurePathTest, NamesWindowsCannotHoldFailTheRunBeforeAnyFile)
{
    const RefusedPayload cases[] = {
        {"device name", {"NUL"}},
        {"device name with an extension", {"aux.txt"}},
        {"device name as a folder", {"docs/com1/readme.txt"}},
        {"device name in any case", {"Lpt9.log"}},
        {"trailing dot", {"b.txt."}},
        {"trailing space", {"c "}},
        {"folder with a trailing dot", {"docs./x.txt"}},
        {"forbidden character", {"a|b.txt"}},
        {"wildcard", {"what?.txt"}},
        {"control character", {"tab\tname.txt"}},
        {"names equal but for case", {"later.txt", "LATER.TXT"}},
        {"names equal but for case and slash", {"docs/x.txt", "DOCS\\X.txt"}},
        {"the same name twice", {"twice.txt", "twice.txt"}},
    };
    for (const RefusedPayload& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<fixtures::ZipEntry> entries = {{"first.txt", "fine"}};
        for (const std::string& name : c.names) entries.push_back({name, "refused"});
        RunInto(SetupWithPayload("refused", fixtures::MakeZip(entries).bytes));
        ExpectSetupFailed();
        EXPECT_FALSE(FileExists(std::string(kFolder) + "first.txt")) << "nothing of the payload is written";
        EXPECT_EQ(4u, Script().size()) << "the registry lines only";
    }
}

TEST_F(FailurePathTest, FolderTooLongForThePayloadsLongestNameIsRefusedOnItsPage)
{
    // Folder and name make MAX_PATH characters: one more than a path can hold.
    const std::string longName(MAX_PATH - strlen(kFolder), 'n');
    RunInto(SetupWithPayload("long-name", fixtures::MakeZip({{"first.txt", "fine"}, {longName, "long"}}).bytes));
    MessageBoxSeen box = m_run->ui.WaitForMessageBox(kStepTimeoutMs);
    EXPECT_EQ(expected::kInvalidPath, box.text);
    ASSERT_TRUE(m_run->ui.Answer(box, IDOK));
    EXPECT_TRUE(m_run->ui.PageControl(IDC_PATH_EDIT)) << "the destination page stays";
    EXPECT_FALSE(FileExists(std::string(kFolder) + "uninstall.ini")) << "nothing is made in the folder";

    // One character shorter fits.
    m_run->CancelAndQuit();
    RunInto(SetupWithPayload("long-name", fixtures::MakeZip({{longName.substr(1), "long"}}).bytes));
    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    EXPECT_TRUE(FileExists(std::string(kFolder) + longName.substr(1)));
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    EXPECT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));
}

TEST_F(FailurePathTest, EntryCountBeyondSixteenBitsInstallsEveryFile)
{
    // Folder entries get no pause, so that the run takes seconds.
    const int kEntries = 32768;
    std::vector<fixtures::ZipEntry> entries = {{"first.txt", "first"}};
    for (int i = 1; i < kEntries - 1; ++i) entries.push_back({"d" + std::to_string(i) + "/", "", false});
    entries.push_back({"last.txt", "last"});
    RunInto(SetupWithPayload("count", fixtures::MakeZip(entries).bytes));
    ASSERT_TRUE(m_run->WaitForFinishPage(120000));

    HWND progressPage = ::FindWindowExA(m_run->ui.Frame(), nullptr, "#32770", nullptr);
    while (progressPage && !::GetDlgItem(progressPage, IDC_PROGRESS))
        progressPage = ::FindWindowExA(m_run->ui.Frame(), progressPage, "#32770", nullptr);
    ASSERT_TRUE(progressPage);
    HWND bar = ::GetDlgItem(progressPage, IDC_PROGRESS);
    EXPECT_EQ(kEntries, ::SendMessageA(bar, PBM_GETRANGE, FALSE, 0)) << "the range holds every entry";
    EXPECT_EQ(kEntries - 1, ::SendMessageA(bar, PBM_GETPOS, 0, 0)) << "the bar rests at the last file";
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));

    std::string first, last;
    EXPECT_TRUE(ReadFileBytes(std::string(kFolder) + "first.txt", &first));
    EXPECT_TRUE(ReadFileBytes(std::string(kFolder) + "last.txt", &last));
    EXPECT_EQ("first", first);
    EXPECT_EQ("last", last);
}

TEST_F(FailurePathTest, DoubleByteNameEndingInByte5CIsAFile)
{
    // 誠 is D5 5C in code page 936: the name ends in that character, not in a backslash.
    const std::string sincere = "docs/\xD5\x5C";
    ::CreateDirectoryA((std::string(kFolder) + "docs").c_str(), nullptr);
    RunInto(SetupWithPayload("gbk", fixtures::MakeZip({{"docs/", ""}, {sincere, "sincere"}}).bytes));
    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));

    std::string installed;
    EXPECT_TRUE(ReadFileBytes(std::string(kFolder) + "docs\\\xD5\x5C", &installed));
    EXPECT_EQ("sincere", installed);
    std::string script;
    ASSERT_TRUE(ReadFileBytes(std::string(kFolder) + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(kFolder, {sincere}), script);
}

TEST_F(FailurePathTest, EmptyArchiveInstallsNothingAndStillRegisters)
{
    RunInto(SetupWithPayload("empty", fixtures::MakeZip({}).bytes));
    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));

    std::string script;
    ASSERT_TRUE(ReadFileBytes(std::string(kFolder) + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(kFolder, {}), script);
    EXPECT_FALSE(ShortcutTarget(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kMainProgramLink).empty());
}

TEST_F(FailurePathTest, EntryNamesInstallUnderTheirUnicodeNames)
{
    // Names as current ZIP tools write them (UTF-8, flag bit 11) and as Chinese
    // Windows tools do (code page 936, no flag); 誠 (D5 5C) ends in a backslash byte.
    const struct {
        const char* stored;
        bool utf8;
        const wchar_t* unicode;
        const char* held;  // in the script: GB18030
    } names[] = {
        {"\xE8\xAF\xB4\xE6\x98\x8E.txt", true, L"说明.txt", "\xCB\xB5\xC3\xF7.txt"},
        {"\xEA\xB0\x80/\xE8\xAF\xB4.txt", true, L"가\\说.txt", "\x82\x37\xCF\x35/\xCB\xB5.txt"},
        {"\xD5\x5C.txt", false, L"誠.txt", "\xD5\x5C.txt"},
        {"\xD5\x5C\\\xCB\xB5.txt", false, L"誠\\说.txt", "\xD5\x5C\\\xCB\xB5.txt"},
    };
    ::CreateDirectoryW(L"E:\\Failing\\가", nullptr);
    ::CreateDirectoryW(L"E:\\Failing\\誠", nullptr);
    std::vector<fixtures::ZipEntry> entries;
    std::vector<std::string> lines;
    for (const auto& n : names) {
        fixtures::ZipEntry entry;
        entry.name = n.stored;
        entry.data = n.stored;
        entry.utf8Name = n.utf8;
        entries.push_back(entry);
        lines.push_back(n.held);
    }
    RunInto(SetupWithPayload("entry-names", fixtures::MakeZip(entries).bytes));
    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));

    for (const auto& n : names) {
        SCOPED_TRACE(n.held);
        HANDLE file = ::CreateFileW((std::wstring(L"E:\\Failing\\") + n.unicode).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        char bytes[64] = "";
        DWORD read = 0;
        EXPECT_NE(INVALID_HANDLE_VALUE, file);
        if (file != INVALID_HANDLE_VALUE) {
            ::ReadFile(file, bytes, sizeof(bytes), &read, nullptr);
            ::CloseHandle(file);
        }
        EXPECT_EQ(std::string(n.stored), std::string(bytes, read));
    }
    std::string script;
    ASSERT_TRUE(ReadFileBytes(std::string(kFolder) + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(kFolder, lines), script);
}

TEST_F(FailurePathTest, FolderEntryGivesNoLineAndIsSkipped)
{
    ::CreateDirectoryA((std::string(kFolder) + "docs").c_str(), nullptr);
    fixtures::ZipImage zip = fixtures::MakeZip({{"docs/", ""}, {"docs/readme.txt", "read me"}, {"top.txt", "top"}});
    RunInto(SetupWithPayload("folders", zip.bytes));
    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));

    std::string script;
    ASSERT_TRUE(ReadFileBytes(std::string(kFolder) + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(kFolder, {"docs/readme.txt", "top.txt"}), script);
    std::string readme;
    EXPECT_TRUE(ReadFileBytes(std::string(kFolder) + "docs\\readme.txt", &readme));
    EXPECT_EQ("read me", readme);
}

}  // namespace

namespace {

// Reads a control of the busy wizard: answered only where the run lets messages in.
bool QueryControl(HWND control, UINT message, LRESULT* result)
{
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutA(control, message, 0, 0, SMTO_NORMAL, 2000, &answer)) return false;
    *result = static_cast<LRESULT>(answer);
    return true;
}

TEST_F(FailurePathTest, LongRunStaysResponsiveAndShowsItsProgress)
{
    std::vector<fixtures::ZipEntry> entries;
    for (int i = 0; i < 300; ++i) entries.push_back({"file" + std::to_string(i) + ".txt", "x"});
    RunInto(SetupWithPayload("long", fixtures::MakeZip(entries).bytes));
    // The progress page, found on one look; its window outlives its turn on screen.
    HWND page = nullptr;
    DWORD start = ::GetTickCount();
    while (!page && ::GetTickCount() - start < kStepTimeoutMs) {
        HWND visible = m_run->ui.CurrentPage();
        if (visible && ::GetDlgItem(visible, IDC_PROGRESS)) page = visible;
        else ::Sleep(30);
    }
    ASSERT_TRUE(page) << "no progress page";

    // Between two files the wizard answers: the bar moves and the label names each file.
    std::vector<LRESULT> positions;
    HWND bar = ::GetDlgItem(page, IDC_PROGRESS);
    start = ::GetTickCount();
    while (positions.size() < 3 && ::GetTickCount() - start < 20000) {
        LRESULT position = 0;
        if (QueryControl(bar, PBM_GETPOS, &position) && position > 0 &&
            (positions.empty() || position > positions.back()))
            positions.push_back(position);
        ::Sleep(200);
    }
    ASSERT_EQ(3u, positions.size()) << "the bar must be seen to move while the run works";
    std::string label = UiDriver::Text(::GetDlgItem(page, IDC_FILE_LABEL));
    EXPECT_EQ(0u, label.find(std::string(expected::kCopyFile) + kFolder + "file")) << label;
    m_run->Screenshot("progress-page");
    EXPECT_FALSE(::IsHungAppWindow(m_run->ui.Frame()));

    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    EXPECT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));
}

}  // namespace

namespace {

struct TamperReport {
    unsigned seen = 0, written = 0, renamed = 0, deleted = 0;
};

TamperReport StopTamperer(AttackingProgram& tamperer)
{
    TamperReport report;
    const std::string text = tamperer.Stop();
    EXPECT_EQ(4, sscanf(text.c_str(), "seen %u written %u renamed %u deleted %u", &report.seen, &report.written,
                        &report.renamed, &report.deleted))
        << text;
    return report;
}

void ExpectUntouched(const TamperReport& report)
{
    EXPECT_EQ(0u, report.written) << "another process opened the copy for writing";
    EXPECT_EQ(0u, report.renamed) << "another process renamed the copy";
    EXPECT_EQ(0u, report.deleted) << "another process deleted the copy";
}

TEST_F(FailurePathTest, TemporaryCopyCannotBeChangedWhileTheRunHoldsIt)
{
    // The run stops on the reader's message about a damaged entry with the copy still in use.
    fixtures::ZipImage zip = fixtures::MakeZip({{"good.txt", "intact", false}, {"bad.txt", "will be damaged", false}});
    zip.bytes[zip.dataOffsets[1] + 3] ^= 0x20;
    const std::string exe = SetupWithPayload("tampered", zip.bytes);
    AttackingProgram tamperer("tamperer");
    ASSERT_TRUE(tamperer.Start(theOptions.tamperer));
    RunInto(exe);
    MessageBoxSeen reader = m_run->ui.WaitForMessageBox(30000);
    EXPECT_EQ(kReaderEntryError, reader.text);
    // Its last round runs while the message shows.
    TamperReport report = StopTamperer(tamperer);
    ASSERT_TRUE(m_run->ui.Answer(reader, IDOK));
    ExpectSetupFailed();
    EXPECT_GT(report.seen, 0u) << "the copy was there to be tried";
    ExpectUntouched(report);
}

TEST_F(FailurePathTest, EveryInstalledByteIsThePayloadsWhileItsCopyIsTampered)
{
    std::vector<fixtures::ZipEntry> entries;
    for (uint32_t i = 0; i < 40; ++i) entries.push_back({"part" + std::to_string(i) + ".bin", fixtures::SampleBytes(4096 + 97 * i, i)});
    const std::string exe = SetupWithPayload("attacked", fixtures::MakeZip(entries).bytes);
    AttackingProgram tamperer("tamperer");
    ASSERT_TRUE(tamperer.Start(theOptions.tamperer));
    RunInto(exe);
    ASSERT_TRUE(m_run->WaitForFinishPage(60000));
    TamperReport report = StopTamperer(tamperer);
    UiDriver::Click(m_run->ui.FrameControl(IDC_FINISH));
    ASSERT_EQ(0u, m_run->process.WaitForExit(kStepTimeoutMs));
    ExpectUntouched(report);
    for (const fixtures::ZipEntry& entry : entries) {
        std::string installed;
        EXPECT_TRUE(ReadFileBytes(std::string(kFolder) + entry.name, &installed)) << entry.name;
        EXPECT_TRUE(installed == entry.data) << entry.name << " differs from the payload";
    }
}

}  // namespace
