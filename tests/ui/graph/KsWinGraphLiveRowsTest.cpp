// The rows a live frame redraws: after any run of frames, with scrolls,
// resizes and settings changes between them, the graph image is the image a
// whole redraw makes of the same record, pixel for pixel.
#include "MachineSim.h"
#include "core/data/PInData.h"
#include "core/graph/DataLines.h"
#include "core/graph/TickSteps.h"
#include "support/GraphWindowSetup.h"
#include "support/UserFolder.h"
#include "ui/graph/GraphImage.h"
#include "ui/graph/KsWinGraph.h"
#include "ui/widgets/DialogProvider.h"

#include <QApplication>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

using namespace talvero;

namespace {

// The pixels in which two images differ; -1 for images of other sizes.
int differingPixels(const QImage& a, const QImage& b)
{
    // Images of different sizes give -1, so the test's check against 0 fails instead of reading
    // past the smaller image.
    if (a.size() != b.size())
        return -1;
    // Converting both images to RGB32 lets each pixel be compared as one QRgb word, whatever
    // format the bitmap holds.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            count += p[col] != q[col] ? 1 : 0;
    }
    return count;
}

// What happens between two runs of frames.
using Step = std::function<void(TKsWin_Graph&, TNVOXSetup&)>;

// Each case fixes the pen width, smoothing, depth window and auto range or scroll before the
// window is built, and may add a step between runs of frames.
struct LiveRowsCase {
    std::string name;
    int lineWidth = 0; // width code of the lines' pen
    bool average = false;
    int depthEnd = 1000; // depth window 0 .. depthEnd cm
    bool autoRange = false;
    bool autoScroll = false;
    Step between; // after the first run of frames; none: nothing
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const LiveRowsCase& c, std::ostream* out)
{
    *out << c.name;
}

class GraphLiveRows : public ::testing::TestWithParam<LiveRowsCase> {
protected:
    // The setup is filled in before the window is made, because the window is given a pointer to
    // it; the tick steps are recomputed after the ranges are set.
    GraphLiveRows()
    {
        const LiveRowsCase& c = GetParam();
        for (int i = 0; i < kNowStsCount; ++i)
            mNow.emplace_back(QString(), QString(), -1);
        for (int i = 0; i < kSetStsCount; ++i)
            mSet.emplace_back(QString(), QString(), -1);
        mSetup.XSt_It = 0;
        mSetup.XEn_It = 1000;
        mSetup.YSt = 0;
        mSetup.YEn = c.depthEnd;
        mSetup.LineWidth = c.lineWidth;
        mSetup.Average = c.average;
        mSetup.SampNum = 7;
        mSetup.AutoRng = c.autoRange;
        mSetup.AutoScr = c.autoScroll;
        updateTickSteps(mSetup);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        addMainLines(*mGraph->mpGraph, mSetup);
        addPptLines(*mGraph->mpPPTGraph, mSetup);
        mGraph->mfSetLanguage(10000);
        graph_window_setup::layOut(*mGraph, 1200, 800);
        int flag = 0;
        mGraph->mfBeginLog(flag);
        // Finishes the layout and first drawing before any frame arrives.
        QApplication::processEvents();
    }

    TKsWin_Graph& g() { return *mGraph; }

    // Frames first .. last - 1 of the pile, each followed by the turn of
    // the event loop that draws what it changed.
    void feed(int first, int last)
    {
        // Ranges past the end of the pile feed only the frames it has.
        for (int i = first; i < last && i < static_cast<int>(mPile.size()); ++i) {
            const std::vector<std::uint8_t> f = MachineSim::liveFrame(mPile[static_cast<std::size_t>(i)]);
            // A return of 1 means the frame was read; a failed ASSERT here leaves only feed, not
            // the test.
            ASSERT_EQ(g().mfRecvPressInData(f.data(), static_cast<int>(f.size())), 1);
            // Turning the loop after each frame makes each frame's rows draw on their own rather
            // than merged into one redraw.
            QApplication::processEvents();
        }
    }

    // The image as the frames left it beside a whole redraw onto a bitmap
    // that holds nothing of it.
    void expectSameAsWholeRedraw(const char* when)
    {
        // copy() keeps the frames' pixels, because the bitmap is overwritten next.
        const QImage drawn = g().mimGraph->bitmap().copy();
        // Magenta makes any pixel the whole redraw fails to paint differ from the drawn image,
        // unless that pixel was magenta there too.
        g().mimGraph->bitmap().fill(Qt::magenta);
        g().mfRedraw();
        EXPECT_EQ(differingPixels(drawn, g().mimGraph->bitmap()), 0) << when;
    }

    ScopedUserFolder mUser;
    DialogProvider mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 3;
    std::unique_ptr<TKsWin_Graph> mGraph;
    // About 60 samples a metre: 12 m.
    Pile mPile = generatedPile(12'000);
};

TEST_P(GraphLiveRows, FramesDrawWhatAWholeRedrawDraws)
{
    const LiveRowsCase& c = GetParam();
    // Read before any frame, so the last check shows the frames went through the live-rows path.
    const int rowsBefore = g().LiveRowsRedrawCount();
    feed(0, 300);
    expectSameAsWholeRedraw("after the first frames");
    // An empty std::function tests false, so cases without a step skip this block.
    if (c.between) {
        c.between(g(), mSetup);
        // Twenty frames right after the change show whether the first live rows respect it.
        feed(300, 320);
        expectSameAsWholeRedraw("just after the change");
    }
    // This starts at 320 whatever the case, so cases with no step never send frames 300 to 319.
    feed(320, 700);
    expectSameAsWholeRedraw("after the pile went on");
    EXPECT_GT(g().LiveRowsRedrawCount(), rowsBefore) << "frames redraw their rows alone";
}

const Step kScrollToTheEnd = [](TKsWin_Graph& g, TNVOXSetup&) {
    g.msbGraph->setValue(g.msbGraph->maximum());
};
const Step kScrollBack = [](TKsWin_Graph& g, TNVOXSetup&) {
    // The scroll bar goes to its end first and the loop turns, so the step back is a real move
    // away from the end.
    g.msbGraph->setValue(g.msbGraph->maximum());
    QApplication::processEvents();
    g.msbGraph->setValue(g.msbGraph->minimum() + 100);
};
const Step kResize = [](TKsWin_Graph& g, TNVOXSetup&) { graph_window_setup::layOut(g, 1000, 640); };
// Only the setup changes and no redraw is asked for, so the next frames meet a pen width the image
// was not drawn with.
const Step kWiderPenUnasked = [](TKsWin_Graph&, TNVOXSetup& s) { s.LineWidth = 20; };
const Step kNarrowerRange = [](TKsWin_Graph& g, TNVOXSetup& s) {
    // The range narrows from 0 to 1000 down to 0 to 400; the tick steps follow it before the whole
    // redraw.
    s.XEn_It = 400;
    updateTickSteps(s);
    g.mfRedraw();
};
const Step kSmoothing = [](TKsWin_Graph& g, TNVOXSetup& s) {
    // Flips smoothing and only schedules a redraw, so frames can arrive before it happens.
    s.Average = !s.Average;
    g.mfScheduleRedraw();
};

// Test names come from each case's name, so every name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphLiveRows,
    ::testing::Values(LiveRowsCase{"ThinPen", 5, false, 1500, false, false, {}},
                      LiveRowsCase{"DefaultPen", 0, false, 1500, false, false, {}},
                      LiveRowsCase{"WidePenSmoothed", 30, true, 1500, false, false, {}},
                      LiveRowsCase{"GrowingRange", 10, true, 500, true, false, {}},
                      LiveRowsCase{"FollowingScroll", 10, false, 500, false, true, {}},
                      LiveRowsCase{"ScrolledToTheEnd", 10, true, 500, false, false, kScrollToTheEnd},
                      LiveRowsCase{"ScrolledBack", 10, false, 500, false, false, kScrollBack},
                      LiveRowsCase{"Resized", 20, true, 1500, false, false, kResize},
                      LiveRowsCase{"PenChangedWithoutRedraw", 10, false, 1500, false, false,
                                   kWiderPenUnasked},
                      LiveRowsCase{"RangeChanged", 10, false, 1500, false, false, kNarrowerRange},
                      LiveRowsCase{"SmoothingChanged", 10, false, 1500, false, false, kSmoothing}),
    [](const ::testing::TestParamInfo<LiveRowsCase>& info) { return info.param.name; });

} // namespace
