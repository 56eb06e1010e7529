// A printer that report pages are drawn on: a job of sheets, started, carried
// from sheet to sheet and ended or abandoned, with the device's resolution,
// paper size and the place of its printable area on the sheet. The system's
// printers, PDF files and the tests' image pages all take this form.
#pragma once

#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

namespace talvero {

class Printer {
public:
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // False when there is no printer to print on; a job cannot start then.
    virtual bool isValid() const = 0;
    // Dots per inch, the same in both directions.
    virtual int resolution() const = 0;
    // The whole sheet in device pixels.
    virtual QSize paperSize() const = 0;
    // Left and top distance in device pixels from the sheet's edges to the
    // printable area, where the canvas has its origin.
    virtual QPoint physicalOffset() const = 0;

    // Starts a job on its first sheet. Fails when there is no printer, when a
    // job is running already or when the device refuses.
    [[nodiscard]] bool begin(const QString& title);
    // Starts the next sheet of the running job.
    [[nodiscard]] bool newPage();
    // Ends the job and hands it over (to the printer, into the file). The job
    // is over whether this succeeds or not.
    [[nodiscard]] bool end();
    // Abandons the running job; false when what was drawn could not be
    // withdrawn. The job is over either way; without a job there is nothing
    // to abandon.
    [[nodiscard]] bool abort();

    bool isPrinting() const { return mPrinting; }
    // The canvas of the running job; null without one. Its state (pen, font,
    // transformation) carries over from sheet to sheet.
    QPainter* canvas() { return mPrinting ? &mPainter : nullptr; }
    // Why the last call that failed failed.
    const QString& lastError() const { return mError; }

protected:
    Printer() = default;
    // For the destructors of the devices: a job still running is abandoned
    // while the device still exists.
    void abandonJob();

    // The device's side of the job. Each gets the canvas, which startJob
    // opens on the device and finishJob and abortJob leave closed; a failure
    // gives its reason in error.
    virtual bool startJob(const QString& title, QPainter& canvas, QString& error) = 0;
    virtual bool startPage(QPainter& canvas, QString& error) = 0;
    virtual bool finishJob(QPainter& canvas, QString& error) = 0;
    virtual bool abortJob(QPainter& canvas, QString& error) = 0;

private:
    bool fail(QString error);

    QPainter mPainter;
    bool mPrinting = false;
    QString mError;
};

} // namespace talvero
