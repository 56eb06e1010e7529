// The borehole-log editor's layout as numbers: header, Menu button and drop
// menu from the client height, the input groups from their measured labels,
// the lists, the figure and the zoom controls.
#include "core/graph/MakeGramLayout.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

MakeGramMeasures measures()
{
    MakeGramMeasures m;
    m.soilStart = {50, 20};
    m.tilde = {12, 20};
    m.soilEnd = {45, 20};
    m.nValDepth = {60, 20};
    m.nVal = {80, 20};
    m.waterLevel = {110, 20};
    m.editHeight = 26;
    m.soilStartList = {50, 20};
    m.soilEndList = {45, 20};
    m.soilList = {70, 20};
    m.nValDepthList = {60, 20};
    m.nValList = {80, 20};
    m.widestDropCaption = 150;
    m.zoomLabelWidth = 90;
    m.scrollBarWidth = 15;
    m.horizontalBarHeight = 15;
    return m;
}

} // namespace

TEST(MakeGramLayout, HeaderMenuButtonAndDropMenuFromTheClientHeight)
{
    const MakeGramPlaces p = layoutMakeGram(1600, 900, 10000, measures());
    EXPECT_EQ(p.header, QRect(0, 0, 1600, 72));
    EXPECT_EQ(p.fonts.header, 63);
    EXPECT_EQ(p.menu, (ButtonPlace{QRect(1426, 10, 163, 51), QRect(32, 0, 130, 56), 23}));
    EXPECT_EQ(p.fonts.dropMeasure, 25);
    // The bar hangs from the right edge, its first item over the Menu button.
    EXPECT_EQ(p.dropBar, QRect(1399, 0, 201, 437));
    EXPECT_EQ(p.dropItems[0], (ButtonPlace{QRect(27, 10, 163, 51), QRect(32, 0, 130, 56), 23}));
    EXPECT_EQ(p.dropBar.left() + p.dropItems[0].button.left(), p.menu.button.left());
    EXPECT_EQ(p.dropItems[1], (ButtonPlace{QRect(10, 71, 180, 51), QRect(9, 0, 171, 56), 23}));
    EXPECT_EQ(p.dropItems[6].button, QRect(10, 376, 180, 51));
    // Items are never narrower than the Menu button.
    MakeGramMeasures narrow = measures();
    narrow.widestDropCaption = 40;
    EXPECT_EQ(layoutMakeGram(1600, 900, 10000, narrow).dropItems[3].button.width(), 163);
}

TEST(MakeGramLayout, InputGroupsStandSideBySideFromTheirLabels)
{
    const MakeGramPlaces p = layoutMakeGram(1600, 900, 10000, measures());
    EXPECT_EQ(p.soil.headings[0], QRect(7, 7, 50, 20));
    EXPECT_EQ(p.soil.headings[1], QRect(83, 7, 45, 20));
    EXPECT_EQ(p.soil.edits[0], QRect(7, 34, 50, 26));
    EXPECT_EQ(p.soil.between, QRect(64, 37, 12, 20));
    EXPECT_EQ(p.soil.edits[1], QRect(83, 34, 50, 26));
    // Add, Back, special and Delete below the edits; a hidden one keeps its row.
    const int tops[] = {67, 113, 159, 205};
    for (int i = 0; i < kGramGroupButtons; ++i)
        EXPECT_EQ(p.soil.buttons[static_cast<std::size_t>(i)],
                  (ButtonPlace{QRect(7, tops[i], 127, 39), QRect(25, 0, 101, 42), 17}));
    EXPECT_EQ(p.nValue.headings[1], QRect(81, 7, 80, 20));
    EXPECT_EQ(p.nValue.edits[1], QRect(81, 34, 60, 26));
    EXPECT_EQ(p.water.edits[0], QRect(7, 34, 52, 26));
    EXPECT_EQ(p.water.between, QRect(73, 34, 52, 26));
    EXPECT_EQ(p.soil.panel, QRect(0, 0, 141, 251));
    EXPECT_EQ(p.nValue.panel, QRect(141, 0, 168, 251));
    EXPECT_EQ(p.water.panel, QRect(309, 0, 141, 251));
}

TEST(MakeGramLayout, ListsFillTheInputAreaUnderTheGroups)
{
    const MakeGramPlaces p = layoutMakeGram(1600, 900, 10000, measures());
    EXPECT_EQ(p.gramEdit, QRect(0, 72, 450, 828));
    EXPECT_EQ(p.listHeadings, QRect(0, 251, 450, 20));
    EXPECT_EQ(p.soilList, QRect(0, 271, 303, 557));
    EXPECT_EQ(p.nValueList, QRect(303, 271, 147, 557));
    EXPECT_EQ(p.soilColumns, (std::array<int, 4>{55, 50, 181, 0}));
    EXPECT_EQ(p.nValueColumns, (std::array<int, 3>{65, 65, 0}));
    EXPECT_EQ(p.soilHeadings[2], QRect(110, 0, 70, 20));
    EXPECT_EQ(p.nValueHeadings[0], QRect(308, 0, 60, 20));
    EXPECT_EQ(p.nValueHeadings[1], QRect(373, 0, 80, 20));
}

TEST(MakeGramLayout, TheFigureIsAtLeastSixHundredWideAndScrollsSidewaysWhenNarrower)
{
    const MakeGramPlaces wide = layoutMakeGram(1600, 900, 10000, measures());
    EXPECT_EQ(wide.figureBox, QRect(450, 72, 1135, 828));
    EXPECT_FALSE(wide.horizontalBar);
    EXPECT_EQ(wide.figure, QSize(1135, 828));
    EXPECT_EQ(wide.figureScroll, QRect(1585, 72, 15, 828));
    EXPECT_EQ(wide.zoomLabel, QRect(450, 18, 90, 36));
    EXPECT_EQ(wide.fonts.zoom, 30);
    EXPECT_EQ(wide.zoomEdit, QRect(564, 18, 60, 36));
    EXPECT_EQ(wide.zoomUpDown.topLeft(), QPoint(624, 18));

    const MakeGramPlaces narrow = layoutMakeGram(1000, 900, 10000, measures());
    EXPECT_EQ(narrow.figureBox, QRect(450, 72, 535, 828));
    EXPECT_TRUE(narrow.horizontalBar);
    EXPECT_EQ(narrow.figure, QSize(600, 813));
    EXPECT_EQ(narrow.figureScroll, QRect(985, 72, 15, 813));
}

TEST(MakeGramLayout, FontsFollowTheLanguage)
{
    struct Case {
        int language;
        int header, group, menuCaption, nValueDelete, waterDelete;
    };
    // Chinese has a smaller header and 12-pixel input texts; the long Delete
    // captions shrink in English and Portuguese.
    const Case cases[] = {
        {0, 63, 18, 25, 18, 18},
        {10000, 63, 17, 23, 15, 17},
        {20000, 44, 12, 17, 12, 12},
        {30000, 63, 17, 23, 12, 13},
    };
    for (const Case& c : cases) {
        const MakeGramPlaces p = layoutMakeGram(1600, 900, c.language, measures());
        EXPECT_EQ(p.fonts.header, c.header) << c.language;
        EXPECT_EQ(p.fonts.group, c.group) << c.language;
        EXPECT_EQ(p.menu.fontHeight, c.menuCaption) << c.language;
        EXPECT_EQ(p.soil.buttons[3].fontHeight, c.group) << c.language;
        EXPECT_EQ(p.nValue.buttons[3].fontHeight, c.nValueDelete) << c.language;
        EXPECT_EQ(p.water.buttons[3].fontHeight, c.waterDelete) << c.language;
    }
}
