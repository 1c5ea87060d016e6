// What the uninstaller's copy tells the uninstaller that was started: the exit code,
// once it has removed everything but that uninstaller and its folder, through a pipe
// whose writing end the copy inherits. The started process ends with that code, so
// that a caller waiting for the registered command waits for the removal.
#pragma once

#include <windows.h>

// Sends the code and closes the pipe; a null pipe is left alone.
void SendExitCode(HANDLE pipe, int code);
// Waits for the code and closes the pipe; 2 (failed) when the copy ended without one.
int ReceiveExitCode(HANDLE pipe);
