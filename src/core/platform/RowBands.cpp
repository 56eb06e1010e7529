/*
 * Splits a row range into up to four bands, runs all but the first on the global thread pool and
 * the first, plus any band the pool refuses, on the caller, then waits on a latch for the rest.
 */
#include "core/platform/RowBands.h"

#include <QThreadPool>

#include <algorithm>
#include <latch>
#include <vector>

namespace {

// Below this many pixels a band is done sooner than a thread takes it up.
constexpr long long kPixelsPerBand = 256 * 1024;
constexpr int kMostBands = 4;

} // namespace

void talvero::forRowBands(int first, int last, long long pixelsPerRow,
                          const std::function<void(int, int)>& work)
{
    if (first > last)
        return;
    const long long rows = static_cast<long long>(last) - first + 1;
    // Example: rows 0..999 at 1024 pixels each give 1,024,000 / 262,144 = 3 bands of ceil(1000/3)
    // = 334 rows: 0-333 here, 334-667 and 668-999 elsewhere.
    const int bands = static_cast<int>(std::clamp<long long>(
        rows * std::max(pixelsPerRow, 1LL) / kPixelsPerBand, 1, std::min<long long>(kMostBands, rows)));
    if (bands == 1) {
        work(first, last);
        return;
    }
    const int rowsPerBand = static_cast<int>((rows + bands - 1) / bands);
    std::vector<std::pair<int, int>> later;
    for (long long top = first + rowsPerBand; top <= last; top += rowsPerBand)
        later.emplace_back(static_cast<int>(top),
                           static_cast<int>(std::min<long long>(top + rowsPerBand - 1, last)));

    // Counted by the bands actually made, which rounding up may leave fewer than bands minus one.
    std::latch done(static_cast<std::ptrdiff_t>(later.size()));
    std::vector<std::pair<int, int>> leftOver;
    for (const std::pair<int, int>& band : later) {
        const bool started = QThreadPool::globalInstance()->tryStart([&work, &done, band] {
            work(band.first, band.second);
            done.count_down();
        });
        if (!started)
            leftOver.push_back(band);
    }
    work(first, first + rowsPerBand - 1);
    for (const auto& [top, bottom] : leftOver) {
        work(top, bottom);
        done.count_down();
    }
    done.wait();
}
