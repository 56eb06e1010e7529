// The borehole-log editor's lists and water label, and the colour classes a
// change of language carries over.
#include "core/soil/BoreholeLogLists.h"
#include "core/platform/Folders.h"
#include "core/soil/FigureList.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Loads the English figure list from bmplist_en.txt in the resource folder and fails the test with
// the loader's error text if it cannot. It then sets block 0's column kind to 0 before any rows
// are built.
TPIn_Histogram englishColumn()
{
    TPIn_Histogram column;
    QString error;
    EXPECT_TRUE(
        loadFigureListFile(column, pathBeside(resourceFolder(), QStringLiteral("bmplist_en.txt")), &error))
        << error.toStdString();
    column.blocks[0].columnKind = 0;
    return column;
}

// Every figure gets the same bitmap file name; only the id, kind, name and colour matter to these
// tests.
TPIn_Figure figure(int id, int kind, const char* name, int colour = 0)
{
    return {id, kind, QString::fromUtf8(name), QStringLiteral("f.bmp"), colour};
}

} // namespace

TEST(BoreholeLogLists, RowsShowMetresInTheUsersFormatAndNamesInTheLanguage)
{
    TPIn_Histogram column = englishColumn();
    // Depths are given in metres; the rows show them back with two decimals, and base kinds 7 and
    // 15 take their names "Sand" and "Clay" from the English list.
    TPIn_Histogram::AddHGUnit(column.Layers(), 0, 1.5, 0, 0, 7, QString(), true);
    TPIn_Histogram::AddHGUnit(column.Layers(), 1.5, 12.25, 0, 0, 15, QString(), true);
    TPIn_Histogram::AddHGUnit(column.NValues(), 2.15, 14, 0, 0, 0, QString(), false);
    // An N value of kNotPenetrated is shown as "N/P" instead of a number.
    TPIn_Histogram::AddHGUnit(column.NValues(), 3.15, TPIn_Histogram::kNotPenetrated, 0, 0, 0, QString(),
                              false);

    // The C locale writes a decimal point.
    const QLocale c(QLocale::C);
    const auto soil = soilListRows(column, 10000, c);
    ASSERT_EQ(soil.size(), 2u);
    EXPECT_EQ(soil[0], (std::array<QString, 3>{"0.00", "1.50", "Sand"}));
    EXPECT_EQ(soil[1], (std::array<QString, 3>{"1.50", "12.25", "Clay"}));
    const auto n = nValueListRows(column, 10000, c);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0], (std::array<QString, 2>{"2.15", "14"}));
    EXPECT_EQ(n[1], (std::array<QString, 2>{"3.15", "N/P"}));

    // A decimal comma where the user writes one, and no grouping.
    const QLocale german(QLocale::German, QLocale::Germany);
    // Under a German locale the same 12.25 m reads "12,25".
    EXPECT_EQ(soilListRows(column, 10000, german)[1][1], QStringLiteral("12,25"));
    // 800000 centimetres is 8000 m; no group separator is written, though the German locale would
    // normally group thousands.
    EXPECT_EQ(logMetres(800000, german), QStringLiteral("8000,00"));
}

TEST(BoreholeLogLists, RowCountsKeepFiftyVisibleRows)
{
    // The count never drops below 51, and above 50 entries it is one more than the entries (51
    // gives 52, 60 gives 61), so there is always at least one empty row.
    const std::pair<int, int> cases[] = {{0, 51}, {1, 51}, {50, 51}, {51, 52}, {60, 61}};
    for (const auto& [entries, rows] : cases)
        EXPECT_EQ(logListRowCount(entries), rows) << entries;
}

TEST(BoreholeLogLists, WaterLabelShowsTheFirstLevelOrDashesWithTheUsersSeparator)
{
    TPIn_Histogram column;
    // With no water level, dashes take the place of the digits, using the locale's separator.
    EXPECT_EQ(waterLevelNowText(column, QLocale(QLocale::C)), QStringLiteral("(-.--)"));
    EXPECT_EQ(waterLevelNowText(column, QLocale(QLocale::German)), QStringLiteral("(-,--)"));
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 2.35, 0, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 4.5, 0, 0, 0, 0, QString(), false);
    // Only the first level added, 2.35 and not 4.5, is shown.
    EXPECT_EQ(waterLevelNowText(column, QLocale(QLocale::C)), QStringLiteral("(2.35)"));
    EXPECT_EQ(waterLevelNowText(column, QLocale(QLocale::German)), QStringLiteral("(2,35)"));
}

TEST(BoreholeLogLists, ColourClassesCarryOverByIdAndKindWhateverTheOrder)
{
    // The user's names and colours, in an order of their own.
    const std::vector<TPIn_Figure> previous = {
        figure(1010, 13, "My PPT zero", 0x0000FF),
        figure(1002, 12, "Beach sand", 0x00FFFF),
        figure(7, 0, "Sand"),
        figure(1000, 12, "Marine clay", 0x808080),
        figure(1001, 10, "Not a class"),
    };
    // The new language's list: other names, another order, no 1005.
    std::vector<TPIn_Figure> reloaded = {
        figure(7, 0, "砂"),
        figure(1000, 12, "粘土", 1),
        figure(1001, 12, "シルト", 2),
        figure(1002, 12, "砂質土", 3),
        figure(1010, 13, "区分0", 4),
        figure(1011, 13, "区分1", 5),
    };
    // Entries are matched by id and kind together, so list order does not matter and 1001, of kind
    // 10 before and 12 now, is left alone. Entry 7 of kind 0 also matches, yet keeps the new
    // language's name, so only the colour-class kinds 12 and 13 take the user's name and colour.
    // An entry with no match, such as 1011, keeps the reloaded values.
    carryColourClasses(reloaded, previous);
    const std::vector<TPIn_Figure> expected = {
        figure(7, 0, "砂"),
        figure(1000, 12, "Marine clay", 0x808080),
        figure(1001, 12, "シルト", 2), // the previous list has no class 1001 of kind 12
        figure(1002, 12, "Beach sand", 0x00FFFF),
        figure(1010, 13, "My PPT zero", 0x0000FF),
        figure(1011, 13, "区分1", 5),
    };
    // The file name is not compared: the helper gives every figure the same one.
    ASSERT_EQ(reloaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reloaded[i].id, expected[i].id) << i;
        EXPECT_EQ(reloaded[i].kind, expected[i].kind) << i;
        EXPECT_EQ(reloaded[i].name, expected[i].name) << i;
        EXPECT_EQ(reloaded[i].colour, expected[i].colour) << i;
    }
}
