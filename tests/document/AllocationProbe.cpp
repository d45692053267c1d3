/*
 * Replaces the test binary's global operator new and delete with versions built on malloc and
 * free. While a CAllocationProbe lives, each request of at least its minimum size is counted, and
 * the nFailAt-th one throws std::bad_alloc. Up to 64 watched blocks are tracked at a time, so
 * their peak count can be read back. Every probe shares one static state: the constructor resets
 * the counters and starts watching, the destructor stops it, and a second probe resets the first's
 * counts.
 */
#include "AllocationProbe.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace
{
// Nothing here may allocate: it runs inside operator new.
struct CProbeState
{
    // Guards every field except bActive.
    std::mutex mutex;
    // Read without the lock, so that the binary's other allocations pass straight through.
    std::atomic<bool> bActive{false};
    std::size_t nMinBytes = 0;
    int nFailAt = 0;
    int nRequests = 0;
    int nMostAlive = 0;
    // Once 64 watched blocks are alive, further ones go unrecorded, so MostAlive never exceeds 64.
    static constexpr int kMaxAlive = 64;
    void* apAlive[kMaxAlive] = {};
    int nAlive = 0;
};

CProbeState& State()
{
    // A function-local static is built on first use, even when that use is an allocation made
    // during another object's static initialisation.
    static CProbeState s_state;
    return s_state;
}

void* ProbedNew(std::size_t nSize)
{
    CProbeState& st = State();
    bool bWatched = false;
    // The cheap relaxed check lets unwatched allocations skip the lock; the flag is checked again
    // under the lock, since the probe may end in between.
    if (st.bActive.load(std::memory_order_relaxed))
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        if (st.bActive && nSize >= st.nMinBytes)
        {
            // The count rises before the failure, so the failed request counts in Requests. An
            // nFailAt of 0 never matches, because the count is at least 1 here.
            if (++st.nRequests == st.nFailAt)
                throw std::bad_alloc();
            bWatched = true;
        }
    }
    // Asking malloc for 1 byte on a zero-size request still returns a distinct non-null block, as
    // new must.
    void* p = std::malloc(nSize == 0 ? 1 : nSize);
    if (!p)
        throw std::bad_alloc();
    if (bWatched)
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        // The flag is checked again because the probe may have ended while malloc ran; a block
        // that finds the table full is not recorded.
        if (st.bActive && st.nAlive < CProbeState::kMaxAlive)
        {
            st.apAlive[st.nAlive++] = p;
            st.nMostAlive = std::max(st.nMostAlive, st.nAlive);
        }
    }
    return p;
}

void ProbedDelete(void* p) noexcept
{
    if (!p)
        return;
    CProbeState& st = State();
    if (st.bActive.load(std::memory_order_relaxed))
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        for (int i = 0; i < st.nAlive; ++i)
        {
            if (st.apAlive[i] == p)
            {
                // The last entry fills the hole, so order is not kept: alive [A, B, C] minus A
                // gives [C, B].
                st.apAlive[i] = st.apAlive[--st.nAlive];
                break;
            }
        }
    }
    // Every block comes from ProbedNew's malloc, so free matches it whether or not it was watched.
    std::free(p);
}
} // namespace

void* operator new(std::size_t nSize)
{
    return ProbedNew(nSize);
}
void* operator new[](std::size_t nSize)
{
    return ProbedNew(nSize);
}
// The forms that do not throw go through the same blocks, so that every delete meets a
// block of its own new.
void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept
{
    try
    {
        return ProbedNew(nSize);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept
{
    try
    {
        return ProbedNew(nSize);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    ProbedDelete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    ProbedDelete(p);
}
void operator delete(void* p) noexcept
{
    ProbedDelete(p);
}
void operator delete[](void* p) noexcept
{
    ProbedDelete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    ProbedDelete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    ProbedDelete(p);
}

// Zeroing nAlive forgets blocks from an earlier probe; their deletes then find no entry.
CAllocationProbe::CAllocationProbe(std::size_t nMinBytes, int nFailAt)
{
    CProbeState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.bActive = true;
    st.nMinBytes = nMinBytes;
    st.nFailAt = nFailAt;
    st.nRequests = 0;
    st.nMostAlive = 0;
    st.nAlive = 0;
}

CAllocationProbe::~CAllocationProbe()
{
    CProbeState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    // From here on, new and delete pass the relaxed check without locking.
    st.bActive = false;
    st.nAlive = 0;
}

int CAllocationProbe::Requests() const
{
    CProbeState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.nRequests;
}

int CAllocationProbe::MostAlive() const
{
    CProbeState& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    return st.nMostAlive;
}
