// walk <setup.exe> <screens folder>: installs through the wizard as a user would,
// into the proposed folder, saving a screenshot of every page it passes; used by
// the run command when there is no display to show the wizard on.
#include <cstdio>

#include "res/resource.h"
#include "tests/driver/UiDriver.h"

static const DWORD kFirstWindowTimeoutMs = 60000;
static const DWORD kStepTimeoutMs = 15000;

static int Fail(const char* what)
{
    fprintf(stderr, "walk: %s\n", what);
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 3) return Fail("usage: walk <setup.exe> <screens folder>");
    std::string setupExe = WindowsPath(argv[1]);
    std::string screens = WindowsPath(argv[2]);
    ::CreateDirectoryA(screens.c_str(), nullptr);

    SetupProcess process;
    if (!process.Start(setupExe)) return Fail("cannot start setup.exe");
    UiDriver ui(process.Id());
    if (!ui.WaitForFrame(kFirstWindowTimeoutMs)) return Fail("the wizard did not appear");

    if (!ui.WaitForPageWith(IDC_LICENSE_TEXT, kStepTimeoutMs)) return Fail("no licence page");
    ui.Settle(500);
    ui.SaveScreenshot(screens + "\\1-licence.bmp");
    printf("licence page\n");

    UiDriver::Click(ui.FrameControl(IDC_NEXT));
    if (!ui.WaitForPageWith(IDC_PATH_EDIT, kStepTimeoutMs)) return Fail("no destination page");
    ui.Settle(500);
    ui.SaveScreenshot(screens + "\\2-destination.bmp");
    printf("destination page\n");

    // Next into the proposed folder, created on request.
    UiDriver::Click(ui.FrameControl(IDC_NEXT));
    MessageBoxSeen question = ui.WaitForMessageBox(3000);
    if (question.window) {
        ui.SaveScreenshot(screens + "\\3-create-folder.bmp");
        ui.Answer(question, IDYES);
    }
    // The run is short; catch the progress page if it is still on screen.
    if (ui.WaitForPageWith(IDC_PROGRESS, 2000)) ui.SaveScreenshot(screens + "\\4-progress.bmp");
    if (!ui.WaitForFinishPage(process, 60000))
        return Fail("the installation did not reach the finish page");
    ui.Settle(500);
    ui.SaveScreenshot(screens + "\\5-finish.bmp");
    printf("installed\n");

    UiDriver::Click(ui.FrameControl(IDC_FINISH));
    return process.WaitForExit(kStepTimeoutMs) == 0 ? 0 : Fail("setup.exe did not end");
}
