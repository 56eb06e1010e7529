// The press-in report page: one depth window of one pile snapshot on an A4
// page of cells, drawn through a surface in external-canvas mode onto any
// paint device (the preview's page image, a PDF, a printer). The header table,
// the legend, the scales and the page counter are written by
// drawPressInHeader; everything else of the page by drawPressInPage.
#pragma once

#include "core/print/PageGeometry.h"

#include <QImage>
#include <QString>
#include <cstdint>

class TDraw_Graph;
struct TStockData;

namespace talvero {

constexpr std::int32_t kFineGrid = 0xDDDDDD;
constexpr std::int32_t kCoarseGrid = 0xAAAAAA;
constexpr std::int32_t kPileBarColour = 0x00FFFF;

// What one page shows and how.
struct PressInPage {
    // The current pile's snapshot with the page's depth window; required.
    const TStockData* snapshot = nullptr;
    // Fitted to the margins; required.
    const ReportCells* cells = nullptr;
    int page = 0; // from 0
    int pageCount = 1;
    // Lines, depth labels and record values are drawn only with data.
    bool hasData = false;
    int languageBase = 0;
    // The language's text size factor.
    double fontFactor = 1.0;
    // "Hiding Lat/Lon": the position cells stay empty.
    bool hideLatLon = false;
    // The soil patterns' printer variant.
    bool print = false;
    // The maker's logo; none when null or empty.
    const QImage* logo = nullptr;
};

// Pen width code of the settings' line width: 1 the thinnest pen the device
// draws, any other width one page pixel.
int penWidthCode(int lineWidth);

// Draws the whole page in its order: shading, grids, data lines, depth
// labels, borehole log, pile bar, header texts, frames and logo. The surface
// draws on its canvas at its resolution; the canvas draws without
// antialiasing, so colours stay exact.
void drawPressInPage(TDraw_Graph& surface, const PressInPage& page);

// The parts, for callers that draw in between.
void drawReportGrid(TDraw_Graph& surface, const PressInPage& page);
// Every shown item line of the record, rebuilt into the surface's line list,
// the first selected drawn last. A description file (.pild) draws one point
// per sample.
void drawReportLines(TDraw_Graph& surface, const PressInPage& page);
// The elapsed-time labels in the upper half of their metre rows, the
// water-flow labels in the lower half, right-aligned in the plot.
void drawReportDepthLabels(TDraw_Graph& surface, const PressInPage& page);
// Soil patterns with their group and description texts and leader lines,
// N values, N-value graph and water level.
void drawReportBoreholeLog(TDraw_Graph& surface, const PressInPage& page);
// The pile as a yellow bar beside the borehole log, with its type and length.
void drawPileBar(TDraw_Graph& surface, const PressInPage& page);

// A text in a cell shrunk by 2 page pixels each side: word-wrapped, aligned
// (0 left, 1 right, 2 centred), centred vertically, in plain style.
void drawCellText(TDraw_Graph& surface, const EdgeRect& cell, int alignment, std::int32_t colour,
                  const QString& text, int fontHeight);

} // namespace talvero
