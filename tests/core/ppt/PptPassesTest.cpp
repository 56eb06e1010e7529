#include "core/ppt/PptPasses.h"

#include "PptFixture.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr int kChuckDown = 20;

// A press-in sample with everything the three estimations read: press-in
// force, auger torque and speed, chuck torque and speed, chuck moving down.
Sample pressing(int time, int depth, int force, bool down = true)
{
    Sample s{time, depth, {{500, force}, {502, 40}, {312, 300}, {506, 120}, {313, 250}}, {}};
    if (down)
        s.flags.push_back(kChuckDown);
    return s;
}

// Two strokes, each first pressed and then pressed again over its depths,
// between 0.6 m and 1.8 m.
void strokes(TPIn_Data& record)
{
    fillRecord(record, {pressing(0, 600, 100),    pressing(10, 730, 203),      pressing(20, 770, 301),
                        pressing(30, 850, 400),   pressing(40, 700, 0, false), pressing(50, 600, 0, false),
                        pressing(60, 600, 40),    pressing(70, 730, 60),       pressing(80, 770, 81),
                        pressing(90, 850, 90),    pressing(100, 1200, 500),    pressing(110, 1330, 610),
                        pressing(120, 1370, 705), pressing(130, 1450, 800),    pressing(140, 1250, 0, false),
                        pressing(150, 1200, 100), pressing(160, 1330, 150),    pressing(170, 1370, 171),
                        pressing(180, 1450, 190), pressing(190, 1800, 300)});
}

struct PassWorld : PptWorld {
    PassWorld()
    {
        settings.PileName = QStringLiteral("Tubular Pile");
        settings.PipePileODiameter = 800;
        settings.PipePileThickness = 20;
        settings.PipePileSoilLength = 300;
        settings.PInLength = 1000;
        settings.SoilLength = 300;
        settings.PileODiameter = 800;
        settings.PileThickness = 20;
        settings.NumBit = 4;
        settings.GSoil_Data = {{0, 300, QString(), 0, 30.0}};
    }

    // Estimates and points left from an earlier pile.
    void stale()
    {
        for (int b = 1; b < TPIn_Histogram::kBlockCount; ++b)
            soil.blocks[b].second.push_back(entryAt(-1, -1));
        soil.blocks[4].first.push_back(entryAt(-1, -1));
        for (const auto& line : ppt->mLines)
            line->mPoints.push_back({1, -1, -1});
    }
};

bool hasStaleEntry(const HGUnitList& list)
{
    for (const TPIn_HGUnit& u : list) {
        if (u.depth == -1)
            return true;
    }
    return false;
}

} // namespace

// The full pass at the end of a pile: the pipe row filled, old estimates
// gone, all three estimations written (the standard one after the auger pass
// emptied its lines) and the measured lines built from the record.
TEST(PptPasses, FullPassAtTheEndOfAPile)
{
    PassWorld w;
    TPIn_Data record;
    strokes(record);
    w.mainLine(500).Build(record);
    w.stale();
    runFullPptPass(PptPassCause::EndOfPile, record, w.settings, w.soil, *w.main, *w.ppt, w.works);

    EXPECT_EQ(w.settings.PileTypes[16].Name, QStringLiteral("Tubular Pile"));
    EXPECT_EQ(w.settings.PileTypes[16].EqOuterDiameter, 800.0);
    EXPECT_TRUE(w.soil.blocks[4].first.empty());
    for (int b = 1; b < TPIn_Histogram::kBlockCount; ++b) {
        EXPECT_FALSE(w.soil.blocks[b].second.empty()) << b;
        EXPECT_FALSE(hasStaleEntry(w.soil.blocks[b].second)) << b;
    }
    const std::size_t forcePoints = w.mainLine(500).mPoints.size();
    for (int id : {706, 707, 714})
        EXPECT_EQ(w.pptLine(id).mPoints.size(), forcePoints) << id;
    EXPECT_EQ(w.soil.blocks[1].second.size(), forcePoints);
    EXPECT_TRUE(w.pptLine(708).mPoints.empty());
    EXPECT_EQ(w.pptLine(710).mPoints.size(), 1u);
    for (std::size_t i = 0; i < 6; ++i) {
        TDraw_Line fresh(w.ppt->mLines[i]->SharedDef());
        if (i < 3)
            fresh.Build(record);
        else
            fresh.BuildElapsed(record);
        EXPECT_EQ(w.ppt->mLines[i]->mPoints, fresh.mPoints) << i;
    }
}

// After a settings change the estimates are recomputed, but the pipe row
// (the settings window fills it) and the measured lines stay as they were.
TEST(PptPasses, SettingsChangeRecomputesOnlyTheEstimates)
{
    PassWorld w;
    TPIn_Data record;
    strokes(record);
    w.mainLine(500).Build(record);
    ASSERT_TRUE(w.settings.SetPipePile(1000, 800, 20, 300, QStringLiteral("Tubular Pile")));
    w.settings.PileTypes[16].Name = QStringLiteral("kept");
    w.settings.PileName = QStringLiteral("kept");
    w.stale();
    runFullPptPass(PptPassCause::SettingsChanged, record, w.settings, w.soil, *w.main, *w.ppt, w.works);

    EXPECT_EQ(w.settings.PileTypes[16].Name, QStringLiteral("kept"));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(w.ppt->mLines[i]->mPoints, (std::vector<TLineData>{{1, -1, -1}})) << i;
    EXPECT_FALSE(hasStaleEntry(w.soil.blocks[1].second));
    EXPECT_FALSE(w.soil.blocks[1].second.empty());
    // "kept" is not the tubular pile: no rotary estimate.
    EXPECT_TRUE(w.soil.blocks[4].second.empty());
}

// Fed sample by sample, the live pass leaves the same rotary block as the
// full pass over the finished record, and extends the measured lines.
TEST(PptPasses, LivePassMatchesTheFullPass)
{
    TPIn_Data record;
    strokes(record);

    PassWorld full;
    full.mainLine(500).Build(record);
    runFullPptPass(PptPassCause::EndOfPile, record, full.settings, full.soil, *full.main, *full.ppt,
                   full.works);

    PassWorld live;
    bool changed = false;
    for (std::size_t i = 0; i < record.mUnits.size(); ++i) {
        const TPIn_Unit* previous = i == 0 ? nullptr : record.mUnits[i - 1].get();
        changed |=
            runLivePptPass(*record.mUnits[i], previous, live.settings, live.soil, *live.ppt, live.works);
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(live.works, full.works);
    EXPECT_EQ(entriesOf(live.soil.blocks[4].second), entriesOf(full.soil.blocks[4].second));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(live.ppt->mLines[i]->mPoints.empty()) << i;
    // The live pass never runs the standard or auger-torque estimation.
    for (int b = 1; b <= 3; ++b)
        EXPECT_TRUE(live.soil.blocks[b].second.empty()) << b;
}
