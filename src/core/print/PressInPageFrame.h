// The parts of a press-in report page that need no pile: the shaded label
// cells, the cell frames and the maker's logo. Drawn through a surface in
// external-canvas mode, so the same calls serve the screen and the printer.
#pragma once

#include "core/print/PageGeometry.h"

#include <QImage>

class TDraw_Graph;

namespace talvero {

constexpr std::int32_t kLabelShade = 0xDDDDDD;

// Cells 1, 3, ... 31 in the label shade.
void shadeLabelCells(TDraw_Graph& surface, const ReportCells& cells);
// Two-pixel outlines round the header, title, block and page cells; one-pixel
// outlines round the columns of the graph and the borehole log.
void drawCellFrames(TDraw_Graph& surface, const ReportCells& cells);
// The logo stretched into the footer's bottom-right corner; nothing for an
// empty picture.
void drawLogo(TDraw_Graph& surface, const ReportCells& cells, const QImage& logo);

} // namespace talvero
