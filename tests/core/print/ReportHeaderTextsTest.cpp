/*
 * Checks the formatting helpers behind the report header: dates and start times per locale,
 * elapsed time, chuck counts, water total, page counter, positions in degrees, minutes and
 * seconds, and numbered legend entries. The position helpers must carry rounded seconds into
 * minutes and degrees, choose the hemisphere letter from the sign, and use the locale's decimal
 * separator.
 */
#include "core/print/ReportHeaderTexts.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Placeholder returned for a position that is zero or not a number.
const QString kNotMeasured = QStringLiteral("Not measured");

// Builds an expected position: degrees, a fixed separator character, minutes, an apostrophe,
// seconds as given, a double quote and the hemisphere letter.
QString position(const char* seconds, char hemisphere, int degrees, int minutes)
{
    return QString::number(degrees) + QChar(0xFF9F) + QString::number(minutes) + u'\''
           + QString::fromLatin1(seconds) + u'"' + QChar::fromLatin1(hemisphere);
}

TEST(ReportHeaderTexts, DateAndTimeFollowTheLocaleWithoutTimeZone)
{
    const QDateTime start(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    const QLocale germany(QLocale::German, QLocale::Germany);
    // The US short date uses a two-digit year, while Japan's uses four digits with padded month
    // and day.
    EXPECT_EQ(recordDateText(start, us), QStringLiteral("3/5/24"));
    EXPECT_EQ(recordDateText(start, japan), QStringLiteral("2024/03/05"));
    // The blank before PM differs between locale data versions.
    const QString usTime = startTimeText(start, us);
    EXPECT_TRUE(usTime.startsWith(QStringLiteral("2:07:09"))) << usTime.toStdString();
    EXPECT_TRUE(usTime.endsWith(QStringLiteral("PM"))) << usTime.toStdString();
    EXPECT_EQ(startTimeText(start, germany), QStringLiteral("14:07:09"));
    EXPECT_EQ(startTimeText(start, japan), QStringLiteral("14時07分09秒"));
}

// Input is in tenths of a second and is truncated, so 9 tenths shows as zero seconds. Hours do not
// wrap at 24 and widen past 99: 3,600,000 tenths is 100 hours.
TEST(ReportHeaderTexts, ElapsedTime)
{
    const struct {
        int tenths;
        const char* text;
    } rows[] = {
        {0, "00:00:00"},
        {9, "00:00:00"},
        {((3 * 60 + 25) * 60 + 45) * 10 + 6, "03:25:45"},
        {36000 * 24 + 10, "24:00:01"},
        {3600000, "100:00:00"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(elapsedTimeText(row.tenths), QLatin1String(row.text)) << row.tenths;
}

TEST(ReportHeaderTexts, ChuckCountsWaterAndPageCounter)
{
    // The second count follows the first prefix, so down is 12 and up is 7. Three blanks separate
    // the parts.
    EXPECT_EQ(chuckCountsText(7, 12, "Down:", " Up:"), QStringLiteral("Down:12   Up:7"));
    EXPECT_EQ(chuckCountsText(0, 0, "Down:", " Up:"), QStringLiteral("Down:0   Up:0"));

    const struct {
        double litres;
        const char* text;
    } rows[] = {{1234.9, "1234 L"}, {0.0, "0 L"}, {-0.5, "0 L"}, {-3.7, "-3 L"}, {1e10, "10000000000 L"}};
    for (const auto& row : rows)
        EXPECT_EQ(waterTotalText(row.litres), QLatin1String(row.text)) << row.litres;

    // The page index is zero-based: index 1 of 3 prints as 2/3.
    EXPECT_EQ(pageCounterText(1, 3), QStringLiteral("(2/3)"));
    EXPECT_EQ(pageCounterText(0, 1), QStringLiteral("(1/1)"));
}

TEST(ReportHeaderTexts, PositionsCarryRoundedSecondsIntoMinutesAndDegrees)
{
    const QLocale c = QLocale::c();
    const struct {
        double degrees;
        bool latitude;
        QString text;
    } rows[] = {
        {0.0, true, kNotMeasured},
        {0.0, false, kNotMeasured},
        {std::nan(""), true, kNotMeasured},
        {-35.5, true, position("00.000", 'S', 35, 30)},
        {139.75, false, position("00.000", 'E', 139, 45)},
        {-139.75, false, position("00.000", 'W', 139, 45)},
        {35.6812, true, position("52.320", 'N', 35, 40)},
        {1.0 / 3600.0, true, position("01.000", 'N', 0, 0)},
        {35.4999999, true, position("00.000", 'N', 35, 30)},
        {139.99999999, false, position("00.000", 'E', 140, 0)},
        {-35.0 - 59.0 / 60.0 - 59.9996 / 3600.0, true, position("00.000", 'S', 36, 0)},
        {35.0 + 59.9994 / 3600.0, true, position("59.999", 'N', 35, 0)},
    };
    for (const auto& row : rows) {
        const QString text = row.latitude ? latitudeText(row.degrees, kNotMeasured, c)
                                          : longitudeText(row.degrees, kNotMeasured, c);
        EXPECT_EQ(text, row.text) << row.degrees;
    }
}

TEST(ReportHeaderTexts, SecondsUseTheLocaleDecimalSeparator)
{
    const QLocale germany(QLocale::German, QLocale::Germany);
    // The German locale's comma replaces the point in the seconds.
    EXPECT_EQ(latitudeText(35.6812, kNotMeasured, germany), position("52,320", 'N', 35, 40));
}

TEST(ReportHeaderTexts, LegendEntriesAreNumberedOneToTwelve)
{
    // The index is zero-based: 0 gives circled one. Only indices 0 to 11 have a circled number,
    // and anything else yields an empty string.
    EXPECT_EQ(legendEntryText(0, "Depth"), QStringLiteral("① Depth"));
    EXPECT_EQ(legendEntryText(4, "Torque"), QStringLiteral("⑤ Torque"));
    EXPECT_EQ(circledNumber(11), QStringLiteral("⑫"));
    EXPECT_TRUE(circledNumber(12).isEmpty());
    EXPECT_TRUE(circledNumber(-1).isEmpty());
}

} // namespace
