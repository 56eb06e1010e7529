// The texts of an estimation report page: the header table of the site texts
// and the record's date, time and position, the column titles with the stars
// that tie them to the note, units, value and depth scales, the legend of the
// soil classes, the note with the estimation method's reference and the page
// counter. Every text is derived anew from the settings, the record and the
// page at each drawing.
#pragma once

#include "core/print/PptReportPage.h"

#include <QLocale>
#include <QString>
#include <vector>

namespace talvero {

// One text of the header table: its cell, the text and its alignment
// (0 left, 1 right, 2 centre).
struct PptCellText {
    int cell = 0;
    QString text;
    int alignment = 0;

    bool operator==(const PptCellText&) const = default;
};

// The header table, the column titles and the record's values in the order
// they are written. Latitude and longitude are left out while hidden.
std::vector<PptCellText> pptHeaderTexts(const PptReportSource& source, const QLocale& locale = QLocale());

// The title of column 0 to 3 for the display mode and the N/qc choice.
QString pptColumnTitle(int column, int displayMode, int valueSel, int languageBase);
// A tubular pile named in any language is shown in the report's language.
QString pptPileNameText(const QString& pileName, int languageBase);
// The start depth (kept x 100) in metres: " 1.5 m".
QString pptStartDepthText(int holeOpeAlt, const QLocale& locale = QLocale());
// The literature reference of the display's estimation method, with its stars.
QString pptNoteText(const TNVOXSetup& setup, int displayMode);
// The unit label over column 0 to 3; empty where the column has none.
QString pptUnitText(const TNVOXSetup& setup, int column, int displayMode, int valueSel);

// A value axis: numbers (or grid lines) at the multiples of step between
// start and end.
struct PptAxis {
    bool shown = false;
    int start = 0;
    int end = 0;
    int step = 0;

    bool operator==(const PptAxis&) const = default;
};

// The axis a column's vertical grid follows (its minor step); none for the
// soil-class column.
PptAxis pptGridAxis(const TNVOXSetup& setup, int column, int displayMode);
// The numbers over a column: force and torque every fifth grid step, time in
// minutes, the N value every step (every second above a range of 60).
PptAxis pptScaleAxis(const TNVOXSetup& setup, int column, int displayMode);

// Text heights in page pixels: the header's from cell 0, a column's from its
// unit strip, the legend's from its row.
int pptHeaderTextSize(const ReportCells& cells);
int pptColumnTextSize(const ReportCells& cells, int column);

// Writes every text of the page onto the surface's canvas.
void drawPptReportTexts(TDraw_Graph& surface, const ReportCells& cells, const PptReportSource& source);

} // namespace talvero
