/*
 * Holds the press-in page's fixed cell table in 96-dpi page pixels and transforms a copy of it
 * into the printable area of the sheet. It also derives zoomed sizes, depth windows and page
 * counts, and clamps values typed into the preview. fitCellsToMargins transforms whatever cells it
 * is given, so callers take fresh cells from pressInPageCells before each fitting.
 */
#include "core/print/PageGeometry.h"

#include "core/platform/Numbers.h"
#include "core/print/StockData.h"

#include <algorithm>
#include <cmath>

namespace talvero {

namespace {

// About 3.78 page pixels per millimetre.
constexpr double kMmToPixels = 96 / 25.4;

constexpr std::array<EdgeRect, kPressInCellCount> kPressInCells{{
    {1, 1, 175, 32},       {175, 1, 333, 32},     {333, 1, 545, 32},     {545, 1, 635, 32},
    {635, 1, 792, 32},     {1, 32, 106, 64},      {106, 32, 545, 64},    {545, 32, 635, 64},
    {635, 32, 792, 64},    {1, 64, 106, 95},      {106, 64, 545, 95},    {545, 64, 635, 95},
    {635, 64, 792, 95},    {1, 95, 106, 127},     {106, 95, 201, 127},   {201, 95, 280, 127},
    {280, 95, 374, 127},   {374, 95, 453, 127},   {453, 95, 545, 127},   {545, 95, 635, 127},
    {635, 95, 792, 127},   {1, 127, 106, 159},    {106, 127, 201, 159},  {201, 127, 280, 159},
    {280, 127, 374, 159},  {374, 127, 453, 159},  {453, 127, 545, 159},  {545, 127, 635, 159},
    {635, 127, 792, 159},  {1, 159, 69, 201},     {69, 159, 386, 201},   {386, 159, 769, 201},
    {1, 201, 386, 1100},   {386, 159, 792, 1100}, {769, 159, 792, 1070}, {30, 201, 386, 215},
    {29, 215, 386, 230},   {1, 230, 29, 1070},    {3, 1072, 30, 1085},   {29, 230, 386, 1070},
    {416, 201, 470, 230},  {470, 201, 524, 230},  {524, 201, 604, 230},  {664, 215, 769, 230},
    {386, 230, 416, 1070}, {416, 230, 470, 1070}, {470, 230, 524, 1070}, {524, 230, 604, 1070},
    {604, 230, 634, 1070}, {634, 230, 664, 1070}, {664, 230, 769, 1070}, {1, 1100, 773, 1123},
    {1, 1100, 792, 1123},  {1, 1, 792, 1100},
}};

int zoomed(int length, int zoom)
{
    // Rounds half up: width 794 at zoom 75 gives 595.5 + 0.5, so 596.
    return static_cast<int>(length * zoom / 100.0 + 0.5);
}

} // namespace

ReportCells pressInPageCells()
{
    ReportCells cells{};
    // Cells 54 to 63 stay all zero from the value-initialised array.
    std::copy(kPressInCells.begin(), kPressInCells.end(), cells.begin());
    return cells;
}

void fitCellsToMargins(ReportCells& cells, const SidesMm& margins, const SidesMm& offsets, int centring)
{
    // A margin inside the printer's unprintable edge is widened to it.
    const double left = std::max(margins.left, offsets.left);
    const double top = std::max(margins.top, offsets.top);
    const double right = std::max(margins.right, offsets.right);
    const double bottom = std::max(margins.bottom, offsets.bottom);
    // For example, margins of 10 mm all round with no offsets give sx = (793.7 − 75.6) / 793.7 ≈
    // 0.905 and sy = (1122.5 − 75.6) / 1122.5 ≈ 0.933.
    double sx = (kA4Width - ((left - offsets.left) + right + offsets.right) * kMmToPixels) / kA4Width;
    double sy = (kA4Height - ((top - offsets.top) + bottom + offsets.bottom) * kMmToPixels) / kA4Height;
    // The percent difference is truncated: 2.8 becomes 2, which exceeds 1, so both scales become
    // 0.905, while a difference of 1.9 truncates to 1 and keeps both scales.
    if (std::abs(std::trunc((sx - sy) * 100)) > 1) {
        const double s = std::min(sx, sy);
        sx = s;
        sy = s;
    }
    // The shift is measured from the printer's offset, since the part of the margin inside it is
    // subtracted.
    double dx = (left - offsets.left) * kMmToPixels;
    double dy = (top - offsets.top) * kMmToPixels;
    if (centring == kCentreHorizontal || centring == kCentreBoth)
        dx = (1 - sx) * kA4Width / 2 - offsets.left * kMmToPixels;
    if (centring == kCentreVertical || centring == kCentreBoth)
        dy = (1 - sy) * kA4Height / 2 - offsets.top * kMmToPixels;
    for (EdgeRect& c : cells) {
        // Each edge is scaled, shifted and truncated toward zero.
        c = {static_cast<int>(c.left * sx + dx), static_cast<int>(c.top * sy + dy),
             static_cast<int>(c.right * sx + dx), static_cast<int>(c.bottom * sy + dy)};
    }
}

SidesMm printerOffsetsMm(int dotsPerInch, QPoint physicalOffset)
{
    // Without a resolution the offsets are zero, which avoids dividing by zero.
    if (dotsPerInch <= 0)
        return {};
    const double perMm = dotsPerInch / 25.4;
    // Truncated to whole millimetres: at 600 dpi, 100 dots is 4.2 mm, so 4.
    const int horizontal = static_cast<int>(physicalOffset.x() / perMm);
    const int vertical = static_cast<int>(physicalOffset.y() / perMm);
    return {horizontal, vertical, horizontal, vertical};
}

int centringCode(bool horizontal, bool vertical)
{
    if (horizontal && vertical)
        return kCentreBoth;
    if (horizontal)
        return kCentreHorizontal;
    if (vertical)
        return kCentreVertical;
    return kCentreNone;
}

QSize zoomedPageSize(int zoom)
{
    return {zoomed(kReportPageWidth, zoom), zoomed(kReportPageHeight, zoom)};
}

QSize previewScrollRange(int zoom)
{
    return zoomedPageSize(zoom) + QSize(40, 40);
}

DepthSpan pageDepthWindow(int page)
{
    // Page 1 covers 2000 to 4000.
    return {page * kDepthPerPage, page * kDepthPerPage + kDepthPerPage};
}

DepthSpan wholePileWindow(int depth)
{
    // Depth 1234 gives 1300, depth 1200 gives 1300 as well, and depth 500 gives 600, which is
    // raised to 1000.
    return {0, std::max(depth - depth % 100 + 100, 1000)};
}

int reportPageCount(int depth, bool wholePile)
{
    if (wholePile || depth < kDepthPerPage)
        return 1;
    // Depth 4001 gives 2 + 1 = 3 pages; depth 9000 gives 5 pages, which is capped at 4.
    const int pages = depth / kDepthPerPage + (depth % kDepthPerPage != 0 ? 1 : 0);
    return std::min(pages, kMaxReportPages);
}

int snapshotDepth(const TStockData* snapshot, bool withData)
{
    if (!snapshot)
        return 0;
    int depth = 0;
    if (withData && snapshot->mpPileData)
        depth = snapshot->mpPileData->GetMaxDepth();
    // Only the first block of the soil column is consulted.
    depth = std::max(depth, TPIn_Histogram::GetMaxDepth(snapshot->mrSoilColumn.blocks[0]));
    return std::max(depth, snapshot->mrSetup.StartDepth + snapshot->mrSetup.PInLength);
}

int typedZoom(const QString& text)
{
    // Text that is not a number gives 100, which lies inside the clamp range.
    return std::clamp(parseInt(QStringView(text).trimmed()).value_or(100), kMinZoom, kMaxZoom);
}

int typedMargin(const QString& text, int previous)
{
    return std::clamp(parseInt(QStringView(text).trimmed()).value_or(previous), kMinMargin, kMaxMargin);
}

int typedPileNumber(const QString& text, int currentNumber, int count)
{
    // A count below 1 is treated as 1, so the clamp range never inverts.
    return std::clamp(parseInt(QStringView(text).trimmed()).value_or(currentNumber), 1, std::max(count, 1));
}

EdgeRect logoRect(const ReportCells& cells, QSize picture)
{
    // Also keeps the division below from seeing a zero height.
    if (picture.isEmpty())
        return {};
    const EdgeRect& label = cells[1];
    const EdgeRect& footer = cells[52];
    // The logo is half the height of cell 1 less 4 pixels, widened by the picture's aspect ratio.
    // With page values, (31 − 4) / 2 = 13 high, so a 200 × 100 picture gets 26 pixels of width.
    const int half = (label.bottom - label.top - 4) / 2;
    const double ratio = static_cast<double>(picture.width()) / picture.height();
    return {static_cast<int>(footer.right - half * ratio), footer.bottom - half, footer.right, footer.bottom};
}

} // namespace talvero
