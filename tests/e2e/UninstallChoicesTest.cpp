// The uninstaller's questions and refusals: folders that hold the user's own files,
// files in use, runs that end early and are run again, hostile script lines, an
// installation into a drive root, a missing script.
#include "tests/e2e/UninstallFixture.h"

#include <algorithm>

#include "tests/driver/WideText.h"

namespace {

// Holds a file open the way a running program or an open document does.
class HeldFile {
public:
    explicit HeldFile(const std::string& path)
        : m_file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
        EXPECT_NE(INVALID_HANDLE_VALUE, m_file) << path;
    }
    ~HeldFile() { Release(); }
    void Release()
    {
        if (m_file != INVALID_HANDLE_VALUE) ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};

class UninstallChoicesTest : public UninstallTestBase {
protected:
    // Starts the registered command and answers Yes.
    ::testing::AssertionResult StartAndConfirm(UninstallRun& uninstall)
    {
        MessageBoxSeen question = uninstall.Start(RegisteredUninstallCommand());
        return uninstall.AnswerYesAndFollow(question);
    }

    // The next message box of the copy has this text; it is answered with button.
    void ExpectMessage(UninstallRun& uninstall, const std::string& text, int button)
    {
        MessageBoxSeen box = uninstall.NextMessage();
        ASSERT_TRUE(box.window) << "no message: " << text;
        EXPECT_EQ(uninstall_texts::kCaption, box.caption);
        EXPECT_EQ(text, box.text);
        EXPECT_TRUE(uninstall.ui.Answer(box, button));
    }
};

TEST_F(UninstallChoicesTest, FoldersWithTheUsersFilesAskEachOfTheThreeAnswers)
{
    struct Case {
        const char* name;
        int answerForInstallFolder;
        int answerForGroup;  // 0: not asked again
        bool foldersStay;
    };
    const Case cases[] = {
        {"kept", IDC_FOLDER_KEEP, IDC_FOLDER_KEEP, true},
        {"removed", IDC_FOLDER_REMOVE, IDC_FOLDER_REMOVE, false},
        {"removed for all later folders", IDC_FOLDER_REMOVE_ALL, 0, false},
    };
    const std::string folder = ProposedFolder() + "\\";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveInstallation(ProposedFolder());
        Install();
        ::CreateDirectoryW(Wide(folder + "My Plans").c_str(), nullptr);
        WriteFileBytes(folder + "My Plans\\plan.txt", "the user's");
        WriteFileBytes(GroupFolder() + "\\notes.txt", "the user's");

        UninstallRun uninstall;
        ASSERT_TRUE(StartAndConfirm(uninstall));
        struct Question {
            std::string folder;
            int answer;
        };
        const Question questions[] = {{ProposedFolder(), c.answerForInstallFolder}, {GroupFolder(), c.answerForGroup}};
        for (const Question& question : questions) {
            if (!question.answer) continue;
            HWND dialog = uninstall.WaitForDialog(IDC_FOLDER_KEEP);
            ASSERT_TRUE(dialog) << "no question about " << question.folder;
            EXPECT_EQ(uninstall_texts::kCaption, UiDriver::Text(dialog));
            EXPECT_EQ("The files created befor(or after) install, and future other application procedure or you "
                      "will possibly need them",
                      UiDriver::Text(::GetDlgItem(dialog, IDC_FOLDER_EXPLANATION)));
            EXPECT_EQ(uninstall_texts::FolderQuestion(question.folder),
                      UiDriver::Text(::GetDlgItem(dialog, IDC_FOLDER_QUESTION)));
            EXPECT_EQ("Remove", UiDriver::Text(::GetDlgItem(dialog, IDC_FOLDER_REMOVE)));
            EXPECT_EQ("Remove all", UiDriver::Text(::GetDlgItem(dialog, IDC_FOLDER_REMOVE_ALL)));
            EXPECT_EQ("Close", UiDriver::Text(::GetDlgItem(dialog, IDC_FOLDER_KEEP)));
            EXPECT_EQ(IDC_FOLDER_KEEP, LOWORD(::SendMessageA(dialog, DM_GETDEFID, 0, 0))) << "Close is the default";
            if (c.answerForInstallFolder == IDC_FOLDER_REMOVE_ALL) uninstall.Screenshot("uninstall-folder");
            uninstall.Press(dialog, question.answer);
        }
        std::string result = uninstall.FinishWithResult();
        // Folders kept for the user's files leave nothing of the product.
        EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_INSTALLED), uninstall.ExitCode());

        for (const char* name : kPayloadFiles) EXPECT_FALSE(FileExists(folder + name)) << name;
        EXPECT_FALSE(FileExists(folder + "uninstall.ini"));
        EXPECT_FALSE(MachineKeyExists(UninstallKey()));
        EXPECT_FALSE(FileExists(DesktopLink()));
        EXPECT_EQ(c.foldersStay, FileExists(folder + "My Plans\\plan.txt"));
        EXPECT_EQ(c.foldersStay, FileExists(GroupFolder() + "\\notes.txt"));
        EXPECT_EQ(c.foldersStay, FolderExists(ProposedFolder()));
        EXPECT_EQ(c.foldersStay, FolderExists(GroupFolder()));
        if (c.foldersStay) {
            EXPECT_TRUE(Contains(result, kLeftItemsStart)) << result;
            EXPECT_TRUE(Contains(result, ProposedFolder())) << result;
            EXPECT_TRUE(Contains(result, GroupFolder())) << result;
        } else {
            EXPECT_EQ(uninstall_texts::kSucceeded, result);
        }
    }
}

TEST_F(UninstallChoicesTest, AFileInUseIsRemovedOnRetryOnceReleased)
{
    Install();
    const std::string dll = ProposedFolder() + "\\Optimization.dll";
    HeldFile held(dll);
    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    MessageBoxSeen box = uninstall.NextMessage();
    EXPECT_EQ(uninstall_texts::Retry(dll), box.text);
    uninstall.ScreenshotMessage("uninstall-in-use");
    ASSERT_TRUE(uninstall.ui.Answer(box, IDRETRY));
    // Still held: asked again; released, Retry goes on.
    MessageBoxSeen again = uninstall.NextMessage();
    EXPECT_EQ(uninstall_texts::Retry(dll), again.text);
    held.Release();
    ASSERT_TRUE(uninstall.ui.Answer(again, IDRETRY));
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult());
    ExpectNothingLeft(ProposedFolder() + "\\");
    EXPECT_FALSE(FolderExists(ProposedFolder()));
}

TEST_F(UninstallChoicesTest, CancelAndYesStopEarlyAndASecondRunFinishes)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string scriptBefore = Script(folder);
    HeldFile held(folder + "Optimization.exe");
    {
        UninstallRun uninstall;
        ASSERT_TRUE(StartAndConfirm(uninstall));
        ExpectMessage(uninstall, uninstall_texts::Retry(folder + "Optimization.exe"), IDCANCEL);
        ExpectMessage(uninstall, uninstall_texts::kTerminate, IDYES);
        ASSERT_TRUE(uninstall.Ended());
        EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_FAILED), uninstall.ExitCode());
    }
    // Nothing was removed, and the script still lists all of it.
    EXPECT_EQ(scriptBefore, Script(folder));
    for (const char* name : kPayloadFiles) EXPECT_TRUE(FileExists(folder + name)) << name;
    EXPECT_TRUE(MachineKeyExists(UninstallKey()));

    held.Release();
    UninstallRun second;
    ASSERT_TRUE(StartAndConfirm(second));
    EXPECT_EQ(uninstall_texts::kSucceeded, second.FinishWithResult());
    ExpectNothingLeft(folder);
    EXPECT_FALSE(FolderExists(ProposedFolder()));
}

TEST_F(UninstallChoicesTest, NoOnTerminatingGoesOnAndRemovesTheFileAtRestart)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string dll = folder + "Optimization.dll";
    HeldFile held(dll);
    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    ExpectMessage(uninstall, uninstall_texts::Retry(dll), IDCANCEL);
    ExpectMessage(uninstall, uninstall_texts::kTerminate, IDNO);
    ExpectMessage(uninstall, dll + "\n" + ProposedFolder() + " will be removed after restart", IDOK);
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult());
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_FAILED), uninstall.ExitCode()) << "the file stays until the restart";
    held.Release();

    for (const char* name : {"SpecsList.ini", "Optimization.exe", "uninstall.exe", "uninstall.ini"})
        EXPECT_FALSE(FileExists(folder + name)) << name;
    EXPECT_FALSE(MachineKeyExists(UninstallKey()));
    const std::vector<std::string> atRestart = FilesRemovedAtRestart();
    for (const std::string& path : {dll, ProposedFolder()})
        EXPECT_NE(atRestart.end(), std::find(atRestart.begin(), atRestart.end(), path)) << path;
    ForgetRemovalsAtRestartBelow(ProposedFolder());
}

TEST_F(UninstallChoicesTest, EndedAtAQuestionTheScriptListsWhatIsLeftAndASecondRunFinishes)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::vector<std::string> installed = Lines(Script(folder));
    WriteFileBytes(folder + "mine.txt", "the user's");
    {
        UninstallRun uninstall;
        ASSERT_TRUE(StartAndConfirm(uninstall));
        ASSERT_TRUE(uninstall.WaitForDialog(IDC_FOLDER_KEEP));
        // The process dies here, as in a power cut.
        uninstall.copy.Terminate();
    }
    // The removed files' lines are gone; every other line stays in order. The script
    // and the uninstaller go last, so that a second run can finish the job.
    std::vector<std::string> expected;
    for (const std::string& line : installed) {
        bool removedFile = line.rfind("P0," + folder, 0) == 0 && line != "P0," + folder + "uninstall.ini,0" &&
                           line != "P0," + folder + "uninstall.exe,0";
        if (!removedFile) expected.push_back(line);
    }
    EXPECT_EQ(ScriptBytes(expected), Script(folder));
    for (const char* name : {"SpecsList.ini", "Optimization.dll", "Optimization.exe"})
        EXPECT_FALSE(FileExists(folder + name)) << name;
    EXPECT_TRUE(FileExists(folder + "uninstall.exe"));

    UninstallRun second;
    ASSERT_TRUE(StartAndConfirm(second));
    HWND dialog = second.WaitForDialog(IDC_FOLDER_KEEP);
    ASSERT_TRUE(dialog);
    second.Press(dialog, IDC_FOLDER_REMOVE);
    EXPECT_EQ(uninstall_texts::kSucceeded, second.FinishWithResult());
    ExpectNothingLeft(folder);
    EXPECT_FALSE(FolderExists(ProposedFolder()));
}

TEST_F(UninstallChoicesTest, HostileLinesAreRefusedAndTheirTargetsStay)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string neighbour = ProposedParent() + "\\Vardello Hostile";
    ::CreateDirectoryA(neighbour.c_str(), nullptr);
    WriteFileBytes(neighbour + "\\keep.txt", "not the product's");
    SetMachineValue("SOFTWARE\\Vardello Hostile", "Kept", "yes");
    char windows[MAX_PATH] = "";
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string systemFile = std::string(windows) + "\\win.ini";
    std::string systemBytes;
    ASSERT_TRUE(ReadFileBytes(systemFile, &systemBytes));

    const std::string dotted = folder + "..\\Vardello Hostile\\keep.txt";
    std::vector<std::string> lines = Lines(Script(folder));
    const std::vector<std::string> hostile = {
        "P0," + systemFile + ",0", "U0,D:\\,0", "P0," + dotted + ",0", "J0,2,SOFTWARE\\Vardello Hostile,",
        "K7,an odd line",
    };
    lines.insert(lines.begin() + 4, hostile.begin(), hostile.end());
    WriteFileBytes(folder + "uninstall.ini", ScriptBytes(lines));

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    // One message names them all: the file and folder lines first, the registry lines after them.
    std::string refused;
    for (const std::string& what : {systemFile, std::string("D:\\"), dotted, std::string("K7,an odd line"),
                                    std::string("SOFTWARE\\Vardello Hostile")})
        refused += (refused.empty() ? "" : "\n") + what;
    uninstall.NextMessage();
    uninstall.ScreenshotMessage("uninstall-refused");
    ExpectMessage(uninstall, uninstall_texts::CannotProcess(refused), IDOK);
    std::string result = uninstall.FinishWithResult();
    EXPECT_TRUE(Contains(result, kLeftItemsStart)) << result;

    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(systemFile, &bytes) && bytes == systemBytes) << systemFile;
    EXPECT_TRUE(FileExists(neighbour + "\\keep.txt"));
    EXPECT_TRUE(FolderExists("D:\\"));
    EXPECT_EQ(1u, MachineKeyValues("SOFTWARE\\Vardello Hostile").size());
    ExpectNothingLeft(folder);

    RemoveTree(neighbour);
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vardello Hostile");
}

TEST_F(UninstallChoicesTest, AnInstallationIntoADriveRootKeepsTheRoot)
{
    const std::string root = "E:\\";
    for (const char* name : kPayloadFiles) ::DeleteFileA((root + name).c_str());
    ::DeleteFileA((root + "uninstall.ini").c_str());
    WriteFileBytes(root + "root-marker.txt", "E: keeps this");
    Install(root);
    ASSERT_EQ("\"E:\\uninstall.exe\"", RegisteredUninstallCommand());
    EXPECT_TRUE(Contains(Script(root), "\r\nU0,E:,0\r\n"));

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult());
    ExpectNothingLeft(root);
    EXPECT_TRUE(FolderExists(root));
    EXPECT_TRUE(FileExists(root + "root-marker.txt"));
    ::DeleteFileA((root + "root-marker.txt").c_str());
}

TEST_F(UninstallChoicesTest, AMissingScriptIsReportedAndNothingIsRemoved)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    ASSERT_TRUE(::DeleteFileW(Wide(folder + "uninstall.ini").c_str()));

    UninstallRun uninstall;
    MessageBoxSeen box = uninstall.Start(RegisteredUninstallCommand());
    EXPECT_EQ(uninstall_texts::kCaption, box.caption);
    EXPECT_EQ("There is no uninstall script uninstall.ini in " + ProposedFolder() + ". Nothing was removed.",
              box.text);
    ASSERT_TRUE(uninstall.firstUi.Answer(box, IDOK));
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_FAILED), uninstall.first.WaitForExit(kStepTimeoutMs));
    EXPECT_EQ(0u, FindChildProcess(uninstall.first));
    for (const char* name : kPayloadFiles) EXPECT_TRUE(FileExists(folder + name)) << name;
    EXPECT_TRUE(FolderExists(GroupFolder()));
    EXPECT_TRUE(MachineKeyExists(UninstallKey()));
}

TEST_F(UninstallChoicesTest, ALongRunKeepsAnswering)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string data = folder + "Data";
    ::CreateDirectoryW(Wide(data).c_str(), nullptr);
    std::vector<std::string> lines = Lines(Script(folder));
    const auto folderLine = std::find(lines.begin(), lines.end(), "U0," + ProposedFolder() + ",0");
    ASSERT_NE(lines.end(), folderLine);
    std::vector<std::string> added;
    for (int i = 0; i < 2000; ++i) {
        char name[32];
        snprintf(name, sizeof(name), "\\plan%04d.txt", i);
        WriteFileBytes(data + name, "a cutting plan");
        added.push_back("P0," + data + name + ",0");
    }
    added.push_back("U0," + data + ",0");
    lines.insert(folderLine, added.begin(), added.end());
    WriteFileBytes(folder + "uninstall.ini", ScriptBytes(lines));

    UninstallRun uninstall;
    ASSERT_TRUE(StartAndConfirm(uninstall));
    HWND progress = uninstall.ui.Frame();
    // Until the end, every message sent to the window is answered.
    int unanswered = 0;
    while (!uninstall.ui.WaitForWindowWith(IDC_RESULT_TEXT, 0) && uninstall.copy.IsRunning()) {
        DWORD_PTR ignored;
        if (!::SendMessageTimeoutA(progress, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored)) ++unanswered;
        ::Sleep(20);
    }
    EXPECT_EQ(0, unanswered);
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult());
    EXPECT_FALSE(FolderExists(ProposedFolder()));
}

}  // namespace
