// The system's printers (CUPS) as a printer for the reports: the default
// printer at its own resolution, or the one the user picks in the printer
// dialog. Without an installed printer it reports that there is none.
#pragma once

#include "core/print/Printer.h"

#include <QPrinter>

namespace talvero {

class SystemPrinter : public Printer {
public:
    SystemPrinter();
    ~SystemPrinter() override;

    bool isValid() const override;
    int resolution() const override;
    QSize paperSize() const override;
    QPoint physicalOffset() const override;

    // The device itself, for the printer dialog to set up.
    QPrinter& device() { return mPrinter; }

protected:
    bool startJob(const QString& title, QPainter& canvas, QString& error) override;
    bool startPage(QPainter& canvas, QString& error) override;
    bool finishJob(QPainter& canvas, QString& error) override;
    bool abortJob(QPainter& canvas, QString& error) override;

private:
    QPrinter mPrinter;
};

} // namespace talvero
