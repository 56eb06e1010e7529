/*
 * Tests the conversions and page checks behind the settings boxes. Stored decimals are ints scaled
 * by 100 or 1000. setupDecimalText shows them with either separator, and parseSetupDecimal reads
 * them back, giving no value for text that is no number or falls outside the int range. Each page
 * check takes the page's box texts and returns a PageCheck: its names list every invalid entry in
 * page order, and focus is the index of the box to focus. invalidEntriesMessage turns the names
 * into a single message.
 */
#include "core/platform/Catalogue.h"
#include "core/settings/SetupEntries.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// What a box shows for a stored value comes back as that value, for both
// separators and both scales: truncation after scaling would lose a unit
// on 29, 57, 115, 819 and 1001 (0.29 x 100 is 28.999...).
TEST(SetupEntries, ShownDecimalValuesComeBackUnchanged)
{
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        for (const int factor : {100, 1000}) {
            // 2147483647 is the int maximum; at factor 1000 it shows as 2147483.647.
            for (const int value : {0, 1, 29, 57, 115, 819, 1001, 2900, 12345, -115, -29, 2147483647}) {
                const QString shown = setupDecimalText(value, factor, separator);
                EXPECT_EQ(parseSetupDecimal(shown, factor, separator), value)
                    << shown.toStdString() << " x" << factor;
            }
        }
    }
    EXPECT_EQ(setupDecimalText(115, 100, QLatin1Char(',')), "1,15");
    EXPECT_EQ(setupDecimalText(1001, 1000, QLatin1Char('.')), "1.001");
    EXPECT_EQ(parseSetupDecimal("1.15", 100, QLatin1Char('.')), 115);
    // Blanks around the text are ignored.
    EXPECT_EQ(parseSetupDecimal(" 8.19 ", 100, QLatin1Char('.')), 819);
}

// Not a number is told by the parse itself, not by a value that a real
// entry could also have; a scaled value outside 32 bits is invalid.
TEST(SetupEntries, DecimalBoxesRejectWhatIsNoNumberOrTooLarge)
{
    const QChar point = QLatin1Char('.');
    for (const char* text : {"", " ", "abc", "1.5e3", "inf", "nan", "1..5", "1,5", "0x10", "--1"})
        EXPECT_FALSE(parseSetupDecimal(QString::fromLatin1(text), 100, point)) << text;
    EXPECT_FALSE(parseSetupDecimal("1.5", 100, QLatin1Char(',')));
    // The scaled result must fit in an int. 21474836.47 x 100 is 2147483647, the maximum, but .48
    // is one past it. 2147484 x 1000 = 2147484000 is too large, while -2147483.648 x 1000 reaches
    // the int minimum exactly.
    EXPECT_EQ(parseSetupDecimal("12345678.01", 100, point), 1234567801);
    EXPECT_EQ(parseSetupDecimal("21474836.47", 100, point), 2147483647);
    EXPECT_FALSE(parseSetupDecimal("21474836.48", 100, point));
    EXPECT_FALSE(parseSetupDecimal("2147484", 1000, point));
    EXPECT_EQ(parseSetupDecimal("-2147483.648", 1000, point), -2147483647 - 1);
    EXPECT_FALSE(parseSetupDecimal("99999999999999999999", 1000, point));
}

TEST(SetupEntries, IntegerBoxesTakePlainDecimalIntegers)
{
    // Blanks around the digits are trimmed. 2147483648 is one past the int maximum, and an inner
    // blank or a fraction is refused.
    EXPECT_EQ(parseSetupInteger("12345678"), 12345678);
    EXPECT_EQ(parseSetupInteger(" -20 "), -20);
    EXPECT_EQ(parseSetupInteger("2147483647"), 2147483647);
    for (const char* text : {"", "1.5", "2147483648", "ten", "1 0"})
        EXPECT_FALSE(parseSetupInteger(QString::fromLatin1(text))) << text;
}

// Four valid ranges and a sample count; each test changes a copy.
GraphPageEntries validGraphPage()
{
    GraphPageEntries page;
    page.ranges = {RangeEntry{"0", "20"}, RangeEntry{"0", "100"}, RangeEntry{"0", "100"}, RangeEntry{"0", "100"}};
    page.sampleCount = "10";
    return page;
}

TEST(SetupEntries, GraphPageNamesEveryInvalidEntryAndFocusesTheFirst)
{
    EXPECT_FALSE(checkGraphPage(validGraphPage(), kLangEnglish).failed());

    // focus numbers the range boxes in pairs, start 2k and end 2k + 1, so range 0's end box is 1
    // and range 2's start box is 4.
    GraphPageEntries page = validGraphPage();
    page.ranges[0] = {"20", "20"}; // equal ends
    page.sampleCount = "";
    PageCheck check = checkGraphPage(page, kLangEnglish);
    EXPECT_EQ(invalidEntriesMessage(check.names, kLangEnglish), "[Y-axis, Number of Samples] Invalid input.");
    EXPECT_EQ(check.focus, 1); // the end box: the start is a number

    page = validGraphPage();
    // A fraction or a word makes a range invalid, and the failing entries are named in page order.
    page.ranges[2] = {"1.5", "100"};
    page.ranges[3] = {"0", "x"};
    check = checkGraphPage(page, kLangEnglish);
    EXPECT_EQ(check.names, QStringList({"COMP. Graph / Press-in Force", "COMP. Graph / Torque"}));
    EXPECT_EQ(check.focus, 4); // the start box of the first failing range
}

TEST(SetupEntries, AlertValuesAreCheckedOnlyWhileTheirLineIsOn)
{
    RefCompPageEntries page;
    page.alertOn = {true, false};
    page.alertValues = {"0", "-1", "bad", "bad"};
    PageCheck check = checkRefCompPage(page, kLangEnglish);
    EXPECT_EQ(invalidEntriesMessage(check.names, kLangEnglish), "[Alert Line1/Torque] Invalid input.");
    EXPECT_EQ(check.focus, 1);

    page.alertOn = {true, true};
    // An empty text, a negative value and a fraction all fail, just as a word does.
    page.alertValues = {"x", "", "-5", "1.5"};
    check = checkRefCompPage(page, kLangEnglish);
    EXPECT_EQ(check.names, QStringList({"Alert Line1 / Press-in Force", "Alert Line1/Torque",
                                        "Alert Line2/Press-in Force", "Alert Line2 / Torque"}));
    EXPECT_EQ(check.focus, 0);

    page.alertOn = {false, false};
    EXPECT_FALSE(checkRefCompPage(page, kLangEnglish).failed());
}

TEST(SetupEntries, ProjectPageAllowsNegativeDepthsButNotNegativeSizes)
{
    const QChar point = QLatin1Char('.');
    // Pile length, penetration length, initial depth, pile weight and chuck weight. The
    // penetration length and initial depth may be negative; the pile length and the two weights
    // may not.
    ProjectPageEntries page{"10", "-1.5", "-0.5", "0", "1250.5"};
    EXPECT_FALSE(checkProjectPage(page, point, kLangEnglish).failed());

    page = {"-1", "x", "", "-0.001", "abc"};
    PageCheck check = checkProjectPage(page, point, kLangEnglish);
    EXPECT_EQ(check.names, QStringList({"Pile Length", "Penetration Length", "Initial Depth", "Pile Weight",
                                        "Chuck Weight"}));
    EXPECT_EQ(check.focus, 3); // a weight box before the length combos

    // An exponent form is refused as well.
    page = {"10", "1e2", "0", "0", "0"};
    check = checkProjectPage(page, point, kLangEnglish);
    EXPECT_EQ(check.names, QStringList({"Penetration Length"}));
    EXPECT_EQ(check.focus, 1);
}

// Five valid ranges and the tubular pile boxes, written with a point.
PptPageEntries validPptPage()
{
    PptPageEntries page;
    page.ranges = {RangeEntry{"0", "20"}, RangeEntry{"0", "100"}, RangeEntry{"0", "100"}, RangeEntry{"0", "10"},
                   RangeEntry{"0", "50"}};
    page.holeTopAltitude = "-1.2";
    page.waterLevel = "0";
    page.outerDiameter = "0.5";
    page.thickness = "0.01";
    page.soilLength = "0";
    page.bitCount = "0";
    return page;
}

TEST(SetupEntries, EstimationPageChecksTheTubularBoxesToo)
{
    const QChar comma = QLatin1Char(',');
    PptPageEntries page = validPptPage();
    // Under a comma separator the same values are written with commas.
    page.holeTopAltitude = "-1,2";
    page.outerDiameter = "0,5";
    page.thickness = "0,01";
    EXPECT_FALSE(checkPptPage(page, comma, kLangEnglish).failed());

    // A range whose start exceeds its end fails. The water level can't be negative, though the
    // hole top altitude can, and the bit count must be a number.
    page.ranges[3] = {"10", "5"};
    page.waterLevel = "-0,1";
    page.bitCount = "two";
    // The five ranges take focus indices 0 to 9, so the hole top altitude box is 10 and the water
    // level box is 11.
    const PageCheck check = checkPptPage(page, comma, kLangEnglish);
    EXPECT_EQ(invalidEntriesMessage(check.names, kLangEnglish),
              "[Press-in Time, Water Level, Number of Bit] Invalid input.");
    EXPECT_EQ(check.focus, 11); // the first text box, before the range combo

    page = validPptPage();
    // An empty range start fails; range 4's start box is 2 x 4 = 8.
    page.ranges[4] = {"", "50"};
    const PageCheck rangeOnly = checkPptPage(page, QLatin1Char('.'), kLangEnglish);
    EXPECT_EQ(rangeOnly.names, QStringList({"SPT-N Value"}));
    EXPECT_EQ(rangeOnly.focus, 8);
}

} // namespace
