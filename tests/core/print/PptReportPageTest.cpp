#include "core/print/PptReportPage.h"

#include "core/graph/DrawGraph.h"
#include "core/print/PdfPrinter.h"
#include "core/print/PptReportTexts.h"
#include "core/print/PressInPageFrame.h"
#include "support/PptReportFixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

QRgb rgb(std::int32_t colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The number of pixels of a colour (within a small tolerance, for
// rasterised pages) inside a rectangle of the image.
int countColour(const QImage& image, const QRect& area, QRgb colour, int tolerance = 0)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance
                && std::abs(qGreen(p) - qGreen(colour)) <= tolerance
                && std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++n;
        }
    }
    return n;
}

// The inside of a cell, clear of its frame.
QRect inside(const EdgeRect& c, double scale = 1.0)
{
    return QRect(QPoint(qRound((c.left + 4) * scale), qRound((c.top + 4) * scale)),
                 QPoint(qRound((c.right - 4) * scale), qRound((c.bottom - 4) * scale)));
}

// A band of rows of a plot cell at a depth range in centimetres of a
// 20 m window.
QRect depthRows(const EdgeRect& plot, int fromCm, int toCm, double scale = 1.0)
{
    const double h = plot.bottom - plot.top;
    const int top = plot.top + static_cast<int>(h * fromCm / 2000);
    const int bottom = plot.top + static_cast<int>(h * toCm / 2000);
    return QRect(QPoint(qRound((plot.left + 3) * scale), qRound(top * scale)),
                 QPoint(qRound((plot.right - 3) * scale), qRound(bottom * scale)));
}

QRgb classColour(const TPIn_Histogram& soil, int id)
{
    return rgb(
        soil.figures[static_cast<std::size_t>(soil.FindFigure(id, TPIn_Figure::PptColourClass))].colour);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(PptReportCells, FitAndShiftWithTheDisplayMode)
{
    ReportCells cells = pptReportCells();
    EXPECT_EQ(cells[54], (EdgeRect{1, 1, 792, 1075}));
    EXPECT_EQ(cells[55], EdgeRect{});
    fitCellsToMargins(cells, {7, 7, 7, 10}, {}, kCentreNone);
    EXPECT_EQ(cells[54], (EdgeRect{27, 27, 765, 1039}));
    EXPECT_EQ(cells[0], (EdgeRect{27, 27, 125, 56}));
    EXPECT_EQ(cells[50], (EdgeRect{27, 997, 765, 1039}));

    struct Case {
        int mode;
        int frameBottom, plotBottom, belowTop, belowBottom;
    };
    for (const Case& c :
         {Case{kPptStandard, 1030, 1010, 1012, 1025}, Case{kPptBrisant, 1075, 1055, 1057, 1070},
          Case{kPptVantor, 1075, 1055, 1057, 1070}, Case{7, 1030, 1010, 1012, 1025}}) {
        SCOPED_TRACE(c.mode);
        ReportCells shifted = pptReportCells();
        shiftPptGraphCells(shifted, c.mode);
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(shifted[static_cast<std::size_t>(26 + column)].bottom, c.frameBottom);
            EXPECT_EQ(shifted[static_cast<std::size_t>(32 + 5 * column)].bottom, c.plotBottom);
            EXPECT_EQ(shifted[static_cast<std::size_t>(34 + 5 * column)].bottom, c.plotBottom);
            EXPECT_EQ(shifted[static_cast<std::size_t>(33 + 5 * column)].top, c.belowTop);
            EXPECT_EQ(shifted[static_cast<std::size_t>(33 + 5 * column)].bottom, c.belowBottom);
            EXPECT_EQ(shifted[static_cast<std::size_t>(30 + 5 * column)],
                      pptReportCells()[static_cast<std::size_t>(30 + 5 * column)]);
        }
        EXPECT_EQ(shifted[50], pptReportCells()[50]);
        EXPECT_EQ(shifted[54], pptReportCells()[54]);
    }
}

TEST(PptReportCells, PageCountHasNoUpperLimit)
{
    struct Case {
        int depth;
        bool whole;
        int pages;
    };
    for (const Case& c : {Case{0, false, 1}, Case{1999, false, 1}, Case{2000, false, 1}, Case{2001, false, 2},
                          Case{12000, false, 6}, Case{20001, false, 11}, Case{20001, true, 1}}) {
        EXPECT_EQ(pptReportPageCount(c.depth, c.whole), c.pages) << c.depth;
    }
    EXPECT_EQ(pptRecordDepth(nullptr), 0);
    EXPECT_EQ(pptPenWidthCode(1), 5);
    EXPECT_EQ(pptPenWidthCode(2), 10);
    EXPECT_EQ(pptPenWidthCode(0), 10);
}

TEST(PptReportCells, LogoStandsInTheBottomRightCornerAsHighAsTheHeaderTexts)
{
    ReportCells cells = pptReportCells();
    fitCellsToMargins(cells, {7, 7, 7, 10}, {}, kCentreNone);
    EXPECT_EQ(pptLogoRect(cells, {688, 96}), (EdgeRect{679, 1073, 765, 1085}));
    EXPECT_EQ(pptLogoRect(cells, {}), EdgeRect{});
}

class PptReportPageTest : public ::testing::Test {
protected:
    PptReportFixture f;
};

// Standard display: the label cells shaded, the force line in its colour in
// column 0, the soil classes as bands of their colours at their depths in
// column 2 (which has no vertical grid), the N line red in column 3 and a
// framed legend row.
TEST_F(PptReportPageTest, StandardPageShowsBandsLinesAndLegend)
{
    const QImage page = f.render(f.source());
    const ReportCells cells = f.cells();
    EXPECT_GT(countColour(page, inside(cells[0]), rgb(kLabelShade)), 100);
    EXPECT_GT(countColour(page, inside(cells[23]), rgb(kLabelShade)), 100);
    EXPECT_EQ(countColour(page, inside(cells[1]), rgb(kLabelShade)), 0);

    const QRgb force = rgb(f.setup.LinesPPT[0]->mColour);
    EXPECT_GT(countColour(page, depthRows(cells[34], 100, 1900), force), 200);

    const EdgeRect& band = cells[44];
    EXPECT_GT(countColour(page, depthRows(band, 210, 290), classColour(f.soil, 1010)), 500);
    EXPECT_GT(countColour(page, depthRows(band, 310, 440), classColour(f.soil, 1012)), 500);
    EXPECT_GT(countColour(page, depthRows(band, 460, 590), classColour(f.soil, 1015)), 500);
    // Nothing outside the values, and no grid lines across the classes.
    EXPECT_EQ(countColour(page, depthRows(band, 1000, 1400), classColour(f.soil, 1010)), 0);
    EXPECT_EQ(countColour(page, depthRows(band, 700, 900), rgb(kPptMajorGrid)), 0);

    EXPECT_GT(countColour(page, depthRows(cells[49], 150, 1450), qRgb(255, 0, 0)), 100);
    // The legend: a swatch of every class in its row, framed in black.
    EXPECT_GT(countColour(page, inside(cells[50]), classColour(f.soil, 1013)), 50);
    EXPECT_EQ(page.pixel(400, cells[50].bottom - 1), qRgb(0, 0, 0));
    // The first swatch fills (36, 1001, 49, 1013) inside its one-pixel edge.
    ASSERT_EQ(cells[50], (EdgeRect{27, 997, 765, 1039}));
    EXPECT_EQ(page.pixel(37, 1002), classColour(f.soil, 1010));
    EXPECT_EQ(page.pixel(47, 1011), classColour(f.soil, 1010));
    EXPECT_NE(page.pixel(35, 1000), classColour(f.soil, 1010));
    EXPECT_NE(page.pixel(50, 1014), classColour(f.soil, 1010));
}

// Brisant display: torque and time columns, the graph columns over the
// empty legend row, the Brisant N line.
TEST_F(PptReportPageTest, BrisantColumnsReachOverTheLegendRow)
{
    f.setup.PptMode = kPptBrisant;
    const QImage page = f.render(f.source());
    const ReportCells cells = f.cells();
    EXPECT_EQ(cells[34].bottom, 1021);
    EXPECT_EQ(countColour(page, inside(cells[50]), classColour(f.soil, 1013)), 0);
    EXPECT_GT(countColour(page, depthRows(cells[39], 100, 1900), rgb(f.setup.LinesPPT[1]->mColour)), 100);
    EXPECT_GT(countColour(page, depthRows(cells[44], 100, 1900), rgb(f.setup.LinesPPT[4]->mColour)), 50);
    EXPECT_GT(countColour(page, depthRows(cells[49], 150, 1450), qRgb(255, 0, 0)), 100);
    // No class bands in this display.
    EXPECT_EQ(countColour(page, depthRows(cells[44], 210, 290), classColour(f.soil, 1010)), 0);
}

// Vantor display: the N line only within the ground layers.
TEST_F(PptReportPageTest, VantorValueLineStaysWithinTheGroundLayers)
{
    f.setup.PptMode = kPptVantor;
    const ReportCells cells = f.cells();
    EXPECT_EQ(countColour(f.render(f.source()), inside(cells[49]), qRgb(255, 0, 0)), 0);
    f.setup.GSoil_Data.append(Soil_Data{300, 800, QString(), 0, 0.0});
    const QImage page = f.render(f.source());
    EXPECT_GT(countColour(page, depthRows(cells[49], 310, 790), qRgb(255, 0, 0)), 20);
    EXPECT_EQ(countColour(page, depthRows(cells[49], 900, 1500), qRgb(255, 0, 0)), 0);
}

// Without a record the columns stay empty; grids, frames and texts remain.
TEST_F(PptReportPageTest, EmptyPrintListLeavesTheColumnsEmpty)
{
    const QImage page = f.render(f.source(false));
    const ReportCells cells = f.cells();
    EXPECT_EQ(countColour(page, inside(cells[44]), classColour(f.soil, 1010)), 0);
    EXPECT_EQ(countColour(page, inside(cells[34]), rgb(f.setup.LinesPPT[0]->mColour)), 0);
    EXPECT_EQ(countColour(page, inside(cells[49]), qRgb(255, 0, 0)), 0);
    EXPECT_GT(countColour(page, inside(cells[34]), rgb(kPptMajorGrid)), 100);
}

// The second page shows the record from 20 m on: the window moves the
// lines and the depth grid.
TEST_F(PptReportPageTest, SecondPageShowsItsOwnWindow)
{
    PptReportSource s = f.source();
    s.page = 1;
    s.window = pageDepthWindow(1);
    const QImage page = f.render(s);
    const ReportCells cells = f.cells();
    const QRgb force = rgb(f.setup.LinesPPT[0]->mColour);
    // The pile ends at 25 m: a quarter of the page holds its line.
    EXPECT_GT(countColour(page, depthRows(cells[34], 50, 450), force), 50);
    EXPECT_EQ(countColour(page, depthRows(cells[34], 600, 1900), force), 0);
    EXPECT_EQ(countColour(page, depthRows(cells[44], 0, 2000), classColour(f.soil, 1010)), 0);
}

// The report printed into a PDF and read back by poppler: two sheets of
// the 25 m pile, the class bands and the force line in their colours, the
// header's texts and the counters.
TEST_F(PptReportPageTest, PrintedToPdfKeepsColoursAndTexts)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ppt.pdf"));
    constexpr int kDpi = 150;
    PdfPrinter printer(file, kDpi);
    ASSERT_TRUE(printer.begin(QStringLiteral("Estimation")));
    f.surface.SetResolution(kDpi);
    PptReportSource s = f.source();
    ASSERT_EQ(s.pageCount, 2);
    const ReportCells cells = f.cells();
    for (int page = 0; page < s.pageCount; ++page) {
        if (page > 0) {
            ASSERT_TRUE(printer.newPage());
        }
        s.page = page;
        s.window = pageDepthWindow(page);
        f.surface.mCanvas = printer.canvas();
        drawPptReportPage(f.surface, cells, s, printer.paperSize());
    }
    f.surface.mCanvas = nullptr;
    ASSERT_TRUE(printer.end());

    const QString text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const char* expected : {"Survey Name", "Harbour wall", "*Estimated N Value", "(1/2)", "(2/2)",
                                 "1.5 m", "35", "30'00.000\"N"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                     QStringLiteral("1"), file, folder.filePath(QStringLiteral("p"))});
    const QStringList pngs = QDir(folder.path()).entryList({QStringLiteral("p-*.png")});
    ASSERT_EQ(pngs.size(), 1);
    const QImage sheet(folder.filePath(pngs[0]));
    const double scale = kDpi / 96.0;
    EXPECT_GT(countColour(sheet, depthRows(cells[44], 210, 290, scale), classColour(f.soil, 1010), 3), 1000);
    EXPECT_GT(countColour(sheet, depthRows(cells[44], 460, 590, scale), classColour(f.soil, 1015), 3), 1000);
    EXPECT_GT(
        countColour(sheet, depthRows(cells[34], 100, 1900, scale), rgb(f.setup.LinesPPT[0]->mColour), 40),
        200);
    EXPECT_GT(countColour(sheet, inside(cells[0], scale), rgb(kLabelShade), 3), 1000);
}
