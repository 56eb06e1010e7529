// A printer that writes the job into a PDF file: A4 portrait sheets at a
// chosen resolution, the whole sheet printable. The file is saved when the
// job ends, atomically, so an abandoned or failed job leaves no file behind
// and an older file of that name as it was.
#pragma once

#include "core/print/Printer.h"

#include <QBuffer>
#include <QPdfWriter>
#include <memory>

namespace talvero {

class PdfPrinter : public Printer {
public:
    PdfPrinter(QString path, int dotsPerInch);
    ~PdfPrinter() override;

    bool isValid() const override { return true; }
    int resolution() const override { return mResolution; }
    QSize paperSize() const override;
    QPoint physicalOffset() const override { return {}; }

    const QString& path() const { return mPath; }

protected:
    bool startJob(const QString& title, QPainter& canvas, QString& error) override;
    bool startPage(QPainter& canvas, QString& error) override;
    bool finishJob(QPainter& canvas, QString& error) override;
    bool abortJob(QPainter& canvas, QString& error) override;

private:
    QString mPath;
    int mResolution;
    // The document of the running job, kept in memory until it is saved.
    QBuffer mBuffer;
    std::unique_ptr<QPdfWriter> mWriter;
};

} // namespace talvero
