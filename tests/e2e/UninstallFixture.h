// What the uninstaller's end-to-end tests share: a real installation through the
// wizard, the places it fills, and checks of what is left.
#pragma once

#include <shlobj.h>

#include <string>
#include <vector>

#include "app/ExitCodes.h"
#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/SetupRun.h"
#include "tests/e2e/UninstallRun.h"
#include "tests/e2e/WindowsKind.h"
#include "tests/install/ExpectedScript.h"

inline const char* const kPayloadFiles[] = {"SpecsList.ini", "Optimization.dll", "Optimization.exe", "uninstall.exe"};
inline const char kProductKeyPath[] = "SOFTWARE\\Vardello Server";

inline std::string GroupFolder()
{
    return SpecialFolder(CSIDL_PROGRAMS) + "\\" + expected::kProductName;
}

inline std::string DesktopLink()
{
    return SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\" + kMainProgramLink;
}

inline std::string UninstallKey()
{
    return std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + expected::kProductName;
}

// The start of the result's text when something stays.
inline const char kLeftItemsStart[] = "Uninstall finished. These stay on the computer:";

void WriteFileBytes(const std::string& path, const std::string& bytes);
bool Contains(const std::string& text, const std::string& part);
// The lines of a script's bytes, and the script of an install folder (ending in a backslash).
std::vector<std::string> Lines(const std::string& script);
std::string Script(const std::string& folder);
void SetMachineValue(const std::string& keyPath, const char* name, const std::string& value);

class UninstallTestBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitialize(nullptr); }
    void SetUp() override { RemoveInstallation(ProposedFolder()); }

    // Installs through the wizard into folder (created on request when missing).
    void Install(const std::string& folder = ProposedFolder());
    // Nothing of an installation into folder (ending in a backslash) is left.
    void ExpectNothingLeft(const std::string& folder);
};
