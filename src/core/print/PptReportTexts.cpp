/*
 * Builds and writes the texts of an estimation page. pptHeaderTexts returns (cell, text,
 * alignment) entries, with labels in even cells, values in odd cells and the column titles in 22
 * to 25. Helpers derive the titles, units, axes and text heights from the settings and the display
 * mode; each height follows the height of its cell, so text scales with fitted cells.
 * drawPptReportTexts writes, in order: the header, the four column groups, the legend (Standard
 * with soil data only), the note and the page counter.
 */
#include "core/print/PptReportTexts.h"

#include "core/data/PInData.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/print/ReportHeaderTexts.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <cstdint>

namespace talvero {

namespace {

// Catalogue ids, looked up per language through catalogueText.
constexpr int kTextSurvey = 2510;
constexpr int kTextTestNo = 2511;
constexpr int kTextSheetPile = 2513;
constexpr int kTextOperator = 2514;
constexpr int kTextStartDepth = 2516;
constexpr int kTextTubularPile = 2522;
constexpr int kTextPressInTime = 2344;
constexpr int kTextTorque = 2366;
constexpr int kTextPressInForce = 2700;
constexpr int kTextMachine = 2901;
constexpr int kTextLatitude = 2905;
constexpr int kTextNotMeasured = 2906;
constexpr int kTextRecordDate = 2907;
constexpr int kTextStartTime = 2908;
constexpr int kTextLongitude = 2910;
constexpr int kTextProcess = 2915;
constexpr int kTextSoilClass = 6014;
constexpr int kTextNValue = 6015;
constexpr int kTextQcValue = 6023;

// The legend shows classes 1010 to 1015, one per place in a three-by-two grid.
constexpr int kFirstPptClass = 1010;
constexpr int kPptClassCount = 6;
constexpr std::int32_t kBlack = 0;
constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;

// Tenths of a second per minute: the time axis is kept in tenths and
// labelled in minutes.
constexpr int kTenthsPerMinute = 600;

const EdgeRect& cell(const ReportCells& cells, int index)
{
    return cells[static_cast<std::size_t>(index)];
}

int height(const EdgeRect& c)
{
    return c.bottom - c.top;
}

// A record's start, kept as days since 30 December 1899 with the time of day
// as the fraction, as a local date and time.
QDateTime recordStart(double days)
{
    constexpr double kMsPerDay = 86400000.0;
    // A non-finite day count, or one outside the accepted range, is replaced by day 0, which is
    // midnight on the base date.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        days = 0.0;
    // The time of day is the absolute fraction, counted forward from the truncated day. Example:
    // -1.25 gives 29 December 1899 at 06:00.
    double whole = std::trunc(days);
    auto ms = static_cast<std::int64_t>(std::llround(std::abs(days - whole) * kMsPerDay));
    // Rounding can reach a full day, for example 2.9999999999 rounds to 86400000 ms. That is
    // carried into the day, away from zero, so the time stays below midnight.
    if (ms >= static_cast<std::int64_t>(kMsPerDay)) {
        ms -= static_cast<std::int64_t>(kMsPerDay);
        whole += days < 0 ? -1.0 : 1.0;
    }
    return {QDate(1899, 12, 30).addDays(static_cast<qint64>(whole)),
            QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

// The text of a cell: shrunk by two pixels each side, word-wrapped and
// centred vertically.
void drawCellText(TDraw_Graph& surface, const EdgeRect& c, int alignment, const QString& text, int size)
{
    surface.DrawTextBox(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2, text, alignment, kBlack, size);
}

int unitItem(int column, int displayMode, int valueSel)
{
    // Returns the line item whose unit labels the column; 0 means the column has no unit. Every
    // display other than Standard takes 701 and 704.
    switch (column) {
    case 0: return 700;
    case 1: return displayMode == kPptStandard ? 703 : 701;
    case 2: return displayMode == kPptStandard ? 0 : 704;
    default: return displayMode == kPptStandard && valueSel == 1 ? 714 : 0;
    }
}

PptAxis timeAxisInMinutes(const TNVOXSetup& setup)
{
    // Integer division. Example: 0 to 6000 with scale 600 gives 0 to 10 minutes and a step of 5. A
    // scale below 600 gives a step of 0.
    return {true, setup.XSt_PT / kTenthsPerMinute, setup.XEn_PT / kTenthsPerMinute,
            setup.XSc_PT / kTenthsPerMinute * 5};
}

void drawColumnTexts(TDraw_Graph& surface, const ReportCells& cells, const TNVOXSetup& setup, int column,
                     int mode, const DepthSpan& window)
{
    // The column's five cells are, in order: unit, scale, depth strip, strip below, plot.
    const int first = 30 + 5 * column;
    const EdgeRect& unit = cell(cells, first);
    const EdgeRect& scale = cell(cells, first + 1);
    const EdgeRect& depth = cell(cells, first + 2);
    const EdgeRect& below = cell(cells, first + 3);
    const int size = pptColumnTextSize(cells, column);
    drawCellText(surface, unit, kAlignRight, pptUnitText(setup, column, mode, setup.PptDisplaySwitch), size);
    drawCellText(surface, below, kAlignLeft, QStringLiteral("[m]"), size);
    const PptAxis axis = pptScaleAxis(setup, column, mode);
    if (axis.shown)
        surface.DrawScaleX(scale.left, scale.top, scale.right, scale.bottom, axis.start, axis.end, axis.step,
                           kBlack, size);
    // The numbers end 5 pixels short of the strip's right edge, where drawGrid draws its ticks.
    surface.DrawScaleY(depth.left, depth.top, depth.right - 5, depth.bottom, window.start / 100,
                       window.end / 100, 1, kBlack, size);
}

void drawLegend(TDraw_Graph& surface, const ReportCells& cells, const TPIn_Histogram& soil)
{
    // Cell 50 at page values is 45 high and 791 wide, so each row is 22 high, each place is 261
    // wide and the text size is 17.
    const EdgeRect& row = cell(cells, 50);
    const int w = row.right - row.left;
    const int h = height(row);
    const int columnWidth = static_cast<int>(w * 0.33);
    const int rowHeight = static_cast<int>(h * 0.5);
    const int size = static_cast<int>(rowHeight * 0.8);
    for (int i = 0; i < kPptClassCount; ++i) {
        // A class missing from the column's catalogue leaves its place empty.
        const int figure = soil.FindFigure(kFirstPptClass + i, TPIn_Figure::PptColourClass);
        if (figure < 0)
            continue;
        const TPIn_Figure& entry = soil.figures[static_cast<std::size_t>(figure)];
        // Place i sits at column i % 3 and row i / 3. For example, class 1014 (i = 4) takes the
        // middle column of the second row.
        const int x0 = row.left + (i % 3) * columnWidth;
        const int y0 = row.top + (i / 3) * rowHeight;
        // A swatch from 1.3% to 3% of the row's width and from 10% to 40% of the place's height,
        // filled in the class colour; the name starts at 4%.
        surface.FillFrame(x0 + static_cast<int>(w * 0.013), y0 + static_cast<int>(h * 0.1),
                          x0 + static_cast<int>(w * 0.03), y0 + static_cast<int>(h * 0.4), entry.colour);
        drawCellText(surface, {x0 + static_cast<int>(w * 0.04), y0, x0 + columnWidth, y0 + rowHeight},
                     kAlignLeft, entry.name, size);
    }
}

} // namespace

std::vector<PptCellText> pptHeaderTexts(const PptReportSource& source, const QLocale& locale)
{
    // Setup must be set; it is dereferenced without a check.
    const TNVOXSetup& setup = *source.setup;
    const int lang = source.languageBase;
    const auto text = [lang](int id) { return catalogueText(lang, id); };
    const auto value = [](const QString& v) { return QStringLiteral(" ") + v; };
    // While hidden, both the latitude and longitude labels and their values are left out.
    const bool position = !source.hideLatLon;
    const int mode = pptDisplayMode(setup);

    std::vector<PptCellText> texts{
        {0, text(kTextSurvey), kAlignCentre},    {2, text(kTextOperator), kAlignCentre},
        {4, text(kTextTestNo), kAlignCentre},    {6, text(kTextRecordDate), kAlignCentre},
        {8, text(kTextStartTime), kAlignCentre}, {10, text(kTextMachine), kAlignCentre},
    };
    if (position) {
        texts.push_back({12, text(kTextLatitude), kAlignCentre});
        texts.push_back({14, text(kTextLongitude), kAlignCentre});
    }
    texts.push_back({16, text(kTextProcess), kAlignCentre});
    texts.push_back({18, text(kTextSheetPile), kAlignCentre});
    texts.push_back({20, text(kTextStartDepth), kAlignCentre});
    for (int column = 0; column < 4; ++column)
        texts.push_back(
            {22 + column, pptColumnTitle(column, mode, setup.PptDisplaySwitch, lang), kAlignCentre});
    // Each value gets a leading space so it does not touch the cell's left edge.
    texts.push_back({1, value(setup.Survey), kAlignLeft});
    texts.push_back({3, value(setup.TrialistsName), kAlignLeft});
    texts.push_back({5, value(setup.TestNo), kAlignLeft});
    texts.push_back({11, value(setup.McnName), kAlignLeft});
    texts.push_back({17, value(setup.Proc), kAlignLeft});
    texts.push_back({19, pptPileNameText(setup.PileName, lang), kAlignLeft});
    texts.push_back({21, pptStartDepthText(setup.HoleOpeAlt, locale), kAlignLeft});

    // This one text serves both as the value for a position not measured and as the text written
    // when there is no record.
    const QString notMeasured = text(kTextNotMeasured);
    if (source.record) {
        // Converts the record's day count to a local date and time, for both the date and the
        // start time.
        const QDateTime start = recordStart(source.record->mStartDateTime);
        texts.push_back({7, value(recordDateText(start, locale)), kAlignLeft});
        texts.push_back({9, value(startTimeText(start, locale)), kAlignLeft});
        if (position) {
            texts.push_back(
                {13, value(latitudeText(source.record->mLatitude, notMeasured, locale)), kAlignLeft});
            texts.push_back(
                {15, value(longitudeText(source.record->mLongitude, notMeasured, locale)), kAlignLeft});
        }
    } else {
        // Without a record, the date and time cells get empty texts and the positions read as not
        // measured.
        texts.push_back({7, QString(), kAlignCentre});
        texts.push_back({9, QString(), kAlignCentre});
        if (position) {
            texts.push_back({13, value(notMeasured), kAlignLeft});
            texts.push_back({15, value(notMeasured), kAlignLeft});
        }
    }
    return texts;
}

QString pptColumnTitle(int column, int displayMode, int valueSel, int languageBase)
{
    const auto text = [languageBase](int id) { return catalogueText(languageBase, id); };
    // Any mode other than Brisant or Vantor counts as Standard, the same fallback that
    // pptDisplayMode uses.
    const bool standard = displayMode != kPptBrisant && displayMode != kPptVantor;
    switch (column) {
    case 0: return text(kTextPressInForce);
    case 1: return standard ? text(kTextPressInTime) : text(kTextTorque);
    case 2: return standard ? QStringLiteral("*") + text(kTextSoilClass) : text(kTextPressInTime);
    default:
        if (displayMode == kPptBrisant)
            return QStringLiteral("**") + text(kTextNValue);
        if (displayMode == kPptVantor)
            return QStringLiteral("***") + text(kTextNValue);
        // One star for Standard, two for Brisant and three for Vantor, the same stars pptNoteText
        // puts before each reference. Example: Brisant column 3 gives "**" followed by the N-value
        // text.
        return QStringLiteral("*") + text(valueSel == 1 ? kTextQcValue : kTextNValue);
    }
}

QString pptPileNameText(const QString& pileName, int languageBase)
{
    // A pile named with the tubular-pile text of any of these four languages is rewritten in the
    // report's language. Any other name is kept as it is.
    for (int base : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        if (pileName == catalogueText(base, kTextTubularPile))
            return QStringLiteral(" ") + catalogueText(languageBase, kTextTubularPile);
    }
    return QStringLiteral(" ") + pileName;
}

QString pptStartDepthText(int holeOpeAlt, const QLocale& locale)
{
    QLocale plain = locale;
    // Without group separators, 123456 gives " 1234.56 m" and not " 1,234.56 m". Format 'g' with
    // 15 digits drops trailing zeros, so 200 gives " 2 m".
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral(" ") + plain.toString(holeOpeAlt / 100.0, 'g', 15) + QStringLiteral(" m");
}

QString pptNoteText(const TNVOXSetup& setup, int displayMode)
{
    // Entries 0, 1 and 2 hold the references for Standard, Brisant and Vantor, matching the one,
    // two and three stars of pptColumnTitle.
    if (displayMode == kPptVantor)
        return QStringLiteral("*** ") + setup.THESIS_NAME[2];
    if (displayMode == kPptBrisant)
        return QStringLiteral("** ") + setup.THESIS_NAME[1];
    return QStringLiteral("* ") + setup.THESIS_NAME[0];
}

QString pptUnitText(const TNVOXSetup& setup, int column, int displayMode, int valueSel)
{
    const int item = unitItem(column, displayMode, valueSel);
    if (item == 0)
        return {};
    // The unit comes from the settings' PPT line list, not from the surface's lines.
    const int index = TNVOXSetup::IndexOfLine(setup.LinesPPT, item);
    // A list without the item's line has no unit to show.
    if (index < 0 || index >= setup.LinesPPT.size() || !setup.LinesPPT[index]
        || !setup.LinesPPT[index]->mUnit)
        return {};
    return setup.LinesPPT[index]->mUnit->GetLabel();
}

PptAxis pptGridAxis(const TNVOXSetup& setup, int column, int displayMode)
{
    const bool standard = displayMode != kPptBrisant && displayMode != kPptVantor;
    switch (column) {
    // Column 3 is always shown; the Standard soil-class column 2 has no grid, only its bands.
    case 0: return {true, setup.XSt_Pr, setup.XEn_Pr, setup.XSc_Pr};
    case 1:
        return standard ? PptAxis{true, setup.XSt_PT, setup.XEn_PT, setup.XSc_PT}
                        : PptAxis{true, setup.XSt_Tr, setup.XEn_Tr, setup.XSc_Tr};
    case 2: return standard ? PptAxis{} : PptAxis{true, setup.XSt_PT, setup.XEn_PT, setup.XSc_PT};
    default: return {true, setup.XSt_Sp, setup.XEn_Sp, setup.XSc_Sp};
    }
}

PptAxis pptScaleAxis(const TNVOXSetup& setup, int column, int displayMode)
{
    const bool standard = displayMode != kPptBrisant && displayMode != kPptVantor;
    switch (column) {
    // Force and torque are numbered every fifth minor step, at the same places as the major grid
    // lines.
    case 0: return {true, setup.XSt_Pr, setup.XEn_Pr, setup.XSc_Pr * 5};
    case 1:
        return standard ? timeAxisInMinutes(setup)
                        : PptAxis{true, setup.XSt_Tr, setup.XEn_Tr, setup.XSc_Tr * 5};
    case 2: return standard ? PptAxis{} : timeAxisInMinutes(setup);
    default: {
        // Example: 0 to 50 with scale 5 is numbered every 5, while 0 to 100 is numbered every 10.
        const bool wide = setup.XEn_Sp - setup.XSt_Sp >= 60;
        return {true, setup.XSt_Sp, setup.XEn_Sp, wide ? setup.XSc_Sp * 2 : setup.XSc_Sp};
    }
    }
}

int pptHeaderTextSize(const ReportCells& cells)
{
    // Cell 0 at page values is 31 high, so each header text is 13 high and two lines fit inside
    // the 2-pixel margins.
    return (height(cell(cells, 0)) - 4) / 2;
}

int pptColumnTextSize(const ReportCells& cells, int column)
{
    // Cell 30 at page values is 14 high, which gives column texts 12 high.
    return height(cell(cells, 30 + 5 * column)) - 2;
}

void drawPptReportTexts(TDraw_Graph& surface, const ReportCells& cells, const PptReportSource& source)
{
    const TNVOXSetup& setup = *source.setup;
    const int mode = pptDisplayMode(setup);
    const int size = pptHeaderTextSize(cells);
    // The header texts are built with the default locale.
    for (const PptCellText& t : pptHeaderTexts(source))
        drawCellText(surface, cell(cells, t.cell), t.alignment, t.text, size);
    for (int column = 0; column < 4; ++column)
        drawColumnTexts(surface, cells, setup, column, mode, source.window);
    // Only Standard has soil-class bands, and the legend needs the histogram's class colours and
    // names.
    if (mode == kPptStandard && source.soil)
        drawLegend(surface, cells, *source.soil);
    drawCellText(surface, cell(cells, 51), kAlignLeft, pptNoteText(setup, mode), size);
    const EdgeRect& footer = cell(cells, 52);
    // The counter sits in a strip one text high at the bottom of cell 52.
    drawCellText(surface, {footer.left, footer.bottom - size, footer.right, footer.bottom}, kAlignCentre,
                 pageCounterText(source.page, source.pageCount), size);
}

} // namespace talvero
