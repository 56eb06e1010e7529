/*
 * Lays out and draws a borehole log figure under a header row: a depth scale, the soil column,
 * soil-group and description texts, SPT-N texts, a water-level column and an SPT-N graph, side by
 * side. Depths are in units that the depth scale divides by 100 to show metres. A LogDepthWindow
 * holds the top, bottom and span shown, and the helpers fit, scroll and zoom that window within
 * kLogDepthLimit. drawLogFigure measures the texts and derives the column edges from them and the
 * zoom. It then clears and draws the surface's layers, composes them into the target and adds the
 * leader lines on top.
 */
#include "core/graph/BoreholeFigure.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/soil/PInHistogram.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace talvero {

namespace {

constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kGrey = 0x808080;
// The SPT-N graph keeps this pixel width at every zoom, unlike the zoomed soil and text columns.
constexpr int kNGraphWidth = 105;
constexpr int kTickLength = 5;
// Used only to measure the water-level column's width, not to draw its text.
constexpr int kWaterTextHeight = 12;
constexpr int kNMarkerRadius = 4;
constexpr int kNLineWidthCode = 2;
constexpr int kTextNotPenetrated = 2261;
constexpr int kTitleIds[] = {2923, 2924, 2925}; // over the soil column, soil group, description

// Casts toward zero, so 12.9 gives 12 and -0.5 gives 0; every edge here is cut this way, not
// rounded.
int trunc(long double value)
{
    return static_cast<int>(value);
}

// The zoom is a percentage: 150 gives 1.5.
long double zoomFactor(int zoom)
{
    return zoom / 100.0L;
}

// The figure's layer texts, each layer's tied to it by two leader lines: from
// the layer's top and bottom on the column's right edge to the knee left of
// the soil-group text and on to the description's right edge at the text's
// top and bottom.
struct Leader {
    // Layer top and bottom are pixel rows on the soil column's right edge; textTop and textBottom
    // are where the layer's texts were placed, lower when earlier texts pushed them down.
    int layerTop;
    int layerBottom;
    int textTop;
    int textBottom;
};

// The surface offers no sloped lines, so the leaders are drawn onto the
// composed figure, clipped to the three text columns' body.
void drawLeaders(QImage& target, const std::vector<Leader>& leaders, const LogFigureColumns& c, int knee)
{
    if (leaders.empty() || target.isNull())
        return;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    // The clip covers the soil, soil-group and description columns over the body's rows only, so
    // no leader reaches the header.
    painter.setClipRect(
        QRect(QPoint(c.soil.left, c.soil.top), QPoint(c.description.right - 1, c.soil.bottom - 1)));
    const int from = c.soil.right;
    const int to = c.description.right;
    for (const Leader& l : leaders) {
        // Each leader bends once: from the layer's edge to the knee at the text's row, then level
        // to the description's right edge.
        const QPoint top[] = {{from, l.layerTop}, {knee, l.textTop}, {to, l.textTop}};
        const QPoint bottom[] = {{from, l.layerBottom}, {knee, l.textBottom}, {to, l.textBottom}};
        painter.drawPolyline(top, 3);
        painter.drawPolyline(bottom, 3);
    }
}

// The layers with their patterns and texts; returns the text rows.
LogTextRows drawLayers(TDraw_Graph& surface, const TPIn_Histogram& column, const LogDepthWindow& window,
                       const LogFigureColumns& c, const LogFigureStyle& style, std::vector<Leader>& leaders,
                       int& knee)
{
    const long double z = zoomFactor(style.zoom);
    // Text height 12 scaled by the font factor and the zoom: factor 1.0 at zoom 150 gives 18.
    const int h = trunc(style.fontFactor * 12 * z);
    const EdgeRect k{trunc(c.soilGroup.left + 8 * z), c.soilGroup.top,
                     trunc(trunc(c.soilGroup.right + 7 * z) - z), c.soilGroup.bottom};
    const EdgeRect d{trunc(c.description.left + 5 * z), c.description.top, trunc(c.description.right + 5 * z),
                     c.description.bottom};
    // The knee lies 5 zoomed pixels left of the soil-group text, so the leaders bend before they
    // reach it.
    knee = trunc(k.left - 5 * z);

    LogTextRows rows;
    const HGUnitList& layers = column.Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int index = static_cast<int>(i);
        const int y = TDraw_Graph::ValueToPixel(layers[i].depth, window.top, window.bottom, c.soil.top,
                                                c.soil.bottom - c.soil.top);
        // A layer's texts start at its own row unless the previous layer's texts reach lower: a
        // previous bottom of 240 and y 220 give t 240, and the texts are drawn 20 pixels down.
        const int t = i == 0 ? y : std::max(y, rows.bottom.back());
        const int e = surface.DrawSoilColumn(c.soil.left, c.soil.top, c.soil.right, c.soil.bottom, column,
                                             index, window.top, window.bottom, kLogSelectionColour);
        // The comment lines go into the description column and the description lines into the
        // soil-group column, both shifted by t - y.
        const int descriptionEnd =
            surface.DrawSoilTexts(d.left, d.top, d.right, d.bottom, column, layers[i].commentLines, index,
                                  window.top, window.bottom, h, kBlack, t - y);
        const int groupEnd =
            surface.DrawSoilTexts(k.left, k.top, k.right, k.bottom, column, layers[i].descriptionLines, index,
                                  window.top, window.bottom, h, kBlack, t - y);
        // The row ends at the lowest of the layer and its two texts, so the next layer's texts
        // start below all three.
        const int b = std::max({e, descriptionEnd, groupEnd});
        leaders.push_back({y, e, t, b});
        rows.top.push_back(t);
        rows.bottom.push_back(b);
    }
    return rows;
}

void drawNValueTexts(TDraw_Graph& surface, const TPIn_Histogram& column, const LogDepthWindow& window,
                     const LogFigureColumns& c, const LogFigureStyle& style)
{
    const int n = style.textHeight;
    const EdgeRect& r = c.nTexts;
    for (const TPIn_HGUnit& entry : column.NValues()) {
        if (entry.depth < window.top || entry.depth > window.bottom)
            continue;
        const int y =
            TDraw_Graph::ValueToPixel(entry.depth, window.top, window.bottom, r.top, r.bottom - r.top);
        // Each text is centred on its depth and kept inside the column: with n 12 and a depth 3
        // pixels below the top, y - 6 lies above r.top, so top becomes r.top.
        int top = y - n / 2;
        if (top < r.top)
            top = r.top;
        else if (y + n / 2 > r.bottom)
            top = r.bottom - n;
        // The not-penetrated marker shows a catalogue text in the chosen language instead of a
        // number.
        const QString text = entry.value == TPIn_Histogram::kNotPenetrated
                                 ? catalogueText(style.languageBase, kTextNotPenetrated)
                                 : QString::number(entry.value);
        surface.DrawTextBox(r.left, top, r.right - 8, top + n, text, 1,
                            entry.marked == 1 ? kLogSelectionColour : kBlack, n + 1);
    }
    surface.DrawNValues(c.nGraph.left, c.nGraph.top, c.nGraph.right, c.nGraph.bottom, column, window.top,
                        window.bottom, kLogSelectionColour, kNMarkerRadius, kNLineWidthCode);
}

void drawFrames(TDraw_Graph& surface, const LogFigureColumns& c)
{
    const EdgeRect& head = c.header;
    // The header is one frame across the whole width; only the first four columns get header cells
    // of their own over it.
    surface.DrawFrame(head.left, head.top, head.right, head.bottom, kBlack, kLogBackColour);
    for (const EdgeRect* r : {&c.depthScale, &c.soil, &c.soilGroup, &c.description})
        surface.DrawFrame(r->left, head.top, r->right, head.bottom, kBlack, kLogBackColour);
    for (const EdgeRect* r :
         {&c.depthScale, &c.soil, &c.soilGroup, &c.description, &c.nTexts, &c.waterLevel, &c.nGraph})
        surface.DrawFrame(r->left, c.body.top, r->right, c.body.bottom, kBlack, kLogBackColour);
}

} // namespace

// At zoom 100 a 420-pixel body shows 420 * 2000 / 840 = 1000 units and at zoom 200 half that,
// never more than kLogDepthLimit; 0 when the height or zoom is not positive.
int logDepthSpan(int bodyHeight, int zoom)
{
    if (bodyHeight <= 0 || zoom <= 0)
        return 0;
    return std::min(trunc(bodyHeight * 2000.0L / (zoomFactor(zoom) * 840)), kLogDepthLimit);
}

LogDepthWindow fitLogDepthWindow(const LogDepthWindow& window, int bodyHeight, int zoom)
{
    // The old top is kept, raised to 0 if negative, and moved up when the bottom would pass
    // kLogDepthLimit, so the span always fits between 0 and the limit.
    LogDepthWindow fitted;
    fitted.span = logDepthSpan(bodyHeight, zoom);
    fitted.top = std::max(window.top, 0);
    fitted.bottom = fitted.top + fitted.span;
    if (fitted.bottom > kLogDepthLimit) {
        fitted.top = kLogDepthLimit - fitted.span;
        fitted.bottom = kLogDepthLimit;
    }
    return fitted;
}

int logScrollMaximum(const LogDepthWindow& window)
{
    return kLogDepthLimit - window.span;
}

LogDepthWindow scrollLogDepthWindow(const LogDepthWindow& window, int position)
{
    LogDepthWindow moved = window;
    moved.top = std::clamp(position, 0, logScrollMaximum(window));
    moved.bottom = moved.top + moved.span;
    return moved;
}

int logWheelPosition(int position, int maximum, bool down)
{
    // One wheel notch moves kLogScrollStep without passing either end; at an end the position
    // comes back unchanged.
    if (down)
        return position < maximum ? std::min(position + kLogScrollStep, maximum) : position;
    return position > 0 ? std::max(position - kLogScrollStep, 0) : position;
}

int clampLogZoom(int zoom)
{
    return std::clamp(zoom, kLogZoomMin, kLogZoomMax);
}

int logZoomFromText(const QString& text)
{
    // Text that is not a whole number gives kLogZoomMin, and any number is clamped into the zoom
    // range.
    bool ok = false;
    const int zoom = text.trimmed().toInt(&ok);
    return clampLogZoom(ok ? zoom : kLogZoomMin);
}

LogFigureMeasures measureLogFigure(TDraw_Graph& surface, int textHeight)
{
    LogFigureMeasures m;
    m.depthNumbers = surface.TextWidth(QStringLiteral("  99 "), textHeight);
    m.nTexts = surface.TextWidth(QStringLiteral(" 貫入 "), textHeight);
    m.waterText = surface.TextWidth(QStringLiteral(" 99.99 "), kWaterTextHeight);
    QFont font = surface.mFont;
    setFontHeight(font, surface.Scale(textHeight));
    const QImage& device = surface.LayerImage(TDraw_Graph::Layer::Text);
    // The line height is measured against the text layer's image when it has one, so that image's
    // resolution applies; otherwise the default device is used.
    m.textHeight = device.isNull() ? QFontMetrics(font).height() : QFontMetrics(font, &device).height();
    return m;
}

LogFigureColumns logFigureColumns(const LogFigureMeasures& m, int zoom, int surfaceHeight)
{
    const long double z = zoomFactor(zoom);
    const int hb = trunc(2 * m.textHeight * z);
    const int bottom = surfaceHeight - 1;
    // Edges left to right: with depth numbers 30 pixels wide at zoom 100, x0 = 35, x1 = 89, x2 =
    // 143 and x3 = 223; the next two columns take their measured widths plus 5.
    const int x0 = m.depthNumbers + 5;
    const int x1 = trunc(54 * z) + x0;
    const int x2 = trunc(54 * z) + x1;
    const int x3 = trunc(80 * z) + x2;
    const int x4 = x3 + m.nTexts + 5;
    const int x5 = x4 + m.waterText + 5;
    const int x6 = x5 + kNGraphWidth;
    LogFigureColumns c;
    c.depthScale = {0, hb, x0, bottom};
    c.soil = {x0, hb, x1, bottom};
    c.soilGroup = {x1, hb, x2, bottom};
    c.description = {x2, hb, x3, bottom};
    c.nTexts = {x3, hb, x4, bottom};
    c.waterLevel = {x4, hb, x5, bottom};
    c.nGraph = {x5, hb, x6, bottom};
    c.header = {0, 0, x6, hb};
    c.body = {0, hb, x6, bottom};
    return c;
}

LogTextRows drawLogFigure(TDraw_Graph& surface, const TPIn_Histogram& column, const LogDepthWindow& window,
                          const LogFigureStyle& style, QImage& target)
{
    const long double z = zoomFactor(style.zoom);
    const int fh = style.textHeight;
    surface.SetBackColor(kLogBackColour);
    surface.mFont.setBold(false);
    const LogFigureColumns c = logFigureColumns(measureLogFigure(surface, fh), style.zoom, surface.Height());

    surface.ClearBackLayer();
    surface.ClearGridLayer();
    surface.ClearLineLayer();
    surface.ClearLayer4();
    surface.ClearTextLayer();
    surface.FillRect(0, 0, 2 * surface.Width(), 2 * surface.Height(), kLogBackColour);

    // The SPT-N scale over its graph, one grid line at 25.
    surface.DrawScaleX(c.nGraph.left, c.header.bottom / 2, c.nGraph.right, c.header.bottom, 0, 50, 25, kBlack,
                       fh);
    surface.DrawVertGrid(c.nGraph.left, c.nGraph.top, c.nGraph.right, c.nGraph.bottom, 0, 50, 25, kGrey);

    // Metres down the depth scale, with ticks on it and on the SPT-N texts.
    surface.DrawScaleY(c.depthScale.left, c.body.top, c.depthScale.right - kTickLength, c.body.bottom,
                       window.top / 100.0, window.bottom / 100.0, 1, kBlack, fh);
    // A tick every 100 units, one a metre, on the right edges of the depth scale and the SPT-N
    // texts.
    for (const EdgeRect* r : {&c.depthScale, &c.nTexts})
        surface.DrawHorzGrid(r->right - kTickLength, c.body.top, r->right, c.body.bottom, window.top,
                             window.bottom, 100, kBlack);

    // Every drawing of the body is clipped to its column's body, so the
    // header stays clear of it.
    std::vector<Leader> leaders;
    int knee = 0;
    LogTextRows rows = drawLayers(surface, column, window, c, style, leaders, knee);
    drawNValueTexts(surface, column, window, c, style);
    // The water-level text height follows the font factor but not the zoom.
    if (!column.WaterLevels().empty())
        surface.DrawWaterLevel(c.waterLevel.left, c.waterLevel.top, c.waterLevel.right, c.waterLevel.bottom,
                               column, window.top, window.bottom, trunc(style.fontFactor * 12));

    const int titleHeight = trunc(style.fontFactor * 13 * z);
    const EdgeRect* titled[] = {&c.soil, &c.soilGroup, &c.description};
    for (int i = 0; i < 3; ++i)
        surface.DrawTextBox(titled[i]->left, c.header.top, titled[i]->right, c.header.bottom,
                            catalogueText(style.languageBase, kTitleIds[i]), 2, kBlack, titleHeight);
    drawFrames(surface, c);

    // The composition leaves out the background colour, which is white here:
    // the target is whitened first, so nothing of the last figure stays.
    target.fill(colourOf(kLogBackColour));
    // Leaders go straight onto the composed image, after Compose, so the composition cannot cover
    // them.
    surface.Compose(target);
    drawLeaders(target, leaders, c, knee);
    return rows;
}

} // namespace talvero
