// A pile record as a press-in machine records it, made up for tests and
// benchmarks: strokes of the chuck pressing the pile 80 cm down and lifting
// again, a sample every half second, forces and torques that follow a layered
// ground, with the depth labels of each metre and a borehole log to match.
#pragma once

#include "core/data/PInData.h"
#include "core/data/PInUnit.h"
#include "core/soil/PInHistogram.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace generated_pile {

constexpr int kSampleTenths = 5;   // a sample every 0.5 s
constexpr int kStepMm = 20;        // pressing moves the pile 2 cm per sample
constexpr int kStrokeSamples = 40; // an 80 cm stroke
constexpr int kLiftSamples = 14;   // the chuck lifts for 7 s
constexpr int kFlagClampSafe = 0;
constexpr int kFlagChuckSafe = 1;
constexpr int kFlagChuckUp = 19;
constexpr int kFlagChuckDown = 20;
constexpr int kFlagAugerForward = 21;

// Ground resistance at a depth in metres, kN: fill, soft clay, sand, silt
// and a dense gravel layer, with the gentle wobble of real ground.
inline double resistance(double m)
{
    double r;
    if (m < 3)
        r = 40 + 25 * m;
    else if (m < 12)
        r = 115 + 9 * (m - 3);
    else if (m < 20)
        r = 200 + 38 * (m - 12);
    else if (m < 28)
        r = 330 + 6 * (m - 20);
    else
        r = 420 + 22 * (m - 28);
    return r * (1 + 0.06 * std::sin(m * 2.1) + 0.03 * std::sin(m * 7.3));
}

// A pile pressed from 0 to depthCm. Values are stored as the machine sends
// them: forces in 0.1 kN, torques in kN·m, water in litres.
inline std::unique_ptr<TPIn_Data> makePile(int depthCm)
{
    auto record = std::make_unique<TPIn_Data>();
    std::uint32_t noise = 2463534242u;
    auto jitter = [&noise] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<double>(noise % 2001) / 1000.0 - 1.0; // -1 .. 1
    };
    int time = 0;
    int depthMm = 0;
    double water = 0;
    auto sample = [&](bool pressing, int strokeIndex) {
        record->AddUnit(time, depthMm);
        TPIn_Unit& u = *record->GetLastUnit();
        const double m = depthMm / 1000.0;
        const double r = resistance(m);
        // Force builds up over the first samples of a stroke.
        const double build = std::min(1.0, 0.45 + 0.14 * strokeIndex);
        const double force = pressing ? r * build * (1 + 0.025 * jitter()) : 0.0;
        const double pull = pressing ? 0.0 : 18 + 0.04 * r + 3 * jitter();
        static_cast<void>(u.SetFlag(kFlagClampSafe, 1));
        static_cast<void>(u.SetFlag(kFlagChuckSafe, 1));
        static_cast<void>(u.SetFlag(pressing ? kFlagChuckDown : kFlagChuckUp, 1));
        static_cast<void>(u.SetFlag(kFlagAugerForward, pressing ? 1 : 0));
        static_cast<void>(u.SetItemValue(500, static_cast<int>(force * 10)));
        static_cast<void>(u.SetItemValue(501, static_cast<int>(pull * 10)));
        static_cast<void>(u.SetItemValue(502, static_cast<int>(pressing ? 8 + r / 9 + 2 * jitter() : 0)));
        static_cast<void>(u.SetItemValue(503, static_cast<int>(pressing ? 4 + r / 14 + 1.5 * jitter() : 0)));
        static_cast<void>(u.SetItemValue(504, static_cast<int>(pressing ? force * 4.2 : 0)));
        static_cast<void>(u.SetItemValue(505, static_cast<int>(pull * 3.5)));
        static_cast<void>(u.SetItemValue(406, 45));
        static_cast<void>(u.SetItemValue(407, 60));
        if (pressing)
            water += 0.9 + 0.3 * jitter();
        u.mCur.mWaterTotal = water;
        record->mLastTime = time;
        record->mLastDepth = depthMm;
        record->mWaterTotal = water;
        time += kSampleTenths;
    };
    while (depthMm < depthCm * 10) {
        for (int i = 0; i < kStrokeSamples && depthMm < depthCm * 10; ++i) {
            // Harder ground slows the pile down.
            const double m = depthMm / 1000.0;
            depthMm += std::max(6, static_cast<int>(kStepMm * 200 / (120 + resistance(m))) + 4);
            depthMm = std::min(depthMm, depthCm * 10);
            sample(true, i);
        }
        for (int i = 0; i < kLiftSamples; ++i)
            sample(false, i);
    }
    record->mMaxDepth = depthMm / 10;
    record->BuildDepthLabels(record->mTimeLabels, 0);
    record->BuildDepthLabels(record->mWaterLabels, 1);
    return record;
}

// A borehole log of the ground the pile was made for: layers (pattern ids of
// the English soil pattern list) and SPT-N values every two metres.
inline void addBoreholeLog(TPIn_Histogram& column)
{
    column.blocks[0].columnKind = 0;
    struct Layer {
        double top, bottom;
        int baseId;
    };
    const Layer layers[] = {{0, 3, 20}, {3, 12, 15}, {12, 20, 7}, {20, 28, 11}, {28, 45, 2}};
    for (const Layer& l : layers)
        TPIn_Histogram::AddHGUnit(column.Layers(), l.top, l.bottom, 0, 0, l.baseId, QString(), true);
    for (int m = 1; m < 45; m += 2) {
        const int n = std::min(60, static_cast<int>(resistance(m) / 14));
        TPIn_Histogram::AddHGUnit(column.NValues(), m, n, 0, 0, 0, QString(), false);
    }
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 2.4, 0, 0, 0, 0, QString(), true);
}

} // namespace generated_pile
