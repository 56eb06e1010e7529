// A printer for tests that keeps every sheet as an image: A4 portrait at a
// chosen resolution, with the printable area at chosen offsets from the
// sheet's edges (the same offsets right and bottom), white where nothing was
// drawn. It can be told that no printer is installed and to fail on reaching
// a given sheet.
#pragma once

#include "core/print/Printer.h"

#include <QImage>
#include <QString>
#include <vector>

class RecordingPrinter : public talvero::Printer {
public:
    explicit RecordingPrinter(int dotsPerInch = 96, QPoint offset = {})
        : mResolution(dotsPerInch), mOffset(offset)
    {}
    ~RecordingPrinter() override { abandonJob(); }

    // Without a printer installed no job starts.
    void setInstalled(bool installed) { mInstalled = installed; }
    // Every later job fails on reaching this sheet (1: begin fails, n: the
    // newPage that starts sheet n fails) with this text; 0 fails none.
    void failAtPage(int page, QString error)
    {
        mFailingPage = page;
        mFailure = std::move(error);
    }

    bool isValid() const override { return mInstalled; }
    int resolution() const override { return mResolution; }
    // 210 x 297 mm to the nearest pixel: 794 x 1123 at 96 dpi.
    QSize paperSize() const override
    {
        return {qRound(210 / 25.4 * mResolution), qRound(297 / 25.4 * mResolution)};
    }
    QPoint physicalOffset() const override { return mOffset; }

    // The last job: its title, its finished sheets in order (a sheet the job
    // was abandoned on is left out), and how it ended.
    QString title;
    std::vector<QImage> sheets;
    bool ended = false;
    bool aborted = false;

protected:
    bool startJob(const QString& jobTitle, QPainter& canvas, QString& error) override
    {
        title = jobTitle;
        sheets.clear();
        ended = false;
        aborted = false;
        if (mFailingPage == 1) {
            error = mFailure;
            return false;
        }
        const QSize paper = paperSize();
        mArea =
            QImage(paper.width() - 2 * mOffset.x(), paper.height() - 2 * mOffset.y(), QImage::Format_RGB32);
        const int dotsPerMetre = qRound(mResolution / 0.0254);
        mArea.setDotsPerMeterX(dotsPerMetre);
        mArea.setDotsPerMeterY(dotsPerMetre);
        mArea.fill(Qt::white);
        return canvas.begin(&mArea);
    }

    bool startPage(QPainter& canvas, QString& error) override
    {
        keepSheet();
        if (mFailingPage == static_cast<int>(sheets.size()) + 1) {
            error = mFailure;
            return false;
        }
        // The sheet is cleared under the canvas, whose state carries over.
        canvas.save();
        canvas.resetTransform();
        canvas.setClipping(false);
        canvas.setCompositionMode(QPainter::CompositionMode_Source);
        canvas.fillRect(mArea.rect(), Qt::white);
        canvas.restore();
        return true;
    }

    bool finishJob(QPainter& canvas, QString&) override
    {
        canvas.end();
        keepSheet();
        ended = true;
        return true;
    }

    bool abortJob(QPainter& canvas, QString&) override
    {
        canvas.end();
        aborted = true;
        return true;
    }

private:
    void keepSheet()
    {
        QImage sheet(paperSize(), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter onSheet(&sheet);
        onSheet.drawImage(mOffset, mArea);
        onSheet.end();
        sheets.push_back(sheet);
    }

    int mResolution;
    QPoint mOffset;
    bool mInstalled = true;
    int mFailingPage = 0;
    QString mFailure;
    QImage mArea;
};
