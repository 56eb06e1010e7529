#include "core/ppt/AugerTorqueEstimate.h"

#include "PptFixture.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr int kForce = 500;
constexpr int kTorque = 502;
constexpr int kSpeed = 312; // stored x 10

Sample auger(int time, int depth, int torque, int speed, int force)
{
    return {time, depth, {{kTorque, torque}, {kSpeed, speed}, {kForce, force}}};
}

using Entries = std::vector<std::pair<int, int>>;

} // namespace

// Worked by hand: onsets at 490 mm (torque 5) and 530 mm (torque 30); the
// sample at 525 mm falls between the bins 510 and 530 and is dropped; the last
// sample is never examined. Each bin from 500 mm on averages the bins of the
// half metre above it (the one at 1000 mm leaves out the bin at 490 mm). Pile
// and chuck weigh 1000 and 500 kg (14.7 added to every force); A 1.2, y 0.45,
// Cn 0.025.
TEST(AugerTorqueEstimate, PowerAndDrillingEnergyPerHalfMetreWindow)
{
    PptWorld w;
    w.settings.PileWeight = 1000000;
    w.settings.ChuckWeight = 500000;
    TPIn_Data record;
    fillRecord(record,
               {auger(0, 480, 0, 0, 50), auger(10, 490, 5, 100, 60), auger(20, 500, 25, 200, 100),
                auger(30, 505, 35, 300, 120), auger(40, 512, 45, 400, 140), auger(50, 520, 0, 0, 150),
                auger(60, 530, 30, 500, 160), auger(70, 540, 40, 600, 170), auger(80, 525, 50, 700, 180),
                auger(90, 545, 55, 750, 185), auger(100, 560, 60, 800, 190), auger(110, 1005, 40, 400, 200),
                auger(120, 1100, 70, 900, 210)});
    mfCalcPPTLines(record, w.settings, *w.ppt, w.soil);

    EXPECT_EQ(entriesOf(w.soil.blocks[2].second),
              (Entries{{5000, 1906}, {5100, 2572}, {5300, 2829}, {5400, 2950}, {5600, 3121}, {10000, 1561}}));
    EXPECT_EQ(
        entriesOf(w.soil.blocks[3].second),
        (Entries{{5000, 7600}, {5100, 14565}, {5300, 17960}, {5400, 19721}, {5600, 22321}, {10000, 5137}}));
    EXPECT_EQ(w.soil.blocks[3].second.back().current, 1);
    EXPECT_TRUE(w.soil.blocks[1].second.empty());
    EXPECT_TRUE(w.soil.blocks[4].second.empty());
}

// Torque only in isolated samples records no onset: nothing is subtracted.
TEST(AugerTorqueEstimate, NoOnsetMeansNoBaseline)
{
    PptWorld w;
    TPIn_Data record;
    fillRecord(record, {auger(0, 490, 0, 0, 0), auger(10, 500, 50, 100, 100), auger(20, 505, 0, 0, 0),
                        auger(30, 510, 60, 200, 110), auger(40, 520, 0, 0, 0)});
    mfCalcPPTLines(record, w.settings, *w.ppt, w.soil);
    EXPECT_EQ(entriesOf(w.soil.blocks[2].second), (Entries{{5000, 878}, {5100, 2696}}));
    EXPECT_EQ(entriesOf(w.soil.blocks[3].second), (Entries{{5000, 1558}, {5100, 16101}}));
}

// Without rotation the power method has nothing to work on; the drilling
// energy is then the force alone.
TEST(AugerTorqueEstimate, NoRotationLeavesOnlyTheDrillingEnergy)
{
    PptWorld w;
    TPIn_Data record;
    fillRecord(record, {auger(0, 490, 0, 0, 0), auger(10, 500, 50, 0, 103), auger(20, 505, 60, 0, 118),
                        auger(30, 510, 70, 0, 129), auger(40, 520, 0, 0, 0)});
    mfCalcPPTLines(record, w.settings, *w.ppt, w.soil);
    EXPECT_TRUE(w.soil.blocks[2].second.empty());
    EXPECT_EQ(entriesOf(w.soil.blocks[3].second), (Entries{{5000, 276}, {5100, 291}}));
}

// Every pass empties the estimation lines 706 to 709 and 714, also when the
// auger never turns; 710 to 713 and the measured lines keep their points.
TEST(AugerTorqueEstimate, EmptiesTheEstimationLinesEvenWithoutTorque)
{
    PptWorld w;
    for (const auto& line : w.ppt->mLines)
        line->mPoints.push_back({1, 10, 10});
    TPIn_Data record;
    fillRecord(record, {auger(0, 500, 0, 100, 10), auger(10, 600, 0, 100, 10), auger(20, 700, 0, 100, 10)});
    mfCalcPPTLines(record, w.settings, *w.ppt, w.soil);
    for (const auto& line : w.ppt->mLines) {
        const int id = line->ItemId();
        const bool emptied = (id >= 706 && id <= 709) || id == 714;
        EXPECT_EQ(line->mPoints.empty(), emptied) << id;
    }
    EXPECT_TRUE(w.soil.blocks[2].second.empty());
    EXPECT_TRUE(w.soil.blocks[3].second.empty());
}

// Windows shallower than half a metre and windows without progress give no entry.
TEST(AugerTorqueEstimate, ShallowOrStandingWindowsGiveNoEntry)
{
    PptWorld w;
    TPIn_Data record;
    // Turning between 300 and 490 mm: no bin reaches 500 mm.
    fillRecord(record, {auger(0, 300, 10, 100, 10), auger(10, 400, 20, 100, 10), auger(20, 490, 30, 100, 10),
                        auger(30, 495, 30, 100, 10)});
    mfCalcPPTLines(record, w.settings, *w.ppt, w.soil);
    EXPECT_TRUE(w.soil.blocks[3].second.empty());

    PptWorld still;
    TPIn_Data standing;
    // Turning at 600 mm without moving and without time passing: no progress.
    fillRecord(standing, {auger(0, 600, 0, 0, 0), auger(10, 600, 10, 100, 10), auger(10, 600, 20, 100, 10),
                          auger(10, 600, 30, 100, 10)});
    mfCalcPPTLines(standing, still.settings, *still.ppt, still.soil);
    EXPECT_TRUE(still.soil.blocks[3].second.empty());
}
