// The division of the graph image into columns and bands, and the axes
// drawn into them.
#include "SurfaceFixture.h"

#include "core/graph/GraphAxes.h"
#include "core/graph/GraphLayout.h"
#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"

#include <QFontMetrics>
#include <gtest/gtest.h>
#include <set>

using namespace talvero;
using namespace surface_test;
using Layer = TDraw_Graph::Layer;

namespace {

// Each case asks layoutGraphColumns for one 700-row image and compares all six column rects at
// once; columns a layout does not use must equal kUnusedColumn. With both strips in mode 0 the
// plot stops at 739, the soil strip is 60 wide (739..799) and the N-value strip 200 wide
// (799..999); with one strip that strip alone sits against the right edge.
TEST(GraphLayout, ColumnsForEachLayoutAndStrip)
{
    // W 1000, H 700, c 20, L 15, w999 30: plot rows 50 .. 679.
    struct Case {
        const char* name;
        // Image width; the right edge of the last column is width - 1, so 1000 gives 999.
        int width;
        bool soil;
        bool nValue;
        // 0 gives one plot; 1 gives two plots with a second 30-wide axis column between them.
        int mode;
        // Six rects in aggregate order, compared with the whole struct's operator==.
        GraphColumns columns;
    };
    const EdgeRect none = kUnusedColumn;
    const Case cases[] = {
        {"item graph, no strips",
         1000,
         false,
         false,
         0,
         {{0, 50, 30, 679}, {30, 50, 999, 679}, none, none, none, none}},
        {"item graph, both strips",
         1000,
         true,
         true,
         0,
         {{0, 50, 30, 679}, {30, 50, 739, 679}, none, none, {739, 50, 799, 679}, {799, 50, 999, 679}}},
        {"item graph, soil only",
         1000,
         true,
         false,
         0,
         {{0, 50, 30, 679}, {30, 50, 939, 679}, none, none, {939, 50, 999, 679}, none}},
        {"item graph, SPT-N only",
         1000,
         false,
         true,
         0,
         {{0, 50, 30, 679}, {30, 50, 799, 679}, none, none, none, {799, 50, 999, 679}}},
        // E = 999, odd: the second plot takes the extra unit.
        {"comparison, odd E",
         1000,
         false,
         false,
         1,
         {{0, 50, 30, 679}, {30, 50, 499, 679}, {499, 50, 529, 679}, {529, 50, 999, 679}, none, none}},
        {"comparison, even E",
         1001,
         false,
         false,
         1,
         {{0, 50, 30, 679}, {30, 50, 500, 679}, {500, 50, 530, 679}, {530, 50, 1000, 679}, none, none}},
        {"comparison, both strips",
         1000,
         true,
         true,
         1,
         {{0, 50, 30, 679},
          {30, 50, 369, 679},
          {369, 50, 399, 679},
          {399, 50, 739, 679},
          {739, 50, 799, 679},
          {799, 50, 999, 679}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Top 50 is the title, unit and number bands stacked (20 + 15 + 15). Bottom 679 is 700
        // less a bottom band as high as the title (20), less one. In the odd comparison case the
        // 969 units from 30 to 999 split as 469 | 30 | 470.
        const GraphLayoutInput in{c.width, 700, 20, 15, 30, c.soil, c.nValue, c.mode};
        EXPECT_EQ(layoutGraphColumns(in), c.columns);
    }
}

// Width 1906 gives right edge 1905. The bands stack 0..45, 45..76 and 76..107, and the bottom band
// takes the last 45 rows (762..807), the same height as the title.
TEST(GraphLayout, BandsSpanTheWidthAndStackFromTheTop)
{
    const GraphLayoutInput in{1906, 807, 45, 31, 40, true, false, 0};
    const GraphBands bands = layoutGraphBands(in);
    EXPECT_EQ(bands.title, (EdgeRect{0, 0, 1905, 45}));
    EXPECT_EQ(bands.unit, (EdgeRect{0, 45, 1905, 76}));
    EXPECT_EQ(bands.number, (EdgeRect{0, 76, 1905, 107}));
    EXPECT_EQ(bands.bottom, (EdgeRect{0, 762, 1905, 807}));
    // The plots start where the number band ends and stop above the bottom band.
    const GraphColumns columns = layoutGraphColumns(in);
    EXPECT_EQ(columns.plot1.top, bands.number.bottom);
    EXPECT_EQ(columns.plot1.bottom, bands.bottom.top - 1);
    // cellOf takes the column's x span and the band's y span: x from the 40-wide depth axis to
    // 1906 - 1 - 60, where the soil strip begins.
    EXPECT_EQ(cellOf(columns.plot1, bands.title), (EdgeRect{40, 0, 1906 - 60 - 1, 45}));
}

// The expected width is the advance of "999" in bold at 1.25 times the caption height, truncated,
// plus 4. Caption 31 gives a 38-unit font. Caption 0 must match too.
TEST(GraphLayout, DepthAxisIsAsWideAsThreeBoldDigitsOfItsFont)
{
    QFont family(QStringLiteral("DejaVu Sans"));
    for (int caption : {0, 12, 31}) {
        QFont bold = family;
        setFontHeight(bold, static_cast<int>(caption * 1.25));
        bold.setBold(true);
        EXPECT_EQ(depthAxisWidth(family, caption),
                  QFontMetrics(bold).horizontalAdvance(QStringLiteral("999")) + 4)
            << caption;
    }
    EXPECT_GT(depthAxisWidth(family, 31), depthAxisWidth(family, 12));
}

// The cases show the base step is ySc / 100 truncated (250 gives 2, 99 and 50 give 0). It is
// multiplied by five once end - start exceeds 1000: 1001 does, 1000 and -500..500 do not.
TEST(GraphAxes, DepthNumbersStepByMetresAndFiveTimesThatBeyondTenMetres)
{
    struct Case {
        int ySc;
        int start;
        int end;
        int step;
    };
    const Case cases[] = {
        {100, 0, 1000, 1}, {100, 0, 1001, 5}, {100, -500, 500, 1}, {250, 0, 2000, 10},
        {250, 0, 800, 2},  {99, 0, 500, 0},   {50, 0, 5000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(depthNumberStep(c.ySc, c.start, c.end), c.step) << c.ySc << " " << c.start << ".." << c.end;
}

// Columns holding the colour on a row.
std::set<int> columnsOf(const QImage& image, int row, QRgb colour)
{
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, row) == colour)
            columns.insert(x);
    }
    return columns;
}

// Counterpart of columnsOf, scanning down one column.
std::set<int> rowsOf(const QImage& image, int column, QRgb colour)
{
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(column, y) == colour)
            rows.insert(y);
    }
    return rows;
}

// Item axis 0..100 at a step of 10 across a 200-pixel-wide, 500-row plot, so each step is 20
// columns. The three colours are distinct so each kind of line can be counted apart.
class GraphAxesDrawing : public ::testing::Test {
protected:
    GraphAxesDrawing()
    {
        mSetup.SetDefault(0);
        mSetup.XSt_It = 0;
        mSetup.XEn_It = 100;
        mSetup.XSc_It = 10;
        mSetup.YSc = 100;
        mColours.plot = 0xEEEEEE;
        mColours.gridMinor = 0x808080;
        mColours.gridMajor = 0x000000;
    }

    TNVOXSetup mSetup;
    GraphColours mColours;
    // The depth range 0..1000 is drawn as 0..10 m. The last three values are the N-value range
    // 0..50 at step 25 that the kAxisNValue case reads.
    GraphAxisState mState{0, 1000, 0, 50, 25};
    const EdgeRect mPlot{0, 0, 200, 500};
};

// Row 255 lies between the depth lines at 250 and 300, so only vertical lines show there. Column 5
// lies between the grid columns at 0 and 20, so only horizontal lines show. Neither range end (0
// or 100) gets a line.
TEST_F(GraphAxesDrawing, ItemGraphGridHasThinLinesAtEveryStepAndDarkOnesAtEveryFifth)
{
    auto surface = makeSurface(210, 510);
    drawAxes(*surface, mPlot, kAxisItem, mSetup, mState, mColours);
    const QImage& grid = surface->LayerImage(Layer::Grid);
    // Value 10 of 0..100 over 200 pixels is column 20; 50 is column 100.
    EXPECT_EQ(columnsOf(grid, 255, rgbOf(0x808080)), (std::set<int>{20, 40, 60, 80, 120, 140, 160, 180}));
    EXPECT_EQ(columnsOf(grid, 255, rgbOf(0x000000)), (std::set<int>{100}));
    // Depth every metre of 0 .. 10 m over 500 rows; the fifth metre dark.
    EXPECT_EQ(rowsOf(grid, 5, rgbOf(0x808080)), (std::set<int>{50, 100, 150, 200, 300, 350, 400, 450}));
    EXPECT_EQ(rowsOf(grid, 5, rgbOf(0x000000)), (std::set<int>{250}));
    EXPECT_EQ(surface->LayerImage(Layer::Background).pixel(5, 5), rgbOf(0xEEEEEE));
}

// Force values 0..200 over 200 columns put one step of 40 at every 40 columns.
TEST_F(GraphAxesDrawing, StripsAndComparisonPlotsUseTheirOwnRangesAndBackgrounds)
{
    mSetup.XSt_CA = 0;
    mSetup.XEn_CA = 200;
    mSetup.XSc_CA = 40;
    mColours.plotForce = 0xD0A0FF;
    mColours.area = 0xFFFFFF;
    struct Case {
        int kind;
        std::set<int> minor; // grid columns on a row between depth lines
        std::set<int> major;
        // Expected colour of the Background layer, which the N-value and soil kinds take from area
        // and force from plotForce.
        std::int32_t background;
    };
    const Case cases[] = {
        {kAxisForce, {40, 80, 120, 160}, {}, 0xD0A0FF}, // 5 x 40 = 200 is the end: no dark line
        {kAxisSoil, {}, {}, 0xFFFFFF},                  // no values across
        {kAxisNValue, {100}, {}, 0xFFFFFF},             // 0 .. 50 step 25, no fifth lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto surface = makeSurface(210, 510);
        drawAxes(*surface, mPlot, c.kind, mSetup, mState, mColours);
        const QImage& grid = surface->LayerImage(Layer::Grid);
        EXPECT_EQ(columnsOf(grid, 255, rgbOf(0x808080)), c.minor);
        EXPECT_EQ(columnsOf(grid, 255, rgbOf(0x000000)), c.major);
        // Depth lines come from mState and YSc alone, so every kind repeats the item graph's row
        // 250.
        EXPECT_EQ(rowsOf(grid, 5, rgbOf(0x000000)), (std::set<int>{250})) << "depth lines in every kind";
        EXPECT_EQ(surface->LayerImage(Layer::Background).pixel(5, 5), rgbOf(c.background));
    }
}

// A zero item step and a zero YSc must leave the Grid and Text layers wholly at kBack while the
// plot background is still filled.
TEST_F(GraphAxesDrawing, ZeroStepsDrawNoGridAndNoNumbers)
{
    mSetup.XSc_It = 0;
    mSetup.YSc = 0;
    auto surface = makeSurface(210, 510);
    drawAxes(*surface, mPlot, kAxisItem, mSetup, mState, mColours);
    drawAxisNumbers(*surface, {0, 0, 200, 30}, kAxisItem, 12, mSetup, mState, mColours);
    drawAxisNumbers(*surface, {0, 0, 40, 500}, kAxisDepth, 12, mSetup, mState, mColours);
    for (Layer l : {Layer::Grid, Layer::Text})
        EXPECT_EQ(countOther(surface->LayerImage(l), rgbOf(kBack), QRect(0, 0, 210, 510)), 0);
    EXPECT_EQ(surface->LayerImage(Layer::Background).pixel(100, 100), rgbOf(0xEEEEEE));
}

TEST_F(GraphAxesDrawing, DepthNumbersAreMetresBesideTheWindow)
{
    // The same numbers as the surface writes for 0 .. 10 m at a step of 1 m.
    auto numbers = makeSurface(60, 510);
    drawAxisNumbers(*numbers, {0, 0, 50, 500}, kAxisDepth, 12, mSetup, mState, mColours);
    auto expected = makeSurface(60, 510);
    // Depth 0..1000 in mState corresponds to 0.0..10.0 m here, with step 1 and the same height 12.
    expected->DrawScaleY(0, 0, 50, 500, 0.0, 10.0, 1, 0x000000, 12);
    EXPECT_EQ(numbers->LayerImage(Layer::Text), expected->LayerImage(Layer::Text));
    // Without this, two empty text layers would also compare equal.
    EXPECT_GT(countOther(numbers->LayerImage(Layer::Text), rgbOf(kBack), QRect(0, 0, 60, 510)), 50);
}

} // namespace
