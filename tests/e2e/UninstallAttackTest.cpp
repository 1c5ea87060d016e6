// The uninstaller against a program of the same user that changes the install folder
// while it works: folders swapped for links at a question and all the time, a link at
// the script's place, hard links, oversized and hostile scripts. Links are made from
// outside Wine, by host programs, as Wine cannot make them: Wine shows a host link as
// the file or folder it leads to, never as a link, so these tests show the checks of
// where a handle really lies; Windows' own reparse points are not seen here.
#include "tests/e2e/UninstallFixture.h"

#include <algorithm>

#include "tests/driver/WideText.h"

namespace {

// Adds lines before the line of the install folder itself, as the setup orders them.
void AddLinesBeforeInstallFolder(const std::string& folder, const std::vector<std::string>& added)
{
    std::vector<std::string> lines = Lines(Script(folder));
    const auto folderLine = std::find(lines.begin(), lines.end(), "U0," + ProposedFolder() + ",0");
    ASSERT_NE(lines.end(), folderLine);
    lines.insert(folderLine, added.begin(), added.end());
    WriteFileBytes(folder + "uninstall.ini", ScriptBytes(lines));
}

// The host system's name of a path (Wine's own function).
std::string HostPath(const std::string& path)
{
    typedef char*(CDECL * HostNameFn)(LPCWSTR);
    auto hostName = reinterpret_cast<HostNameFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!hostName) return std::string();
    char* name = hostName(Wide(path).c_str());
    if (!name) return std::string();
    // The host's names are UTF-8; the tests hold texts as GB18030.
    wchar_t wide[4096] = L"";
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 4096);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return length > 0 ? Narrow(wide) : std::string();
}

bool WaitForFile(const std::string& path, DWORD timeoutMs = kStepTimeoutMs)
{
    for (DWORD start = ::GetTickCount(); !FileExists(path);) {
        if (::GetTickCount() - start > timeoutMs) return false;
        ::Sleep(5);
    }
    return true;
}

// Starts a host program (Wine hands it no process handle) and, with done given,
// waits for the file it makes when it has finished.
::testing::AssertionResult RunHost(const std::string& program, const std::string& arguments,
                                   const std::string& done = std::string())
{
    std::wstring commandLine = Wide(program + " " + arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!::CreateProcessW(Wide(program).c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return ::testing::AssertionFailure() << "cannot start " << program;
    if (started.hProcess) ::CloseHandle(started.hProcess);
    if (started.hThread) ::CloseHandle(started.hThread);
    if (!done.empty() && !WaitForFile(done)) return ::testing::AssertionFailure() << program << " " << arguments;
    return ::testing::AssertionSuccess();
}

// A host shell command, done when it has made the marker file.
::testing::AssertionResult RunHostShell(const std::string& script, const std::string& markerFolder)
{
    const std::string marker = markerFolder + "\\shell-done";
    ::DeleteFileW(Wide(marker).c_str());
    return RunHost("Z:\\bin\\sh", "-c \"" + script + " ; touch '" + HostPath(markerFolder) + "/shell-done'\"",
                   marker);
}

class UninstallAttackTest : public UninstallTestBase {
protected:
    void SetUp() override
    {
        ForgetHostLinks();
        UninstallTestBase::SetUp();
        RemoveTree(kOutside);
        ASSERT_TRUE(::CreateDirectoryW(Wide(kOutside).c_str(), nullptr));
    }
    void TearDown() override
    {
        ForgetHostLinks();
        RemoveTree(kOutside);
    }

    // Host links are removed from the host before anything walks the folders: Wine
    // would walk into them.
    void ForgetHostLinks()
    {
        const std::string folder = HostPath(ProposedFolder());
        if (folder.empty() || !FolderExists("D:\\")) return;
        ::CreateDirectoryW(L"D:\\markers", nullptr);
        EXPECT_TRUE(RunHostShell("find '" + folder + "' -type l -delete 2>/dev/null", "D:\\markers"));
    }

    ::testing::AssertionResult StartAndConfirm(UninstallRun& uninstall)
    {
        MessageBoxSeen question = uninstall.Start(RegisteredUninstallCommand());
        return uninstall.AnswerYesAndFollow(question);
    }

    // Answers Remove to every folder question and OK to every message until the
    // result; returns the result's text and the messages seen.
    std::string RunToResult(UninstallRun& uninstall, std::vector<std::string>* messages)
    {
        for (;;) {
            if (HWND result = uninstall.ui.WaitForWindowWith(IDC_RESULT_TEXT, 0)) {
                (void)result;
                return uninstall.FinishWithResult();
            }
            if (HWND folder = uninstall.ui.WaitForWindowWith(IDC_FOLDER_KEEP, 0)) {
                uninstall.Press(folder, IDC_FOLDER_REMOVE);
                continue;
            }
            MessageBoxSeen box = uninstall.NextMessage(50);
            if (box.window) {
                messages->push_back(box.text);
                EXPECT_TRUE(uninstall.ui.Answer(box, IDOK));
                continue;
            }
            if (!uninstall.copy.IsRunning()) return std::string();
        }
    }

    static constexpr const char* kOutside = "D:\\Outside";
};

TEST_F(UninstallAttackTest, AFolderSwappedForALinkAtTheQuestionIsNotEmptied)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string data = folder + "data";
    ASSERT_TRUE(::CreateDirectoryW(Wide(data).c_str(), nullptr));
    WriteFileBytes(data + "\\own.txt", "the product's");
    WriteFileBytes(data + "\\mine.txt", "the user's");
    const std::string elsewhere = std::string(kOutside) + "\\elsewhere";
    ASSERT_TRUE(::CreateDirectoryW(Wide(elsewhere).c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(Wide(elsewhere + "\\sub").c_str(), nullptr));
    WriteFileBytes(elsewhere + "\\sub\\deep.txt", "somebody else's");
    WriteFileBytes(elsewhere + "\\top.txt", "somebody else's");
    AddLinesBeforeInstallFolder(folder, {"P0," + data + "\\own.txt,0", "U0," + data + ",0"});

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    HWND question = uninstall.WaitForDialog(IDC_FOLDER_KEEP);
    ASSERT_TRUE(question);
    EXPECT_EQ(uninstall_texts::FolderQuestion(data), UiDriver::Text(::GetDlgItem(question, IDC_FOLDER_QUESTION)));
    // While the question is open, data becomes a link to another folder.
    ASSERT_TRUE(RunHostShell("mv '" + HostPath(data) + "' '" + HostPath(folder) + "data.moved' && ln -s '" +
                                 HostPath(elsewhere) + "' '" + HostPath(folder) + "data'",
                             kOutside));
    uninstall.Press(question, IDC_FOLDER_REMOVE);
    std::vector<std::string> messages;
    const std::string result = RunToResult(uninstall, &messages);

    EXPECT_TRUE(FileExists(elsewhere + "\\sub\\deep.txt"));
    EXPECT_TRUE(FileExists(elsewhere + "\\top.txt"));
    EXPECT_NE(uninstall_texts::kSucceeded, result);
    EXPECT_TRUE(Contains(result, data)) << result;
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(Contains(messages.front(), data)) << messages.front();
}

// The folder of the files being removed is exchanged with a link to a folder holding
// the same names while a question about another folder stands. Wine opens every file
// by its name, also through a folder's handle, so the names now lead to the other
// folder: its files must not be taken for the product's. (Windows opens through the
// handle, and there a program of the user cannot rename a folder the uninstaller
// holds.) The exchange happens at a question, not at random moments: Wine removes a
// file by its name when its last handle closes, so a host program exchanging without
// pause takes, now and then, another file in that moment, which no Windows program
// can prevent.
TEST_F(UninstallAttackTest, AFolderExchangedWithALinkWhileItsFilesGoLosesNothingOutside)
{
    ASSERT_FALSE(theOptions.exchanger.empty()) << "--exchanger= names the host program";
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string sub = folder + "sub", mid = folder + "mid", decoy = std::string(kOutside) + "\\decoy";
    for (const std::string& made : {sub, mid, decoy}) ASSERT_TRUE(::CreateDirectoryW(Wide(made).c_str(), nullptr));
    WriteFileBytes(mid + "\\mine.txt", "the user's");
    const int kFiles = 2000;
    std::vector<std::string> names, added;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        snprintf(name, sizeof name, "\\plan%04d.txt", i);
        names.push_back(name);
        WriteFileBytes(sub + name, "ours");
        WriteFileBytes(decoy + name, "theirs");
        added.push_back("P0," + sub + name + ",0");
        // Halfway, a folder that holds the user's file: the question.
        if (i == kFiles / 2 - 1) added.push_back("U0," + mid + ",0");
    }
    added.push_back("U0," + sub + ",0");
    AddLinesBeforeInstallFolder(folder, added);
    ASSERT_TRUE(RunHostShell("ln -s '" + HostPath(decoy) + "' '" + HostPath(folder) + "sub.link'", kOutside));

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    HWND question = uninstall.WaitForDialog(IDC_FOLDER_KEEP);
    ASSERT_TRUE(question);
    EXPECT_EQ(uninstall_texts::FolderQuestion(mid), UiDriver::Text(::GetDlgItem(question, IDC_FOLDER_QUESTION)));
    const std::string exchanged = std::string(kOutside) + "\\exchanged";
    EXPECT_TRUE(RunHost(theOptions.exchanger, "\"" + HostPath(sub) + "\" \"" + HostPath(folder) + "sub.link\" \"" +
                                                  HostPath(kOutside) + "/exchanged\"",
                        exchanged));
    uninstall.Press(question, IDC_FOLDER_REMOVE);
    std::vector<std::string> messages;
    const std::string result = RunToResult(uninstall, &messages);

    int kept = 0;
    for (const std::string& name : names) {
        std::string bytes;
        if (ReadFileBytes(decoy + name, &bytes) && bytes == "theirs") ++kept;
    }
    EXPECT_EQ(kFiles, kept) << "files of the other folder were removed";
    EXPECT_FALSE(FileExists(folder + "sub.link" + names[0])) << "the product's files before the question go";
    EXPECT_FALSE(FileExists(mid + "\\mine.txt"));
    EXPECT_NE(uninstall_texts::kSucceeded, result);
    EXPECT_TRUE(Contains(result, kLeftItemsStart)) << result;
    // All refusals in one message, however many.
    ASSERT_EQ(1u, messages.size());
    EXPECT_TRUE(Contains(messages[0], uninstall_texts::CannotProcess(sub + names[kFiles / 2]))) << messages[0];
}

TEST_F(UninstallAttackTest, ALinkAtTheNewScriptsNameIsNotWrittenThrough)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string target = std::string(kOutside) + "\\target.txt";
    WriteFileBytes(target, "not the script");
    ASSERT_TRUE(RunHostShell("ln -s '" + HostPath(target) + "' '" + HostPath(folder) + "uninstall.ini.new'",
                             kOutside));
    // The script is written anew before the question, which the link itself brings.
    WriteFileBytes(folder + "mine.txt", "the user's");

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    std::vector<std::string> messages;
    const std::string result = RunToResult(uninstall, &messages);

    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(target, &bytes));
    EXPECT_EQ("not the script", bytes);
    EXPECT_TRUE(Contains(result, folder + "uninstall.ini.new")) << result;
    EXPECT_FALSE(FileExists(folder + "mine.txt"));
}

TEST_F(UninstallAttackTest, AHardLinkToAReadOnlyFileOutsideLeavesThatFileAsItWas)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string outside = std::string(kOutside) + "\\read-only.txt", link = folder + "linked.txt";
    WriteFileBytes(outside, "somebody else's");
    ASSERT_TRUE(::SetFileAttributesW(Wide(outside).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::CreateHardLinkW(Wide(link).c_str(), Wide(outside).c_str(), nullptr));
    AddLinesBeforeInstallFolder(folder, {"P0," + link + ",0"});

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    std::vector<std::string> messages;
    const std::string result = RunToResult(uninstall, &messages);

    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(outside, &bytes));
    EXPECT_EQ("somebody else's", bytes);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(Wide(outside).c_str()));
    EXPECT_TRUE(::GetFileAttributesW(Wide(outside).c_str()) & FILE_ATTRIBUTE_READONLY) << "its attributes changed";
    EXPECT_NE(uninstall_texts::kSucceeded, result);
    EXPECT_TRUE(Contains(result, link)) << result;
    ::SetFileAttributesW(Wide(outside).c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW(Wide(link).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(UninstallAttackTest, DeviceNamesAndOtherProgramsShortcutsAreRefusedInOneMessage)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string desktopLink = SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\Other Program.lnk";
    const std::string programsLink = SpecialFolder(CSIDL_PROGRAMS) + "\\Other Program.lnk";
    for (const std::string& link : {desktopLink, programsLink}) WriteFileBytes(link, "another program's shortcut");
    std::vector<std::string> refused;
    for (const char* device : {"NUL", "CON", "COM1", "aux.txt", "CONIN$"}) refused.push_back(folder + device);
    refused.push_back(desktopLink);
    refused.push_back(programsLink);
    std::vector<std::string> lines;
    for (const std::string& path : refused) lines.push_back("P0," + path + ",0");
    AddLinesBeforeInstallFolder(folder, lines);

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    std::vector<std::string> messages;
    const std::string result = RunToResult(uninstall, &messages);

    std::string names;
    for (const std::string& path : refused) names += (names.empty() ? "" : "\n") + path;
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(uninstall_texts::CannotProcess(names), messages[0]);
    EXPECT_TRUE(Contains(result, kLeftItemsStart)) << result;
    for (const std::string& link : {desktopLink, programsLink}) {
        EXPECT_TRUE(FileExists(link)) << link;
        ::DeleteFileW(Wide(link).c_str());
    }
    for (const std::string& later : FilesRemovedAtRestart())
        EXPECT_EQ(std::string::npos, later.find(folder)) << later << " is left for the next restart";
    ExpectNothingLeft(folder);
}

TEST_F(UninstallAttackTest, AnOversizedScriptIsRefusedBeforeAnythingIsRemoved)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    std::string script = Script(folder);
    std::string line = "P0," + folder + "Optimization.exe,0\r\n";
    while (script.size() < 20000000) script += line;
    WriteFileBytes(folder + "uninstall.ini", script);

    UninstallRun uninstall;
    MessageBoxSeen box = uninstall.Start(RegisteredUninstallCommand());
    EXPECT_EQ(uninstall_texts::kCaption, box.caption);
    EXPECT_EQ(uninstall_texts::CannotProcess(folder + "uninstall.ini"), box.text);
    ASSERT_TRUE(uninstall.firstUi.Answer(box, IDOK));
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_FAILED), uninstall.first.WaitForExit(kStepTimeoutMs));
    EXPECT_EQ(0u, FindChildProcess(uninstall.first)) << "no copy may start";
    for (const char* name : kPayloadFiles) EXPECT_TRUE(FileExists(folder + name)) << name;
    EXPECT_TRUE(MachineKeyExists(UninstallKey()));
}

TEST_F(UninstallAttackTest, AThousandUnknownLinesAreToldInOneMessage)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    std::vector<std::string> unknown;
    for (int i = 0; i < 1000; ++i) unknown.push_back("K7,odd line " + std::to_string(i));
    AddLinesBeforeInstallFolder(folder, unknown);

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    std::vector<std::string> messages;
    const std::string result = RunToResult(uninstall, &messages);

    ASSERT_EQ(1u, messages.size());
    std::string shown;
    for (int i = 0; i < 20; ++i) shown += (i ? "\n" : "") + unknown[i];
    EXPECT_EQ(uninstall_texts::CannotProcess(shown + "\n... (+980)"), messages[0]);
    EXPECT_TRUE(Contains(result, kLeftItemsStart)) << result;
    for (const char* name : {"SpecsList.ini", "Optimization.dll", "Optimization.exe"})
        EXPECT_FALSE(FileExists(folder + name)) << name;
}

}  // namespace
