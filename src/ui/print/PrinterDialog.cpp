#include "ui/print/PrinterDialog.h"

#include "ui/print/SystemPrinter.h"
#include "ui/widgets/DialogProvider.h"

#include <QPrintDialog>

namespace talvero {

bool setUpPrinter(DialogProvider& dialogs, QWidget* parent, SystemPrinter& printer)
{
    QPrintDialog dialog(&printer.device(), parent);
    // A report job always holds every page of every pile, so there is no
    // page range to choose. Printing into a file is left out: Qt's file
    // output does not report a failed write.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    return dialogs.exec(dialog) == QDialog::Accepted;
}

} // namespace talvero
