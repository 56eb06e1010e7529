// The geometry of an A4 portrait report page: its cells in 96-dpi page
// pixels, their fitting into the printable area with margins, centring and
// the printer's offsets, the zoomed page, and the depth windows and page
// count of a pile.
#pragma once

#include "core/graph/DrawGraph.h"

#include <QPoint>
#include <QSize>
#include <array>

struct TStockData;

namespace talvero {

constexpr int kReportPageWidth = 794;
constexpr int kReportPageHeight = 1123;
// 210 x 297 mm at 96 dpi.
constexpr double kA4Width = 210 / 25.4 * 96;
constexpr double kA4Height = 297 / 25.4 * 96;
constexpr int kReportCellCount = 64;
// Cells the press-in page defines; the others stay empty.
constexpr int kPressInCellCount = 54;
constexpr int kPlotCell = 39;
constexpr int kDepthPerPage = 2000;
constexpr int kMaxReportPages = 4;
constexpr int kMinZoom = 50;
constexpr int kMaxZoom = 150;
constexpr int kMinMargin = 5;
constexpr int kMaxMargin = 40;

using ReportCells = std::array<EdgeRect, kReportCellCount>;

// Millimetres on the four sides of the sheet.
struct SidesMm {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const SidesMm&) const = default;
};

// Centring codes of the fitting.
enum : int {
    kCentreNone = 0,
    kCentreHorizontal = 1,
    kCentreVertical = 3,
    kCentreBoth = 4
};

// The press-in page's cells 0 to 53 at their page values; the rest empty.
ReportCells pressInPageCells();

// Maps the cells into the area inside the margins, leaving room for the
// printer's offsets: one scale per direction (the smaller for both when they
// differ by 0.02 or more), then a shift to the top-left margin or, with
// centring, to the middle of the sheet. The cells are transformed as they
// are, so callers start from the page values.
void fitCellsToMargins(ReportCells& cells, const SidesMm& margins, const SidesMm& offsets, int centring);

// The printable area's offsets in whole millimetres, both directions measured
// with the horizontal resolution: left and right the horizontal offset, top
// and bottom the vertical one. Zero without a resolution.
SidesMm printerOffsetsMm(int dotsPerInch, QPoint physicalOffset);

// Both boxes checked 4, only horizontal 1, only vertical 3, none 0.
int centringCode(bool horizontal, bool vertical);

// The page at a zoom in per cent, rounded to whole pixels; the scroll range
// adds 40 pixels each way.
QSize zoomedPageSize(int zoom);
QSize previewScrollRange(int zoom);

struct DepthSpan {
    int start = 0;
    int end = 0;

    bool operator==(const DepthSpan&) const = default;
};

// 20 m per page.
DepthSpan pageDepthWindow(int page);
// The whole pile at once: to the next whole metre past the depth, at least 10 m.
DepthSpan wholePileWindow(int depth);
// 1 with the whole pile on one page, else one page per 20 m begun, at most 4.
int reportPageCount(int depth, bool wholePile);

// The depth a snapshot's report reaches: the deepest of its press-in data
// (only when the report shows data), its borehole log, and start depth plus
// press-in length of its settings. 0 for no snapshot.
int snapshotDepth(const TStockData* snapshot, bool withData);

// Values typed into the preview's boxes: text that is not a whole number
// falls back, numbers are clamped.
int typedZoom(const QString& text);
int typedMargin(const QString& text, int previous);
// 1-based pile number among count snapshots.
int typedPileNumber(const QString& text, int currentNumber, int count);

// Where the logo goes in the bottom-right corner of the footer cell, for a
// picture of that size (none for an empty picture).
EdgeRect logoRect(const ReportCells& cells, QSize picture);

} // namespace talvero
