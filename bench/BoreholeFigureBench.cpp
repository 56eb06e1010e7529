// One full redraw of the borehole-log editor's figure at 1920 x 1080 (30
// layers with their patterns and texts, SPT-N values as texts and graph, a
// water level, scales, titles, frames, composition onto the window's image),
// against a bare QPainter drawing of the same pattern tiles and texts on one
// image. Goal: under 16 ms per redraw.
#include "core/graph/BoreholeFigure.h"
#include "core/graph/SoilDrawing.h"
#include "core/platform/Folders.h"
#include "core/soil/FigureList.h"
#include "core/soil/PInHistogram.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "BaselineReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace talvero;

namespace {

// The figure surface, its target image and the baseline's image all share this size, so both
// benchmarks draw the same area.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLayerCount = 30;
constexpr int kZoom = 100;
// Passed to the figure measurement and used as the baseline's N-value row height; the row is
// centred on the depth pixel, from y - 8 (17 / 2 in integer division) to y + 9.
constexpr int kTextHeight = 17;
constexpr double kFontFactor = 0.95;
constexpr int kLayerTexts = 12; // trunc(0.95 x 12 x 1)

// Base soils of the English pattern list, used in turn.
constexpr int kBaseIds[] = {15, 5, 9, 12, 1, 20, 2, 6, 7, 16};

// Both benchmarks build this fixture, so the baseline draws the same layers, columns and depth
// window that the figure redraw uses.
class Fixture {
public:
    Fixture()
    {
        // A failed load only prints its error to stderr; construction carries on.
        QString error;
        if (!LoadFigureList(mColumn, QStringLiteral("bmplist_en.txt"), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        mColumn.blocks[0].columnKind = 0;
        // 30 layers of 80 cm down to 24 m, each named and described.
        for (int i = 0; i < kLayerCount; ++i) {
            // Layer i spans i x 0.8 to (i + 1) x 0.8, so i = 29 gives 23.2 .. 24.0. Its base id
            // cycles through kBaseIds, so i = 12 takes kBaseIds[2] = 9. The baseline reads each
            // layer's depth and value as its top and bottom.
            TPIn_Histogram::AddHGUnit(mColumn.Layers(), i * 0.8, (i + 1) * 0.8, 0, 0, kBaseIds[i % 10],
                                      QStringLiteral("Layer %1").arg(i + 1), true);
            mColumn.Layers().back().commentLines =
                QStringList{QStringLiteral("Medium dense, grey, with shells and some gravel")};
        }
        // N values sit at m + 0.15 (1.15 .. 24.15) with value (m x 7) mod 60. For example, m = 8
        // gives 56 and m = 9 gives 63 mod 60 = 3.
        for (int m = 1; m <= 24; ++m)
            TPIn_Histogram::AddHGUnit(mColumn.NValues(), m + 0.15, (m * 7) % 60, 0, 0, 0, QString(), false);
        TPIn_Histogram::AddHGUnit(mColumn.WaterLevels(), 2.35, 0, 0, 0, 0, QString(), false);

        mSurface.SetWidth(kWidth);
        mSurface.SetHeight(kHeight);
        mSurface.mFont.setFamily(QStringLiteral("DejaVu Sans"));
        mStyle.zoom = kZoom;
        mStyle.fontFactor = kFontFactor;
        mStyle.languageBase = 10000;
        mStyle.textHeight = kTextHeight;
        // The columns are laid out before the depth window because the window is fitted to the
        // body height they give.
        mColumns = logFigureColumns(measureLogFigure(mSurface, kTextHeight), kZoom, kHeight);
        mWindow = fitLogDepthWindow(mWindow, mColumns.body.bottom - mColumns.body.top, kZoom);
        // The target is cleared once here; every redraw reuses it.
        mTarget = QImage(kWidth, kHeight, QImage::Format_RGB32);
        mTarget.fill(Qt::white);
    }

    // DoNotOptimize keeps the drawing's result alive, so the call is not dropped from the timed
    // loop.
    void redraw() { benchmark::DoNotOptimize(drawLogFigure(mSurface, mColumn, mWindow, mStyle, mTarget)); }

    const TPIn_Histogram& column() const { return mColumn; }
    const LogFigureColumns& columns() const { return mColumns; }
    const LogDepthWindow& window() const { return mWindow; }

private:
    TPIn_Histogram mColumn;
    TDraw_Graph mSurface;
    LogFigureStyle mStyle;
    LogFigureColumns mColumns;
    LogDepthWindow mWindow;
    QImage mTarget;
};

void fullRedraw(benchmark::State& state)
{
    // The fixture is built outside the loop, so loading, layout and fitting are not timed.
    Fixture fixture;
    for (auto _ : state)
        fixture.redraw();
}

// The same pattern tiles (square, as wide as the column) and texts drawn
// straight onto one image.
void bareTilesAndTexts(benchmark::State& state)
{
    const Fixture fixture;
    const TPIn_Histogram& column = fixture.column();
    const LogFigureColumns& c = fixture.columns();
    const LogDepthWindow& w = fixture.window();
    const int side = c.soil.right - c.soil.left;
    const int bodyHeight = c.body.bottom - c.body.top;
    std::vector<QImage> tiles;
    // Each layer's tile is found by its base soil id, loaded from the picture folder and scaled to
    // side x side before the loop, so only drawing is timed.
    for (const TPIn_HGUnit& layer : column.Layers()) {
        const int i = column.FindFigure(layer.baseId, TPIn_Figure::BaseSoil);
        const QImage picture(
            pathBeside(pictureFolder(), column.figures[static_cast<std::size_t>(i)].bitmapFile));
        tiles.push_back(picture.scaled(side, side));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kLayerTexts);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // The image is cleared in each iteration because the figure redraw also produces a whole
        // new image.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        for (std::size_t i = 0; i < column.Layers().size(); ++i) {
            const TPIn_HGUnit& layer = column.Layers()[i];
            // Depths are mapped through the same window and body height as the figure, offset by
            // the body's top.
            const int top =
                c.body.top + TDraw_Graph::ValueToPixel(layer.depth, w.top, w.bottom, 0, bodyHeight);
            const int bottom =
                c.body.top + TDraw_Graph::ValueToPixel(layer.value, w.top, w.bottom, 0, bodyHeight);
            // The image-to-pixmap conversion happens inside the timed loop, once per layer per
            // iteration.
            painter.drawTiledPixmap(QRect(c.soil.left, top, side, bottom - top),
                                    QPixmap::fromImage(tiles[i]));
            // The text rectangles run from the layer's top to the body's bottom, so wrapped text
            // is not clipped at the layer's bottom.
            painter.drawText(
                QRect(c.soilGroup.left, top, c.soilGroup.right - c.soilGroup.left, c.body.bottom - top),
                Qt::TextWordWrap, layer.descriptionLines.join(QLatin1Char('\n')));
            painter.drawText(
                QRect(c.description.left, top, c.description.right - c.description.left, c.body.bottom - top),
                Qt::TextWordWrap, layer.commentLines.join(QLatin1Char('\n')));
        }
        for (const TPIn_HGUnit& n : column.NValues()) {
            const int y = c.body.top + TDraw_Graph::ValueToPixel(n.depth, w.top, w.bottom, 0, bodyHeight);
            // The text is right-aligned 8 px short of the N-text column's right edge.
            painter.drawText(
                QRect(c.nTexts.left, y - kTextHeight / 2, c.nTexts.right - 8 - c.nTexts.left, kTextHeight),
                Qt::AlignRight, QString::number(n.value));
        }
    }
}

BENCHMARK(fullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(bareTilesAndTexts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set before QGuiApplication is created, so the benchmark runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The names must match the registered benchmark names; the summary gets seconds and prints
    // milliseconds.
    talvero::BaselineReporter reporter("fullRedraw", "bareTilesAndTexts", [](double redraw, double bare) {
        std::printf("full figure redraw %.2f ms (goal: under 16), bare tiles and texts %.2f ms, ratio %.2f\n",
                    redraw * 1e3, bare * 1e3, redraw / bare);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
