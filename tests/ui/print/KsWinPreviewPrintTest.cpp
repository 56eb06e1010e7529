#include "core/app/MsgBoxLayout.h"
#include "core/platform/Catalogue.h"
#include "core/platform/Colour.h"
#include "core/print/PdfPrinter.h"
#include "core/print/PressInPage.h"
#include "support/RecordingPrinter.h"
#include "support/ReportSnapshot.h"
#include "support/ScriptedDialogs.h"
#include "ui/print/KsWinPreview.h"
#include "ui/widgets/KsWinMsg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& file)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {file}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// One page of the file rasterised at 96 dpi without smoothing, so that page
// pixels keep the colours they were drawn in.
QImage pdfPage(const QString& file, int page, const QString& folder)
{
    const QString prefix = folder + QStringLiteral("/p%1").arg(page);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-aa"), QStringLiteral("no"),
         QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), QStringLiteral("-png"),
         file, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QString pdfText(const QString& file, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                file, QStringLiteral("-")});
}

int count(const QImage& image, const QRect& r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return n;
}

QRect rectOf(const EdgeRect& e)
{
    return QRect(QPoint(e.left, e.top), QPoint(e.right - 1, e.bottom - 1));
}

class PreviewPrint : public ::testing::Test {
protected:
    TKsWin_Preview& make(std::unique_ptr<Printer> printer)
    {
        mOwner.resize(1300, 900);
        mOwner.show();
        mPreview = std::make_unique<TKsWin_Preview>(&mOwner, 1, &mStock, nullptr, mDialogs, PreviewCaption{},
                                                    std::move(printer));
        mPreview->setGeometry(0, 0, 1300, 900);
        mPreview->show();
        mPreview->mfSetLanguage(kLangEnglish);
        return *mPreview;
    }

    // Short piles of a single sample, cheap to print by the dozen.
    void addPlainPiles(int count, int depth)
    {
        for (int i = 0; i < count; ++i) {
            auto s = std::make_unique<TStockData>();
            s->mpPileData = std::make_unique<TPIn_Data>();
            s->mpPileData->AddUnit(0, depth * 10);
            s->mpPileData->mFilePath = QStringLiteral("/piles/%1.pilx").arg(mStock.size() + 1);
            mStock.push_back(std::move(s));
        }
    }

    QWidget mOwner;
    StockList mStock;
    ScriptedDialogs mDialogs;
    QTemporaryDir mFolder;
    std::unique_ptr<TKsWin_Preview> mPreview;
};

} // namespace

// Piles of 15, 45 and 90 m print 1 + 3 + 4 sheets into one file, in pile
// order and pages by depth, each the page the preview shows.
TEST_F(PreviewPrint, EveryPageOfEveryPileGoesIntoOnePdf)
{
    mStock.push_back(report_snapshot::makeSnapshot(1500, QStringLiteral("/piles/A.pilx")));
    mStock.back()->mrSoilColumn.Clear(0);
    mStock.push_back(report_snapshot::makeSnapshot(4500, QStringLiteral("/piles/B.pilx")));
    mStock.push_back(report_snapshot::makeSnapshot(9000, QStringLiteral("/piles/C.pilx")));
    const QString path = mFolder.filePath(QStringLiteral("report.pdf"));
    TKsWin_Preview& p = make(std::make_unique<PdfPrinter>(path, 150));
    // The view to come back to: the last pile's second page.
    p.mfParaChangeStep(SpeedButton::PageUp);
    ASSERT_EQ(p.medPageNum->text(), QStringLiteral("2"));

    ASSERT_TRUE(p.mbtPrint->isEnabled());
    p.mbtPrint->click();
    ASSERT_EQ(pdfPages(path), 8);
    EXPECT_EQ(p.Pager().pile(), 2);
    EXPECT_EQ(p.Pager().page(), 1);
    EXPECT_EQ(mStock[2]->miDepthStart, 2000);
    EXPECT_TRUE(p.mbtPrint->isEnabled());
    EXPECT_TRUE(p.mpnTopBar->isEnabled());
    EXPECT_TRUE(p.findChildren<TKsWin_Msg*>().isEmpty());

    // The second sheet: pile B from 0 to 20 m, fitted into the default margins.
    ReportCells cells = pressInPageCells();
    fitCellsToMargins(cells, p.Margins(), {}, kCentreNone);
    const QImage sheet = pdfPage(path, 2, mFolder.path());
    ASSERT_FALSE(sheet.isNull());
    const QRect plot = rectOf(cells[kPlotCell]);
    const int tenMetres = plot.top() + plot.height() / 2;
    const QRgb force = colourOf(TNVOXSetup::FindLineColour(mStock[1]->mrSetup.LinesI, 500)).rgb();
    EXPECT_GT(count(sheet, QRect(plot.left() + 2, tenMetres - 2, plot.width() - 4, 5), force), 0);
    EXPECT_EQ(count(sheet, rectOf(cells[45]).adjusted(0, 0, 0, -plot.height() / 2), force), 0);
    // The borehole log's patterns fill its soil column; the label shading.
    const QRect soil = rectOf(cells[45]).adjusted(3, 3, -3, -3);
    EXPECT_GT(soil.width() * soil.height() - count(sheet, soil, qRgb(255, 255, 255)), 2000);
    EXPECT_GT(count(sheet, rectOf(cells[1]).adjusted(3, 3, -3, -3), qRgb(0xDD, 0xDD, 0xDD)), 500);
    EXPECT_GT(count(sheet, rectOf(cells[34]).adjusted(3, 0, -3, 0), qRgb(255, 255, 0)), 1000);

    const QString second = pdfText(path, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("(1/3)")));
    EXPECT_TRUE(second.contains(QStringLiteral("Harbour wall, section B")));
    EXPECT_TRUE(second.contains(QStringLiteral("Soft clay")));
    EXPECT_TRUE(pdfText(path, 1).contains(QStringLiteral("(1/1)")));
    EXPECT_TRUE(pdfText(path, 8).contains(QStringLiteral("(4/4)")));
}

// A printer that fails half way: the job is abandoned, never handed over,
// the user is told why, and the preview shows the pile and page its boxes
// name (the emptied pile box keeps the pile of before).
TEST_F(PreviewPrint, AFailureHalfWayAbandonsTheJobAndSaysWhy)
{
    addPlainPiles(2, 4500);
    auto owned = std::make_unique<RecordingPrinter>();
    RecordingPrinter& printer = *owned;
    printer.failAtPage(4, QStringLiteral("The printer ran out of paper."));
    TKsWin_Preview& p = make(std::move(owned));
    p.medPileNum->setText(QString());
    const int redraws = p.RedrawCount();
    QString said;
    mDialogs.then([&said](QDialog& d) {
        auto* box = qobject_cast<TKsWin_Msg*>(&d);
        ASSERT_NE(box, nullptr);
        said = box->mLbl1->text();
        EXPECT_TRUE(box->mImgErr->isVisibleTo(box));
        box->Button(MsgButton::Close)->click();
    });
    p.mbtPrint->click();
    EXPECT_EQ(mDialogs.shown(), 1);
    EXPECT_TRUE(said.startsWith(QStringLiteral("The printer ran out of paper."))) << qPrintable(said);
    EXPECT_EQ(printer.title, QStringLiteral("1.pilx"));
    EXPECT_TRUE(printer.aborted);
    EXPECT_FALSE(printer.ended);
    EXPECT_FALSE(printer.isPrinting());
    EXPECT_EQ(printer.sheets.size(), 3U);
    EXPECT_EQ(p.Pager().pile(), 1);
    EXPECT_EQ(p.Pager().page(), 0);
    EXPECT_EQ(p.medPileNum->text(), QStringLiteral("2"));
    EXPECT_EQ(mStock[1]->miDepthStart, 0);
    EXPECT_GT(p.RedrawCount(), redraws);
    EXPECT_TRUE(p.mbtPrint->isEnabled());
    EXPECT_TRUE(p.mpnTopBar->isEnabled());
    EXPECT_TRUE(p.mpnBotBar->isEnabled());
    // The screen page is drawn at the screen's resolution again.
    EXPECT_EQ(p.PageImage().size(), QSize(795, 1124));
}

// Fifty piles into a PDF: the busy box counts the sheets, and its Cancel
// button stops the run, leaving no file; run to the end, all fifty are there.
TEST_F(PreviewPrint, FiftyPilesShowProgressAndCanBeCancelled)
{
    addPlainPiles(50, 500);
    const QString path = mFolder.filePath(QStringLiteral("fifty.pdf"));
    TKsWin_Preview& p = make(std::make_unique<PdfPrinter>(path, 96));
    QStringList seen;
    bool cancel = true;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* busy = p.findChild<TKsWin_Msg*>();
        if (!busy || !busy->isVisible())
            return;
        const QString text = busy->mLbl2->text();
        // The box shows the text once, below an empty line.
        EXPECT_EQ(busy->mLbl1->text(), QLatin1Char('\n') + text);
        if (seen.isEmpty() || seen.back() != text)
            seen << text;
        if (cancel && text.endsWith(QStringLiteral("(10/50)")))
            busy->mBtnCancel->click();
    });
    watcher.start();
    p.mbtPrint->click();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_GE(seen.size(), 10);
    EXPECT_TRUE(seen.front().startsWith(catalogueText(kLangEnglish, 2611)));
    EXPECT_TRUE(seen.front().endsWith(QStringLiteral("(1/50)")));
    EXPECT_TRUE(seen.back().endsWith(QStringLiteral("(10/50)")));
    // Nobody is asked anything about a cancelled run.
    EXPECT_EQ(mDialogs.shown(), 0);

    cancel = false;
    seen.clear();
    p.mbtPrint->click();
    watcher.stop();
    EXPECT_EQ(pdfPages(path), 50);
    EXPECT_TRUE(seen.contains(catalogueText(kLangEnglish, 2611) + QStringLiteral(" (50/50)")));
}
