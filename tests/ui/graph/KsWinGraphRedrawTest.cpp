/*
 * Checks how the graph window lays out and redraws its image: the column and band rectangles at
 * several client sizes, where grid and data lines land in pixels, the alert blinking of the plot
 * backgrounds, the merging of scheduled redraws into one, the line and layer buttons, the clipping
 * of label columns, and a full rendering of a generated pile. GraphRedraw::make must run first,
 * since every other helper reads the window it stores in mGraph. GraphAlert adds a recording set
 * up against one reference pile, with both alert timers on a ManualClock so that advancing the
 * clock drives their ticks.
 */
#include "ui/graph/KsWinGraph.h"

#include "core/data/PInData.h"
#include "core/graph/DataLines.h"
#include "core/graph/GraphAxes.h"
#include "core/graph/GraphTexts.h"
#include "core/graph/TickSteps.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/RepeatingTimer.h"
#include "core/soil/FigureList.h"
#include "support/GeneratedPile.h"
#include "support/GraphWindowSetup.h"
#include "support/ScriptedDialogs.h"
#include "support/UserFolder.h"
#include "ui/graph/GraphImage.h"
#include "ui/widgets/FitLabel.h"
#include "ui/widgets/KsBtn.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

using namespace talvero;

namespace {

// A graph window laid out at a client size, its surface holding the
// settings record's item lines and then its comparison lines, as the main
// window fills it.
class GraphRedraw : public ::testing::Test {
protected:
    // Builds a fresh window on the fixture's shared setup, soil, status lists, link mode and
    // dialogs, then lays it out at the given client size. Assigning to mGraph destroys any earlier
    // window only after the new one exists.
    TKsWin_Graph& make(int width = 1920, int height = 1080, int language = 10000)
    {
        mMain.resize(width, height);
        mGraph = std::make_unique<TKsWin_Graph>(&mMain, &mMain, &mSetup, &mSoil, &mNow, &mSet, &mLinkMode,
                                                mDialogs);
        TKsWin_Graph& g = *mGraph;
        addMainLines(*g.mpGraph, mSetup);
        g.mfSetLanguage(language);
        // The returned sizes are kept so callers can compare the tool bar, line panel and line
        // caption against them.
        mSizes = graph_window_setup::layOut(g, width, height);
        return g;
    }

    // The current record of the window: a generated pile with its lines built.
    TPIn_Data& openPile(TKsWin_Graph& g, int depthCm)
    {
        g.mpPileData = generated_pile::makePile(depthCm);
        // Only lines with ids below 600 are built from the pile; the comparison lines from 600 up
        // stay empty unless filled by hand from a reference pile.
        for (const auto& line : g.mpGraph->mLines) {
            if (line->ItemId() < 600)
                line->Build(*g.mpPileData);
        }
        return *g.mpPileData;
    }

    const QImage& image(const TKsWin_Graph& g) const { return g.mimGraph->bitmap(); }

    ScopedUserFolder mUser;
    ScriptedDialogs mDialogs;
    QWidget mMain;
    TNVOXSetup mSetup;
    TPIn_Histogram mSoil;
    StatusList mNow;
    StatusList mSet;
    int mLinkMode = 0;
    std::unique_ptr<TKsWin_Graph> mGraph;
    graph_window_setup::Sizes mSizes;
};

// Saves the image where TALVERO_RENDER_DIR names, to be looked at.
void keep(const QImage& image, const char* name)
{
    // Without the variable, or with it empty, nothing is written, so renderings are kept only on
    // request.
    const QByteArray folder = qgetenv("TALVERO_RENDER_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

TEST_F(GraphRedraw, LaysTheImageOutForTheWindowSizes)
{
    struct Case {
        int width;
        int height;
        int language;
    };
    // The layout must hold at full HD, at a small client size and at 1280 x 800 with the other
    // language value.
    for (const Case& c : {Case{1920, 1080, 10000}, Case{861, 665, 10000}, Case{1280, 800, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TKsWin_Graph& g = make(c.width, c.height, c.language);
        // Only the full-HD case pins absolute sizes, because the others depend on fonts and
        // scaling.
        if (c.width == 1920) {
            EXPECT_EQ(mSizes.toolBar, 75);
            EXPECT_EQ(mSizes.linePanel, 198);
        }
        const int W = g.mpnGraph->width();
        const int H = g.mpnGraph->height();
        const int L = g.miCaptionHeight;
        const int lineCaption = captionFontHeight(g.mpLineBtns[0]->CaptionFont());
        ASSERT_GT(lineCaption, 0);
        EXPECT_LE(lineCaption, mSizes.lineCaption);
        const int w999 = depthAxisWidth(g.mimGraph->font(), L);
        // With L at 20 and a 16-pixel line caption, the plots start at 56; for H of 900 they end
        // at 883.
        const int top = 2 * L + lineCaption;
        const int bottom = H - lineCaption - 1;

        GraphColumns columns = g.mfLayoutColumns();
        // In the item layout the depth axis takes w999 pixels from the left, plot1 takes the rest,
        // and plot2 is marked unused.
        EXPECT_EQ(columns.depth1, (EdgeRect{0, top, w999, bottom}));
        EXPECT_EQ(columns.plot1, (EdgeRect{w999, top, W - 1, bottom}));
        EXPECT_EQ(columns.plot2, kUnusedColumn);
        const GraphBands bands = g.mfLayoutBands();
        EXPECT_EQ(bands.title, (EdgeRect{0, 0, W - 1, lineCaption}));
        EXPECT_EQ(bands.number, (EdgeRect{0, lineCaption + L, W - 1, top}));
        EXPECT_EQ(bands.bottom, (EdgeRect{0, H - lineCaption, W - 1, H}));

        // Both strip buttons are pressed before the layout is read, so the soil and nValue columns
        // appear at the right edge.
        g.mpBtnGram->SetDown(true);
        g.mpBtnNGrp->SetDown(true);
        g.mfSetGraphMode(kComparisonGraphMode);
        columns = g.mfLayoutColumns();
        // The right 261 pixels hold the 60-pixel soil strip and the 200-pixel N-value strip. With
        // W at 1600, E is 1339, so plot1 ends at 669 and plot2 begins at 669 + w999.
        const int E = W - 261;
        EXPECT_EQ(columns.plot1, (EdgeRect{w999, top, E / 2, bottom}));
        EXPECT_EQ(columns.plot2, (EdgeRect{E / 2 + w999, top, E, bottom}));
        EXPECT_EQ(columns.soil, (EdgeRect{E, top, W - 201, bottom}));
        EXPECT_EQ(columns.nValue, (EdgeRect{W - 201, top, W - 1, bottom}));

        // The image fills the panel and the scroll bar stands beside the plots.
        g.mfRedraw();
        EXPECT_EQ(image(g).size(), QSize(W, H));
        EXPECT_EQ(g.mimGraph->geometry(), QRect(0, 0, W, H));
        // The scroll bar sits just right of the panel, starts one pixel below the plots' top and
        // is as tall as the plots.
        EXPECT_EQ(g.msbGraph->geometry(),
                  QRect(g.mpnGraph->x() + W, g.mpnGraph->y() + top + 1, g.msbGraph->width(), bottom - top));
        // Destroying the window here means the next case's make starts from nothing.
        mGraph.reset();
    }
}

TEST_F(GraphRedraw, DrawsGridLinesAndDataLinesWhereTheyBelong)
{
    TKsWin_Graph& g = make();
    mSetup.SelI = {500};
    mSetup.ChkI = {500};
    g.mpPileData = std::make_unique<TPIn_Data>();
    // 35 kN (stored in 0.1 kN) on 0 .. 100 kN, down to 10 m.
    g.mpGraph->mLines[0]->mPoints = [] {
        // One point for each centimetre from 0 to 1000, every point at value 350.
        std::vector<TLineData> points;
        for (int d = 0; d <= 1000; ++d)
            points.push_back({1, d, 350});
        return points;
    }();
    g.mfRedraw();
    const GraphColumns columns = g.mfLayoutColumns();
    const EdgeRect& plot = columns.plot1;
    // Values map across the plot to the right of its one-pixel frame on a 0 to 100 scale, and
    // depths map down over 2000 cm. For example, depth 150 falls 7.5 % of the height below the
    // top.
    const int width = plot.right - (plot.left + 1);
    const int height = plot.bottom - plot.top;
    auto column = [&](double value) { return plot.left + 1 + static_cast<int>(value / 100 * width); };
    auto row = [&](int depth) { return plot.top + static_cast<int>(depth / 2000.0 * height); };
    auto gridColumn = [&](int value) {
        return plot.left + static_cast<int>(value / 100.0 * (plot.right - plot.left));
    };
    const QImage& shown = image(g);
    // 1.5 m lies between the 1 m and 2 m grid lines, so at this row only vertical grid lines and
    // data are drawn.
    const int probe = row(150); // between the metre lines
    EXPECT_EQ(shown.pixel(column(35), probe), colourOf(0x0000FF).rgb()) << "the press-in force line";
    EXPECT_EQ(shown.pixel(column(35), row(1450)), colourOf(g.mcPlot).rgb()) << "no data below 10 m";
    EXPECT_EQ(shown.pixel(gridColumn(10), probe), colourOf(g.mcGridMinor).rgb());
    EXPECT_EQ(shown.pixel(gridColumn(50), probe), colourOf(g.mcGridMajor).rgb());
    // Three pixels right of the 10 kN line, clear of the vertical grid, the horizontal metre lines
    // can be told apart: minor at 1 m, major at 5 m.
    EXPECT_EQ(shown.pixel(gridColumn(10) + 3, row(100)), colourOf(g.mcGridMinor).rgb()) << "the 1 m line";
    EXPECT_EQ(shown.pixel(gridColumn(10) + 3, row(500)), colourOf(g.mcGridMajor).rgb()) << "the 5 m line";
    EXPECT_EQ(shown.pixel(gridColumn(10) + 3, probe), colourOf(g.mcPlot).rgb());
    EXPECT_EQ(shown.pixel(plot.left, probe), colourOf(g.mcFrameOuter).rgb());

    // Hidden from the legend, the line is not drawn.
    mSetup.ChkI.clear();
    g.mfRedraw();
    EXPECT_EQ(image(g).pixel(column(35), probe), colourOf(g.mcPlot).rgb());
}

// The comparison layout while a pile is recorded against one reference pile
// with its alert line, the alert timers on a clock the test moves.
class GraphAlert : public GraphRedraw {
protected:
    TKsWin_Graph& makeRecording()
    {
        TKsWin_Graph& g = make();
        g.mfSetGraphMode(kComparisonGraphMode);
        g.mtmAlertP->useClock(&mClock);
        g.mtmAlertT->useClock(&mClock);
        // BaseA[0] enables the reference pile just appended, and BaseAL[0] is its alert setting.
        mSetup.BaseData.append(std::make_shared<TPIn_Data>());
        mSetup.BaseA[0] = true;
        mSetup.BaseAL[0].AL1 = 0;
        mSetup.SelC = {600};
        mSetup.ChkC = {600};
        line(602).mPoints = constantPoints(0, 3000, 500);
        g.mpPileData = std::make_unique<TPIn_Data>();
        g.mpPileData->AddUnit(0, 0);
        g.mbRecording = true;
        g.miBlinkP = g.miBlinkT = 99; // as a new live record leaves them
        setCurrentForce(600);
        return g;
    }
    TDraw_Line& line(int id)
    {
        // Comparison lines follow the item lines in mLines, so with 20 item lines and id 602 third
        // in LinesC, k is 22.
        const auto k = mSetup.LinesI.size() + TNVOXSetup::IndexOfLine(mSetup.LinesC, id);
        return *mGraph->mpGraph->mLines[static_cast<std::size_t>(k)];
    }
    static std::vector<TLineData> constantPoints(int from, int to, int value)
    {
        std::vector<TLineData> points;
        for (int d = from; d <= to; ++d)
            points.push_back({1, d, value});
        return points;
    }
    // The newest force of the pile being recorded, at 10 m.
    void setCurrentForce(int value)
    {
        TDraw_Line& force = line(500);
        force.mPoints = constantPoints(0, 1000, value);
        // The extents bracket the point depths 0 to 1000 by one on each side.
        force.mLowerExtent = -1;
        force.mUpperExtent = 1001;
    }
    // Plot backgrounds as shown: a pixel of each plot clear of lines and grid.
    QRgb forceBackground() const { return backgroundAt(mGraph->mfLayoutColumns().plot1); }
    QRgb torqueBackground() const { return backgroundAt(mGraph->mfLayoutColumns().plot2); }
    QRgb backgroundAt(const EdgeRect& plot) const
    {
        // 15/200 of the plot height is 1.5 m in the 20 m window. Four pixels in from the left edge
        // stays clear of the frame, and that depth is clear of the grid.
        const int y = plot.top + (plot.bottom - plot.top) * 15 / 200; // 1.5 m
        return image(*mGraph).pixel(plot.left + 4, y);
    }

    ManualClock mClock;
};

// Colours are compared as QRgb, so these values match image pixels directly.
const QRgb kPink = colourOf(kAlertColour).rgb();
const QRgb kWhite = colourOf(kPlainPlotColour).rgb();

TEST_F(GraphAlert, BackgroundBlinksEveryHalfSecondWhileTheForceExceedsTheAlertLine)
{
    TKsWin_Graph& g = makeRecording();
    g.mfRedraw();
    EXPECT_TRUE(g.mbAlertP);
    EXPECT_EQ(g.mcPlotP, kAlertColour);
    EXPECT_TRUE(g.mtmAlertP->isEnabled());
    EXPECT_FALSE(g.mtmAlertT->isEnabled());
    EXPECT_EQ(forceBackground(), kWhite) << "the colour shows from the next redraw on";
    // The first redraw only sets mcPlotP; the pink appears in the image on the redraw after it.
    g.mfRedraw(); // the next live frame
    EXPECT_EQ(forceBackground(), kPink);
    EXPECT_EQ(torqueBackground(), kWhite);

    std::vector<QRgb> shown;
    for (int tick = 0; tick < 4; ++tick) {
        // 499 ms must leave the colour unchanged, and the one more millisecond brings the 500 ms
        // tick that flips it.
        mClock.advance(499);
        EXPECT_EQ(forceBackground(), shown.empty() ? kPink : shown.back()) << "no tick before 500 ms";
        mClock.advance(1);
        shown.push_back(forceBackground());
    }
    EXPECT_EQ(shown, (std::vector{kWhite, kPink, kWhite, kPink}));
    EXPECT_EQ(torqueBackground(), kWhite);
}

TEST_F(GraphAlert, BlinkingEndsTenTicksAfterTheForceFallsBack)
{
    TKsWin_Graph& g = makeRecording();
    g.mfRedraw();
    ASSERT_TRUE(g.mbAlertP);
    // Exactly on the alert line is no alert.
    setCurrentForce(500);
    int redraws = g.RedrawCount();
    std::vector<QRgb> shown;
    for (int tick = 0; tick < 13; ++tick) {
        mClock.advance(500);
        shown.push_back(forceBackground());
    }
    EXPECT_EQ(g.RedrawCount() - redraws, 13) << "every tick redraws";
    EXPECT_FALSE(g.mbAlertP);
    const QRgb P = kPink, W = kWhite;
    // Ten ticks keep alternating, starting from white, and the last three stay white once mbAlertP
    // has been cleared.
    EXPECT_EQ(shown, (std::vector{W, P, W, P, W, P, W, P, W, P, W, W, W}));
    EXPECT_TRUE(g.mtmAlertP->isEnabled()) << "the timer keeps running while recording";
}

TEST_F(GraphAlert, EndOfRecordingTurnsThePlotsWhiteAndStopsTheTimers)
{
    TKsWin_Graph& g = makeRecording();
    g.mfRedraw();
    g.mfRedraw();
    ASSERT_EQ(forceBackground(), kPink);
    // Ending the recording does not clear the alert on the next redraw; it is cleared on the next
    // timer tick, which also stops both timers.
    g.mbRecording = false;
    g.mfRedraw();
    EXPECT_TRUE(g.mbAlertP) << "outside recording the alert state is left alone";
    mClock.advance(500);
    EXPECT_FALSE(g.mtmAlertP->isEnabled());
    EXPECT_FALSE(g.mtmAlertT->isEnabled());
    EXPECT_FALSE(g.mbAlertP);
    EXPECT_EQ(g.mcPlotP, kPlainPlotColour);
    EXPECT_EQ(forceBackground(), kWhite);

    // With the Stop button disabled every tick turns the plot white again
    // (the tick's own redraw finds the alert anew, but no sequence starts).
    g.mbRecording = true;
    g.mfRedraw();
    ASSERT_TRUE(g.mtmAlertP->isEnabled());
    g.mpBtnStop->SetEnabled(false);
    for (int tick = 0; tick < 4; ++tick) {
        mClock.advance(500);
        EXPECT_EQ(g.mcPlotP, kPlainPlotColour);
        EXPECT_EQ(forceBackground(), kWhite);
    }
}

TEST_F(GraphAlert, TorqueAlertBlinksTheTorquePlot)
{
    TKsWin_Graph& g = makeRecording();
    setCurrentForce(0);
    line(611).mPoints = constantPoints(0, 3000, 40);
    TDraw_Line& torque = line(502);
    torque.mPoints = constantPoints(0, 1000, 41);
    torque.mLowerExtent = -1;
    torque.mUpperExtent = 1001;
    g.mfRedraw();
    g.mfRedraw();
    EXPECT_FALSE(g.mbAlertP);
    EXPECT_TRUE(g.mbAlertT);
    EXPECT_EQ(torqueBackground(), kPink);
    EXPECT_EQ(forceBackground(), kWhite);
    mClock.advance(500);
    EXPECT_EQ(torqueBackground(), kWhite);
}

TEST_F(GraphRedraw, ManyUpdatesInOneTurnMakeOneRedraw)
{
    TKsWin_Graph& g = make();
    QCoreApplication::processEvents();
    // Pending events are flushed first so that the baseline includes any redraw already queued.
    const int before = g.RedrawCount();
    for (int frame = 0; frame < 500; ++frame)
        g.mfScheduleRedraw();
    EXPECT_EQ(g.RedrawCount(), before) << "scheduling never redraws at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(g.RedrawCount(), before + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.RedrawCount(), before + 1);

    // A redraw that runs in the meantime takes the request with it.
    g.mfScheduleRedraw();
    g.mfRedraw();
    g.mfScheduleRedraw();
    QCoreApplication::processEvents();
    EXPECT_EQ(g.RedrawCount(), before + 3);

    // Frames waiting in the queue together make one redraw after them.
    for (int frame = 0; frame < 50; ++frame)
        QMetaObject::invokeMethod(
            &g, [&g] { g.mfScheduleRedraw(); }, Qt::QueuedConnection);
    // The first pass runs the 50 queued calls and the second runs the single redraw they asked
    // for, so the count rises by one.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(g.RedrawCount(), before + 4);
}

TEST_F(GraphRedraw, LineButtonsFollowTheSelectedLines)
{
    TKsWin_Graph& g = make();
    mSetup.SelI = {500, 502, 406};
    mSetup.ChkI = {502};
    g.mfRedraw();
    // The first three buttons follow SelI in order, carrying each id as Tag, the catalogue
    // caption, the legend text and the line's colour; only the ticked 502 is down.
    for (int i = 0; i < 3; ++i) {
        const int id = mSetup.SelI[i];
        SCOPED_TRACE(id);
        EXPECT_TRUE(g.mpLineBtns[i]->IsVisible());
        EXPECT_EQ(g.mpLineBtns[i]->Tag, id);
        EXPECT_EQ(g.mpLineBtns[i]->IsDown(), id == 502);
        const QString caption = catalogueText(10000, TNVOXSetup::ItemCaptionId(id));
        EXPECT_FALSE(caption.isEmpty());
        EXPECT_EQ(g.mpLineBtns[i]->Caption(), caption);
        EXPECT_EQ(g.mlbLgdName[i]->text(), caption);
        EXPECT_EQ(colourValue(g.mpColorSamples[i]->palette().color(QPalette::Window)),
                  TNVOXSetup::FindLineColour(mSetup.LinesI, id));
        EXPECT_FALSE(g.mpLineBtns[i]->TimedToggle);
    }
    // Buttons past the selected lines are hidden, along with their colour samples and legend
    // names.
    for (int i = 3; i < TKsWin_Graph::kLineButtonCount; ++i) {
        EXPECT_FALSE(g.mpLineBtns[i]->IsVisible());
        EXPECT_TRUE(g.mpColorSamples[i]->isHidden());
        EXPECT_TRUE(g.mlbLgdName[i]->isHidden());
    }

    // The comparison layout's buttons; the comparison piles' take long presses.
    g.mfSetGraphMode(kComparisonGraphMode);
    // SelC must hold at least kLineButtonCount ids, because the loop below indexes it up to that
    // count. Only ids 604 to 608 get TimedToggle.
    mSetup.SelC = {600, 604, 605, 601, 606, 607, 608, 501, 500, 502, 503, 506, 507, 300};
    g.mfRedraw();
    for (int i = 0; i < TKsWin_Graph::kLineButtonCount; ++i) {
        EXPECT_TRUE(g.mpLineBtns[i]->IsVisible()) << i;
        const int id = mSetup.SelC[i];
        EXPECT_EQ(g.mpLineBtns[i]->TimedToggle, id >= 604 && id <= 608) << id;
    }
}

TEST_F(GraphRedraw, LayerButtonsReorderTheSelectedLines)
{
    TKsWin_Graph& g = make();
    mMain.show();
    g.show();
    mSetup.SelI = {500, 502, 406};
    mSetup.ChkI = {500, 502, 406};
    g.mpPileData = std::make_unique<TPIn_Data>();
    g.mfRedraw();
    const std::int32_t colour500 = TNVOXSetup::FindLineColour(mSetup.LinesI, 500);
    const std::int32_t colour502 = TNVOXSetup::FindLineColour(mSetup.LinesI, 502);
    auto sampleColour = [&](int i) {
        return colourValue(g.mpColorSamples[i]->palette().color(QPalette::Window));
    };
    ASSERT_EQ(sampleColour(1), colour502);

    // Tag 1 picks the second selected line, 502, as the one LayerL moves one place toward the
    // front.
    g.mpBtnLayerL->Tag = 1;
    // The balloon lets the click be seen clearing the pile's balloons.
    g.mpPileData->mBalloons[0].push_back(TBalloon{});
    const int redraws = g.RedrawCount();
    g.mpBtnLayerL->Click();
    EXPECT_EQ(mSetup.SelI, (QList<int>{502, 500, 406}));
    EXPECT_EQ(g.mpBtnLayerL->Tag, 0);
    EXPECT_EQ(sampleColour(0), colour502);
    EXPECT_EQ(sampleColour(1), colour500);
    EXPECT_EQ(g.mpLineBtns[0]->Tag, 502);
    EXPECT_TRUE(g.mpPileData->mBalloons[0].empty());
    EXPECT_GT(g.RedrawCount(), redraws);
    EXPECT_TRUE(g.mbTrackSelection);

    // At the front LayerL moves nothing but still clears the balloons and redraws.
    g.mpPileData->mBalloons[1].push_back(TBalloon{});
    const int again = g.RedrawCount();
    g.mpBtnLayerL->Click();
    EXPECT_EQ(mSetup.SelI, (QList<int>{502, 500, 406}));
    EXPECT_TRUE(g.mpPileData->mBalloons[1].empty());
    EXPECT_GT(g.RedrawCount(), again);

    // Two moves take 502 from the front to the end: {502,500,406} becomes {500,502,406} and then
    // {500,406,502}, with Tag following to 2. A third click at the end changes nothing.
    g.mpBtnLayerR->Click();
    g.mpBtnLayerR->Click();
    EXPECT_EQ(mSetup.SelI, (QList<int>{500, 406, 502}));
    EXPECT_EQ(g.mpBtnLayerL->Tag, 2);
    g.mpBtnLayerR->Click();
    EXPECT_EQ(mSetup.SelI, (QList<int>{500, 406, 502}));
}

TEST_F(GraphRedraw, LabelColumnsStayInsideTheItemGraph)
{
    TKsWin_Graph& g = make();
    // 25 m lies beyond the 20 m window, so the labels below 20 m must be cut off at the plot's
    // bottom edge.
    TPIn_Data& pile = openPile(g, 2500); // deeper than the 20 m window
    ASSERT_GE(pile.mTimeLabels.size(), 25u);
    mSetup.ShowTimeAxis = true;
    mSetup.ShowWaterAxis = true;
    g.mfRedraw();
    const GraphColumns columns = g.mfLayoutColumns();
    const EdgeRect& plot = columns.plot1;
    const QImage& text = g.mpGraph->LayerImage(TDraw_Graph::Layer::Text);
    const QRgb black = colourOf(0x000000).rgb();
    auto inked = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                n += text.pixel(x, y) == black ? 1 : 0;
        }
        return n;
    };
    // A 296-pixel-wide strip at the plot's right edge, inset two pixels from its top and bottom,
    // where the time and water labels are drawn.
    const QRect labels(plot.right - 300, plot.top + 2, 296, plot.bottom - plot.top - 4);
    EXPECT_GT(inked(labels), 200) << "labels are drawn";
    // Nothing on the text layer below the plot is black, so no label spills out of it.
    EXPECT_EQ(inked(QRect(plot.left + 2, plot.bottom + 1, plot.right - plot.left - 2,
                          text.height() - plot.bottom - 1)),
              0)
        << "the label of the 20th metre is cut at the plot";

    // The comparison layout has no label columns.
    g.mfSetGraphMode(kComparisonGraphMode);
    g.mfRedraw();
    // In comparison mode the force plot's text layer, inset three pixels from its frame, holds no
    // black pixel at all.
    const EdgeRect& force = g.mfLayoutColumns().plot1;
    EXPECT_EQ(inked(QRect(force.left + 3, force.top + 3, force.right - force.left - 6,
                          force.bottom - force.top - 6)),
              0);
}

TEST_F(GraphRedraw, RendersAGeneratedPile)
{
    // A 40 m pile as a site engineer sees it: force, torque and the other
    // default lines with the soil and SPT-N strips and the elapsed time of
    // each metre, in the default 20 m window; then the whole pile; then the
    // force and torque graphs against a reference pile with its alert line.
    TKsWin_Graph& g = make();
    // Soil figures come from the catalogue's figure list, and the generated borehole log fills the
    // soil and N-value strips.
    ASSERT_TRUE(LoadFigureList(mSoil, figureListFileName(10000)));
    generated_pile::addBoreholeLog(mSoil);
    TPIn_Data& pile = openPile(g, 4000);
    mSetup.XSt_It = 0;
    mSetup.XEn_It = 1000;
    mSetup.ShowTimeAxis = true;
    // Tick steps are recalculated from the axis ranges just set, and again after each later range
    // change.
    updateTickSteps(mSetup);
    g.mpBtnGram->SetDown(true);
    g.mpBtnNGrp->SetDown(true);
    g.mfRedraw();
    const QImage& shown = image(g);
    keep(shown, "item-graph-0-20m.png");
    const GraphColumns columns = g.mfLayoutColumns();
    // Pixels of the colour (or, with `other`, of any other colour) inside a column.
    auto count = [&](const EdgeRect& r, std::int32_t colour, bool other = false) {
        int n = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y) {
            for (int x = r.left + 2; x < r.right - 2; ++x)
                n += (shown.pixel(x, y) == colourOf(colour).rgb()) != other ? 1 : 0;
        }
        return n;
    };
    const std::int32_t forceColour = TNVOXSetup::FindLineColour(mSetup.LinesI, 500);
    EXPECT_GT(count(columns.plot1, forceColour), 1000) << "the force line runs down the plot";
    // With other set, any pixel that is not the area colour counts, which is how the soil patterns
    // are measured.
    EXPECT_GT(count(columns.soil, g.mcArea, true), 2000) << "the soil layers' patterns";
    EXPECT_GT(count(columns.nValue, 0x000000), 100) << "the SPT-N values";

    mSetup.AutoRng = true;
    mSetup.ShowTimeAxis = false;
    mSetup.ShowWaterAxis = true;
    g.mfRedraw();
    // With AutoRng the depth range stretches to cover the whole 40 m pile.
    EXPECT_EQ(g.miDepthEnd, 4100);
    keep(image(g), "item-graph-whole-pile.png");

    g.mfSetGraphMode(kComparisonGraphMode);
    g.mpBtnNGrp->SetDown(false);
    auto reference = generated_pile::makePile(4000);
    mSetup.BaseData.append(std::shared_ptr<TPIn_Data>(std::move(reference)));
    mSetup.BaseA[0] = true;
    mSetup.BaseAL[0].AL1 = 500; // 50 kN above the reference pile
    mSetup.BaseAL[0].AL2 = 10;
    mSetup.SelC = {600};
    mSetup.ChkC = {600};
    const auto itemLines = mSetup.LinesI.size();
    // Each reference line is built from a copy of its definition with the item id switched to its
    // source: 627 from 300, 609 and 611 from 502, and the rest from 500. Its values are raised by
    // 15 % before the points are copied into the window's line.
    for (int id : {600, 602, 609, 611, 627}) {
        const auto k = itemLines + TNVOXSetup::IndexOfLine(mSetup.LinesC, id);
        const int source = id == 627 ? 300 : (id == 609 || id == 611 ? 502 : 500);
        TDraw_Line& line = *g.mpGraph->mLines[static_cast<std::size_t>(k)];
        auto definition = std::make_shared<LineDefinition>(line.Def());
        definition->mItemId = source;
        TDraw_Line built(definition);
        built.Build(*mSetup.BaseData.front());
        // The reference pile pressed 15 % harder.
        for (TLineData& p : built.mPoints)
            p.mValue = p.mValue * 115 / 100;
        line.mPoints = built.mPoints;
    }
    for (int id : {500, 502, 300}) {
        const auto k = itemLines + TNVOXSetup::IndexOfLine(mSetup.LinesC, id);
        g.mpGraph->mLines[static_cast<std::size_t>(k)]->Build(pile);
    }
    mSetup.XEn_CA = 1000;
    mSetup.XEn_CB = 100;
    updateTickSteps(mSetup);
    g.mfRedraw();
    keep(image(g), "comparison-with-reference.png");

    // After changing the language the window is laid out again, then returned to item mode with
    // the N-value strip before the last rendering.
    g.mfSetLanguage(0);
    graph_window_setup::layOut(g, 1920, 1080);
    g.mfSetGraphMode(kItemGraphMode);
    g.mpBtnNGrp->SetDown(true);
    mSetup.ShowTimeAxis = true;
    mSetup.ShowWaterAxis = false;
    g.mfRedraw();
    keep(image(g), "item-graph-japanese.png");
}
