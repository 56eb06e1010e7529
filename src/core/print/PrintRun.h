// One print job of report sheets through the printer interface: the sheets
// are drawn one by one on the printer's canvas, each on its own sheet, with
// progress reported between them. A cancel or a failure abandons the job, so
// nothing half printed is handed over as printed; the caller learns which it
// was and why.
#pragma once

#include "core/print/Printer.h"

#include <QString>
#include <functional>

namespace talvero {

enum class PrintOutcome {
    Printed,   // every sheet drawn and the job handed over
    Cancelled, // the user stopped it; the job was abandoned
    Failed     // the printer or a drawing failed; the job was abandoned
};

struct PrintRunResult {
    PrintOutcome outcome = PrintOutcome::Failed;
    // Why the run failed; empty otherwise.
    QString error;
    // Sheets drawn before the run ended.
    int sheetsDrawn = 0;
};

struct PrintJob {
    QString title;
    int sheetCount = 0;
    // Draws sheet i (from 0) on the canvas; the job starts each sheet
    // before. A drawer that cannot draw its sheet throws, and the run fails
    // with the exception's text.
    std::function<void(int sheet, QPainter& canvas)> drawSheet;
    // Told how many sheets are drawn out of how many, before each sheet and
    // once after the last; returns false to cancel the run. May run the
    // event loop, so that a cancel button can be pressed.
    std::function<bool(int done, int count)> progress;
};

// Runs the job on the printer: begin, the sheets, end. A job of no sheets
// prints nothing and fails.
[[nodiscard]] PrintRunResult runPrintJob(Printer& printer, const PrintJob& job);

} // namespace talvero
