#include "core/ppt/RotaryEstimate.h"

#include "core/data/PInData.h"
#include "core/platform/Numbers.h"
#include "core/ppt/EstimateEntries.h"
#include "core/ppt/PptLookups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

using namespace talvero;

namespace {

constexpr int kItemForce = 500;
constexpr int kItemChuckTorque = 506;
constexpr int kItemChuckSpeed = 313;
constexpr double kPi = std::numbers::pi;
constexpr double kQuarterPi = 0.7853981633974483;

struct Parameters {
    std::int64_t step = 0; // mm
    double ls = 0.0;       // soil length, m
    double lp = 0.0;       // press-in length, m
    double stepM = 0.0;
    double weight = 0.0; // pile and chuck, added to every force
};

// The parameters when the estimation applies to the settings' pile. For a
// tubular pile that lacks what the estimation needs, block 4 is emptied and
// there is nothing to compute.
std::optional<Parameters> parametersFor(const TNVOXSetup& s, TPIn_Histogram& soil)
{
    if (!isTubularPileName(s.PileName))
        return std::nullopt;
    Parameters p;
    p.step = truncToInt(s.DeltazPPT * 1000.0);
    p.ls = s.SoilLength / 100.0;
    p.lp = s.PInLength / 100.0;
    p.stepM = static_cast<double>(p.step) / 1000.0;
    p.weight = (static_cast<double>(s.PileWeight) + s.ChuckWeight) / 1000.0 * 9.8 / 1000.0;
    // A depth step of 0 would put every depth into one step of no length.
    if (p.ls == 0.0 || p.lp == 0.0 || s.PileODiameter == 0 || s.PileThickness == 0 || s.NumBit == 0
        || s.GSoil_Data.isEmpty() || p.step <= 0) {
        soil.blocks[4].second.clear();
        return std::nullopt;
    }
    return p;
}

// Work of the step from the previous sample's time and depth to this sample;
// none when the pile did not advance or the depth lies in no ground layer.
std::optional<double> stepWork(const TNVOXSetup& s, const Parameters& p, const TPIn_Unit& sample,
                               std::int64_t timeBefore, std::int64_t depthBefore)
{
    const std::int64_t dt = sample.mTime - timeBefore;
    const std::int64_t dd = sample.mDepth - depthBefore;
    const double theta = mfGroundValueAt(s, sample.mDepth);
    if (!(dd > 0 && theta >= 0.0))
        return std::nullopt;
    return mfPowerMethodN(s, sample.GetItemValue(kItemChuckTorque),
                          sample.GetItemValue(kItemChuckSpeed) / 10.0, static_cast<double>(dt) / 10.0,
                          static_cast<double>(dd) / 1000.0, sample.GetItemValue(kItemForce) + p.weight, p.ls,
                          p.lp, theta * kPi / 180.0);
}

// SPT-N of a depth step from its work: the step's energy per area compared
// with that of a standard penetration test. Worked out once for a block of
// steps; n() evaluates the same expression, so the result is the same.
struct MwdScale {
    double energy = 0.0; // per unit of work
    double pile = 0.0;

    double n(double work) const { return energy * work / pile; }
};

MwdScale mwdScale(const TNVOXSetup& s, double ls, double lp, double dz)
{
    const double d = s.PileODiameter / 1000.0;
    const double t = s.PileThickness / 1000.0;
    const double ratio = ls / lp;
    // The effective area of the standard sampler (0.051 m outside, 0.035 m
    // inside) and of the pile: its wall plus the unplugged part of its inside.
    const double as =
        (0.051 * 0.051 - 0.035 * 0.035) * kQuarterPi + (1.0 - s.FFR_Alpha) * kQuarterPi * (0.035 * 0.035);
    const double ap = kPi * t * (d - t) + (d - 2.0 * t) * (d - 2.0 * t) * (1.0 - ratio) * kQuarterPi;
    // A 63.5 kg hammer dropped 0.76 m over 0.3 m of penetration.
    return {1000.0 * as * 0.3, 1.0 * 63.5 * 9.8 * 0.76 * s.SPTe * ap * dz};
}

// Block 4 anew: one entry per depth step, at the step's lower end. The entries
// are rewritten in place, as many AddHGUnit calls on an emptied list would
// leave them, so that a live sample costs no allocation per step.
void rebuildBlock(const TNVOXSetup& s, const Parameters& p, const std::vector<double>& works,
                  TPIn_Histogram& soil)
{
    HGUnitList& list = soil.blocks[4].second;
    list.resize(works.size());
    const double stepCm = static_cast<double>(p.step / 10);
    const MwdScale scale = mwdScale(s, p.ls, p.lp, p.stepM);
    for (std::size_t k = 0; k < works.size(); ++k) {
        const double n = scale.n(works[k]);
        // A pile without effective area (its wall as thick as its radius and
        // the soil plug as long as the pile) has no finite N.
        const double value = std::isfinite(n) ? truncToInt(n * 100.0) : 0.0;
        assignEstimate(list[k], stepCm * static_cast<double>(k + 1), value);
    }
    if (!list.empty())
        list.back().current = 1;
}

} // namespace

double mfPowerMethodN(const TNVOXSetup& settings, double T, double Nr, double dt, double dz, double F,
                      double Ls, double Lp, double theta)
{
    const double d = settings.PileODiameter / 1000.0;
    const double t = settings.PileThickness / 1000.0;
    const double nb = settings.NumBit;
    const double ratio = Ls / Lp;
    if (dz == 0.0)
        return 0.0;
    if (dz < 0.0)
        dz = -dz;
    const double inner = d - 2.0 * t;
    // Circumferential travel per unit of penetration.
    const double lambda = Nr * kPi * d * dt / (60.0 * dz);
    const double s1 = lambda / 2.0 * d;
    const double den =
        3.0 * lambda * kPi * (1.0 - ratio) * (inner * inner) + 12.0 * lambda * nb * settings.tT * settings.wT;
    const double h = den == 0.0 ? 0.0
                                : (std::tan(theta) * (1.0 - ratio) * lambda * kPi * (inner * inner * inner)
                                   + 6.0 * settings.tT * kPi * ((d - t) * (d - t)))
                                      / den;
    const double j = h - s1 == 0.0 ? 0.0 : (T - s1 * F) / (h - s1);
    const double work = j >= 0.0 ? kPi * Nr * dt / 30.0 * h * j + j * dz : 0.0;
    return std::isfinite(work) ? work : 0.0;
}

double mfMwdMethodN(const TNVOXSetup& settings, double Wk, double Ls, double Lp, double dz)
{
    return mwdScale(settings, Ls, Lp, dz).n(Wk);
}

void mfCalcRotaryPPT(const TPIn_Data& record, const TNVOXSetup& settings, TPIn_Histogram& soil,
                     std::vector<double>& mvPPTValues)
{
    mvPPTValues.clear();
    const std::optional<Parameters> p = parametersFor(settings, soil);
    if (!p)
        return;
    struct Counted {
        std::int64_t depth;
        double work;
    };
    std::vector<Counted> counted;
    std::int64_t timeBefore = 0;
    std::int64_t depthBefore = 0;
    std::int64_t deepest = 0;
    for (const auto& unit : record.mUnits) {
        if (const std::optional<double> work = stepWork(settings, *p, *unit, timeBefore, depthBefore))
            counted.push_back({unit->mDepth, *work});
        deepest = std::max<std::int64_t>(deepest, unit->mDepth);
        timeBefore = unit->mTime;
        depthBefore = unit->mDepth;
    }
    const std::int64_t steps = deepest / p->step + (deepest % p->step != 0 ? 1 : 0);
    mvPPTValues.assign(static_cast<std::size_t>(steps), 0.0);
    for (const Counted& c : counted) {
        if (c.depth <= 0)
            continue;
        // The deepest sample on a step boundary closes the last step rather
        // than opening one of its own.
        const auto k = std::min(c.depth / p->step, steps - 1);
        mvPPTValues[static_cast<std::size_t>(k)] += c.work;
    }
    rebuildBlock(settings, *p, mvPPTValues, soil);
}

void mfCalcRotaryPPTLive(const TPIn_Unit& newest, const TPIn_Unit* previous, const TNVOXSetup& settings,
                         TPIn_Histogram& soil, std::vector<double>& mvPPTValues)
{
    const std::optional<Parameters> p = parametersFor(settings, soil);
    if (!p)
        return;
    if (previous == nullptr)
        mvPPTValues.clear();
    if (mvPPTValues.empty())
        mvPPTValues.push_back(0.0);
    const std::int64_t timeBefore = previous != nullptr ? previous->mTime : 0;
    const std::int64_t depthBefore = previous != nullptr ? previous->mDepth : 0;
    const std::int64_t depth = newest.mDepth;
    // As in the full form, depths at or above the ground surface do no work on it.
    if (depth > 0) {
        if (const std::optional<double> work = stepWork(settings, *p, newest, timeBefore, depthBefore)) {
            const auto size = static_cast<std::int64_t>(mvPPTValues.size());
            if (size * p->step <= depth)
                mvPPTValues.push_back(*work);
            else
                mvPPTValues[static_cast<std::size_t>(depth / p->step)] += *work;
        }
    }
    rebuildBlock(settings, *p, mvPPTValues, soil);
}
