// One live frame as the program spends it: the graph window's work per frame
// (decoding, the new sample with the live statistics, the temporary log
// line, the incremental data and PPT lines, the two status lists, the depth
// labels, the redraw request), the main window's part (the screen the
// machine's selector asks for, the status panel's captions and values) and
// the redraw the frame scheduled, with the paint of the window it causes:
// the posted events are processed after every frame, as the event loop
// does between two frames. The graph window (1920 x 1080, default lines) is
// shown on the offscreen platform. Frames come from the machine simulator's
// generated pile. Measured on a pile of 100 samples and on one of 30,000
// samples, the next frames extending it.
// Goals: at most 2 ms per frame for both piles, the 30,000-sample pile at
// most 1.2 times the 100-sample pile.
//
// The temporary log is flushed to the disk once a second. liveFrame keeps
// the log's clock still, so it measures the frames without a flush;
// liveFrameFlushed moves it on 100 ms per frame, the machine's ten frames a
// second, so that every tenth frame flushes the log as in the field, and its
// time beside liveFrame's is the cost of the flush per frame. The log lies
// in the temporary folder (TMPDIR): put it on the kind of disk the program
// writes to, since on a folder in memory a flush costs nothing.
#include "MachineSim.h"
#include "core/app/ScreenSelector.h"
#include "core/data/PInData.h"
#include "core/graph/DataLines.h"
#include "core/platform/RepeatingTimer.h"
#include "support/GraphWindowSetup.h"
#include "support/UserFolder.h"
#include "ui/app/KsWinStatus.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/DialogProvider.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace talvero;

namespace {

constexpr int kFramesMeasured = 2000;
// The machine sends ten frames a second.
constexpr std::int64_t kFramePeriodMs = 100;

// Frames of one long pile: about 60 per metre.
const std::vector<std::vector<std::uint8_t>>& frames()
{
    static const std::vector<std::vector<std::uint8_t>> all = [] {
        std::vector<std::vector<std::uint8_t>> f;
        for (const LiveSample& s : generatedPile(600'000))
            f.push_back(MachineSim::liveFrame(s));
        return f;
    }();
    return all;
}

// A graph window with the default lines and status lists, begun for live
// data and fed the first frames of the pile.
class Window {
public:
    // flushed: the log's clock moves on by the machine's frame period with
    // every frame, else it stands still.
    Window(int samples, bool flushed) : mFlushed(flushed)
    {
        for (int i = 0; i < kNowStsCount; ++i)
            mNow.emplace_back(QString(), QString(), -1);
        for (int i = 0; i < kSetStsCount; ++i)
            mSet.emplace_back(QString(), QString(), -1);
        mMain.resize(1920, 1080);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetLanguage(10000);
        mGraph->mpLogClock = &mClock;
        mStatusHolder.resize(1920, 1080);
        mStatus = new TKsWin_Status(&mStatusHolder, &mSet, &mNow, &mSetup);
        mStatus->resize(1920, 1080);
        mStatus->mfSetLanguage(10000);
        graph_window_setup::layOut(*mGraph, 1920, 1080);
        mGraph->mimGraph->installEventFilter(&mPaints);
        QApplication::processEvents();
        int flag = 0; // a new record: nothing to ask
        mGraph->mfBeginLog(flag);
        // The pile so far is taken in one turn, as a burst of frames.
        while (mNext < samples)
            static_cast<void>(take());
        mStatus->mfSelectItems();
        mStatus->mfUpdateValues();
        QApplication::processEvents();
    }

    int next()
    {
        const int taken = take();
        // The main window's part of the frame.
        if (mGraph->mpPileData)
            static_cast<void>(selectorScreen(*mGraph->mpPileData, false));
        mStatus->mfSelectItems();
        mStatus->mfUpdateValues();
        // The turn of the event loop after the frame: the redraw and its paint.
        QApplication::processEvents();
        return taken;
    }

    // The graph window's work of one frame.
    int take()
    {
        if (mFlushed)
            mClock.advance(kFramePeriodMs);
        const std::vector<std::uint8_t>& f = frames()[static_cast<std::size_t>(mNext++)];
        return mGraph->mfRecvPressInData(f.data(), static_cast<int>(f.size()));
    }

    int count() const { return mGraph->mpPileData->GetCount(); }
    int paints() const { return mPaints.count; }
    int redraws() const { return mGraph->RedrawCount(); }
    int rowRedraws() const { return mGraph->LiveRowsRedrawCount(); }

private:
    // Counts the paints of the graph image.
    struct PaintCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    };

    ScopedUserFolder mUser;
    ManualClock mClock;
    bool mFlushed;
    DialogProvider mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 3;
    std::unique_ptr<TKsWin_Graph> mGraph;
    QWidget mStatusHolder;
    TKsWin_Status* mStatus = nullptr;
    PaintCounter mPaints;
    int mNext = 0;
};

void runFrames(benchmark::State& state, bool flushed)
{
    Window window(static_cast<int>(state.range(0)), flushed);
    const int paintsBefore = window.paints();
    const int redrawsBefore = window.redraws();
    const int rowsBefore = window.rowRedraws();
    for (auto _ : state) {
        if (window.next() != 1)
            state.SkipWithError("a frame was not taken");
    }
    state.counters["samples"] = static_cast<double>(window.count());
    state.counters["paints"] = static_cast<double>(window.paints() - paintsBefore);
    state.counters["redraws"] = static_cast<double>(window.redraws() - redrawsBefore);
    // Of those, the redraws of the rows a frame changed alone.
    state.counters["rowsOnly"] = static_cast<double>(window.rowRedraws() - rowsBefore);
}

void liveFrame(benchmark::State& state)
{
    runFrames(state, false);
}

void liveFrameFlushed(benchmark::State& state)
{
    runFrames(state, true);
}

BENCHMARK(liveFrame)
    ->Arg(100)
    ->Arg(30000)
    ->Iterations(kFramesMeasured)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(liveFrameFlushed)
    ->Arg(100)
    ->Arg(30000)
    ->Iterations(kFramesMeasured)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mSeconds[name] = run.GetAdjustedRealTime() / 1e6;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto small = mSeconds.find("liveFrame/100");
        const auto large = mSeconds.find("liveFrame/30000");
        if (small == mSeconds.end() || large == mSeconds.end())
            return;
        std::printf("per frame: %.1f us on a 100-sample pile, %.1f us on a 30,000-sample pile (goal: at most "
                    "2000 each), ratio %.2f (goal: at most 1.2)\n",
                    small->second * 1e6, large->second * 1e6, large->second / small->second);
        const auto smallFlushed = mSeconds.find("liveFrameFlushed/100");
        const auto largeFlushed = mSeconds.find("liveFrameFlushed/30000");
        if (smallFlushed == mSeconds.end() || largeFlushed == mSeconds.end())
            return;
        std::printf(
            "with the log flushed once a second at ten frames a second: %.1f us and %.1f us per frame, "
            "the flush costing %.1f us and %.1f us per frame\n",
            smallFlushed->second * 1e6, largeFlushed->second * 1e6,
            (smallFlushed->second - small->second) * 1e6, (largeFlushed->second - large->second) * 1e6);
    }

private:
    std::map<std::string, double> mSeconds;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
