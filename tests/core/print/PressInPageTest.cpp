#include "core/print/PressInPage.h"

#include "core/graph/DataLines.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/platform/Folders.h"
#include "core/print/PdfPrinter.h"
#include "core/print/PressInHeader.h"
#include "core/print/PressInPageFrame.h"
#include "core/print/PrintRun.h"
#include "support/ReportSnapshot.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

QRgb rgb(std::int32_t bgr)
{
    return colourOf(bgr).rgb();
}

// The page as drawn at 96 dpi with the cells at their page values, so that
// page pixels are image pixels.
class PressInPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mShot = report_snapshot::makeSnapshot(4000);
        mCells = pressInPageCells();
        mLogo.load(pathBeside(resourceFolder(), QStringLiteral("bmp/RLOGO1.png")));
        mPage.snapshot = mShot.get();
        mPage.cells = &mCells;
        mPage.pageCount = 2;
        mPage.hasData = true;
        mPage.languageBase = kLangEnglish;
        mPage.fontFactor = 0.95;
        mPage.logo = &mLogo;
        mPage.print = true;
    }

    void showPage(int page)
    {
        mPage.page = page;
        mShot->miDepthStart = page * kDepthPerPage;
        mShot->miDepthEnd = mShot->miDepthStart + kDepthPerPage;
    }

    QImage render()
    {
        mSurface.SetResolution(96);
        mSurface.SetBackColor(0xFFFFFF);
        mSurface.SetExternalCanvas(1);
        QImage image(kReportPageWidth + 1, kReportPageHeight + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter canvas(&image);
        mSurface.mCanvas = &canvas;
        mSurface.SetWidth(image.width());
        mSurface.SetHeight(image.height());
        drawPressInPage(mSurface, mPage);
        mSurface.mCanvas = nullptr;
        return image;
    }

    // Pixels of the colour inside the rectangle (edges included).
    static int count(const QImage& image, const QRect& r, QRgb colour)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixel(x, y) == colour ? 1 : 0;
        return n;
    }

    static int notWhite(const QImage& image, const QRect& r)
    {
        return r.width() * r.height() - count(image, r, kWhite);
    }

    std::int32_t lineColour(int id) const { return TNVOXSetup::FindLineColour(mShot->mrSetup.LinesI, id); }

    std::unique_ptr<TStockData> mShot;
    ReportCells mCells{};
    QImage mLogo;
    PressInPage mPage;
    TDraw_Graph mSurface;
};

// Plot rows: y = trunc((d - s) / 2000 x 840 + 230).
int plotRow(int depth)
{
    return TDraw_Graph::ValueToPixel(depth, 0, 2000, 230, 840);
}

} // namespace

TEST_F(PressInPageTest, TheFirstPageShowsItsPartsInTheirCellsAndColours)
{
    const QImage page = render();
    // Shaded label, white value cell.
    EXPECT_EQ(page.pixel(250, 10), rgb(kLabelShade));
    EXPECT_EQ(page.pixel(400, 10), kWhite);
    // The metre grid and the coarse grid every five metres, clear of lines.
    EXPECT_EQ(page.pixel(260, plotRow(100)), rgb(kFineGrid));
    EXPECT_EQ(page.pixel(260, plotRow(500)), rgb(kCoarseGrid));
    // The press-in force line crosses the 10 m row in its own colour, exactly.
    EXPECT_GT(count(page, QRect(31, plotRow(1000) - 1, 354, 3), rgb(lineColour(500))), 0);
    // Time and water labels at the plot's right edge: upper and lower half
    // of the first metre.
    EXPECT_GT(count(page, QRect(300, 231, 84, 19), qRgb(0, 0, 0)), 20);
    EXPECT_GT(count(page, QRect(330, 252, 54, 19), qRgb(0, 0, 0)), 20);
    // Borehole log: the fill's pattern from 0 to 3 m, the clay's from 3 m,
    // the layer names beside them, the N-value graph and its circles.
    EXPECT_GT(notWhite(page, QRect(418, plotRow(50), 50, plotRow(250) - plotRow(50))), 300);
    EXPECT_GT(notWhite(page, QRect(418, plotRow(350), 50, 40)), 200);
    EXPECT_GT(notWhite(page, QRect(478, plotRow(300) + 2, 40, 10)), 10);
    EXPECT_GT(notWhite(page, QRect(666, plotRow(100) - 3, 100, 6)), 5);
    // The layer texts wrap inside their columns: nothing but the leader
    // lines crosses the lines at 524 and 604.
    EXPECT_EQ(count(page, QRect(525, 233, 3, 25), qRgb(0, 0, 0)), 0);
    EXPECT_EQ(count(page, QRect(605, 232, 3, 836), qRgb(0, 0, 0)), 0);
    // The pile bar reaches above the ground into the title row on page 1.
    EXPECT_EQ(page.pixel(780, 600), rgb(kPileBarColour));
    EXPECT_EQ(page.pixel(772, 165), rgb(kPileBarColour));
    // The logo in the footer's corner (698, 1110, 792, 1123).
    EXPECT_GT(notWhite(page, QRect(700, 1111, 90, 11)), 50);
    EXPECT_EQ(notWhite(page, QRect(600, 1112, 90, 10)), 0);
}

// Lines and texts are drawn without blending into their surroundings: the
// plot holds no colour but its own, so a pixel read back tells what is
// there.
TEST_F(PressInPageTest, ThePlotHoldsOnlyExactColours)
{
    const QImage page = render();
    QSet<QRgb> allowed{kWhite, qRgb(0, 0, 0), rgb(kFineGrid), rgb(kCoarseGrid)};
    for (int id : TNVOXSetup::CommonItems(mShot->mrSetup.SelI, mShot->mrSetup.ChkI))
        allowed.insert(rgb(lineColour(id)));
    QSet<QRgb> others;
    for (int y = 231; y < 1069; ++y)
        for (int x = 31; x < 385; ++x)
            if (!allowed.contains(page.pixel(x, y)))
                others.insert(page.pixel(x, y));
    EXPECT_TRUE(others.isEmpty()) << others.size() << " other colours, as " << std::hex
                                  << (others.isEmpty() ? 0U : *others.begin());
}

TEST_F(PressInPageTest, WithoutDataTheLinesAndLabelsStayAway)
{
    mPage.hasData = false;
    const QImage page = render();
    EXPECT_TRUE(mSurface.mLines.empty());
    EXPECT_EQ(count(page, QRect(31, 231, 354, 838), rgb(lineColour(500))), 0);
    EXPECT_EQ(count(page, QRect(300, 231, 84, 19), qRgb(0, 0, 0)), 0);
    // The borehole log and the pile do not depend on the record.
    EXPECT_GT(notWhite(page, QRect(418, plotRow(50), 50, 100)), 300);
    EXPECT_EQ(page.pixel(780, 600), rgb(kPileBarColour));
}

TEST_F(PressInPageTest, OnTheSecondPageThePileBarStaysInThePlot)
{
    showPage(1);
    const QImage page = render();
    EXPECT_EQ(page.pixel(780, 600), rgb(kPileBarColour));
    EXPECT_NE(page.pixel(772, 165), rgb(kPileBarColour));
    // The gravel from 28 m lies on this page.
    EXPECT_GT(notWhite(page, QRect(418, TDraw_Graph::ValueToPixel(3500, 2000, 4000, 230, 840), 50, 40)), 20);
}

// Which lines are drawn from which points: the first selected on top, one
// point per sample for a description file, smoothing for all but the
// mode and set values.
TEST_F(PressInPageTest, LinesAreRebuiltFromTheRecordByTheirRules)
{
    TNVOXSetup& setup = mShot->mrSetup;
    setup.SelI = {500, 406, 501};
    setup.ChkI = {406, 500};
    setup.SampNum = 10;
    const int samples = mShot->mpPileData->GetCount();
    TDraw_Line built500(setup.LinesI.at(TNVOXSetup::IndexOfLine(setup.LinesI, 500)));
    built500.Build(*mShot->mpPileData);
    TDraw_Line smoothed500(setup.LinesI.at(TNVOXSetup::IndexOfLine(setup.LinesI, 500)));
    smoothed500.Build(*mShot->mpPileData);
    smoothed500.Smooth(10);
    ASSERT_NE(built500.mPoints, smoothed500.mPoints);

    struct Case {
        const char* path;
        bool average;
        bool perSample;
        bool smoothed;
    };
    const Case cases[] = {
        {"/piles/P-12.pilx", false, false, false},
        {"/piles/P-12.pilx", true, false, true},
        {"/piles/P-12.pild", false, true, false},
        {"/piles/P-12.PILD", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.average ? " averaged" : ""));
        mShot->mpPileData->mFilePath = QString::fromLatin1(c.path);
        setup.Average = c.average;
        render();
        ASSERT_EQ(mSurface.mLines.size(), 2U);
        EXPECT_EQ(mSurface.mLines[0]->ItemId(), 406);
        EXPECT_EQ(mSurface.mLines[1]->ItemId(), 500);
        const auto& force = mSurface.mLines[1]->mPoints;
        if (c.perSample) {
            EXPECT_EQ(static_cast<int>(force.size()), samples);
            EXPECT_EQ(force.front().mDepth, mShot->mpPileData->mUnits.front()->GetDepth());
        } else {
            EXPECT_EQ(force, c.smoothed ? smoothed500.mPoints : built500.mPoints);
        }
        // Mode values are never smoothed.
        TDraw_Line mode(setup.LinesI.at(TNVOXSetup::IndexOfLine(setup.LinesI, 406)));
        if (!c.perSample) {
            mode.Build(*mShot->mpPileData);
            EXPECT_EQ(mSurface.mLines[0]->mPoints, mode.mPoints);
        }
    }
}

// A layer whose top lies above the lowest text line of the layer before has
// its texts and its top leader line pushed down to that line.
TEST_F(PressInPageTest, LayerTextsNeverOverlapTheLayerAbove)
{
    TPIn_Histogram& column = mShot->mrSoilColumn;
    column.Clear(1);
    TPIn_Histogram::AddHGUnit(column.Layers(), 0.0, 0.2, 0, 0, 20, QString(), true);
    TPIn_Histogram::AddHGUnit(column.Layers(), 0.2, 3.0, 0, 0, 15, QString(), true);
    column.Layers()[0].commentLines = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                       QStringLiteral("four")};
    column.Layers()[1].commentLines = {QStringLiteral("five")};
    const QImage page = render();
    // A leader line is the only black run across the right of the
    // description column.
    const auto leaderAt = [&page](int y) { return count(page, QRect(580, y, 20, 1), qRgb(0, 0, 0)) == 20; };
    const int layerTop = plotRow(20);
    int pushed = -1;
    for (int y = layerTop + 1; y < plotRow(300) && pushed < 0; ++y)
        pushed = leaderAt(y) ? y : -1;
    EXPECT_FALSE(leaderAt(layerTop));
    // Below the four lines of the first layer.
    EXPECT_GT(pushed, 230 + 30);
}

TEST(PressInPageRules, PenWidthCodes)
{
    EXPECT_EQ(penWidthCode(1), 5);
    EXPECT_EQ(penWidthCode(2), 10);
    EXPECT_EQ(penWidthCode(0), 10);
}

// The page printed into a PDF and read back as text: the header table's
// labels and values, the legend, the scales and the page counter.
class PressInHeaderPdf : public PressInPageTest {
protected:
    QString printedText()
    {
        const QString path = mFolder.filePath(QStringLiteral("page.pdf"));
        PdfPrinter pdf(path, 300);
        PrintJob job;
        job.title = QStringLiteral("header");
        job.sheetCount = 1;
        job.drawSheet = [this](int, QPainter& canvas) {
            TDraw_Graph surface;
            surface.SetResolution(300);
            surface.SetBackColor(0xFFFFFF);
            surface.SetExternalCanvas(1);
            surface.mCanvas = &canvas;
            drawPressInPage(surface, mPage);
        };
        EXPECT_EQ(runPrintJob(pdf, job).outcome, PrintOutcome::Printed);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(60000));
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    QTemporaryDir mFolder;
};

TEST_F(PressInHeaderPdf, TheHeaderTableHoldsTheRecordAndProjectTexts)
{
    const QString text = printedText();
    for (const char* expected :
         {"Company/Operator Name", "North Piling Ltd / J. Smith", "SP-150 / 0421", "Harbour wall, section B",
          "Date of record", "09:00:00", "00:36:21", "Down:12", "Up:7", "2910 L", "Steel pipe 800",
          "L = 42.00m", "Borehole Log", "Soil Group", "Description", "(1/2)", "[m]", "ground", "Soft clay"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_TRUE(text.contains(QString::fromUtf8("35ﾟ30'00.000\"N")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("139ﾟ45'00.000\"E")));
    // The legend: circled numbers before the captions of the shown items.
    EXPECT_TRUE(text.contains(QString::fromUtf8("①")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("⑧")));
    EXPECT_FALSE(text.contains(QString::fromUtf8("⑨")));
}

// N values within the window are written, the window's end included; 99999
// reads "N/P".
TEST_F(PressInHeaderPdf, NValuesOfTheWindowAreWritten)
{
    auto& values = mShot->mrSoilColumn.NValues();
    values.clear();
    TPIn_Histogram::AddHGUnit(values, 10.0, TPIn_Histogram::kNotPenetrated, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(values, 20.0, 47, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(values, 20.5, 43, 0, 0, 0, QString(), false);
    const QStringList lines = printedText().split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("N/P")));
    EXPECT_TRUE(lines.contains(QStringLiteral("47")));
    EXPECT_FALSE(lines.contains(QStringLiteral("43")));
}

TEST_F(PressInHeaderPdf, WithoutDataAndWithPositionsHiddenThePlaceholdersShow)
{
    mPage.hasData = false;
    QString text = printedText();
    // The text tool closes up "0 L".
    EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("\n0L\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Not measured")));
    EXPECT_FALSE(text.contains(QStringLiteral("Down:")));
    EXPECT_FALSE(text.contains(QStringLiteral("09:00:00")));

    mPage.hideLatLon = true;
    text = printedText();
    EXPECT_FALSE(text.contains(QStringLiteral("Latitude")));
    EXPECT_FALSE(text.contains(QStringLiteral("Longitude")));
    EXPECT_FALSE(text.contains(QStringLiteral("Not measured")));
    EXPECT_TRUE(text.contains(QStringLiteral("Weather")));
}

// The second page's depth strips count its own metres, 20 to 40; its
// counter reads (2/2).
TEST_F(PressInHeaderPdf, TheSecondPageCountsItsOwnMetres)
{
    showPage(1);
    const QStringList lines = printedText().split(QLatin1Char('\n'));
    for (int metre = 20; metre <= 40; ++metre)
        EXPECT_GE(lines.count(QString::number(metre)), 2) << metre; // graph and borehole log
    EXPECT_FALSE(lines.contains(QStringLiteral("19")));
    EXPECT_FALSE(lines.contains(QStringLiteral("41")));
    EXPECT_TRUE(lines.contains(QStringLiteral("(2/2)")));
}

TEST(RecordStart, DaysSince1899BecomeALocalDateTime)
{
    EXPECT_EQ(recordStartDateTime(46368.375), QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    EXPECT_EQ(recordStartDateTime(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(recordStartDateTime(46368.99999999), QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59, 999)));
    EXPECT_FALSE(recordStartDateTime(std::nan("")).isValid());
    EXPECT_FALSE(recordStartDateTime(1e12).isValid());
}
