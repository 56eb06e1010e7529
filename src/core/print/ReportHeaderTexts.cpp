/*
 * Formats header texts from plain values. Each function builds one string from its arguments and
 * the locale, and the functions share no state. Latitude and longitude both go through
 * positionText and differ only in their hemisphere letters.
 */
#include "core/print/ReportHeaderTexts.h"

#include <cmath>

namespace talvero {

namespace {

// A time format without its time-zone fields (and the blanks before them).
QString withoutTimeZone(const QString& format)
{
    // For example, "HH:mm:ss t" becomes "HH:mm:ss". A t inside quotes, as in "'at' HH", is kept,
    // because quoted flips on each apostrophe.
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't') {
            while (result.endsWith(u' '))
                result.chop(1);
            continue;
        }
        result.append(c);
    }
    return result.trimmed();
}

QString positionText(double degrees, const QString& notMeasured, const QLocale& locale, QChar positive,
                     QChar negative)
{
    // Exactly 0, NaN and infinity all give notMeasured; for any other value the sign alone picks
    // the hemisphere letter.
    if (degrees == 0.0 || !std::isfinite(degrees))
        return notMeasured;
    const QChar hemisphere = degrees < 0.0 ? negative : positive;
    // Whole thousandths of a second of arc, so that a second that rounds to
    // 60.000 becomes the next minute.
    const double thousandths = std::round(std::fabs(degrees) * 3600000.0);
    // For example, 35.5 degrees gives 127800000 thousandths: 35 degrees, a rest of 1800000, 30
    // minutes and 0.000 seconds.
    const double wholeDegrees = std::floor(thousandths / 3600000.0);
    const double rest = thousandths - wholeDegrees * 3600000.0;
    const double minutes = std::floor(rest / 60000.0);
    const double seconds = (rest - minutes * 60000.0) / 1000.0;

    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString secondsText = plain.toString(seconds, 'f', 3);
    // Pads to two integer digits using the locale's zero, so 5.250 seconds shows as "05.250".
    if (seconds < 10.0)
        secondsText.prepend(plain.zeroDigit());
    return QString::number(wholeDegrees, 'f', 0) + QChar(0xFF9F) + QString::number(minutes, 'f', 0) + u'\''
           + secondsText + u'"' + hemisphere;
}

} // namespace

QString recordDateText(const QDateTime& start, const QLocale& locale)
{
    return locale.toString(start.date(), QLocale::ShortFormat);
}

QString startTimeText(const QDateTime& start, const QLocale& locale)
{
    return locale.toString(start.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString elapsedTimeText(int tenths)
{
    // Tenths beyond whole seconds are dropped: 36615 tenths is 3661 seconds, which shows as
    // "01:01:01".
    const int seconds = tenths / 10;
    return QString::asprintf("%02d:%02d:%02d", seconds / 60 / 60, (seconds / 60) % 60, seconds % 60);
}

QString chuckCountsText(int up, int down, const QString& downLabel, const QString& upLabel)
{
    return downLabel + QString::number(down) + QStringLiteral("  ") + upLabel + QString::number(up);
}

QString waterTotalText(double litres)
{
    // Adding 0 turns a negative zero (from -0.5 L) into 0.
    return QString::number(std::trunc(litres) + 0.0, 'f', 0) + QStringLiteral(" L");
}

QString latitudeText(double degrees, const QString& notMeasured, const QLocale& locale)
{
    return positionText(degrees, notMeasured, locale, u'N', u'S');
}

QString longitudeText(double degrees, const QString& notMeasured, const QLocale& locale)
{
    return positionText(degrees, notMeasured, locale, u'E', u'W');
}

QString circledNumber(int entry)
{
    // Entry 0 maps to U+2460 and entry 11 to U+246B, the twelve circled numbers.
    if (entry < 0 || entry > 11)
        return {};
    return QChar(0x2460 + entry);
}

QString legendEntryText(int entry, const QString& caption)
{
    return circledNumber(entry) + u' ' + caption;
}

QString pageCounterText(int pageIndex, int pageCount)
{
    // For example, index 0 of 3 pages gives "(1/3)".
    return QStringLiteral("(%1/%2)").arg(pageIndex + 1).arg(pageCount);
}

} // namespace talvero
