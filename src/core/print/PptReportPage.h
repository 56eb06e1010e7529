// The page of the estimation report: its cells in 96-dpi page pixels, the
// graph columns reaching over the legend row in the Brisant and Vantor
// displays, and the drawing of one page (shaded labels, grids, the force,
// torque and time lines rebuilt from the record, the soil-class bands, the
// estimated N or qc line, texts, frames and logo) through a surface in
// external-canvas mode, so the same calls serve the screen and the printer.
#pragma once

#include "core/ppt/PptGraphDrawing.h"
#include "core/print/PageGeometry.h"

#include <QImage>
#include <QSize>

class TDraw_Graph;
struct TNVOXSetup;
class TPIn_Data;
class TPIn_Histogram;

namespace talvero {

// Cells the estimation page defines; the others stay empty.
constexpr int kPptCellCount = 55;

// Colours of the page.
constexpr std::int32_t kPptMinorGrid = 0xDDDDDD;
constexpr std::int32_t kPptMajorGrid = 0xAAAAAA;
constexpr std::int32_t kPptValueLine = 0x0000FF;

// Everything one page shows. The record may be absent (nothing loaded):
// the data columns then stay empty and the header shows no record values.
struct PptReportSource {
    const TNVOXSetup* setup = nullptr;
    const TPIn_Data* record = nullptr;
    const TPIn_Histogram* soil = nullptr;
    DepthSpan window{0, kDepthPerPage};
    int languageBase = 0;
    bool hideLatLon = false;
    int page = 0;
    int pageCount = 1;
    QImage logo;
};

// The display mode the settings hold; any other value shows as Standard.
int pptDisplayMode(const TNVOXSetup& setup);

// Cells 0 to 54 at their page values; the rest empty.
ReportCells pptReportCells();
// In the Brisant and Vantor displays the graph columns reach 45 pixels
// further down, over the legend row those displays leave empty. Acts on
// cells at their page values.
void shiftPptGraphCells(ReportCells& cells, int displayMode);

// The pen of the lines: 5 (thinnest) for line width 1, else 10 (one pixel).
int pptPenWidthCode(int lineWidth);
// The depth the report of a record reaches; 0 without a record.
int pptRecordDepth(const TPIn_Data* record);
// 1 with the whole pile on one page, else one page per 20 m begun; no limit.
int pptReportPageCount(int depth, bool wholePile);
// Where the logo goes in the bottom-right corner of the logo cell, as high
// as the header's texts; none for an empty picture.
EdgeRect pptLogoRect(const ReportCells& cells, QSize picture);

// Draws one page on the surface's canvas, the cells shifted and fitted. The
// surface's lines are those of the estimation (index i holds item 700 + i);
// the force line and the torque and time lines of the display are rebuilt
// from the record as they are drawn. The size is the surface's nominal one.
void drawPptReportPage(TDraw_Graph& surface, const ReportCells& cells, const PptReportSource& source,
                       QSize size);

} // namespace talvero
