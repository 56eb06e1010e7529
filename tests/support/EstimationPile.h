// A pile record the ground estimation has something to say about, made up for
// tests and benchmarks: strokes that press into new ground, lift back and
// press over the same depths again (the standard estimation compares the
// two), with auger and chuck turning (Brisant and rotary estimations), over
// layered ground; and the settings of a tubular pile for it.
#pragma once

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/settings/NVOXSetup.h"

#include <QString>
#include <cmath>
#include <memory>

namespace estimation_pile {

// 30 samples 5 mm apart into new ground, 10 samples back up 100 mm, 20
// samples pressed again over them: 100 mm deeper every 60 samples.
inline std::unique_ptr<TPIn_Data> makePile(int depthCm)
{
    auto record = std::make_unique<TPIn_Data>();
    const int samples = depthCm / 10 * 60;
    int depth = 0;
    for (int i = 0; i < samples; ++i) {
        const int phase = i % 60;
        const bool down = phase < 30 || phase >= 40;
        depth += phase < 30 ? 5 : (phase < 40 ? -10 : 5);
        record->AddUnit(i * 5, depth);
        TPIn_Unit& u = *record->GetLastUnit();
        const double m = depth / 1000.0;
        // Ground that gets harder with depth, with a soft band at 12 to 16 m.
        const double ground = 120 + 14 * m + 90 * std::sin(m / 3.0) - (m > 12 && m < 16 ? 80 : 0);
        const bool fresh = phase < 30;
        const int force = down ? static_cast<int>((fresh ? 1.6 : 1.0) * ground + (i * 7) % 40) : 0;
        const bool turning = i % 97 != 0;
        static_cast<void>(u.SetItemValue(500, force));
        static_cast<void>(u.SetItemValue(502, turning ? 30 + static_cast<int>(ground / 8) + i % 20 : 0));
        static_cast<void>(u.SetItemValue(312, 200 + i % 100));
        static_cast<void>(u.SetItemValue(506, 20 + static_cast<int>(ground / 6) + i % 15));
        static_cast<void>(u.SetItemValue(313, 250 + i % 80));
        static_cast<void>(u.SetItemValue(300, i * 5)); // the clock, 0.1 s
        static_cast<void>(u.SetFlag(0, 1));            // clamp and chuck safe
        static_cast<void>(u.SetFlag(1, 1));
        static_cast<void>(u.SetFlag(20, down ? 1 : 0));
        static_cast<void>(u.SetFlag(19, down ? 0 : 1));
        static_cast<void>(u.SetFlag(21, turning ? 1 : 0)); // auger and chuck turning forward
        static_cast<void>(u.SetFlag(23, turning ? 1 : 0));
        record->mLastTime = i * 5;
        record->mLastDepth = depth;
    }
    record->mMaxDepth = depth / 10;
    return record;
}

// A tubular pile in two ground layers down to depthCm.
inline void setTubularPile(TNVOXSetup& settings, int depthCm)
{
    settings.PileName = QStringLiteral("Tubular Pile");
    settings.PipePileODiameter = 800;
    settings.PipePileThickness = 20;
    settings.PipePileSoilLength = 300;
    settings.PInLength = depthCm + 500;
    settings.SoilLength = 300;
    settings.PileODiameter = 800;
    settings.PileThickness = 20;
    settings.NumBit = 4;
    settings.GSoil_Data = {{0, depthCm / 2, QString(), 0, 25.0},
                           {depthCm / 2, depthCm + 500, QString(), 1, 35.0}};
}

// The settings that the README's walk-through makes for the machine
// simulator's estimation piles (talvero-machine-sim --estimation): a tubular
// pile 600 mm across with 12 mm walls and four bits, pressed 20 m with 14 m
// of soil in it, and the ground layers the simulated ground has.
inline void setSimulatedTubularPile(TNVOXSetup& settings)
{
    settings.PInLength = 2000;
    settings.PileName = QStringLiteral("Tubular Pile");
    settings.SoilLength = settings.PipePileSoilLength = 1400;
    settings.PileODiameter = settings.PipePileODiameter = 600;
    settings.PileThickness = settings.PipePileThickness = 12;
    settings.NumBit = 4;
    constexpr int kCohesive = 0;
    constexpr int kSandy = 1;
    settings.GSoil_Data.clear();
    const int layers[][3] = {
        {0, 300, kCohesive}, {300, 1000, kSandy}, {1000, 1400, kCohesive}, {1400, 2000, kSandy}};
    for (const auto& [top, bottom, kind] : layers)
        settings.GSoil_Data.append(
            {top, bottom, QString(), kind, settings.SOIL_ITEM[static_cast<std::size_t>(kind)]});
}

} // namespace estimation_pile
