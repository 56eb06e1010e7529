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

// The smallest label text height (1/96 inch): smaller labels are not read
// at a glance, as a 20 m window on a 768-line screen would make them.
inline constexpr int kDepthLabelMinTextSize = 16;

struct DepthLabelPlacement {
    EdgeRect plot;
    int startDepth = 0; // the project's start depth: label 0 stands for it
    int depthStart = 0; // the depth window
    int depthEnd = 2000;
    int depthSpan = 2000;
    double fontScale = 1.0; // the language's caption factor
    // The colour behind the labels' texts, which keeps grid lines from
    // striking through them; the surface's background colour leaves the
    // grid showing.
    std::int32_t textBackground = -1;
    // How far left of the plot's right edge the column ends (1/96 inch).
    int rightInset = 0;
};

// The text size of the labels: half the height of a metre, enlarged by a
// quarter and scaled for the language, but not below kDepthLabelMinTextSize.
int depthLabelTextSize(const DepthLabelPlacement& at);

// The width a column of labels takes at the plot's right edge, frames included.
int depthLabelColumnWidth(TDraw_Graph& surface, const std::vector<TGraphString>& labels,
                          const DepthLabelPlacement& at);

// Draws the labels on the text layer in the text layer's present font style,
// each whole inside the plot, on its background and inside its frame. A label
// that would overlap the one drawn above it is left out unless it is framed.
void drawDepthLabels(TDraw_Graph& surface, const std::vector<TGraphString>& labels, DepthLabelKind kind,
                     const DepthLabelPlacement& at);

} // namespace talvero
