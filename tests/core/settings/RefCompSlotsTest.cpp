/*
 * Tests the list of pile file paths behind the reference and comparison rows, which are numbered
 * from 1. putFileInRow fills or replaces a row, and clearComparisonRow removes one.
 * clearReferenceRow also removes a row, and shifts the two alert line states so each one stays
 * with its row.
 */
#include "core/settings/RefCompSlots.h"

#include <gtest/gtest.h>

using namespace talvero;

TEST(RefCompSlots, OpenFillsFromTheTopWithoutGaps)
{
    QStringList files;
    // Row 2 of an empty list would leave a gap, so it is refused. A row one past the size appends,
    // an existing row is replaced, and row 0 is refused.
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
    // Row 2 is index 1; a row past the end changes nothing.
    clearComparisonRow(files, 2);
    EXPECT_EQ(files, (QStringList{"/1", "/3", "/4"}));
    clearComparisonRow(files, 5);
    EXPECT_EQ(files.size(), 3);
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
    // Each alert state is the on flag followed by two value texts; off is the reset state.
    const AlertRowState one{true, "10", "20"};
    const AlertRowState two{true, "30", "40"};
    const AlertRowState off{false, "0", "0"};
    const Case cases[] = {
        {"row 1 of two: row 2 moves up with its alert line", {"/a", "/b"}, 1, {"/b"}, two},
        {"row 2 of two", {"/a", "/b"}, 2, {"/a"}, one},
        {"row 1 without a file still moves alert line 2", {}, 1, {}, two},
        {"row 2 without a file still resets alert line 2", {"/a"}, 2, {"/a"}, one},
    };
    // In every case the second alert line ends in the reset state, whether or not the row had a
    // file.
    for (const Case& c : cases) {
        QStringList files = c.files;
        std::array<AlertRowState, kReferenceRows> alerts{one, two};
        clearReferenceRow(files, alerts, c.row);
        EXPECT_EQ(files, c.filesAfter) << c.what;
        EXPECT_EQ(alerts[0], c.first) << c.what;
        EXPECT_EQ(alerts[1], off) << c.what;
    }
}
