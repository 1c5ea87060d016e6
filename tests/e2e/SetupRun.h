// One run of setup.exe driven through its pages, for the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include "app/ExitCodes.h"
#include "res/resource.h"
#include "tests/e2e/E2eOptions.h"

struct ButtonState {
    int id;
    BOOL visible;
    BOOL enabled;
};

class SetupRun {
public:
    explicit SetupRun(const std::string& exe = theOptions.setupExe) : m_exe(exe) {}

    // Starts setup.exe (with its arguments) and waits for the licence page.
    ::testing::AssertionResult Start(const std::string& arguments = std::string());
    // Licence page, Next: the destination page.
    ::testing::AssertionResult ToDestination();
    // Types the folder and presses Next.
    void NextWithFolder(const std::string& folder);
    // Presses a button and answers the message box it raises.
    MessageBoxSeen ClickAndAnswer(HWND button, int answer);
    // Waits for the end of the installation run: the finish page, or the process gone.
    bool WaitForFinishPage(DWORD timeoutMs);
    void ExpectButtons(const char* where, const ButtonState (&states)[4]);
    void Screenshot(const std::string& name);
    // Cancel, Yes, and the process ends with the exit code of a cancelled setup.
    void CancelAndQuit();

    SetupProcess process;
    UiDriver ui{0};

private:
    std::string m_exe;
};

extern const ButtonState kButtonsOnLicence[4];
extern const ButtonState kButtonsOnDestination[4];
extern const ButtonState kButtonsOnFinish[4];
