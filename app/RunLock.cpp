#include "app/RunLock.h"

#include "install/InstallNames.h"

// Closed by the system when the process ends.
static HANDLE theRunLock = nullptr;

// The lock is the mutex's existence, not its ownership: an owned mutex would be
// abandoned when the thread that took it ends, and could not be handed to another
// process. A mutex made by an elevated run may be closed to another user's process:
// that too is a run in progress. Where no mutex can be made at all, the run goes on
// without the lock rather than waiting for a run that does not exist.
BOOL TakeRunLock()
{
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, kRunLockName);
    const DWORD error = ::GetLastError();
    if (mutex && error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return FALSE;
    }
    if (!mutex) return error != ERROR_ACCESS_DENIED;
    theRunLock = mutex;
    return TRUE;
}

BOOL HandRunLockTo(HANDLE process)
{
    HANDLE copy = nullptr;
    return theRunLock && ::DuplicateHandle(::GetCurrentProcess(), theRunLock, process, &copy, 0, FALSE,
                                           DUPLICATE_SAME_ACCESS);
}
