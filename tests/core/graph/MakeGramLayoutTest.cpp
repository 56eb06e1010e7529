// The borehole-log editor's layout as numbers: header, Menu button and drop
// menu from the client height, the input groups from their measured labels,
// the lists, the figure and the zoom controls.
#include "core/graph/MakeGramLayout.h"

#include "core/platform/Catalogue.h"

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

// At the design height the groups are built from the base length of 150.
TEST(MakeGramLayout, InputGroupsStandSideBySideFromTheirLabels)
{
    const MakeGramPlaces p = layoutMakeGram(1600, kGramDesignHeight, 10000, measures());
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
    const MakeGramPlaces p = layoutMakeGram(1600, kGramDesignHeight, 10000, measures());
    EXPECT_EQ(p.gramEdit, QRect(0, 56, 450, 649));
    EXPECT_EQ(p.listHeadings, QRect(0, 251, 450, 20));
    EXPECT_EQ(p.soilList, QRect(0, 271, 263, 378));
    EXPECT_EQ(p.nValueList, QRect(263, 271, 187, 378));
    EXPECT_EQ(p.soilColumns, (std::array<int, 4>{55, 50, 141, 0}));
    // Both SPT-N columns as wide as the wider heading ("SPT-N Value", 80),
    // which therefore ends inside the list.
    EXPECT_EQ(p.nValueColumns, (std::array<int, 3>{85, 85, 0}));
    EXPECT_EQ(p.soilHeadings[2], QRect(110, 0, 70, 20));
    EXPECT_EQ(p.nValueHeadings[0], QRect(268, 0, 60, 20));
    EXPECT_EQ(p.nValueHeadings[1], QRect(333, 0, 80, 20));
    EXPECT_LE(p.nValueHeadings[1].right(), p.gramEdit.width());
}

TEST(MakeGramLayout, TheFigureIsAtLeastSixHundredWideAndScrollsSidewaysWhenNarrower)
{
    // 900 high: the input area is 540 wide (three groups of 180).
    const MakeGramPlaces wide = layoutMakeGram(1600, 900, 10000, measures());
    EXPECT_EQ(wide.figureBox, QRect(540, 72, 1045, 828));
    EXPECT_FALSE(wide.horizontalBar);
    EXPECT_EQ(wide.figure, QSize(1045, 828));
    EXPECT_EQ(wide.figureScroll, QRect(1585, 72, 15, 828));
    EXPECT_EQ(wide.zoomLabel, QRect(540, 18, 90, 36));
    EXPECT_EQ(wide.fonts.zoom, 30);
    EXPECT_EQ(wide.zoomEdit, QRect(654, 18, 60, 36));
    EXPECT_EQ(wide.zoomUpDown.topLeft(), QPoint(714, 18));
    // The title may take the header up to the zoom controls' gap before them.
    EXPECT_EQ(wide.headerCaption, QRect(0, 0, 516, 72));

    const MakeGramPlaces narrow = layoutMakeGram(1000, 900, 10000, measures());
    EXPECT_EQ(narrow.figureBox, QRect(540, 72, 445, 828));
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
    // At the design height: Chinese has a smaller header and 12-pixel input
    // texts; the long Delete captions shrink in English and Portuguese.
    const Case cases[] = {
        {0, 49, 18, 20, 18, 18},
        {10000, 49, 17, 18, 15, 17},
        {20000, 34, 12, 13, 12, 12},
        {30000, 49, 17, 18, 12, 13},
    };
    for (const Case& c : cases) {
        const MakeGramPlaces p = layoutMakeGram(1600, kGramDesignHeight, c.language, measures());
        EXPECT_EQ(p.fonts.header, c.header) << c.language;
        EXPECT_EQ(p.fonts.group, c.group) << c.language;
        EXPECT_EQ(p.fonts.panel, c.group) << c.language;
        EXPECT_EQ(p.menu.fontHeight, c.menuCaption) << c.language;
        EXPECT_EQ(p.soil.buttons[3].fontHeight, c.group) << c.language;
        EXPECT_EQ(p.nValue.buttons[3].fontHeight, c.nValueDelete) << c.language;
        EXPECT_EQ(p.water.buttons[3].fontHeight, c.waterDelete) << c.language;
    }
}

// A taller editor grows the input groups and their texts with its height, so
// that they keep their proportion to the header on a large screen; the texts
// never fall under the caption floor grown alike. The figure keeps its texts.
TEST(MakeGramLayout, TallerEditorsGrowTheInputGroupsAndTheirTexts)
{
    struct Case {
        int height;
        int margin, buttonWidth, buttonHeight;
        int japanese, chinese, floor;
    };
    const Case cases[] = {
        {600, 7, 127, 39, 18, 12, 12}, // lower than designed: as designed
        {kGramDesignHeight, 7, 127, 39, 18, 12, 12},
        {1058, 11, 191, 59, 27, 18, 18},
        {1080, 11, 195, 61, 27, 19, 18},
    };
    for (const Case& c : cases) {
        for (const auto& [language, panel] :
             {std::pair{kLangJapanese, c.japanese}, std::pair{kLangChinese, c.chinese}}) {
            const MakeGramPlaces p = layoutMakeGram(1800, c.height, language, measures());
            EXPECT_EQ(p.fonts.panel, panel) << c.height << " " << language;
            EXPECT_EQ(p.fonts.panelFloor, c.floor) << c.height << " " << language;
            EXPECT_EQ(p.fonts.group, language == kLangChinese ? 12 : 18) << c.height << " " << language;
            const ButtonPlace& add = p.soil.buttons[0];
            EXPECT_EQ(add.button,
                      QRect(c.margin, p.soil.edits[0].bottom() + 1 + c.margin, c.buttonWidth, c.buttonHeight))
                << c.height;
            EXPECT_EQ(add.fontHeight, panel) << c.height;
            EXPECT_EQ(p.soil.buttons[1].button.top(), add.button.bottom() + 1 + c.margin) << c.height;
            EXPECT_EQ(p.soil.headings[0].topLeft(), QPoint(c.margin, c.margin)) << c.height;
        }
    }
}
