/*
 * Divides the graph panel into columns and bands whose edges are shared, so cellOf can cross any
 * column with any band; the font helpers measure with QFontMetrics.
 */
#include "core/graph/GraphLayout.h"

#include "core/platform/Catalogue.h"

#include <QFontMetrics>

namespace talvero {

GraphColumns layoutGraphColumns(const GraphLayoutInput& in)
{
    const int top = 2 * in.caption + in.lineCaption;
    const int bottom = in.height - in.lineCaption - 1;
    const int g = in.soil ? kSoilStripWidth : 0;
    const int n = in.nValue ? kNValueStripWidth : 0;
    // e is the plots' right edge: a width of 1000 with both strips gives 1000 - 60 - 200 - 1 =
    // 739.
    const int e = in.width - g - n - 1;
    auto column = [&](int left, int right) { return EdgeRect{left, top, right, bottom}; };

    GraphColumns c;
    c.depth1 = column(0, in.w999);
    if (in.graphMode == 1) {
        // Each half holds a depth axis and a plot, and neighbouring columns share an edge, so
        // plot1 ends where depth2 starts.
        const int half = e / 2;
        c.plot1 = column(in.w999, half);
        c.depth2 = column(half, half + in.w999);
        c.plot2 = column(half + in.w999, e);
    } else {
        c.plot1 = column(in.w999, e);
        c.depth2 = kUnusedColumn;
        c.plot2 = kUnusedColumn;
    }
    c.soil = in.soil ? column(e, in.width - n - 1) : kUnusedColumn;
    c.nValue = in.nValue ? column(in.width - n - 1, in.width - 1) : kUnusedColumn;
    return c;
}

GraphBands layoutGraphBands(const GraphLayoutInput& in)
{
    const int c = in.lineCaption;
    const int L = in.caption;
    const int right = in.width - 1;
    // The bands stack c, L and L from the top, so the number band ends at 2L + c, which is where
    // the columns begin.
    return {
        {0, 0, right, c},
        {0, c, right, c + L},
        {0, c + L, right, c + 2 * L},
        {0, in.height - c, right, in.height},
    };
}

int depthAxisWidth(const QFont& family, int caption)
{
    QFont font = family;
    // Truncates caption x 1.25: a caption of 21 gives a height of 26.
    setFontHeight(font, static_cast<int>(caption * 1.25));
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("999")) + 4;
}

int captionFontHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

} // namespace talvero
