/*
 * Keeps the job state that the devices share. begin, newPage, end and abort check mPrinting, call
 * the device's hook with the one painter, and record a failed hook's reason through fail. Because
 * fail returns false, "hook || fail(error)" both reports and stores the failure.
 */
#include "core/print/Printer.h"

namespace talvero {

Printer::~Printer() = default;

bool Printer::fail(QString error)
{
    mError = std::move(error);
    return false;
}

bool Printer::begin(const QString& title)
{
    if (mPrinting)
        return fail(QStringLiteral("A print job is running already."));
    if (!isValid())
        return fail(QStringLiteral("No printer is installed."));
    QString error;
    if (!startJob(title, mPainter, error)) {
        // A device that opened the canvas and then failed leaves it open; closing it lets the next
        // begin open it again.
        if (mPainter.isActive())
            mPainter.end();
        return fail(error);
    }
    mPrinting = true;
    return true;
}

bool Printer::newPage()
{
    if (!mPrinting)
        return fail(QStringLiteral("No print job is running."));
    QString error;
    return startPage(mPainter, error) || fail(error);
}

bool Printer::end()
{
    if (!mPrinting)
        return fail(QStringLiteral("No print job is running."));
    // The flag is cleared before the device finishes, so a failed end still leaves no job running.
    mPrinting = false;
    QString error;
    const bool finished = finishJob(mPainter, error);
    if (mPainter.isActive())
        mPainter.end();
    return finished || fail(error);
}

bool Printer::abort()
{
    // With no job there is nothing to withdraw, and lastError keeps its earlier text.
    if (!mPrinting)
        return true;
    mPrinting = false;
    QString error;
    const bool withdrawn = abortJob(mPainter, error);
    if (mPainter.isActive())
        mPainter.end();
    return withdrawn || fail(error);
}

void Printer::abandonJob()
{
    // Nobody is left to hear of a job that could not be withdrawn.
    static_cast<void>(abort());
}

} // namespace talvero
