// The borehole-log editor's figure: its columns, its depth window with zoom
// and scrolling, and the redraw probed by pixel.
#include "core/graph/BoreholeFigure.h"
#include "SurfaceFixture.h"
#include "core/platform/Folders.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

bool dark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

int darkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += dark(image.pixel(x, y)) ? 1 : 0;
    return n;
}

int otherThanWhite(const QImage& image, const QRect& area)
{
    return surface_test::countOther(image, qRgb(255, 255, 255), area);
}

QRect box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A column with the installed English pattern list.
TPIn_Histogram listedColumn(int columnKind)
{
    TPIn_Histogram column;
    QString error;
    EXPECT_TRUE(
        loadFigureListFile(column, pathBeside(resourceFolder(), QStringLiteral("bmplist_en.txt")), &error))
        << error.toStdString();
    column.blocks[0].columnKind = columnKind;
    return column;
}

void addLayer(TPIn_Histogram& column, double top, double bottom, int baseId,
              const QStringList& description = {})
{
    TPIn_Histogram::AddHGUnit(column.Layers(), top, bottom, 0, 0, baseId, QString(), true);
    column.Layers().back().commentLines = description;
}

void addN(TPIn_Histogram& column, double depth, int n)
{
    TPIn_Histogram::AddHGUnit(column.NValues(), depth, n, 0, 0, 0, QString(), false);
}

// A 600 x 600 figure at 100 % showing 0 to 20 m in English.
class Figure : public ::testing::Test {
protected:
    Figure() : mSurface(surface_test::makeSurface(600, 600)), mTarget(600, 600, QImage::Format_RGB32)
    {
        mStyle.zoom = 100;
        mStyle.fontFactor = 0.95;
        mStyle.languageBase = 10000;
        mStyle.textHeight = 17;
    }

    LogTextRows draw(const TPIn_Histogram& column)
    {
        mTarget.fill(Qt::white);
        mColumns = logFigureColumns(measureLogFigure(*mSurface, mStyle.textHeight), mStyle.zoom, 600);
        return drawLogFigure(*mSurface, column, mWindow, mStyle, mTarget);
    }

    // The row of a depth in the body.
    int row(int depth) const
    {
        return TDraw_Graph::ValueToPixel(depth, mWindow.top, mWindow.bottom, mColumns.body.top,
                                         mColumns.body.bottom - mColumns.body.top);
    }

    std::unique_ptr<TDraw_Graph> mSurface;
    QImage mTarget;
    LogFigureStyle mStyle;
    LogDepthWindow mWindow{0, 2000, 2000};
    LogFigureColumns mColumns;
};

} // namespace

TEST(LogDepthWindow, SpanFollowsTheBodyHeightAndZoomUpToEightyMetres)
{
    struct Case {
        int body, zoom, span;
    };
    const Case cases[] = {
        {840, 100, 2000},  {840, 200, 1000},  {1680, 200, 2000}, {100, 150, 158},
        {3360, 100, 8000}, {5000, 100, 8000}, {0, 100, 0},       {-5, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logDepthSpan(c.body, c.zoom), c.span) << c.body << " px at " << c.zoom << " %";
}

TEST(LogDepthWindow, RefittingKeepsTheTopWithinZeroAndEightyMetres)
{
    struct Case {
        LogDepthWindow before;
        int body, zoom;
        LogDepthWindow after;
        int scrollMaximum;
    };
    const Case cases[] = {
        {{0, 2000, 2000}, 840, 200, {0, 1000, 1000}, 7000},
        {{2500, 3500, 1000}, 840, 200, {2500, 3500, 1000}, 7000},
        // Scrolled to the bottom at 200 % and zoomed out: 80 m stays at the bottom edge.
        {{7000, 8000, 1000}, 840, 100, {6000, 8000, 2000}, 6000},
        // A body taller than 80 m at 100 %: the whole log, never a negative top.
        {{3000, 5000, 2000}, 5000, 100, {0, 8000, 8000}, 0},
        {{-300, 1700, 2000}, 840, 100, {0, 2000, 2000}, 6000},
    };
    for (const Case& c : cases) {
        const LogDepthWindow after = fitLogDepthWindow(c.before, c.body, c.zoom);
        EXPECT_EQ(after, c.after) << c.before.top << " at " << c.zoom << " %, " << c.body << " px";
        EXPECT_EQ(logScrollMaximum(after), c.scrollMaximum);
    }
}

TEST(LogDepthWindow, ScrollWheelAndZoomStayWithinTheirLimits)
{
    const LogDepthWindow window{0, 1000, 1000};
    EXPECT_EQ(scrollLogDepthWindow(window, 2500), (LogDepthWindow{2500, 3500, 1000}));
    EXPECT_EQ(scrollLogDepthWindow(window, 9000), (LogDepthWindow{7000, 8000, 1000}));
    EXPECT_EQ(scrollLogDepthWindow(window, -100), (LogDepthWindow{0, 1000, 1000}));

    struct Wheel {
        int position, maximum;
        bool down;
        int moved;
    };
    const Wheel wheels[] = {
        {0, 7000, true, 100},    {6950, 7000, true, 7000}, {7000, 7000, true, 7000},
        {250, 7000, false, 150}, {50, 7000, false, 0},     {0, 7000, false, 0},
    };
    for (const Wheel& w : wheels)
        EXPECT_EQ(logWheelPosition(w.position, w.maximum, w.down), w.moved)
            << w.position << (w.down ? " down" : " up");

    EXPECT_EQ(clampLogZoom(99), 100);
    EXPECT_EQ(clampLogZoom(150), 150);
    EXPECT_EQ(clampLogZoom(201), 200);
    const std::pair<const char*, int> typed[] = {
        {"150", 150}, {"abc", 100}, {"", 100}, {"999", 200}, {"50", 100}};
    for (const auto& [text, zoom] : typed)
        EXPECT_EQ(logZoomFromText(QString::fromLatin1(text)), zoom) << text;
}

TEST(LogFigureColumns, NineRectanglesFromTheMeasuredTextsAndTheZoom)
{
    const LogFigureMeasures m{20, 30, 40, 17};
    struct Case {
        int zoom;
        int hb, x1, x2, x3, x4, x5, x6;
    };
    // The depth scale is 25 wide and the SPT-N graph 105 at every zoom.
    const Case cases[] = {
        {100, 34, 79, 133, 213, 248, 293, 398},
        {133, 45, 96, 167, 273, 308, 353, 458},
        {150, 51, 106, 187, 307, 342, 387, 492},
        {200, 68, 133, 241, 401, 436, 481, 586},
    };
    for (const Case& c : cases) {
        const LogFigureColumns r = logFigureColumns(m, c.zoom, 600);
        EXPECT_EQ(r.depthScale, (EdgeRect{0, c.hb, 25, 599})) << c.zoom;
        EXPECT_EQ(r.soil, (EdgeRect{25, c.hb, c.x1, 599})) << c.zoom;
        EXPECT_EQ(r.soilGroup, (EdgeRect{c.x1, c.hb, c.x2, 599})) << c.zoom;
        EXPECT_EQ(r.description, (EdgeRect{c.x2, c.hb, c.x3, 599})) << c.zoom;
        EXPECT_EQ(r.nTexts, (EdgeRect{c.x3, c.hb, c.x4, 599})) << c.zoom;
        EXPECT_EQ(r.waterLevel, (EdgeRect{c.x4, c.hb, c.x5, 599})) << c.zoom;
        EXPECT_EQ(r.nGraph, (EdgeRect{c.x5, c.hb, c.x6, 599})) << c.zoom;
        EXPECT_EQ(r.header, (EdgeRect{0, 0, c.x6, c.hb})) << c.zoom;
        EXPECT_EQ(r.body, (EdgeRect{0, c.hb, c.x6, 599})) << c.zoom;
    }
}

TEST_F(Figure, LayersShowTheirColourClassOrPattern)
{
    TPIn_Histogram coloured = listedColumn(12);
    addLayer(coloured, 0, 5, 1000);
    draw(coloured);
    const int clay = coloured.FindFigure(1000, TPIn_Figure::ColourClass);
    ASSERT_GE(clay, 0);
    const QRgb colour = colourOf(coloured.figures[static_cast<std::size_t>(clay)].colour).rgb();
    const EdgeRect& soil = mColumns.soil;
    EXPECT_EQ(mTarget.pixel((soil.left + soil.right) / 2, row(250)), colour);
    // Below the layer the column stays white.
    EXPECT_EQ(otherThanWhite(mTarget, box(soil.left + 2, row(600), soil.right - 2, row(1500))), 0);

    TPIn_Histogram patterned = listedColumn(0);
    addLayer(patterned, 0, 5, 15); // clay: the pattern of black stripes on white
    draw(patterned);
    const QRect inside = box(soil.left + 3, row(50), soil.right - 3, row(450));
    EXPECT_GT(darkPixels(mTarget, inside), 0);
    EXPECT_GT(surface_test::countColour(mTarget, qRgb(255, 255, 255), inside), 0);
    // The titles stand in the header.
    EXPECT_GT(darkPixels(mTarget, box(soil.left + 2, 2, soil.right - 2, mColumns.header.bottom - 2)), 0);
}

TEST_F(Figure, TextsLongerThanTheirLayerPushTheNextDownWithSlopedLeaders)
{
    TPIn_Histogram column = listedColumn(12);
    addLayer(column, 0, 0.3, 1000,
             {QStringLiteral("A description long enough to need several lines in its narrow column")});
    addLayer(column, 0.3, 5, 1001);
    const LogTextRows rows = draw(column);
    ASSERT_EQ(rows.top.size(), 2u);
    ASSERT_EQ(rows.bottom.size(), 2u);
    EXPECT_EQ(rows.top[0], row(0));
    const int y = row(30);
    // The first texts end below the second layer's top, where its texts begin.
    ASSERT_GT(rows.bottom[0], y + 20);
    EXPECT_EQ(rows.top[1], rows.bottom[0]);

    // From the layer's top at the column's edge down to the knee left of the
    // soil-group text: just right of the edge, half way down, it is drawn.
    const int edge = mColumns.soilGroup.left;
    const int halfWay = (y + rows.top[1]) / 2;
    EXPECT_GT(darkPixels(mTarget, box(edge + 1, halfWay - 1, edge + 2, halfWay + 1)), 0);
    // Then along the texts' top across the description.
    const EdgeRect& d = mColumns.description;
    EXPECT_TRUE(dark(mTarget.pixel((d.left + d.right) / 2, rows.top[1])));
    // Where no layer or text begins, the strip stays white.
    const int quiet = rows.top[1] + 30;
    ASSERT_LT(quiet, row(490));
    EXPECT_EQ(darkPixels(mTarget, box(edge + 1, quiet, edge + 2, quiet + 5)), 0);
}

TEST_F(Figure, NValuesAsTextsAndAsAGraph)
{
    TPIn_Histogram column = listedColumn(0);
    addN(column, 5, 10);
    addN(column, 15, 40);
    column.NValues().front().marked = 1;
    draw(column);
    const EdgeRect& g = mColumns.nGraph;
    const int width = g.right - g.left;
    const QPoint first(g.left + TDraw_Graph::ValueToPixel(10, 0, 50, 0, width), row(500));
    const QPoint second(g.left + TDraw_Graph::ValueToPixel(40, 0, 50, 0, width), row(1500));
    EXPECT_TRUE(dark(mTarget.pixel(second)));
    // The joining line half way.
    const QPoint middle = (first + second) / 2;
    EXPECT_GT(darkPixels(mTarget, QRect(middle - QPoint(1, 1), QSize(3, 3))), 0);
    // The marked value's circle and text in the selection colour, the other's text in black.
    const QRgb selection = colourOf(kLogSelectionColour).rgb();
    EXPECT_EQ(mTarget.pixel(first), selection);
    const EdgeRect& t = mColumns.nTexts;
    EXPECT_GT(surface_test::countColour(mTarget, selection,
                                        box(t.left + 1, row(500) - 10, t.right - 8, row(500) + 10)),
              0);
    EXPECT_GT(darkPixels(mTarget, box(t.left + 1, row(1500) - 10, t.right - 8, row(1500) + 10)), 0);
}

TEST_F(Figure, NValueTextsAtTheWindowsEdgesStayInsideTheirColumn)
{
    TPIn_Histogram column = listedColumn(0);
    addN(column, 0, 12);
    addN(column, 20, 34);   // exactly at the bottom: drawn
    addN(column, 20.01, 5); // below the window: not drawn
    draw(column);
    const EdgeRect& t = mColumns.nTexts;
    const int n = mStyle.textHeight;
    // Nothing reaches into the header above the column.
    EXPECT_EQ(otherThanWhite(mTarget, box(t.left + 2, 2, t.right - 2, mColumns.header.bottom - 2)), 0);
    EXPECT_GT(darkPixels(mTarget, box(t.left + 1, t.top + 1, t.right - 9, t.top + n)), 0);
    EXPECT_GT(darkPixels(mTarget, box(t.left + 1, t.bottom - n, t.right - 9, t.bottom - 1)), 0);

    TPIn_Histogram below = listedColumn(0);
    addN(below, 20.01, 5);
    draw(below);
    EXPECT_EQ(darkPixels(mTarget, box(t.left + 1, t.bottom - n, t.right - 9, t.bottom - 1)), 0);
}

TEST_F(Figure, ARedrawOverTheLastFigureLeavesNothingOfIt)
{
    // The editor draws every change onto the image that shows the last one:
    // a cleared column must look as if drawn on a fresh image.
    TPIn_Histogram full = listedColumn(0);
    addLayer(full, 0, 5, 15, {QStringLiteral("soft clay")});
    addN(full, 3, 25);
    TPIn_Histogram::AddHGUnit(full.WaterLevels(), 2, 0, 0, 0, 0, QString(), false);
    draw(full);

    const TPIn_Histogram empty = listedColumn(0);
    drawLogFigure(*mSurface, empty, mWindow, mStyle, mTarget);
    const QImage redrawn = mTarget;
    draw(empty);
    int differing = 0;
    for (int y = 0; y < mTarget.height(); ++y)
        for (int x = 0; x < mTarget.width(); ++x)
            differing += redrawn.pixel(x, y) != mTarget.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(Figure, TheWaterLevelIsMarkedInItsColumnOnlyWhenThereIsOne)
{
    TPIn_Histogram column = listedColumn(0);
    const EdgeRect& w = mColumns.waterLevel;
    draw(column);
    const QRect inside = box(w.left + 2, mColumns.body.top + 2, w.right - 2, mColumns.body.bottom - 2);
    EXPECT_EQ(otherThanWhite(mTarget, inside), 0);

    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 3.5, 0, 0, 0, 0, QString(), false);
    draw(column);
    EXPECT_GT(darkPixels(mTarget, box(w.left + 2, row(350) - 25, w.right - 2, row(350) + 25)), 0);
    EXPECT_EQ(otherThanWhite(mTarget, box(w.left + 2, row(800), w.right - 2, mColumns.body.bottom - 2)), 0);
}
