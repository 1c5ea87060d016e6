// One run of uninstall.exe driven through its windows: the first process that asks
// whether to uninstall, then its copy in the temporary folder that does the work.
#pragma once

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/E2eOptions.h"

// What the uninstaller's windows show, written down independently of its tables.
namespace uninstall_texts {
const char kCaption[] = "Uninstall";
const char kSucceeded[] = "Uninstall succeed!";
const char kOk[] = "OK";
const char kTerminate[] = "Are you sure you want terminate the uninstall\xA3\xBF";
std::string Sure(const std::string& product);
std::string CannotProcess(const std::string& what);
std::string Retry(const std::string& path);
std::string FolderQuestion(const std::string& folder);
}  // namespace uninstall_texts

// The control that holds a message box's text.
const int kMessageBoxTextId = 0xFFFF;

class UninstallRun {
public:
    // Runs the command line as it stands and waits for the first question.
    MessageBoxSeen Start(const std::string& commandLine);
    // Yes on the first question: the first process ends and its copy shows its window.
    ::testing::AssertionResult AnswerYesAndFollow(const MessageBoxSeen& question);
    // The copy's next message box.
    MessageBoxSeen NextMessage(DWORD timeoutMs = kStepTimeoutMs);
    // The copy's dialog holding this control (the folder question, the result).
    HWND WaitForDialog(int controlId, DWORD timeoutMs = 60000);
    // Clicks a dialog's button and waits until the dialog is gone.
    void Press(HWND dialog, int buttonId);
    // The result dialog's text; OK is clicked and every uninstaller process must end.
    std::string FinishWithResult(const std::string& screenshot = std::string());
    // Every uninstaller process has ended.
    bool Ended(DWORD timeoutMs = kStepTimeoutMs);
    // The exit code of the process that was started, the one its caller sees.
    DWORD ExitCode();
    void Screenshot(const std::string& name);
    // A screenshot of the message box the copy shows now.
    void ScreenshotMessage(const std::string& name);

    SetupProcess first;
    SetupProcess copy;
    UiDriver firstUi{0};
    UiDriver ui{0};  // the copy's windows
};

// The command that Programs and Features runs for the product.
std::string RegisteredUninstallCommand();
// Files removed at the next restart (the \??\ prefix dropped).
std::vector<std::string> FilesRemovedAtRestart();
// Drops the removals at restart of the files below folder, which a test scheduled.
void ForgetRemovalsAtRestartBelow(const std::string& folder);
