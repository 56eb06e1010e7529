// The plot backgrounds, grids and axis numbers of the graph window's image,
// one axis kind at a time: the item graph, the force and torque graphs of the
// comparison layout, the soil strip, the SPT-N strip and the depth axis.
#pragma once

#include "core/graph/DrawGraph.h"

#include <cstdint>

struct TNVOXSetup;

namespace talvero {

enum AxisKind : int {
    kAxisItem = 0,
    kAxisForce = 1,
    kAxisTorque = 2,
    kAxisSoil = 3,
    kAxisNValue = 4,
    kAxisDepth = 100,
};

// The colours of the image.
struct GraphColours {
    std::int32_t area = 0xFFFFFF;
    std::int32_t plot = 0xFFFFFF;
    std::int32_t plotForce = 0xFFFFFF;
    std::int32_t plotTorque = 0xFFFFFF;
    std::int32_t gridMinor = 0x808080;
    std::int32_t gridMajor = 0x000000;
    std::int32_t text = 0x000000;
};

// The depth window and the SPT-N axis of the window.
struct GraphAxisState {
    int depthStart = 0;
    int depthEnd = 2000;
    int nMin = 0;
    int nMax = 50;
    int nStep = 25;
};

// The horizontal axis of a kind: its value range and step (step 0 for a
// kind without one), whether every fifth step is a dark line, and the
// plot's background.
struct AxisSpec {
    int start = 0;
    int end = 0;
    int step = 0;
    bool fifthLines = false;
    std::int32_t background = 0xFFFFFF;
};

AxisSpec axisSpec(int kind, const TNVOXSetup& setup, const GraphAxisState& state,
                  const GraphColours& colours);

// Fills the rectangle with the kind's background and draws its grid: thin
// lines at every step across and every YSc down, dark lines at every fifth.
void drawAxes(TDraw_Graph& surface, const EdgeRect& r, int kind, const TNVOXSetup& setup,
              const GraphAxisState& state, const GraphColours& colours);

// The numbers of a kind in the rectangle; the depth kind writes metres
// beside the depth window at a step of YSc / 100 m, five times that when the
// window is longer than 10 m, none when that step is 0.
void drawAxisNumbers(TDraw_Graph& surface, const EdgeRect& r, int kind, int textSize, const TNVOXSetup& setup,
                     const GraphAxisState& state, const GraphColours& colours);

// The step of the depth numbers in whole metres; 0 draws none.
int depthNumberStep(int depthGridStep, int depthStart, int depthEnd);

} // namespace talvero
