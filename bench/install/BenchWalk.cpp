// bench_walk: the Windows side of tools/bench-install.sh. Times what a user waits
// for, in the same Wine prefix for every program:
//   bench_walk setup <setup.exe> <folder>   start-up to the licence page, and the
//                                           installation from Yes on the create-folder
//                                           question to the finish page
//   bench_walk uninstall                    the registered uninstaller, from Yes on its
//                                           question to its result window
//   bench_walk run <program> [arguments]    a silent run from start to exit
//   bench_walk first-window <program>       start-up to its first window, then ends it
//   bench_walk pause <count>                the mean length of the pause after a file
// Prints "name value" lines (milliseconds); exits non-zero when a step fails.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/InstallContext.h"
#include "install/FilePause.h"
#include "res/resource.h"
#include "tests/driver/UiDriver.h"

static const DWORD kFirstWindowTimeoutMs = 60000;
static const DWORD kStepTimeoutMs = 15000;
static const DWORD kInstallTimeoutMs = 30 * 60 * 1000;
static const DWORD kPollMs = 2;
// While a program works: every look at its windows is a request to Wine's server, which
// the peer, waited for by its exit, does not get.
static const DWORD kWorkPollMs = 10;
static const DWORD kPauseMs = 10;

static double NowMs()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) ::QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

static int Fail(const char* what)
{
    fprintf(stderr, "bench_walk: %s\n", what);
    return 1;
}

// Polls finely: the installation of a few files takes less than the driver's usual step.
static BOOL WaitForPage(UiDriver& ui, int controlId, DWORD timeoutMs)
{
    double start = NowMs();
    while (!ui.PageControl(controlId)) {
        if (NowMs() - start > timeoutMs) return FALSE;
        ::Sleep(kPollMs);
    }
    return TRUE;
}

static BOOL WaitForFinishPage(const UiDriver& ui, const SetupProcess& process, DWORD timeoutMs)
{
    double start = NowMs();
    while (!ui.IsFinishPageShown()) {
        if (NowMs() - start > timeoutMs || !process.IsRunning()) return FALSE;
        ::Sleep(kWorkPollMs);
    }
    return TRUE;
}

struct VisibleWindowSearch {
    DWORD processId;
    HWND found;
};

static BOOL CALLBACK FindVisibleWindow(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<VisibleWindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId || !::IsWindowVisible(hwnd)) return TRUE;
    search->found = hwnd;
    return FALSE;
}

// Start-up ends when the first window is visible and the program waits for input.
static BOOL WaitForFirstWindow(const SetupProcess& process, DWORD timeoutMs)
{
    double start = NowMs();
    for (;;) {
        VisibleWindowSearch search = {process.Id(), nullptr};
        ::EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        if (NowMs() - start > timeoutMs || !process.IsRunning()) return FALSE;
        ::Sleep(kPollMs);
    }
    ::WaitForInputIdle(process.Handle(), kStepTimeoutMs);
    return TRUE;
}

static int Setup(const std::string& setupExe, const std::string& folder)
{
    SetupProcess process;
    double started = NowMs();
    if (!process.Start(setupExe)) return Fail("cannot start setup.exe");
    UiDriver ui(process.Id());
    // Found as the peer's first window is: the driver's own wait polls every 50 ms.
    if (!WaitForFirstWindow(process, kFirstWindowTimeoutMs) || !ui.WaitForFrame(kStepTimeoutMs))
        return Fail("the wizard did not appear");
    if (!WaitForPage(ui, IDC_LICENSE_TEXT, kStepTimeoutMs)) return Fail("no licence page");
    ::WaitForInputIdle(process.Handle(), kStepTimeoutMs);
    printf("startup_ms %.1f\n", NowMs() - started);

    UiDriver::Click(ui.FrameControl(IDC_NEXT));
    if (!WaitForPage(ui, IDC_PATH_EDIT, kStepTimeoutMs)) return Fail("no destination page");
    UiDriver::SetText(ui.PageControl(IDC_PATH_EDIT), folder);
    UiDriver::Click(ui.FrameControl(IDC_NEXT));
    MessageBoxSeen question = ui.WaitForMessageBox(kStepTimeoutMs);
    HWND yes = question.window ? ::GetDlgItem(question.window, IDYES) : nullptr;
    if (!yes) return Fail("no question to create the folder (does it exist already?)");
    double clicked = NowMs();
    UiDriver::Click(yes);
    if (!WaitForFinishPage(ui, process, kInstallTimeoutMs))
        return Fail("the installation did not reach the finish page");
    printf("install_ms %.1f\n", NowMs() - clicked);
    fflush(stdout);

    UiDriver::Click(ui.FrameControl(IDC_FINISH));
    return process.WaitForExit(kStepTimeoutMs) == 0 ? 0 : Fail("setup.exe did not end");
}

// Looks for the window of the copy that removes the files: the result, or the
// question about a folder that holds more than the installation made.
static HWND WaitForUninstallEnd(UiDriver& ui, const SetupProcess& copy, DWORD timeoutMs, BOOL& askedAboutFolder)
{
    double start = NowMs();
    for (;;) {
        if (HWND result = ui.WaitForWindowWith(IDC_RESULT_TEXT, 0)) return result;
        askedAboutFolder = ui.WaitForWindowWith(IDC_FOLDER_KEEP, 0) != nullptr;
        if (askedAboutFolder || NowMs() - start > timeoutMs || !copy.IsRunning()) return nullptr;
        ::Sleep(kWorkPollMs);
    }
}

static int Uninstall()
{
    std::string command = RegisteredUninstallCommand(kProductDisplayName);
    if (command.empty()) return Fail("no registered uninstaller");
    SetupProcess first;
    if (!first.StartCommand(command)) return Fail("cannot start the uninstaller");
    UiDriver firstUi(first.Id());
    MessageBoxSeen question = firstUi.WaitForMessageBox(kFirstWindowTimeoutMs);
    if (!question.window) return Fail("the uninstaller asked nothing");
    double clicked = NowMs();
    if (!firstUi.Answer(question, IDYES)) return Fail("the question stayed");

    SetupProcess copy;
    // The first uninstaller ends only once its copy has done the work.
    DWORD child = WaitForChildProcess(first, kStepTimeoutMs);
    if (!child || !copy.Attach(child)) return Fail("no copy of the uninstaller runs");
    UiDriver ui(child);
    BOOL askedAboutFolder = FALSE;
    HWND result = WaitForUninstallEnd(ui, copy, kInstallTimeoutMs, askedAboutFolder);
    if (askedAboutFolder) return Fail("the uninstaller asked about the folder: it holds more than was installed");
    if (!result) return Fail("no result window");
    printf("uninstall_ms %.1f\n", NowMs() - clicked);
    fflush(stdout);
    UiDriver::Click(::GetDlgItem(result, IDOK));
    return copy.WaitForExit(kStepTimeoutMs) == STILL_ACTIVE ? Fail("the uninstaller did not end") : 0;
}

static std::string Arguments(int argc, char** argv, int first)
{
    std::string arguments;
    for (int i = first; i < argc; ++i) arguments += (arguments.empty() ? "" : " ") + std::string(argv[i]);
    return arguments;
}

static int Run(const std::string& program, const std::string& arguments)
{
    SetupProcess process;
    double started = NowMs();
    if (!process.Start(program, arguments)) return Fail("cannot start the program");
    DWORD code = process.WaitForExit(kInstallTimeoutMs);
    printf("run_ms %.1f\n", NowMs() - started);
    return code == 0 ? 0 : Fail("the program failed or did not end");
}

static int FirstWindow(const std::string& program)
{
    SetupProcess process;
    double started = NowMs();
    if (!process.Start(program)) return Fail("cannot start the program");
    if (!WaitForFirstWindow(process, kFirstWindowTimeoutMs)) return Fail("no window appeared");
    printf("startup_ms %.1f\n", NowMs() - started);
    process.Terminate();
    return 0;
}

static int Pause(int count)
{
    CFilePause pause(kPauseMs);
    double started = NowMs();
    for (int i = 0; i < count; ++i) pause.Wait();
    printf("pause_ms %.3f\n", (NowMs() - started) / count);
    printf("pause_high_resolution %d\n", pause.IsHighResolution() ? 1 : 0);
    started = NowMs();
    for (int i = 0; i < count; ++i) ::Sleep(kPauseMs);
    printf("sleep_ms %.3f\n", (NowMs() - started) / count);
    return 0;
}

int main(int argc, char** argv)
{
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "setup" && argc == 4) return Setup(WindowsPath(argv[2]), argv[3]);
    if (command == "uninstall" && argc == 2) return Uninstall();
    if (command == "run" && argc >= 3) return Run(WindowsPath(argv[2]), Arguments(argc, argv, 3));
    if (command == "first-window" && argc == 3) return FirstWindow(WindowsPath(argv[2]));
    if (command == "pause" && argc == 3 && atoi(argv[2]) > 0) return Pause(atoi(argv[2]));
    return Fail("usage: bench_walk setup <setup.exe> <folder> | run <program> [arguments] | "
                "first-window <program> | pause <count>");
}
