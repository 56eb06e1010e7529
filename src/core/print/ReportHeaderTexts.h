// The texts of a press-in report's header that depend on the pile record and
// the page alone: date and times, chuck motion, water, position, the circled
// numbers of the legend and the page counter.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace talvero {

// The date of a record in the locale's short date format.
QString recordDateText(const QDateTime& start, const QLocale& locale = QLocale());

// The time of day of a record in the locale's long time format, without a
// time zone: the record holds a wall-clock time.
QString startTimeText(const QDateTime& start, const QLocale& locale = QLocale());

// A time in tenths of a second as hours:minutes:seconds, two digits each at
// least; the hours are not wrapped at a day.
QString elapsedTimeText(int tenths);

// The chuck motion: the down label, the down count, two blanks, the up label
// and the up count (the catalogue's up label brings its own leading blank).
QString chuckCountsText(int up, int down, const QString& downLabel, const QString& upLabel);

// Litres truncated toward zero, followed by " L".
QString waterTotalText(double litres);

// A position in degrees as degrees, minutes and seconds to the thousandth
// with its hemisphere letter: "35ﾟ30'00.000\"N". The seconds are rounded
// first and carried into the minutes and degrees. 0 (and a value that is not
// a number) gives notMeasured.
QString latitudeText(double degrees, const QString& notMeasured, const QLocale& locale = QLocale());
// The same with "E" and "W".
QString longitudeText(double degrees, const QString& notMeasured, const QLocale& locale = QLocale());

// The circled number of legend entry 0 to 11 ("①" to "⑫"); empty for any
// other entry.
QString circledNumber(int entry);

// A legend entry: its circled number, one blank and the item's caption.
QString legendEntryText(int entry, const QString& caption);

// "(page/count)" for the page index counted from 0.
QString pageCounterText(int pageIndex, int pageCount);

} // namespace talvero
