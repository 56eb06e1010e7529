// The axes of the estimated-ground-condition graphs: the tick steps of the
// four value axes, written into the settings before every redraw, the shown
// depth window with its scroll bar, and what each column's grid and numbers
// run over. A step of 0 or less draws nothing, whatever a settings file held.
#pragma once

#include "core/graph/DepthWindow.h"

#include <cstdint>
#include <optional>

struct TNVOXSetup;

namespace talvero {

// A 1-2-5 series for about five to ten steps over the span: below 11 a step
// of 1, 11 to 21 a step of 2, 22 to 54 a step of 5, 55 to 109 a step of 10
// and so on; a span of 55,000,000 or more a tenth of itself; a negative span 1.
int pptAxisStep(std::int64_t span);

// XSc_Pr, XSc_Tr, XSc_PT (whole minutes, in 0.1 s) and XSc_Sp (never below
// 10) from the ranges of their axes.
void updatePptTickSteps(TNVOXSetup& setup);

// The shown depths and the scroll bar from the estimation's depth axis
// (YSt_PA, YEn_PA, AutoScr_PA, AutoRng_PA), StartDepth and the data extent
// of the press-in force line. inRedraw: the window follows the scroll
// position; otherwise it returns to the axis start, or with AutoScr_PA to
// the deepest data. The position always lies within the bar's range.
DepthWindow updatePptDepthWindow(const TNVOXSetup& setup, std::optional<DataExtent> extent, bool inRedraw,
                                 DepthScroll& scroll);

// The value axes of the four columns.
enum class PptAxis {
    Force = 0,
    Torque = 1,
    Time = 2,   // 0.1 s on the grid, minutes in the numbers
    Bands = 3,  // the soil-class column: depth lines only
    NValue = 4, // estimated N and qc
};

// What one run of lines or numbers covers: the multiples of step between
// start and end; step 0 draws nothing.
struct AxisRun {
    int start = 0;
    int end = 0;
    int step = 0;

    bool operator==(const AxisRun&) const = default;
};

// The vertical grid lines of a column: minor lines every step, major lines
// every five steps.
struct GridRuns {
    AxisRun minor;
    AxisRun major;

    bool operator==(const GridRuns&) const = default;
};

GridRuns pptGridRuns(const TNVOXSetup& setup, PptAxis axis);
// The horizontal grid lines over the depth window, from YSc_PA.
GridRuns pptDepthGridRuns(const TNVOXSetup& setup, int depthStart, int depthEnd);
// The numbers over a column: force, torque and time on every major line, N
// on every line or, over a range of 60 or more, every second one.
AxisRun pptScaleRun(const TNVOXSetup& setup, PptAxis axis);
// The step of the depth numbers in metres: YSc_PA div 100, five times that
// over a window longer than 10 m; 0 (no numbers) below a metre.
int pptDepthNumberStep(const TNVOXSetup& setup, int depthStart, int depthEnd);

// Lines of a run that fit on the pixels of its axis: a run denser than one
// line per pixel would paint the column solid and is left out, which also
// bounds the work of a tiny step over a huge range.
bool pptRunFits(const AxisRun& run, int pixels);

} // namespace talvero
