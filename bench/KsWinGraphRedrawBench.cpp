// The graph window's full redraw (layout, plot backgrounds, grids, axis
// numbers, titles, the default item lines smoothed as the default settings
// ask, frames, composition onto the window's image) in a window of
// 1920 x 1080, for a generated 40 m pile in a depth window of 0 .. 40 m,
// against a bare QPainter::drawPolyline of the points the redraw draws (its
// lines reduced to the points that cover the same pixels), with the same pen
// on an image of the same size, in the same run; and the same redraw for a
// 100 m pile in that window, which should cost about the same: a redraw
// costs what it shows, not what the record holds.
// Goals: under 16 ms per redraw and at most 1.5 times the bare polylines.
#include "core/data/PInData.h"
#include "core/graph/DataLines.h"
#include "core/graph/DrawGeometry.h"
#include "core/graph/TickSteps.h"
#include "core/platform/Colour.h"
#include "support/GeneratedPile.h"
#include "support/GraphWindowSetup.h"
#include "support/UserFolder.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/DialogProvider.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace talvero;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kWindowEnd = 4000; // 0 .. 40 m

// A graph window laid out at full HD with the default settings and lines,
// showing a generated pile of the given depth.
class Window {
public:
    explicit Window(int depthCm)
    {
        mMain.resize(kWidth, kHeight);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        mGraph->mfSetLanguage(10000);
        graph_window_setup::layOut(*mGraph, kWidth, kHeight);
        // Ranges a site would set for these values; the lines and the rest of
        // the settings stay at their defaults.
        mSetup.XSt_It = 0;
        mSetup.XEn_It = 1000;
        mSetup.YSt = 0;
        mSetup.YEn = kWindowEnd;
        updateTickSteps(mSetup);
        mGraph->mpPileData = generated_pile::makePile(depthCm);
        for (const auto& line : mGraph->mpGraph->mLines) {
            if (line->ItemId() < 600)
                line->Build(*mGraph->mpPileData);
        }
        mGraph->mfRedraw();
    }

    TKsWin_Graph& graph() { return *mGraph; }

    // The device points of the lines the redraw draws, smoothed as it
    // smooths them and reduced as it reduces them (a point on the pixel
    // before adds nothing, a row keeps its first, leftmost, rightmost and
    // last point), one polyline per run of valid points. The whole pile lies
    // in the depth window, so no piece of a line is left out beyond it.
    struct Polyline {
        QColor colour;
        std::vector<QPoint> points;
    };
    std::vector<Polyline> drawnPoints()
    {
        const EdgeRect plot = mGraph->mfLayoutColumns().plot1;
        const int X1 = plot.left + 1;
        const int drawnWidth = std::max(penWidth(), 1);
        std::vector<Polyline> polylines;
        for (int id : TNVOXSetup::CommonItemsReversed(mSetup.SelI, mSetup.ChkI)) {
            const int k = TNVOXSetup::IndexOfLine(mSetup.LinesI, id);
            TDraw_Line line = *mGraph->mpGraph->mLines[static_cast<std::size_t>(k)];
            if (mSetup.Average && smoothsInItemGraph(id))
                line.Smooth(mSetup.SampNum);
            const long double multiplier = line.Def().mRangeMultiplier;
            const ValueMap across(mSetup.XSt_It * multiplier, mSetup.XEn_It * multiplier, X1,
                                  plot.right - X1);
            const ValueMap down(mGraph->miDepthStart, mGraph->miDepthEnd, plot.top, plot.bottom - plot.top);
            const double factor = line.Def().mUnit != nullptr ? line.Def().mUnit->GetFactor() : 1.0;
            const QColor colour = colourOf(line.Def().mColour);
            PolylineRun run;
            auto flush = [&] {
                if (run.points().size() >= 2)
                    polylines.push_back({colour, run.points()});
                run.clear();
            };
            for (const TLineData& p : line.mPoints) {
                if (p.mValid == 0) {
                    flush();
                    continue;
                }
                int x = across.pixel(p.mValue * factor);
                if (x == X1)
                    x = X1 + 1;
                else if (x == plot.right)
                    x = plot.right - drawnWidth;
                run.add({x, down.pixel(p.mDepth)});
            }
            flush();
        }
        return polylines;
    }

    // The device width of the lines' pen.
    int penWidth() const { return mGraph->mpGraph->PenWidth(mSetup.LineWidth); }

private:
    ScopedUserFolder mUser;
    DialogProvider mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
};

void redraw(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    for (auto _ : state)
        window.graph().mfRedraw();
    state.counters["width"] = window.graph().mpnGraph->width();
    state.counters["height"] = window.graph().mpnGraph->height();
}

void barePolyline(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    const std::vector<Window::Polyline> lines = window.drawnPoints();
    std::size_t points = 0;
    for (const Window::Polyline& line : lines)
        points += line.points.size();
    QImage image(window.graph().mpnGraph->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        for (const Window::Polyline& line : lines) {
            painter.setPen(makePen(line.colour, window.penWidth()));
            painter.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
        }
    }
    state.counters["points"] = static_cast<double>(points);
}

// Medians of a few runs: a machine shared with other work times single runs
// unevenly.
BENCHMARK(redraw)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(barePolyline)->Arg(4000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// Console output, then the ratios to the goals, from the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                mSeconds[name] = run.GetAdjustedRealTime() / 1e3;
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !mSeconds.contains(name))
                mSeconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto redraw40 = mSeconds.find("redraw/4000");
        const auto redraw100 = mSeconds.find("redraw/10000");
        const auto bare = mSeconds.find("barePolyline/4000");
        if (redraw40 == mSeconds.end() || redraw100 == mSeconds.end() || bare == mSeconds.end())
            return;
        std::printf(
            "redraw of a 40 m pile %.2f ms (goal: under 16), bare polylines of its drawn points %.2f ms, "
            "ratio %.2f (goal: at most 1.5)\n",
            redraw40->second * 1e3, bare->second * 1e3, redraw40->second / bare->second);
        std::printf(
            "redraw of a 100 m pile in the same window %.2f ms, %.2f times the 40 m pile (goal: about 1)\n",
            redraw100->second * 1e3, redraw100->second / redraw40->second);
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
