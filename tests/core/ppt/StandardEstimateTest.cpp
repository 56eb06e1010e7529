#include "core/ppt/StandardEstimate.h"

#include "PptFixture.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr int kForce = 500;
constexpr int kChuckDown = 20;

Sample down(int depth, int force)
{
    return {0, depth, {{kForce, force}}, {kChuckDown}};
}

Sample up(int depth, int force)
{
    return {0, depth, {{kForce, force}}, {}};
}

// A pile type of round numbers: equivalent diameter 1 m, effective tip area
// 0.1 m², perimeter 2 m; alpha = beta = 1, water 1.5 m down, pile weight
// 500 kg (4.9 added to every force).
struct StandardWorld : PptWorld {
    StandardWorld()
    {
        Pile_Data& pile = settings.PileTypes[0];
        pile.Name = QStringLiteral("Test section");
        pile.EqOuterDiameter = 1000.0;
        pile.BaseArea = 100000.0;
        pile.Perimeter = 2000.0;
        settings.PileName = pile.Name;
        settings.UpperLimits = 10;
        settings.LowerLimits = 20;
        settings.Alpha = 100;
        settings.Beta = 100;
        settings.Gammat = 17;
        settings.Gammasat = 18;
        settings.Pa = 100;
        settings.WatLv = 150;
        settings.PileWeight = 500000;
        settings.ChuckWeight = 0;
    }

    void setForceDepths(std::initializer_list<int> depthsCm)
    {
        TDraw_Line& force = mainLine(kForce);
        force.mPoints.clear();
        for (int d : depthsCm)
            force.mPoints.push_back({1, d, 0});
    }

    void run(const TPIn_Data& record) { mfEstimateSoil(record, settings, *main, *ppt, soil); }
};

// Stroke 1 starts again at 1000 mm: its window 1.1 m to 1.2 m holds first
// penetration 203 and 301 (mean 252) and re-penetration 60 and 81 (mean
// 70.5). Stroke 2 at 2000 mm: 610 and 705 (657.5) against 150 and 171
// (160.5). Samples while the chuck goes up, without force or at a depth
// already passed are not counted.
void twoStrokes(TPIn_Data& record)
{
    fillRecord(record, {down(1000, 100), down(1130, 203), down(1170, 301), down(1250, 400), up(1200, 900),
                        up(1000, 900),   down(1000, 40),  down(1130, 60),  down(1130, 999), down(1170, 81),
                        down(1200, 0),   down(1250, 90),  down(1600, 450), down(2000, 500), down(2130, 610),
                        down(2170, 705), down(2250, 800), up(2100, 900),   down(2000, 100), down(2130, 150),
                        down(2170, 171), down(2250, 190)});
}

} // namespace

// Worked by hand from the formulas: stroke 1 (z 1.15 m, above the water)
// gives Ic 2.11323, N 3.94984, qc 1.815; stroke 2 (z 2.15 m, below it) Ic
// 1.68485, N 9.22643, qc 4.97. Force-line depths between them interpolate;
// depths outside them get 0.
TEST(StandardEstimate, TwoStrokesInterpolatedAtTheForceLineDepths)
{
    StandardWorld w;
    TPIn_Data record;
    twoStrokes(record);
    w.setForceDepths({100, 116, 165, 200, 220});
    w.run(record);

    EXPECT_EQ(w.pptLine(714).mPoints,
              (std::vector<TLineData>{
                  {1, 10000, 0}, {1, 11600, 184}, {1, 16500, 339}, {1, 20000, 449}, {1, 22000, 0}}));
    EXPECT_EQ(
        w.pptLine(706).mPoints,
        (std::vector<TLineData>{{1, 100, 0}, {1, 116, 210}, {1, 165, 189}, {1, 200, 174}, {1, 220, 0}}));
    EXPECT_EQ(
        w.pptLine(707).mPoints,
        (std::vector<TLineData>{{0, 100, 0}, {1, 116, 400}, {1, 165, 658}, {1, 200, 843}, {0, 220, 0}}));
    EXPECT_EQ(
        entriesOf(w.soil.blocks[1].second),
        (std::vector<std::pair<int, int>>{{10000, 0}, {11600, 400}, {16500, 658}, {20000, 843}, {22000, 0}}));
    EXPECT_EQ(w.soil.blocks[1].second.back().current, 1);
    EXPECT_EQ(w.soil.blocks[1].second.front().current, 0);
}

// A single result point has no segment: a depth on it takes its own values.
TEST(StandardEstimate, SingleResultPointGivesItsOwnValues)
{
    StandardWorld w;
    TPIn_Data record;
    fillRecord(record, {down(1000, 100), down(1130, 203), down(1170, 301), down(1250, 400), up(1000, 900),
                        down(1000, 40), down(1130, 60), down(1170, 81), down(1250, 90)});
    w.setForceDepths({114, 115, 116});
    w.run(record);

    EXPECT_EQ(w.pptLine(714).mPoints,
              (std::vector<TLineData>{{1, 11400, 0}, {1, 11500, 181}, {1, 11600, 0}}));
    EXPECT_EQ(w.pptLine(706).mPoints, (std::vector<TLineData>{{1, 114, 0}, {1, 115, 211}, {1, 116, 0}}));
    EXPECT_EQ(w.pptLine(707).mPoints, (std::vector<TLineData>{{0, 114, 0}, {1, 115, 394}, {0, 116, 0}}));
    EXPECT_EQ(entriesOf(w.soil.blocks[1].second),
              (std::vector<std::pair<int, int>>{{11400, 0}, {11500, 394}, {11600, 0}}));
}

// Two result points at one depth: the zero-length segment takes the values of
// its first point; the next segment interpolates as usual.
TEST(StandardEstimate, ZeroLengthSegmentTakesItsFirstPoint)
{
    StandardSeries series{{1.5, 1.5, 2.0}, {2.0, 3.0, 1.0}, {4.0, 6.0, 8.0}, {1.0, 2.0, 3.0}};
    TDraw_Line ic;
    TDraw_Line n;
    TDraw_Line qc;
    HGUnitList nValues;
    writeStandardSeries(series, {{1, 150, 0}, {1, 175, 0}}, ic, n, qc, nValues);

    EXPECT_EQ(ic.mPoints, (std::vector<TLineData>{{1, 150, 200}, {1, 175, 200}}));
    EXPECT_EQ(n.mPoints, (std::vector<TLineData>{{1, 150, 400}, {1, 175, 700}}));
    EXPECT_EQ(qc.mPoints, (std::vector<TLineData>{{1, 15000, 100}, {1, 17500, 250}}));
    EXPECT_EQ(entriesOf(nValues), (std::vector<std::pair<int, int>>{{15000, 400}, {17500, 700}}));
}

// A window from 1.0 m to 1.5 m below the stroke's start at 1000 mm: samples
// exactly at its bottom count as those inside it do, unlike those just below.
TEST(StandardEstimate, SamplesAtTheWindowsBottomCount)
{
    auto estimate = [](int lastDepth) {
        StandardWorld w;
        w.settings.UpperLimits = 0;
        w.settings.LowerLimits = 50;
        TPIn_Data record;
        fillRecord(record, {down(1000, 100), down(1130, 203), down(1170, 301), down(lastDepth, 700),
                            down(1600, 800), up(1000, 900), down(1000, 40), down(1130, 60), down(1170, 81),
                            down(lastDepth, 300), down(1600, 320)});
        w.setForceDepths({100, 125, 150});
        w.run(record);
        return std::vector<std::vector<TLineData>>{w.pptLine(706).mPoints, w.pptLine(707).mPoints,
                                                   w.pptLine(714).mPoints};
    };
    const auto atBottom = estimate(1500);
    EXPECT_EQ(atBottom, estimate(1400));
    EXPECT_NE(atBottom, estimate(1510));
}

// Records that give no stroke with a usable force difference write nothing.
TEST(StandardEstimate, NoUsableStrokeWritesNothing)
{
    const struct {
        const char* what;
        std::initializer_list<Sample> samples;
    } cases[] = {
        {"chuck never moves down", {up(1000, 100), up(1130, 200), up(1000, 50), up(1130, 60)}},
        {"forces all 0", {down(1000, 0), down(1130, 0), down(1000, 0), down(1130, 0)}},
        {"pushed once", {down(1000, 100), down(1130, 200), down(1170, 300), down(1250, 400)}},
        {"no re-penetration in the window",
         {down(1000, 100), down(1130, 200), down(1170, 300), down(1300, 400), up(1000, 1), down(1000, 40),
          down(1250, 90)}},
        {"re-penetration as strong as first",
         {down(1000, 100), down(1130, 200), down(1250, 400), up(1000, 1), down(1000, 40), down(1130, 200),
          down(1250, 90)}},
    };
    for (const auto& c : cases) {
        StandardWorld w;
        TPIn_Data record;
        fillRecord(record, c.samples);
        w.setForceDepths({100, 115, 120});
        w.run(record);
        EXPECT_TRUE(w.pptLine(706).mPoints.empty()) << c.what;
        EXPECT_TRUE(w.pptLine(714).mPoints.empty()) << c.what;
        EXPECT_TRUE(w.soil.blocks[1].second.empty()) << c.what;
    }
}

// An unknown pile name changes nothing; a tubular pile without its pipe
// dimensions only empties block 1.
TEST(StandardEstimate, PileTypeGuards)
{
    TPIn_Data record;
    twoStrokes(record);
    {
        StandardWorld w;
        w.settings.PileName = QStringLiteral("No such section");
        w.soil.blocks[1].second.push_back(entryAt(100, 7));
        w.pptLine(706).mPoints.push_back({1, 1, 1});
        w.setForceDepths({116});
        w.run(record);
        EXPECT_EQ(entriesOf(w.soil.blocks[1].second), (std::vector<std::pair<int, int>>{{100, 7}}));
        EXPECT_EQ(w.pptLine(706).mPoints.size(), 1u);
        EXPECT_TRUE(w.pptLine(714).mPoints.empty());
    }
    {
        StandardWorld w;
        w.settings.PileName = QStringLiteral("Tubular Pile");
        w.settings.PipePileODiameter = 800;
        w.settings.PipePileThickness = 20;
        w.settings.PipePileSoilLength = 0;
        w.soil.blocks[1].second.push_back(entryAt(100, 7));
        w.pptLine(706).mPoints.push_back({1, 1, 1});
        w.setForceDepths({116});
        w.run(record);
        EXPECT_TRUE(w.soil.blocks[1].second.empty());
        EXPECT_EQ(w.pptLine(706).mPoints.size(), 1u);
    }
}

// With its pipe dimensions the tubular pile is estimated from its own table
// row, in whatever language its name was given.
TEST(StandardEstimate, TubularPileUsesItsTableRow)
{
    StandardWorld w;
    w.settings.PileName = QString::fromUtf8("鋼管杭");
    w.settings.PipePileODiameter = 800;
    w.settings.PipePileThickness = 20;
    w.settings.PipePileSoilLength = 100;
    ASSERT_TRUE(w.settings.SetPipePile(1000, 800, 20, 100, w.settings.PileName));
    TPIn_Data record;
    twoStrokes(record);
    w.setForceDepths({116, 165});
    w.run(record);
    EXPECT_EQ(w.pptLine(706).mPoints.size(), 2u);
    EXPECT_EQ(w.soil.blocks[1].second.size(), 2u);
}
