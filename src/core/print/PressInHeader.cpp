/*
 * Writes the header table, axis scales, item legend and page counter of a press-in report page
 * onto a surface, reading the settings and record from the page's snapshot. Text sizes come from
 * cell heights multiplied by the page's fontFactor and cut to whole pixels. Labels come from
 * kLabels, and values are written cell by cell, with blanks when the page has no data.
 * recordStartDateTime turns a stored day count into a date and time, or into an invalid one.
 */
#include "core/print/PressInHeader.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/print/PressInPage.h"
#include "core/print/ReportHeaderTexts.h"
#include "core/print/StockData.h"

#include <cmath>

namespace talvero {

namespace {

constexpr std::int32_t kBlack = 0;
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentre = 2;
constexpr int kLegendEntries = 12;
constexpr double kMsPerDay = 86400000.0;

// Labels of the header table, by cell.
struct Label {
    int cell;
    int textId;
    bool position; // left out while "Hiding Lat/Lon" is ticked
};
// Position labels are skipped while hidden, and cells 40 and above use the smaller column size.
constexpr Label kLabels[] = {
    {1, 2900, false},  {3, 2901, false},  {5, 2902, false},  {7, 2903, false},  {9, 2904, false},
    {11, 2905, true},  {13, 2907, false}, {15, 2908, false}, {17, 2909, false}, {19, 2910, true},
    {21, 2912, false}, {23, 2915, false}, {25, 2916, false}, {27, 2917, false}, {29, 2926, false},
    {31, 2922, false}, {40, 2923, false}, {41, 2924, false}, {42, 2925, false},
};
constexpr int kTextNotMeasured = 2906;
constexpr int kTextUp = 2913;
constexpr int kTextDown = 2914;

// Rounds toward zero, so 19.9 gives 19 and -1.5 gives -1.
int trunc(double v)
{
    return static_cast<int>(std::trunc(v));
}

int height(const EdgeRect& r)
{
    return r.bottom - r.top;
}

} // namespace

QDateTime recordStartDateTime(double days)
{
    // Non-finite input, or a date outside years 1 to 9999, returns an invalid QDateTime.
    if (!std::isfinite(days))
        return {};
    // The day is rounded down, so negative counts move back in time. Example: -1.25 gives 28
    // December 1899 at 18:00.
    const double whole = std::floor(days);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    // The time is capped at the last millisecond of the day, so rounding never passes midnight.
    const int ms = std::min(static_cast<int>(std::llround((days - whole) * kMsPerDay)), 86399999);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

void drawPressInHeader(TDraw_Graph& surface, const PressInPage& page)
{
    const ReportCells& cells = *page.cells;
    const auto at = [&cells](int i) -> const EdgeRect& { return cells[static_cast<std::size_t>(i)]; };
    const TStockData& shot = *page.snapshot;
    const TNVOXSetup& setup = shot.mrSetup;
    const double f = page.fontFactor;
    const int lang = page.languageBase;
    const auto text = [lang](int id) { return catalogueText(lang, id); };
    const auto write = [&](int i, int alignment, const QString& s, int size) {
        drawCellText(surface, at(i), alignment, kBlack, s, size);
    };

    // The integer division comes before the factor. Example: a height of 31 gives 13, and with f =
    // 1.5 the size is trunc(19.5) = 19.
    const int sizeS = trunc(f * ((height(at(1)) - 4) / 2));
    const int sizeC = trunc(f * ((height(at(40)) * 2) / 5));
    const int sizeU = trunc(f * (height(at(35)) - 2));
    const EdgeRect& legend = at(30);
    // The legend has four rows, each a quarter of cell 30's height; its text is 80% of a row.
    const int rowHeight = trunc((legend.bottom - legend.top) * 0.25);
    const int sizeL = trunc(f * (rowHeight * 0.8));

    for (const Label& l : kLabels) {
        if (l.position && page.hideLatLon)
            continue;
        write(l.cell, kCentre, text(l.textId), l.cell >= 40 ? sizeC : sizeS);
    }

    write(0, kCentre, setup.Title, sizeS);
    const QString blank(QLatin1Char(' '));
    write(2, kLeft, blank + setup.OpeName, sizeS);
    write(4, kLeft, blank + setup.McnName, sizeS);
    write(6, kLeft, blank + setup.PrjName, sizeS);
    write(8, kLeft, blank + setup.Weather, sizeS);
    write(10, kLeft, blank + setup.Remarks, sizeS);
    write(24, kCentre, blank + setup.Proc, sizeS);
    write(28, kLeft, blank + setup.AugHead, sizeS);

    write(35, kRight, setup.ItemAxisUnitText(), sizeU);
    const EdgeRect& values = at(36);
    // A step of 0 or less has no multiples to write.
    if (setup.XSc_It > 0)
        surface.DrawScaleX(values.left, values.top, values.right, values.bottom, setup.XSt_It,
                           setup.XEn_It + 1, setup.XSc_It, kBlack, sizeU);
    const int metreFrom = shot.miDepthStart / 100;
    const int metreTo = shot.miDepthEnd / 100;
    for (int i : {37, 44}) {
        const EdgeRect& d = at(i);
        surface.DrawScaleY(d.left, d.top, d.right - 5, d.bottom, metreFrom, metreTo, 1, kBlack, sizeU);
    }
    write(38, kLeft, QStringLiteral("[m]"), sizeU);
    const EdgeRect& n = at(43);
    surface.DrawScaleX(n.left, n.top, n.right, n.bottom, 0, 50, 25, kBlack, sizeU);

    const TPIn_Data* record = shot.mpPileData.get();
    // Values are written only when the page has data and the snapshot holds a record.
    const bool withValues = page.hasData && record != nullptr;
    const QString notMeasured = text(kTextNotMeasured);
    if (withValues) {
        const QDateTime start = recordStartDateTime(record->mStartDateTime);
        write(14, kCentre, recordDateText(start), sizeS);
        write(16, kCentre, startTimeText(start), sizeS);
        write(18, kCentre, elapsedTimeText(record->mLastTime), sizeS);
        write(22, kCentre,
              chuckCountsText(record->mChuckUpCount, record->mChuckDownCount, text(kTextDown), text(kTextUp)),
              sizeS);
        write(26, kCentre, waterTotalText(record->mWaterTotal), sizeS);
    } else {
        for (int i : {14, 16, 18, 22})
            write(i, kCentre, QString(), sizeS);
        // Without values the water total still shows, formatted from zero.
        write(26, kCentre, waterTotalText(0.0), sizeS);
    }
    if (!page.hideLatLon) {
        // Without values the position texts are formatted from 0.0.
        write(12, kLeft, blank + latitudeText(withValues ? record->mLatitude : 0.0, notMeasured), sizeS);
        write(20, kLeft, blank + longitudeText(withValues ? record->mLongitude : 0.0, notMeasured), sizeS);
    }

    const QList<int> items = TNVOXSetup::CommonItems(setup.SelI, setup.ChkI);
    const int columnWidth = trunc((legend.right - legend.left) * 0.3);
    // At most 12 entries, four to a column: entry i sits at column i / 4 and row i % 4. Example:
    // entry 5 takes the second column, second row. Each entry is drawn in its line's colour.
    for (int i = 0; i < std::min<int>(kLegendEntries, static_cast<int>(items.size())); ++i) {
        const int id = items[i];
        const int left = legend.left + (i / 4) * columnWidth;
        const int top = legend.top + (i % 4) * rowHeight;
        drawCellText(surface, {left, top, left + columnWidth, top + rowHeight}, kLeft,
                     TNVOXSetup::FindLineColour(setup.LinesI, id),
                     legendEntryText(i, text(TNVOXSetup::ItemCaptionId(id))), sizeL);
    }

    const EdgeRect& foot = at(51);
    // The counter sits in a strip one header text high at the bottom of cell 51.
    drawCellText(surface, {foot.left, foot.bottom - sizeS, foot.right, foot.bottom}, kCentre, kBlack,
                 pageCounterText(page.page, page.pageCount), sizeS);
}

} // namespace talvero
