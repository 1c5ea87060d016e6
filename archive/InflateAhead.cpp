#include "archive/InflateAhead.h"

#include <new>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

// A lock with one condition, and a thread to join: the system's own on each platform (on
// Windows without the POSIX layer, which would double the reader's size).
#ifdef _WIN32
class CLock {
public:
    void Enter() { ::AcquireSRWLockExclusive(&m_lock); }
    void Leave() { ::ReleaseSRWLockExclusive(&m_lock); }
    void Wait() { ::SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0); }
    void WakeAll() { ::WakeAllConditionVariable(&m_changed); }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
};

class CThread {
public:
    BOOL Start(void (*run)(void*), void* argument)
    {
        m_run = run;
        m_argument = argument;
        m_handle = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Entry, this, 0, nullptr));
        return m_handle != nullptr;
    }
    void Join()
    {
        ::WaitForSingleObject(m_handle, INFINITE);
        ::CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    static unsigned __stdcall Entry(void* self)
    {
        CThread* thread = static_cast<CThread*>(self);
        thread->m_run(thread->m_argument);
        return 0;
    }
    void (*m_run)(void*) = nullptr;
    void* m_argument = nullptr;
    HANDLE m_handle = nullptr;
};
#else
class CLock {
public:
    ~CLock()
    {
        pthread_cond_destroy(&m_changed);
        pthread_mutex_destroy(&m_lock);
    }
    void Enter() { pthread_mutex_lock(&m_lock); }
    void Leave() { pthread_mutex_unlock(&m_lock); }
    void Wait() { pthread_cond_wait(&m_changed, &m_lock); }
    void WakeAll() { pthread_cond_broadcast(&m_changed); }

private:
    pthread_mutex_t m_lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t m_changed = PTHREAD_COND_INITIALIZER;
};

class CThread {
public:
    BOOL Start(void (*run)(void*), void* argument)
    {
        m_run = run;
        m_argument = argument;
        return pthread_create(&m_thread, nullptr, Entry, this) == 0;
    }
    void Join() { pthread_join(m_thread, nullptr); }

private:
    static void* Entry(void* self)
    {
        CThread* thread = static_cast<CThread*>(self);
        thread->m_run(thread->m_argument);
        return nullptr;
    }
    void (*m_run)(void*) = nullptr;
    void* m_argument = nullptr;
    pthread_t m_thread{};
};
#endif

}  // namespace

struct CInflateAhead::CShared {
    std::unique_ptr<BYTE[]> pieces[kPiecesAhead];
    int lengths[kPiecesAhead] = {};
    int pieceSize = 0;
    unzFile handle = nullptr;
    CThread thread;
    BOOL running = FALSE;
    CLock lock;
    // Guarded by lock:
    int first = 0;      // the oldest piece not yet handed back
    int filled = 0;     // pieces inflated and not yet handed back
    int remaining = 0;  // bytes still to inflate
    BOOL done = FALSE;  // the thread inflates no further piece
    BOOL stop = FALSE;  // the caller wants no further piece

    static void Run(void* self) { static_cast<CShared*>(self)->Inflate(); }
    void Inflate();
};

void CInflateAhead::CShared::Inflate()
{
    lock.Enter();
    while (remaining > 0) {
        while (filled == kPiecesAhead && !stop)
            lock.Wait();
        if (stop) break;
        // The caller reads only pieces that are filled: this one is the thread's alone.
        int at = (first + filled) % kPiecesAhead;
        int want = remaining < pieceSize ? remaining : pieceSize;
        lock.Leave();
        int got = unzReadCurrentFile(handle, pieces[at].get(), static_cast<unsigned>(want));
        lock.Enter();
        if (got <= 0) break;
        lengths[at] = got;
        ++filled;
        remaining -= got;
        lock.WakeAll();
    }
    done = TRUE;
    lock.WakeAll();
    lock.Leave();
}

CInflateAhead::CInflateAhead(int pieceSize) : m_nPieceSize(pieceSize) {}

CInflateAhead::~CInflateAhead()
{
    Finish();
}

BOOL CInflateAhead::Start(unzFile handle, int size)
{
    if (!m_pShared) m_pShared.reset(new (std::nothrow) CShared);
    if (!m_pShared || m_pShared->running) return FALSE;
    CShared& shared = *m_pShared;
    for (auto& piece : shared.pieces) {
        if (!piece) piece.reset(new (std::nothrow) BYTE[m_nPieceSize]);
        if (!piece) return FALSE;
    }
    shared.pieceSize = m_nPieceSize;
    shared.handle = handle;
    shared.first = shared.filled = 0;
    shared.remaining = size;
    shared.done = shared.stop = FALSE;
    shared.running = shared.thread.Start(CShared::Run, &shared);
    return shared.running;
}

BOOL CInflateAhead::Next(const BYTE** data, int* length)
{
    CShared& shared = *m_pShared;
    shared.lock.Enter();
    while (shared.filled == 0 && !shared.done)
        shared.lock.Wait();
    BOOL any = shared.filled > 0;
    if (any) {
        *data = shared.pieces[shared.first].get();
        *length = shared.lengths[shared.first];
    }
    shared.lock.Leave();
    return any;
}

void CInflateAhead::Release()
{
    CShared& shared = *m_pShared;
    shared.lock.Enter();
    if (shared.filled > 0) {
        shared.first = (shared.first + 1) % kPiecesAhead;
        --shared.filled;
        shared.lock.WakeAll();
    }
    shared.lock.Leave();
}

BOOL CInflateAhead::Finish()
{
    if (!m_pShared || !m_pShared->running) return FALSE;
    CShared& shared = *m_pShared;
    shared.lock.Enter();
    shared.stop = TRUE;
    shared.lock.WakeAll();
    shared.lock.Leave();
    shared.thread.Join();
    shared.running = FALSE;
    return shared.remaining == 0;
}
