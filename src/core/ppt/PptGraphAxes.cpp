/*
 * Works out the PPT graph axes from the settings in 64-bit arithmetic and narrows each result back
 * to int. updatePptTickSteps writes the four value-axis steps into the settings. pptGridRuns,
 * pptScaleRun and pptDepthNumberStep read those steps back, so the steps match the ranges only
 * once it has run. updatePptDepthWindow places the fixed-height or stretched depth window and
 * fills the scroll bar, whose tag records the offset added to its values.
 */
#include "core/ppt/PptGraphAxes.h"

#include "core/settings/NVOXSetup.h"

#include <algorithm>
#include <limits>

namespace talvero {

namespace {

using Wide = std::int64_t;

// Depths are in centimetres, so a metre is 100 and depth / 100 gives metres.
constexpr Wide kOneMetre = 100;
// The time axis holds 0.1 s units.
constexpr Wide kTenthsPerMinute = 600;
constexpr Wide kMajorEvery = 5;
// Any N span below this gets the fixed step kMinNStep.
constexpr Wide kNarrowNAxis = 110;
constexpr Wide kMinNStep = 10;
constexpr Wide kWideNAxis = 60;
// A window longer than 1000 cm (10 m) gets depth numbers only on major lines.
constexpr Wide kLongWindow = 1000;

int clampToInt(Wide v)
{
    return static_cast<int>(
        std::clamp<Wide>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Depths come from files and settings the user may have edited: sums are
// formed wide and kept within half the int range, so that the differences
// the drawing forms from them cannot overflow.
int narrow(Wide v)
{
    return static_cast<int>(
        std::clamp<Wide>(v, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

Wide absMod100(Wide v)
{
    // The sign is dropped before %, so -150 and 150 both give 50.
    return (v < 0 ? -v : v) % kOneMetre;
}

// A step as stored: one of 0 or less stands for no lines, and five times a
// step beyond the int range is no step either.
int majorOf(int step)
{
    if (step <= 0)
        return 0;
    const Wide major = Wide{step} * kMajorEvery;
    // For example, a step of 500,000,000 would give a major step of 2.5e9, which is past INT_MAX,
    // so 0 is returned.
    return major > std::numeric_limits<int>::max() ? 0 : static_cast<int>(major);
}

int positive(int step)
{
    return step > 0 ? step : 0;
}

struct Range {
    int start;
    int end;
    int step;
};

Range rangeOf(const TNVOXSetup& s, PptAxis axis)
{
    switch (axis) {
    case PptAxis::Force: return {s.XSt_Pr, s.XEn_Pr, s.XSc_Pr};
    case PptAxis::Torque: return {s.XSt_Tr, s.XEn_Tr, s.XSc_Tr};
    case PptAxis::Time: return {s.XSt_PT, s.XEn_PT, s.XSc_PT};
    case PptAxis::NValue: return {s.XSt_Sp, s.XEn_Sp, s.XSc_Sp};
    case PptAxis::Bands: break;
    }
    return {0, 0, 0};
}

} // namespace

int pptAxisStep(std::int64_t span)
{
    Wide power = 1;
    for (int k = 0; k <= 6; ++k, power *= 10) {
        // Trace: a span of 30 gives 5 at power 1; a span of 150 passes every power-1 test, then
        // gives 20 at power 10. A negative span meets the first test, so it gives 1.
        if (span < 11 * power)
            return static_cast<int>(power);
        if (span < 22 * power)
            return static_cast<int>(2 * power);
        if (span < 55 * power)
            return static_cast<int>(5 * power);
    }
    return clampToInt(span / 10);
}

void updatePptTickSteps(TNVOXSetup& setup)
{
    // The span is formed wide so that extreme bounds cannot overflow; a reversed range gives a
    // negative span and a step of 1.
    setup.XSc_Pr = pptAxisStep(Wide{setup.XEn_Pr} - setup.XSt_Pr);
    setup.XSc_Tr = pptAxisStep(Wide{setup.XEn_Tr} - setup.XSt_Tr);
    // Each bound is cut to whole minutes before the span is formed.
    const Wide minutes = Wide{setup.XEn_PT} / kTenthsPerMinute - Wide{setup.XSt_PT} / kTenthsPerMinute;
    setup.XSc_PT = clampToInt(Wide{pptAxisStep(minutes)} * kTenthsPerMinute);
    const Wide nSpan = Wide{setup.XEn_Sp} - setup.XSt_Sp;
    // A span of 50 still gets step 10 instead of pptAxisStep's 5.
    setup.XSc_Sp = nSpan < kNarrowNAxis ? static_cast<int>(kMinNStep) : pptAxisStep(nSpan);
}

DepthWindow updatePptDepthWindow(const TNVOXSetup& setup, std::optional<DataExtent> extent, bool inRedraw,
                                 DepthScroll& scroll)
{
    const Wide a = setup.YSt_PA;
    const Wide b = setup.YEn_PA;
    Wide lo = 0;
    Wide hi = 0;
    // Without an extent, lo and hi stay 0 and every test that uses them is guarded by extent.
    if (extent) {
        lo = Wide{extent->lower} + setup.StartDepth;
        hi = Wide{extent->upper} + setup.StartDepth;
    }

    DepthWindow window;
    if (setup.AutoRng_PA) {
        Wide start = a;
        Wide end = b;
        // The window is widened only when data starts more than 1 cm above the axis start or ends
        // below its end.
        if (extent && lo + 1 < a) {
            const Wide x = lo - kOneMetre;
            start = x + absMod100(x);
        }
        if (extent && hi > b) {
            const Wide y = hi + kOneMetre;
            end = y - absMod100(y);
        }
        window.start = narrow(start);
        window.end = narrow(end);
        window.span = narrow(end - start);
        scroll.enabled = false;
        scroll.tag = 0;
        return window;
    }

    // Outside auto range the window keeps the axis height and slides between smin and smax.
    const Wide height = b - a;
    Wide smin = a;
    Wide smax = a;
    if (extent) {
        if (lo + 1 < a)
            smin = lo - kOneMetre;
        if (hi > b)
            smax = hi + kOneMetre - height;
    }
    // During a redraw the bar value minus the previous tag turns back into a depth.
    Wide p = inRedraw ? Wide{scroll.position} - scroll.tag : a;
    // smin never exceeds a and smax never falls below it, so after these tests p lies within
    // [smin, smax].
    if (p > smax)
        p = smax;
    else if (setup.AutoScr_PA && !inRedraw)
        p = smax;
    else if (p < smin)
        p = smin;
    window.start = narrow(p);
    window.end = narrow(p + height);
    window.span = narrow(height);

    scroll.enabled = smax != smin;
    if (scroll.enabled) {
        // When smax is negative, every bar value is raised by -smax so that smax maps to 0. The
        // tag keeps that shift for the next redraw to subtract.
        const Wide shift = smax < 0 ? -smax : 0;
        scroll.tag = narrow(shift);
        scroll.position = narrow(p + shift);
        scroll.minimum = narrow(smin + shift);
        // The range reaches one page, a metre, past smax.
        scroll.maximum = narrow(smax + shift + kOneMetre);
        scroll.pageSize = static_cast<int>(kOneMetre);
    } else {
        scroll.tag = 0;
    }
    return window;
}

GridRuns pptGridRuns(const TNVOXSetup& setup, PptAxis axis)
{
    const Range r = rangeOf(setup, axis);
    return {{r.start, r.end, positive(r.step)}, {r.start, r.end, majorOf(r.step)}};
}

GridRuns pptDepthGridRuns(const TNVOXSetup& setup, int depthStart, int depthEnd)
{
    return {{depthStart, depthEnd, positive(setup.YSc_PA)}, {depthStart, depthEnd, majorOf(setup.YSc_PA)}};
}

AxisRun pptScaleRun(const TNVOXSetup& setup, PptAxis axis)
{
    const Range r = rangeOf(setup, axis);
    switch (axis) {
    case PptAxis::Force:
    case PptAxis::Torque: return {r.start, r.end, majorOf(r.step)};
    // Time numbers are in minutes: a step of 3000 (5 min) gives numbers every 25 minutes.
    case PptAxis::Time:
        return {static_cast<int>(r.start / kTenthsPerMinute), static_cast<int>(r.end / kTenthsPerMinute),
                majorOf(static_cast<int>(r.step / kTenthsPerMinute))};
    case PptAxis::NValue: {
        const bool wide = Wide{r.end} - r.start >= kWideNAxis;
        // For example, 0 to 100 with step 10 puts numbers at every 20.
        const Wide step = r.step <= 0 ? 0 : (wide ? Wide{r.step} * 2 : r.step);
        return {r.start, r.end, step > std::numeric_limits<int>::max() ? 0 : static_cast<int>(step)};
    }
    case PptAxis::Bands: break;
    }
    return {};
}

int pptDepthNumberStep(const TNVOXSetup& setup, int depthStart, int depthEnd)
{
    // YSc_PA is in centimetres; 250 gives 2 m, and anything below 100 gives 0.
    const int metres = setup.YSc_PA > 0 ? static_cast<int>(setup.YSc_PA / kOneMetre) : 0;
    if (Wide{depthEnd} - depthStart > kLongWindow)
        return majorOf(metres);
    return metres;
}

bool pptRunFits(const AxisRun& run, int pixels)
{
    if (run.step <= 0 || run.end <= run.start)
        return false;
    // A run from 0 to 1000 with step 1 has 1000 lines, which does not fit on 500 pixels. A width
    // of 0 or less counts as one pixel.
    return (Wide{run.end} - run.start) / run.step <= std::max(pixels, 1);
}

} // namespace talvero
