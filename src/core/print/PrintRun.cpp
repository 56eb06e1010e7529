/*
 * Drives one job through the Printer interface. runPrintJob checks the job, asks progress before
 * each sheet and once after the last, and opens a new sheet before every sheet but the first. Any
 * cancel or failure after begin goes through abandon, so the printer ends either with the whole
 * job handed over or with no job running.
 */
#include "core/print/PrintRun.h"

#include <exception>

namespace talvero {

namespace {

// Abandons the job after a failure; the reason names both when the printer
// could not withdraw what was sent.
PrintRunResult abandon(Printer& printer, PrintOutcome outcome, QString error, int drawn)
{
    // The printer's own error is merged into the reason. For example, a drawing error "x" plus a
    // withdrawal error "y" gives "x\ny"; a cancel, which has no error of its own, reports only the
    // printer's.
    if (!printer.abort())
        error = error.isEmpty() ? printer.lastError() : error + QLatin1Char('\n') + printer.lastError();
    return {outcome, std::move(error), drawn};
}

} // namespace

PrintRunResult runPrintJob(Printer& printer, const PrintJob& job)
{
    if (job.sheetCount <= 0 || !job.drawSheet)
        return {PrintOutcome::Failed, QStringLiteral("There is nothing to print."), 0};
    const auto goOn = [&job](int done) { return !job.progress || job.progress(done, job.sheetCount); };
    // This is asked before begin, so a cancel here has opened no job and leaves nothing to
    // abandon.
    if (!goOn(0))
        return {PrintOutcome::Cancelled, {}, 0};
    if (!printer.begin(job.title))
        return {PrintOutcome::Failed, printer.lastError(), 0};
    int drawn = 0;
    for (; drawn < job.sheetCount; ++drawn) {
        if (drawn > 0 && !goOn(drawn))
            return abandon(printer, PrintOutcome::Cancelled, {}, drawn);
        if (drawn > 0 && !printer.newPage())
            return abandon(printer, PrintOutcome::Failed, printer.lastError(), drawn);
        QPainter* canvas = printer.canvas();
        if (canvas == nullptr || !canvas->isActive())
            return abandon(printer, PrintOutcome::Failed, QStringLiteral("The printer's canvas is closed."),
                           drawn);
        // Each sheet starts from the canvas as the job opened it.
        canvas->save();
        try {
            job.drawSheet(drawn, *canvas);
            canvas->restore();
        } catch (const std::exception& e) {
            canvas->restore();
            return abandon(printer, PrintOutcome::Failed, QString::fromLocal8Bit(e.what()), drawn);
        }
    }
    if (!goOn(drawn))
        return abandon(printer, PrintOutcome::Cancelled, {}, drawn);
    // There is no abandon here, because end has already closed the job whether it succeeded or
    // not.
    if (!printer.end())
        return {PrintOutcome::Failed, printer.lastError(), drawn};
    return {PrintOutcome::Printed, {}, drawn};
}

} // namespace talvero
