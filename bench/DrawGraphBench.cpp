// A full redraw of a 1920 x 1080 drawing surface with ten lines of 8,000
// points each (plot areas, grids, lines, frames, axis numbers, composition
// onto the window's image), against a bare QPainter::drawPolyline of the same
// points on one image. Goal: under 16 ms per redraw and within twice the bare
// polylines.
#include "core/graph/DrawGeometry.h"
#include "core/graph/DrawGraph.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "BaselineReporter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace talvero;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLineCount = 10;
constexpr int kPointCount = 8000; // one point per centimetre: 80 m
constexpr int kPlotCount = 2;
constexpr int kPlotTop = 60;
constexpr int kPlotBottom = 1040;
constexpr int kValueRange = 1000;

int plotLeft(int plot)
{
    return 80 + plot * 920;
}

int plotRight(int plot)
{
    return plotLeft(plot) + 860;
}

// A press-in force line as the machine records it: the force climbs through
// each stroke of the chuck and drops to nothing when the chuck grips again,
// with a little noise, growing with depth.
std::shared_ptr<TDraw_Line> makeLine(int index)
{
    auto definition = std::make_shared<LineDefinition>();
    definition->SetSource(500 + index, 0, 1, -1, 1);
    definition->SetStyle(0, -1, nullptr, 0x202020 * (index % 5) + 0x0000C0, 1);
    auto line = std::make_shared<TDraw_Line>(definition);
    line->mPoints.reserve(kPointCount);
    std::uint32_t noise = 12345u + static_cast<std::uint32_t>(index);
    const int stroke = 70 + 5 * index;
    for (int d = 0; d < kPointCount; ++d) {
        noise = noise * 1664525u + 1013904223u;
        const double trend = 150 + 600.0 * d / kPointCount + 80 * std::sin(d / (500.0 + 40 * index));
        const double phase = static_cast<double>(d % stroke) / stroke;
        const double v =
            d % stroke == 0 ? 0 : trend * (0.35 + 0.65 * phase) + static_cast<int>(noise >> 28) - 8;
        line->mPoints.push_back({1, d, static_cast<std::int32_t>(v)});
    }
    return line;
}

class Fixture {
public:
    Fixture()
    {
        mSurface.SetWidth(kWidth);
        mSurface.SetHeight(kHeight);
        mSurface.mFont.setFamily(QStringLiteral("DejaVu Sans"));
        for (int i = 0; i < kLineCount; ++i)
            mSurface.mLines.push_back(makeLine(i));
        mTarget = QImage(kWidth, kHeight, QImage::Format_RGB32);
        mTarget.fill(Qt::white);
    }

    void redraw()
    {
        TDraw_Graph& s = mSurface;
        s.ClearBackLayer();
        s.ClearGridLayer();
        s.ClearLineLayer();
        s.ClearLayer4();
        s.ClearTextLayer();
        for (int plot = 0; plot < kPlotCount; ++plot) {
            const int l = plotLeft(plot), r = plotRight(plot);
            s.FillRect(l, kPlotTop, r, kPlotBottom, 0xFFFFFF);
            s.DrawVertGrid(l, kPlotTop, r, kPlotBottom, 0, kValueRange, 100, 0xC0C0C0);
            s.DrawHorzGrid(l, kPlotTop, r, kPlotBottom, 0, kPointCount, 500, 0xC0C0C0);
            for (int i = plot; i < kLineCount; i += kPlotCount)
                s.DrawLine(l, kPlotTop, r, kPlotBottom, i, 0, kValueRange, 0, kPointCount, 5, 0);
            s.DrawFrame(l, kPlotTop, r, kPlotBottom, 0x000000, 0x808080);
            s.DrawScaleX(l, kPlotTop - 30, r, kPlotTop - 4, 0, kValueRange, 100, 0x000000, 14);
        }
        s.DrawScaleY(0, kPlotTop, plotLeft(0), kPlotBottom, 0, 80, 5, 0x000000, 14);
        s.Compose(mTarget);
    }

    // The device points the surface maps the lines to, before it drops
    // points that share a pixel.
    std::vector<std::vector<QPoint>> devicePoints() const
    {
        std::vector<std::vector<QPoint>> all;
        for (int i = 0; i < kLineCount; ++i) {
            const int plot = i % kPlotCount;
            const int l = plotLeft(plot), r = plotRight(plot);
            std::vector<QPoint> points;
            for (const TLineData& p : mSurface.mLines[i]->mPoints)
                points.emplace_back(
                    pixelOf(mapValue(p.mValue, 0, kValueRange, l, r - l)),
                    pixelOf(mapValue(p.mDepth, 0, kPointCount, kPlotTop, kPlotBottom - kPlotTop)));
            all.push_back(std::move(points));
        }
        return all;
    }

private:
    TDraw_Graph mSurface;
    QImage mTarget;
};

void fullRedraw(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        fixture.redraw();
}

void barePolyline(benchmark::State& state)
{
    const Fixture fixture;
    const std::vector<std::vector<QPoint>> lines = fixture.devicePoints();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        for (const std::vector<QPoint>& points : lines) {
            painter.setPen(QPen(Qt::red, 0));
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
    }
}

BENCHMARK(fullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(barePolyline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    talvero::BaselineReporter reporter("fullRedraw", "barePolyline", [](double redraw, double bare) {
        std::printf("full redraw %.2f ms (goal: under 16), bare polylines %.2f ms, ratio %.2f (goal: at "
                    "most 2)\n",
                    redraw * 1e3, bare * 1e3, redraw / bare);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
