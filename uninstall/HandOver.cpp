#include "uninstall/HandOver.h"

#include "app/ExitCodes.h"

void SendExitCode(HANDLE pipe, int code)
{
    if (!pipe) return;
    DWORD written = 0;
    const DWORD value = static_cast<DWORD>(code);
    ::WriteFile(pipe, &value, sizeof value, &written, nullptr);
    ::CloseHandle(pipe);
}

int ReceiveExitCode(HANDLE pipe)
{
    DWORD value = 0, read = 0;
    const BOOL received = ::ReadFile(pipe, &value, sizeof value, &read, nullptr) && read == sizeof value;
    ::CloseHandle(pipe);
    return received ? static_cast<int>(value) : EXIT_CODE_FAILED;
}
