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

} // namespace

int depthLabelTextSize(const DepthLabelPlacement& at)
{
    const int m = metreHeight(at);
    return scaledPixels(at.fontScale, std::trunc(m / 2.0 * 1.25));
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
    const int halfSpace = surface.TextWidth(QStringLiteral(" "), size) / 2;
    // A text taller than its box spreads past it by at most its height.
    const int reach = std::max(size, 0) * 2;

    for (std::size_t i = 0; i < labels.size(); ++i) {
        const TGraphString& label = labels[i];
        const long long d = static_cast<long long>(i) * 100 + at.startDepth;
        const long long f = metreOf(d) + (water ? 50 : 0);
        const int top = TDraw_Graph::ValueToPixel(static_cast<double>(f), at.depthStart, at.depthEnd,
                                                  at.plot.top, height);
        const int bottom = top + m / 2;
        if (bottom + reach < at.plot.top || top - reach > at.plot.bottom)
            continue;
        const int shift = water ? 2 : 0;
        const QString text = label.mText + QLatin1Char(' ');
        surface.DrawTextBox(at.plot.left, top + shift, at.plot.right, bottom + shift, text, 1, kLabelText,
                            size);
        if (vmin == vmax || (label.mValue != vmin && label.mValue != vmax))
            continue;
        const int right = at.plot.right - halfSpace;
        const int left = at.plot.right - surface.TextWidth(text, size) - halfSpace;
        surface.DrawFrame(left, top, right, bottom, surface.GetBackColor(),
                          label.mValue == vmin ? kSmallestFrame : kLargestFrame);
    }
}

} // namespace talvero
