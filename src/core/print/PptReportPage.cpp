/*
 * Draws one page of the estimation report onto a TDraw_Graph surface, with every label, grid
 * column, legend, footer and frame placed by a fixed table of 55 cell rectangles. pptReportCells
 * copies that table and shiftPptGraphCells stretches the graph columns for the Brisant and Vantor
 * displays. drawPptReportPage then draws, in this order: shading, grids, data lines, texts,
 * frames, logo and frames again, all between a save and restore of the canvas. Each data line is
 * rebuilt from the record into the surface's line slot (item id minus 700) just before it is
 * drawn. Small helpers give the pen code, the page count and the logo's place.
 */
#include "core/print/PptReportPage.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/print/PptReportTexts.h"
#include "core/print/PressInPageFrame.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <algorithm>
#include <vector>

namespace talvero {

namespace {

// Each entry holds the left, top, right and bottom edges in page pixels. Cells 0 to 21 form the
// header table (labels even, values odd), 22 to 25 hold the column titles and 26 to 29 hold the
// four graph columns. From 30, each column has five cells: unit, scale, depth strip, the strip
// below it, and plot. After those come 50 legend, 51 note, 52 footer, 53 logo and 54 the page
// frame.
constexpr std::array<EdgeRect, kPptCellCount> kPptCells{{
    {1, 1, 106, 32},        {106, 1, 792, 32},     {1, 32, 106, 64},       {106, 32, 792, 64},
    {1, 64, 106, 95},       {106, 64, 264, 95},    {264, 64, 370, 95},     {370, 64, 528, 95},
    {528, 64, 634, 95},     {634, 64, 792, 95},    {1, 95, 106, 127},      {106, 95, 264, 127},
    {264, 95, 370, 127},    {370, 95, 528, 127},   {528, 95, 634, 127},    {634, 95, 792, 127},
    {1, 127, 106, 159},     {106, 127, 264, 159},  {264, 127, 370, 159},   {370, 127, 528, 159},
    {528, 127, 634, 159},   {634, 127, 792, 159},  {1, 159, 198, 201},     {198, 159, 396, 201},
    {396, 159, 594, 201},   {594, 159, 792, 201},  {1, 201, 198, 1030},    {198, 201, 396, 1030},
    {396, 201, 594, 1030},  {594, 201, 792, 1030}, {30, 201, 198, 215},    {29, 215, 198, 230},
    {1, 230, 29, 1010},     {3, 1012, 30, 1025},   {29, 230, 198, 1010},   {228, 201, 396, 215},
    {227, 215, 396, 230},   {198, 230, 227, 1010}, {201, 1012, 228, 1025}, {227, 230, 396, 1010},
    {426, 201, 594, 215},   {425, 215, 594, 230},  {396, 230, 425, 1010},  {399, 1012, 426, 1025},
    {425, 230, 594, 1010},  {624, 201, 792, 215},  {623, 215, 792, 230},   {594, 230, 623, 1010},
    {597, 1012, 624, 1025}, {623, 230, 792, 1010}, {1, 1030, 792, 1075},   {1, 1080, 792, 1100},
    {1, 1100, 773, 1123},   {1, 1100, 792, 1123},  {1, 1, 792, 1075},
}};

// Pixels that shiftPptGraphCells adds in the Brisant and Vantor displays; the same value as the
// legend row's height (1030 to 1075).
constexpr int kGraphShift = 45;
constexpr int kLegendCell = 50;
constexpr int kLogoCell = 53;
constexpr int kPageFrameCell = 54;
constexpr std::int32_t kBlack = 0;

// The depth strip and the plot cell of column 0 to 3.
constexpr int depthStripCell(int column)
{
    // Column 2 gives cell 42, one of the five cells that begin at 30 + 5 * column.
    return 32 + 5 * column;
}
constexpr int plotCell(int column)
{
    // Column 3 gives cell 49, two cells after its depth strip.
    return 34 + 5 * column;
}

// There is no bounds check, so the index must lie inside the array.
const EdgeRect& cell(const ReportCells& cells, int index)
{
    return cells[static_cast<std::size_t>(index)];
}

// Rejects negative indexes, indexes past the line list and empty slots, so items the surface holds
// no line for are skipped without drawing.
bool hasLine(const TDraw_Graph& surface, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < surface.mLines.size()
           && surface.mLines[static_cast<std::size_t>(index)];
}

void shadeLabels(TDraw_Graph& surface, const ReportCells& cells)
{
    // The even header cells 0 to 20 hold the labels, and 22 to 25 hold the column titles; the
    // value cells stay unshaded.
    for (int i : {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 23, 24, 25}) {
        const EdgeRect& c = cell(cells, i);
        surface.FillRect(c.left, c.top, c.right, c.bottom, kLabelShade);
    }
}

void drawGrid(TDraw_Graph& surface, const ReportCells& cells, const PptReportSource& source, int mode)
{
    // The window is in centimetres, so division by 100 gives whole metres for the depth grid; for
    // example, a window of 2000 to 4000 gives 20 to 40.
    const int first = source.window.start / 100;
    const int last = source.window.end / 100;
    for (int column = 0; column < 4; ++column) {
        const EdgeRect& strip = cell(cells, depthStripCell(column));
        // A 5-pixel tick strip on the right edge of the depth strip, one tick per metre;
        // drawColumnTexts keeps its numbers clear of these 5 pixels.
        surface.DrawHorzGrid(strip.right - 5, strip.top, strip.right, strip.bottom, first, last, 1, kBlack);
        const EdgeRect& plot = cell(cells, plotCell(column));
        const PptAxis axis = pptGridAxis(*source.setup, column, mode);
        if (axis.shown) {
            // The minor lines are drawn first, so the darker major lines every fifth step lie over
            // them.
            surface.DrawVertGrid(plot.left, plot.top, plot.right, plot.bottom, axis.start, axis.end,
                                 axis.step, kPptMinorGrid);
            surface.DrawVertGrid(plot.left, plot.top, plot.right, plot.bottom, axis.start, axis.end,
                                 axis.step * 5, kPptMajorGrid);
        }
        // Horizontal lines follow every metre, and darker ones every fifth metre.
        surface.DrawHorzGrid(plot.left, plot.top, plot.right, plot.bottom, first, last, 1, kPptMinorGrid);
        surface.DrawHorzGrid(plot.left, plot.top, plot.right, plot.bottom, first, last, 5, kPptMajorGrid);
    }
}

// Rebuilds the line of the item from the record and draws it into the cell.
void drawRecordLine(TDraw_Graph& surface, const EdgeRect& c, int itemId, int xStart, int xEnd,
                    const PptReportSource& source)
{
    // Slot i of the surface holds item 700 + i, so for example item 703 is drawn from slot 3.
    const int index = itemId - 700;
    if (!hasLine(surface, index))
        return;
    TDraw_Line& line = *surface.mLines[static_cast<std::size_t>(index)];
    // Elapsed items are rebuilt with BuildElapsed and all others with Build, both from the same
    // record, right before drawing.
    if (TDraw_Line::IsElapsedLine(itemId))
        line.BuildElapsed(*source.record);
    else
        line.Build(*source.record);
    const TNVOXSetup& setup = *source.setup;
    surface.DrawLine(c.left, c.top, c.right, c.bottom, index, xStart, xEnd, source.window.start,
                     source.window.end, pptPenWidthCode(setup.LineWidth), setup.StartDepth);
}

// Column 0 always shows force (700). In Standard, column 1 shows 703 and column 2 shows the
// soil-class bands from the histogram. Brisant uses 701 and 704, and Vantor uses 702 and 705.
// Column 3 shows estimated values.
void drawDataColumns(TDraw_Graph& surface, const ReportCells& cells, const PptReportSource& source, int mode)
{
    // Without a record nothing is drawn here, not even the soil bands or the estimated marks.
    if (!source.record)
        return;
    const TNVOXSetup& setup = *source.setup;
    const int width = pptPenWidthCode(setup.LineWidth);
    drawRecordLine(surface, cell(cells, plotCell(0)), 700, setup.XSt_Pr, setup.XEn_Pr, source);
    if (mode == kPptStandard) {
        drawRecordLine(surface, cell(cells, plotCell(1)), 703, setup.XSt_PT, setup.XEn_PT, source);
        if (source.soil) {
            const EdgeRect& band = cell(cells, plotCell(2));
            surface.DrawNValueGraph(band.left, band.top, band.right, band.bottom, *source.soil, 706 - 700,
                                    source.window.start, source.window.end, width, setup.StartDepth);
        }
    } else {
        drawRecordLine(surface, cell(cells, plotCell(1)), mode == kPptBrisant ? 701 : 702, setup.XSt_Tr,
                       setup.XEn_Tr, source);
        drawRecordLine(surface, cell(cells, plotCell(2)), mode == kPptBrisant ? 704 : 705, setup.XSt_PT,
                       setup.XEn_PT, source);
    }

    // The estimated entries and line 714 keep depths in hundredths of a
    // centimetre and values x 100.
    const EdgeRect& c = cell(cells, plotCell(3));
    // Example: an N axis from 0 to 50 becomes 0 to 5000, and a window from 0 to 2000 cm becomes 0
    // to 200000.
    const int valueStart = setup.XSt_Sp * 100;
    const int valueEnd = setup.XEn_Sp * 100;
    const int depthStart = source.window.start * 100;
    const int depthEnd = source.window.end * 100;
    const int offset = setup.StartDepth * 100;
    if (mode == kPptStandard && setup.PptDisplaySwitch == kPptShowQc) {
        surface.DrawArrowMarks3(c.left, c.top, c.right, c.bottom, 714 - 700, valueStart, valueEnd, depthStart,
                                depthEnd, kPptValueLine, width, offset);
        return;
    }
    // All the remaining column-3 marks are read from the histogram's blocks.
    if (!source.soil)
        return;
    if (mode == kPptVantor) {
        // These two vectors run parallel: entry k of each holds the top and bottom of the same
        // soil layer from the settings, in the settings' order.
        std::vector<int> tops;
        std::vector<int> bottoms;
        for (const Soil_Data& layer : setup.GSoil_Data) {
            tops.push_back(layer.Top);
            bottoms.push_back(layer.Bottom);
        }
        surface.DrawArrowMarks2(c.left, c.top, c.right, c.bottom, source.soil->blocks[kVantorNBlock],
                                valueStart, valueEnd, depthStart, depthEnd, kPptValueLine, width, offset,
                                tops, bottoms);
        return;
    }
    // Brisant reads its own N block; Standard, with the N switch, reads the standard block.
    const TPIn_Soil& block = source.soil->blocks[mode == kPptBrisant ? kBrisantNBlock : kStandardNBlock];
    surface.DrawArrowMarks(c.left, c.top, c.right, c.bottom, block, valueStart, valueEnd, depthStart,
                           depthEnd, kPptValueLine, width, offset);
}

// The outer colour is always black; inner sets the frame's inside colour.
void frame(TDraw_Graph& surface, const EdgeRect& c, std::int32_t inner)
{
    surface.DrawFrame(c.left, c.top, c.right, c.bottom, kBlack, inner);
}

void drawFrames(TDraw_Graph& surface, const ReportCells& cells, int mode)
{
    // Black for both colours: two pixels; black and the background: one.
    for (int i = 0; i <= 29; ++i)
        frame(surface, cell(cells, i), kBlack);
    if (mode == kPptStandard)
        frame(surface, cell(cells, kLegendCell), kBlack);
    frame(surface, cell(cells, kPageFrameCell), kBlack);
    // The second pass gives the depth strips, the plots and (in Standard) the legend the
    // background inside colour. The legend is framed twice and ends with the background inside.
    const std::int32_t back = surface.GetBackColor();
    for (int i : {32, 34, 37, 39, 42, 44, 47, 49})
        frame(surface, cell(cells, i), back);
    if (mode == kPptStandard)
        frame(surface, cell(cells, kLegendCell), back);
}

void drawPptLogo(TDraw_Graph& surface, const ReportCells& cells, const QImage& logo)
{
    // Nothing is drawn for a null logo, a surface without a canvas, or a painter that is not
    // active.
    if (logo.isNull() || !surface.mCanvas || !surface.mCanvas->isActive())
        return;
    // The rectangle is in page pixels, and Scale maps each edge to the canvas. Right and bottom
    // drop by one because a QRect built from two points includes its bottom-right point.
    const EdgeRect r = pptLogoRect(cells, logo.size());
    const QRect target(QPoint(surface.Scale(r.left), surface.Scale(r.top)),
                       QPoint(surface.Scale(r.right) - 1, surface.Scale(r.bottom) - 1));
    surface.mCanvas->drawImage(target, logo);
}

} // namespace

int pptDisplayMode(const TNVOXSetup& setup)
{
    const int mode = setup.PptMode;
    // Any value other than Brisant or Vantor counts as Standard, for example 7.
    return mode == kPptBrisant || mode == kPptVantor ? mode : kPptStandard;
}

ReportCells pptReportCells()
{
    // The value-initialised array leaves every entry past the table empty.
    ReportCells cells{};
    std::copy(kPptCells.begin(), kPptCells.end(), cells.begin());
    return cells;
}

void shiftPptGraphCells(ReportCells& cells, int displayMode)
{
    // Standard keeps the page values. The shift adds to the cells each time it runs, so it must be
    // applied only once.
    if (displayMode != kPptBrisant && displayMode != kPptVantor)
        return;
    for (int column = 0; column < 4; ++column) {
        // Example for column 0: the graph column's bottom goes from 1030 to 1075, the plot's from
        // 1010 to 1055, and cell 33 moves from 1012 to 1025 down to 1057 to 1070.
        cells[static_cast<std::size_t>(26 + column)].bottom += kGraphShift;
        cells[static_cast<std::size_t>(depthStripCell(column))].bottom += kGraphShift;
        cells[static_cast<std::size_t>(plotCell(column))].bottom += kGraphShift;
        EdgeRect& below = cells[static_cast<std::size_t>(33 + 5 * column)];
        below.top += kGraphShift;
        below.bottom += kGraphShift;
    }
}

int pptPenWidthCode(int lineWidth)
{
    // Every value other than 1, including 0, gives 10.
    return lineWidth == 1 ? 5 : 10;
}

int pptRecordDepth(const TPIn_Data* record)
{
    return record ? record->GetMaxDepth() : 0;
}

int pptReportPageCount(int depth, bool wholePile)
{
    // Depths below one page (zero and negative included) give one page. Exactly two pages' depth
    // gives 2; one unit more gives 3.
    if (wholePile || depth < kDepthPerPage)
        return 1;
    return depth / kDepthPerPage + (depth % kDepthPerPage != 0 ? 1 : 0);
}

EdgeRect pptLogoRect(const ReportCells& cells, QSize picture)
{
    // An empty picture has no aspect ratio, and returns an empty rectangle.
    if (picture.isEmpty())
        return {};
    const EdgeRect& logo = cell(cells, kLogoCell);
    const int height = pptHeaderTextSize(cells);
    const double ratio = static_cast<double>(picture.width()) / picture.height();
    // Example at page values: the header text height is 13, so a 200 x 100 picture gets width 26,
    // giving {766, 1110, 792, 1123} in cell 53's bottom-right corner.
    return {static_cast<int>(logo.right - height * ratio), logo.bottom - height, logo.right, logo.bottom};
}

void drawPptReportPage(TDraw_Graph& surface, const ReportCells& cells, const PptReportSource& source,
                       QSize size)
{
    // Without settings or a canvas there is nothing to draw from or onto.
    if (!source.setup || !surface.mCanvas)
        return;
    const int mode = pptDisplayMode(*source.setup);
    QPainter& canvas = *surface.mCanvas;
    // The save here and the restore at the end keep the font change from outlasting this page.
    canvas.save();
    // Plain text in the language's font; each text sets its own height.
    canvas.setFont(QFont(languageFontFamily(source.languageBase)));
    // The nominal size is set before any drawing, because Scale maps page pixels through it.
    surface.SetWidth(size.width());
    surface.SetHeight(size.height());
    shadeLabels(surface, cells);
    drawGrid(surface, cells, source, mode);
    drawDataColumns(surface, cells, source, mode);
    drawPptReportTexts(surface, cells, source);
    // The first frame pass comes before the logo; the second repeats it after the logo.
    drawFrames(surface, cells, mode);
    drawPptLogo(surface, cells, source.logo);
    // The frames lie over everything else.
    drawFrames(surface, cells, mode);
    canvas.restore();
}

} // namespace talvero
