/*
 * Turns an axis kind into a start, end, step and background colour, taken from the setup for item,
 * force and torque axes and from the axis state for the N-value axis. drawAxes paints the
 * background, then the minor grids, then major grids every fifth step over them. drawAxisNumbers
 * labels the depth axis or the value axis.
 */
#include "core/graph/GraphAxes.h"

#include "core/settings/NVOXSetup.h"

namespace talvero {

AxisSpec axisSpec(int kind, const TNVOXSetup& setup, const GraphAxisState& state, const GraphColours& colours)
{
    switch (kind) {
    case kAxisItem: return {setup.XSt_It, setup.XEn_It, setup.XSc_It, true, colours.plot};
    case kAxisForce: return {setup.XSt_CA, setup.XEn_CA, setup.XSc_CA, true, colours.plotForce};
    case kAxisTorque: return {setup.XSt_CB, setup.XEn_CB, setup.XSc_CB, true, colours.plotTorque};
    // The N-value axis has fifthLines false, so drawAxes gives it no major vertical grid.
    case kAxisNValue: return {state.nMin, state.nMax, state.nStep, false, colours.area};
    // An unknown kind gets step 0, which leaves out its vertical grid and its numbers.
    default: return {0, 0, 0, false, colours.area};
    }
}

void drawAxes(TDraw_Graph& surface, const EdgeRect& r, int kind, const TNVOXSetup& setup,
              const GraphAxisState& state, const GraphColours& colours)
{
    const AxisSpec x = axisSpec(kind, setup, state, colours);
    const int ySc = setup.YSc;
    surface.FillRect(r.left, r.top, r.right, r.bottom, x.background);
    if (x.step != 0)
        surface.DrawVertGrid(r.left, r.top, r.right, r.bottom, x.start, x.end, x.step, colours.gridMinor);
    if (ySc != 0)
        surface.DrawHorzGrid(r.left, r.top, r.right, r.bottom, state.depthStart, state.depthEnd, ySc,
                             colours.gridMinor);
    if (x.step != 0 && x.fifthLines)
        surface.DrawVertGrid(r.left, r.top, r.right, r.bottom, x.start, x.end, 5 * x.step, colours.gridMajor);
    if (ySc != 0)
        surface.DrawHorzGrid(r.left, r.top, r.right, r.bottom, state.depthStart, state.depthEnd, 5 * ySc,
                             colours.gridMajor);
}

// The grid step is divided by 100 with integer division. For example, YSc 200 with depths 0 to
// 1500 gives 2, then 10 because the span is over 1000. Any YSc below 100 gives 0.
int depthNumberStep(int depthGridStep, int depthStart, int depthEnd)
{
    const int metres = depthGridStep / 100;
    return depthEnd - depthStart <= 1000 ? metres : 5 * metres;
}

void drawAxisNumbers(TDraw_Graph& surface, const EdgeRect& r, int kind, int textSize, const TNVOXSetup& setup,
                     const GraphAxisState& state, const GraphColours& colours)
{
    if (kind == kAxisDepth) {
        const int step = depthNumberStep(setup.YSc, state.depthStart, state.depthEnd);
        // A zero step would label nothing, so the depth scale is skipped.
        if (step == 0)
            return;
        surface.DrawScaleY(r.left, r.top, r.right, r.bottom, state.depthStart / 100.0, state.depthEnd / 100.0,
                           step, colours.text, textSize);
        return;
    }
    // The soil axis has no numbers.
    if (kind == kAxisSoil)
        return;
    const AxisSpec x = axisSpec(kind, setup, state, colours);
    surface.DrawScaleX(r.left, r.top, r.right, r.bottom, x.start, x.end, x.step, colours.text, textSize);
}

} // namespace talvero
