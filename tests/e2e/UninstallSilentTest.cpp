// The uninstaller without any window (/S), as a deployment system runs it: the
// process it starts ends once the removal is done, with an exit code that says what
// stays; no window of the uninstaller shows meanwhile.
#include "tests/driver/WideText.h"
#include "tests/e2e/UninstallFixture.h"

namespace {

struct WindowSearch {
    DWORD first, copy;
    bool seen;
};

BOOL CALLBACK NoteWindow(HWND window, LPARAM search)
{
    WindowSearch* found = reinterpret_cast<WindowSearch*>(search);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if ((owner == found->first || owner == found->copy) && ::IsWindowVisible(window)) found->seen = true;
    return TRUE;
}

// A removal started with /S, watched from its start to the end of its copy.
struct SilentRemoval {
    DWORD exitCode = STILL_ACTIVE;
    bool windowSeen = false;
    bool ended = false;
};

SilentRemoval RunSilently()
{
    SilentRemoval run;
    SetupProcess first, copy;
    if (!first.StartCommand(RegisteredUninstallCommand() + " /S")) {
        ADD_FAILURE() << "cannot start the uninstaller";
        return run;
    }
    WindowSearch search = {first.Id(), 0, false};
    // Until the first process ends, its copy is looked for and every window watched.
    while (first.WaitForExit(10) == STILL_ACTIVE) {
        if (!search.copy) search.copy = FindChildProcess(first);
        ::EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(&search));
    }
    run.exitCode = first.WaitForExit(0);
    if (!search.copy) search.copy = FindChildProcess(first);
    if (search.copy && copy.Attach(search.copy)) {
        while (copy.WaitForExit(10) == STILL_ACTIVE) ::EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(&search));
    }
    run.ended = !copy.IsRunning();
    run.windowSeen = search.seen;
    return run;
}

class UninstallSilentTest : public UninstallTestBase {
};

TEST_F(UninstallSilentTest, RemovesEverythingWithoutAWindowAndEndsWhenDone)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const SilentRemoval run = RunSilently();
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_INSTALLED), run.exitCode);
    EXPECT_FALSE(run.windowSeen) << "the silent uninstaller showed a window";
    EXPECT_TRUE(run.ended);
    ExpectNothingLeft(folder);
    EXPECT_FALSE(FolderExists(ProposedFolder()));
}

TEST_F(UninstallSilentTest, KeepsTheUsersFilesAndStillSucceeds)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    WriteFileBytes(folder + "mine.txt", "the user's");
    const SilentRemoval run = RunSilently();
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_INSTALLED), run.exitCode);
    EXPECT_FALSE(run.windowSeen);
    ExpectNothingLeft(folder);
    EXPECT_TRUE(FileExists(folder + "mine.txt"));
}

TEST_F(UninstallSilentTest, AFileInUseStaysListedWithExitCode2AndASecondRunFinishes)
{
    Install();
    const std::string folder = ProposedFolder() + "\\";
    const std::string dll = folder + "Optimization.dll";
    HANDLE held = ::CreateFileW(Wide(dll).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const SilentRemoval first = RunSilently();
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_FAILED), first.exitCode);
    EXPECT_FALSE(first.windowSeen);
    EXPECT_TRUE(FileExists(dll));
    EXPECT_TRUE(Contains(Script(folder), "P0," + dll + ",0\r\n"));
    EXPECT_FALSE(FileExists(folder + "SpecsList.ini"));
    EXPECT_TRUE(MachineKeyExists(UninstallKey())) << "the entry is kept for the second run";
    ::CloseHandle(held);
    ForgetRemovalsAtRestartBelow(ProposedFolder());

    const SilentRemoval second = RunSilently();
    EXPECT_EQ(static_cast<DWORD>(EXIT_CODE_INSTALLED), second.exitCode);
    ExpectNothingLeft(folder);
    EXPECT_FALSE(FolderExists(ProposedFolder()));
}

}  // namespace
