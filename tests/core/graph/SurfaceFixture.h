// Helpers of the drawing-surface tests: surfaces of a known size, lines of
// given points and pixel probes on the layers and composed images.
#pragma once

#include "core/graph/DrawGraph.h"
#include "core/platform/Colour.h"

#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

namespace surface_test {

constexpr std::int32_t kBack = 0xFFEEDD; // the surface's default background colour
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;
constexpr std::int32_t kBlack = 0x000000;

inline QRgb rgbOf(std::int32_t colour)
{
    return talvero::colourOf(colour).rgb();
}

// A surface of its own layers, width x height device pixels.
inline std::unique_ptr<TDraw_Graph> makeSurface(int width, int height, double resolution = 96.0)
{
    auto surface = std::make_unique<TDraw_Graph>();
    surface->SetResolution(resolution);
    surface->SetWidth(width);
    surface->SetHeight(height);
    surface->mFont.setFamily(QStringLiteral("DejaVu Sans"));
    return surface;
}

// A line of the given colour holding the points as they are.
inline std::shared_ptr<TDraw_Line> makeLine(std::int32_t colour, std::vector<TLineData> points,
                                            int itemId = 500, const TScaleUnit* unit = nullptr,
                                            int rangeMultiplier = 1)
{
    auto definition = std::make_shared<talvero::LineDefinition>();
    definition->SetSource(itemId, 0, 1, -1, 1);
    definition->SetStyle(0, -1, unit, colour, rangeMultiplier);
    auto line = std::make_shared<TDraw_Line>(definition);
    line->mPoints = std::move(points);
    return line;
}

// One valid point per centimetre from `from` to `to`, all of one value.
inline std::vector<TLineData> constantPoints(int from, int to, int value)
{
    std::vector<TLineData> points;
    for (int d = from; d <= to; ++d)
        points.push_back({1, d, value});
    return points;
}

inline int countColour(const QImage& image, QRgb colour, const QRect& area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) == colour)
                ++n;
        }
    }
    return n;
}

// Pixels that are not the colour.
inline int countOther(const QImage& image, QRgb colour, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    return r.width() * r.height() - countColour(image, colour, r);
}

// The smallest rectangle holding every pixel that is not the colour; null when there is none.
inline QRect inkBounds(const QImage& image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                bounds = bounds.united(QRect(x, y, 1, 1));
        }
    }
    return bounds;
}

} // namespace surface_test
