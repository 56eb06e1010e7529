// The estimated-ground-condition window's full drawing (axis steps, depth
// window, grids, numbers, titles, units, lines, soil-class bands and the red
// estimate polyline, onto the window's image) at 1920 x 1080 for a 40 m pile
// the graph window's estimation pass filled, in each display mode, against a
// bare QPainter::drawPolyline of the points that drawing maps, in the same
// run. Goals: under 16 ms per drawing (the window draws once per live frame)
// and within twice the bare polylines.
#include "core/graph/DataLines.h"
#include "core/graph/DrawGeometry.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/ppt/PptPasses.h"
#include "core/soil/FigureList.h"
#include "support/EstimationPile.h"
#include "support/UserFolder.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/soil/KsWinPPTAnal.h"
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

// The window and the baseline image both use this size.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// This depth in cm is used for the pile, for the tubular pile settings and for YEn_PA, so the
// depth axis ends at the pile's end.
constexpr int kPileDepth = 4000; // 40 m

// One polyline per mapped line, drawn with the given colour.
struct Polyline {
    QColor colour;
    std::vector<QPoint> points;
};

// The estimation window inside a main window of full HD beside a graph
// window holding the pile, in one display mode.
class Window {
public:
    // mode counts the mfNextDisplayMode steps taken from the window's initial mode: 0 keeps it,
    // and 2 steps twice. The lines are added and built, the estimation pass fills the PPT surface,
    // and only then is the window made and drawn.
    explicit Window(int mode)
    {
        mMain.resize(kWidth, kHeight);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        // The load's result is ignored.
        static_cast<void>(LoadFigureList(mSoil, figureListFileName(10000)));
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        estimation_pile::setTubularPile(mSetup, kPileDepth);
        mSetup.YEn_PA = kPileDepth;
        mGraph->mpPileData = estimation_pile::makePile(kPileDepth);
        // Only lines with item ids below 600 are built from the pile here.
        for (const auto& line : mGraph->mpGraph->mLines) {
            if (line->ItemId() < 600)
                line->Build(*mGraph->mpPileData);
        }
        // The pass receives the main surface after its lines are built, plus the PPT surface and
        // values that the window and drawnPoints read.
        runFullPptPass(PptPassCause::FileOpened, *mGraph->mpPileData, mSetup, mSoil, *mGraph->mpGraph,
                       *mGraph->mpPPTGraph, mGraph->mvPPTValues);
        mWindow = std::make_unique<TKsWin_PPTAnalyze>(&mMain, mGraph->mpPPTGraph.get(), &mSoil, &mSetup,
                                                      mGraph.get(), mDialogs);
        mWindow->mfSetLanguage(10000);
        mWindow->setGeometry(0, 0, kWidth, kHeight);
        for (int i = 0; i < mode; ++i)
            mWindow->mfNextDisplayMode();
        // This first drawing sets the rectangles and depth window that drawnPoints reads.
        mWindow->mfDraw();
    }

    TKsWin_PPTAnalyze& window() { return *mWindow; }

    // The device points of what the drawing maps in this mode: the data
    // lines of the first three columns (one point per band in the
    // soil-class column) and the estimate polyline of the fourth.
    std::vector<Polyline> drawnPoints()
    {
        // The column rectangles and the depth range come from the window as last drawn, so the
        // points land where the drawing puts them.
        const PptGraphRects r = mWindow->mfGraphRects();
        const int d = mWindow->DepthStart;
        const int e = mWindow->DepthEnd;
        const TDraw_Graph& surface = *mGraph->mpPPTGraph;
        std::vector<Polyline> out;
        // Every point of the line is mapped, none skipped or merged. Values are scaled by the unit
        // factor against the setup range scaled by the range multiplier.
        auto line = [&](PptRect column, int index, int from, int to) {
            const TDraw_Line& l = *surface.mLines[static_cast<std::size_t>(index)];
            const EdgeRect& c = r[column];
            const long double m = l.Def().mRangeMultiplier;
            const ValueMap across(from * m, to * m, c.left, c.right - c.left);
            const ValueMap down(d, e, c.top, c.bottom - c.top);
            const double factor = l.Def().mUnit != nullptr ? l.Def().mUnit->GetFactor() : 1.0;
            Polyline p{colourOf(l.Def().mColour), {}};
            for (const TLineData& point : l.mPoints)
                p.points.emplace_back(across.pixel(point.mValue * factor), down.pixel(point.mDepth));
            out.push_back(std::move(p));
        };
        // The estimate comes from the units of one soil block. Both the value range and the depth
        // window are scaled by 100 before mapping the units' values and depths.
        auto nList = [&](int block) {
            const EdgeRect& c = r[kColumn4];
            const ValueMap across(mSetup.XSt_Sp * 100.0L, mSetup.XEn_Sp * 100.0L, c.left, c.right - c.left);
            const ValueMap down(d * 100.0L, e * 100.0L, c.top, c.bottom - c.top);
            Polyline p{Qt::red, {}};
            for (const TPIn_HGUnit& u : mSoil.blocks[static_cast<std::size_t>(block)].second)
                p.points.emplace_back(across.pixel(u.value), down.pixel(u.depth));
            out.push_back(std::move(p));
        };
        // Column 1 always shows the force line; the mode chooses columns 2 to 4.
        line(kColumn1, kPptForceLine, mSetup.XSt_Pr, mSetup.XEn_Pr);
        switch (mWindow->DisplayMode) {
        case kPptStandard: {
            line(kColumn2, kPptTimeLine, mSetup.XSt_PT, mSetup.XEn_PT);
            const EdgeRect& c = r[kColumn3];
            const ValueMap down(d, e, c.top, c.bottom - c.top);
            // The soil-class column becomes one vertical polyline at the column's centre, with one
            // point per band depth.
            Polyline bands{Qt::black, {}};
            for (const TLineData& point : surface.mLines[kPptSoilIndexLine]->mPoints)
                bands.points.emplace_back((c.left + c.right) / 2, down.pixel(point.mDepth));
            out.push_back(std::move(bands));
            nList(kStandardNBlock);
            break;
        }
        case kPptBrisant:
            line(kColumn2, kPptAugerTorqueLine, mSetup.XSt_Tr, mSetup.XEn_Tr);
            line(kColumn3, kPptBrisantTimeLine, mSetup.XSt_PT, mSetup.XEn_PT);
            nList(kBrisantNBlock);
            break;
        // This covers the third mode and any other value of DisplayMode.
        default:
            line(kColumn2, kPptChuckTorqueLine, mSetup.XSt_Tr, mSetup.XEn_Tr);
            line(kColumn3, kPptVantorTimeLine, mSetup.XSt_PT, mSetup.XEn_PT);
            nList(kVantorNBlock);
            break;
        }
        return out;
    }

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
    std::unique_ptr<TKsWin_PPTAnalyze> mWindow;
};

// Only mfDraw is timed; the window and its estimation pass are built before the loop.
void fullDraw(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    for (auto _ : state)
        window.window().mfDraw();
}

void barePolyline(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    const std::vector<Polyline> lines = window.drawnPoints();
    std::size_t points = 0;
    for (const Polyline& line : lines)
        points += line.points.size();
    // The image takes the window's bitmap size, so the baseline draws the same area.
    QImage image(window.window().mimAnal->bitmap().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        for (const Polyline& line : lines) {
            // Every baseline line uses a pen 2 px wide.
            painter.setPen(makePen(line.colour, 2));
            painter.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
        }
    }
    state.counters["points"] = static_cast<double>(points);
}

// The arguments 0, 1 and 2 produce the names fullDraw/0 .. fullDraw/2 that Finalize looks up.
BENCHMARK(fullDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(barePolyline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Console output, then per display mode the drawing beside its baseline.
class ModeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Each run's mean seconds per iteration is stored under its full benchmark name.
        for (const Run& run : runs)
            if (run.iterations > 0)
                mSeconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const char* const names[] = {"Standard", "Brisant", "Vantor"};
        for (int mode = 0; mode < 3; ++mode) {
            const auto draw = mSeconds.find("fullDraw/" + std::to_string(mode));
            const auto bare = mSeconds.find("barePolyline/" + std::to_string(mode));
            // A mode is skipped when either of its runs is missing, or when the bare time is not
            // positive, which would break the ratio.
            if (draw == mSeconds.end() || bare == mSeconds.end() || bare->second <= 0)
                continue;
            std::printf(
                "%s: full drawing %.2f ms (goal: under 16), bare polylines %.2f ms, ratio %.2f (goal: at "
                "most 2)\n",
                names[mode], draw->second * 1e3, bare->second * 1e3, draw->second / bare->second);
        }
    }

private:
    std::map<std::string, double> mSeconds;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Font substitutions are registered before any window is created or drawn.
    registerFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    ModeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
