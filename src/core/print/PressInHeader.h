// The texts of a press-in report page: the header table's labels and values,
// the title, the captions of the title row, the legend of the item lines,
// the unit texts and scales of the axes, the borehole log's column titles and
// the page counter. Derived anew from the snapshot at every drawing.
#pragma once

#include <QDateTime>

class TDraw_Graph;

namespace talvero {

struct PressInPage;

// A record's start as days since 30 December 1899 (local time, the fraction
// the time of day) as a date-time; invalid for a value that is not a number
// or outside the years 1 to 9999.
QDateTime recordStartDateTime(double days);

void drawPressInHeader(TDraw_Graph& surface, const PressInPage& page);

} // namespace talvero
