/*
 * Draws one press-in report page through a surface whose painter targets any paint device, laying
 * out everything by numbered cells of `page.cells` in page pixels that `surface.Scale` turns into
 * device pixels. `drawPressInPage` checks its inputs, turns antialiasing off, sets the language
 * font and then calls the parts in a fixed order, so later parts paint over earlier ones and the
 * frames and logo end up on top. Every part reads the snapshot's depth window
 * `miDepthStart`/`miDepthEnd` (hundredths of a metre, turned into metres by dividing by 100),
 * which callers set before drawing. `drawReportLines` also replaces the surface's line list, which
 * `DrawLine` draws by index.
 */
#include "core/print/PressInPage.h"

#include "core/data/PInData.h"
#include "core/files/PildWriter.h"
#include "core/graph/DataLines.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/print/PressInHeader.h"
#include "core/print/PressInPageFrame.h"
#include "core/print/StockData.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace talvero {

namespace {

constexpr std::int32_t kBlack = 0;
// Catalogue entry shown instead of a number for an N value marked as not penetrated.
constexpr int kTextNotPenetrated = 2261;
// Radius of each N-value marker passed to `DrawNValues`.
constexpr int kNMarkerRadius = 3;

// Indexes without a bounds check, so `page.cells` must be set and hold the index.
// `drawPressInPage` checks for null before any part runs, but direct callers of the parts must
// check themselves.
const EdgeRect& cell(const PressInPage& page, int i)
{
    return (*page.cells)[static_cast<std::size_t>(i)];
}

int height(const EdgeRect& r)
{
    return r.bottom - r.top;
}

int trunc(double v)
{
    return static_cast<int>(std::trunc(v));
}

// `QRect` treats its bottom-right corner as inside the rectangle, so 1 is subtracted to cover
// exactly the scaled edges. At scale 2, left 10 and right 20 become device columns 20 to 39, a
// width of 20.
QRect deviceRect(const TDraw_Graph& surface, const EdgeRect& r)
{
    return QRect(QPoint(surface.Scale(r.left), surface.Scale(r.top)),
                 QPoint(surface.Scale(r.right) - 1, surface.Scale(r.bottom) - 1));
}

// Ticks over the cell's rightmost 5 pixels, one per metre.
void depthTicks(TDraw_Graph& surface, const EdgeRect& c, int metreFrom, int metreTo)
{
    // Step 1 gives one tick per whole metre between the metre indices passed in.
    surface.DrawHorzGrid(c.right - 5, c.top, c.right, c.bottom, metreFrom, metreTo, 1, kBlack);
}

// One point per sample of the record: a description file holds its samples
// as they were written, not a centimetre profile.
void pointsPerSample(TDraw_Line& line, const TPIn_Data& record)
{
    const int id = line.ItemId();
    const double factor = TDraw_Line::DisplayFactor(id);
    // Rebuilt from scratch on each call, so points from an earlier drawing never remain.
    line.mPoints.clear();
    line.mPoints.reserve(record.mUnits.size());
    for (const auto& unit : record.mUnits) {
        if (!unit)
            continue;
        const std::int32_t value = unit->GetItemValue(id);
        // A factor of exactly 1 keeps the raw integer. Other factors truncate toward zero, so 125
        // with a factor of 0.1 shows 12.
        const std::int32_t shown = factor == 1.0 ? value : trunc(value * factor);
        // A value of -1 is still stored at its depth but flagged 0, so the point is marked absent.
        // Units that are null were skipped above and get no point.
        line.mPoints.push_back({static_cast<std::uint8_t>(value != -1 ? 1 : 0), unit->GetDepth(), shown});
    }
}

// The soil column's rows of one layer on the device: its top, its texts'
// top and the lowest point its pattern or texts reach.
struct LayerRows {
    int top = 0;
    int text = 0;
    int bottom = 0;
    // Reset for each layer: this layer's own pattern bottom, raised to its lowest text row. It is
    // not a running maximum over earlier layers.
    int lowest = 0;
};

// For each layer, draws two three-point leaders from the pattern's right edge, bending 3 page
// pixels into column 46 and running to column 47's right edge. The top leader joins the layer top
// to its text row; the bottom leader joins the pattern bottom to the lowest row.
void drawLeaders(TDraw_Graph& surface, const PressInPage& page, const std::vector<LayerRows>& rows)
{
    QPainter* canvas = surface.mCanvas;
    if (rows.empty() || canvas == nullptr || !canvas->isActive())
        return;
    const EdgeRect& pattern = cell(page, 45);
    const int x0 = surface.Scale(pattern.right);
    const int x1 = surface.Scale(cell(page, 46).left + 3);
    const int x2 = surface.Scale(cell(page, 47).right);
    canvas->save();
    // The clip spans columns 45 to 47 over the pattern's height, so leaders of layers outside the
    // window stay hidden. `IntersectClip` keeps any clip the caller had already set.
    canvas->setClipRect(
        deviceRect(surface, {pattern.left, pattern.top, cell(page, 47).right, pattern.bottom}),
        Qt::IntersectClip);
    // The pen is one page pixel wide after scaling. Flat caps stop the ends from running past the
    // column edges.
    canvas->setPen(QPen(Qt::black, surface.Scale(1), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    canvas->setBrush(Qt::NoBrush);
    for (const LayerRows& r : rows) {
        const QPoint top[] = {{x0, r.top}, {x1, r.text}, {x2, r.text}};
        const QPoint bottom[] = {{x0, r.bottom}, {x1, r.lowest}, {x2, r.lowest}};
        canvas->drawPolyline(top, 3);
        canvas->drawPolyline(bottom, 3);
    }
    // Restores the caller's clip, pen and brush.
    canvas->restore();
}

} // namespace

int penWidthCode(int lineWidth)
{
    return lineWidth == 1 ? 5 : 10;
}

void drawCellText(TDraw_Graph& surface, const EdgeRect& c, int alignment, std::int32_t colour,
                  const QString& text, int fontHeight)
{
    surface.DrawTextBox(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2, text, alignment, colour,
                        fontHeight);
}

void drawReportGrid(TDraw_Graph& surface, const PressInPage& page)
{
    const TStockData& shot = *page.snapshot;
    // Integer division truncates to whole metres, so a window of 2000 to 4000 ticks metres 20 to
    // 40.
    const int from = shot.miDepthStart / 100;
    const int to = shot.miDepthEnd / 100;
    for (int i : {37, 44, 48})
        depthTicks(surface, cell(page, i), from, to);
    const EdgeRect& plot = cell(page, kPlotCell);
    const TNVOXSetup& setup = shot.mrSetup;
    // The vertical item grid is skipped when its step is zero or negative.
    if (setup.XSc_It > 0)
        surface.DrawVertGrid(plot.left, plot.top, plot.right, plot.bottom, setup.XSt_It, setup.XEn_It + 1,
                             setup.XSc_It, kFineGrid);
    surface.DrawHorzGrid(plot.left, plot.top, plot.right, plot.bottom, from, to, 1, kFineGrid);
    // The 5-metre grid is drawn after the 1-metre grid, so its darker lines lie over the fine
    // ones.
    surface.DrawHorzGrid(plot.left, plot.top, plot.right, plot.bottom, from, to, 5, kCoarseGrid);
    const EdgeRect& n = cell(page, 50);
    // The N-value graph gets a fixed grid from 0 to 50, one line every 25.
    surface.DrawVertGrid(n.left, n.top, n.right, n.bottom, 0, 50, 25, kFineGrid);
}

void drawReportLines(TDraw_Graph& surface, const PressInPage& page)
{
    // Cleared before the data check, so a page without data draws no stale lines from an earlier
    // page.
    surface.mLines.clear();
    const TStockData& shot = *page.snapshot;
    const TPIn_Data* record = shot.mpPileData.get();
    if (!page.hasData || record == nullptr)
        return;
    const TNVOXSetup& setup = shot.mrSetup;
    const bool perSample = isDescriptionFileName(record->mFilePath);
    const EdgeRect& plot = cell(page, kPlotCell);
    // Selected and checked items in reverse order, so the first selected item is drawn last and
    // lies on top.
    for (int id : TNVOXSetup::CommonItemsReversed(setup.SelI, setup.ChkI)) {
        const int k = TNVOXSetup::IndexOfLine(setup.LinesI, id);
        // Items without a configured line, or with an empty entry, are skipped.
        if (k < 0 || k >= setup.LinesI.size() || !setup.LinesI.at(k))
            continue;
        auto line = std::make_shared<TDraw_Line>(setup.LinesI.at(k));
        if (perSample)
            pointsPerSample(*line, *record);
        else if (TDraw_Line::IsElapsedLine(id))
            line->BuildElapsed(*record);
        else
            line->Build(*record);
        // Smoothing runs after the points are built and only when averaging is on and the item
        // allows it.
        if (setup.Average && smoothsInItemGraph(id))
            line->Smooth(setup.SampNum);
        surface.mLines.push_back(std::move(line));
        // The index of the line just pushed. The x range `XSt_It` to `XEn_It + 1` matches the one
        // `drawReportGrid` uses, so lines and grid share a scale.
        surface.DrawLine(plot.left, plot.top, plot.right, plot.bottom,
                         static_cast<int>(surface.mLines.size()) - 1, setup.XSt_It, setup.XEn_It + 1,
                         shot.miDepthStart, shot.miDepthEnd, penWidthCode(setup.LineWidth), setup.StartDepth);
    }
}

void drawReportDepthLabels(TDraw_Graph& surface, const PressInPage& page)
{
    const TStockData& shot = *page.snapshot;
    const TPIn_Data* record = shot.mpPileData.get();
    QPainter* canvas = surface.mCanvas;
    if (!page.hasData || record == nullptr || canvas == nullptr || !canvas->isActive())
        return;
    const TNVOXSetup& setup = shot.mrSetup;
    const int s = shot.miDepthStart;
    const int e = shot.miDepthEnd;
    const EdgeRect& plot = cell(page, kPlotCell);
    const int plotHeight = height(plot);
    // The pixel height of one metre, measured from 0. A window of 0 to 2000 over a 1000-pixel plot
    // gives 50, and with `fontFactor` 1 a text size of 25.
    const int metre = TDraw_Graph::ValueToPixel(s + 100, s, e, 0, plotHeight);
    const int size = trunc(page.fontFactor * metre) / 2;
    canvas->save();
    canvas->setClipRect(deviceRect(surface, plot), Qt::IntersectClip);
    const auto column = [&](const std::vector<TGraphString>& labels, int rowOffset) {
        for (std::size_t k = 0; k < labels.size(); ++k) {
            // Label k belongs to the k-th metre counted from `StartDepth`.
            const int u = setup.StartDepth + static_cast<int>(k) * 100;
            // Down to the metre, also above the ground.
            const int v = static_cast<int>(std::floor(u / 100.0)) * 100;
            // A row the window does not show would only leave hidden text
            // in a PDF.
            if (v < s || v >= e)
                continue;
            // An offset of 0 places time labels in the upper half of the metre row; 50 places
            // water labels in the lower half.
            const int y = TDraw_Graph::ValueToPixel(v + rowOffset, s, e, plot.top, plotHeight);
            // Alignment 1 right-aligns the text. The trailing space keeps it off the plot's right
            // edge.
            surface.DrawTextBox(plot.left, y, plot.right, y + metre / 2, labels[k].mText + QLatin1Char(' '),
                                1, kBlack, size);
        }
    };
    if (setup.ShowTimeAxis)
        column(record->mTimeLabels, 0);
    if (setup.ShowWaterAxis)
        column(record->mWaterLabels, 50);
    // Restores the plot clip set above.
    canvas->restore();
}

void drawReportBoreholeLog(TDraw_Graph& surface, const PressInPage& page)
{
    const TStockData& shot = *page.snapshot;
    const TPIn_Histogram& column = shot.mrSoilColumn;
    const int s = shot.miDepthStart;
    const int e = shot.miDepthEnd;
    const double f = page.fontFactor;
    const EdgeRect& c35 = cell(page, 35);
    const EdgeRect& pattern = cell(page, 45);
    const EdgeRect& k46 = cell(page, 46);
    const EdgeRect& c47 = cell(page, 47);
    // The texts wrap inside their own columns, clear of the column lines.
    const EdgeRect groupText{k46.left + 8, k46.top, k46.right - 2, k46.bottom};
    const EdgeRect descriptionText{c47.left + 5, c47.top, c47.right - 2, c47.bottom};
    // Text height is cell 35's height less 4, scaled by the language factor.
    const int textSize = trunc(f * (height(c35) - 4));
    // `top` and `span` are in device pixels, so the layer rows below are device rows, in the units
    // that `drawLeaders` expects.
    const int top = surface.Scale(pattern.top);
    const int span = surface.Scale(pattern.bottom) - top;
    const std::int32_t back = surface.GetBackColor();

    std::vector<LayerRows> rows;
    int lowest = 0;
    const auto& layers = column.Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const int index = static_cast<int>(i);
        LayerRows r;
        r.top = TDraw_Graph::ValueToPixel(layers[i].depth, s, e, top, span);
        // Texts are pushed down to the previous layer's lowest row so they never overlap it. If
        // the previous texts reached row 420 and this layer starts at 400, its texts start at 420
        // with an offset of 20. The first layer is never shifted.
        r.text = i > 0 && r.top < lowest ? lowest : r.top;
        // Returns the pattern's bottom row, which seeds this layer's `lowest`.
        r.bottom = page.print ? surface.DrawSoilColumnPrint(pattern.left, pattern.top, pattern.right,
                                                            pattern.bottom, column, index, s, e, back)
                              : surface.DrawSoilColumn(pattern.left, pattern.top, pattern.right,
                                                       pattern.bottom, column, index, s, e, back);
        lowest = r.bottom;
        const int offset = r.text - r.top;
        // Each text call returns the lowest row it reached. Taking the maximum lets the bottom
        // leader end under whichever text runs longer.
        lowest = std::max(lowest, surface.DrawSoilTexts(descriptionText.left, descriptionText.top,
                                                        descriptionText.right, descriptionText.bottom, column,
                                                        layers[i].commentLines, index, s, e, textSize, kBlack,
                                                        offset));
        lowest = std::max(lowest, surface.DrawSoilTexts(groupText.left, groupText.top, groupText.right,
                                                        groupText.bottom, column, layers[i].descriptionLines,
                                                        index, s, e, textSize, kBlack, offset));
        r.lowest = lowest;
        rows.push_back(r);
    }
    // Leaders come after all patterns and texts, so they lie over them.
    drawLeaders(surface, page, rows);

    // N values beside their graph.
    const int n = trunc(f * (height(c35) - 2));
    const EdgeRect& c48 = cell(page, 48);
    for (const TPIn_HGUnit& entry : column.NValues()) {
        // Depths on either edge of the window are still drawn.
        if (entry.depth < s || entry.depth > e)
            continue;
        const int y = TDraw_Graph::ValueToPixel(entry.depth, s, e, c48.top, height(c48));
        // The box of height `n` is centred on the depth but kept inside cell 48. With the cell top
        // at 100, y at 103 and n at 20, the box top is clamped to 100.
        int boxTop = y - n / 2;
        if (boxTop < c48.top)
            boxTop = c48.top;
        else if (y + n / 2 > c48.bottom)
            boxTop = c48.bottom - n;
        const QString text = entry.value == TPIn_Histogram::kNotPenetrated
                                 ? catalogueText(page.languageBase, kTextNotPenetrated)
                                 : QString::number(entry.value);
        // The right edge stops 8 page pixels short, clear of the N graph's column line.
        surface.DrawTextBox(c48.left, boxTop, c48.right - 8, boxTop + n, text, 1, kBlack, n);
    }
    const EdgeRect& graph = cell(page, 50);
    surface.DrawNValues(graph.left, graph.top, graph.right, graph.bottom, column, s, e, kBlack,
                        kNMarkerRadius, penWidthCode(shot.mrSetup.LineWidth));
    // Cell 49 is drawn only when the column has water levels.
    if (!column.WaterLevels().empty()) {
        const EdgeRect& w = cell(page, 49);
        surface.DrawWaterLevel(w.left, w.top, w.right, w.bottom, column, s, e, trunc(f * 10));
    }
}

void drawPileBar(TDraw_Graph& surface, const PressInPage& page)
{
    const TStockData& shot = *page.snapshot;
    const TNVOXSetup& setup = shot.mrSetup;
    // Nothing is drawn when no press-in length is set.
    if (setup.PInLength == 0)
        return;
    const EdgeRect& bar = cell(page, 34);
    const EdgeRect& graph = cell(page, 50);
    // All in metres. `a` is the start depth moved up 20 metres per page, `b` is the press-in
    // length and `c` is the pile length.
    const double a = setup.StartDepth / 100.0 - page.page * 20;
    const double b = setup.PInLength / 100.0;
    const double c = setup.PileLength / 100.0;
    // Pixels per metre, computed at ten times the resolution and then divided by 10 to keep a
    // fraction.
    const double m = TDraw_Graph::ValueToPixel(shot.miDepthStart * 10.0 + 1000, shot.miDepthStart * 10,
                                               shot.miDepthEnd * 10, 0, height(graph) * 10)
                     / 10.0;
    // The tip lies `a + b` metres below the graph top and the head `c` metres above the tip. With
    // `a` 0, `b` 5, `c` 8 and m 50, the tip sits 250 below and the head 150 above, so on page 0
    // the head clamps to `bar.top`.
    int head = trunc((a + b - c) * m) + graph.top;
    int tip = trunc((a + b) * m) + graph.top;
    // Above the ground the first page's bar reaches into the title row.
    const int upperLimit = page.page == 0 ? bar.top : graph.top;
    const int lowerLimit = page.page == 0 ? bar.bottom : graph.bottom;
    head = std::clamp(head, upperLimit, lowerLimit);
    tip = std::clamp(tip, upperLimit, lowerLimit);
    // Bars clamped to nothing, lying wholly off the page, are skipped.
    if (head == tip)
        return;
    surface.FillRect(bar.left, head, bar.right, tip, kPileBarColour);

    // Outlined apart above and below the ground line.
    const int g = graph.top;
    EdgeRect upper{bar.left, head, bar.right, tip};
    EdgeRect lower = upper;
    bool hasUpper = true;
    bool hasLower = true;
    // A bar crossing the ground line is split there. A bar wholly below it has no upper part, and
    // one wholly above has no lower part.
    if (head < g && g < tip) {
        upper.bottom = g;
        lower.top = g;
    } else if (head > g) {
        hasUpper = false;
    } else if (tip < g) {
        hasLower = false;
    }
    const std::int32_t back = surface.GetBackColor();
    if (hasUpper)
        surface.DrawFrame(upper.left, upper.top, upper.right, upper.bottom, kBlack, back);
    if (hasLower)
        surface.DrawFrame(lower.left, lower.top, lower.right, lower.bottom, kBlack, back);

    QPainter* canvas = surface.mCanvas;
    if (canvas == nullptr || !canvas->isActive())
        return;
    // The text goes in the lower part whenever there is one.
    const EdgeRect& at = hasLower ? lower : upper;
    const QString text = QStringLiteral(" ") + setup.PileType + QStringLiteral(" ( L = ")
                         + QString::number(setup.PileLength / 100.0, 'f', 2) + QStringLiteral("m ) ");
    const int barWidth = bar.right - bar.left;
    // Measured at the page's size, drawn at the device's.
    QFont font = canvas->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    // Sized at page scale because its length is compared with page-pixel distances below.
    setFontHeight(font, trunc(page.fontFactor * barWidth * 0.8));
    const QFontMetrics pageMetrics(font);
    const int w = pageMetrics.horizontalAdvance(text);
    const int t = pageMetrics.height();
    // The rotated line's height `t` extends leftward from x, which centres it across the bar. With
    // a bar 40 wide and t of 20, x is 10 in from the right edge and the text spans 10 to 30.
    const int x = at.right - (barWidth - t) / 2;
    int y = at.top;
    // Running downward, the text's width takes up the bar's height. If it is too long, it moves
    // below the bar when there is room before the graph bottom, else above when there is room
    // under the bar cell's top, else it stays at the bar top.
    if (w > at.bottom - at.top) {
        if (graph.bottom - at.bottom > w)
            y = at.bottom;
        else if (at.top - bar.top > w)
            y = at.top - w;
    }
    // Resized for the device's actual bar width before drawing.
    setFontHeight(font, trunc(page.fontFactor * (surface.Scale(bar.right) - surface.Scale(bar.left)) * 0.8));
    canvas->save();
    canvas->setFont(font);
    canvas->setPen(Qt::black);
    canvas->setBrush(Qt::NoBrush);
    canvas->translate(surface.Scale(x), surface.Scale(y));
    // Running downward, the tops of the letters to the right.
    canvas->rotate(90);
    // The baseline is set one ascent in from the translated point, so the glyphs fill the width
    // measured above.
    canvas->drawText(0, QFontMetrics(font, canvas->device()).ascent(), text);
    canvas->restore();
}

void drawPressInPage(TDraw_Graph& surface, const PressInPage& page)
{
    QPainter* canvas = surface.mCanvas;
    // Every part needs the snapshot, the cells and an active canvas. Without them nothing is
    // drawn.
    if (page.snapshot == nullptr || page.cells == nullptr || canvas == nullptr || !canvas->isActive())
        return;
    // Paired with the restore at the end so the render hints and font do not leak into the
    // caller's painter.
    canvas->save();
    // Exact colours: no blending at the edges of lines and letters.
    canvas->setRenderHint(QPainter::Antialiasing, false);
    canvas->setRenderHint(QPainter::TextAntialiasing, false);
    canvas->setRenderHint(QPainter::SmoothPixmapTransform, false);
    QFont font(languageFontFamily(page.languageBase));
    font.setStyleStrategy(QFont::NoAntialias);
    canvas->setFont(font);

    const ReportCells& cells = *page.cells;
    shadeLabelCells(surface, cells);
    drawReportGrid(surface, page);
    drawReportLines(surface, page);
    drawReportDepthLabels(surface, page);
    drawReportBoreholeLog(surface, page);
    drawPileBar(surface, page);
    drawPressInHeader(surface, page);
    // Frames come after all contents so outlines stay unbroken over patterns, bars and text.
    drawCellFrames(surface, cells);
    if (page.logo != nullptr)
        drawLogo(surface, cells, *page.logo);
    canvas->restore();
}

} // namespace talvero
