/*
 * Draws the page parts that depend only on the cells. `shadeLabelCells` fills odd cells 1 to 31.
 * `drawCellFrames` outlines cells with `DrawFrame`, whose second colour is the inner line: black
 * gives a two-pixel outline and the background colour a one-pixel one. `drawLogo` maps `logoRect`
 * to device pixels and stretches the image into it.
 */
#include "core/print/PressInPageFrame.h"

#include "core/graph/DrawGraph.h"

namespace talvero {

namespace {

void frame(TDraw_Graph& surface, const EdgeRect& c, std::int32_t inner)
{
    surface.DrawFrame(c.left, c.top, c.right, c.bottom, 0, inner);
}

} // namespace

void shadeLabelCells(TDraw_Graph& surface, const ReportCells& cells)
{
    // Odd indices only: 16 cells.
    for (int i = 1; i <= 31; i += 2) {
        const EdgeRect& c = cells[static_cast<std::size_t>(i)];
        surface.FillRect(c.left, c.top, c.right, c.bottom, kLabelShade);
    }
}

void drawCellFrames(TDraw_Graph& surface, const ReportCells& cells)
{
    const std::int32_t back = surface.GetBackColor();
    // Black for both colours: a two-pixel outline.
    for (int i = 0; i <= 33; ++i)
        frame(surface, cells[static_cast<std::size_t>(i)], 0);
    // The pile-bar outline reaches down to cell 53's bottom, so one box encloses the bar column.
    EdgeRect pileBar = cells[34];
    pileBar.bottom = cells[53].bottom;
    frame(surface, pileBar, 0);
    frame(surface, cells[53], 0);
    // Black and the background: one pixel.
    for (int i : {34, 37, 39, 40, 41, 42, 44})
        frame(surface, cells[static_cast<std::size_t>(i)], back);
    // One box from column 45's left edge to column 50's right edge encloses the borehole log and
    // the N graph together.
    EdgeRect log = cells[45];
    log.right = cells[50].right;
    frame(surface, log, back);
    for (int i : {46, 48, 49})
        frame(surface, cells[static_cast<std::size_t>(i)], back);
}

void drawLogo(TDraw_Graph& surface, const ReportCells& cells, const QImage& logo)
{
    if (logo.isNull() || !surface.mCanvas || !surface.mCanvas->isActive())
        return;
    const EdgeRect r = logoRect(cells, logo.size());
    const QRect target(QPoint(surface.Scale(r.left), surface.Scale(r.top)),
                       QPoint(surface.Scale(r.right) - 1, surface.Scale(r.bottom) - 1));
    surface.mCanvas->drawImage(target, logo);
}

} // namespace talvero
