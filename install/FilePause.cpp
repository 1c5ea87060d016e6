#include "install/FilePause.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Due times count in units of 100 ns; negative means relative to now.
static const LONGLONG kUnitsPerMs = 10000;

CFilePause::CFilePause(DWORD milliseconds) : m_milliseconds(milliseconds)
{
    // Older Windows refuses the flag: then Sleep it is.
    m_timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                       TIMER_MODIFY_STATE | SYNCHRONIZE);
}

CFilePause::~CFilePause()
{
    if (m_timer) ::CloseHandle(m_timer);
}

void CFilePause::Wait()
{
    if (m_timer) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(m_milliseconds) * kUnitsPerMs;
        if (::SetWaitableTimer(m_timer, &due, 0, nullptr, nullptr, FALSE)
            && ::WaitForSingleObject(m_timer, INFINITE) == WAIT_OBJECT_0) {
            return;
        }
    }
    ::Sleep(m_milliseconds);
}
