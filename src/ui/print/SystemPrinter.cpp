/*
 * Adapts a Qt QPrinter at high resolution to the reports' Printer interface. Each job step maps to
 * a QPainter or QPrinter call on the same device, and every failure fills error with a message
 * that names the printer.
 */
#include "ui/print/SystemPrinter.h"

#include <QPrinterInfo>

namespace talvero {

SystemPrinter::SystemPrinter() : mPrinter(QPrinter::HighResolution) {}

SystemPrinter::~SystemPrinter()
{
    abandonJob();
}

bool SystemPrinter::isValid() const
{
    // Without an installed printer Qt falls back on writing a PDF file; that
    // is no printer.
    return mPrinter.isValid() && mPrinter.outputFormat() == QPrinter::NativeFormat
           && !QPrinterInfo::printerInfo(mPrinter.printerName()).isNull();
}

int SystemPrinter::resolution() const
{
    return mPrinter.resolution();
}

QSize SystemPrinter::paperSize() const
{
    return mPrinter.paperRect(QPrinter::DevicePixel).toRect().size();
}

QPoint SystemPrinter::physicalOffset() const
{
    // Gives where the printable area starts on the sheet, in device pixels. For example, a page
    // rectangle at (50, 60) on paper at (0, 0) gives (50, 60).
    return (mPrinter.pageRect(QPrinter::DevicePixel).topLeft()
            - mPrinter.paperRect(QPrinter::DevicePixel).topLeft())
        .toPoint();
}

bool SystemPrinter::startJob(const QString& title, QPainter& canvas, QString& error)
{
    mPrinter.setDocName(title);
    if (canvas.begin(&mPrinter))
        return true;
    error = QStringLiteral("The printer %1 cannot start the job.").arg(mPrinter.printerName());
    return false;
}

bool SystemPrinter::startPage(QPainter&, QString& error)
{
    if (mPrinter.newPage())
        return true;
    error = QStringLiteral("The printer %1 cannot start a new page.").arg(mPrinter.printerName());
    return false;
}

bool SystemPrinter::finishJob(QPainter& canvas, QString& error)
{
    // Fails when the painter cannot close or when the printer ended in its error state.
    if (canvas.end() && mPrinter.printerState() != QPrinter::Error)
        return true;
    error = QStringLiteral("The job could not be handed to the printer %1.").arg(mPrinter.printerName());
    return false;
}

bool SystemPrinter::abortJob(QPainter& canvas, QString& error)
{
    // The abort is requested first, and the canvas is ended either way.
    const bool withdrawn = mPrinter.abort();
    canvas.end();
    if (withdrawn)
        return true;
    // The printing system takes the job when the canvas closes; what was
    // drawn until now may come out of the printer.
    error = QStringLiteral(
                "The job could not be withdrawn from the printer %1; the sheets drawn so far may be printed.")
                .arg(mPrinter.printerName());
    return false;
}

} // namespace talvero
