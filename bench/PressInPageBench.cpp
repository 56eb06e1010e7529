// One press-in report page of a 40 m pile (its first 20 m: data lines rebuilt
// from the record, depth labels, borehole log, pile bar, header and logo)
// drawn as a 600 dpi printer draws it, beside the same page at the screen's
// 96 dpi. Both draw on an image of their size, cleared before each page
// outside the measured time.
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/print/PressInPage.h"

#include "../tests/support/ReportSnapshot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "BaselineReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace talvero;

namespace {

constexpr int kPileDepth = 4000;

void drawPage(benchmark::State& state, int dotsPerInch)
{
    const std::unique_ptr<TStockData> shot = report_snapshot::makeSnapshot(kPileDepth);
    ReportCells cells = pressInPageCells();
    fitCellsToMargins(cells, {7, 7, 7, 10}, {}, kCentreNone);
    QImage logo(pathBeside(resourceFolder(), QStringLiteral("bmp/RLOGO1.png")));
    TDraw_Graph surface;
    surface.SetResolution(dotsPerInch);
    surface.SetBackColor(0xFFFFFF);
    surface.SetExternalCanvas(1);
    QImage sheet(surface.Scale(kReportPageWidth), surface.Scale(kReportPageHeight), QImage::Format_RGB32);
    PressInPage page;
    page.snapshot = shot.get();
    page.cells = &cells;
    page.pageCount = 2;
    page.hasData = true;
    page.languageBase = kLangEnglish;
    page.fontFactor = 0.95;
    page.print = true;
    page.logo = &logo;
    // The sheet is the device's: its memory is touched once beforehand and
    // its clearing is left out of the figure.
    sheet.fill(Qt::white);
    for (auto _ : state) {
        state.PauseTiming();
        sheet.fill(Qt::white);
        state.ResumeTiming();
        QPainter canvas(&sheet);
        surface.mCanvas = &canvas;
        surface.SetWidth(sheet.width());
        surface.SetHeight(sheet.height());
        drawPressInPage(surface, page);
        canvas.end();
        benchmark::DoNotOptimize(sheet.constBits());
    }
    surface.mCanvas = nullptr;
}

void page600dpi(benchmark::State& state)
{
    drawPage(state, 600);
}

void page96dpi(benchmark::State& state)
{
    drawPage(state, 96);
}

} // namespace

BENCHMARK(page600dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(page96dpi)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    talvero::BaselineReporter reporter("page600dpi", "page96dpi", [](double printed, double screen) {
        std::printf(
            "report page at 600 dpi %.1f ms, at 96 dpi %.1f ms, ratio %.1f (the sheet has %.0f times the "
            "pixels); a 50-pile job of 100 such sheets draws in %.1f s\n",
            printed * 1e3, screen * 1e3, printed / screen, (600.0 / 96) * (600.0 / 96), printed * 100);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
