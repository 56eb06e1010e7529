#include "core/ppt/RotaryEstimate.h"
#include "core/ppt/PptLookups.h"
#include "core/ppt/PptPasses.h"

#include "PptFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace talvero;

namespace {

constexpr int kForce = 500;
constexpr int kTorque = 506;
constexpr int kSpeed = 313; // stored x 10

Sample turning(int time, int depth, int torque, int speed, int force)
{
    return {time, depth, {{kTorque, torque}, {kSpeed, speed}, {kForce, force}}};
}

using Entries = std::vector<std::pair<int, int>>;

// A tubular pile of 800 mm by 20 mm with four bits, soil plug 3 m of 10 m
// pressed in, 0.5 m steps, pile and chuck of 1000 and 500 kg; ground at 30
// degrees down to 1 m and at 40 degrees from 0.5 m to 3 m (the first layer
// wins where they overlap).
struct RotaryWorld : PptWorld {
    RotaryWorld()
    {
        settings.PileName = QStringLiteral("Tubular Pile");
        settings.SoilLength = 300;
        settings.PInLength = 1000;
        settings.PileODiameter = 800;
        settings.PileThickness = 20;
        settings.NumBit = 4;
        settings.DeltazPPT = 0.5;
        settings.PileWeight = 1000000;
        settings.ChuckWeight = 500000;
        settings.GSoil_Data = {{0, 100, QString(), 0, 30.0}, {50, 300, QString(), 1, 40.0}};
    }

    void full(const TPIn_Data& record) { mfCalcRotaryPPT(record, settings, soil, works); }

    void live(const TPIn_Data& record)
    {
        for (std::size_t i = 0; i < record.mUnits.size(); ++i)
            mfCalcRotaryPPTLive(*record.mUnits[i], i == 0 ? nullptr : record.mUnits[i - 1].get(), settings,
                                soil, works);
    }
};

// Deepest sample 1200 mm: three steps. The repeated depth and the move up do
// no work.
void sixSamples(TPIn_Data& record)
{
    fillRecord(record, {turning(10, 200, 100, 200, 300), turning(20, 450, 120, 220, 320),
                        turning(30, 450, 130, 230, 330), turning(40, 600, 150, 250, 340),
                        turning(50, 550, 160, 260, 350), turning(60, 1200, 200, 300, 400)});
}

} // namespace

// Worked by hand from the formulas: works 157.430 and 186.327 (step 0),
// 180.112 (step 1) and 353.628 (step 2, at 40 degrees); N x 100 289.49,
// 151.68 and 297.80.
TEST(RotaryEstimate, FullFormSumsWorkPerStep)
{
    RotaryWorld w;
    TPIn_Data record;
    sixSamples(record);
    w.full(record);
    ASSERT_EQ(w.works.size(), 3u);
    EXPECT_NEAR(w.works[0], 157.42965494674394 + 186.3265493539347, 1e-9);
    EXPECT_NEAR(w.works[1], 180.1117847414282, 1e-9);
    EXPECT_NEAR(w.works[2], 353.62757409986034, 1e-9);
    EXPECT_EQ(entriesOf(w.soil.blocks[4].second), (Entries{{5000, 289}, {10000, 151}, {15000, 297}}));
    EXPECT_EQ(w.soil.blocks[4].second.back().current, 1);
}

TEST(RotaryEstimate, LiveFormFedSampleBySampleMatchesTheFullForm)
{
    TPIn_Data record;
    sixSamples(record);
    RotaryWorld full;
    full.full(record);
    RotaryWorld live;
    live.live(record);
    EXPECT_EQ(live.works, full.works);
    EXPECT_EQ(entriesOf(live.soil.blocks[4].second), entriesOf(full.soil.blocks[4].second));
}

// The deepest sample exactly on a step boundary closes the last step instead
// of being written one past the end.
TEST(RotaryEstimate, DeepestSampleOnAStepBoundaryBelongsToTheLastStep)
{
    RotaryWorld w;
    TPIn_Data record;
    fillRecord(record, {turning(10, 400, 100, 200, 300), turning(20, 1000, 120, 220, 320)});
    w.full(record);
    ASSERT_EQ(w.works.size(), 2u);
    EXPECT_NEAR(w.works[0], 207.76698219084804, 1e-9);
    EXPECT_NEAR(w.works[1], 237.5857293299448, 1e-9);
    EXPECT_EQ(entriesOf(w.soil.blocks[4].second), (Entries{{5000, 174}, {10000, 200}}));
}

// Live, a sample exactly on the boundary of the steps so far opens the next
// step, as the full form puts it there too; the sample after it adds to that
// step.
TEST(RotaryEstimate, LiveSampleOnAStepBoundaryOpensTheNextStep)
{
    TPIn_Data record;
    fillRecord(record, {turning(10, 200, 100, 200, 300), turning(20, 500, 120, 220, 320),
                        turning(30, 700, 130, 230, 330)});
    RotaryWorld live;
    live.live(record);
    RotaryWorld full;
    full.full(record);
    ASSERT_EQ(live.works.size(), 2u);
    EXPECT_EQ(live.works, full.works);
    RotaryWorld firstTwo;
    record.mUnits.pop_back();
    firstTwo.live(record);
    ASSERT_EQ(firstTwo.works.size(), 2u) << "the boundary sample's own step";
    EXPECT_GT(firstTwo.works[1], 0.0);
    EXPECT_GT(live.works[1], firstTwo.works[1]) << "the deeper sample adds to it";
    EXPECT_EQ(live.works[0], firstTwo.works[0]);
}

// Above the ground surface the pile does no work on it, live as in full.
TEST(RotaryEstimate, LiveFormLeavesOutDepthsAtOrAboveZero)
{
    TPIn_Data record;
    fillRecord(record, {turning(10, -300, 100, 200, 300), turning(20, -100, 100, 200, 300),
                        turning(30, 0, 100, 200, 300), turning(40, 200, 100, 200, 300)});
    RotaryWorld full;
    full.settings.GSoil_Data = {{-100, 300, QString(), 0, 30.0}};
    full.full(record);
    RotaryWorld live;
    live.settings.GSoil_Data = full.settings.GSoil_Data;
    live.live(record);
    ASSERT_EQ(full.works.size(), 1u);
    EXPECT_GT(full.works[0], 0.0);
    EXPECT_EQ(live.works, full.works);
    EXPECT_EQ(entriesOf(live.soil.blocks[4].second), entriesOf(full.soil.blocks[4].second));
}

// What the estimation needs but lacks empties block 4; a pile other than the
// tubular pile leaves it alone.
TEST(RotaryEstimate, GuardsEmptyBlockFour)
{
    const struct {
        const char* what;
        void (*change)(TNVOXSetup&);
        bool emptied;
    } cases[] = {
        {"no bits", [](TNVOXSetup& s) { s.NumBit = 0; }, true},
        {"no soil length", [](TNVOXSetup& s) { s.SoilLength = 0; }, true},
        {"no press-in length", [](TNVOXSetup& s) { s.PInLength = 0; }, true},
        {"no diameter", [](TNVOXSetup& s) { s.PileODiameter = 0; }, true},
        {"no thickness", [](TNVOXSetup& s) { s.PileThickness = 0; }, true},
        {"no ground layers", [](TNVOXSetup& s) { s.GSoil_Data.clear(); }, true},
        {"zero step", [](TNVOXSetup& s) { s.DeltazPPT = 0.0; }, true},
        {"step below a millimetre", [](TNVOXSetup& s) { s.DeltazPPT = 0.0004; }, true},
        {"sheet pile", [](TNVOXSetup& s) { s.PileName = QStringLiteral("SP-IA"); }, false},
    };
    TPIn_Data record;
    sixSamples(record);
    for (const auto& c : cases) {
        for (bool live : {false, true}) {
            RotaryWorld w;
            c.change(w.settings);
            w.soil.blocks[4].second.push_back(entryAt(5000, 1));
            w.works = {1.0, 2.0};
            if (live)
                w.live(record);
            else
                w.full(record);
            EXPECT_EQ(w.soil.blocks[4].second.empty(), c.emptied) << c.what << (live ? " (live)" : "");
            if (!live) {
                EXPECT_TRUE(w.works.empty()) << c.what;
            }
        }
    }
}

// A pile whose wall fills it (diameter = thickness) with the soil plug as long
// as the pile has no effective area: a step with work gives N 0, not a number
// beyond every scale.
TEST(RotaryEstimate, DegenerateGeometryGivesZero)
{
    RotaryWorld w;
    w.settings.PileODiameter = 20;
    w.settings.PileThickness = 20;
    w.settings.SoilLength = 1000;
    TPIn_Data record;
    fillRecord(record, {turning(10, 200, 0, 200, 300)});
    w.full(record);
    ASSERT_EQ(w.works.size(), 1u);
    EXPECT_GT(w.works[0], 0.0);
    EXPECT_EQ(entriesOf(w.soil.blocks[4].second), (Entries{{5000, 0}}));

    // Parameters so extreme that the work has no finite value count 0.
    RotaryWorld extreme;
    extreme.settings.tT = 1e308;
    extreme.settings.wT = 1e-300;
    const double work = mfPowerMethodN(extreme.settings, 100.0, 20.0, 1.0, 0.2, 314.7, 3.0, 10.0, 0.5);
    EXPECT_EQ(work, 0.0);
    TPIn_Data one;
    fillRecord(one, {turning(10, 200, 100, 200, 300)});
    extreme.full(one);
    EXPECT_EQ(extreme.works, std::vector<double>{0.0});
}

TEST(RotaryEstimate, WorkOfOneSampleStep)
{
    RotaryWorld w;
    const double theta = 30.0 * std::numbers::pi / 180.0;
    const double down = mfPowerMethodN(w.settings, 100.0, 20.0, 1.0, 0.2, 314.7, 3.0, 10.0, theta);
    EXPECT_GT(down, 0.0);
    // The step length counts by its size; no step, no work.
    EXPECT_EQ(mfPowerMethodN(w.settings, 100.0, 20.0, 1.0, -0.2, 314.7, 3.0, 10.0, theta), down);
    EXPECT_EQ(mfPowerMethodN(w.settings, 100.0, 20.0, 1.0, 0.0, 314.7, 3.0, 10.0, theta), 0.0);
    // Here H (0.169) lies below S1 (1.676), so a torque above S1 x F (527)
    // gives a negative J: no work.
    EXPECT_GT(mfPowerMethodN(w.settings, 520.0, 20.0, 1.0, 0.2, 314.7, 3.0, 10.0, theta), 0.0);
    EXPECT_EQ(mfPowerMethodN(w.settings, 530.0, 20.0, 1.0, 0.2, 314.7, 3.0, 10.0, theta), 0.0);
}

TEST(PptLookups, PileTypeByName)
{
    PptWorld w;
    EXPECT_EQ(mfFindPileType(w.settings, QStringLiteral("SP-IA")), 0);
    EXPECT_EQ(mfFindPileType(w.settings, QStringLiteral("SP-50H")), 15);
    EXPECT_EQ(mfFindPileType(w.settings, QStringLiteral("sp-ia")), -1);
    EXPECT_EQ(mfFindPileType(w.settings, QStringLiteral("Steel Pipe Pile")), 16);
    for (const char* tubular : {"鋼管杭", "Tubular Pile", "钢管桩", "Estaca tubular"})
        EXPECT_EQ(mfFindPileType(w.settings, QString::fromUtf8(tubular)), 16) << tubular;
    w.settings.PileTypes.clear();
    EXPECT_EQ(mfFindPileType(w.settings, QStringLiteral("Tubular Pile")), -1);
}

TEST(PptLookups, GroundValueAtDepth)
{
    PptWorld w;
    w.settings.GSoil_Data = {{0, 100, QString(), 0, 25.0}, {50, 300, QString(), 1, 35.0}};
    const struct {
        int depthMm;
        double value;
    } cases[] = {{-1, -1.0}, {0, 25.0}, {1000, 25.0}, {1001, 35.0}, {3000, 35.0}, {3001, -1.0}};
    for (const auto& c : cases)
        EXPECT_EQ(mfGroundValueAt(w.settings, c.depthMm), c.value) << c.depthMm;
}
