// The per-metre label columns of the item graph: the elapsed time and the
// water volume of each metre written at the plot's right edge, the smallest
// value framed blue and the largest framed red.
#pragma once

#include "core/graph/DrawGraph.h"

#include <vector>

struct TGraphString;

namespace talvero {

enum class DepthLabelKind {
    ElapsedTime, // at the top of its metre
    WaterVolume, // in the middle of its metre, the text 2 units lower
};

struct DepthLabelPlacement {
    EdgeRect plot;
    int startDepth = 0; // the project's start depth: label 0 stands for it
    int depthStart = 0; // the depth window
    int depthEnd = 2000;
    int depthSpan = 2000;
    double fontScale = 1.0; // the language's caption factor
};

// The text size of the labels: half the height of a metre, enlarged by a
// quarter and scaled for the language.
int depthLabelTextSize(const DepthLabelPlacement& at);

// Draws the labels on the text layer in the text layer's present font style.
// Labels whose metre lies outside the plot are not drawn.
void drawDepthLabels(TDraw_Graph& surface, const std::vector<TGraphString>& labels, DepthLabelKind kind,
                     const DepthLabelPlacement& at);

} // namespace talvero
