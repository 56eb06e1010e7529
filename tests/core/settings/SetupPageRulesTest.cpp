/*
 * Checks the rules for the reference and comparison file rows along with small value helpers of
 * the setup page. Rows are numbered from 1 and fill from the top without gaps. Clearing a row
 * moves the later ones up, and clearing a reference row also moves its alert settings. Which rows
 * and alert switches are usable depends on the file count and the data-edit flag. The value
 * helpers cover combo history, whether the initial depth is editable for a file, pile-name lookup
 * and the scale entry to exponent mapping.
 */
#include "core/settings/RefCompSlots.h"
#include "core/settings/SetupPageValues.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(RefCompSlots, OpenFillsFromTheTopWithoutGaps)
{
    QStringList files;
    // Row 2 is refused while row 1 is empty. Row 1 then fills, row 2 follows, a second put into
    // row 1 replaces its file, and row 0 is refused.
    EXPECT_FALSE(putFileInRow(files, 2, QStringLiteral("/b.pilx")));
    EXPECT_TRUE(files.isEmpty());
    EXPECT_TRUE(putFileInRow(files, 1, QStringLiteral("/a.pilx")));
    EXPECT_TRUE(putFileInRow(files, 2, QStringLiteral("/b.pilx")));
    EXPECT_TRUE(putFileInRow(files, 1, QStringLiteral("/c.pild")));
    EXPECT_EQ(files, (QStringList{"/c.pild", "/b.pilx"}));
    EXPECT_FALSE(putFileInRow(files, 0, QStringLiteral("/d.pilx")));
}

TEST(RefCompSlots, ClearingAComparisonRowMovesTheRowsBelowUp)
{
    QStringList files{"/1", "/2", "/3", "/4"};
    // Row 2 holds "/2"; later files shift up. Row 5 lies past the three files left, so clearing it
    // changes nothing.
    clearComparisonRow(files, 2);
    EXPECT_EQ(files, (QStringList{"/1", "/3", "/4"}));
    clearComparisonRow(files, 5);
    EXPECT_EQ(files.size(), 3);
    // With three files, row 4 (the next empty one) is usable but row 5 is not.
    EXPECT_FALSE(isRowUsable(5, static_cast<int>(files.size()), true));
    EXPECT_TRUE(isRowUsable(4, static_cast<int>(files.size()), true));
}

TEST(RefCompSlots, ClearingAReferenceRowMovesItsAlertLine)
{
    struct Case {
        const char* what;
        QStringList files;
        int row;
        QStringList filesAfter;
        AlertRowState first;
    };
    const AlertRowState one{true, "10", "20"};
    const AlertRowState two{true, "30", "40"};
    const AlertRowState off{false, "0", "0"};
    const Case cases[] = {
        {"row 1 of two: row 2 moves up with its alert line", {"/a", "/b"}, 1, {"/b"}, two},
        {"row 2 of two", {"/a", "/b"}, 2, {"/a"}, one},
        {"row 1 without a file still moves alert line 2", {}, 1, {}, two},
        {"row 2 without a file still resets alert line 2", {"/a"}, 2, {"/a"}, one},
    };
    for (const Case& c : cases) {
        QStringList files = c.files;
        std::array<AlertRowState, kReferenceRows> alerts{one, two};
        clearReferenceRow(files, alerts, c.row);
        EXPECT_EQ(files, c.filesAfter) << c.what;
        EXPECT_EQ(alerts[0], c.first) << c.what;
        EXPECT_EQ(alerts[1], off) << c.what;
    }
}

TEST(RefCompSlots, UsableRowsAndSwitches)
{
    struct Case {
        int files;
        bool dataEdit;
        std::array<bool, 2> rows;
        std::array<bool, 2> switches;
    };
    // With data edit on, row n is usable once n - 1 files exist, and its alert switch needs a file
    // in that row. With data edit off, nothing is usable.
    const Case cases[] = {
        {0, true, {true, false}, {false, false}},
        {1, true, {true, true}, {true, false}},
        {2, true, {true, true}, {true, true}},
        {2, false, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        for (int row = 1; row <= 2; ++row) {
            EXPECT_EQ(isRowUsable(row, c.files, c.dataEdit), c.rows[row - 1]) << c.files << " row " << row;
            EXPECT_EQ(isAlertUsable(row, c.files, c.dataEdit), c.switches[row - 1])
                << c.files << " row " << row;
        }
    }
}

TEST(SetupPageValues, HistoryGrowsByANewTextOnce)
{
    QStringList history{"A", "B"};
    // A text not yet present is appended once, and repeats leave the list as it is; an empty text
    // is handled the same way.
    history = comboHistory(history, QStringLiteral("C"));
    EXPECT_EQ(history, (QStringList{"A", "B", "C"}));
    history = comboHistory(history, QStringLiteral("C"));
    EXPECT_EQ(history, (QStringList{"A", "B", "C"}));
    history = comboHistory(history, QString());
    EXPECT_EQ(history, (QStringList{"A", "B", "C", ""}));
    EXPECT_EQ(comboHistory(history, QString()), history);
}

TEST(SetupPageValues, InitialDepthOfDescriptionFilesIsFixed)
{
    // Only the .pild extension, in any letter case, fixes the depth; other paths, "0" and an empty
    // string stay editable.
    EXPECT_FALSE(isInitialDepthEditable(QStringLiteral("/d/pile.pild")));
    EXPECT_FALSE(isInitialDepthEditable(QStringLiteral("/d/PILE.PilD")));
    EXPECT_TRUE(isInitialDepthEditable(QStringLiteral("/d/pile.pilx")));
    EXPECT_TRUE(isInitialDepthEditable(QStringLiteral("0")));
    EXPECT_TRUE(isInitialDepthEditable(QString()));
}

TEST(SetupPageValues, PileNameEntry)
{
    const QStringList names{"Type II", "Type III", "Tubular Pile"};
    const QStringList tubular{"鋼管杭", "Tubular Pile", "钢管桩", "Estaca tubular"};
    // A name found in names gives its index. A name from the tubular list in any language maps to
    // the index of "Tubular Pile". Unknown names and an empty names list give -1.
    EXPECT_EQ(pileNameIndex(names, QStringLiteral("Type III"), tubular), 1);
    EXPECT_EQ(pileNameIndex(names, QStringLiteral("鋼管杭"), tubular), 2);
    EXPECT_EQ(pileNameIndex(names, QStringLiteral("Type IX"), tubular), -1);
    EXPECT_EQ(pileNameIndex({}, QStringLiteral("鋼管杭"), tubular), -1);
    // Exponent -2 maps to entry 0 and entry 4 to exponent 2, consistent with entry = exponent + 2.
    EXPECT_EQ(scaleEntryOfExponent(-2), 0);
    EXPECT_EQ(exponentOfScaleEntry(4), 2);
}
