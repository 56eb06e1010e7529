// The drawing surface, probed pixel by pixel on its layers and on composed
// images.
#include "SurfaceFixture.h"

#include "core/graph/DrawGeometry.h"
#include "core/graph/DrawGraph.h"
#include "core/soil/PInHistogram.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace talvero;
using namespace surface_test;
using Layer = TDraw_Graph::Layer;

namespace {

// The cases fit v times resolution over 96, rounded half away from zero. At 600 dpi, 250 is
// 1562.5, giving 1563 and -1563. At 144 dpi, 3 is 4.5, giving 5, and 1 is 1.5, giving 2. At 120
// dpi, 2 is 2.5, giving 3. At 72 dpi, 1 is 0.75, giving 1.
TEST(DrawSurface, LengthsScaleToTheDeviceRoundingHalfAwayFromZero)
{
    struct Case {
        double resolution;
        int v;
        int scaled;
    };
    const Case cases[] = {
        {96, 250, 250}, {96, -7, -7}, {600, 250, 1563}, {600, -250, -1563}, {144, 10, 15}, {144, 3, 5},
        {144, -3, -5},  {144, 1, 2},  {120, 2, 3},      {120, -2, -3},      {72, 1, 1},    {72, 0, 0},
    };
    for (const Case& c : cases) {
        TDraw_Graph surface;
        surface.SetResolution(c.resolution);
        EXPECT_EQ(surface.Scale(c.v), c.scaled) << c.resolution << " dpi, " << c.v;
    }
}

TEST(DrawSurface, PenWidthsAndRectangles)
{
    TDraw_Graph surface;
    surface.SetResolution(144);
    // Width code 5 gives a zero-width pen, code 10 a pen one scaled pixel wide, and code 3 one
    // three scaled pixels wide.
    EXPECT_EQ(surface.PenWidth(5), 0);
    EXPECT_EQ(surface.PenWidth(10), surface.Scale(1));
    EXPECT_EQ(surface.PenWidth(3), surface.Scale(3));
    // ScaleRect takes left and right from the first rectangle and top and bottom from the second.
    // At 1.5 times, 10 and 30 become 15 and 45, and 60 and 80 become 90 and 120.
    EXPECT_EQ(surface.ScaleRect({10, 20, 30, 40}, {50, 60, 70, 80}), (EdgeRect{15, 90, 45, 120}));
}

TEST(DrawSurface, ValueToPixelTruncatesTowardZero)
{
    // The arguments are the value, the range's start and end, the pixel origin and the length, so
    // 50 of 0 to 100 over 100 pixels from 10 is 60. An empty range of 5 to 5 divides by 1, so 7
    // gives 100 + 2 * 10 = 120. A huge value stops at 1 << 30, and NaN gives 0.
    EXPECT_EQ(TDraw_Graph::ValueToPixel(50, 0, 100, 10, 100), 60);
    EXPECT_EQ(TDraw_Graph::ValueToPixel(-0.5, 0, 10, 0, 10), 0);  // -0.5 truncates to 0
    EXPECT_EQ(TDraw_Graph::ValueToPixel(-15, 0, 10, 0, 10), -15); // before the origin
    EXPECT_EQ(TDraw_Graph::ValueToPixel(7, 5, 5, 100, 10), 120);  // an empty range counts as 1
    EXPECT_EQ(TDraw_Graph::ValueToPixel(1e300, 0, 1, 0, 1000), 1 << 30);
    EXPECT_EQ(TDraw_Graph::ValueToPixel(std::nan(""), 0, 1, 0, 1000), 0);
}

TEST(DrawSurface, SetUpSizesTheLayersUnlessTheCanvasIsExternal)
{
    TDraw_Graph surface;
    surface.SetWidth(40);
    surface.SetHeight(30);
    // Every layer follows each SetWidth and SetHeight, and a new surface reports kBack as its
    // background colour.
    for (Layer l : {Layer::Composite, Layer::Background, Layer::Grid, Layer::Lines, Layer::Soil, Layer::Text})
        EXPECT_EQ(surface.LayerImage(l).size(), QSize(40, 30));
    EXPECT_EQ(surface.GetBackColor(), kBack);
    surface.SetBackColor(0x123456);
    EXPECT_EQ(surface.GetBackColor(), 0x123456);

    // With an external canvas the layers stay 1 by 1 even though Width reports 400. After leaving
    // that mode, the next size change gives them the full 400 by 20.
    surface.SetExternalCanvas(1);
    surface.SetWidth(400);
    EXPECT_EQ(surface.Width(), 400);
    EXPECT_EQ(surface.LayerImage(Layer::Text).size(), QSize(1, 1));
    surface.SetExternalCanvas(0);
    surface.SetHeight(20);
    EXPECT_EQ(surface.LayerImage(Layer::Text).size(), QSize(400, 20));
}

// A line at value 50 of 0..100 across the plot (10, 10)-(110, 210).
TEST(DrawSurface, LineLandsOnTheDevicePixelOfItsValue)
{
    struct Case {
        double resolution;
        int widthCode;
        int x;      // the column the value maps to
        int width;  // pixels across the drawn line
        int probeY; // a row inside the plot
    };
    // Value 50 lands half way across the plot: at 15 + 75 = 90 at 144 dpi and at 20 + 100 = 120 at
    // 192 dpi. Width code 10 at 144 dpi is Scale(1), which rounds 1.5 up to two pixels.
    const Case cases[] = {
        {96, 5, 60, 1, 100},
        {144, 5, 90, 1, 150}, // 150 %: X1 = 15, W = 150
        {144, 10, 90, 2, 150},
        {192, 5, 120, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        auto surface = makeSurface(400, 500, c.resolution);
        surface->mLines.push_back(makeLine(kRed, constantPoints(0, 200, 50)));
        // The arguments are the plot rectangle, line index 0, value range 0 to 100, depth range 0
        // to 200, width code and depth offset. 200 depths over 200 rows give one row per depth.
        surface->DrawLine(10, 10, 110, 210, 0, 0, 100, 0, 200, c.widthCode, 0);
        const QImage& lines = surface->LayerImage(Layer::Lines);
        EXPECT_EQ(lines.pixel(c.x, c.probeY), rgbOf(kRed));
        // The whole row holds exactly the pen's width of red, all of it within two columns of the
        // mapped one.
        EXPECT_EQ(countColour(lines, rgbOf(kRed), QRect(0, c.probeY, 400, 1)), c.width);
        EXPECT_EQ(countColour(lines, rgbOf(kRed), QRect(c.x - 2, c.probeY, 5, 1)), c.width);
    }
}

TEST(DrawSurface, LineScalesValuesByUnitAndRangeMultiplier)
{
    // 5 in units of 10 (exponent 1) is 50 on an axis 0..10 stretched by 10.
    const TScaleUnit tens(QStringLiteral("kN"), 1);
    auto surface = makeSurface(200, 300);
    surface->mLines.push_back(makeLine(kRed, constantPoints(0, 200, 5), 500, &tens, 10));
    surface->DrawLine(10, 10, 110, 210, 0, 0, 10, 0, 200, 5, 0);
    // Column 60 is the plot's left edge 10 plus half of its 100-pixel width.
    EXPECT_EQ(surface->LayerImage(Layer::Lines).pixel(60, 100), rgbOf(kRed));
}

TEST(DrawSurface, InvalidPointsBreakTheLineAndLonePointsDrawNothing)
{
    auto surface = makeSurface(200, 400);
    // 300 depths over 300 rows put depth d at row 10 + d. Depths 120 to 150 are made invalid.
    std::vector<TLineData> points = constantPoints(0, 300, 50);
    for (TLineData& p : points) {
        if (p.mDepth >= 120 && p.mDepth <= 150)
            p.mValid = 0;
    }
    surface->mLines.push_back(makeLine(kRed, points));
    // A single valid point between two invalid ones.
    surface->mLines.push_back(makeLine(kBlue, {{0, 10, 30}, {1, 11, 30}, {0, 12, 30}}));
    surface->DrawLine(10, 10, 110, 310, 0, 0, 100, 0, 300, 5, 0);
    // The second call draws the blue line at index 1. A run of one valid point has no segment to
    // draw.
    surface->DrawLine(10, 10, 110, 310, 1, 0, 100, 0, 300, 5, 0);
    const QImage& lines = surface->LayerImage(Layer::Lines);
    const QRgb red = rgbOf(kRed);
    EXPECT_EQ(lines.pixel(60, 10 + 100), red);
    EXPECT_EQ(lines.pixel(60, 10 + 119), red);
    EXPECT_EQ(countColour(lines, red, QRect(0, 10 + 121, 200, 29)), 0) << "the gap stays empty";
    EXPECT_EQ(lines.pixel(60, 10 + 151), red);
    EXPECT_EQ(lines.pixel(60, 10 + 250), red);
    EXPECT_EQ(countColour(lines, rgbOf(kBlue), lines.rect()), 0);
}

TEST(DrawSurface, LineKeepsOffThePlotEdgesAndInsideItsRectangle)
{
    auto surface = makeSurface(200, 400);
    surface->mLines.push_back(makeLine(kRed, constantPoints(0, 100, 0)));    // on the left edge
    surface->mLines.push_back(makeLine(kBlue, constantPoints(0, 100, 100))); // on the right edge
    std::vector<TLineData> diagonal;
    // The diagonal starts 50 depths above the plot and ends 50 below it, and its values run from
    // -150 to 250, so much of it lies outside and must be clipped.
    for (int d = -50; d <= 350; ++d)
        diagonal.push_back({1, d, -100 + d});
    surface->mLines.push_back(makeLine(kBlack, diagonal));
    for (int i = 0; i < 3; ++i)
        surface->DrawLine(10, 10, 110, 310, i, 0, 100, 0, 300, 5, 0);
    const QImage& lines = surface->LayerImage(Layer::Lines);
    // Values 0 and 100 map onto the plot's edges, 10 and 110. The drawn line is moved inside: to
    // 11 on the left, and on the right to 110 less the pen width or at least 1, here 109.
    EXPECT_EQ(lines.pixel(11, 50), rgbOf(kRed));
    EXPECT_NE(lines.pixel(10, 50), rgbOf(kRed));
    EXPECT_EQ(lines.pixel(109, 50), rgbOf(kBlue));

    const QRect plot(10, 10, 100, 300);
    const QRgb black = rgbOf(kBlack);
    EXPECT_GT(countColour(lines, black, plot), 50);
    EXPECT_EQ(countColour(lines, black, lines.rect()), countColour(lines, black, plot)) << "clipped";
    // The rows above and below the plot stay background.
    EXPECT_EQ(countOther(lines, rgbOf(kBack), QRect(0, 0, 200, 10)), 0);
    EXPECT_EQ(countOther(lines, rgbOf(kBack), QRect(0, 310, 200, 90)), 0);
}

TEST(DrawSurface, LinesDeeperThanTenThousandPointsAreDrawnWhole)
{
    // 150 m at one point per centimetre, one pixel per centimetre: every
    // point is a pixel of its own.
    const int depth = 15000;
    // 15000 depths over 15000 rows, so the probes reach well past point 10000.
    auto surface = makeSurface(30, depth + 20);
    surface->mLines.push_back(makeLine(kRed, constantPoints(0, depth, 50)));
    surface->DrawLine(5, 10, 25, 10 + depth, 0, 0, 100, 0, depth, 5, 0);
    const QImage& lines = surface->LayerImage(Layer::Lines);
    for (int d : {100, 9999, 10001, 12000, depth - 5})
        EXPECT_EQ(lines.pixel(15, 10 + d), rgbOf(kRed)) << d;
}

TEST(DrawSurface, LineIndexOutsideTheArrayDrawsNothing)
{
    auto surface = makeSurface(50, 50);
    surface->mLines.push_back(makeLine(kRed, constantPoints(0, 40, 5)));
    surface->mLines.push_back(nullptr);
    // -1 and 99 lie outside the array, 1 is the null entry, and 2 is one past the end.
    for (int index : {-1, 1, 2, 99})
        surface->DrawLine(0, 0, 50, 50, index, 0, 10, 0, 40, 5, 0);
    EXPECT_EQ(countOther(surface->LayerImage(Layer::Lines), rgbOf(kBack), QRect(0, 0, 50, 50)), 0);
}

// Collects the columns of the given row that are painted in kBlack.
std::set<int> gridColumns(const QImage& image, int row)
{
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, row) == rgbOf(kBlack))
            columns.insert(x);
    }
    return columns;
}

TEST(DrawSurface, GridLinesLieStrictlyBetweenStartAndEnd)
{
    struct Case {
        int start;
        int end;
        int step;
        std::set<int> columns;
    };
    // Over 100 pixels from column 0, values of 0 to 100 map one to one, and for -30 to 70 value v
    // sits at column v + 30. A negative step draws like its magnitude; a zero step and an empty or
    // reversed range draw nothing.
    const Case cases[] = {
        {0, 100, 20, {20, 40, 60, 80}},
        {0, 100, -20, {20, 40, 60, 80}},
        {-30, 70, 25, {5, 30, 55, 80}}, // multiples -25, 0, 25, 50
        {0, 100, 0, {}},
        {50, 50, 10, {}},
        {80, 20, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " step " << c.step);
        auto surface = makeSurface(120, 60);
        surface->DrawVertGrid(0, 0, 100, 50, c.start, c.end, c.step, kBlack);
        EXPECT_EQ(gridColumns(surface->LayerImage(Layer::Grid), 25), c.columns);
    }
    auto surface = makeSurface(60, 120);
    // A horizontal grid of 0 to 100 over 100 rows with step 25 gives rows 25, 50 and 75 only, with
    // both ends left out.
    surface->DrawHorzGrid(0, 0, 50, 100, 0, 100, 25, kBlack);
    const QImage& grid = surface->LayerImage(Layer::Grid);
    std::set<int> rows;
    for (int y = 0; y < grid.height(); ++y) {
        if (grid.pixel(25, y) == rgbOf(kBlack))
            rows.insert(y);
    }
    EXPECT_EQ(rows, (std::set<int>{25, 50, 75}));
}

TEST(DrawSurface, FramesLeaveOutTheBackgroundColour)
{
    struct Case {
        std::int32_t outer;
        std::int32_t inner;
        std::vector<std::pair<int, std::int32_t>> row; // column and colour along the middle row
        int inked;                                     // pixels of the middle row that are not background
    };
    // The outer colour takes the frame's edge columns 10 and 90, and the inner colour the columns
    // just inside them, 11 and 89. A side given the background colour draws nothing there.
    const Case cases[] = {
        {kBack, kBack, {}, 0},
        {kRed, kBlue, {{10, kRed}, {11, kBlue}, {89, kBlue}, {90, kRed}}, 4},
        {kBack, kBlue, {{11, kBlue}, {89, kBlue}}, 2},
        {kRed, kBack, {{10, kRed}, {90, kRed}}, 2},
        {kBlack, kBlack, {}, 4}, // one frame of twice the width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.outer << " " << c.inner);
        auto surface = makeSurface(100, 60);
        surface->DrawFrame(10, 10, 90, 50, c.outer, c.inner);
        // Frames are drawn on the text layer.
        const QImage& text = surface->LayerImage(Layer::Text);
        for (const auto& [x, colour] : c.row)
            EXPECT_EQ(text.pixel(x, 30), rgbOf(colour)) << x;
        EXPECT_EQ(countOther(text, rgbOf(kBack), QRect(0, 30, 100, 1)), c.inked);
    }
}

TEST(DrawSurface, FillFrameFillsInsideItsEdge)
{
    auto surface = makeSurface(100, 60, 192);
    surface->FillFrame(5, 5, 45, 25, kRed); // device 10..90 x 10..50, shrunk by 2
    const QImage& text = surface->LayerImage(Layer::Text);
    // At 192 dpi the frame is 80 by 40 device pixels; shrinking each side by 2 leaves 76 by 36.
    EXPECT_EQ(countColour(text, rgbOf(kRed), text.rect()), 76 * 36);
    EXPECT_EQ(inkBounds(text, rgbOf(kBack)), QRect(12, 12, 76, 36));
}

// Columns holding ink, grouped where less than `gap` background columns part them.
int inkGroups(const QImage& image, const QRect& area, int gap)
{
    int groups = 0;
    // Starting blank at gap lets the first inked column open a group.
    int blank = gap;
    for (int x = area.left(); x <= area.right(); ++x) {
        const bool ink = countOther(image, rgbOf(kBack), QRect(x, area.top(), 1, area.height())) > 0;
        if (ink && blank >= gap)
            ++groups;
        blank = ink ? 0 : blank + 1;
    }
    return groups;
}

TEST(DrawSurface, AxisNumbersAcrossSkipWhatWouldTouchTheOneBefore)
{
    auto wide = makeSurface(700, 40);
    // 0 to 100 in steps of 10 is eleven numbers, and 600 pixels leave room for all of them, each
    // at least four blank columns from the next.
    wide->DrawScaleX(20, 0, 620, 30, 0, 100, 10, kBlack, 12);
    const QImage& all = wide->LayerImage(Layer::Text);
    EXPECT_EQ(inkGroups(all, QRect(0, 0, 700, 40), 4), 11);
    const QRect allInk = inkBounds(all, rgbOf(kBack));
    EXPECT_GE(allInk.left(), 22) << "0 is kept inside the axis";
    EXPECT_LT(allInk.right(), 620);

    auto narrow = makeSurface(700, 40);
    // The same numbers on a 60-pixel axis: most would overlap the one before and are left out.
    narrow->DrawScaleX(20, 0, 80, 30, 0, 100, 10, kBlack, 12);
    const QImage& some = narrow->LayerImage(Layer::Text);
    const QRect someInk = inkBounds(some, rgbOf(kBack));
    EXPECT_GE(someInk.left(), 22);
    EXPECT_LT(someInk.right(), 80);
    const int drawn = countOther(some, rgbOf(kBack), some.rect());
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, countOther(all, rgbOf(kBack), all.rect()) / 2) << "most numbers are skipped";
}

TEST(DrawSurface, AxisNumbersBesideStayInsideTheAxis)
{
    auto surface = makeSurface(80, 320);
    // 0 to 30 in steps of 5 is seven numbers down 300 rows, so the check asks for more than 36
    // inked rows.
    surface->DrawScaleY(0, 10, 60, 310, 0.0, 30.0, 5, kBlack, 12);
    const QImage& text = surface->LayerImage(Layer::Text);
    const QRect ink = inkBounds(text, rgbOf(kBack));
    EXPECT_GE(ink.top(), 10) << "0 is pushed down into the axis";
    EXPECT_LT(ink.bottom(), 310) << "30 is pushed up into the axis";
    EXPECT_LE(ink.right(), 60 - 4) << "right-aligned four pixels from the edge";
    int rows = 0;
    for (int y = 0; y < text.height(); ++y)
        rows += countOther(text, rgbOf(kBack), QRect(0, y, 80, 1)) > 0 ? 1 : 0;
    EXPECT_GT(rows, 6 * 6) << "all seven numbers fit";

    auto flat = makeSurface(80, 100);
    flat->DrawScaleY(0, 10, 60, 90, 5.0, 5.0, 5, kBlack, 12); // an empty range puts 5 at the top
    EXPECT_GE(inkBounds(flat->LayerImage(Layer::Text), rgbOf(kBack)).top(), 10);
}

TEST(DrawSurface, TextBoxWrapsWordsAndCentresTheBlock)
{
    const QString text = QStringLiteral("press-in force recorded along the whole pile");
    struct Case {
        int alignment;
        int expectedEdge; // -1 left, 0 centre, 1 right
    };
    // Alignment 0 is left, 1 is right and 2 is centred. The box 20 to 120 by 20 to 180 has its
    // centre at 70, 100.
    for (const Case c : {Case{0, -1}, Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.alignment);
        auto surface = makeSurface(200, 200);
        surface->DrawTextBox(20, 20, 120, 180, text, c.alignment, kBlack, 14);
        const QImage& layer = surface->LayerImage(Layer::Text);
        const QRect ink = inkBounds(layer, rgbOf(kBack));
        EXPECT_GE(ink.left(), 20);
        EXPECT_LE(ink.right(), 120);
        EXPECT_GT(ink.height(), 3 * 10) << "wrapped into several lines";
        EXPECT_LE(std::abs(ink.center().y() - 100), 8) << "centred vertically";
        if (c.expectedEdge < 0)
            EXPECT_LE(ink.left(), 23);
        else if (c.expectedEdge > 0)
            EXPECT_GE(ink.right(), 116);
        else
            EXPECT_LE(std::abs(ink.center().x() - 70), 6);
    }
}

TEST(DrawSurface, CompositionLeavesTheKeyColourTransparent)
{
    auto surface = makeSurface(100, 100);
    // The red fill goes to the background layer, the grid to the grid layer and the frame to the
    // text layer. Pixels equal to the background colour are skipped when composing, so the
    // background-coloured frame leaves the red beneath it showing.
    surface->FillRect(10, 10, 50, 50, kRed);
    surface->FillFrame(20, 20, 40, 40, kBack); // the background colour on top hides nothing
    // Grid values 0 to 4 with step 2 give a single line at 2, half way across 60 to 110, which is
    // column 80.
    surface->DrawVertGrid(60, 0, 100, 100, 0, 4, 2, kBlue);
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    surface->Compose(target);
    EXPECT_EQ(target.pixel(5, 5), QColor(Qt::magenta).rgb());
    EXPECT_EQ(target.pixel(30, 30), rgbOf(kRed));
    EXPECT_EQ(target.pixel(15, 15), rgbOf(kRed));
    EXPECT_EQ(target.pixel(80, 50), rgbOf(kBlue));
    EXPECT_EQ(target.pixel(70, 50), QColor(Qt::magenta).rgb());
    // Composing writes onto the target only; the composite layer still reads the background colour
    // at 5, 5.
    EXPECT_EQ(surface->LayerImage(Layer::Composite).pixel(5, 5), rgbOf(kBack));
}

TEST(DrawSurface, UpperLayersCoverLowerOnes)
{
    auto surface = makeSurface(40, 40);
    TPIn_Histogram column;
    column.figures.push_back({1003, TPIn_Figure::ColourClass, QStringLiteral("Gravel"), {}, 0x00FF00});
    TPIn_Histogram::AddHGUnit(column.Layers(), 0, 0.4, -1, -1, 1003, QString(), true);
    surface->FillRect(0, 0, 40, 40, kRed);
    surface->DrawVertGrid(0, 0, 40, 40, 0, 40, 20, kBlue);
    surface->mLines.push_back(makeLine(kBlack, constantPoints(0, 40, 20)));
    // Value 20 of 0 to 40 lands on column 20, where the grid's step of 20 also draws a line.
    surface->DrawLine(0, 0, 40, 40, 0, 0, 40, 0, 40, 5, 0);
    surface->DrawSoilColumn(10, 10, 30, 30, column, 0, 0, 40, kBack);
    // The filled frame goes to the text layer across rows 13 to 17, above every other layer.
    surface->FillFrame(0, 13, 40, 17, 0x808080);
    QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    surface->Compose(target);
    EXPECT_EQ(target.pixel(5, 5), rgbOf(kRed));
    EXPECT_EQ(target.pixel(20, 5), rgbOf(kBlack)) << "the line over the grid";
    EXPECT_EQ(target.pixel(15, 20), 0xFF00FF00) << "the soil column over the line";
    EXPECT_EQ(target.pixel(20, 15), rgbOf(0x808080)) << "the text layer over everything";
}

TEST(DrawSurface, CompositionFitsTargetsOfAnySizeAndFormat)
{
    // Composition covers only where the target and the surface overlap. The 80-pixel target stays
    // white from column 50 on, the 10-pixel target is filled to its edge, and a null image stays
    // null.
    auto surface = makeSurface(50, 50);
    surface->FillRect(0, 0, 50, 50, kRed);
    QImage big(80, 80, QImage::Format_RGB888);
    big.fill(Qt::white);
    surface->Compose(big);
    EXPECT_EQ(big.pixel(49, 49), rgbOf(kRed));
    EXPECT_EQ(big.pixel(50, 50), QColor(Qt::white).rgb());
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::white);
    surface->Compose(small);
    EXPECT_EQ(small.pixel(9, 9), rgbOf(kRed));
    QImage none;
    surface->Compose(none);
    EXPECT_TRUE(none.isNull());
}

TEST(DrawSurface, ANewBackgroundColourMakesTheOldOneOpaque)
{
    // The layers were cleared in kBack. Once the key becomes green, that old colour no longer
    // counts as empty and composes as opaque.
    auto surface = makeSurface(20, 20);
    surface->SetBackColor(0x00FF00);
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    surface->Compose(target);
    EXPECT_EQ(target.pixel(3, 3), rgbOf(kBack)) << "layers cleared in the old colour";
    // Clearing every layer in the new colour makes the surface transparent again.
    surface->ClearBackLayer();
    surface->ClearGridLayer();
    surface->ClearLineLayer();
    surface->ClearLayer4();
    surface->ClearTextLayer();
    target.fill(Qt::white);
    surface->Compose(target);
    EXPECT_EQ(target.pixel(3, 3), QColor(Qt::white).rgb());
}

TEST(DrawSurface, ExternalCanvasTakesEveryDrawing)
{
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans")));
    const QPen callersPen(Qt::green, 7);
    painter.setPen(callersPen);

    TDraw_Graph surface;
    // Every drawing goes straight onto the caller's painter; the layers stay 1 by 1 and nothing
    // comes out in the caller's green pen.
    surface.SetExternalCanvas(1);
    surface.mCanvas = &painter;
    surface.SetWidth(200);
    surface.SetHeight(200);
    surface.mLines.push_back(makeLine(kBlue, constantPoints(0, 100, 50)));
    surface.FillRect(0, 0, 50, 50, kRed);
    surface.DrawVertGrid(100, 0, 200, 50, 0, 2, 1, kBlack);
    surface.DrawLine(0, 60, 100, 160, 0, 0, 100, 0, 100, 5, 0);
    surface.DrawFrame(110, 110, 190, 190, kBlack, kBack);
    surface.DrawTextBox(0, 170, 100, 200, QStringLiteral("pile"), 0, kBlack, 14);
    painter.end();

    EXPECT_EQ(surface.LayerImage(Layer::Background).size(), QSize(1, 1));
    EXPECT_EQ(page.pixel(25, 25), rgbOf(kRed));
    EXPECT_EQ(page.pixel(150, 25), rgbOf(kBlack));
    // For the blue line, value 50 of 0 to 100 across 0 to 100 is column 50, and depth 50 below the
    // plot's top at 60 is row 110.
    EXPECT_EQ(page.pixel(50, 110), rgbOf(kBlue));
    EXPECT_EQ(page.pixel(110, 150), rgbOf(kBlack));
    EXPECT_GT(countOther(page, QColor(Qt::white).rgb(), QRect(0, 170, 100, 30)), 10);
    EXPECT_EQ(countColour(page, QColor(Qt::green).rgb(), page.rect()), 0);
}

TEST(DrawSurface, ExternalCanvasKeepsTheCallersPainterState)
{
    QImage page(100, 100, QImage::Format_RGB32);
    QPainter painter(&page);
    const QPen pen(Qt::green, 7);
    painter.setPen(pen);
    painter.setClipRect(QRect(5, 5, 90, 90));
    TDraw_Graph surface;
    surface.SetExternalCanvas(1);
    surface.mCanvas = &painter;
    surface.mLines.push_back(makeLine(kBlue, constantPoints(0, 100, 50)));
    surface.DrawLine(0, 0, 50, 50, 0, 0, 100, 0, 100, 5, 0);
    surface.DrawScaleX(0, 0, 100, 20, 0, 10, 5, kBlack, 10);
    // The pen and clip the surface sets for the line and the axis must not outlast the calls.
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.clipBoundingRect().toRect(), QRect(5, 5, 90, 90));

    TDraw_Graph without;
    without.SetExternalCanvas(1);
    without.FillRect(0, 0, 10, 10, kRed); // no canvas given: nothing happens
}

// The layers composed the plain way, pixel by pixel, as the reference the
// surface's own composition must match.
QImage referenceComposition(const TDraw_Graph& surface, QImage target)
{
    // key is the background colour; a layer pixel equal to it counts as empty.
    const QRgb key = rgbOf(surface.GetBackColor());
    QImage merged = surface.LayerImage(Layer::Background).copy();
    // Upper layers are merged over lower ones in this order, each non-key pixel replacing what
    // lies below. Only the non-key merged pixels then reach the target.
    for (Layer l : {Layer::Grid, Layer::Lines, Layer::Soil, Layer::Text}) {
        const QImage& layer = surface.LayerImage(l);
        for (int y = 0; y < merged.height(); ++y)
            for (int x = 0; x < merged.width(); ++x)
                if (layer.pixel(x, y) != key)
                    merged.setPixel(x, y, layer.pixel(x, y));
    }
    for (int y = 0; y < merged.height(); ++y)
        for (int x = 0; x < merged.width(); ++x)
            if (merged.pixel(x, y) != key)
                target.setPixel(x, y, merged.pixel(x, y));
    return target;
}

TEST(DrawSurface, CompositionAndClearingMissNothingAnOperationDrew)
{
    // Composition and clearing visit only where operations drew; random
    // operations in random places must compose exactly like the plain way
    // and clear back to nothing.
    TPIn_Histogram column;
    column.figures.push_back({1002, TPIn_Figure::ColourClass, QStringLiteral("Sand"), {}, 0x00FFFF});
    TPIn_Histogram::AddHGUnit(column.Layers(), 0.2, 1.5, -1, -1, 1002, QString(), true);
    TPIn_Histogram::AddHGUnit(column.NValues(), 0.5, 12, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(column.NValues(), 1.0, 70, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 0.8, 0, 0, 0, 0, QString(), true);
    std::mt19937 random(7);
    // Coordinates run from -20 to most + 19, so the rectangles often reach past the 160 by 120
    // surface.
    auto coordinate = [&](int most) { return static_cast<int>(random() % (most + 40)) - 20; };
    // Each kind of operation alone, so that another's rectangles cannot hide a miss.
    for (int kind = 0; kind < 12; ++kind) {
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(testing::Message() << "operation " << kind << ", round " << round);
            // Every third round runs at 144 dpi, so scaled edges are covered as well.
            auto surface = makeSurface(160, 120, round % 3 == 0 ? 144 : 96);
            surface->mLines.push_back(makeLine(kRed, constantPoints(0, 150, 30)));
            for (int op = 0; op < 3; ++op) {
                int x1 = coordinate(110), y1 = coordinate(80), x2 = coordinate(110), y2 = coordinate(80);
                if (round % 2 == 0) {
                    // Mostly the right way round, as callers give them.
                    if (x2 < x1)
                        std::swap(x1, x2);
                    if (y2 < y1)
                        std::swap(y1, y2);
                }
                const std::int32_t colour = static_cast<std::int32_t>(random() & 0xFFFFFF);
                // code is used as the width code for lines and as the last argument of
                // DrawNValues.
                const int code = static_cast<int>(random() % 12);
                switch (kind) {
                case 0: surface->FillRect(x1, y1, x2, y2, colour); break;
                case 1: surface->DrawVertGrid(x1, y1, x2, y2, 0, 100, 7, colour); break;
                case 2: surface->DrawHorzGrid(x1, y1, x2, y2, -50, 50, 9, colour); break;
                case 3: surface->DrawLine(x1, y1, x2, y2, 0, 0, 60, 0, 150, code, 0); break;
                case 4: surface->DrawFrame(x1, y1, x2, y2, colour, colour ^ 0xFF); break;
                case 5: surface->FillFrame(x1, y1, x2, y2, colour); break;
                case 6: surface->DrawScaleX(x1, y1, x2, y2, 0, 50, 10, colour, 11); break;
                case 7: surface->DrawScaleY(x1, y1, x2, y2, 0, 20, 5, colour, 11); break;
                case 8:
                    surface->DrawTextBox(x1, y1, x2, y2, QStringLiteral("sand and gravel"), 2, colour, 12);
                    break;
                case 9: surface->DrawSoilColumn(x1, y1, x2, y2, column, 0, 0, 200, colour); break;
                case 10: surface->DrawNValues(x1, y1, x2, y2, column, 0, 200, colour, 3, code); break;
                default: surface->DrawWaterLevel(x1, y1, x2, y2, column, 0, 200, 10); break;
                }
            }
            QImage target(170, 130, QImage::Format_RGB32);
            target.fill(Qt::magenta);
            const QImage expected = referenceComposition(*surface, target);
            surface->Compose(target);
            // The composed target must equal the reference pixel for pixel.
            ASSERT_EQ(target, expected);

            surface->ClearBackLayer();
            surface->ClearGridLayer();
            surface->ClearLineLayer();
            surface->ClearLayer4();
            surface->ClearTextLayer();
            // After clearing, no layer may keep any pixel that differs from the background.
            for (Layer l : {Layer::Background, Layer::Grid, Layer::Lines, Layer::Soil, Layer::Text}) {
                const QImage& layer = surface->LayerImage(l);
                ASSERT_EQ(countOther(layer, rgbOf(kBack), layer.rect()), 0) << static_cast<int>(l);
            }
        }
    }
}

// The line as drawn point by point, every piece of it handed to the
// painter, which clips what lies outside the plot.
QImage referenceLine(const TDraw_Graph& surface, const TDraw_Line& line, const EdgeRect& r, int xStart,
                     int xEnd, int depthStart, int depthEnd, int widthCode, int depthOffset)
{
    // Drawn with the surface's own scaling, pen and clip, on an image the size of the lines layer.
    QImage image(surface.LayerImage(Layer::Lines).size(), QImage::Format_RGB32);
    image.fill(rgbOf(kBack));
    QPainter painter(&image);
    const int X1 = surface.Scale(r.left), Y1 = surface.Scale(r.top);
    const int X2 = surface.Scale(r.right), Y2 = surface.Scale(r.bottom);
    const int pen = surface.PenWidth(widthCode);
    painter.setPen(makePen(colourOf(line.Def().mColour), pen));
    painter.setClipRect(boxOf({X1, Y1, X2, Y2}));
    const ValueMap across(xStart, xEnd, X1, X2 - X1);
    const ValueMap down(depthStart, depthEnd, Y1, Y2 - Y1);
    PolylineRun run;
    // A run of fewer than two points draws nothing, just as a lone valid point draws nothing on
    // the surface.
    auto flush = [&] {
        const std::vector<QPoint>& points = run.points();
        if (points.size() >= 2)
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        run.clear();
    };
    for (const TLineData& p : line.mPoints) {
        // An invalid point ends the current run.
        if (p.mValid == 0) {
            flush();
            continue;
        }
        int x = across.pixel(p.mValue);
        // A value on the plot's left edge moves one pixel in, and one on the right edge moves back
        // by the pen width or at least 1, as the surface does.
        if (x == X1)
            x = X1 + 1;
        else if (x == X2)
            x = X2 - std::max(pen, 1);
        // The depth offset is added to the depth before it is mapped to a row.
        run.add({x, down.pixel(static_cast<double>(p.mDepth) + depthOffset)});
    }
    flush();
    return image;
}

TEST(DrawSurface, LinesDrawTheSameWhateverTheyHoldOutsideThePlot)
{
    // The parts of a long line above and below the depth window are left
    // out of the drawing; what shows must be exactly what the whole line
    // gives. Lines that go down, lines that come back up (a pile pulled and
    // driven again), gaps, jumps across the window and thick pens.
    std::mt19937 random(11);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        std::vector<TLineData> points;
        int depth = -300;
        // Depths random-walk from -300 toward 10000. One step in ten pulls up by as much as 399,
        // one jumps down by as much as 2999, and the rest go one deeper. One point in fifty is
        // invalid, and values run from -10 to 109.
        while (depth < 10000) {
            const int kind = static_cast<int>(random() % 10);
            if (kind == 0)
                depth -= static_cast<int>(random() % 400); // pulled up
            else if (kind == 1)
                depth += static_cast<int>(random() % 3000); // a jump
            else
                depth += 1;
            const bool valid = random() % 50 != 0;
            points.push_back(
                {static_cast<std::uint8_t>(valid ? 1 : 0), depth, static_cast<int>(random() % 120) - 10});
        }
        auto surface = makeSurface(220, 400, round % 4 == 3 ? 144 : 96);
        surface->mLines.push_back(makeLine(kRed, points));
        // The width codes cycle through 5, which gives a zero-width pen, 10 and the other codes
        // listed.
        const int widthCode = std::array{5, 1, 2, 3, 10, 6}[round % 6];
        // Windows start anywhere in the first 6000 depths and span from 200 to 3199.
        const int start = static_cast<int>(random() % 6000);
        const int end = start + 200 + static_cast<int>(random() % 3000);
        // Every fifth round shifts the depths by 150.
        const int offset = round % 5 == 0 ? 150 : 0;
        const EdgeRect plot{10, 20, 130, 250};
        surface->DrawLine(plot.left, plot.top, plot.right, plot.bottom, 0, 0, 100, start, end, widthCode,
                          offset);
        const QImage expected =
            referenceLine(*surface, *surface->mLines[0], plot, 0, 100, start, end, widthCode, offset);
        // The lines layer must equal the reference line exactly.
        ASSERT_EQ(surface->LayerImage(Layer::Lines), expected) << "window " << start << ".." << end;
    }
}

TEST(DrawSurface, TextLayerClipHoldsTextOperationsUntilLifted)
{
    auto surface = makeSurface(200, 100);
    // Before any clip is set, the text clip box is the whole surface.
    EXPECT_EQ(surface->TextClipBox(), (EdgeRect{0, 0, 200, 100}));
    surface->ClipTextLayer({20, 10, 120, 60});
    EXPECT_EQ(surface->TextClipBox(), (EdgeRect{20, 10, 120, 60}));
    // The text box covers the whole surface, so any of its ink outside the clip would show.
    surface->DrawTextBox(0, 0, 200, 100, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"), 2, kBlack, 30);
    surface->DrawFrame(5, 5, 190, 90, kBlack, kRed);
    const QImage& text = surface->LayerImage(Layer::Text);
    const QRect inside(20, 10, 100, 50);
    EXPECT_GT(countOther(text, rgbOf(kBack), inside), 100);
    // All ink on the text layer lies inside the clip.
    EXPECT_EQ(countOther(text, rgbOf(kBack), text.rect()), countOther(text, rgbOf(kBack), inside));
    // Other layers are not clipped.
    surface->FillRect(0, 0, 200, 100, kBlue);
    EXPECT_EQ(surface->LayerImage(Layer::Background).pixel(2, 2), rgbOf(kBlue));

    // Clipping to the whole surface lifts the clip, so the frame's edge at column 5 then shows.
    surface->ClipTextLayer({0, 0, 200, 100});
    EXPECT_EQ(surface->TextClipBox(), (EdgeRect{0, 0, 200, 100}));
    surface->DrawFrame(5, 5, 190, 90, kBlack, kBlack);
    EXPECT_EQ(text.pixel(5, 50), rgbOf(kBlack));
}

TEST(DrawSurface, TextWidthIsTheWidthTheTextIsDrawnWith)
{
    auto surface = makeSurface(300, 60);
    const QString text = QStringLiteral("00:01:15.4 ");
    // Measured at size 20. With alignment 1 the text's right end sits at the box's right edge.
    const int width = surface->TextWidth(text, 20);
    // Right-aligned in a box ending at 290, the ink starts about width before it.
    surface->DrawTextBox(0, 0, 290, 60, text, 1, kBlack, 20);
    const QRect ink = inkBounds(surface->LayerImage(Layer::Text), rgbOf(kBack));
    EXPECT_NEAR(ink.left(), 290 - width, 3);
    // The eleven characters measure wider than five zeros, and doubling the size widens the text.
    EXPECT_GT(width, surface->TextWidth(QStringLiteral("0"), 20) * 5);
    EXPECT_GT(surface->TextWidth(text, 40), width);
}

TEST(DrawSurface, GivingALayerItsOwnSizeKeepsWhatItHolds)
{
    auto surface = makeSurface(100, 80);
    surface->FillRect(10, 10, 50, 50, kRed);
    // Setting the size the surface already has keeps what the layer holds, so the red survives
    // both in the layer and in composition.
    surface->SetHeight(80);
    surface->SetWidth(100);
    EXPECT_EQ(surface->LayerImage(Layer::Background).pixel(30, 30), rgbOf(kRed));
    QImage target(100, 80, QImage::Format_RGB32);
    target.fill(Qt::white);
    surface->Compose(target);
    EXPECT_EQ(target.pixel(30, 30), rgbOf(kRed));
    surface->ClearBackLayer();
    EXPECT_EQ(countOther(surface->LayerImage(Layer::Background), rgbOf(kBack), QRect(0, 0, 100, 80)), 0);
    // A real change of width resizes the layer.
    surface->SetWidth(120);
    EXPECT_EQ(surface->LayerImage(Layer::Background).size(), QSize(120, 80));
}

TEST(DrawSurface, APenColourGivenToALineLeavesItsSharedDefinitionAlone)
{
    auto definition = std::make_shared<LineDefinition>();
    definition->SetSource(500, 0, 1, -1, 1);
    definition->SetStyle(2700, -1, nullptr, kRed, 1);
    TDraw_Line a(definition);
    TDraw_Line b(definition);
    a.SetPenColour(kRed);
    // Setting the colour the definition already has keeps the shared definition pointer.
    EXPECT_EQ(a.SharedDef(), b.SharedDef()) << "the same colour keeps the shared definition";
    a.SetPenColour(kBlue);
    // A different colour gives a its own definition, with the new colour and with the item id and
    // caption carried over, while b and the original definition keep red.
    EXPECT_EQ(a.Def().mColour, kBlue);
    EXPECT_EQ(a.ItemId(), 500);
    EXPECT_EQ(a.Def().mCaptionId, 2700);
    EXPECT_EQ(b.Def().mColour, kRed);
    EXPECT_EQ(definition->mColour, kRed);
}

} // namespace
