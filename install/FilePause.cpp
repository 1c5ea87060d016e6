#include "install/FilePause.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// Due times count in units of 100 ns; negative means relative to now.
static const LONGLONG kUnitsPerSecond = 10000000;

static LONGLONG PerformanceCount()
{
    LARGE_INTEGER count;
    ::QueryPerformanceCounter(&count);
    return count.QuadPart;
}

// Under Wine a waitable timer fires on a millisecond tick of its server, so that a
// pause whose end is not a whole number of milliseconds away when the server last
// looked lasts up to one more; its NtDelayExecution sleeps to the microsecond without
// the server. Windows has no such sleep: there the high-resolution timer is exact.
static CFilePause::Delay WineDelay()
{
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !::GetProcAddress(ntdll, "wine_get_version")) return nullptr;
    return reinterpret_cast<CFilePause::Delay>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtDelayExecution")));
}

CFilePause::CFilePause(DWORD milliseconds) : m_delay(WineDelay())
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    m_length = static_cast<LONGLONG>(milliseconds) * frequency.QuadPart / 1000;
    m_frequency = frequency.QuadPart;
    // Older Windows refuses the flag: then Sleep it is.
    if (!m_delay)
        m_timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                           TIMER_MODIFY_STATE | SYNCHRONIZE);
}

CFilePause::~CFilePause()
{
    if (m_timer) ::CloseHandle(m_timer);
}

void CFilePause::Start()
{
    m_start = PerformanceCount();
}

void CFilePause::Finish()
{
    LONGLONG left = m_start + m_length - PerformanceCount();
    if (left <= 0) return;
    LARGE_INTEGER due;
    due.QuadPart = -((left * kUnitsPerSecond + m_frequency - 1) / m_frequency);
    if (m_delay) {
        m_delay(FALSE, &due);
        return;
    }
    if (m_timer) {
        if (::SetWaitableTimer(m_timer, &due, 0, nullptr, nullptr, FALSE)
            && ::WaitForSingleObject(m_timer, INFINITE) == WAIT_OBJECT_0) {
            return;
        }
    }
    ::Sleep(static_cast<DWORD>((left * 1000 + m_frequency - 1) / m_frequency));
}

void CFilePause::Wait()
{
    Start();
    Finish();
}
