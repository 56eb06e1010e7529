#include "core/ppt/AugerTorqueEstimate.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Numbers.h"
#include "core/ppt/EstimateEntries.h"
#include "core/ppt/PptLookups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace talvero;

namespace {

constexpr int kItemForce = 500;
constexpr int kItemAugerTorque = 502;
constexpr int kItemAugerSpeed = 312;
constexpr int kWindowMm = 500;
constexpr double kTwoPi = 6.283185307179586;

struct Reading {
    double torque;
    double speed; // stored value / 10
    double force;
    std::int64_t time;  // 0.1 s
    std::int64_t depth; // mm
};

struct Onset {
    std::int64_t depth;
    double torque;
};

// One centimetre of depth: sums over the samples that fell into it.
struct Bin {
    std::int64_t depth; // mm, a multiple of 10
    double torque = 0.0;
    double speed = 0.0;
    double force = 0.0;
    double count = 0.0;
    double timeStep = 0.0;  // 0.1 s
    double depthStep = 0.0; // mm

    void add(const Bin& other)
    {
        torque += other.torque;
        speed += other.speed;
        force += other.force;
        count += other.count;
        timeStep += other.timeStep;
        depthStep += other.depthStep;
    }
};

// The torque at which the auger started turning before it reached a depth: the
// onset before the first later onset (in recording order) at or below the
// depth, else the last onset. Looked up by binary search over the running
// deepest onset, which first reaches the depth at that same onset.
class Baselines {
public:
    explicit Baselines(std::vector<Onset> onsets) : mOnsets(std::move(onsets))
    {
        std::int64_t deepest = INT64_MIN;
        for (std::size_t k = 1; k < mOnsets.size(); ++k) {
            deepest = std::max(deepest, mOnsets[k].depth);
            mDeepestFrom1.push_back(deepest);
        }
    }

    double at(std::int64_t depth) const
    {
        // Isolated single readings of torque leave no onset; nothing to subtract then.
        if (mOnsets.empty())
            return 0.0;
        const auto it = std::lower_bound(mDeepestFrom1.begin(), mDeepestFrom1.end(), depth);
        if (it == mDeepestFrom1.end())
            return mOnsets.back().torque;
        const auto k = static_cast<std::size_t>(it - mDeepestFrom1.begin()) + 1;
        return mOnsets[k - 1].torque;
    }

private:
    std::vector<Onset> mOnsets;
    std::vector<std::int64_t> mDeepestFrom1; // running maximum of onsets 1, 2, ...
};

// The readings of a record's samples, read where they stand: a copy of a long
// record's readings would cost more than the estimation itself.
class Readings {
public:
    explicit Readings(const TPIn_Data& record) : mUnits(record.mUnits) {}

    std::size_t size() const { return mUnits.size(); }
    Reading operator[](std::size_t i) const
    {
        const TPIn_Unit& unit = *mUnits[i];
        return {static_cast<double>(mTorque.Read(unit)), mSpeed.Read(unit) / 10.0,
                static_cast<double>(mForce.Read(unit)), unit.mTime, unit.mDepth};
    }

private:
    const std::vector<std::unique_ptr<TPIn_Unit>>& mUnits;
    const TPIn_Unit::ItemReader mTorque = TPIn_Unit::ReaderOf(kItemAugerTorque);
    const TPIn_Unit::ItemReader mSpeed = TPIn_Unit::ReaderOf(kItemAugerSpeed);
    const TPIn_Unit::ItemReader mForce = TPIn_Unit::ReaderOf(kItemForce);
};

std::vector<Onset> onsetsOf(const Readings& r)
{
    std::vector<Onset> onsets;
    if (r.size() < 2)
        return onsets;
    Reading before{};
    Reading here = r[0];
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        const Reading next = r[i + 1];
        const bool starts = i == 0 ? (here.torque > 0 && next.torque > 0)
                                   : (before.torque < 1 && here.torque > 0 && next.torque > 0);
        if (starts)
            onsets.push_back({here.depth, here.torque});
        before = here;
        here = next;
    }
    return onsets;
}

// Sorts the turning samples into centimetre bins. Bins are only ever appended
// at the deep end, so they ascend; a sample whose bin would lie between two
// existing bins is dropped.
std::vector<Bin> binsOf(const Readings& r, const Baselines& baselines, double weight)
{
    std::vector<Bin> bins;
    Reading before{};
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        const Reading here = r[i];
        const Reading previous = before;
        before = here;
        if (!(here.torque > 0))
            continue;
        const std::int64_t depth = here.depth;
        Bin sample{(depth / 10) * 10};
        sample.torque = here.torque - baselines.at(depth);
        sample.speed = here.speed;
        sample.force = here.force + weight;
        sample.count = 1.0;
        if (bins.empty()) {
            sample.timeStep = 1.0;
            sample.depthStep = static_cast<double>(i == 0 ? depth : depth - previous.depth);
            bins.push_back(sample);
            continue;
        }
        sample.timeStep = static_cast<double>(here.time - previous.time);
        sample.depthStep = static_cast<double>(depth - previous.depth);
        // Most samples start a new deepest bin or fall into the deepest one.
        if (bins.back().depth < sample.depth) {
            bins.push_back(sample);
            continue;
        }
        if (bins.back().depth == sample.depth) {
            bins.back().add(sample);
            continue;
        }
        // The first bin at or past the sample's own bin decides: the same bin
        // takes the sample; any later bin lies deeper than the sample itself
        // (no multiple of 10 falls between them), which drops it.
        const auto it = std::lower_bound(bins.begin(), bins.end(), sample.depth,
                                         [](const Bin& b, std::int64_t d) { return b.depth < d; });
        if (it == bins.end())
            bins.push_back(sample);
        else if (it->depth == sample.depth)
            it->add(sample);
    }
    return bins;
}

} // namespace

void mfCalcPPTLines(const TPIn_Data& record, const TNVOXSetup& settings, TDraw_Graph& pptGraph,
                    TPIn_Histogram& soil)
{
    for (int id : {706, 707, 708, 709, 714}) {
        if (TDraw_Line* line = surfaceLine(pptGraph, settings.LinesPPT, id))
            line->mPoints.clear();
    }
    const double weight = settings.PileWeight / 1000.0 * 0.0098 + settings.ChuckWeight / 1000.0 * 0.0098;
    const Readings readings(record);
    const Baselines baselines(onsetsOf(readings));
    const std::vector<Bin> bins = binsOf(readings, baselines, weight);

    std::vector<TPIn_HGUnit> power;
    std::vector<TPIn_HGUnit> drilling;
    for (std::size_t u = 0; u < bins.size(); ++u) {
        if (bins[u].depth < kWindowMm)
            continue;
        Bin sum{bins[u].depth};
        for (std::size_t v = u + 1; v > 0; --v) {
            if (bins[u].depth - kWindowMm > bins[v - 1].depth)
                break;
            sum.add(bins[v - 1]);
        }
        if (!(sum.count > 0))
            continue;
        const double torque = sum.torque / sum.count;
        const double speed = sum.speed / sum.count;
        const double force = sum.force / sum.count;
        // Metres per minute.
        const double rate = sum.timeStep == 0.0 ? 0.0 : (sum.depthStep / 1000.0) / (sum.timeStep / 600.0);
        if (!(rate > 0))
            continue;
        const double depthCm = static_cast<double>(bins[u].depth / 10);
        if (speed > 0 && rate / speed > 0) {
            // The power law acts on the torque per penetration per revolution
            // as a whole: A x (torque / (rate / speed)) ^ y.
            const double n = settings.A * std::pow(torque / (rate / speed), settings.y);
            power.push_back(estimateEntry(depthCm, truncToInt(n * 100.0)));
        }
        const double n = (kTwoPi * speed * torque / rate + force) * settings.Cn;
        drilling.push_back(estimateEntry(depthCm, truncToInt(n * 100.0)));
    }
    appendEntries(soil.blocks[2].second, std::move(power));
    appendEntries(soil.blocks[3].second, std::move(drilling));
}
