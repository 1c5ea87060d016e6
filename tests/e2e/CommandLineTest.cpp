// setup.exe's command line and its one run at a time, with the real program: what
// ends it before the wizard and with which exit code, and what /D= proposes.
#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/SetupRun.h"

namespace {

std::string ProposedFolder()
{
    return std::string("D:\\Program Files\\") + expected::kProductName;
}

std::string UninstallKey()
{
    return std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + expected::kProductName;
}

const char kSwitchFolder[] = "E:\\CmdLine";

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveInstallation(ProposedFolder());
        RemoveTree(kSwitchFolder);
    }
    void TearDown() override { RemoveTree(kSwitchFolder); }
};

// A run that ends with a message box before the wizard: its text, its exit code.
struct EndedBeforeTheWizard {
    const char* arguments;
    const char* refused;  // null: /?'s text
    DWORD exitCode;
};

const EndedBeforeTheWizard kEndedBeforeTheWizard[] = {
    {"/?", nullptr, EXIT_CODE_INSTALLED},
    {"/X", "/X", EXIT_CODE_FAILED},
    {"/D", "/D", EXIT_CODE_FAILED},
    {"/D=", "/D=", EXIT_CODE_FAILED},
    {"/D=E:\\CmdLine\\Tools /?", "/D=E:\\CmdLine\\Tools /?", EXIT_CODE_FAILED},
};

TEST_F(CommandLineTest, HelpAndRefusedSwitchesEndBeforeTheWizardAndWriteNothing)
{
    for (const EndedBeforeTheWizard& c : kEndedBeforeTheWizard) {
        SCOPED_TRACE(c.arguments);
        SetupProcess setup;
        ASSERT_TRUE(setup.Start(theOptions.setupExe, c.arguments));
        UiDriver ui(setup.Id());
        MessageBoxSeen box = ui.WaitForMessageBox(kFirstWindowTimeoutMs);
        ASSERT_TRUE(box.window);
        EXPECT_EQ("Install", box.caption);
        const std::string refusal = c.refused ? std::string(expected::kUnknownSwitch) + " " + c.refused + "\n\n" : "";
        EXPECT_EQ(refusal + expected::kSwitches, box.text);
        EXPECT_FALSE(ui.WaitForFrame(0)) << "no wizard";
        ASSERT_TRUE(ui.Answer(box, IDOK));
        EXPECT_EQ(c.exitCode, setup.WaitForExit(kStepTimeoutMs));
        EXPECT_FALSE(FolderExists(kSwitchFolder));
        EXPECT_FALSE(FolderExists(ProposedFolder()));
        EXPECT_FALSE(MachineKeyExists(UninstallKey()));
    }
}

TEST_F(CommandLineTest, FolderSwitchTakesTheRestOfTheLineForTheDestinationPage)
{
    const std::string folder = std::string(kSwitchFolder) + "\\Engineering Tools\\" + expected::kProductName;
    SetupRun run;
    ASSERT_TRUE(run.Start("/d=" + folder + "  "));
    ASSERT_TRUE(run.ToDestination());
    EXPECT_EQ(folder, UiDriver::Text(run.ui.PageControl(IDC_PATH_EDIT)));
    run.CancelAndQuit();
}

// While a setup waits on its destination page, a second setup and an uninstaller end at
// once; the first installs as ever, and after it the next setup starts.
TEST_F(CommandLineTest, SecondRunWhileTheFirstWaitsEndsWith1618)
{
    SetupRun first;
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(first.ToDestination());

    const struct {
        std::string exe;
        const char* caption;
    } seconds[] = {{theOptions.setupExe, "Install"}, {theOptions.payloadDir + "\\uninstall.exe", "Uninstall"}};
    for (const auto& second : seconds) {
        SCOPED_TRACE(second.exe);
        SetupProcess process;
        ASSERT_TRUE(process.Start(second.exe));
        UiDriver ui(process.Id());
        MessageBoxSeen box = ui.WaitForMessageBox(kFirstWindowTimeoutMs);
        ASSERT_TRUE(box.window);
        EXPECT_EQ(second.caption, box.caption);
        EXPECT_EQ(expected::kAnotherRun, box.text);
        ASSERT_TRUE(ui.Answer(box, IDOK));
        EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_ANOTHER_RUN), process.WaitForExit(kStepTimeoutMs));
        EXPECT_EQ(0u, FindChildProcess(process)) << "nothing started";
    }

    first.ClickAndAnswer(first.ui.FrameControl(IDC_NEXT), IDYES);
    ASSERT_TRUE(first.WaitForFinishPage(60000));
    UiDriver::Click(first.ui.FrameControl(IDC_FINISH));
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_INSTALLED), first.process.WaitForExit(kStepTimeoutMs));
    EXPECT_TRUE(FileExists(ProposedFolder() + "\\Optimization.exe"));

    SetupRun next;
    ASSERT_TRUE(next.Start()) << "the lock ends with the run that held it";
    next.CancelAndQuit();
}

}  // namespace
