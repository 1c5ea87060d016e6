#include "tests/e2e/UninstallRun.h"

#include "tests/driver/WideText.h"
#include "tests/e2e/ExpectedTexts.h"
#include "tests/e2e/InstalledState.h"
#include "tests/e2e/WindowsKind.h"

namespace uninstall_texts {
std::string Sure(const std::string& product)
{
    return "Are you sure you want uninstall " + product + "?";
}
std::string CannotProcess(const std::string& what)
{
    return "Can't process " + what;
}
std::string Retry(const std::string& path)
{
    return "Can't remove " + path + ",retry?";
}
std::string FolderQuestion(const std::string& folder)
{
    return "Future other application procedure or you will possibly need " + folder + ".Do you still delete them?";
}
}  // namespace uninstall_texts

MessageBoxSeen UninstallRun::Start(const std::string& commandLine)
{
    MessageBoxSeen none;
    if (!first.StartCommand(commandLine)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return none;
    }
    firstUi = UiDriver(first.Id());
    MessageBoxSeen box = firstUi.WaitForMessageBox(kFirstWindowTimeoutMs);
    EXPECT_TRUE(box.window) << "uninstall.exe asked nothing";
    return box;
}

::testing::AssertionResult UninstallRun::AnswerYesAndFollow(const MessageBoxSeen& question)
{
    if (!question.window || !firstUi.Answer(question, IDYES))
        return ::testing::AssertionFailure() << "cannot answer the first question";
    // The first uninstaller ends only once its copy has done the work: the copy is
    // followed while both run.
    DWORD child = WaitForChildProcess(first, kStepTimeoutMs);
    if (!child || !copy.Attach(child))
        return ::testing::AssertionFailure() << "no copy of the uninstaller runs";
    ui = UiDriver(child);
    if (!ui.WaitForWindowWith(IDC_UNINSTALL_PROGRESS, kFirstWindowTimeoutMs))
        return ::testing::AssertionFailure() << "the copy shows no progress window";
    return ::testing::AssertionSuccess();
}

MessageBoxSeen UninstallRun::NextMessage(DWORD timeoutMs)
{
    return ui.WaitForMessageBox(timeoutMs);
}

HWND UninstallRun::WaitForDialog(int controlId, DWORD timeoutMs)
{
    return ui.WaitForWindowWith(controlId, timeoutMs);
}

void UninstallRun::Press(HWND dialog, int buttonId)
{
    UiDriver::Click(::GetDlgItem(dialog, buttonId));
    DWORD start = ::GetTickCount();
    while (::IsWindow(dialog) && ::IsWindowVisible(dialog) && ::GetTickCount() - start < kStepTimeoutMs) ::Sleep(20);
    EXPECT_FALSE(::IsWindow(dialog) && ::IsWindowVisible(dialog)) << "the dialog stayed after button " << buttonId;
}

std::string UninstallRun::FinishWithResult(const std::string& screenshot)
{
    HWND result = WaitForDialog(IDC_RESULT_TEXT);
    EXPECT_TRUE(result) << "no result dialog";
    if (!result) return std::string();
    EXPECT_EQ(uninstall_texts::kCaption, UiDriver::Text(result));
    EXPECT_EQ(uninstall_texts::kOk, UiDriver::Text(::GetDlgItem(result, IDOK)));
    std::string text = UiDriver::Text(::GetDlgItem(result, IDC_RESULT_TEXT));
    if (!screenshot.empty()) Screenshot(screenshot);
    UiDriver::Click(::GetDlgItem(result, IDOK));
    EXPECT_TRUE(Ended()) << "the uninstaller did not end after OK";
    return text;
}

DWORD UninstallRun::ExitCode()
{
    return first.WaitForExit(kStepTimeoutMs);
}

bool UninstallRun::Ended(DWORD timeoutMs)
{
    return first.WaitForExit(timeoutMs) != STILL_ACTIVE && copy.WaitForExit(timeoutMs) != STILL_ACTIVE;
}

void UninstallRun::Screenshot(const std::string& name)
{
    if (theOptions.screens.empty()) return;
    ui.Settle(300);
    EXPECT_TRUE(ui.SaveScreenshot(ScreenshotPath(name))) << name;
}

void UninstallRun::ScreenshotMessage(const std::string& name)
{
    HWND window = ui.Frame();
    if (ui.WaitForWindowWith(kMessageBoxTextId, 0)) Screenshot(name);
    if (window) ui.WaitForWindowWith(IDC_UNINSTALL_PROGRESS, 0);
}

std::string RegisteredUninstallCommand()
{
    // As Programs and Features finds it: on a 64-bit Windows in the 64-bit view, below WOW6432Node.
    auto values = MachineKeyValues(
        KeyFor64BitTools(std::string("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
                         expected::kProductName),
        KEY_WOW64_64KEY);
    std::string command = values["UninstallString"].data;
    if (!command.empty() && command.back() == '\0') command.pop_back();
    return command;
}

namespace {

const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kPendingRenames[] = "PendingFileRenameOperations";

std::string PendingRenames()
{
    std::wstring data;
    HKEY key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    const std::wstring name = Wide(kPendingRenames);
    DWORD size = 0;
    if (::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0) {
        data.resize(size / sizeof(wchar_t));
        if (::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &size) !=
            ERROR_SUCCESS)
            size = 0;
        data.resize(size / sizeof(wchar_t));
    }
    ::RegCloseKey(key);
    return Narrow(data);
}

// Pairs of names: the file, then its new name (empty for a removal).
std::vector<std::string> PendingNames(const std::string& data)
{
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t end; (end = data.find('\0', start)) != std::string::npos; start = end + 1)
        names.push_back(data.substr(start, end - start));
    return names;
}

std::string WithoutNtPrefix(const std::string& name)
{
    return name.rfind("\\??\\", 0) == 0 ? name.substr(4) : name;
}

}  // namespace

std::vector<std::string> FilesRemovedAtRestart()
{
    std::vector<std::string> files;
    const std::vector<std::string> names = PendingNames(PendingRenames());
    for (size_t i = 0; i + 1 < names.size(); i += 2)
        if (names[i + 1].empty() && !names[i].empty()) files.push_back(WithoutNtPrefix(names[i]));
    return files;
}

void ForgetRemovalsAtRestartBelow(const std::string& folder)
{
    const std::vector<std::string> names = PendingNames(PendingRenames());
    std::string kept;
    for (size_t i = 0; i + 1 < names.size(); i += 2) {
        if (names[i].empty()) continue;
        if (_strnicmp(WithoutNtPrefix(names[i]).c_str(), folder.c_str(), folder.size()) == 0) continue;
        kept += names[i] + '\0' + names[i + 1] + '\0';
    }
    kept += '\0';
    HKEY key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    const std::wstring wide = Wide(kept);
    ::RegSetValueExW(key, Wide(kPendingRenames).c_str(), 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(wide.data()),
                     static_cast<DWORD>(wide.size() * sizeof(wchar_t)));
    ::RegCloseKey(key);
}
