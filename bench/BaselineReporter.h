// Console output of a benchmark program plus one closing line that sets the
// time the user waits for beside its baseline, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace talvero {

class BaselineReporter : public benchmark::ConsoleReporter {
public:
    // summary gets the mean seconds per iteration of the measured and of
    // the baseline benchmark, named as registered; it is not called when
    // either did not run.
    BaselineReporter(std::string measured, std::string baseline,
                     std::function<void(double measured, double baseline)> summary)
        : mMeasured(std::move(measured)), mBaseline(std::move(baseline)), mSummary(std::move(summary))
    {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                mSeconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto measured = mSeconds.find(mMeasured);
        const auto baseline = mSeconds.find(mBaseline);
        if (measured != mSeconds.end() && baseline != mSeconds.end() && baseline->second > 0)
            mSummary(measured->second, baseline->second);
    }

private:
    std::string mMeasured;
    std::string mBaseline;
    std::function<void(double, double)> mSummary;
    std::map<std::string, double> mSeconds;
};

} // namespace talvero
