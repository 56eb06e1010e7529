/*
 * Keeps a fixed circular buffer with one slot always empty, so equal read and write positions mean
 * empty, and a write position one behind the read position means full. Writers wake WaitForData
 * through a condition variable; readers take bytes with Get, or with Peek followed by Skip.
 */
#include "core/comm/RingBuf.h"

#include <algorithm>

// The event threshold: the shortest reply frame.
static constexpr int kDataEventCount = 16;

// Below 2 the ring could hold nothing, since one slot stays empty.
TRingBuf::TRingBuf(int size) : mSize(std::max(size, 2)), mBuffer(static_cast<std::size_t>(mSize), 0) {}

int TRingBuf::CountLocked() const
{
    // Example: size 8, read 6, write 2 gives 2 + 8 - 6 = 4 bytes.
    return mWrite >= mRead ? mWrite - mRead : mWrite + mSize - mRead;
}

void TRingBuf::FireData()
{
    // Count takes the lock, so this is called only outside it; the mutex is not recursive.
    if (!OnData || Count() < kDataEventCount)
        return;
    try {
        OnData(*this);
    } catch (...) {
        // A failing listener must not break the pump that feeds the ring.
    }
}

int TRingBuf::Put(std::uint8_t byte)
{
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(mLock);
        const int next = (mWrite + 1) % mSize;
        if (next != mRead) {
            mBuffer[static_cast<std::size_t>(mWrite)] = byte;
            mWrite = next;
            result = 0;
        }
    }
    if (result == 0)
        mArrived.notify_all();
    // The event runs even when the byte was refused.
    FireData();
    return result;
}

int TRingBuf::Get(std::uint8_t& byte)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mRead == mWrite)
        return -1;
    byte = mBuffer[static_cast<std::size_t>(mRead)];
    mRead = (mRead + 1) % mSize;
    return 0;
}

int TRingBuf::Count() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return CountLocked();
}

int TRingBuf::Free() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mSize - 1 - CountLocked();
}

int TRingBuf::Write(const std::uint8_t* data, int n)
{
    if (n <= 0)
        return 0;
    if (OnData) {
        // The event follows every single byte, as with Put.
        int stored = 0;
        while (stored < n && Put(data[stored]) == 0)
            ++stored;
        return stored;
    }
    int stored = 0;
    {
        std::lock_guard<std::mutex> lock(mLock);
        stored = std::min(n, mSize - 1 - CountLocked());
        for (int i = 0; i < stored; ++i) {
            mBuffer[static_cast<std::size_t>(mWrite)] = data[i];
            mWrite = (mWrite + 1) % mSize;
        }
    }
    if (stored > 0)
        mArrived.notify_all();
    return stored;
}

int TRingBuf::Peek(std::uint8_t* buffer, int n) const
{
    std::lock_guard<std::mutex> lock(mLock);
    const int count = std::min(std::max(n, 0), CountLocked());
    int pos = mRead;
    for (int i = 0; i < count; ++i) {
        buffer[i] = mBuffer[static_cast<std::size_t>(pos)];
        pos = (pos + 1) % mSize;
    }
    return count;
}

void TRingBuf::Skip(int n)
{
    std::lock_guard<std::mutex> lock(mLock);
    const int count = std::min(std::max(n, 0), CountLocked());
    mRead = (mRead + count) % mSize;
}

int TRingBuf::WaitForData(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mLock);
    // The flag is checked along with the buffer state, so after EndWaits a wait returns at once,
    // and the count it returns may be 0.
    mArrived.wait_for(lock, timeout, [this] { return mWaitsEnded || mRead != mWrite; });
    return CountLocked();
}

void TRingBuf::EndWaits()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Set under the lock so that a waiter cannot check the predicate before it and then sleep
        // through the notify.
        mWaitsEnded = true;
    }
    mArrived.notify_all();
}
