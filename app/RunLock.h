// RunLock: one installation or removal of the product at a time. setup.exe and
// uninstall.exe hold a named mutex (kRunLockName) from their start to their end.
#pragma once

#include <windows.h>

// Takes the lock for the rest of this process; FALSE when another process holds it.
BOOL TakeRunLock();
// Gives the process that goes on with this run a handle of its own to the lock, so
// that the lock stays held when this process ends.
BOOL HandRunLockTo(HANDLE process);
