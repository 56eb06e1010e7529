/*
 * Tests StatusLayout::layOut. It turns a client size, a screen mode, a language base and the texts
 * of all kStatusRows rows into panel and label rectangles, font heights, colours and visibility
 * flags. The metrics come first (title, row height, gap, font base, column width, right limit),
 * and every rectangle follows from them. Fonts start from multiples of the font base scaled per
 * language, then shrink and may wrap until the text fits. The names of a screen share the smallest
 * fitted height. The fixture builds inputs with short texts, so only the texts a test replaces
 * need fitting.
 */
#include "core/app/StatusLayout.h"

#include "core/app/OpeModeNames.h"
#include "core/app/StatusTables.h"
#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The four language bases whose real captions the fitting test measures.
const int kLanguages[] = {kLangJapanese, kLangEnglish, kLangChinese, kLangPortuguese};

class StatusLayoutTest : public ::testing::Test {
protected:
    // Runs once per suite, before any layout or textWidth call measures text.
    static void SetUpTestSuite() { registerFontSubstitutions(); }

    // Short captions everywhere, units as the current-value screen shows them.
    StatusLayoutInput input(QSize client, int mode, int base = kLangJapanese) const
    {
        // Row 0 is depth in metres and rows 14 and 15 are inclinations in degrees. The set mark is
        // catalogue entry 3147 of the same language, so fitting can strip it from captions.
        StatusLayoutInput in;
        in.client = client;
        in.mode = mode;
        in.languageBase = base;
        for (int r = 0; r < kStatusRows; ++r) {
            in.names[r] = QStringLiteral("N%1").arg(r);
            in.values[r] = QStringLiteral("%1").arg(r);
            in.units[r] = QStringLiteral("kN");
        }
        in.units[0] = QStringLiteral("m");
        in.units[14] = kUnitDegree;
        in.units[15] = kUnitDegree;
        in.setMark = catalogueText(base, 3147);
        in.topUnit = kUnitDegree;
        return in;
    }

    StatusLayout layout;
};

TEST_F(StatusLayoutTest, QuantitiesOfTheClientSize)
{
    // At 904 × 666 the expected numbers match: title 0.08 × 666 gives 53, and title font 0.875 ×
    // 53 gives 46. The row is (666 − 53) / 11.1 = 55.2252, the gap is a tenth of the row, and the
    // font base is 0.64 of the row. The column is (904 − 3 × gap) / 2 = 443.716, and the right
    // limit is gap + column, 449.24, cut to 449.
    const StatusMetrics m = layout.layOut(input({904, 666}, kStatusCurrentValues)).metrics;
    EXPECT_EQ(m.titleHeight, 53);
    EXPECT_EQ(m.titleFontHeight, 46);
    EXPECT_NEAR(static_cast<double>(m.rowHeight), 55.2252, 1e-4);
    EXPECT_NEAR(static_cast<double>(m.gap), 5.52252, 1e-5);
    EXPECT_NEAR(static_cast<double>(m.fontBase), 35.3441, 1e-4);
    EXPECT_NEAR(static_cast<double>(m.column), 443.716, 1e-3);
    EXPECT_EQ(m.rightLimit, 449);

    // The same ratios at 1500 × 900 give (900 − 72) / 11.1 = 74.5946 and 7.459 + 738.811, which is
    // cut to 746.
    const StatusMetrics large = layout.layOut(input({1500, 900}, kStatusSetValues)).metrics;
    EXPECT_EQ(large.titleHeight, 72);
    EXPECT_EQ(large.titleFontHeight, 63);
    EXPECT_NEAR(static_cast<double>(large.rowHeight), 74.5946, 1e-4);
    EXPECT_NEAR(static_cast<double>(large.column), 738.811, 1e-3);
    EXPECT_EQ(large.rightLimit, 746);

    // The Chinese title is 0.7 of the others.
    EXPECT_EQ(layout.layOut(input({904, 666}, kStatusCurrentValues, kLangChinese)).metrics.titleFontHeight,
              32);
}

// One expected row: the two panels in client coordinates, the name and value labels relative to
// their panels, and the unit's left edge in client coordinates. A unit left of -1 means the unit
// is not checked.
struct RowCase {
    int row;
    QRect namePanel;
    QRect valuePanel;
    QRect nameLabel;
    QRect valueLabel;
    int unitLeft;
};

// Checks only the listed rows, so each table names just the rows that show a distinct case.
void expectRows(const StatusPanelPlaces& places, std::initializer_list<RowCase> cases, const char* what)
{
    for (const RowCase& c : cases) {
        const StatusRowPlace& row = places.rows[c.row];
        EXPECT_EQ(row.namePanel, c.namePanel) << what << " row " << c.row;
        EXPECT_EQ(row.valuePanel, c.valuePanel) << what << " row " << c.row;
        EXPECT_EQ(row.name.rect, c.nameLabel) << what << " row " << c.row;
        EXPECT_EQ(row.value.rect, c.valueLabel) << what << " row " << c.row;
        if (c.unitLeft >= 0) {
            EXPECT_EQ(row.unit.rect.left(), c.unitLeft) << what << " row " << c.row;
        }
    }
}

TEST_F(StatusLayoutTest, CurrentValueScreenAtTwoSizes)
{
    // Rows 0 to 9 run down the left column and rows 10 to 13 down the right; row 9's top of 605 is
    // 58 + 9 × (55.2252 + 5.5225). Name panels take 0.6 of the column (266) and value panels 0.3
    // (133). The unit follows the value at 404 + gap, which gives 409.
    const StatusPanelPlaces small = layout.layOut(input({904, 666}, kStatusCurrentValues));
    expectRows(small,
               {
                   {0, {5, 58, 266, 55}, {271, 58, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 409},
                   {9, {5, 605, 266, 55}, {271, 605, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 409},
                   {10, {449, 58, 266, 55}, {715, 58, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 853},
                   {13, {449, 240, 266, 55}, {715, 240, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 853},
                   {14, {449, 301, 221, 55}, {449, 544, 133, 55}, {0, 2, 209, 55}, {0, 2, 126, 55}, 587},
                   {15, {670, 301, 221, 55}, {670, 544, 133, 55}, {0, 2, 209, 55}, {0, 2, 126, 55}, 808},
                   {19, {449, 605, 221, 55}, {670, 605, 221, 55}, {0, 2, 221, 55}, {0, 2, 221, 55}, -1},
               },
               "904 x 666");
    // Rows 14 and 15 put their names above and their values below the bordered picture area. That
    // area runs from 301 + 55 = 356 to 544 and is two half-columns wide, 2 × 221. Row 19 shows
    // only its name and value, side by side.
    EXPECT_EQ(small.border, QRect(449, 356, 442, 188));
    EXPECT_TRUE(small.picturesPlaced);
    EXPECT_EQ(small.frontBackPictures, QRect(0, 0, 221, 188));
    EXPECT_EQ(small.leftRightPictures, QRect(221, 0, 221, 188));
    // Values and units start from 1.8 and 0.8 of the font base; the font is
    // Japanese, which scales nothing.
    EXPECT_EQ(small.rows[0].value.fontHeight, 63);
    EXPECT_EQ(small.rows[0].unit.fontHeight, 28);
    EXPECT_EQ(small.rows[0].unit.rect.top(), 58 + 55 - 28) << "units sit at the bottom of the value cell";
    EXPECT_EQ(small.rows[14].unit.rect.top(), 544) << "the degree sign sits at the top";
    // Rows 16 to 18 are hidden on this screen, row 19 shows no unit, and no name font exceeds the
    // 63 it starts from.
    for (int r = 0; r < kStatusRows; ++r) {
        EXPECT_LE(small.rows[r].name.fontHeight, 63) << r;
        EXPECT_EQ(small.rows[r].visible, r < 16 || r > 18) << r;
        EXPECT_EQ(small.rows[r].unitVisible, small.rows[r].visible && r != 19) << r;
        EXPECT_EQ(small.rows[r].panelsPlaced, small.rows[r].visible) << r;
    }
    // The three mode boxes belong to the set-value screen only.
    for (const StatusBoxPlace& box : small.boxes)
        EXPECT_FALSE(box.visible);

    const StatusPanelPlaces large = layout.layOut(input({1500, 900}, kStatusCurrentValues));
    expectRows(large,
               {
                   {0, {7, 79, 443, 74}, {450, 79, 221, 74}, {7, 3, 435, 74}, {0, 3, 213, 74}, 678},
                   {9, {7, 817, 443, 74}, {450, 817, 221, 74}, {7, 3, 435, 74}, {0, 3, 213, 74}, 678},
                   {10, {746, 79, 443, 74}, {1189, 79, 221, 74}, {7, 3, 435, 74}, {0, 3, 213, 74}, 1417},
                   {13, {746, 325, 443, 74}, {1189, 325, 221, 74}, {7, 3, 435, 74}, {0, 3, 213, 74}, 1417},
                   {14, {746, 407, 369, 74}, {746, 735, 221, 74}, {0, 3, 350, 74}, {0, 3, 209, 74}, 974},
                   {15, {1115, 407, 369, 74}, {1115, 735, 221, 74}, {0, 3, 350, 74}, {0, 3, 209, 74}, -1},
                   {19, {746, 817, 369, 74}, {1115, 817, 369, 74}, {0, 3, 369, 74}, {0, 3, 369, 74}, -1},
               },
               "1500 x 900");
    EXPECT_EQ(large.border, QRect(746, 481, 738, 254));
    EXPECT_EQ(large.frontBackPictures, QRect(0, 0, 369, 254));
    EXPECT_EQ(large.leftRightPictures, QRect(369, 0, 369, 254));
    // The larger font base is 0.64 × 74.5946 = 47.74, so 1.8 × 47.74 = 85.9 gives 85 and 0.8 ×
    // 47.74 = 38.2 gives 38.
    EXPECT_EQ(large.rows[0].value.fontHeight, 85);
    EXPECT_EQ(large.rows[0].unit.fontHeight, 38);

    // The current-value screen's colours; row 19 is dark grey with white text, as it is on the
    // set-value screen.
    EXPECT_EQ(small.formColour, QColor(204, 102, 51));
    EXPECT_EQ(small.borderColour, QColor(0, 0, 0));
    EXPECT_EQ(small.rows[3].nameColour, QColor(255, 204, 102));
    EXPECT_EQ(small.rows[3].valueColour, QColor(0, 0, 0));
    EXPECT_EQ(small.rows[3].name.colour, QColor(0, 0, 0));
    EXPECT_EQ(small.rows[3].value.colour, QColor(255, 255, 255));
    EXPECT_EQ(small.rows[19].nameColour, QColor(51, 51, 51));
    EXPECT_EQ(small.rows[19].name.colour, QColor(255, 255, 255));
}

TEST_F(StatusLayoutTest, SetValueScreenAtTwoSizes)
{
    // On this screen rows 0 to 3 are the mode rows: a 221-wide name panel and a value panel
    // running to the right edge. Rows 1 to 3 begin their value after a 66-wide box at 226, and row
    // 0's value label sits further in, at 33. Rows 5 to 9 and 15 to 18 take the same cells as on
    // the current-value screen.
    const StatusPanelPlaces small = layout.layOut(input({904, 666}, kStatusSetValues));
    expectRows(small,
               {
                   {0, {5, 69, 221, 55}, {226, 69, 671, 55}, {8, 2, 212, 55}, {33, 2, 662, 55}, -1},
                   {1, {5, 141, 221, 55}, {292, 141, 604, 55}, {8, 2, 212, 55}, {8, 2, 595, 55}, -1},
                   {3, {5, 284, 221, 55}, {292, 284, 604, 55}, {8, 2, 212, 55}, {8, 2, 595, 55}, -1},
                   {5, {5, 362, 266, 55}, {271, 362, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 409},
                   {9, {5, 605, 266, 55}, {271, 605, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 409},
                   {15, {449, 362, 266, 55}, {715, 362, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 853},
                   {18, {449, 544, 266, 55}, {715, 544, 133, 55}, {5, 2, 260, 55}, {0, 2, 127, 55}, 853},
                   {19, {449, 605, 221, 55}, {670, 605, 221, 55}, {0, 2, 221, 55}, {0, 2, 221, 55}, -1},
               },
               "904 x 666");
    // The border spans the full width from under the title (53) down to 356, around the mode rows,
    // and no posture pictures are placed.
    EXPECT_EQ(small.border, QRect(0, 53, 904, 303));
    EXPECT_FALSE(small.picturesPlaced);
    const QRect boxes[] = {{226, 141, 66, 55}, {226, 213, 66, 55}, {226, 284, 66, 55}};
    for (int b = 0; b < kStatusBoxes; ++b) {
        EXPECT_TRUE(small.boxes[b].visible);
        EXPECT_EQ(small.boxes[b].panel, boxes[b]) << b;
        EXPECT_EQ(small.boxes[b].label.rect, QRect(0, 0, 66, 55)) << "no top shift in Japanese";
        EXPECT_EQ(small.boxes[b].label.fontHeight, 63);
        EXPECT_EQ(small.boxes[b].colour, QColor(51, 51, 51));
        EXPECT_EQ(small.boxes[b].label.colour, QColor(255, 255, 255));
    }
    for (int r = 0; r < kStatusRows; ++r) {
        // Rows 4 and 10 to 14 are hidden here, and row 19 again has no unit.
        const bool visible = r != 4 && (r < 10 || r > 14);
        EXPECT_EQ(small.rows[r].visible, visible) << r;
        EXPECT_EQ(small.rows[r].unitVisible, visible && r != 19) << r;
    }
    // The mode rows lay out no unit.
    EXPECT_FALSE(small.rows[1].unit.placed);
    // Names and values of the mode rows share one fitted height.
    for (int r = 0; r <= 3; ++r) {
        EXPECT_EQ(small.rows[r].value.fontHeight, small.rows[0].name.fontHeight) << r;
        EXPECT_EQ(small.rows[r].name.fontHeight, small.rows[0].name.fontHeight) << r;
    }

    // At 1500 × 900 the boxes widen to 110, so the mode values of rows 1 to 3 start at 376 + 110 =
    // 486.
    const StatusPanelPlaces large = layout.layOut(input({1500, 900}, kStatusSetValues));
    expectRows(large,
               {
                   {0, {7, 94, 369, 74}, {376, 94, 1115, 74}, {11, 3, 357, 74}, {55, 3, 1103, 74}, -1},
                   {2, {7, 288, 369, 74}, {486, 288, 1004, 74}, {11, 3, 357, 74}, {11, 3, 992, 74}, -1},
                   {5, {7, 489, 443, 74}, {450, 489, 221, 74}, {7, 3, 435, 74}, {0, 3, 213, 74}, 678},
                   {18, {746, 735, 443, 74}, {1189, 735, 221, 74}, {7, 3, 435, 74}, {0, 3, 213, 74}, 1417},
               },
               "1500 x 900");
    EXPECT_EQ(large.border, QRect(0, 72, 1500, 409));
    EXPECT_EQ(large.boxes[1].panel, QRect(376, 288, 110, 74));

    // The mode rows 1 to 3 have a name colour of their own, while row 0 shares the colour of the
    // other name panels.
    EXPECT_EQ(small.formColour, QColor(174, 201, 244));
    EXPECT_EQ(small.borderColour, QColor(51, 102, 255));
    EXPECT_EQ(small.rows[5].nameColour, QColor(153, 189, 255));
    EXPECT_EQ(small.rows[0].nameColour, QColor(153, 189, 255));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(small.rows[r].nameColour, QColor(0, 104, 55)) << r;
    EXPECT_EQ(small.rows[19].nameColour, QColor(51, 51, 51));
}

TEST_F(StatusLayoutTest, LanguageFactorsMoveAndScaleTheLabels)
{
    struct Case {
        int base;
        double factor;
        double shift;
        int valueFont; // 63 scaled
        int valueTop;  // 2 moved by the shift of 63
        int unitTop;   // 85 moved against the shift of the unit's height (28)
        int boxTop;
    };
    // Fractions are cut toward zero. English: 0.95 × 63 = 59.85 gives 59, and the value top is 2 +
    // (−6.3 gives −6) = −4. Its unit top is 85 − (−2.8 gives −2) = 87, and the box top is −6.
    // Chinese: 0.7 × 63 gives 44, with tops of 2 − 3 = −1, 85 + 1 = 86 and −3. The unknown base
    // 40000 takes the Japanese factors.
    const Case cases[] = {
        {kLangJapanese, 1.0, 0.0, 63, 2, 85, 0},
        {kLangEnglish, 0.95, -0.1, 59, -4, 87, -6},
        {kLangChinese, 0.7, -0.05, 44, -1, 86, -3},
        {kLangPortuguese, 0.95, -0.1, 59, -4, 87, -6},
        {40000, 1.0, 0.0, 63, 2, 85, 0},
    };
    for (const Case& c : cases) {
        // The factor and the shift are compared exactly, so they must be returned as these exact
        // values.
        EXPECT_EQ(statusFontFactor(c.base), c.factor) << c.base;
        EXPECT_EQ(statusTopShift(c.base), c.shift) << c.base;
        const StatusPanelPlaces now = layout.layOut(input({904, 666}, kStatusCurrentValues, c.base));
        EXPECT_EQ(now.rows[0].value.fontHeight, c.valueFont) << c.base;
        EXPECT_EQ(now.rows[0].value.rect.top(), c.valueTop) << c.base;
        EXPECT_EQ(now.rows[0].unit.rect.top(), c.unitTop) << c.base;
        // The name is checked against its own fitted height, which fitting may have brought below
        // the value's.
        EXPECT_EQ(now.rows[0].name.rect.top(), 2 + scaledPixels(c.shift, now.rows[0].name.fontHeight))
            << c.base;

        const StatusPanelPlaces set = layout.layOut(input({904, 666}, kStatusSetValues, c.base));
        EXPECT_EQ(set.boxes[0].label.rect.top(), c.boxTop) << c.base;
        EXPECT_EQ(set.boxes[0].label.fontHeight, c.valueFont) << c.base;
        EXPECT_EQ(set.rows[5].value.fontHeight, c.valueFont) << c.base;
        // The mode rows keep their fitted value height.
        EXPECT_EQ(set.rows[1].value.fontHeight, set.rows[1].name.fontHeight) << c.base;
    }
}

// The longest caption of each language, measured as the panel measures, is
// shrunk until it fits 0.98 of its cell, or, once its font has come down to
// half the cell's height, broken onto two lines; every name of the screen
// then takes the smallest fitted height.
TEST_F(StatusLayoutTest, LongestCaptionOfEachLanguageFits)
{
    // Uses real captions: the default setup's lists built in each language, and every default mode
    // name.
    TNVOXSetup setup;
    setup.SetDefault(0);
    OpeModeNames names;
    names.defaultOpeNames();
    for (int base : kLanguages) {
        StatusList now;
        StatusList set;
        buildNowSts(now, base, setup.NowItems);
        buildSetSts(set, base, setup.SetItems);
        const QString mark = catalogueText(base, 3147);
        // Every candidate is measured at the height a value label starts from, 63 scaled by the
        // language factor.
        const int start = scaledPixels(statusFontFactor(base), 63);
        QString longest;
        for (const StatusList* list : {&now, &set}) {
            for (const TSts_Data& item : *list) {
                QString caption = item.Caption;
                // The set mark is removed before measuring, as the layout removes it before
                // fitting.
                if (const qsizetype at = caption.indexOf(mark); at >= 0)
                    caption.remove(at, mark.size());
                if (layout.textWidth(base, start, caption) > layout.textWidth(base, start, longest))
                    longest = caption;
            }
        }
        QString longestName;
        for (int g = 0; g < OpeModeNames::kGroups; ++g)
            for (int c = 0; c < OpeModeNames::kPressInModes; ++c)
                for (int n = 0; n < OpeModeNames::kNumbers; ++n) {
                    const QString name = names.name(base, g, c, n);
                    if (layout.textWidth(base, start, name) > layout.textWidth(base, start, longestName))
                        longestName = name;
                }

        // The longest caption goes into row 3 of the current-value screen, and that row's name
        // label is checked.
        StatusLayoutInput in = input({904, 666}, kStatusCurrentValues, base);
        in.names[3] = longest;
        const StatusPanelPlaces places = layout.layOut(in);
        const StatusLabelPlace& label = places.rows[3].name;
        const int room = label.rect.width();
        const int half = label.rect.height() / 2;
        const std::string what = std::to_string(base) + " \"" + longest.toStdString() + "\"";
        EXPECT_EQ(label.text, longest) << what;
        EXPECT_LT(label.fontHeight, start) << what << ": the longest caption needs a smaller font";
        EXPECT_GE(label.fontHeight, half) << what;
        // A wrapped label sits at exactly half the cell's height and would still be too wide for
        // one line there. An unwrapped label fits 0.98 of its width.
        if (label.wordWrap) {
            EXPECT_EQ(label.fontHeight, half) << what;
            EXPECT_GT(layout.textWidth(base, label.fontHeight, longest), 0.98 * room) << what;
        } else {
            EXPECT_LE(layout.textWidth(base, label.fontHeight, longest), 0.98 * room) << what;
        }
        // Rows 0 to 13 all take the height fitted for row 3.
        for (int r = 0; r <= 13; ++r)
            EXPECT_EQ(places.rows[r].name.fontHeight, label.fontHeight) << what << " row " << r;

        // The set-value screen: the longest mode name in a mode row's value.
        StatusLayoutInput setIn = input({904, 666}, kStatusSetValues, base);
        setIn.values[2] = longestName;
        // On the set-value screen the longest mode name goes in as row 2's value. No mode-row name
        // may be taller than that value, and each value matches its name.
        const StatusPanelPlaces setPlaces = layout.layOut(setIn);
        const StatusLabelPlace& value = setPlaces.rows[2].value;
        const std::string whatName = std::to_string(base) + " \"" + longestName.toStdString() + "\"";
        if (value.wordWrap)
            EXPECT_LE(value.fontHeight, value.rect.height() / 2) << whatName;
        else
            EXPECT_LE(layout.textWidth(base, value.fontHeight, longestName), 0.98 * value.rect.width())
                << whatName;
        for (int r = 0; r <= 3; ++r) {
            EXPECT_LE(setPlaces.rows[r].name.fontHeight, value.fontHeight) << whatName;
            EXPECT_EQ(setPlaces.rows[r].value.fontHeight, setPlaces.rows[r].name.fontHeight) << whatName;
        }
    }
}

TEST_F(StatusLayoutTest, FittingRemovesTheSetMarkOnceAndWrapsWhatCannotShrink)
{
    // As the expectations show, the English mark is Set-. Only its first occurrence is removed
    // from each name, and the rest is kept, a trailing space included.
    StatusLayoutInput in = input({904, 666}, kStatusSetValues, kLangEnglish);
    in.names[5] = QStringLiteral("Set-Press-in Force");
    in.names[6] = QStringLiteral("Set-Set-Twice");
    in.names[7] = QStringLiteral("Pre Set-");
    in.values[0] = QStringLiteral("Set-Standard");
    in.values[1] = QStringLiteral("PARAM. SET. Set-Auto");
    in.names[15] = QString(80, QLatin1Char('W'));
    const StatusPanelPlaces places = layout.layOut(in);
    EXPECT_EQ(places.rows[5].name.text, QStringLiteral("Press-in Force"));
    EXPECT_EQ(places.rows[6].name.text, QStringLiteral("Set-Twice"));
    EXPECT_EQ(places.rows[7].name.text, QStringLiteral("Pre "));
    // Row 0's value, the press-in mode, is stripped like a name, while the mode names of rows 1 to
    // 3 keep the mark.
    EXPECT_EQ(places.rows[0].value.text, QStringLiteral("Standard"))
        << "the press-in mode is fitted with the mark";
    EXPECT_EQ(places.rows[1].value.text, QStringLiteral("PARAM. SET. Set-Auto")) << "mode names keep it";
    // 80 W need two lines at half the cell's height, and every name takes that height.
    EXPECT_TRUE(places.rows[15].name.wordWrap);
    EXPECT_FALSE(places.rows[5].name.wordWrap);
    // 55 / 2 = 27. Because every name shares the smallest fitted height, rows 5 and 19 drop to 27
    // too.
    EXPECT_EQ(places.rows[15].name.fontHeight, 55 / 2);
    EXPECT_EQ(places.rows[5].name.fontHeight, 27);
    EXPECT_EQ(places.rows[19].name.fontHeight, 27);

    // Japanese and Chinese set captions carry the mark at their end or start.
    StatusLayoutInput ja = input({904, 666}, kStatusSetValues, kLangJapanese);
    // Catalogue entry 3030 is a set caption in each language; the expected text is what remains
    // once the mark is removed.
    ja.names[5] = catalogueText(kLangJapanese, 3030);
    EXPECT_EQ(layout.layOut(ja).rows[5].name.text, QStringLiteral("圧入力"));
    StatusLayoutInput zh = input({904, 666}, kStatusSetValues, kLangChinese);
    zh.names[5] = catalogueText(kLangChinese, 3030);
    EXPECT_EQ(layout.layOut(zh).rows[5].name.text, QStringLiteral("压入力"));

    // Empty captions measure nothing and are not shrunk.
    StatusLayoutInput empty = input({904, 666}, kStatusCurrentValues, kLangEnglish);
    empty.names.fill(QString());
    const StatusPanelPlaces blank = layout.layOut(empty);
    // 59 is English's starting height, 0.95 × 63, left unchanged because there is nothing to fit.
    for (int r : {0, 5, 13, 14, 15, 19})
        EXPECT_EQ(blank.rows[r].name.fontHeight, 59) << r;
}

TEST_F(StatusLayoutTest, UnitsShrinkToTheRoomRightOfTheValues)
{
    StatusLayoutInput in = input({904, 666}, kStatusCurrentValues, kLangJapanese);
    in.units[1] = kUnitLitresPerMinute;
    in.units[2] = QStringLiteral("kN·m·min⁻¹·kN·m");
    in.units[3] = kUnitDegree;
    in.units[4] = QString();
    const StatusPanelPlaces places = layout.layOut(in);
    // A unit's room runs from its left edge to the right limit, less 2 pixels: 449 − 409 − 2 = 38.
    const int room = places.metrics.rightLimit - places.rows[0].unit.rect.left() - 2;
    EXPECT_EQ(room, 449 - 409 - 2);

    // A two-line unit is twice its font height tall and still fits the room.
    const StatusLabelPlace& twoLines = places.rows[1].unit;
    EXPECT_EQ(twoLines.rect.height(), 2 * twoLines.fontHeight);
    EXPECT_LE(twoLines.rect.width(), room);
    // A unit too wide at 28 drops to a height at which it fits, and one pixel more would overflow.
    const StatusLabelPlace& wide = places.rows[2].unit;
    EXPECT_LT(wide.fontHeight, 28);
    EXPECT_LE(wide.rect.width(), room);
    EXPECT_GT(layout.textWidth(kLangJapanese, wide.fontHeight + 1, wide.text), room);
    // It shrank from its top left corner: the top is where 28 pixels put it.
    EXPECT_EQ(wide.rect.top(), places.rows[2].valuePanel.bottom() + 1 - 28);
    // The degree sign keeps the top of its value panel. An empty unit keeps the height of 28 with
    // zero width.
    EXPECT_EQ(places.rows[3].unit.rect.top(), places.rows[3].valuePanel.top());
    EXPECT_EQ(places.rows[4].unit.rect.width(), 0);
    EXPECT_EQ(places.rows[4].unit.rect.height(), 28);
    // Units on rows 0 to 13 sit 409 − 271 = 138 pixels right of their value panel, whatever their
    // text.
    for (int r = 0; r <= 13; ++r)
        EXPECT_EQ(places.rows[r].unit.rect.left() - places.rows[r].valuePanel.left(), 409 - 271) << r;
}

// However small the window, a pass ends, and no font height or size goes
// below zero.
TEST_F(StatusLayoutTest, TinyWindowsStayWellFormed)
{
    // The sizes include zero, one pixel and extreme aspect ratios both ways, each on both screens
    // with a caption that cannot fit.
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(40, 30), QSize(3000, 120), QSize(20, 1000)}) {
        for (int mode : {kStatusCurrentValues, kStatusSetValues}) {
            StatusLayoutInput in = input(size, mode, kLangEnglish);
            in.names[5] = QStringLiteral("A caption far too long for any cell of such a window");
            const StatusPanelPlaces places = layout.layOut(in);
            for (const StatusRowPlace& row : places.rows) {
                // Every row's three labels are checked, whether or not the row is visible.
                for (const StatusLabelPlace* label : {&row.name, &row.value, &row.unit}) {
                    EXPECT_GE(label->fontHeight, 0) << size.width() << "x" << size.height();
                    EXPECT_GE(label->rect.height(), 0) << size.width() << "x" << size.height();
                }
            }
        }
    }
}

} // namespace
