/*
 * Draws the job into an in-memory buffer through a QPdfWriter and writes the bytes to the path
 * only when the job finishes. startJob creates the writer that startPage relies on. finishJob and
 * abortJob each end the painter, drop the writer and empty the buffer, so another job can start
 * afterwards.
 */
#include "core/print/PdfPrinter.h"

#include "core/platform/AtomicSave.h"
#include "core/platform/Folders.h"

#include <QFileInfo>
#include <QPageLayout>

namespace talvero {

namespace {

QPageLayout a4Portrait()
{
    // No margins, so the whole sheet is drawable.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

PdfPrinter::PdfPrinter(QString path, int dotsPerInch) : mPath(std::move(path)), mResolution(dotsPerInch) {}

PdfPrinter::~PdfPrinter()
{
    abandonJob();
}

QSize PdfPrinter::paperSize() const
{
    return a4Portrait().fullRectPixels(mResolution).size();
}

bool PdfPrinter::startJob(const QString& title, QPainter& canvas, QString& error)
{
    // Checked before the first sheet is drawn, so that the user does not wait
    // for a whole report only to learn that it cannot be kept.
    const QFileInfo target(mPath);
    // An empty path, a folder in place of a file, or a folder that cannot take new files fails the
    // job before any drawing.
    if (mPath.isEmpty() || target.isDir() || !canCreateFilesIn(target.absolutePath())) {
        error = QStringLiteral("Cannot write %1: the folder does not exist or is not writable").arg(mPath);
        return false;
    }
    // Drops any bytes left from an earlier job.
    mBuffer.setData(QByteArray());
    if (!mBuffer.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Cannot start %1: %2").arg(mPath, mBuffer.errorString());
        return false;
    }
    mWriter = std::make_unique<QPdfWriter>(&mBuffer);
    mWriter->setTitle(title);
    mWriter->setResolution(mResolution);
    mWriter->setPageLayout(a4Portrait());
    // On failure the buffer is closed and the writer dropped, so nothing of the job stays open.
    if (!canvas.begin(mWriter.get())) {
        error = QStringLiteral("Cannot start %1").arg(mPath);
        mBuffer.close();
        mWriter.reset();
        return false;
    }
    return true;
}

bool PdfPrinter::startPage(QPainter&, QString& error)
{
    if (mWriter->newPage())
        return true;
    error = QStringLiteral("Cannot start a new page in %1").arg(mPath);
    return false;
}

bool PdfPrinter::finishJob(QPainter& canvas, QString& error)
{
    // The painter is ended first, then the writer is dropped, and only then is the buffer read, so
    // everything the two produce is in the bytes.
    const bool drawn = canvas.end();
    mWriter.reset();
    mBuffer.close();
    const QByteArray document = mBuffer.data();
    mBuffer.setData(QByteArray());
    // A failed or empty document is not saved, so any existing file at the path is left untouched.
    if (!drawn || document.isEmpty()) {
        error = QStringLiteral("Cannot write %1: the document could not be made").arg(mPath);
        return false;
    }
    return saveBytesAtomic(mPath, document, &error);
}

bool PdfPrinter::abortJob(QPainter& canvas, QString&)
{
    // The painter's result is ignored, and aborting always reports success.
    canvas.end();
    mWriter.reset();
    mBuffer.close();
    mBuffer.setData(QByteArray());
    return true;
}

} // namespace talvero
