/*
 * Drives runPrintJob against a recording printer and a PDF printer. It checks the outcome, error
 * text, count of sheets drawn and whether the job was ended or aborted. A run that completes ends
 * the job. A run that fails or is cancelled after the job began is aborted and never ended. A
 * refusal before any sheet aborts nothing.
 */
#include "core/print/PrintRun.h"

#include "core/print/PdfPrinter.h"
#include "support/RecordingPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace talvero;

namespace {

// Only four colours exist, so colouredJob supports at most four sheets.
const std::vector<QColor> kSheetColours{Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Each sheet filled with its own colour, so the sheets' order shows.
PrintJob colouredJob(int sheets, std::vector<int>* progress = nullptr)
{
    PrintJob job;
    job.title = QStringLiteral("Report");
    job.sheetCount = sheets;
    // The square covers pixel (30, 30), which is where the sheet's colour is read back.
    job.drawSheet = [](int sheet, QPainter& canvas) {
        canvas.fillRect(QRect(10, 10, 50, 50), kSheetColours[static_cast<std::size_t>(sheet)]);
    };
    // The progress hook is optional. When given, it records each done count and never cancels.
    if (progress)
        job.progress = [progress](int done, int) {
            progress->push_back(done);
            return true;
        };
    return job;
}

} // namespace

TEST(PrintRunTest, EverySheetIsDrawnInOrderAndTheJobHandedOver)
{
    RecordingPrinter printer;
    std::vector<int> progress;
    const PrintRunResult result = runPrintJob(printer, colouredJob(3, &progress));
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(result.sheetsDrawn, 3);
    EXPECT_TRUE(printer.ended);
    EXPECT_FALSE(printer.isPrinting());
    EXPECT_EQ(printer.title, QStringLiteral("Report"));
    ASSERT_EQ(printer.sheets.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(printer.sheets[i].pixelColor(30, 30), kSheetColours[i]) << "sheet " << i;
    // Progress is reported once before the first sheet and again after each one: three sheets give
    // 0, 1, 2, 3.
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3}));
}

// A job that fails part way is abandoned, never handed over as printed, and
// the reason comes back to be shown.
TEST(PrintRunTest, AFailureAbandonsTheJobWithItsReason)
{
    struct Case {
        const char* name;
        // A refusal at sheet 1 means the job is refused before anything is drawn.
        int failAtSheet;  // the printer's failing sheet, 0 none
        int throwAtSheet; // the drawer's failing sheet, -1 none
        bool installed;
        int drawn;
        const char* reason;
        bool aborted;
    };
    // Aborted is true only when sheets were already under way. With no printer, or with a refusal
    // at the start, there is no job yet to abort.
    const Case cases[] = {
        {"no printer", 0, -1, false, 0, "No printer is installed.", false},
        {"refused at the start", 1, -1, true, 0, "Paper jam", false},
        {"third sheet refused", 3, -1, true, 2, "Paper jam", true},
        {"drawing fails", 0, 1, true, 1, "Bad page", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter printer;
        printer.setInstalled(c.installed);
        printer.failAtPage(c.failAtSheet, QStringLiteral("Paper jam"));
        PrintJob job = colouredJob(4);
        // The original drawer is kept by value so the wrapper can delegate to it for sheets that
        // do not throw.
        const auto draw = job.drawSheet;
        job.drawSheet = [&c, draw](int sheet, QPainter& canvas) {
            if (sheet == c.throwAtSheet)
                throw std::runtime_error("Bad page");
            draw(sheet, canvas);
        };
        const PrintRunResult result = runPrintJob(printer, job);
        EXPECT_EQ(result.outcome, PrintOutcome::Failed);
        EXPECT_EQ(result.error, QString::fromLatin1(c.reason));
        EXPECT_EQ(result.sheetsDrawn, c.drawn);
        EXPECT_FALSE(printer.ended);
        EXPECT_EQ(printer.aborted, c.aborted);
        EXPECT_FALSE(printer.isPrinting());
    }
}

TEST(PrintRunTest, ACancelAbandonsTheJobBetweenSheets)
{
    for (int cancelAt : {0, 2, 4}) {
        SCOPED_TRACE(cancelAt);
        RecordingPrinter printer;
        PrintJob job = colouredJob(4);
        // The run cancels at the first report where done reaches cancelAt. With 0, it cancels
        // before any sheet. With 4, it cancels at the final report after every sheet is drawn, and
        // the run still counts as Cancelled rather than Printed.
        job.progress = [cancelAt](int done, int count) {
            EXPECT_EQ(count, 4);
            return done < cancelAt;
        };
        const PrintRunResult result = runPrintJob(printer, job);
        EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
        EXPECT_TRUE(result.error.isEmpty());
        EXPECT_EQ(result.sheetsDrawn, cancelAt);
        EXPECT_FALSE(printer.ended);
        EXPECT_FALSE(printer.isPrinting());
        // Cancelled before the job began, nothing was there to abandon.
        EXPECT_EQ(printer.aborted, cancelAt > 0);
    }
}

// A PDF of a cancelled or failed run is never written: no file that looks
// like a finished report.
TEST(PrintRunTest, AnAbandonedPdfLeavesNoFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    // A single PDF printer is reused for all three runs, so the last check also shows it recovers
    // after two abandoned runs.
    PdfPrinter pdf(path, 300);
    PrintJob job = colouredJob(3);
    // Cancels after two of the three sheets.
    job.progress = [](int done, int) { return done < 2; };
    EXPECT_EQ(runPrintJob(pdf, job).outcome, PrintOutcome::Cancelled);
    EXPECT_FALSE(QFile::exists(path));

    job.drawSheet = [](int, QPainter&) { throw std::runtime_error("out of memory"); };
    // The hook is cleared so that the exception, not a leftover cancel, ends this run.
    job.progress = {};
    const PrintRunResult failed = runPrintJob(pdf, job);
    EXPECT_EQ(failed.outcome, PrintOutcome::Failed);
    EXPECT_EQ(failed.error, QStringLiteral("out of memory"));
    EXPECT_FALSE(QFile::exists(path));

    // Only a completed run leaves the file behind.
    EXPECT_EQ(runPrintJob(pdf, colouredJob(2)).outcome, PrintOutcome::Printed);
    EXPECT_TRUE(QFile::exists(path));
}

TEST(PrintRunTest, AJobWithoutSheetsPrintsNothing)
{
    RecordingPrinter printer;
    // Zero sheets is a failure with a message, not an empty print.
    const PrintRunResult result = runPrintJob(printer, colouredJob(0));
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(printer.sheets.empty());
}
