/*
 * Estimates Ic, SPT-N and qc from the press-in force alone. scanStrokes sorts the chuck-down
 * samples with positive force into first-penetration and re-penetration lists and marks strokes.
 * mfEstimateSoil then takes a depth window below each stroke's start and averages both lists
 * there. estimatePoint turns the difference of the two means (tip force) and the re-penetration
 * mean (shaft force) into a result point at the window's middle. writeStandardSeries interpolates
 * the finished series onto the main force line's depths, so it runs only after every stroke has
 * been estimated.
 */
#include "core/ppt/StandardEstimate.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Numbers.h"
#include "core/ppt/EstimateEntries.h"
#include "core/ppt/PptLookups.h"
#include "core/settings/PileTypes.h"

#include <algorithm>
#include <cmath>

using namespace talvero;

namespace {

constexpr int kItemForce = 500;
constexpr int kFlagChuckDown = 20;

// One sample as kept by the scan: record depth and the value of item 500.
struct DepthForce {
    int depth; // mm
    int force;
};

// start is the first re-penetration depth after a first penetration; end follows each later
// re-penetration depth.
struct Stroke {
    double start; // mm
    double end;   // mm
};

// Settings converted once per run; the window limits are given in per cent of the pile's
// equivalent outer diameter.
struct Parameters {
    double upper = 0.0; // window top below the stroke start, m
    double lower = 0.0; // window bottom below the stroke start, m
    double tipArea = 0.0;
    double perimeter = 0.0;
    double alpha = 0.0;
    double beta = 0.0;
    double gammaT = 0.0;
    double gammaSat = 0.0;
    double pa = 0.0;
    double waterLevel = 0.0; // m
    double weight = 0.0;     // pile and chuck, added to every force
};

Parameters parametersOf(const TNVOXSetup& s, const Pile_Data& pile)
{
    Parameters p;
    const double d = pile.EqOuterDiameter / 1000.0;
    // For example, UpperLimits 50 with an 800 mm diameter puts the window top 0.4 m below the
    // stroke start.
    p.upper = s.UpperLimits / 100.0 * d;
    p.lower = s.LowerLimits / 100.0 * d;
    p.tipArea = pile.BaseArea / 1000.0 / 1000.0;
    p.perimeter = pile.Perimeter / 1000.0;
    p.alpha = s.Alpha / 100.0;
    p.beta = s.Beta / 100.0;
    p.gammaT = s.Gammat;
    p.gammaSat = s.Gammasat;
    p.pa = s.Pa;
    p.waterLevel = s.WatLv / 100.0;
    p.weight = s.PileWeight / 1000.0 * 0.0098 + s.ChuckWeight / 1000.0 * 0.0098;
    return p;
}

// Splits the pressing samples into first penetration (deeper than ever before)
// and re-penetration (deeper than every earlier re-penetration), and marks a
// stroke from each return to re-penetration. Both lists come out in strictly
// ascending depth.
void scanStrokes(const TPIn_Data& record, std::vector<DepthForce>& first, std::vector<DepthForce>& again,
                 std::vector<Stroke>& strokes)
{
    // Starting far below any depth makes the first accepted sample a first penetration.
    int maxA = -99999;
    int maxB = -99999;
    // 0 before any sample, 1 after a first penetration, 2 after a re-penetration.
    int state = 0;
    for (const auto& unit : record.mUnits) {
        const int force = unit->GetItemValue(kItemForce);
        if (unit->GetFlag(kFlagChuckDown) != 1 || force <= 0)
            continue;
        const int depth = unit->mDepth;
        // maxB is never reset, so a re-penetration counts only once it passes every earlier one.
        // After pressing to 1000 and back, 800 to 1000 is re-penetration; after pressing on to
        // 1010 and back, 900 is skipped because 1000 was already re-penetrated.
        if (depth > maxA) {
            first.push_back({depth, force});
            state = 1;
            maxA = depth;
        } else if (depth > maxB) {
            again.push_back({depth, force});
            // A stroke opens only where the samples turn from first penetration to re-penetration.
            if (state == 1)
                strokes.push_back({static_cast<double>(depth), 0.0});
            state = 2;
            maxB = depth;
            if (!strokes.empty())
                strokes.back().end = depth;
        }
    }
}

// Mean force of the pairs whose depth in metres lies in [top, bottom]; 0 when
// none does. The list ascends by depth, so the window is found by search.
double meanForce(const std::vector<DepthForce>& list, double top, double bottom)
{
    // partition_point needs the list ascending by depth, which scanStrokes guarantees; both window
    // ends are included.
    auto it = std::partition_point(list.begin(), list.end(),
                                   [top](const DepthForce& p) { return p.depth / 1000.0 < top; });
    double sum = 0.0;
    int count = 0;
    for (; it != list.end() && it->depth / 1000.0 <= bottom; ++it) {
        sum += it->force;
        ++count;
    }
    return count > 0 ? sum / count : 0.0;
}

// Adds Ic, N and qc of one stroke at depth z from its mean forces, unless
// the stroke gives no usable point.
void estimatePoint(const Parameters& p, double z, double meanA, double tipForce, double meanB,
                   StandardSeries& out)
{
    // The weight appears in both forces, so it cancels in their difference and only moves the
    // shaft force.
    const double total = meanA + p.weight;
    const double shaft = meanB + p.weight;
    if (!(z > 0.0 && tipForce > 0.0 && total > shaft))
        return;
    double sigmaV = 0.0;
    double sigmaV1 = 0.0;
    // Below the water level the soil's saturated unit weight applies, and 9.81 is taken off it for
    // the effective stress.
    if (z > p.waterLevel) {
        sigmaV = p.gammaT * p.waterLevel + p.gammaSat * (z - p.waterLevel);
        sigmaV1 = p.gammaT * p.waterLevel + (p.gammaSat - 9.81) * (z - p.waterLevel);
    } else {
        sigmaV = p.gammaT * z;
        sigmaV1 = sigmaV;
    }
    // Tip resistance over the effective tip area; shaft friction over the shaft area down to z.
    const double qt = tipForce / (p.alpha * p.tipArea);
    const double fs = shaft / (p.beta * p.perimeter * z);
    const double qn = qt - sigmaV;
    const double fr = fs / qn * 100.0;
    const double qtNorm = sigmaV1 > 0.0 ? qn / sigmaV1 : 0.0;
    // Both go into logarithms, so a net tip resistance at or below the overburden, or a
    // non-positive shaft force, gives no point.
    if (!(qtNorm > 0.0 && fr > 0.0))
        return;
    // With qtNorm 100 and fr 1 %: a = 1.47, b = 1.22 and Ic = 1.91, so N divides the tip force by
    // 0.585 x 8.5 x Pa x alpha x tip area.
    const double a = 3.47 - std::log10(qtNorm);
    const double b = std::log10(fr) + 1.22;
    const double ic = std::pow(a * a + b * b, 0.5);
    double n = tipForce / ((1.0 - ic / 4.6) * 8.5 * p.pa * p.alpha * p.tipArea);
    // Ic above 4.6 makes the factor negative; N is then held at 0.
    if (n < 0.0)
        n = 0.0;
    const double qc = tipForce / (p.alpha * p.tipArea) / 1000.0;
    // A zero tip area, perimeter, alpha or Pa in the settings gives no number
    // to draw or export.
    if (!std::isfinite(ic) || !std::isfinite(n) || !std::isfinite(qc))
        return;
    out.z.push_back(z);
    out.ic.push_back(ic);
    out.n.push_back(n);
    out.qc.push_back(qc);
}

} // namespace

void talvero::writeStandardSeries(const StandardSeries& series, const std::vector<TLineData>& forcePoints,
                                  TDraw_Line& line706, TDraw_Line& line707, TDraw_Line& line714,
                                  HGUnitList& nValues)
{
    const std::size_t n = series.z.size();
    if (n == 0)
        return;
    const double z0 = series.z.front();
    const double zL = series.z.back();
    std::vector<TPIn_HGUnit> entries;
    entries.reserve(forcePoints.size());
    line706.mPoints.reserve(line706.mPoints.size() + forcePoints.size());
    line707.mPoints.reserve(line707.mPoints.size() + forcePoints.size());
    line714.mPoints.reserve(line714.mPoints.size() + forcePoints.size());
    std::size_t j = 0;
    for (const TLineData& point : forcePoints) {
        const double d = point.mDepth / 100.0;
        double ic = 0.0;
        double nValue = 0.0;
        double qc = 0.0;
        // Force points outside the series' depth range get 0 on every line.
        if (z0 <= d && d <= zL) {
            if (n == 1) {
                // A single result point has no segment to interpolate on.
                ic = series.ic[0];
                nValue = series.n[0] * 100.0;
                qc = series.qc[0] * 100.0;
            } else {
                // The search only goes forward from the segment last found. For force points in
                // ascending depth each segment is visited once; otherwise the point uses segment
                // j.
                for (std::size_t k = j; k + 1 < n; ++k) {
                    if (series.z[k] <= d && d <= series.z[k + 1]) {
                        j = k;
                        break;
                    }
                }
                const double span = series.z[j + 1] - series.z[j];
                // A segment of zero length takes the values of its first point.
                const double f = span == 0.0 ? 0.0 : (d - series.z[j]) / span;
                ic = series.ic[j] + (series.ic[j + 1] - series.ic[j]) * f;
                nValue = (series.n[j] + (series.n[j + 1] - series.n[j]) * f) * 100.0;
                qc = (series.qc[j] + (series.qc[j + 1] - series.qc[j]) * f) * 100.0;
            }
        }
        // qc keeps its depth a hundred times finer than the other lines.
        line714.mPoints.push_back({1, truncToInt(point.mDepth * 100.0), truncToInt(qc)});
        line706.mPoints.push_back({1, point.mDepth, truncToInt(ic * 100.0)});
        line707.mPoints.push_back(
            {static_cast<std::uint8_t>(nValue > 0.0 ? 1 : 0), point.mDepth, truncToInt(nValue)});
        entries.push_back(estimateEntry(point.mDepth, truncToInt(nValue)));
    }
    // The entries are appended to block 1 in one step, after all the lines.
    appendEntries(nValues, std::move(entries));
}

void mfEstimateSoil(const TPIn_Data& record, const TNVOXSetup& settings, const TDraw_Graph& mainGraph,
                    TDraw_Graph& pptGraph, TPIn_Histogram& soil)
{
    // The pipe-pile check comes before the range check and only empties block 1.
    const int pileType = mfFindPileType(settings, settings.PileName);
    if (pileType == kPipePileIndex
        && (settings.PipePileODiameter == 0 || settings.PipePileThickness == 0
            || settings.PipePileSoilLength == 0)) {
        soil.blocks[1].second.clear();
        return;
    }
    if (pileType < 0 || pileType >= settings.PileTypes.size())
        return;
    // Every line must exist on its surface; otherwise nothing is written and block 1 stays as it
    // was.
    const TDraw_Line* force = surfaceLine(mainGraph, settings.LinesI, kItemForce);
    TDraw_Line* line706 = surfaceLine(pptGraph, settings.LinesPPT, 706);
    TDraw_Line* line707 = surfaceLine(pptGraph, settings.LinesPPT, 707);
    TDraw_Line* line714 = surfaceLine(pptGraph, settings.LinesPPT, 714);
    if (force == nullptr || line706 == nullptr || line707 == nullptr || line714 == nullptr)
        return;

    const Parameters p = parametersOf(settings, settings.PileTypes[pileType]);
    std::vector<DepthForce> first;
    std::vector<DepthForce> again;
    std::vector<Stroke> strokes;
    scanStrokes(record, first, again, strokes);

    StandardSeries series;
    for (const Stroke& stroke : strokes) {
        // A stroke starting at 5000 mm with limits 0.4 m and 1.2 m gives the window 5.4 to 6.2 m.
        // If the stroke ends at 6.0 m, the bottom is cut to 6.0 and the point lies at 5.7 m.
        const double top = stroke.start / 1000.0 + p.upper;
        double bottom = stroke.start / 1000.0 + p.lower;
        if (!(stroke.end / 1000.0 > top))
            continue;
        if (stroke.end / 1000.0 < bottom)
            bottom = stroke.end / 1000.0;
        const double mid = (top + bottom) / 2.0;
        const double meanA = meanForce(first, top, bottom);
        const double meanB = meanForce(again, top, bottom);
        // A point needs re-penetration force in the window that is smaller than the
        // first-penetration force; their difference is the tip force.
        if (meanB > 0.0 && meanA > meanB)
            estimatePoint(p, mid, meanA, meanA - meanB, meanB, series);
    }
    writeStandardSeries(series, force->mPoints, *line706, *line707, *line714, soil.blocks[1].second);
}
