// CFilePause: the short pause after each installed file. Sleep lasts until a tick of
// the system timer (15.6 ms apart by default), so where Windows offers it (Windows 10
// 1803 and later) the pause waits on a high-resolution timer and lasts what it says.
#pragma once

#include <windows.h>

class CFilePause {
public:
    explicit CFilePause(DWORD milliseconds);
    CFilePause(const CFilePause&) = delete;
    CFilePause& operator=(const CFilePause&) = delete;
    ~CFilePause();

    void Wait();
    // FALSE when the pause falls back to Sleep.
    BOOL IsHighResolution() const { return m_timer != nullptr; }

private:
    DWORD m_milliseconds;
    HANDLE m_timer = nullptr;
};
