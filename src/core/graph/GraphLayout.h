// How the graph window's image is divided: columns across (depth axes, plots,
// soil and SPT-N strips) and bands down (titles, units, axis numbers, the
// depth unit), all in surface units.
#pragma once

#include "core/graph/DrawGraph.h"

#include <QFont>

namespace talvero {

// What the division depends on, taken at each redraw.
struct GraphLayoutInput {
    int width = 0;       // W: the graph panel
    int height = 0;      // H
    int lineCaption = 0; // c: caption height of the first line button
    int caption = 0;     // L: caption height of the Start button
    int w999 = 0;        // width of "999" in the axis font, plus 4
    bool soil = false;   // soil strip shown
    bool nValue = false; // SPT-N strip shown
    int graphMode = 0;   // 0 item graph, 1 comparison (force and torque)
};

// A column that is not used has all four edges at -1.
struct GraphColumns {
    EdgeRect depth1;
    EdgeRect plot1;
    EdgeRect depth2;
    EdgeRect plot2;
    EdgeRect soil;
    EdgeRect nValue;

    bool operator==(const GraphColumns&) const = default;
};

struct GraphBands {
    EdgeRect title;
    EdgeRect unit;
    EdgeRect number;
    EdgeRect bottom;

    bool operator==(const GraphBands&) const = default;
};

inline constexpr EdgeRect kUnusedColumn{-1, -1, -1, -1};
inline constexpr int kSoilStripWidth = 60;
inline constexpr int kNValueStripWidth = 200;

// Every column spans the plot rows, 2L + c down to H - c - 1.
GraphColumns layoutGraphColumns(const GraphLayoutInput& in);
// Every band spans the whole width.
GraphBands layoutGraphBands(const GraphLayoutInput& in);

// The columns of the column and the rows of the band.
inline EdgeRect cellOf(const EdgeRect& column, const EdgeRect& band)
{
    return {column.left, band.top, column.right, band.bottom};
}

// The width of "999" in the family at height trunc(L x 1.25), bold, plus 4:
// the room the depth numbers need.
int depthAxisWidth(const QFont& family, int caption);

// The height a caption font was given: its cell height, ascent and descent.
int captionFontHeight(const QFont& font);

} // namespace talvero
