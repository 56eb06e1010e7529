// The graph window's layout for two window sizes, and the rules of its drop
// menu and line buttons.
#include "core/graph/GraphWindowLayout.h"
#include "core/graph/GraphDropMenu.h"
#include "core/graph/GraphLegend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Taken off the window width for the graph panel and the time label: 1920 - 17 = 1903.
constexpr int kScrollBar = 17;

TEST(GraphWindowLayout, FullHdInEnglishItemGraph)
{
    // The same input is passed to statusLineRect at the end, which also needs these places.
    const GraphWindowPlaces p = layoutGraphWindow({1920, 1080, 0.95, 10000, 0, kScrollBar});

    EXPECT_EQ(p.toolBar, QRect(0, 0, 1920, 75));
    // Start and Stop at the left, the layout buttons after a gap, Menu apart.
    const QRect start(4, 4, 209, 67);
    EXPECT_EQ(p.toolButtons[0], (ButtonPlace{start, QRect(41, 0, 167, 73), 31}));
    EXPECT_EQ(p.toolButtons[1].button, QRect(217, 4, 209, 67));
    EXPECT_EQ(p.toolButtons[2].button, QRect(534, 4, 209, 67));
    EXPECT_EQ(p.toolButtons[5].button, QRect(1172, 4, 209, 67));
    EXPECT_EQ(p.toolButtons[5].fontHeight, 31);
    EXPECT_EQ(p.toolButtons[7].button, QRect(1706, 4, 209, 67));
    EXPECT_EQ(p.dropPanel, QRect(1699, 2, 231, 588));
    EXPECT_EQ(p.dropButtons[0].caption, QRect(41, -3, 167, 73));
    EXPECT_EQ(p.dropButtons[1], (ButtonPlace{QRect(11, 74, 209, 67), QRect(0, -3, 209, 73), 31}));
    EXPECT_EQ(p.dropButtons[7].button.top(), 499);

    EXPECT_EQ(p.linePanel, QRect(0, 882, 1920, 198));
    // ButtonPlace holds the button rect, its caption rect and the caption font height.
    EXPECT_EQ(p.lineButtons[0], (ButtonPlace{QRect(3, 3, 379, 60), QRect(18, 3, 284, 60), 45}));
    // Indexes 0, 5 and 11 fit four buttons per row filled row by row, with rows at 3, 68 and 133.
    // Notes and the layer buttons sit in a fifth column at 1536.
    EXPECT_EQ(p.lineButtons[5].button, QRect(387, 68, 379, 60));
    EXPECT_EQ(p.lineButtons[11].button, QRect(1153, 133, 379, 60));
    EXPECT_EQ(p.colourSamples[0], QRect(325, 18, 30, 30));
    EXPECT_EQ(p.colourSamples[5], QRect(709, 83, 30, 30));
    EXPECT_EQ(p.timeLabel, QRect(0, 0, 1903, 198));
    EXPECT_EQ(p.timeFontHeight, 45);
    EXPECT_EQ(p.notes.button, QRect(1536, 68, 379, 60));
    EXPECT_EQ(p.layerButtons[0], QRect(1536, 133, 60, 60));
    EXPECT_EQ(p.layerButtons[1], QRect(1601, 133, 60, 60));

    // The legend stands one row higher than the line panel, left of Notes,
    // in three columns.
    EXPECT_EQ(p.legend.panel, QRect(0, 817, 1536, 262));
    EXPECT_EQ(p.legend.colours[0], QRect(19, 19, 30, 30));
    EXPECT_EQ(p.legend.labels[0], QRect(70, 2, 442, 64));
    EXPECT_EQ(p.legend.colours[4], QRect(528, 83, 30, 30));
    EXPECT_EQ(p.legend.labels[4], QRect(579, 67, 442, 64));
    EXPECT_EQ(p.legend.colours[11], QRect(1037, 213, 30, 30));
    EXPECT_EQ(p.legend.labels[11], QRect(1088, 197, 442, 64));
    EXPECT_EQ(p.legend.fontHeight, 42);

    // The graph panel fills the rows from the tool bar's bottom (75) to the line panel's top
    // (882).
    EXPECT_EQ(p.graphPanel, QRect(0, 75, 1903, 807));

    // The status line sits on the line panel, from the depth axis to the bar.
    EXPECT_EQ(statusLineRect({1920, 1080, 0.95, 10000, 0, kScrollBar}, p, 58), QRect(58, 837, 1845, 45));
}

TEST(GraphWindowLayout, DesignSizeInJapaneseComparisonLayout)
{
    // 1.0 against 0.95 above gives smaller fonts throughout, for example 14 on the tool buttons
    // instead of 31.
    const GraphWindowPlaces p = layoutGraphWindow({861, 665, 1.0, 0, 1, kScrollBar});

    EXPECT_EQ(p.toolBar, QRect(0, 0, 861, 33));
    EXPECT_EQ(p.toolButtons[0], (ButtonPlace{QRect(2, 2, 93, 29), QRect(18, 0, 74, 31), 14}));
    EXPECT_EQ(p.toolButtons[2].button, QRect(239, 2, 93, 29));
    EXPECT_EQ(p.toolButtons[7].button, QRect(765, 2, 93, 29));
    EXPECT_EQ(p.dropPanel, QRect(762, 1, 102, 255));
    EXPECT_EQ(p.dropButtons[1], (ButtonPlace{QRect(4, 32, 93, 29), QRect(0, -1, 93, 31), 14}));

    EXPECT_EQ(p.linePanel, QRect(0, 577, 861, 88));
    // The curve toggles take the top row; the line buttons start one row lower.
    EXPECT_EQ(p.curveToggles[0], (ButtonPlace{QRect(1, 0, 170, 26), QRect(0, -1, 170, 28), 20}));
    EXPECT_EQ(p.curveToggles[2].button, QRect(345, 0, 170, 26));
    EXPECT_EQ(p.lineButtons[0], (ButtonPlace{QRect(1, 30, 170, 26), QRect(8, 1, 127, 26), 20}));
    EXPECT_EQ(p.lineButtons[7].button, QRect(517, 59, 170, 26));
    EXPECT_EQ(p.colourSamples[0], QRect(145, 37, 13, 13));
    EXPECT_EQ(p.notes.button, QRect(689, 30, 170, 26));
    EXPECT_EQ(p.notes.caption, QRect(0, -1, 170, 28));
    EXPECT_EQ(p.layerButtons[0], QRect(689, 59, 26, 26));
    EXPECT_EQ(p.layerButtons[1], QRect(717, 59, 26, 26));

    // Two legend columns in the comparison layout.
    EXPECT_EQ(p.legend.panel, QRect(0, 548, 689, 116));
    EXPECT_EQ(p.legend.colours[1], QRect(351, 8, 13, 13));
    EXPECT_EQ(p.legend.labels[1], QRect(374, 2, 311, 28));
    EXPECT_EQ(p.legend.colours[5], QRect(351, 66, 13, 13));
    EXPECT_EQ(p.legend.labels[5], QRect(374, 58, 311, 28));
    EXPECT_EQ(p.legend.fontHeight, 20);

    EXPECT_EQ(p.graphPanel, QRect(0, 33, 844, 544));
}

TEST(GraphWindowLayout, PortugueseElapsedTimeCaptionIsSmaller)
{
    const GraphWindowPlaces p = layoutGraphWindow({861, 665, 0.95, 30000, 0, kScrollBar});
    EXPECT_EQ(p.toolButtons[4].fontHeight, 13);
    EXPECT_EQ(p.toolButtons[kElapsedTimeToolButton].fontHeight, 10); // 13, 12, 11, 10
    EXPECT_EQ(p.toolButtons[6].fontHeight, 13);
    const GraphWindowPlaces english = layoutGraphWindow({861, 665, 0.95, 10000, 0, kScrollBar});
    EXPECT_EQ(english.toolButtons[kElapsedTimeToolButton].fontHeight, 13);
}

// dropMenuEnables takes a link number and a record's file, null for no record. Only links 1 and 2
// enable download. Save needs an existing file, and binding needs an existing .pilx, matched
// without regard to case, so PILE2.PILX binds and pile.PILD only saves.
TEST(GraphDropMenu, CommandsOfferedByLinkAndRecord)
{
    QTemporaryDir dir;
    const QString pilx = dir.filePath(QStringLiteral("pile.pilx"));
    const QString pild = dir.filePath(QStringLiteral("pile.PILD"));
    const QString upper = dir.filePath(QStringLiteral("PILE2.PILX"));
    // Each file is created empty. The ASSERT stops the test if one cannot be, since the existence
    // checks depend on them.
    for (const QString& file : {pilx, pild, upper}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Never created, so it stands for a recorded file that is missing on disk.
    const QString gone = dir.filePath(QStringLiteral("gone.pilx"));
    const QString empty;
    struct Case {
        int link;
        const QString* file;
        DropMenuEnables expected; // download, save, binding
    };
    const Case cases[] = {
        {0, nullptr, {false, false, false}}, {1, nullptr, {true, false, false}},
        {2, nullptr, {true, false, false}},  {3, nullptr, {false, false, false}},
        {0, &pilx, {false, true, true}},     {0, &upper, {false, true, true}},
        {1, &pild, {true, true, false}},     {0, &gone, {false, false, false}},
        {3, &empty, {false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropMenuEnables(c.link, c.file), c.expected)
            << "link " << c.link << ", " << (c.file ? qPrintable(*c.file) : "no record");
    // A record in no file yet whose name Save knows (a log's pile, a pile the
    // disk refused) can be saved, not bound; without a record nothing is saved.
    EXPECT_EQ(dropMenuEnables(0, &empty, true), (DropMenuEnables{false, true, false}));
    EXPECT_EQ(dropMenuEnables(0, &gone, true), (DropMenuEnables{false, true, false}));
    EXPECT_EQ(dropMenuEnables(0, nullptr, true), (DropMenuEnables{false, false, false}));
}

TEST(GraphDropMenu, OnlyTheInsideOfThePanelKeepsItOpen)
{
    // Covers x 100..149 and y 10..209.
    const QRect panel(100, 10, 50, 200);
    EXPECT_TRUE(strictlyInside(panel, QPoint(101, 11)));
    EXPECT_TRUE(strictlyInside(panel, QPoint(149, 209)));
    // The left and top edges and the first points past the right and bottom (x 150, y 210) all
    // close the panel, while 149, 209 keeps it open.
    for (const QPoint& edge : {QPoint(100, 50), QPoint(150, 50), QPoint(120, 10), QPoint(120, 210)})
        EXPECT_FALSE(strictlyInside(panel, edge)) << edge.x() << "," << edge.y();
}

TEST(GraphLegend, SelectedLineStaysAmongTheSelectedLines)
{
    // An index past the end becomes count - 1, which with no lines is -1.
    EXPECT_EQ(clampSelectedLine(5, 3), 2);
    EXPECT_EQ(clampSelectedLine(1, 3), 1);
    EXPECT_EQ(clampSelectedLine(0, 0), -1);
}

} // namespace
