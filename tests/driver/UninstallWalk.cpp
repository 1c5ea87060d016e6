// uninstall-walk <screens folder>: uninstalls the product that the walk installed, as a
// user would: runs the registered uninstall command, answers Yes, removes a file of
// its own that it left in the install folder, and saves a screenshot of every window
// of the uninstaller on the way; used by the run command after the installing walk.
#include <cstdio>
#include <string>

#include "app/InstallContext.h"
#include "res/resource.h"
#include "tests/driver/UiDriver.h"

static const DWORD kFirstWindowTimeoutMs = 60000;
static const DWORD kStepTimeoutMs = 15000;
static const int kMessageBoxTextId = 0xFFFF;

static int Fail(const char* what)
{
    fprintf(stderr, "uninstall-walk: %s\n", what);
    return 1;
}

static void Shot(UiDriver& ui, const std::string& path)
{
    ui.Settle(400);
    ui.SaveScreenshot(path);
}

int main(int argc, char** argv)
{
    if (argc != 2) return Fail("usage: uninstall-walk <screens folder>");
    std::string screens = WindowsPath(argv[1]);
    ::CreateDirectoryA(screens.c_str(), nullptr);

    std::string command = RegisteredUninstallCommand(kProductDisplayName);
    if (command.size() < 3) return Fail("no installed product to uninstall");
    // A file of the user's own in the install folder, so that the uninstaller asks about it.
    std::string folder = command.substr(1, command.rfind('\\'));
    std::string ownFile = folder + "notes.txt";
    HANDLE file = ::CreateFileA(ownFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);

    SetupProcess first;
    if (!first.StartCommand(command)) return Fail("cannot start the uninstaller");
    UiDriver firstUi(first.Id());
    MessageBoxSeen question = firstUi.WaitForMessageBox(kFirstWindowTimeoutMs);
    if (!question.window) return Fail("the uninstaller asked nothing");
    if (firstUi.WaitForWindowWith(kMessageBoxTextId, 0)) Shot(firstUi, screens + "\\6-uninstall-question.bmp");
    firstUi.Answer(question, IDYES);
    printf("uninstall asked\n");

    SetupProcess copy;
    // The first uninstaller ends only once its copy has done the work.
    DWORD child = WaitForChildProcess(first, kStepTimeoutMs);
    if (!child || !copy.Attach(child)) return Fail("no copy of the uninstaller runs");
    UiDriver ui(child);
    if (!ui.WaitForWindowWith(IDC_UNINSTALL_PROGRESS, kFirstWindowTimeoutMs)) return Fail("no progress window");

    // The question about the folder stops the run: the progress window shows that folder.
    HWND folderDialog = ui.WaitForWindowWith(IDC_FOLDER_KEEP, kStepTimeoutMs);
    if (!folderDialog) return Fail("the uninstaller did not ask about the folder");
    Shot(ui, screens + "\\8-uninstall-folder.bmp");
    ui.WaitForWindowWith(IDC_UNINSTALL_PROGRESS, 0);
    Shot(ui, screens + "\\7-uninstall-progress.bmp");
    UiDriver::Click(::GetDlgItem(folderDialog, IDC_FOLDER_REMOVE_ALL));

    HWND result = ui.WaitForWindowWith(IDC_RESULT_TEXT, kStepTimeoutMs);
    if (!result) return Fail("no result window");
    Shot(ui, screens + "\\9-uninstall-done.bmp");
    printf("uninstalled: %s\n", UiDriver::Text(::GetDlgItem(result, IDC_RESULT_TEXT)).c_str());
    UiDriver::Click(::GetDlgItem(result, IDOK));
    return copy.WaitForExit(kStepTimeoutMs) == STILL_ACTIVE ? Fail("the uninstaller did not end") : 0;
}
