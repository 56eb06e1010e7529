// The per-metre label columns of the item graph, and the line buttons and
// layer moves of the legend.
#include "SurfaceFixture.h"

#include "core/data/PInData.h"
#include "core/graph/DepthLabelDrawing.h"
#include "core/graph/GraphLegend.h"
#include "core/settings/NVOXSetup.h"

#include <gtest/gtest.h>

using namespace talvero;
using namespace surface_test;
using Layer = TDraw_Graph::Layer;

namespace {

TGraphString label(int value, const char* text)
{
    return {0, value, QString::fromLatin1(text), 0};
}

// Rows of the text layer holding the colour within the columns.
std::vector<int> rowsWith(const QImage& image, QRgb colour, int left, int right)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x <= right; ++x) {
            if (image.pixel(x, y) == colour) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// Plot 10..310 across, 0..400 down, for 0 .. 8 m: a metre is 50 rows.
const DepthLabelPlacement kPlacement{{10, 0, 310, 400}, 0, 0, 800, 800, 1.0};

TEST(DepthLabels, TextSizeIsFiveEighthsOfAMetreScaledForTheLanguage)
{
    EXPECT_EQ(depthLabelTextSize(kPlacement), 31); // 50 / 2 x 1.25 = 31.25
    DepthLabelPlacement at = kPlacement;
    at.fontScale = 0.7;
    EXPECT_EQ(depthLabelTextSize(at), 21);
    at.depthSpan = 2000; // a metre is 20 rows
    at.fontScale = 0.95;
    // trunc(12.5) x 0.95 = 11 would not be read at a glance.
    EXPECT_EQ(depthLabelTextSize(at), kDepthLabelMinTextSize);
}

// A 20 m window on a plot of 460 rows, as at 1366 x 768: a metre is 23 rows.
TEST(DepthLabels, CrowdedLabelsStayWholeOnTheirBackgroundInsideTheirFrames)
{
    const std::int32_t grid = 0x808080;
    const std::int32_t white = 0xFFFFFF;
    DepthLabelPlacement at{{10, 10, 310, 470}, 0, 0, 2000, 2000, 1.0};
    at.textBackground = white;
    auto surface = makeSurface(320, 480);
    surface->FillRect(10, 10, 310, 470, white);
    surface->DrawHorzGrid(10, 10, 310, 470, 0, 2000, 50, grid);
    std::vector<TGraphString> times;
    std::vector<TGraphString> waters;
    for (int i = 0; i < 20; ++i) {
        const int v = 180 + (i * 37) % 300;
        times.push_back(
            label(v, qPrintable(QStringLiteral("00:00:%1.0").arg(v / 10, 2, 10, QLatin1Char('0')))));
        waters.push_back(label(30 + (i * 7) % 60, qPrintable(QStringLiteral("%1 L").arg(30 + (i * 7) % 60))));
    }
    drawDepthLabels(*surface, times, DepthLabelKind::ElapsedTime, at);
    const QImage timeLayer = surface->LayerImage(Layer::Text);
    DepthLabelPlacement left = at;
    left.rightInset = depthLabelColumnWidth(*surface, times, at);
    drawDepthLabels(*surface, waters, DepthLabelKind::WaterVolume, left);
    QImage shown(320, 480, QImage::Format_RGB32);
    surface->Compose(shown);

    const QImage& text = surface->LayerImage(Layer::Text);

    // The water column stands wholly left of the time column.
    const QRect timeInk = inkBounds(timeLayer, rgbOf(kBack));
    QImage waterOnly = text;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = timeInk.left(); x < text.width(); ++x)
            waterOnly.setPixel(x, y, rgbOf(kBack));
    }
    EXPECT_GT(countColour(waterOnly, rgbOf(kBlack), waterOnly.rect()), 100) << "water labels are drawn";
    EXPECT_EQ(countColour(text, rgbOf(kBlack), QRect(timeInk.left(), 0, 320 - timeInk.left(), 480)),
              countColour(timeLayer, rgbOf(kBlack), timeLayer.rect()))
        << "no water text in the time column";

    // Every label lies inside the plot, the first and the last whole.
    const QRect ink = inkBounds(text, rgbOf(kBack));
    EXPECT_GT(ink.top(), 10);
    EXPECT_LT(ink.bottom(), 470);
    EXPECT_LT(ink.right(), 310);

    // No grid line runs through a text: in each grid row, no run of grid
    // pixels (a lone one is the edge of a glyph) between the first and the
    // last pixel of text of a column.
    const QRect waterInk = inkBounds(waterOnly, rgbOf(kBack));
    for (const auto& [from, to] : {std::pair{waterInk.left(), timeInk.left() - 1}, {timeInk.left(), 309}}) {
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            int first = -1;
            int last = -1;
            for (int x = from; x <= to; ++x) {
                if (shown.pixel(x, y) == rgbOf(kBlack)) {
                    last = x;
                    first = first < 0 ? x : first;
                }
            }
            if (shown.pixel(12, y) != rgbOf(grid))
                continue;
            for (int x = first; first >= 0 && x < last; ++x) {
                ASSERT_FALSE(shown.pixel(x, y) == rgbOf(grid) && shown.pixel(x + 1, y) == rgbOf(grid))
                    << "row " << y << " column " << x;
            }
        }
    }

    // The frames go round whole texts: beside a frame's sides no text, inside
    // it text. A frame is found by its top edge, a run of its colour.
    for (const std::int32_t frame : {kRed, kBlue}) {
        const QRgb colour = rgbOf(frame);
        int framed = 0;
        for (int y = 0; y + 1 < text.height(); ++y) {
            for (int x = 0; x < text.width(); ++x) {
                int end = x;
                while (end < text.width() && text.pixel(end, y) == colour)
                    ++end;
                const bool topEdge = end - x >= 10 && text.pixel(x, y + 1) == colour
                                     && (y == 0 || text.pixel(x, y - 1) != colour);
                if (topEdge) {
                    int bottom = y + 1;
                    while (bottom < text.height() && text.pixel(x, bottom) == colour)
                        ++bottom;
                    const int height = bottom - y;
                    ++framed;
                    EXPECT_EQ(countColour(text, rgbOf(kBlack), QRect(x - 3, y, 3, height)), 0) << "row " << y;
                    EXPECT_EQ(countColour(text, rgbOf(kBlack), QRect(end, y, 3, height)), 0) << "row " << y;
                    EXPECT_GT(countColour(text, rgbOf(kBlack), QRect(x + 1, y + 1, end - x - 2, height - 2)),
                              5)
                        << "row " << y;
                }
                x = std::max(x, end);
            }
        }
        EXPECT_GE(framed, 2) << "both columns frame their extremes";
    }
}

TEST(DepthLabels, SmallestIsFramedBlueAndLargestRed)
{
    auto surface = makeSurface(320, 420);
    const std::vector<TGraphString> labels = {label(300, "00:00:30.0"), label(900, "00:01:30.0"),
                                              label(300, "00:00:30.0"), label(500, "00:00:50.0")};
    drawDepthLabels(*surface, labels, DepthLabelKind::ElapsedTime, kPlacement);
    const QImage& text = surface->LayerImage(Layer::Text);
    // Label i stands in the upper half of metre i, rows 50 i .. 50 i + 25.
    auto framedRows = [&](std::int32_t colour) {
        std::vector<int> metres;
        // A frame reaches a few rows above and below its half metre.
        for (int y : rowsWith(text, rgbOf(colour), 10, 310)) {
            if (metres.empty() || metres.back() != (y + 10) / 50)
                metres.push_back((y + 10) / 50);
        }
        return metres;
    };
    EXPECT_EQ(framedRows(kBlue), (std::vector{0, 2}));
    EXPECT_EQ(framedRows(kRed), (std::vector{1}));
    // Text in black, right-aligned at the plot's right edge.
    const QRect ink = inkBounds(text, rgbOf(kBack));
    EXPECT_LE(ink.right(), 310);
    EXPECT_GT(ink.right(), 280);
    EXPECT_GT(countColour(text, rgbOf(kBlack), QRect(10, 150, 300, 30)), 20) << "the fourth label";
    EXPECT_EQ(countOther(text, rgbOf(kBack), QRect(0, 0, 320, 420))
                  - countOther(text, rgbOf(kBack), QRect(0, 0, 320, 190)),
              0)
        << "nothing past the fourth label's half metre";
}

TEST(DepthLabels, EqualValuesAreNotFramedAndWaterSitsMidMetre)
{
    auto surface = makeSurface(320, 420);
    const std::vector<TGraphString> labels = {label(12, "12 L"), label(12, "12 L")};
    drawDepthLabels(*surface, labels, DepthLabelKind::WaterVolume, kPlacement);
    const QImage& text = surface->LayerImage(Layer::Text);
    EXPECT_EQ(countColour(text, rgbOf(kBlue), text.rect()) + countColour(text, rgbOf(kRed), text.rect()), 0);
    // Water label i lies in metre i's lower half (from 25 + 2 rows).
    const QRect ink = inkBounds(text, rgbOf(kBack));
    EXPECT_GE(ink.top(), 25);
    EXPECT_LE(ink.bottom(), 110);
}

TEST(DepthLabels, LabelsStartAtTheProjectStartDepth)
{
    // A start depth of 250 puts label 0 at the metre from 2 m.
    auto surface = makeSurface(320, 420);
    DepthLabelPlacement at = kPlacement;
    at.startDepth = 250;
    drawDepthLabels(*surface, {label(10, "00:00:01.0")}, DepthLabelKind::ElapsedTime, at);
    const QRect ink = inkBounds(surface->LayerImage(Layer::Text), rgbOf(kBack));
    EXPECT_GE(ink.top(), 95);
    EXPECT_LE(ink.bottom(), 130);
}

TEST(GraphLegend, EntriesFollowTheSelectionUpToTwelve)
{
    TNVOXSetup setup;
    setup.SetDefault(0);
    setup.SelI = {500, 502};
    setup.ChkI = {502};
    const std::vector<LegendEntry> item = legendEntries(setup, 0);
    ASSERT_EQ(item.size(), 2u);
    EXPECT_EQ(item[0], (LegendEntry{500, false, TNVOXSetup::ItemCaptionId(500),
                                    TNVOXSetup::FindLineColour(setup.LinesI, 500)}));
    EXPECT_TRUE(item[1].shown);

    setup.SelC = {};
    for (int id = 600; id < 615; ++id)
        setup.SelC.append(id);
    setup.SelC.append(999); // no line has it
    const std::vector<LegendEntry> comparison = legendEntries(setup, 1);
    EXPECT_EQ(comparison.size(), 12u);
    EXPECT_EQ(comparison[11].itemId, 611);
    setup.SelC = {999};
    EXPECT_EQ(legendEntries(setup, 1).front().colour, 0);
}

TEST(GraphLegend, LayerMovesStopAtTheEnds)
{
    struct Case {
        int index;
        int direction;
        bool moved;
        QList<int> ids;
        int newIndex;
    };
    const Case cases[] = {
        {1, -1, true, {502, 500, 504}, 0},  {0, -1, false, {500, 502, 504}, 0},
        {1, 1, true, {500, 504, 502}, 2},   {2, 1, false, {500, 502, 504}, 2},
        {5, -1, false, {500, 502, 504}, 5}, {-1, 1, false, {500, 502, 504}, -1},
    };
    for (const Case& c : cases) {
        QList<int> ids = {500, 502, 504};
        int index = c.index;
        EXPECT_EQ(moveSelectedId(ids, index, c.direction), c.moved) << c.index << " " << c.direction;
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(index, c.newIndex);
    }
}

} // namespace
