// A byte ring between a pump thread and the communication thread, one per
// direction of a link. Every operation takes the ring's lock, so its writer
// and its reader may run on different threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class TRingBuf {
public:
    // Holds at most size - 1 bytes (a size below 2 counts as 2).
    explicit TRingBuf(int size);
    TRingBuf(const TRingBuf&) = delete;
    TRingBuf& operator=(const TRingBuf&) = delete;

    // Stores one byte: 0, or -1 when the ring is full. After every Put, stored
    // or not, the data event runs when 16 or more bytes are buffered.
    [[nodiscard]] int Put(std::uint8_t byte);
    // Takes one byte: 0, or -1 when the ring is empty.
    [[nodiscard]] int Get(std::uint8_t& byte);
    int Count() const;
    // Room left: Size() - 1 - Count().
    int Free() const;
    int Size() const { return mSize; }
    // Puts the bytes in order, stopping at the first that does not fit;
    // returns how many were stored.
    int Write(const std::uint8_t* data, int n);
    // Copies min(Count(), n) bytes from the read position without taking them.
    int Peek(std::uint8_t* buffer, int n) const;
    // Takes min(Count(), n) bytes.
    void Skip(int n);

    // Waits until a byte is buffered, EndWaits was called, or the time is up;
    // returns Count().
    int WaitForData(std::chrono::milliseconds timeout);
    // The writer is gone: every wait returns at once from now on.
    void EndWaits();

    // Called as event(ring) on the writer's thread, outside the lock; an
    // exception it throws is swallowed.
    std::function<void(TRingBuf&)> OnData;

private:
    int CountLocked() const;
    void FireData();

    const int mSize;
    std::vector<std::uint8_t> mBuffer;
    int mRead = 0;
    int mWrite = 0;
    bool mWaitsEnded = false;
    mutable std::mutex mLock;
    std::condition_variable mArrived;
};
