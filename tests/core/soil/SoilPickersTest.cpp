// The soil pickers' rules: lists, sort modes, composed names, the base-list
// colour bands against the pattern lists we ship, colour-class edits and the
// two layouts.
#include "core/soil/SoilPickers.h"

#include "core/platform/Catalogue.h"
#include "core/soil/FigureList.h"
#include "core/soil/SoilPickerLayout.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

std::vector<TPIn_Figure> smallCatalogue()
{
    return {
        {1, 0, QStringLiteral("Clay"), QStringLiteral("c.bmp"), 0},
        {2, 0, QStringLiteral("Gravel"), QStringLiteral("g.bmp"), 0},
        {101, 1, QStringLiteral("Soft"), QString(), 0},
        {3, 0, QStringLiteral("Sand"), QStringLiteral("s.bmp"), 0},
        {2, 10, QStringLiteral("Gravel"), QStringLiteral("g.bmp"), 0},
        {201, 2, QStringLiteral("with shells"), QString(), 0},
        {4, 0, QStringLiteral("Silt"), QString(), 0},
        {5, 0, QStringLiteral("Peat"), QString(), 0},
        {6, 0, QStringLiteral("Fill"), QString(), 0},
        {1000, 12, QStringLiteral("Clay class"), QString(), 0x112233},
        {1002, 12, QStringLiteral("Sand class"), QString(), 0x445566},
    };
}

std::vector<int> idsOf(const std::vector<SoilPickerItem>& items)
{
    std::vector<int> ids;
    for (const SoilPickerItem& i : items)
        ids.push_back(i.id);
    return ids;
}

} // namespace

TEST(SoilPickerLists, BaseSoilsRunRowByRowAcrossFiveListsInTheSortModesKind)
{
    const SoilPickerLists alphabetical = soilPickerLists(smallCatalogue(), kSortAlphabetical);
    EXPECT_EQ(alphabetical.baseCount, 6);
    EXPECT_EQ(idsOf(alphabetical.base[0]), (std::vector<int>{1, 6})); // positions 0 and 5
    EXPECT_EQ(idsOf(alphabetical.base[1]), (std::vector<int>{2}));
    EXPECT_EQ(idsOf(alphabetical.base[4]), (std::vector<int>{5}));
    EXPECT_EQ(idsOf(alphabetical.quality), (std::vector<int>{101}));
    EXPECT_EQ(idsOf(alphabetical.admixture), (std::vector<int>{201}));

    const SoilPickerLists byClass = soilPickerLists(smallCatalogue(), kSortByClassification);
    EXPECT_EQ(byClass.baseCount, 1);
    EXPECT_EQ(idsOf(byClass.base[0]), (std::vector<int>{2}));
    EXPECT_EQ(idsOf(byClass.quality), (std::vector<int>{101}));

    EXPECT_EQ(soilPickerLists({}, kSortAlphabetical).baseCount, 0);
    EXPECT_EQ(soilPickerSortMode(kLangChinese), kSortByClassification);
    for (int base : {kLangJapanese, kLangEnglish, kLangPortuguese})
        EXPECT_EQ(soilPickerSortMode(base), kSortAlphabetical);
    EXPECT_EQ(soilSortModeOfChoice(1), kSortByClassification);
}

TEST(SoilPickerName, FollowsTheLanguagesWordOrderAndNeedsABaseSoilOfTheSortMode)
{
    const auto figures = smallCatalogue();
    EXPECT_EQ(soilPickerName(figures, 0, 3, 101, 201, kLangJapanese),
              QStringLiteral("with shells Soft Sand"));
    EXPECT_EQ(soilPickerName(figures, 0, 3, 101, 201, kLangEnglish), QStringLiteral("Soft Sand with shells"));
    EXPECT_EQ(soilPickerName(figures, 0, 3, -1, -1, kLangEnglish), QStringLiteral("Sand"));
    EXPECT_EQ(soilPickerName(figures, 10, 2, -1, 201, kLangPortuguese), QStringLiteral("Gravel with shells"));
    EXPECT_FALSE(soilPickerName(figures, 0, -1, 101, 201, kLangEnglish).has_value());
    EXPECT_FALSE(soilPickerName(figures, 10, 3, -1, -1, kLangEnglish).has_value());  // no kind-10 sand
    EXPECT_FALSE(soilPickerName(figures, 0, 101, -1, -1, kLangEnglish).has_value()); // a quality is no base
}

TEST(SoilPickerBands, EveryShippedListsBandsFollowItsSoilGroups)
{
    // The groups by pattern id in the lists we ship.
    auto groupBand = [](int id) {
        if (id <= 5)
            return kBandSkyBlue;
        if (id <= 9)
            return kBandAqua;
        if (id <= 15)
            return kBandMoneyGreen;
        if (id <= 18)
            return kBandLime;
        return kBandYellow;
    };
    for (int language : {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese}) {
        TPIn_Histogram column;
        ASSERT_TRUE(LoadFigureList(column, figureListFileName(language)));
        for (int sortMode : {kSortAlphabetical, kSortByClassification}) {
            int position = 0;
            for (const TPIn_Figure& f : column.figures) {
                if (f.kind != sortMode)
                    continue;
                const auto band = baseSoilBand(sortMode, language, position);
                if (sortMode == kSortAlphabetical && language == kLangChinese)
                    EXPECT_FALSE(band.has_value());
                else
                    EXPECT_EQ(band, groupBand(f.id)) << language << " " << sortMode << " " << position;
                ++position;
            }
            EXPECT_EQ(position, 25) << language;
        }
    }
    // Soils beyond the shipped lists take the last group's colour.
    EXPECT_EQ(baseSoilBand(kSortAlphabetical, kLangEnglish, 400), kBandYellow);
    EXPECT_EQ(baseSoilBand(kSortByClassification, kLangChinese, 25), kBandYellow);
    EXPECT_FALSE(baseSoilBand(kSortAlphabetical, kLangEnglish, -1).has_value());
}

TEST(ColourClasses, RowsAreTheClassesInOrderAndEditsReachOnlyAClassThatExists)
{
    auto figures = smallCatalogue();
    const auto rows = colourClassRows(figures);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].id, 1002);
    EXPECT_EQ(rows[1].colour, 0x445566);

    EXPECT_TRUE(renameColourClass(figures, 1002, QStringLiteral("Beach sand")));
    EXPECT_TRUE(recolourColourClass(figures, 1002, 0x00FFFF));
    EXPECT_EQ(colourClassRows(figures)[1].name, QStringLiteral("Beach sand"));
    EXPECT_EQ(colourClassColour(figures, 1002), 0x00FFFF);
    // Row 1 names the class 1002 here, not 1001, which the list lacks.
    const auto before = figures.size();
    EXPECT_FALSE(renameColourClass(figures, 1001, QStringLiteral("x")));
    EXPECT_FALSE(recolourColourClass(figures, 3, 0)); // a soil pattern, not a class
    EXPECT_EQ(figures.size(), before);
    EXPECT_EQ(figures[2].name, QStringLiteral("Soft"));
    EXPECT_FALSE(colourClassColour(figures, 1001).has_value());
}

TEST(SoilPickerLayout, ConsoleAndListsFollowTheConsoleHeightAndTheWidth)
{
    SoilPickerMeasures m;
    m.firstSortText = 150;
    m.secondSortText = 170; // less than 30 wider: the first text sets the width
    m.baseFrame = 2;
    m.titleHeight = 24;
    const SoilPickerPlaces p = layoutSoilPicker(1200, 700, m);
    // h = 77: 0.8 h = 61, 0.1 h = 7, 2.4 h = 184, 0.35 h = 26, 2.5 h = 192, 0.55 h = 42.
    EXPECT_EQ(p.console.console, QRect(0, 0, 1200, 77));
    EXPECT_EQ(p.console.sample, QRect(7, 7, 61, 61));
    EXPECT_EQ(p.console.decision, QRect(1008, 7, 184, 26));
    EXPECT_EQ(p.console.cancel, QRect(1008, 42, 184, 26));
    EXPECT_EQ(p.sort, QRect(1008 - 7 - 180, 7, 180, 26));
    // 0.2 h = 15 right of the sample; less the combo, the decision button and 0.4 h = 30.
    EXPECT_EQ(p.console.info, QRect(83, 2, 1200 - 83 - 180 - 184 - 30, 73));
    const int listWidth = (1200 - 170 - 2) / 5;
    EXPECT_EQ(p.baseLists[4], QRect(4 * listWidth, 24, listWidth, 700 - 77 - 2 - 24));
    EXPECT_EQ(p.base.right(), 1199);
    EXPECT_EQ(p.mix, QRect(0, 77, 1200 - p.base.width(), 623));
    EXPECT_EQ(p.mixList.height(), (623 - 48) / 2);
    EXPECT_EQ(p.qualityList.bottom(), 622);

    m.secondSortText = 180; // 30 wider: it sets the width
    EXPECT_EQ(layoutSoilPicker(1200, 700, m).sort.width(), 210);

    const ColourPickerPlaces c = layoutColourPicker(900, 500, 6, 2);
    EXPECT_EQ(c.console.sample, QRect(7, 7, 61, 61));
    EXPECT_EQ(c.console.decision, QRect(900 - 192, 7, 184, 26));
    EXPECT_EQ(c.base, QRect(0, 77, 900, 423));
    EXPECT_EQ(c.swatches, QRect(0, 0, 40, 423));
    EXPECT_EQ(c.legend, QRect(40, 0, 860, 423));
    EXPECT_EQ(c.console.info.right(), 900 - 184 - 30 - 1);
}

// The classes share the lists' height inside their frames, their names at
// 0.3 of a row, from the size of the chosen name in the console (23) up to
// twice that; a page too low for them gives each row room for its name and
// scrolls.
TEST(SoilPickerLayout, ColourClassesShareThePageOut)
{
    const struct {
        int height, rows;
        int rowHeight, textHeight;
    } cases[] = {
        {1003, 6, 154, 46},                   // (1003 - 77 - 2) / 6 = 154
        {500, 6, 70, 23},                     // 0.3 x 70 = 21: the console's name height
        {500, 1, 421, 46},  {200, 6, 28, 23}, // 20 each would cut the names: 23 + 23 / 4
        {500, 0, 28, 23},
    };
    for (const auto& c : cases) {
        const ColourPickerPlaces p = layoutColourPicker(900, c.height, c.rows, 2);
        EXPECT_EQ(p.rowHeight, c.rowHeight) << c.height << " " << c.rows;
        EXPECT_EQ(p.textHeight, c.textHeight) << c.height << " " << c.rows;
    }
}
