// Ordering the two sample sets of an older file (DropZeroTimeUnits) for
// 1,000 to 128,000 rows of times that repeat. The time should grow as
// n log n: 30,000 rows in a few milliseconds, not seconds.
#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/files/OldRows.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

std::unique_ptr<TPIn_Data> makeSet(int rows)
{
    std::mt19937 random(7);
    auto set = std::make_unique<TPIn_Data>();
    for (int i = 0; i < rows; ++i) {
        // Rows of an older file come nearly in time order, a second at a time.
        const int time = i / 4 + std::uniform_int_distribution<int>(0, 3)(random);
        set->mUnits.push_back(std::make_unique<TPIn_Unit>(time, i * 5));
    }
    return set;
}

void orderSet(benchmark::State& state, int kind)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<TPIn_Data> set = makeSet(rows);
        state.ResumeTiming();
        DropZeroTimeUnits(*set, kind);
        benchmark::DoNotOptimize(set->mUnits.data());
    }
    state.SetComplexityN(rows);
}

} // namespace

BENCHMARK_CAPTURE(orderSet, pressIn, 0)
    ->RangeMultiplier(4)
    ->Range(1000, 128000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(orderSet, extraction, 1)
    ->RangeMultiplier(4)
    ->Range(1000, 128000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

BENCHMARK_MAIN();
