#include "core/graph/DepthLabelDrawing.h"

#include "core/data/PInData.h"
#include "core/platform/Catalogue.h"

#include <algorithm>
#include <cmath>

namespace talvero {

namespace {

constexpr std::int32_t kLabelText = 0x000000;
constexpr std::int32_t kSmallestFrame = 0xFF0000; // blue
constexpr std::int32_t kLargestFrame = 0x0000FF;  // red

// The largest multiple of 100 not above d.
long long metreOf(long long d)
{
    return d >= 0 ? d / 100 * 100 : -((-d + 99) / 100) * 100;
}

int metreHeight(const DepthLabelPlacement& at)
{
    return TDraw_Graph::ValueToPixel(100, 0, at.depthSpan, 0, at.plot.bottom - at.plot.top);
}

// Room between the text and its frame, and between the frame and the plot's edge.
int padOf(TDraw_Graph& surface, int size)
{
    return std::max(surface.TextWidth(QStringLiteral(" "), size) / 2, 2);
}

} // namespace

int depthLabelTextSize(const DepthLabelPlacement& at)
{
    const int m = metreHeight(at);
    return std::max(scaledPixels(at.fontScale, std::trunc(m / 2.0 * 1.25)), kDepthLabelMinTextSize);
}

int depthLabelColumnWidth(TDraw_Graph& surface, const std::vector<TGraphString>& labels,
                          const DepthLabelPlacement& at)
{
    const int size = depthLabelTextSize(at);
    int widest = 0;
    for (const TGraphString& label : labels)
        widest = std::max(widest, surface.TextWidth(label.mText, size));
    return widest == 0 ? 0 : widest + 3 * padOf(surface, size) + 2;
}

void drawDepthLabels(TDraw_Graph& surface, const std::vector<TGraphString>& labels, DepthLabelKind kind,
                     const DepthLabelPlacement& at)
{
    if (labels.empty())
        return;
    const int m = metreHeight(at);
    const int size = depthLabelTextSize(at);
    const int height = at.plot.bottom - at.plot.top;
    const bool water = kind == DepthLabelKind::WaterVolume;
    const auto [smallest, largest] =
        std::minmax_element(labels.begin(), labels.end(),
                            [](const TGraphString& a, const TGraphString& b) { return a.mValue < b.mValue; });
    const int vmin = smallest->mValue;
    const int vmax = largest->mValue;
    const int pad = padOf(surface, size);
    // The text's right edge: a frame and its pad stay inside the plot.
    const int textRight = at.plot.right - at.rightInset - 2 * pad - 1;
    // Whole labels stay between the plot's edges, frames included.
    const int highest = at.plot.top + 2;
    const int lowest = at.plot.bottom - 2 - size;
    int lastBottom = at.plot.top - size;

    for (std::size_t i = 0; i < labels.size(); ++i) {
        const TGraphString& label = labels[i];
        const long long d = static_cast<long long>(i) * 100 + at.startDepth;
        const long long f = metreOf(d) + (water ? 50 : 0);
        const int metreTop = TDraw_Graph::ValueToPixel(static_cast<double>(f), at.depthStart, at.depthEnd,
                                                       at.plot.top, height);
        // Centred in the half metre it stands for, the water text 2 lower.
        const int centre = metreTop + m / 4 + (water ? 2 : 0);
        if (centre < at.plot.top || centre > at.plot.bottom)
            continue;
        const int top = std::clamp(centre - size / 2, highest, std::max(highest, lowest));
        const int bottom = top + size;
        const bool framed = vmin != vmax && (label.mValue == vmin || label.mValue == vmax);
        if (top < lastBottom && !framed)
            continue;
        lastBottom = bottom;

        const int width = surface.TextWidth(label.mText, size);
        const int left = textRight - width;
        // The frame's inside, on the text layer, over the grid lines.
        if (at.textBackground >= 0)
            surface.FillFrame(left - pad - 1, top - 1, textRight + pad + 1, bottom + 1, at.textBackground);
        // One unit of slack: the box never makes the text wrap.
        surface.DrawTextBox(left - 1, top, textRight + 1, bottom, label.mText, 2, kLabelText, size);
        if (framed) {
            surface.DrawFrame(left - pad - 1, top - 1, textRight + pad + 1, bottom + 1,
                              surface.GetBackColor(), label.mValue == vmin ? kSmallestFrame : kLargestFrame);
        }
    }
}

} // namespace talvero
