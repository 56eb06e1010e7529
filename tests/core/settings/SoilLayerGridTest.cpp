/*
 * Tests the soil-layer grid helpers. It checks a new layer's start and end depths in metres, reads
 * and checks typed depths with the user's decimal separator, and rounds metres to whole
 * centimetres. It also covers finding and replacing overlapped layers, deleting by grid row, row
 * texts, and when the add and delete actions are enabled. Soil_Data keeps Top and Bottom in
 * centimetres, so the cases build layers with layer() and compare only the depth pairs returned by
 * depths().
 */
#include "core/settings/SoilLayerGrid.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr QChar kPoint(u'.');
constexpr QChar kComma(u',');

// Builds a layer from centimetre depths and a kind index; every other Soil_Data field keeps its
// default.
Soil_Data layer(int top, int bottom, int kind = 0)
{
    Soil_Data l;
    l.Top = top;
    l.Bottom = bottom;
    l.Kind = kind;
    return l;
}

// Reduces layers to (Top, Bottom) pairs in list order, so one comparison checks both the depths
// and the order after an insert.
QList<QPair<int, int>> depths(const QList<Soil_Data>& layers)
{
    QList<QPair<int, int>> out;
    for (const Soil_Data& l : layers)
        out << qMakePair(l.Top, l.Bottom);
    return out;
}

} // namespace

TEST(SoilLayerGrid, NewLayerChecks)
{
    // kNotADepth is what readSoilDepth returns for text it cannot read, so passing it in stands
    // for a depth box that holds no depth.
    const double bad = kNotADepth;
    struct Case {
        double start;
        double end;
        bool startBad;
        bool endBad;
        bool focusStart;
    };
    // Read from the cases: {79.99, 80} passes while {0, 80.01} marks the end, so 80 m is the
    // deepest end accepted; {12, 12} and {5, 4} mark only the end, so the end must lie below the
    // start; {81, 90} marks both ends but focuses the end, while {-1, -0.5} and two unreadable
    // depths focus the start.
    const Case cases[] = {
        {0, 1.5, false, false, false}, {79.99, 80, false, false, false}, {bad, 5, true, false, true},
        {5, bad, false, true, false},  {bad, bad, true, true, true},     {12, 12, false, true, false},
        {-1, 5, true, false, true},    {5, 4, false, true, false},       {0, 80.01, false, true, false},
        {81, 90, true, true, false},   {-1, -0.5, true, true, true},
    };
    for (const Case& c : cases) {
        const SoilLayerCheck check = checkSoilLayer(c.start, c.end);
        EXPECT_EQ(check.startBad, c.startBad) << c.start << " to " << c.end;
        EXPECT_EQ(check.endBad, c.endBad) << c.start << " to " << c.end;
        // Where focus goes only matters for a failed check, so focusStart is compared only then.
        if (!check.ok()) {
            EXPECT_EQ(check.focusStart, c.focusStart) << c.start << " to " << c.end;
        }
    }
    // The separator decides the reading: "1,5" is 1.5 with a comma but not a depth with a point,
    // and empty text is never a depth.
    EXPECT_EQ(readSoilDepth(QStringLiteral("1,5"), kComma), 1.5);
    EXPECT_EQ(readSoilDepth(QStringLiteral("1,5"), kPoint), kNotADepth);
    EXPECT_EQ(readSoilDepth(QString(), kPoint), kNotADepth);
}

TEST(SoilLayerGrid, DepthsRoundToTheNearestCentimetre)
{
    struct Case {
        double metres;
        int centimetres;
    };
    // Values such as 0.29 have no exact double, and 0.29 * 100 comes out just below 29, so
    // truncating would give 28; the expected 29 shows that depths round to the nearest centimetre.
    const Case cases[] = {{8.2, 820}, {0.29, 29}, {1.15, 115}, {4.35, 435}, {80, 8000}, {0.01, 1}, {0, 0}};
    for (const Case& c : cases) {
        // Only the top depth varies; the bottom is 80 m, the kind 1 and the value 35.0, and the
        // name is left empty.
        const Soil_Data l = makeSoilLayer(c.metres, 80, 1, 35.0);
        EXPECT_EQ(l.Top, c.centimetres) << c.metres;
        EXPECT_EQ(l.Kind, 1);
        EXPECT_EQ(l.Value, 35.0);
        EXPECT_TRUE(l.Name.isEmpty());
    }
}

TEST(SoilLayerGrid, OverlapsAndReplacement)
{
    struct Case {
        const char* what;
        QList<Soil_Data> before;
        Soil_Data added;
        QList<int> overlapped;
        QList<QPair<int, int>> after;
    };
    // A layer reaching over both ends of the new one is removed whole, not split. Layers that only
    // touch at a boundary, such as 1000, do not overlap. Overlaps come back as indices in list
    // order, and after the insert the list is sorted by Top.
    const Case cases[] = {
        {"a layer reaching over the new one goes whole",
         {layer(0, 1000)},
         layer(500, 600),
         {0},
         {{500, 600}}},
        {"touching at the new start", {layer(800, 1000)}, layer(1000, 1200), {}, {{800, 1000}, {1000, 1200}}},
        {"touching at the new end", {layer(1200, 1500)}, layer(1000, 1200), {}, {{1000, 1200}, {1200, 1500}}},
        {"starting inside", {layer(0, 100), layer(150, 300)}, layer(100, 200), {1}, {{0, 100}, {100, 200}}},
        {"ending inside", {layer(0, 150), layer(300, 400)}, layer(100, 200), {0}, {{100, 200}, {300, 400}}},
        {"several, sorted afterwards",
         {layer(0, 100), layer(100, 200), layer(200, 300), layer(500, 600)},
         layer(50, 250),
         {0, 1, 2},
         {{50, 250}, {500, 600}}},
        {"inserted on top",
         {layer(100, 200), layer(200, 300)},
         layer(0, 100),
         {},
         {{0, 100}, {100, 200}, {200, 300}}},
    };
    for (const Case& c : cases) {
        // The overlap query runs on the untouched list, before insertSoilLayer changes the copy.
        EXPECT_EQ(overlappingLayers(c.before, c.added.Top, c.added.Bottom), c.overlapped) << c.what;
        QList<Soil_Data> layers = c.before;
        insertSoilLayer(layers, c.added);
        EXPECT_EQ(depths(layers), c.after) << c.what;
    }
}

TEST(SoilLayerGrid, DeleteByGridRow)
{
    QList<Soil_Data> layers{layer(0, 100), layer(100, 200), layer(200, 300)};
    // With three layers, rows 0 and 4 are refused and row 2 removes the 100–200 layer, so row n
    // stands for layer n − 1.
    EXPECT_FALSE(deleteSoilLayerOfRow(layers, 0));
    EXPECT_FALSE(deleteSoilLayerOfRow(layers, 4));
    EXPECT_TRUE(deleteSoilLayerOfRow(layers, 2));
    EXPECT_EQ(depths(layers), (QList<QPair<int, int>>{{0, 100}, {200, 300}}));

    // Of these calls, delete is usable only where the first two numbers are equal and the flag is
    // set.
    EXPECT_TRUE(isSoilDeleteUsable(2, 2, true));
    EXPECT_FALSE(isSoilDeleteUsable(2, 3, true));
    EXPECT_FALSE(isSoilDeleteUsable(2, 1, false));
    // Add is usable here only when both texts are non-empty and the flag is set.
    EXPECT_TRUE(isSoilAddUsable(QStringLiteral("1"), QStringLiteral("2"), true));
    EXPECT_FALSE(isSoilAddUsable(QStringLiteral("1"), QString(), true));
    EXPECT_FALSE(isSoilAddUsable(QStringLiteral("1"), QStringLiteral("2"), false));
}

TEST(SoilLayerGrid, RowTextsAndAKindOutsideTheList)
{
    // Layer kinds index into this list: 0 is the first name and 2 the last.
    const QStringList kinds{QStringLiteral("cohesive soil"), QStringLiteral("sandy soil"),
                            QStringLiteral("bedrock")};
    struct Case {
        Soil_Data layer;
        QChar separator;
        std::array<QString, 3> texts;
    };
    // Centimetres print as metres with two decimals and the given separator, so 150 gives "1.50"
    // or "1,50". A kind outside 0..2, either 3 or -1, gives an empty name instead of failing.
    const Case cases[] = {
        {layer(0, 150, 0), kPoint, {"0.00", "1.50", "cohesive soil"}},
        {layer(150, 320, 1), kComma, {"1,50", "3,20", "sandy soil"}},
        {layer(7990, 8000, 2), kPoint, {"79.90", "80.00", "bedrock"}},
        {layer(0, 100, 3), kPoint, {"0.00", "1.00", ""}},
        {layer(0, 100, -1), kPoint, {"0.00", "1.00", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soilLayerRowTexts(c.layer, kinds, c.separator), c.texts) << c.layer.Kind;
}

TEST(SoilLayerGrid, DepthBoxTexts)
{
    struct Case {
        const char* text;
        const char* pointKept;
        const char* commaText;
        const char* commaKept;
    };
    // Each case gives the text a depth box keeps. "81" falls back to "8" because it exceeds 80,
    // and "80.5" falls back to "80.". "1.234" is cut to two decimals, and text that is not a
    // number for the separator ("abc", or "1.5" under a comma) is emptied. A trailing separator
    // such as "12." or "12," is kept so the user can go on typing.
    const Case cases[] = {
        {"80", "80", "80", "80"},
        {"81", "8", "81", "8"},
        {"80.5", "80.", "80,5", "80,"},
        {"1.234", "1.23", "1,234", "1,23"},
        {"abc", "", "abc", ""},
        {"1.5", "1.5", "1.5", ""},
        {"", "", "", ""},
        {"12.", "12.", "12,", "12,"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkSoilDepthText(QString::fromUtf8(c.text), kPoint), QString::fromUtf8(c.pointKept))
            << c.text;
        EXPECT_EQ(checkSoilDepthText(QString::fromUtf8(c.commaText), kComma), QString::fromUtf8(c.commaKept))
            << c.commaText;
    }
}
