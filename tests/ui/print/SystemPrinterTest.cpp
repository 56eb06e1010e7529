/*
 * Checks SystemPrinter against Qt's printing system. With no printer installed it reports none,
 * refuses to begin and writes no output file. setUpPrinter runs a print dialog on the printer's
 * own device and returns whether the user accepted it.
 */
#include "ui/print/SystemPrinter.h"
#include "ui/print/PrinterDialog.h"

#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

TEST(SystemPrinter, WithoutAnInstalledPrinterThereIsNone)
{
    // The checks below only hold on a machine with no printers.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    SystemPrinter printer;
    EXPECT_FALSE(printer.isValid());
    EXPECT_FALSE(printer.begin(QStringLiteral("Report")));
    EXPECT_EQ(printer.lastError(), QStringLiteral("No printer is installed."));
    EXPECT_FALSE(printer.isPrinting());
    EXPECT_EQ(printer.canvas(), nullptr);

    // Nor is the file Qt would write in a printer's place.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    // Naming an output file does not make the device valid, and begin then creates no file.
    printer.device().setOutputFileName(file);
    EXPECT_FALSE(printer.isValid());
    EXPECT_FALSE(printer.begin(QStringLiteral("Report")));
    EXPECT_FALSE(QFile::exists(file));
}

// The dialog works on the printer itself and tells whether the user
// confirmed it.
TEST(SystemPrinter, TheDialogSetsUpThePrinterItself)
{
    SystemPrinter printer;
    ScriptedDialogs dialogs;
    dialogs.then([&](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<QPrintDialog&>(dialog).printer(), &printer.device());
        dialog.reject();
    });
    // The first dialog is rejected and the second accepted, so the two calls return false then
    // true.
    dialogs.then([](QDialog& dialog) { dialog.accept(); });
    EXPECT_FALSE(setUpPrinter(dialogs, nullptr, printer));
    EXPECT_TRUE(setUpPrinter(dialogs, nullptr, printer));
    EXPECT_EQ(dialogs.shown(), 2);
}
