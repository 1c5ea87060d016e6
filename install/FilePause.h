// CFilePause: the short pause after each installed file. Sleep lasts until a tick of
// the system timer (15.6 ms apart by default), so where Windows offers it (Windows 10
// 1803 and later) the pause waits on a high-resolution timer and lasts what it says;
// under Wine it sleeps with the system's own exact delay (see WineDelay).
#pragma once

#include <windows.h>

class CFilePause {
public:
    typedef LONG(NTAPI* Delay)(BOOLEAN alertable, PLARGE_INTEGER interval);

    explicit CFilePause(DWORD milliseconds);
    CFilePause(const CFilePause&) = delete;
    CFilePause& operator=(const CFilePause&) = delete;
    ~CFilePause();

    // The pause in two halves, so that work done between them (drawing what the file
    // changed on screen) runs inside the pause rather than after it: Start begins
    // it, Finish waits for whatever of it is left, and returns at once when the work
    // took the whole pause.
    void Start();
    void Finish();
    // A whole pause: Start, then Finish.
    void Wait();
    // FALSE when the pause falls back to Sleep.
    BOOL IsHighResolution() const { return m_delay || m_timer; }

private:
    LONGLONG m_frequency;  // performance counts per second
    LONGLONG m_length;     // the pause in performance counts
    LONGLONG m_start = 0;
    Delay m_delay;  // Wine's exact sleep, or null
    HANDLE m_timer = nullptr;
};
