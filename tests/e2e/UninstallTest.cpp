// The uninstaller after a real installation: started with the registered command,
// driven through its windows, and what it leaves (or does not leave) afterwards.
#include "tests/driver/WideText.h"
#include "tests/e2e/UninstallFixture.h"

namespace {

class UninstallTest : public UninstallTestBase {
};

TEST_F(UninstallTest, RegisteredCommandRemovesEverythingAndLeavesNeighboursAlone)
{
    // Neighbours made before the installation.
    const std::string siblingFolder = ProposedParent() + "\\Vardello Neighbour";
    ::CreateDirectoryA(ProposedParent().c_str(), nullptr);
    ::CreateDirectoryA(siblingFolder.c_str(), nullptr);
    WriteFileBytes(siblingFolder + "\\keep.txt", "neighbour");
    SetMachineValue("SOFTWARE\\Vardello Neighbour", "Kept", "yes");

    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string command = RegisteredUninstallCommand();
    ASSERT_EQ("\"" + folder + "uninstall.exe\"", command);
    // Read-only, hidden and system files go like the others.
    ASSERT_TRUE(::SetFileAttributesW(Wide(folder + "Optimization.dll").c_str(),
                                     FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

    UninstallRun uninstall;
    MessageBoxSeen question = uninstall.Start(command);
    EXPECT_EQ(uninstall_texts::kCaption, question.caption);
    EXPECT_EQ(uninstall_texts::Sure(expected::kProductName), question.text);
    if (!theOptions.screens.empty() && uninstall.firstUi.WaitForWindowWith(kMessageBoxTextId, 0)) {
        uninstall.firstUi.Settle(300);
        uninstall.firstUi.SaveScreenshot(ScreenshotPath("uninstall-question"));
    }
    ASSERT_TRUE(uninstall.AnswerYesAndFollow(question));
    uninstall.Screenshot("uninstall-progress");
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult("uninstall-done"));
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_INSTALLED), uninstall.ExitCode());

    ExpectNothingLeft(folder);
    EXPECT_FALSE(FolderExists(ProposedFolder()));
    EXPECT_TRUE(FileExists(siblingFolder + "\\keep.txt"));
    EXPECT_EQ(1u, MachineKeyValues("SOFTWARE\\Vardello Neighbour").size());

    // A second installation into the same folder works and writes a complete script.
    Install();
    std::string script;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &script));
    EXPECT_EQ(ExpectedScript(folder, {std::begin(kPayloadFiles), std::end(kPayloadFiles)}), script);

    RemoveTree(siblingFolder);
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vardello Neighbour");
}

TEST_F(UninstallTest, NoOnTheFirstQuestionChangesNothing)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    std::string scriptBefore;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &scriptBefore));

    UninstallRun uninstall;
    MessageBoxSeen question = uninstall.Start(RegisteredUninstallCommand());
    EXPECT_EQ(uninstall_texts::Sure(expected::kProductName), question.text);
    ASSERT_TRUE(uninstall.firstUi.Answer(question, IDNO));
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_CANCELLED), uninstall.first.WaitForExit(kStepTimeoutMs));
    EXPECT_EQ(0u, FindChildProcess(uninstall.first)) << "no copy may start";

    std::string scriptAfter;
    ASSERT_TRUE(ReadFileBytes(folder + "uninstall.ini", &scriptAfter));
    EXPECT_EQ(scriptBefore, scriptAfter);
    for (const char* name : kPayloadFiles) EXPECT_TRUE(FileExists(folder + name)) << name;
    EXPECT_TRUE(FolderExists(GroupFolder()));
    EXPECT_TRUE(FileExists(DesktopLink()));
    EXPECT_TRUE(MachineKeyExists(UninstallKey()));
    EXPECT_EQ(1u, MachineKeyValues(kProductKeyPath).size());
}

// One removal at a time holds the run lock from its first process to the end of its
// copy: a setup started at the first question or while the copy shows its result ends
// at once; after the removal the next setup starts.
TEST_F(UninstallTest, SetupWhileTheRemovalRunsEndsWith1618)
{
    Install();
    auto expectSetupRefused = [](const char* when) {
        SCOPED_TRACE(when);
        SetupProcess setup;
        ASSERT_TRUE(setup.Start(theOptions.setupExe));
        UiDriver ui(setup.Id());
        MessageBoxSeen box = ui.WaitForMessageBox(kFirstWindowTimeoutMs);
        EXPECT_EQ("Install", box.caption);
        EXPECT_EQ(expected::kAnotherRun, box.text);
        ASSERT_TRUE(ui.Answer(box, IDOK));
        EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_ANOTHER_RUN), setup.WaitForExit(kStepTimeoutMs));
    };

    UninstallRun uninstall;
    MessageBoxSeen question = uninstall.Start(RegisteredUninstallCommand());
    expectSetupRefused("at the first question");
    ASSERT_TRUE(uninstall.AnswerYesAndFollow(question));
    ASSERT_TRUE(uninstall.WaitForDialog(IDC_RESULT_TEXT));
    expectSetupRefused("the first process has ended, its copy shows the result");
    EXPECT_EQ(uninstall_texts::kSucceeded, uninstall.FinishWithResult());

    SetupRun next;
    ASSERT_TRUE(next.Start());
    next.CancelAndQuit();
}

}  // namespace
