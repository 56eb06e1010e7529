/*
 * Tests PdfPrinter, which writes a print job to a PDF file through the calls begin, drawing on
 * canvas(), newPage() and then end() or abort(). The written files are checked with the poppler
 * tools pdfinfo and pdftoppm, run as child processes. The fixture gives every test a fresh
 * temporary folder, so directory listings show exactly what a job left behind. Save failures are
 * provoked with FailingSaveCalls while it is in scope, and the test then checks that the earlier
 * file survives untouched.
 */
#include "core/print/PdfPrinter.h"

#include "support/FailingSaveCalls.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Device pixels of a length in millimetres at a resolution.
int pixels(double millimetres, int dotsPerInch)
{
    // Worked example: there are 25.4 mm to the inch, so 50 mm at 600 dpi is 50 * 600 / 25.4 =
    // 1181.1, rounded to 1181.
    return qRound(millimetres * dotsPerInch / 25.4);
}

QRect rectMm(double left, double top, double width, double height, int dotsPerInch)
{
    return QRect(pixels(left, dotsPerInch), pixels(top, dotsPerInch), pixels(width, dotsPerInch),
                 pixels(height, dotsPerInch));
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout after 60 s, a crash or a nonzero exit marks the test failed and returns an empty
    // string. Callers then compare against empty output instead of stopping.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of one field of pdfinfo's report ("Pages", "Title").
QString pdfInfo(const QString& file, const QString& field)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {file}).split(QLatin1Char('\n'))) {
        // Matching the field name together with its colon keeps a field from matching another
        // field that only starts with the same word; a missing field yields an empty string.
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

// Every page of a PDF file rasterised by poppler at a resolution.
std::vector<QImage> rasterise(const QString& file, int dotsPerInch, const QString& folder)
{
    // pdftoppm writes one PNG per page named prefix-N.png. Listing page-*.png sorted by name gives
    // the pages in order for the few pages made here.
    const QString prefix = folder + QStringLiteral("/page");
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-png"), file, prefix});
    std::vector<QImage> pages;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
        pages.emplace_back(QDir(folder).filePath(name));
    return pages;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, which differs from every expected
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PdfPrinterTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return mFolder.filePath(name); }

    // Removed with the fixture, so each test starts in an empty folder.
    QTemporaryDir mFolder;
};

} // namespace

// A job drawn at the printer's resolution comes out of the file page by page
// at the same places on paper, whatever resolution the file is read at.
TEST_F(PdfPrinterTest, PagesLandInTheFileWhereTheyWereDrawn)
{
    constexpr int kDpi = 600;
    PdfPrinter printer(path(QStringLiteral("report.pdf")), kDpi);
    ASSERT_TRUE(printer.isValid());
    // A PDF has no unprintable edge, so the printer reports no offset for the page layout to
    // subtract.
    EXPECT_EQ(printer.physicalOffset(), QPoint(0, 0));

    ASSERT_TRUE(printer.begin(QStringLiteral("Press-in report"))) << printer.lastError().toStdString();
    QPainter* canvas = printer.canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(QSize(canvas->device()->width(), canvas->device()->height()), printer.paperSize());
    // A 30 mm red square goes on page 1 and a blue rectangle on page 2. The second newPage starts
    // an empty third page, which is why the file must have 3 pages.
    canvas->fillRect(rectMm(50, 100, 30, 30, kDpi), Qt::red);
    ASSERT_TRUE(printer.newPage()) << printer.lastError().toStdString();
    canvas->fillRect(rectMm(150, 250, 40, 20, kDpi), Qt::blue);
    ASSERT_TRUE(printer.newPage()) << printer.lastError().toStdString();
    ASSERT_TRUE(printer.end()) << printer.lastError().toStdString();
    EXPECT_EQ(printer.canvas(), nullptr);

    const QString file = path(QStringLiteral("report.pdf"));
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Title")), QStringLiteral("Press-in report"));

    QTemporaryDir raster;
    // At 96 dpi an A4 page is 210 / 25.4 * 96 = 793.7 by 1122.5 pixels, rasterised as 794 by 1123.
    const std::vector<QImage> pages = rasterise(file, 96, raster.path());
    ASSERT_EQ(pages.size(), 3u);
    for (const QImage& page : pages)
        EXPECT_EQ(page.size(), QSize(794, 1123));

    struct Probe {
        std::size_t page;
        double xMm, yMm;
        QColor colour;
    };
    // The probes sit at each shape's centre and 1.5 mm inside and outside its edges. For example,
    // the red square runs from 50 to 80 mm, so 51.5 must be red and 48.5 white, and the shapes
    // must not spill onto other pages.
    const Probe probes[] = {
        {0, 65, 115, Qt::red},     {0, 51.5, 101.5, Qt::red},  {0, 78.5, 128.5, Qt::red},
        {0, 48.5, 115, Qt::white}, {0, 81.5, 115, Qt::white},  {0, 65, 98.5, Qt::white},
        {0, 65, 131.5, Qt::white}, {0, 170, 260, Qt::white},   {1, 170, 260, Qt::blue},
        {1, 65, 115, Qt::white},   {1, 148.5, 260, Qt::white}, {1, 170, 271.5, Qt::white},
        {2, 65, 115, Qt::white},   {2, 170, 260, Qt::white},
    };
    for (const Probe& probe : probes) {
        const QColor seen = pages[probe.page].pixelColor(pixels(probe.xMm, 96), pixels(probe.yMm, 96));
        EXPECT_EQ(seen, probe.colour) << "page " << probe.page + 1 << " at " << probe.xMm << " mm, "
                                      << probe.yMm << " mm: " << seen.name().toStdString();
    }
}

// A4 to the pixel (the file keeps its sizes in whole points, 1/72 inch).
TEST_F(PdfPrinterTest, PaperIsA4AtTheChosenResolution)
{
    // The tolerance is 3 pixels because the file stores the page in whole points; one point is 600
    // / 72 = 8.3 pixels at 600 dpi, so rounding to points shifts the size slightly.
    for (const int dpi : {72, 96, 300, 600}) {
        const QSize paper = PdfPrinter(path(QStringLiteral("a.pdf")), dpi).paperSize();
        EXPECT_NEAR(paper.width(), 210 / 25.4 * dpi, 3.0) << dpi << " dpi";
        EXPECT_NEAR(paper.height(), 297 / 25.4 * dpi, 3.0) << dpi << " dpi";
    }
}

// A file that cannot be written is reported when the job starts, before
// anything is drawn; nothing is left behind.
TEST_F(PdfPrinterTest, AnUnwritablePlaceFailsAtTheStart)
{
    // A plain file here makes "plain/report.pdf" a path whose parent is not a folder.
    QFile plain(path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // These cover a missing folder, a file used as a folder, a folder used as the file, and an
    // empty path.
    const QString places[] = {
        path(QStringLiteral("missing/report.pdf")),
        path(QStringLiteral("plain/report.pdf")),
        mFolder.path(),
        QString(),
    };
    for (const QString& place : places) {
        PdfPrinter printer(place, 96);
        EXPECT_FALSE(printer.begin(QStringLiteral("Report"))) << place.toStdString();
        EXPECT_TRUE(printer.lastError().startsWith(QStringLiteral("Cannot write")))
            << printer.lastError().toStdString();
        EXPECT_TRUE(printer.lastError().contains(place)) << printer.lastError().toStdString();
        EXPECT_FALSE(printer.isPrinting());
        EXPECT_EQ(printer.canvas(), nullptr);
    }
    // Only the helper file remains, so no failed begin leaves a partial file behind.
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plain")});
}

// A save that fails when the job ends is reported with the system's reason,
// and the file that was there before stays as it was.
TEST_F(PdfPrinterTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    const QString file = path(QStringLiteral("report.pdf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();

    PdfPrinter printer(file, 96);
    ASSERT_TRUE(printer.begin(QStringLiteral("Report")));
    printer.canvas()->fillRect(QRect(10, 10, 100, 100), Qt::black);
    {
        // The write step fails with ENOSPC only while this object lives, so end() is the one call
        // that hits the failure.
        FailingSaveCalls failing(FailingSaveCalls::Step::Write, ENOSPC);
        EXPECT_FALSE(printer.end());
    }
    EXPECT_TRUE(printer.lastError().contains(file)) << printer.lastError().toStdString();
    EXPECT_TRUE(printer.lastError().contains(qt_error_string(ENOSPC))) << printer.lastError().toStdString();
    EXPECT_FALSE(printer.isPrinting());
    // The earlier content survives, and no other file is left beside it.
    EXPECT_EQ(contents(file), QByteArray("old report"));
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}

// An abandoned job writes nothing, and the printer takes the next job.
TEST_F(PdfPrinterTest, AnAbandonedJobLeavesNoFile)
{
    const QString file = path(QStringLiteral("report.pdf"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();

    PdfPrinter printer(file, 96);
    ASSERT_TRUE(printer.begin(QStringLiteral("Abandoned")));
    printer.canvas()->fillRect(QRect(10, 10, 100, 100), Qt::black);
    ASSERT_TRUE(printer.newPage());
    EXPECT_TRUE(printer.abort());
    EXPECT_FALSE(printer.isPrinting());
    EXPECT_EQ(printer.canvas(), nullptr);
    EXPECT_EQ(contents(file), QByteArray("old report"));
    EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});

    // A printer destroyed in the middle of a job abandons it too.
    {
        // Leaving this scope destroys the printer in the middle of its job, which must abandon the
        // job without writing.
        PdfPrinter dropped(path(QStringLiteral("dropped.pdf")), 96);
        ASSERT_TRUE(dropped.begin(QStringLiteral("Dropped")));
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("dropped.pdf"))));

    // The same printer takes a new job after the abort, and that job replaces the old file.
    ASSERT_TRUE(printer.begin(QStringLiteral("Second")));
    ASSERT_TRUE(printer.end()) << printer.lastError().toStdString();
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(pdfInfo(file, QStringLiteral("Title")), QStringLiteral("Second"));
}

// Calls out of order fail with a reason and leave a running job running.
TEST_F(PdfPrinterTest, CallsOutOfOrderFail)
{
    PdfPrinter printer(path(QStringLiteral("report.pdf")), 96);
    // Before begin, newPage and end fail with a reason, while abort with no job still succeeds.
    EXPECT_FALSE(printer.newPage());
    EXPECT_EQ(printer.lastError(), QStringLiteral("No print job is running."));
    EXPECT_FALSE(printer.end());
    EXPECT_EQ(printer.lastError(), QStringLiteral("No print job is running."));
    EXPECT_TRUE(printer.abort());

    ASSERT_TRUE(printer.begin(QStringLiteral("First")));
    // A second begin is rejected without touching the first job, which is the one written at end.
    EXPECT_FALSE(printer.begin(QStringLiteral("Second")));
    EXPECT_EQ(printer.lastError(), QStringLiteral("A print job is running already."));
    EXPECT_TRUE(printer.isPrinting());
    ASSERT_TRUE(printer.end()) << printer.lastError().toStdString();
    EXPECT_EQ(pdfInfo(path(QStringLiteral("report.pdf")), QStringLiteral("Title")), QStringLiteral("First"));
}
