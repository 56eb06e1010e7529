/*
 * Checks TDraw_Line. Append turns each sample, read together with the one before it, into points
 * one centimetre apart and reports whether a point was added or changed; the cases cover direction
 * and status filters, chuck starts, special values and the press-in timer. ValueAt reads a point
 * at a depth plus offset with a fallback, Smooth averages forward, and copies of a line copy its
 * points while sharing its LineDefinition. appendEach gives the first sample no predecessor and
 * collects every Append result so they can be compared.
 */
#include "LineFixture.h"

#include "core/data/ScaleUnit.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

std::vector<bool> appendEach(TDraw_Line& line, const std::vector<std::unique_ptr<TPIn_Unit>>& units)
{
    std::vector<bool> results;
    for (std::size_t i = 0; i < units.size(); ++i)
        results.push_back(line.Append(*units[i], i == 0 ? nullptr : units[i - 1].get()));
    return results;
}

} // namespace

TEST(LineAppend, FillsEveryCentimetreAndReportsOnlyNewDepthsOrChanges)
{
    // Water flow, any direction, zero is a value: the first sample to reach a
    // centimetre sets it and later ones leave valid points alone.
    TDraw_Line line = makeClearedLine(319, 0, 1, -1, 0);
    auto units = makeSamples(319, {{3, 10}, {5, 20}, {5, 30}, {2, 40}, {7, 50}});
    // Worked through: depth 3 fills 0 to 3 with 10, and depth 5 adds 4 and 5 with 20. The second
    // sample at 5 and the pull up to 2 only meet valid points, so they return false. Depth 7 adds
    // 6 and 7 with 50. The extents -1 and 8 lie just outside the filled depths.
    EXPECT_EQ(appendEach(line, units), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(describe(line), "0=10 1=10 2=10 3=10 4=20 5=20 6=50 7=50");
    EXPECT_EQ(line.mLowerExtent, -1);
    EXPECT_EQ(line.mUpperExtent, 8);
}

TEST(LineAppend, ForceLineKeepsLargestForceAndZeroesChuckStart)
{
    TDraw_Line line = makeClearedLine(500, 0, 1, -1, 1);
    auto units = makeSamples(500, {
                                      {5, 50, {20}},
                                      {10, 80, {20}},
                                      {7, 200, {19}},  // pulled up: the direction filter keeps it out
                                      {12, 120, {20}}, // chuck down starts again: contributes 0
                                      {14, 150, {20}},
                                      {8, 0, {19, 20}},
                                      {14, 100, {20}}, // re-driven: raises smaller forces only
                                  });
    // Only the filtered pull-up and the sample driven back to 8 with force 0 return false. In the
    // result, 5 keeps 50 rather than the later 80, depths 8 to 11 end at 100, and 12 to 14 keep
    // 150.
    EXPECT_EQ(appendEach(line, units), (std::vector<bool>{true, true, false, true, true, false, true}));
    EXPECT_EQ(describe(line), "0=50 1=50 2=50 3=50 4=50 5=50 6=80 7=80 8=100 9=100 10=100 "
                              "11=100 12=150 13=150 14=150");
}

TEST(LineAppend, SpecialValueGivesGapsThatLaterSamplesFill)
{
    TDraw_Line line = makeClearedLine(319, 0, 0, -1, 0);
    auto units = makeSamples(319, {{3, 0}, {5, 7}, {1, 0}, {4, 9}});
    appendAll(line, units);
    // Depth 0, written with ~, stays a gap from the first sample's special value 0. Depths 1 to 3
    // are filled later by the 9, while 4 and 5 keep the 7 that first reached them.
    EXPECT_EQ(describe(line), "0~0 1=9 2=9 3=9 4=7 5=7");
}

TEST(LineAppend, StatusFilterLetsSamplesAgainstTheDirectionUpdate)
{
    // Flags 19 and 20 stay set throughout so that no chuck start zeroes a value.
    TDraw_Line line = makeClearedLine(500, 0, 1, 16, 1);
    auto units = makeSamples(500, {
                                      {5, 50, {19, 20}},
                                      {10, 60, {19, 20}},
                                      {7, 90, {19, 20}},     // going up without the status flag: ignored
                                      {6, 90, {16, 19, 20}}, // going up with it: may raise the force
                                  });
    EXPECT_EQ(appendEach(line, units), (std::vector<bool>{true, true, false, true}));
    // Only the upward sample that carries flag 16 counts: depths 6 and 7 rise to 90 while 8 to 10
    // keep 60.
    EXPECT_EQ(describe(line), "0=50 1=50 2=50 3=50 4=50 5=50 6=90 7=90 8=60 9=60 10=60");
}

TEST(LineAppend, ShallowSideGrowsAtTheFrontInDepthOrder)
{
    TDraw_Line line = makeClearedLine(319, 0, 1, -1, 0);
    auto units = makeSamples(319, {{-3, 5}, {-5, 6}, {2, 7}});
    appendAll(line, units);
    // -5 comes before -3 in the output although it arrived later. The lower extent moves to -6,
    // one past the shallowest point.
    EXPECT_EQ(describe(line), "-5=6 -4=6 -3=5 -2=5 -1=5 0=5 1=7 2=7");
    EXPECT_EQ(line.mLowerExtent, -6);
    EXPECT_EQ(line.mUpperExtent, 3);
}

TEST(LineAppend, PullingAboveZeroRightAfterTheFirstSampleKeepsDepthsAscending)
{
    // The cleared extents meet at 0, so the second sample's walk takes one
    // point on the deep side and the rest on the shallow side.
    TDraw_Line line = makeClearedLine(319, 0, 1, -1, 0);
    auto units = makeSamples(319, {{2, 1}, {-2, 2}, {1, 3}});
    appendAll(line, units);
    EXPECT_EQ(describe(line), "-2=2 -1=2 0=1 1=1 2=1");
    // The last argument of ValueAt is the fallback, so -99 here would mean the point was missing.
    EXPECT_EQ(line.ValueAt(-1, 0, -99), 2);
    EXPECT_EQ(line.ValueAt(2, 0, -99), 1);
}

TEST(LineAppend, DisplayFactorTruncatesStrokeSettings)
{
    TDraw_Line line = makeClearedLine(402, 0, 1, -1, 0);
    auto units = makeSamples(402, {{2, 15}, {3, -15}});
    appendAll(line, units);
    // The factor 0.1 for item 402 turns 15 into 1.5 and -15 into -1.5, which truncate toward zero
    // to 1 and -1.
    EXPECT_EQ(describe(line), "0=1 1=1 2=1 3=-1");

    EXPECT_DOUBLE_EQ(TDraw_Line::DisplayFactor(402), 0.1);
    EXPECT_DOUBLE_EQ(TDraw_Line::DisplayFactor(403), 0.1);
    EXPECT_DOUBLE_EQ(TDraw_Line::DisplayFactor(401), 1.0);
    EXPECT_DOUBLE_EQ(TDraw_Line::DisplayFactor(500), 1.0);
}

TEST(LineAppend, PressInTimeCountsIntervalsAfterSamplesWithClampsChuckAndTravel)
{
    TDraw_Line line = makeClearedLine(703, 0, 1, -1, 0);
    // The intervals 0 to 50 and 50 to 80 count, giving 80 at depth 15. The interval 80 to 120
    // follows the sample without flag 20 and is skipped, so depth 20 still reads 80. The interval
    // 120 to 130 adds 10 for the total of 90.
    auto units = makeSamples(703, {
                                      {0, 0, {0, 1, 20}, 0},
                                      {10, 0, {0, 1, 20}, 50},
                                      {15, 0, {0, 1}, 80}, // chuck stopped: the next interval is not counted
                                      {20, 0, {0, 1, 20}, 120},
                                      {25, 0, {0, 1, 19}, 130},
                                  });
    appendAll(line, units);
    EXPECT_EQ(line.mAccumulatedTime, 90);
    EXPECT_EQ(line.ValueAt(10, 0, -1), 50);
    EXPECT_EQ(line.ValueAt(15, 0, -1), 80);
    EXPECT_EQ(line.ValueAt(20, 0, -1), 80);
    EXPECT_EQ(line.ValueAt(25, 0, -1), 90);

    // A sample without one before starts the total again.
    TPIn_Unit first(500, 300);
    line.Append(first, nullptr);
    EXPECT_EQ(line.mAccumulatedTime, 0);
}

TEST(LineValueAt, ReadsValidPointsAndFallsBackOutsideOrAtGaps)
{
    TDraw_Line line;
    // Points are valid flag, depth and value, and depth 0 is invalid. The offset is added to the
    // depth: -1 with offset 2 reads depth 1, giving 7, and 3 with offset -5 reads depth -2, giving
    // 4.
    line.mPoints = {{1, -2, 4}, {1, -1, 5}, {0, 0, 6}, {1, 1, 7}};
    struct Case {
        int depth, offset, expected;
    };
    for (const Case& c : std::vector<Case>{
             {-2, 0, 4}, {1, 0, 7}, {-1, 2, 7}, {0, 0, -99}, {2, 0, -99}, {-3, 0, -99}, {3, -5, 4}}) {
        EXPECT_EQ(line.ValueAt(c.depth, c.offset, -99), c.expected)
            << "depth " << c.depth << " offset " << c.offset;
    }
    // A line with no points always returns the fallback.
    EXPECT_EQ(TDraw_Line().ValueAt(0, 0, 42), 42);
}

TEST(LineSmooth, AveragesTheNextValidPointsForward)
{
    struct Case {
        int window;
        std::vector<TLineData> points;
        std::vector<int> expected;
    };
    // Worked for window 3: 10, 20 and 30 average to 20; from depth 1 only 20 and 30 are valid,
    // giving 25; the invalid 99 has nothing after it and keeps its value. With window 2, depth 0
    // skips the invalid 50 and averages 10 and 30. Zero and negative windows, and lines with no
    // valid point, stay unchanged.
    const std::vector<Case> cases = {
        {3, {{1, 0, 10}, {1, 1, 20}, {1, 2, 30}, {0, 3, 99}}, {20, 25, 30, 99}},
        // An invalid point takes the average of what follows it.
        {2, {{1, 0, 10}, {0, 1, 50}, {1, 2, 30}, {1, 3, 20}}, {20, 25, 25, 20}},
        // Truncation toward zero.
        {2, {{1, 0, -10}, {1, 1, -15}}, {-12, -15}},
        {0, {{1, 0, 10}, {1, 1, 20}}, {10, 20}},
        {-1, {{1, 0, 10}, {1, 1, 20}}, {10, 20}},
        {5, {{0, 0, 10}, {0, 1, 20}}, {10, 20}},
    };
    for (const Case& c : cases) {
        TDraw_Line line;
        line.mPoints = c.points;
        line.Smooth(c.window);
        std::vector<int> values;
        for (const TLineData& p : line.mPoints)
            values.push_back(p.mValue);
        EXPECT_EQ(values, c.expected) << "window " << c.window;
        // Smoothing changes values only; each point keeps its valid flag.
        for (std::size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(line.mPoints[i].mValid, c.points[i].mValid);
    }
}

TEST(LineDefinition, StartsEmptyAndCopiesShareTheDefinitionButNotThePoints)
{
    TDraw_Line line;
    EXPECT_TRUE(line.mPoints.empty());
    // A default line's definition has item -1, special value 0 counted as data, no status filter
    // and direction filter 1.
    EXPECT_EQ(line.Def().mItemId, -1);
    EXPECT_EQ(line.Def().mSpecialValue, 0);
    EXPECT_EQ(line.Def().mSpecialIsData, 1);
    EXPECT_EQ(line.Def().mStatusFilter, -1);
    EXPECT_EQ(line.Def().mDirectionFilter, 1);

    TScaleUnit unit(QStringLiteral("kN"), 0);
    auto definition = std::make_shared<LineDefinition>();
    definition->SetSource(500, 7, 0, 16, -1);
    definition->SetStyle(3002, -1, &unit, 0x0000FF, 2);
    TDraw_Line drawn(definition);
    drawn.mPoints = {{1, 0, 5}};

    // The copy reads the same definition, so every field set through SetSource and SetStyle comes
    // back as given, the unit pointer included.
    TDraw_Line copy = drawn;
    const LineDefinition& d = copy.Def();
    EXPECT_EQ(d.mItemId, 500);
    EXPECT_EQ(d.mSpecialValue, 7);
    EXPECT_EQ(d.mSpecialIsData, 0);
    EXPECT_EQ(d.mStatusFilter, 16);
    EXPECT_EQ(d.mDirectionFilter, -1);
    EXPECT_EQ(d.mCaptionId, 3002);
    EXPECT_EQ(d.mSpareStyle, -1);
    EXPECT_EQ(d.mUnit, &unit);
    EXPECT_EQ(d.mRangeMultiplier, 2);
    EXPECT_EQ(copy.mPoints, drawn.mPoints);

    // A colour edit reaches every line of the definition; points stay each line's own.
    definition->mColour = 0x00FF00;
    EXPECT_EQ(copy.Def().mColour, 0x00FF00);
    copy.mPoints.push_back({1, 1, 6});
    EXPECT_EQ(drawn.mPoints.size(), 1u);
}
