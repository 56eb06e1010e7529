// The data lines of the item and comparison graphs and the alerts against
// reference piles, drawn on a surface that holds the settings record's item
// lines and then its comparison lines, as the graph window's surface does.
#include "SurfaceFixture.h"

#include "core/data/PInData.h"
#include "core/graph/DataLines.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace talvero;
using namespace surface_test;
using Layer = TDraw_Graph::Layer;

namespace {

// The true list holds ids just beside several excluded ones (318 and 320 round 319, 509 round 510,
// 514 round 513, 526 and 529 round 527 and 528), so a range test that is off by one at either end
// fails here; each failure prints the id.
TEST(DataLines, ModeAndSetValuesAreNeverSmoothedInTheItemGraph)
{
    for (int id : {319, 326, 329, 400, 406, 428, 510, 513, 527, 528})
        EXPECT_FALSE(smoothsInItemGraph(id)) << id;
    for (int id : {300, 318, 320, 325, 330, 429, 500, 509, 514, 526, 529, 600})
        EXPECT_TRUE(smoothsInItemGraph(id)) << id;
}

TEST(DataLines, SmoothingLastsForOneDrawingOnly)
{
    // Points are {valid, depth, value}; the invalid 99 at depth 2 and the trailing 0 give
    // Smooth(2) something to change, which the inequality with the stored points then shows.
    auto line = makeLine(kRed, {{1, 0, 10}, {1, 1, 20}, {0, 2, 99}, {1, 3, 60}, {1, 4, 0}});
    const std::vector<TLineData> stored = line->mPoints;
    {
        // While the guard lives, the line's own points are the smoothed ones; the expected copy is
        // reset to the stored points before its Smooth, so it does not start from already smoothed
        // data.
        const LineForDrawing smoothed(*line, 2);
        TDraw_Line expected = *line;
        expected.mPoints = stored;
        expected.Smooth(2);
        EXPECT_EQ(line->mPoints, expected.mPoints);
        EXPECT_NE(line->mPoints, stored);
    }
    // Leaving the scope puts the stored points back exactly.
    EXPECT_EQ(line->mPoints, stored);
    {
        // A window of 0 leaves the points untouched even while the guard lives.
        const LineForDrawing none(*line, 0);
        EXPECT_EQ(line->mPoints, stored);
    }
    EXPECT_EQ(line->mPoints, stored);
}

TEST(DataLines, SmoothingAPieceGivesWhatSmoothingTheWholeLineGives)
{
    std::mt19937 random(5);
    // Each of the 200 rounds makes a line of 1 to 60 points, about one in four of them invalid,
    // with values from -1000 to 999.
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(random() % 60);
        std::vector<TLineData> points;
        for (int i = 0; i < n; ++i)
            points.push_back({static_cast<std::uint8_t>(random() % 4 != 0 ? 1 : 0), i,
                              static_cast<int>(random() % 2000) - 1000});
        // Windows run from -1 to 10, so negative, zero and one-point windows go through both paths
        // too.
        const int window = static_cast<int>(random() % 12) - 1;
        const auto from = static_cast<std::size_t>(random() % (n + 1));
        // to can lie well past n, and the expected slice clamps it to n, so smoothedPoints must
        // treat a range that runs past the end the same way; from equal to n gives an empty slice.
        const auto to = from + static_cast<std::size_t>(random() % (n + 2));
        TDraw_Line whole;
        whole.mPoints = points;
        whole.Smooth(window);
        const std::vector<TLineData> expected(
            whole.mPoints.begin() + static_cast<std::ptrdiff_t>(from),
            whole.mPoints.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(to, n)));
        // ASSERT stops at the first failing round; the message gives the slice, the length and the
        // window, and seed 5 replays the same rounds.
        ASSERT_EQ(smoothedPoints(points, from, to, window), expected)
            << "round " << round << ": " << from << ".." << to << " of " << n << ", window " << window;
    }
}

TEST(DataLines, ComparisonIdsExpandIntoThePilesCurves)
{
    struct Case {
        const char* name;
        QList<int> ids;
        int references;
        int comparisons;
        std::array<bool, 2> alerts;
        CurveChoice curves;
        QList<int> drawn;
    };
    const CurveChoice all{true, true, true, false};
    // The fourth flag, read elsewhere as curves.chuck, turns the current record's 502 into 506 and
    // comparison 604's 613 into 622 in the expected lists.
    const CurveChoice chuck{true, true, true, true};
    // Each expected list keeps the order of the ids: a pile's added lines come before its own id,
    // its alert line after it, and the current record's 300, 502 and 500 close the list. A pile
    // past the loaded count adds nothing (608 with four comparisons, 601 with one reference);
    // alerts[0], not alerts[1], decides whether reference 1 gets 611 and 602; ids that name no
    // pile pass through unchanged.
    const Case cases[] = {
        {"reference 1 with its alert line",
         {600},
         1,
         0,
         {true, false},
         all,
         {627, 609, 600, 611, 602, 300, 502, 500}},
        {"reference 1 without alert", {600}, 1, 0, {false, true}, all, {627, 609, 600, 300, 502, 500}},
        {"reference 2 needs two piles",
         {601, 600},
         1,
         0,
         {true, true},
         all,
         {627, 609, 600, 611, 602, 300, 502, 500}},
        {"reference 2 in chuck mode",
         {601},
         2,
         0,
         {false, true},
         chuck,
         {628, 619, 601, 621, 603, 300, 506, 500}},
        {"comparison piles in order",
         {606, 604},
         0,
         3,
         {false, false},
         all,
         {631, 615, 606, 629, 613, 604, 300, 502, 500}},
        {"comparison pile not loaded", {608}, 2, 4, {false, false}, all, {300, 502, 500}},
        {"force only", {600, 604}, 1, 1, {true, false}, {true, false, false, false}, {600, 602, 604, 500}},
        {"torque and time only",
         {604},
         0,
         1,
         {false, false},
         {false, true, true, true},
         {629, 622, 300, 506}},
        {"other ids as they are", {501, 602, 700}, 0, 0, {false, false}, all, {501, 602, 700, 300, 502, 500}},
        {"nothing shown", {}, 2, 5, {true, true}, {false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comparisonDrawList(c.ids, c.references, c.comparisons, c.alerts, c.curves), c.drawn);
    }
}

// The settings record with reference and comparison piles and a surface
// holding copies of its lines; force in plain kN, torque in kN·m.
class DataLineDrawing : public ::testing::Test {
protected:
    // All three x ranges are 0..200 and the force unit is plain kN, so a value v is drawn in the
    // force plot at column 11 + trunc(v x 199 / 200): 100 lands at 110, 50 at 60.
    DataLineDrawing()
    {
        mSetup.SetDefault(0);
        mSetup.Units[0].Assign(QStringLiteral("kN"), 0);
        // Smoothing is off unless a test turns it on.
        mSetup.Average = false;
        mSetup.LineWidth = 5;
        mSetup.XSt_CA = 0;
        mSetup.XEn_CA = 200;
        mSetup.XSt_CB = 0;
        mSetup.XEn_CB = 200;
        mSetup.XSt_It = 0;
        mSetup.XEn_It = 200;
        // addMainLines puts the item lines first and the comparison lines after them on the
        // surface, the order that position() relies on.
        mSurface = makeSurface(500, 300);
        addMainLines(*mSurface, mSetup);
        // The current record gets one unit; tests that pass nullptr instead show what stays
        // undrawn without a current record.
        mCurrent = std::make_unique<TPIn_Data>();
        mCurrent->AddUnit(0, 10);
    }

    // Surface position of the comparison line with the id, or of the item line.
    int position(int id) const
    {
        // Comparison lines follow all item lines on the surface, so their settings index is offset
        // by the number of item lines.
        return static_cast<int>(mSetup.LinesI.size()) + TNVOXSetup::IndexOfLine(mSetup.LinesC, id);
    }
    int itemPosition(int id) const { return TNVOXSetup::IndexOfLine(mSetup.LinesI, id); }
    TDraw_Line& line(int id) { return *mSurface->mLines[static_cast<std::size_t>(position(id))]; }
    TDraw_Line& itemLine(int id) { return *mSurface->mLines[static_cast<std::size_t>(itemPosition(id))]; }
    // With from at 0 a point's index equals its depth, which the tests that change mPoints[900] or
    // [1300] rely on.
    void fill(int id, int from, int to, int value) { line(id).mPoints = constantPoints(from, to, value); }
    // A line as the live builder leaves it: its deepest point at to.
    void fillLive(int id, int from, int to, int value)
    {
        fill(id, from, to, value);
        // The extents sit one beyond the filled depths on both sides; the alert tests fill the
        // current lines this way.
        line(id).mLowerExtent = from - 1;
        line(id).mUpperExtent = to + 1;
    }
    void addReference(int startDepth = 0)
    {
        // Each call appends one reference pile to BaseData; its start depth feeds the depth shift
        // that evaluateAlerts applies.
        auto pile = std::make_shared<TPIn_Data>();
        pile->mStartDepth = startDepth;
        mSetup.BaseData.append(pile);
    }
    void show(QList<int> ids)
    {
        // Selected and checked get the same ids, so every id given is both chosen and shown.
        mSetup.SelC = ids;
        mSetup.ChkC = ids;
    }
    // Columns of the line layer in the colour on a row.
    std::vector<int> columns(int row, std::int32_t colour) const
    {
        std::vector<int> found;
        const QImage& lines = mSurface->LayerImage(Layer::Lines);
        for (int x = 0; x < lines.width(); ++x) {
            if (lines.pixel(x, row) == rgbOf(colour))
                found.push_back(x);
        }
        return found;
    }
    std::int32_t colourOfLine(int id) { return line(id).Def().mColour; }

    // Force plot 0..200 at x 10..210 (left edge 11 after the shift), torque
    // plot at 260..460; depths 0..2000 over rows 0..200.
    const LinePlots mPlots{{10, 0, 210, 200}, {260, 0, 460, 200}, 0, 2000};
    TNVOXSetup mSetup;
    std::unique_ptr<TDraw_Graph> mSurface;
    std::unique_ptr<TPIn_Data> mCurrent;
};

TEST_F(DataLineDrawing, AlertLineLiesItsMarginRightOfItsReferenceLine)
{
    addReference();
    mSetup.BaseA[0] = true;
    show({600});
    fill(600, 0, 1500, 100);
    fill(602, 0, 1500, 100);
    for (int margin : {0, 10, -20}) {
        SCOPED_TRACE(margin);
        // Margins of 0, 10 and -20 put the alert line on, right of and left of the reference line.
        mSetup.BaseAL[0].AL1 = margin;
        // Cleared every round so that the previous margin's pixels do not linger.
        mSurface->ClearLineLayer();
        drawComparisonLines(*mSurface, mSetup, nullptr, mPlots, {true, false, false, false});
        // The plot runs from x 11 over 199 pixels for 0..200.
        const int reference = 11 + static_cast<int>(100 * 199 / 200.0);
        const int alert = 11 + static_cast<int>((100 + margin) * 199 / 200.0);
        // With margin 0 the alert line, drawn after the reference line, covers it at 110, so the
        // reference colour is gone from the row.
        EXPECT_EQ(columns(100, colourOfLine(600)),
                  (margin == 0 ? std::vector<int>{} : std::vector{reference}));
        EXPECT_EQ(columns(100, colourOfLine(602)), std::vector{alert});
    }
}

TEST_F(DataLineDrawing, TorqueLinesGoToTheTorquePlotAndCurrentLinesOnTop)
{
    addReference();
    show({600});
    fill(600, 0, 1500, 50);
    fill(609, 0, 1500, 50);
    fill(500, 0, 1500, 50);
    fill(502, 0, 1500, 100);
    // Force and torque are on, so the current force 500 and torque 502 are watched; no alert line
    // is watched, so both alert slots read -1.
    const WatchedLines watched =
        drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, {true, true, false, false});
    EXPECT_EQ(watched.force, position(500));
    EXPECT_EQ(watched.torque, position(502));
    EXPECT_EQ(watched.alertForce, (std::array{-1, -1}));
    // The current force line covers the reference line at the same value.
    const int force = 11 + static_cast<int>(50 * 199 / 200.0);
    EXPECT_EQ(columns(100, colourOfLine(500)), std::vector{force});
    // (Reference pile 1's torque line shares its colour, in the other plot.)
    EXPECT_EQ(columns(100, colourOfLine(600)), std::vector{261 + static_cast<int>(50 * 199 / 200.0)});
    // Torques in kN·m go to the second plot.
    EXPECT_EQ(columns(100, colourOfLine(502)), std::vector{261 + static_cast<int>(100 * 199 / 200.0)});
}

TEST_F(DataLineDrawing, LinesWithoutASourceRecordAreNeitherDrawnNorWatched)
{
    // No current record and no comparison pile: only the reference pile draws.
    addReference();
    mSetup.BaseA[0] = true;
    show({600, 604});
    for (int id : {600, 602, 604, 500})
        fill(id, 0, 1500, 70);
    // Without a current record 500 is neither drawn nor watched, and 604 needs a comparison pile
    // that is not loaded, so only 600 and its alert 602 can draw.
    const WatchedLines watched =
        drawComparisonLines(*mSurface, mSetup, nullptr, mPlots, {true, false, false, false});
    EXPECT_EQ(watched.force, -1);
    EXPECT_EQ(watched.alertForce[0], position(602));
    EXPECT_FALSE(columns(100, colourOfLine(602)).empty());
    EXPECT_TRUE(columns(100, colourOfLine(604)).empty());
    EXPECT_TRUE(columns(100, colourOfLine(500)).empty());
}

TEST_F(DataLineDrawing, LinesAreDrawnSmoothedAndKeepTheirPoints)
{
    mSetup.Average = true;
    // With a window of 2 the alternating 40 and 60 average to 50, drawn at column 60 on row 100.
    mSetup.SampNum = 2;
    show({});
    std::vector<TLineData> zigzag;
    for (int d = 0; d <= 1500; ++d)
        zigzag.push_back({1, d, d % 2 == 0 ? 40 : 60});
    line(500).mPoints = zigzag;
    drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, {true, false, false, false});
    // Averages of 40 and 60 lie at 50 all the way down.
    const int fifty = 11 + static_cast<int>(50 * 199 / 200.0);
    EXPECT_EQ(columns(100, colourOfLine(500)), std::vector{fifty});
    // After drawing, the line holds its raw zigzag again.
    EXPECT_EQ(line(500).mPoints, zigzag);
}

TEST_F(DataLineDrawing, ALongLineDrawsAsItsShownPieceAlone)
{
    // A 100 m line, ascending, with gaps, drawn in windows across it: the
    // drawing of the piece that shows must be the drawing of the whole line.
    std::mt19937 random(3);
    std::vector<TLineData> points;
    // Depths -50 to 10000, about one point in 40 invalid, values raised by 40 in alternate
    // 150-depth bands, so every window meets gaps and steps.
    for (int d = -50; d <= 10000; ++d)
        points.push_back({static_cast<std::uint8_t>(random() % 40 != 0 ? 1 : 0), d,
                          static_cast<int>(random() % 150) + (d % 300 < 150 ? 0 : 40)});
    mSetup.SelI = {500};
    mSetup.ChkI = {500};
    mSetup.SampNum = 7;
    for (bool average : {false, true}) {
        for (int widthCode : {5, 2, 3}) {
            // Windows of 1500 depths starting above the line, at its top, inside it and near its
            // end; the 3333 window also gets a current start depth of 120.
            for (int start : {-100, 0, 3333, 9000}) {
                SCOPED_TRACE(testing::Message() << average << " " << widthCode << " " << start);
                mSetup.Average = average;
                mSetup.LineWidth = widthCode;
                mCurrent->mStartDepth = start == 3333 ? 120 : 0;
                const LinePlots plots{{10, 20, 210, 280}, {}, start, start + 1500};
                itemLine(500).mPoints = points;
                mSurface->ClearLineLayer();
                drawItemLines(*mSurface, mSetup, mCurrent.get(), plots);
                const QImage drawn = mSurface->LayerImage(Layer::Lines).copy();
                EXPECT_EQ(itemLine(500).mPoints, points);

                // The expected drawing: the whole line, smoothed with SampNum when averaging,
                // handed to DrawLine at left edge 11 with the same depth window, width code and
                // start depth.
                itemLine(500).mPoints = points;
                if (average)
                    itemLine(500).Smooth(mSetup.SampNum);
                mSurface->ClearLineLayer();
                mSurface->DrawLine(11, 20, 210, 280, itemPosition(500), mSetup.XSt_It, mSetup.XEn_It,
                                   plots.depthStart, plots.depthEnd, widthCode, mCurrent->mStartDepth);
                // ASSERT ends the test at the first differing combination, which the trace names.
                ASSERT_EQ(drawn, mSurface->LayerImage(Layer::Lines));
            }
        }
    }
}

TEST_F(DataLineDrawing, RowsDrawnAloneMatchTheWholeDrawingThere)
{
    // A steep zigzag, so that strokes reach across many rows, drawn whole and
    // then again within bands of rows on a layer cleared there only.
    std::vector<TLineData> points;
    for (int d = 0; d <= 1500; ++d)
        points.push_back({static_cast<std::uint8_t>(d % 97 != 0 ? 1 : 0), d, (d * 37) % 200});
    mSetup.SelI = {500};
    mSetup.ChkI = {500};
    itemLine(500).mPoints = points;
    for (int widthCode : {5, 10, 30}) {
        // A band of six rows, one of two rows and a tall one, with widths up to 30 so that strokes
        // from outside a band reach into it.
        for (const auto& [top, bottom] : {std::pair{20, 25}, std::pair{100, 101}, std::pair{150, 279}}) {
            SCOPED_TRACE(testing::Message() << widthCode << " rows " << top << ".." << bottom);
            mSetup.LineWidth = widthCode;
            mSurface->ClearLineLayer();
            drawItemLines(*mSurface, mSetup, mCurrent.get(), mPlots);
            const QImage whole = mSurface->LayerImage(Layer::Lines).copy();
            const QRect band(0, top, whole.width(), bottom - top + 1);
            // Only the band is cleared, so the rest already matches and the row-limited redraw
            // must restore the band exactly.
            mSurface->ClearLineBox(band);
            mSurface->SetLineRows(std::pair{top, bottom});
            drawItemLines(*mSurface, mSetup, mCurrent.get(), mPlots);
            // Resetting to nullopt lets the next round's whole drawing cover every row again.
            mSurface->SetLineRows(std::nullopt);
            EXPECT_EQ(mSurface->LayerImage(Layer::Lines), whole);
        }
    }
}

TEST_F(DataLineDrawing, OrderKnownFromTheLastDrawingAgreesWithAFreshCheck)
{
    mSetup.SelI = {500};
    mSetup.ChkI = {500};
    using Change = void (*)(std::vector<TLineData>&);
    // The changes keep the depths ascending (a deeper point, a point at -1 in front), break the
    // order (depth 10 at the end), repeat the last depth, or change only a value.
    const std::vector<std::pair<const char*, Change>> changes{
        {"a deeper point",
         [](std::vector<TLineData>& p) {
             p.push_back({1, p.back().mDepth + 1, 5});
         }},
        {"a shallower point at the end",
         [](std::vector<TLineData>& p) {
             p.push_back({1, 10, 5});
         }},
        {"a point in front",
         [](std::vector<TLineData>& p) {
             p.insert(p.begin(), {1, -1, 5});
         }},
        {"values only", [](std::vector<TLineData>& p) { p[700].mValue = 150; }},
        {"the same depth again", [](std::vector<TLineData>& p) { p.push_back(p.back()); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        std::vector<TLineData>& points = itemLine(500).mPoints;
        points = constantPoints(0, 1500, 80);
        points.reserve(4000); // the points stay where they are
        // before is taken from the unchanged line and then passed as the last drawing; after each
        // change the result built on it must equal one built with no history.
        const std::vector<DrawnLine> before = itemLinesToDraw(*mSurface, mSetup, mCurrent.get(), mPlots);
        change(points);
        const std::vector<DrawnLine> known =
            itemLinesToDraw(*mSurface, mSetup, mCurrent.get(), mPlots, &before);
        const std::vector<DrawnLine> fresh = itemLinesToDraw(*mSurface, mSetup, mCurrent.get(), mPlots);
        EXPECT_EQ(known, fresh);
    }
}

TEST_F(DataLineDrawing, ItemGraphDrawsTheShownLinesFirstSelectedOnTop)
{
    mSetup.SelI = {501, 500, 502};
    mSetup.ChkI = {500, 501};
    itemLine(500).mPoints = constantPoints(0, 1500, 80);
    itemLine(501).mPoints = constantPoints(0, 1500, 80);
    itemLine(502).mPoints = constantPoints(0, 1500, 120);
    // With a null current record the item graph draws nothing at all.
    drawItemLines(*mSurface, mSetup, nullptr, mPlots);
    EXPECT_EQ(countOther(mSurface->LayerImage(Layer::Lines), rgbOf(kBack), QRect(0, 0, 500, 300)), 0)
        << "nothing without a current record";

    drawItemLines(*mSurface, mSetup, mCurrent.get(), mPlots);
    // 80 x 199 / 200 = 79.6, so 500 and 501 would both sit at column 90; 501, first in the
    // selection, lies on top and hides 500.
    const int x = 11 + static_cast<int>(80 * 199 / 200.0);
    EXPECT_EQ(columns(100, itemLine(501).Def().mColour), std::vector{x});
    EXPECT_TRUE(columns(100, itemLine(500).Def().mColour).empty());
    EXPECT_TRUE(columns(100, itemLine(502).Def().mColour).empty()) << "selected but not shown";
}

TEST_F(DataLineDrawing, SurfaceLinesTakeTheColourOfTheSettingsLine)
{
    mSetup.SelI = {500};
    mSetup.ChkI = {500};
    itemLine(500).mPoints = constantPoints(0, 1500, 80);
    // The settings record's line got a new definition of another colour.
    auto replaced = std::make_shared<LineDefinition>(*mSetup.LinesI[itemPosition(500)]);
    replaced->mColour = kBlue;
    mSetup.LinesI[itemPosition(500)] = replaced;
    drawItemLines(*mSurface, mSetup, mCurrent.get(), mPlots);
    // Drawing takes the definition from the settings record, so the new colour shows both in Def()
    // and on the row.
    EXPECT_EQ(itemLine(500).Def().mColour, kBlue);
    EXPECT_EQ(columns(100, kBlue).size(), 1u);
}

TEST_F(DataLineDrawing, AlertArisesOnlyAboveTheReferencePlusItsMargin)
{
    addReference();
    mSetup.BaseA[0] = true;
    mSetup.BaseAL[0].AL1 = 10;
    show({600});
    fill(600, 0, 3000, 200);
    fill(602, 0, 3000, 200);
    struct Case {
        int current;
        bool alert;
    };
    // Reference 200 plus margin 10 gives 210: only a current value strictly above it, 211, raises
    // the force alert.
    for (const Case& c : {Case{209, false}, Case{210, false}, Case{211, true}}) {
        fillLive(500, 0, 1200, c.current);
        const WatchedLines watched =
            drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, {true, true, true, false});
        EXPECT_EQ(evaluateAlerts(*mSurface, mSetup, watched).force, c.alert) << c.current;
        // No torque line holds points, so the torque alert stays false.
        EXPECT_FALSE(evaluateAlerts(*mSurface, mSetup, watched).torque);
    }
}

TEST_F(DataLineDrawing, AlertReadsTheReferenceAtTheCurrentDepthShiftedByTheStartDepths)
{
    // Current pile at 12 m; the reference pile started 1 m lower, so its
    // value for this depth sits 1 m further down its line.
    addReference(-100);
    mSetup.StartDepth = 0;
    mSetup.BaseA[0] = true;
    show({600});
    fill(600, 0, 3000, 0);
    line(602).mPoints = constantPoints(0, 3000, 300);
    line(602).mPoints[1300].mValue = 100; // depth 1300
    // The current line ends at depth 1200; with the reference started 100 lower the read falls on
    // depth 1300, the one reference point at 100 instead of 300.
    fillLive(500, 0, 1200, 150);
    const WatchedLines watched =
        drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, {true, false, false, false});
    EXPECT_TRUE(evaluateAlerts(*mSurface, mSetup, watched).force);

    // Past the end of the reference line no alert arises.
    fillLive(500, 0, 2999, 150);
    // watched still names the same surface lines and evaluateAlerts reads their present points, so
    // shortening the reference to depths 0..1999 puts depth 2999 plus the shift past its end.
    line(602).mPoints.resize(2000);
    EXPECT_FALSE(evaluateAlerts(*mSurface, mSetup, watched).force);
}

TEST_F(DataLineDrawing, TorqueAlertWatchesTheChuckLinesInRotaryModes)
{
    addReference();
    addReference();
    mSetup.BaseA = {false, true};
    mSetup.BaseAL[1].AL2 = 5;
    show({600, 601});
    // 506 at 46 exceeds 40 plus the margin 5, while 502 at 0 does not; only pile 2 has its alert
    // on.
    fill(619, 0, 3000, 40);
    fill(621, 0, 3000, 40);
    fillLive(506, 0, 800, 46);
    fillLive(502, 0, 800, 0);
    // Setting this flag on the last unit is what makes usesChuckTorque true, as the assert below
    // confirms.
    ASSERT_TRUE(mCurrent->GetLastUnit()->SetFlag(13, 1));
    CurveChoice curves{true, true, true, usesChuckTorque(mCurrent.get())};
    ASSERT_TRUE(curves.chuck);
    WatchedLines watched = drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, curves);
    EXPECT_EQ(watched.torque, position(506));
    EXPECT_EQ(watched.alertTorque[1], position(621));
    const AlertConditions alert = evaluateAlerts(*mSurface, mSetup, watched);
    EXPECT_TRUE(alert.torque);
    EXPECT_FALSE(alert.force);

    // With the torque toggle up no torque line is watched.
    curves.torque = false;
    watched = drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, curves);
    EXPECT_EQ(watched.torque, -1);
    EXPECT_FALSE(evaluateAlerts(*mSurface, mSetup, watched).torque);
}

TEST_F(DataLineDrawing, AlertLineChosenDirectlyIsDrawnAndWatched)
{
    // 603 selected on its own: drawn from reference pile 2 with its margin.
    addReference();
    addReference();
    // Pile 2's force margin is 30 and BaseA is left alone; choosing 603 directly still draws and
    // watches it.
    mSetup.BaseAL[1].AL1 = 30;
    show({603});
    fill(603, 0, 3000, 100);
    fillLive(500, 0, 900, 131);
    const WatchedLines watched =
        drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, {true, false, false, false});
    EXPECT_EQ(watched.alertForce[1], position(603));
    // 603 holds 100 and is drawn at 100 plus the margin: 130 x 199 / 200 = 129.35, column 140. The
    // current 131 lies above 130, so the force alert arises.
    EXPECT_EQ(columns(100, colourOfLine(603)), std::vector{11 + static_cast<int>(130 * 199 / 200.0)});
    EXPECT_TRUE(evaluateAlerts(*mSurface, mSetup, watched).force);
}

TEST_F(DataLineDrawing, MissingValuesNeverRaiseAnAlert)
{
    addReference();
    mSetup.BaseA[0] = true;
    show({600});
    fill(602, 0, 3000, 100);
    fillLive(500, 0, 900, 500);
    // The current line's last point is the value read; marking it invalid leaves no current value.
    line(500).mPoints.back().mValid = 0;
    const WatchedLines watched =
        drawComparisonLines(*mSurface, mSetup, mCurrent.get(), mPlots, {true, false, false, false});
    EXPECT_FALSE(evaluateAlerts(*mSurface, mSetup, watched).force) << "no current value";
    line(500).mPoints.back().mValid = 1;
    // Index 900 is depth 900, the current line's last depth, so this invalidates the reference
    // value read.
    line(602).mPoints[900].mValid = 0;
    EXPECT_FALSE(evaluateAlerts(*mSurface, mSetup, watched).force) << "no reference value";
    line(602).mPoints[900].mValid = 1;
    EXPECT_TRUE(evaluateAlerts(*mSurface, mSetup, watched).force);
    // With no reference pile loaded, the watched alert line is no longer compared, though it still
    // holds points.
    mSetup.BaseData.clear();
    EXPECT_FALSE(evaluateAlerts(*mSurface, mSetup, watched).force) << "no reference pile";
}

// The blink of one plot, as the timer ticks and the redraws evaluate.
class Blink : public ::testing::Test {
protected:
    // AlertBlink is built from the fixture's fields and the tests read those fields after each
    // call, so the calls change mAlert, mCount and mColour in place.
    AlertBlink state() { return {mAlert, mCount, mColour}; }
    std::int32_t tick()
    {
        alertTick(state());
        return mColour;
    }

    bool mAlert = false;
    int mCount = 99; // as a new live record leaves it
    std::int32_t mColour = kPlainPlotColour;
};

TEST_F(Blink, AnAlertHeldForOneRedrawBlinksTenTicksThenStaysWhite)
{
    // Applying the condition sets the alert colour and restarts the count at 0.
    EXPECT_TRUE(applyAlertCondition(state(), true));
    EXPECT_EQ(mColour, kAlertColour);
    EXPECT_EQ(mCount, 0);
    std::vector<std::int32_t> colours;
    for (int i = 0; i < 13; ++i) {
        colours.push_back(tick());
        // The tick's redraw finds the condition gone.
        EXPECT_FALSE(applyAlertCondition(state(), false));
    }
    const std::int32_t P = kAlertColour, W = kPlainPlotColour;
    // Ten alternating colours starting white, then white from the eleventh tick on, the condition
    // being false from the first redraw; mAlert clears when the sequence ends.
    EXPECT_EQ(colours, (std::vector{W, P, W, P, W, P, W, P, W, P, W, W, W}));
    EXPECT_FALSE(mAlert);
}

TEST_F(Blink, AnAlertThatHoldsKeepsBlinking)
{
    ASSERT_TRUE(applyAlertCondition(state(), true));
    for (int i = 0; i < 30; ++i) {
        // A condition that holds at every redraw restarts the count each time, so the colours keep
        // alternating past any number of ticks.
        EXPECT_EQ(tick(), i % 2 == 0 ? kPlainPlotColour : kAlertColour) << i;
        EXPECT_TRUE(applyAlertCondition(state(), true));
    }
}

TEST_F(Blink, AnAlertArisingAnewDuringASequenceRestartsTheCountWithoutAColourChange)
{
    ASSERT_TRUE(applyAlertCondition(state(), true));
    tick();
    applyAlertCondition(state(), false);
    tick();
    tick();
    applyAlertCondition(state(), false);
    // Three ticks have passed since the alert began, each adding one to the count.
    ASSERT_EQ(mCount, 3);
    const std::int32_t before = mColour;
    // Arising again keeps the current colour and only sets the count back to 0.
    EXPECT_TRUE(applyAlertCondition(state(), true));
    EXPECT_EQ(mColour, before);
    EXPECT_EQ(mCount, 0);
    applyAlertCondition(state(), false);
    int ticks = 0;
    // The loop counts ticks until one returns the plain colour with the count above kBlinkTicks;
    // counting again from 0, that is tick kBlinkTicks + 1, so kBlinkTicks ticks are counted.
    while (tick() != kPlainPlotColour || mCount <= kBlinkTicks)
        ++ticks;
    EXPECT_EQ(ticks, kBlinkTicks) << "ten ticks from the new start";
}

TEST_F(Blink, ClearingEndsTheAlertWhite)
{
    ASSERT_TRUE(applyAlertCondition(state(), true));
    // clearAlert ends a running alert at once, without waiting for the ticks.
    clearAlert(state());
    EXPECT_FALSE(mAlert);
    EXPECT_EQ(mColour, kPlainPlotColour);
}

} // namespace
