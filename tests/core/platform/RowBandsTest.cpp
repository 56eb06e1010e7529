#include "core/platform/RowBands.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using namespace talvero;

namespace {

// Every row the bands visited, with how often, and the bands themselves.
struct Visits {
    explicit Visits(int rows) : count(static_cast<std::size_t>(rows)) {}
    std::vector<std::atomic<int>> count;
    std::mutex mutex;
    std::vector<std::pair<int, int>> bands;
};

void expectEachRowOnce(int first, int last, long long pixelsPerRow, std::size_t mostBands)
{
    Visits visits(last + 1);
    forRowBands(first, last, pixelsPerRow, [&](int top, int bottom) {
        {
            const std::lock_guard lock(visits.mutex);
            visits.bands.emplace_back(top, bottom);
        }
        for (int y = top; y <= bottom; ++y)
            ++visits.count[static_cast<std::size_t>(y)];
    });
    for (int y = 0; y <= last; ++y)
        EXPECT_EQ(visits.count[static_cast<std::size_t>(y)], y >= first ? 1 : 0) << "row " << y;
    EXPECT_LE(visits.bands.size(), mostBands);
    for (const auto& [top, bottom] : visits.bands)
        EXPECT_LE(top, bottom);
}

} // namespace

TEST(RowBands, EveryRowIsDoneOnceWhateverTheSize)
{
    struct Case {
        int first, last;
        long long pixelsPerRow;
        std::size_t mostBands;
    };
    for (const Case& c : {
             Case{0, 0, 1920, 1},       // one row
             Case{5, 40, 100, 1},       // too little for a second band
             Case{0, 1079, 1920, 4},    // a whole picture
             Case{3, 5, 10'000'000, 3}, // no more bands than rows
             Case{100, 1000, 1906, 4},  // a band of rows in the middle
             Case{0, 1000, 0, 1},       // rows without pixels
         }) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " x " << c.pixelsPerRow);
        expectEachRowOnce(c.first, c.last, c.pixelsPerRow, c.mostBands);
    }
    bool called = false;
    forRowBands(10, 9, 1920, [&](int, int) { called = true; });
    EXPECT_FALSE(called) << "no rows, no work";
}

// With every thread of the pool busy, the bands run on the calling thread
// instead of waiting for one.
TEST(RowBands, ABusyPoolLeavesTheBandsToTheCaller)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    std::latch release(1);
    std::latch busy(1);
    ASSERT_TRUE(pool.tryStart([&] {
        busy.count_down();
        release.wait();
    }));
    busy.wait();

    std::vector<std::thread::id> workers;
    std::mutex mutex;
    Visits visits(1080);
    forRowBands(0, 1079, 1920, [&](int top, int bottom) {
        {
            const std::lock_guard lock(mutex);
            workers.push_back(std::this_thread::get_id());
        }
        for (int y = top; y <= bottom; ++y)
            ++visits.count[static_cast<std::size_t>(y)];
    });
    release.count_down();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);

    for (std::size_t y = 0; y < visits.count.size(); ++y)
        ASSERT_EQ(visits.count[y], 1) << y;
    ASSERT_EQ(workers.size(), 4u);
    for (const std::thread::id id : workers)
        EXPECT_EQ(id, std::this_thread::get_id());
}
