// The window of depths the graph shows and its vertical scroll bar: either
// an automatic range that always shows all data, or a window of fixed height
// that the user scrolls, that can follow the newest data, and that is kept
// within reach of the data.
#pragma once

#include <optional>

struct TNVOXSetup;

namespace talvero {

// The depth extent of the data, from the first line of the main surface:
// the shallowest point lies at lower + 1, the deepest at upper - 1.
struct DataExtent {
    int lower = 0;
    int upper = 0;
};

// The scroll bar as the depth window reads and sets it. tag is the shift
// added to minimum, maximum and position, so that the depth a position stands
// for is position - tag. maximum counts as on the original platform: with a
// page size p the last position is maximum - p + 1.
struct DepthScroll {
    int position = 0;
    int tag = 0;
    int minimum = -2000;
    int maximum = 8000;
    int pageSize = 0;
    bool enabled = true;
};

// The shown depths in graph units (100 = 1 m).
struct DepthWindow {
    int start = 0;
    int end = 2000;
    int span = 2000;
};

// Recomputes the depth window from the display settings (YSt, YEn, AutoScr,
// AutoRng, StartDepth) and the data extent, and sets the scroll bar up.
// inRedraw: the window follows the scroll position; otherwise it returns to
// YSt, or with AutoScr to the bottom of the data.
DepthWindow updateDepthWindow(const TNVOXSetup& setup, std::optional<DataExtent> extent, bool inRedraw,
                              DepthScroll& scroll);

} // namespace talvero
