// Soil column, N values, water level and estimate drawing, probed on the
// soil layer.
#include "SurfaceFixture.h"

#include "core/graph/DrawGraph.h"
#include "core/graph/SoilDrawing.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;
using namespace surface_test;
using Layer = TDraw_Graph::Layer;

namespace {

// Opaque white and black as QImage::pixel returns them for the Format_RGB32 layers, so probes
// compare pixels with these directly instead of testing a grey level.
const QRgb kWhite = 0xFFFFFFFF;
const QRgb kInk = 0xFF000000;

// Counts a pixel as ink by its grey level rather than by exact colour, so smoothed pattern edges
// and coloured strokes still count: kInk gives 0 and is dark, kWhite gives 255 and is not.
bool dark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

// Bounds are inclusive, since QRect::bottom() is top() + height() - 1.
int darkPixels(const QImage& image, const QRect& area)
{
    // Clipping the probe to the image lets tests pass areas that run past the layer's edge without
    // reading outside it.
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += dark(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// A column with the catalogue of the installed English pattern list.
TPIn_Histogram listedColumn()
{
    // The pattern tests rely on the figures the installed list defines, so a load failure is
    // reported with the loader's own message; the test goes on after it.
    TPIn_Histogram column;
    QString error;
    EXPECT_TRUE(
        loadFigureListFile(column, pathBeside(resourceFolder(), QStringLiteral("bmplist_en.txt")), &error))
        << error.toStdString();
    // Column kind 0 selects drawing by pattern pictures; the colour-class tests set 12 instead
    // after loading.
    column.blocks[0].columnKind = 0;
    return column;
}

// AddHGUnit takes admixture, quality and base in the reverse order of this helper's parameters; -1
// leaves a layer without that overlay, and the depths are in metres.
void addLayer(TPIn_Histogram& column, double top, double bottom, int baseId, int qualityId = -1,
              int admixtureId = -1)
{
    // The last argument is true for layers and water levels and false for N values.
    TPIn_Histogram::AddHGUnit(column.Layers(), top, bottom, admixtureId, qualityId, baseId, QString(), true);
}

// The N count goes in the slot a layer's bottom uses; the three zeros mean no figures.
void addN(TPIn_Histogram& column, double depth, int n)
{
    TPIn_Histogram::AddHGUnit(column.NValues(), depth, n, 0, 0, 0, QString(), false);
}

// Pictures of our own in a folder of their own.
class PictureFolder {
public:
    // Builds a 40 by 40 tile whose rows 0 to 19 are black and 20 to 39 are white, so a pixel's
    // colour tells which half of a tile covers it.
    PictureFolder()
    {
        // Black over white: a tile's top half is black, its bottom half white.
        QImage halves(40, 40, QImage::Format_RGB32);
        halves.fill(Qt::white);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                halves.setPixel(x, y, kInk);
        EXPECT_TRUE(halves.save(path("Halves.bmp")));
    }
    QString folder() const { return mDir.path(); }
    QString path(const char* name) const { return mDir.filePath(QString::fromLatin1(name)); }

private:
    // QTemporaryDir deletes the folder and its pictures when the PictureFolder goes, so each test
    // sees only what it saved.
    QTemporaryDir mDir;
};

// Tests keep this reference across ClearLayer4 and later draws and read the new pixels through it.
const QImage& soilLayer(const TDraw_Graph& surface)
{
    return surface.LayerImage(Layer::Soil);
}

// A window of 0 to 600 cm drawn over pixels 10 to 610 gives 100 pixels a metre, so a depth d in
// metres sits at y = 10 + 100 d.
TEST(SoilDrawing, ColumnOfThreeLayersWithAnNValueAndAWaterLevel)
{
    // Sand over clay over gravel, 6 m in 600 pixels; N values beside it.
    TPIn_Histogram column = listedColumn();
    addLayer(column, 0.0, 1.5, 7);  // sand
    addLayer(column, 1.5, 3.2, 15); // clay
    addLayer(column, 3.2, 6.0, 2);  // gravel
    addN(column, 2.5, 20);
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 1.0, 0, 0, 0, 0, QString(), true);
    auto surface = makeSurface(260, 640);
    // Each call draws one layer, chosen by its index in the column.
    for (int i = 0; i < 3; ++i)
        surface->DrawSoilColumn(20, 10, 60, 610, column, i, 0, 600, kBack);
    // The N box runs from x 100 to 250, so N 20 lies 20/50 of its 150 pixels in, at x 160, and 2.5
    // m lies at y 260.
    surface->DrawNValues(100, 10, 250, 610, column, 0, 600, kBack, 3, 10);
    surface->DrawWaterLevel(20, 10, 60, 610, column, 0, 600, 10);
    const QImage& soil = soilLayer(*surface);

    // The outline down the left edge and across each layer's bottom.
    for (int y : {12, 150, 300, 500, 605})
        EXPECT_EQ(soil.pixel(20, y), kInk) << y;
    // Layer bottoms at 1.5, 3.2 and 6.0 m give y 160, 330 and 610.
    for (int bottom : {160, 330, 610})
        EXPECT_EQ(soil.pixel(40, bottom), kInk) << bottom;

    // Each layer shows its own pattern: clay runs in lines across the
    // column, sand and gravel do not.
    auto lineRows = [&](int from, int to) {
        // A row counts as a drawn line when at least 33 of the 36 pixels inside the outline are
        // dark.
        int rows = 0;
        for (int y = from; y < to; ++y)
            rows += darkPixels(soil, QRect(22, y, 36, 1)) >= 33 ? 1 : 0;
        return rows;
    };
    EXPECT_GE(lineRows(170, 320), 6) << "clay lines";
    EXPECT_EQ(lineRows(130, 158), 0) << "sand dots";
    EXPECT_EQ(lineRows(340, 600), 0) << "gravel rings";
    // Every layer must show some ink and still leave at least a third of its inside white.
    for (const QRect& inside : {QRect(22, 130, 36, 28), QRect(22, 170, 36, 150), QRect(22, 340, 36, 260)}) {
        EXPECT_GT(darkPixels(soil, inside), 20);
        EXPECT_GT(countColour(soil, kWhite, inside), inside.width() * inside.height() / 3);
    }

    // The N value 20 at 2.5 m: a black circle at 20/50 of the N box.
    EXPECT_EQ(soil.pixel(100 + 60, 10 + 250), kInk);
    // Ten pixels above the circle's centre is outside the circle.
    EXPECT_EQ(soil.pixel(100 + 60, 10 + 240), rgbOf(kBack));

    // The water level at 1 m: its marker above the depth and its label in a
    // white box below the marker.
    EXPECT_GT(darkPixels(soil, QRect(32, 98, 16, 20)), 10) << "marker";
    // The label box starts just under the marker's rows 98 to 117.
    const QRect label(22, 118, 36, 14);
    EXPECT_GT(countColour(soil, kWhite, label), 40);
    EXPECT_GT(darkPixels(soil, label), 10);
}

TEST(SoilDrawing, TilesStartAtTheLayerTopAndStopAtTheWindow)
{
    PictureFolder pictures;
    TPIn_Histogram column;
    column.figures.push_back(
        {1, TPIn_Figure::BaseSoil, QStringLiteral("Halves"), QStringLiteral("Halves.bmp"), 0});
    // The window maps 0 to 300 cm onto pixels 0 to 300, so the layer begins at y 120 and tiles
    // repeat every 40 rows: 120 to 139 black, 140 to 159 white, 160 to 179 black, and y 261 falls
    // 141 rows in, which is 21 into a tile, so white.
    addLayer(column, 1.2, 4.8, 1); // 120 to 480 cm in a window 0 to 300 cm
    addLayer(column, 0.0, 0.5, 1); // ends 10 pixels into its second tile
    auto surface = makeSurface(100, 340);
    surface->SetPictureFolder(pictures.folder());
    surface->DrawSoilColumn(10, 0, 50, 300, column, 0, 0, 300, kBack);
    const QImage& soil = soilLayer(*surface);
    for (int y : {121, 139, 161, 285, 299})
        EXPECT_EQ(soil.pixel(30, y), kInk) << "upper half of a tile at " << y;
    for (int y : {141, 158, 261})
        EXPECT_EQ(soil.pixel(30, y), kWhite) << "lower half of a tile at " << y;
    EXPECT_EQ(soil.pixel(30, 110), rgbOf(kBack)) << "nothing above the layer";
    EXPECT_EQ(soil.pixel(30, 320), rgbOf(kBack)) << "nothing below the window";
    EXPECT_EQ(soil.pixel(10, 200), kInk) << "outline down to the window's bottom";
    EXPECT_EQ(soil.pixel(50, 200), kInk);
    EXPECT_EQ(soil.pixel(30, 120), kInk) << "outline across the layer's top";

    // Clears the soil layer so the next layer is drawn on a blank image.
    surface->ClearLayer4();
    surface->DrawSoilColumn(10, 0, 50, 300, column, 1, 0, 300, kBack);
    // The second layer covers y 0 to 49: its first tile starts black at the top.
    EXPECT_EQ(soil.pixel(30, 10), kInk);
    EXPECT_EQ(soil.pixel(30, 45), kWhite) << "the last tile shows the picture's lower part";
}

TEST(SoilDrawing, LayersWithoutPatternOrOutsideTheWindowDrawNothing)
{
    TPIn_Histogram column = listedColumn();
    addLayer(column, 4.0, 5.0, 7);  // below a window 0 to 300 cm
    addLayer(column, 0.0, 1.0, 77); // no figure has id 77
    addLayer(column, 0.0, 1.0, 7);
    struct Case {
        int layer;
        int x1;
        int x2;
    };
    // Cases in order: a layer below the window, a layer whose base id names no figure, a column of
    // zero width, and a layer index past the three layers.
    for (const Case c : {Case{0, 10, 50}, Case{1, 10, 50}, Case{2, 30, 30}, Case{7, 10, 50}}) {
        SCOPED_TRACE(c.layer);
        auto surface = makeSurface(100, 340);
        surface->DrawSoilColumn(c.x1, 0, c.x2, 300, column, c.layer, 0, 300, kBack);
        const QImage& soil = soilLayer(*surface);
        // A column 0 pixels wide draws its outline alone: no tile.
        EXPECT_EQ(countOther(soil, rgbOf(kBack), soil.rect()),
                  c.x1 == c.x2 ? countColour(soil, kInk, soil.rect()) : 0);
    }
}

TEST(SoilDrawing, ColourClassLayersAreFilledWithTheirColour)
{
    TPIn_Histogram column = listedColumn();
    column.blocks[0].columnKind = 12;
    // With column kind 12, base id 1003 is looked up as a colour class rather than as a pattern.
    addLayer(column, 0.0, 1.0, 1003);
    const int index = column.FindFigure(1003, TPIn_Figure::ColourClass);
    ASSERT_GE(index, 0);
    auto surface = makeSurface(100, 200);
    surface->DrawSoilColumn(10, 0, 50, 150, column, 0, 0, 150, kBack);
    const QRgb colour = rgbOf(column.figures[static_cast<std::size_t>(index)].colour);
    // One metre in a 150-pixel window of 150 cm gives 100 rows; the rectangle excludes the outline
    // at x 10 and 50 and at y 0 and 100, leaving 39 by 99 pixels.
    EXPECT_EQ(countColour(soilLayer(*surface), colour, QRect(11, 1, 39, 99)), 39 * 99);
}

TEST(SoilDrawing, OverlaysComeOnlyWithAQualityOrAnAdmixture)
{
    TPIn_Histogram column = listedColumn();
    addLayer(column, 0.0, 1.0, 7);           // sand
    addLayer(column, 0.0, 1.0, 7, 999, 998); // ids that name no figure
    addLayer(column, 0.0, 1.0, 7, 104);      // loose sand
    addLayer(column, 0.0, 1.0, 7, -1, 201);  // sand with gravel
    std::vector<QImage> drawn;
    // Each layer is drawn alone on a fresh surface.
    for (int i = 0; i < 4; ++i) {
        auto surface = makeSurface(80, 120);
        surface->DrawSoilColumn(0, 0, 64, 100, column, i, 0, 100, kBack);
        // Copies the inside of the outline so that the images compare by pattern only.
        drawn.push_back(soilLayer(*surface).copy(1, 1, 62, 98));
    }
    // Unknown quality and admixture ids must change nothing at all.
    EXPECT_EQ(drawn[1], drawn[0]) << "missing overlays are left out, and so is the overlay base";
    // Columns 0 to 35 of the copy hold only the base pattern, and columns 44 to 61 hold the
    // overlay symbols when there are any.
    const QRect left(0, 0, 36, 98);
    const QRect strip(44, 0, 18, 98);
    for (int i : {2, 3}) {
        EXPECT_EQ(drawn[i].copy(left), drawn[0].copy(left)) << i << ": the pattern stays on the left";
        EXPECT_NE(drawn[i].copy(strip), drawn[0].copy(strip)) << i << ": symbols in the strip";
    }
    // A quality and an admixture must give different symbols.
    EXPECT_NE(drawn[2].copy(strip), drawn[3].copy(strip));
}

TEST(SoilDrawing, MissingPicturesLeaveTheLayerDrawnWithoutThem)
{
    PictureFolder pictures;
    TPIn_Histogram column;
    column.figures.push_back(
        {1, TPIn_Figure::BaseSoil, QStringLiteral("Lost"), QStringLiteral("Lost.bmp"), 0});
    column.figures.push_back(
        {2, TPIn_Figure::BaseSoil, QStringLiteral("Halves"), QStringLiteral("Halves.bmp"), 0});
    column.figures.push_back(
        {5, TPIn_Figure::Quality, QStringLiteral("Q"), QStringLiteral("LostToo.bmp"), 0});
    addLayer(column, 0.0, 1.0, 1);
    addLayer(column, 0.0, 1.0, 2, 5);
    // N 70 is above the box's top value of 50, so this entry takes the arrow path.
    addN(column, 0.5, 70); // its arrow picture is missing too
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 0.5, 0, 0, 0, 0, QString(), true);
    auto surface = makeSurface(100, 140);
    surface->SetPictureFolder(pictures.folder());
    surface->DrawSoilColumn(10, 0, 50, 100, column, 0, 0, 100, kBack);
    const QImage& soil = soilLayer(*surface);
    EXPECT_EQ(soil.pixel(10, 50), kInk) << "outlined";
    // The base picture file is absent, so the inside stays background.
    EXPECT_EQ(soil.pixel(30, 50), rgbOf(kBack)) << "no tiles";

    surface->ClearLayer4();
    surface->DrawSoilColumn(10, 0, 50, 100, column, 1, 0, 100, kBack);
    // One metre over 100 pixels: rows 0 to 19 come from the black half and rows 20 to 39 from the
    // white.
    EXPECT_EQ(soil.pixel(30, 5), kInk) << "the base picture without the lost overlays";
    EXPECT_EQ(soil.pixel(30, 30), kWhite);

    surface->ClearLayer4();
    surface->DrawNValues(10, 0, 90, 100, column, 0, 100, kBack, 3, 10);
    surface->DrawWaterLevel(10, 0, 50, 100, column, 0, 100, 10);
    // Only the white label box can produce this many white pixels on a background surface.
    EXPECT_GT(countColour(soil, kWhite, soil.rect()), 50) << "the label is still written";
}

TEST(SoilDrawing, MarkedLayersGetAnInnerOutlineInTheSelectionColour)
{
    TPIn_Histogram column = listedColumn();
    column.blocks[0].columnKind = 12;
    addLayer(column, 0.0, 1.0, 1000);
    column.Layers()[0].marked = 1;
    // kBack as the selection colour checks that no red is drawn when red is not asked for.
    for (const std::int32_t selection : {kRed, kBack}) {
        auto surface = makeSurface(100, 140);
        surface->DrawSoilColumn(10, 10, 50, 110, column, 0, 0, 100, selection);
        const QImage& soil = soilLayer(*surface);
        // x 10 is the outline, and x 11 is the first pixel inside it, where the inner outline is
        // drawn.
        EXPECT_EQ(soil.pixel(10, 60), kInk);
        if (selection == kRed)
            EXPECT_EQ(soil.pixel(11, 60), rgbOf(kRed));
        else
            EXPECT_EQ(countColour(soil, rgbOf(kRed), soil.rect()), 0);
    }
}

// The box is 100 pixels wide for N 0 to 50, 2 pixels a unit, and 400 cm over 400 rows, so N 10 at
// 1 m lies at (40, 100) and N 30 at 3 m at (80, 300).
TEST(SoilDrawing, NValuesAboveFiftyGetAnArrowAtTheRightEdge)
{
    // N 10, 60 and 30 at 1, 2 and 3 m; the box spans N 0 to 50 over 100 pixels.
    TPIn_Histogram column;
    addN(column, 1.0, 10);
    addN(column, 2.0, 60);
    addN(column, 3.0, 30);
    column.NValues()[2].marked = 1;
    auto surface = makeSurface(160, 360);
    surface->DrawNValues(20, 0, 120, 400, column, 0, 400, kBlue, 3, 10);
    const QImage& soil = soilLayer(*surface);
    EXPECT_EQ(soil.pixel(20 + 20, 100), kInk) << "circle at N 10";
    EXPECT_EQ(soil.pixel(20 + 60, 300), rgbOf(kBlue)) << "marked circle at N 30";
    EXPECT_GT(countColour(soil, kInk, QRect(20 + 60 - 4, 300 - 4, 9, 9)), 4) << "its black rim";
    // The box ends at x 120; nothing to its right may be drawn.
    EXPECT_EQ(countColour(soil, kInk, QRect(20 + 120, 0, 40, 360)), 0) << "clipped at the box";
    // N 60 is past 50, so at 2 m (y 200) an arrow is drawn up to the box's right edge instead of a
    // circle.
    EXPECT_GT(countColour(soil, kInk, QRect(104, 198, 16, 5)), 20) << "arrow ending at the right edge";
    EXPECT_EQ(soil.pixel(90, 150), kInk) << "the line towards 60";
    EXPECT_GT(countColour(soil, kInk, QRect(115, 170, 5, 15)), 0) << "leaves the box at its right edge";
    EXPECT_GT(countColour(soil, kInk, QRect(81, 220, 38, 60)), 20) << "and comes back to 30";

    // A selected arrow takes the selection colour.
    column.NValues()[1].marked = 1;
    surface->ClearLayer4();
    surface->DrawNValues(20, 0, 120, 400, column, 0, 400, kBlue, 3, 10);
    EXPECT_GT(countColour(soil, rgbOf(kBlue), QRect(104, 198, 16, 5)), 20);
}

TEST(SoilDrawing, WaterLevelLabelsShowMetresAndTwoDigitsOfCentimetres)
{
    struct Case {
        int depth;
        const char* separator;
        const char* label;
    };
    // The centimetre depth is split into metres and a two-digit remainder, so 7 gives 0.07 and -5
    // gives -0.05; the given separator is used and one space pads each side.
    const Case cases[] = {
        {305, ".", " 3.05 "}, {1200, ",", " 12,00 "}, {7, ".", " 0.07 "},
        {-5, ".", " -0.05 "}, {-250, ",", " -2,50 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waterLevelLabel(c.depth, QString::fromLatin1(c.separator)), QString::fromLatin1(c.label));
}

TEST(SoilDrawing, WaterLevelLabelMovesAboveTheMarkerNearTheBottom)
{
    TPIn_Histogram column;
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 2.9, 0, 0, 0, 0, QString(), true);
    // Only the first water level entry is drawn; the one at 0.5 m would mark y 50.
    TPIn_Histogram::AddHGUnit(column.WaterLevels(), 0.5, 0, 0, 0, 0, QString(),
                              true); // only the first counts
    auto surface = makeSurface(100, 340);
    surface->DrawWaterLevel(10, 0, 70, 300, column, 0, 300, 10);
    const QImage& soil = soilLayer(*surface);
    const QRect ink = inkBounds(soil, rgbOf(kBack));
    EXPECT_GT(ink.top(), 200) << "nothing at 0.5 m";
    EXPECT_LT(ink.bottom(), 300);
    // At 2.9 m the marker sits 10 rows above the bottom, too close for a label below it, so the
    // white box appears between y 250 and 273.
    EXPECT_GT(countColour(soil, kWhite, QRect(10, 250, 60, 24)), 40) << "label above the marker";
}

TEST(SoilDrawing, EstimatedClassesFollowTheSoilBehaviourIndex)
{
    // Each class boundary, 131, 205, 260, 295 and 360, is paired with the value just below it, so
    // moving any boundary by one fails a case.
    const std::pair<int, int> cases[] = {{1, 0},   {130, 0}, {131, 1}, {204, 1}, {205, 2}, {259, 2},
                                         {260, 3}, {294, 3}, {295, 4}, {359, 4}, {360, 5}, {999, 5}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(estimatedClass(value), expected) << value;
}

TEST(SoilDrawing, EstimateBandTakesTheClassColours)
{
    TPIn_Histogram column = listedColumn();
    // No colour for class 2.
    column.figures.erase(column.figures.begin() + column.FindFigure(1012, TPIn_Figure::PptColourClass));
    auto surface = makeSurface(60, 120);
    surface->mLines.push_back(makeLine(
        kBlack,
        {{1, 10, 130}, {1, 20, 131}, {1, 30, 359}, {1, 40, 360}, {1, 50, 0}, {1, 60, 230}, {1, 70, -5}}));
    // Values 130, 131, 359 and 360 fall in classes 0, 1, 4 and 5; 230 is class 2, which now has no
    // colour, and 0 and -5 are also expected to leave the background.
    surface->DrawNValueGraph(10, 0, 50, 100, column, 0, 0, 100, 1, 0);
    const QImage& soil = soilLayer(*surface);
    auto colourOfClass = [&](int id) {
        return rgbOf(
            column.figures[static_cast<std::size_t>(column.FindFigure(id, TPIn_Figure::PptColourClass))]
                .colour);
    };
    EXPECT_EQ(soil.pixel(30, 10), colourOfClass(1010));
    EXPECT_EQ(soil.pixel(30, 20), colourOfClass(1011));
    EXPECT_EQ(soil.pixel(30, 30), colourOfClass(1014));
    EXPECT_EQ(soil.pixel(30, 40), colourOfClass(1015));
    for (int y : {50, 60, 70})
        EXPECT_EQ(soil.pixel(30, y), rgbOf(kBack)) << y;
    EXPECT_EQ(soil.pixel(5, 10), rgbOf(kBack)) << "inside the box only";
}

// An axis of 0 to 40 over 80 pixels gives 2 pixels a unit, so 10 at 1 m is (20, 100) and 30 at 3 m
// is (60, 300).
TEST(SoilDrawing, EstimatePolylinesPassOverOrBreakAtEmptyEntries)
{
    // Values 10, 0 and 30 at 1, 2 and 3 m on a value axis 0 to 40 over 80 pixels.
    TPIn_Soil block;
    for (const auto& [depth, value] : {std::pair{100, 10}, {200, 0}, {300, 30}}) {
        TPIn_HGUnit entry;
        entry.depth = depth;
        entry.value = value;
        block.second.push_back(entry);
    }
    const QRgb red = rgbOf(kRed);
    auto surface = makeSurface(100, 340);
    surface->DrawArrowMarks(0, 0, 80, 400, block, 0, 40, 0, 400, kRed, 5, 0);
    const QImage& soil = soilLayer(*surface);
    // A line joining the two valid entries crosses y 200 halfway between them, at x 40, which
    // shows the empty entry was skipped.
    EXPECT_EQ(soil.pixel(40, 200), red) << "the empty entry is passed over";

    surface->ClearLayer4();
    // The break variant stops at the empty entry, so nothing may join 1 m to 3 m.
    surface->DrawArrowMarks2(0, 0, 80, 400, block, 0, 40, 0, 400, kRed, 5, 0, {0}, {5});
    EXPECT_EQ(countColour(soil, red, QRect(0, 110, 100, 180)), 0) << "the empty entry breaks the line";
    EXPECT_EQ(soil.pixel(20, 102), red) << "a piece starts with a stroke down";
    // The piece at 3 m starts with a 5-pixel stroke down, rows 300 to 304 at x 60.
    for (int y = 300; y < 305; ++y)
        EXPECT_EQ(soil.pixel(60, y), red) << y;
    EXPECT_EQ(countColour(soil, red, QRect(0, 295, 58, 15)), 0);

    surface->ClearLayer4();
    surface->DrawArrowMarks2(0, 0, 80, 400, block, 0, 40, 0, 400, kRed, 5, 0, {2}, {5});
    EXPECT_EQ(countColour(soil, red, QRect(0, 90, 100, 20)), 0) << "1 m lies outside the range";

    const TScaleUnit tens(QStringLiteral("kN"), 1);
    surface->ClearLayer4();
    // The line's entries, at 1, 2 and 3 m, are scaled by this unit before drawing.
    surface->mLines.push_back(makeLine(kBlack, {{0, 100, 1}, {1, 200, 0}, {1, 300, 3}}, 714, &tens));
    surface->DrawArrowMarks3(0, 0, 80, 400, 0, 0, 40, 0, 400, kRed, 5, 0);
    EXPECT_EQ(soil.pixel(40, 200), red) << "values times the unit factor, valid flags ignored";
    surface->ClearLayer4();
    surface->DrawArrowMarks3(0, 0, 80, 400, 5, 0, 40, 0, 400, kRed, 5, 0);
    EXPECT_EQ(countOther(soil, rgbOf(kBack), soil.rect()), 0);
}

TEST(SoilDrawing, SoilTextsWrapToTheBoxAndReportTheRowBelow)
{
    TPIn_Histogram column = listedColumn();
    addLayer(column, 1.0, 2.0, 7);
    auto surface = makeSurface(200, 300);
    const QStringList texts{QStringLiteral("Fine sand, grey, with shell fragments and some silt"), QString(),
                            QStringLiteral("N/P")};
    // The text box begins at the layer's top, 100 cm in a window of 1 cm a pixel, plus the last
    // argument's 3 pixels, and the call returns the row below the last text line.
    const int bottom = surface->DrawSoilTexts(10, 10, 110, 290, column, texts, 0, 0, 280, 12, kBlack, 3);
    const QImage& soil = soilLayer(*surface);
    const QRect ink = inkBounds(soil, rgbOf(kBack));
    const int top = 10 + 100 + 3;
    EXPECT_GE(ink.top(), top);
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 110);
    EXPECT_LE(ink.bottom(), bottom);
    QFont font = surface->mFont;
    setFontHeight(font, 12);
    const int lineHeight = QFontMetrics(font).height();
    // Each text line takes a whole font line height, so the height used is an exact multiple of
    // it.
    EXPECT_EQ((bottom - top) % lineHeight, 0);
    // The long first text wraps onto several lines, the empty one keeps a line of its own, and N/P
    // takes one.
    EXPECT_GE((bottom - top) / lineHeight, 5) << "the first text wraps; the empty one keeps its line";
}

// Counts the custom events delivered to it, so a test can see whether queued events were
// dispatched.
class EventCounter : public QObject {
public:
    int events = 0;

protected:
    void customEvent(QEvent*) override { ++events; }
};

TEST(SoilDrawing, PrintDrawingRunsNoEventsAndDrawsTheSame)
{
    TPIn_Histogram column = listedColumn();
    // A 30 m layer in a 3000 cm window draws many tiles, which gives a drawing loop that processed
    // events many chances to do so.
    addLayer(column, 0.0, 30.0, 11); // many tiles
    auto screen = makeSurface(80, 1000);
    auto print = makeSurface(80, 1000);
    screen->DrawSoilColumn(10, 0, 30, 1000, column, 0, 0, 3000, kBack);

    EventCounter counter;
    // Queues a user event; drawing that dispatched pending events would deliver it before the
    // check.
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    print->DrawSoilColumnPrint(10, 0, 30, 1000, column, 0, 0, 3000, kBack);
    EXPECT_EQ(counter.events, 0) << "a click waiting in the queue would have run";
    // Delivers the queued event, which shows it was still waiting and that the counter works.
    QCoreApplication::sendPostedEvents(&counter);
    EXPECT_EQ(counter.events, 1);
    EXPECT_EQ(soilLayer(*print), soilLayer(*screen));
}

} // namespace
