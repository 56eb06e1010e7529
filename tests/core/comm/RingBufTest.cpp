// The byte ring between a pump and the communication thread.
#include "core/comm/RingBuf.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

TEST(RingBuf, HoldsOneByteLessThanItsSize)
{
    TRingBuf ring(4);
    EXPECT_EQ(ring.Put(1), 0);
    EXPECT_EQ(ring.Put(2), 0);
    EXPECT_EQ(ring.Put(3), 0);
    EXPECT_EQ(ring.Put(4), -1);
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring.Free(), 0);

    std::uint8_t peeked[10] = {};
    TRingBuf four(8);
    const std::uint8_t bytes[] = {9, 8, 7, 6};
    EXPECT_EQ(four.Write(bytes, 4), 4);
    EXPECT_EQ(four.Peek(peeked, 10), 4);
    EXPECT_EQ(four.Count(), 4);
    EXPECT_EQ(peeked[3], 6);

    // Sizes that leave no room at all still make a working ring.
    TRingBuf tiny(0);
    EXPECT_EQ(tiny.Put(5), 0);
    EXPECT_EQ(tiny.Put(6), -1);
}

TEST(RingBuf, KeepsOrderAcrossTheWrap)
{
    TRingBuf ring(5);
    std::uint8_t b = 0;
    EXPECT_EQ(ring.Get(b), -1);
    int next = 0;
    int expected = 0;
    for (int round = 0; round < 20; ++round) {
        const std::uint8_t chunk[] = {static_cast<std::uint8_t>(next), static_cast<std::uint8_t>(next + 1),
                                      static_cast<std::uint8_t>(next + 2)};
        ASSERT_EQ(ring.Write(chunk, 3), 3);
        next += 3;
        std::uint8_t first = 0;
        ASSERT_EQ(ring.Peek(&first, 1), 1);
        EXPECT_EQ(first, expected);
        ring.Skip(1);
        ++expected;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(ring.Get(b), 0);
            EXPECT_EQ(b, expected++);
        }
    }
    // Write stops at the first byte that does not fit.
    const std::uint8_t many[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ring.Write(many, 6), 4);
    ring.Skip(100);
    EXPECT_EQ(ring.Count(), 0);
}

TEST(RingBuf, DataEventFollowsEveryPutFromSixteenBytesOn)
{
    TRingBuf ring(20);
    std::vector<int> counts;
    ring.OnData = [&counts](TRingBuf& r) { counts.push_back(r.Count()); };
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(ring.Put(static_cast<std::uint8_t>(i)), 0);
    EXPECT_TRUE(counts.empty());
    const std::uint8_t more[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ring.Write(more, 6), 4);
    // Four stored puts and the one that found the ring full.
    EXPECT_EQ(counts, (std::vector<int>{16, 17, 18, 19, 19}));

    // A failing listener does not stop the writer.
    ring.Skip(19);
    ring.OnData = [](TRingBuf&) { throw std::runtime_error("listener failed"); };
    std::uint8_t sixteen[16] = {};
    EXPECT_EQ(ring.Write(sixteen, 16), 16);
}

TEST(RingBuf, WaitsForDataUntilTheWriterIsGone)
{
    TRingBuf ring(64);
    EXPECT_EQ(ring.WaitForData(5ms), 0);
    std::thread writer([&ring] {
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(ring.Put(42), 0);
    });
    EXPECT_EQ(ring.WaitForData(10s), 1);
    writer.join();
    ring.Skip(1);

    std::thread ender([&ring] {
        std::this_thread::sleep_for(20ms);
        ring.EndWaits();
    });
    EXPECT_EQ(ring.WaitForData(10s), 0);
    ender.join();
}

// One writer and one reader on different threads, as a pump and the
// communication thread use it: every byte arrives once and in order. Run
// under ThreadSanitizer as well as in the normal builds.
TEST(RingBuf, OneWriterAndOneReaderLoseNothing)
{
    constexpr int kTotal = 2'000'000;
    TRingBuf ring(10241);
    std::thread writer([&ring] {
        std::uint8_t chunk[97];
        int sent = 0;
        while (sent < kTotal) {
            const int n = std::min<int>(static_cast<int>(sizeof chunk), kTotal - sent);
            for (int i = 0; i < n; ++i)
                chunk[i] = static_cast<std::uint8_t>((sent + i) % 251);
            int stored = 0;
            while (stored < n)
                stored += ring.Write(chunk + stored, n - stored);
            sent += n;
        }
    });
    int received = 0;
    int wrong = 0;
    std::uint8_t buffer[1000];
    while (received < kTotal) {
        if (ring.WaitForData(1s) == 0)
            continue;
        const int n = ring.Peek(buffer, static_cast<int>(sizeof buffer));
        ring.Skip(n);
        for (int i = 0; i < n; ++i)
            wrong += buffer[i] != static_cast<std::uint8_t>((received + i) % 251);
        received += n;
    }
    writer.join();
    EXPECT_EQ(received, kTotal);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ring.Count(), 0);
}
