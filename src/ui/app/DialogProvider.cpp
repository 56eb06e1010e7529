/*
 * Runs modal dialogs for the windows. The open-file chooser is built here and then run through
 * exec rather than by the dialog itself, so a provider that replaces exec also answers file
 * choices. qtFileFilter turns the catalogue's pipe-separated filter text into the ";;"-joined
 * string that QFileDialog takes.
 */
#include "ui/app/DialogProvider.h"

#include <QDialog>
#include <QFileDialog>

namespace talvero {

int DialogProvider::exec(QDialog& dialog)
{
    return dialog.exec();
}

QString DialogProvider::openFileName(QWidget* parent, const OpenFileRequest& request)
{
    // The filter is converted before the dialog is built; an empty result leaves the chooser with
    // no name filters.
    QFileDialog dialog(parent, request.title, request.folder, qtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user pick only one file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A cancelled dialog, or an accepted one with nothing selected, gives an empty string, which
    // callers read as no choice.
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString qtFileFilter(const QString& catalogueFilter)
{
    const QStringList parts = catalogueFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs; an odd trailing description with no pattern part is dropped,
    // because i + 1 must still be in range.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << p.trimmed();
        // A pair whose pattern part is empty or only separators gives no filter at all.
        if (patterns.isEmpty())
            continue;
        // For "Text|*.txt;*.csv" the patterns are "*.txt" and "*.csv", the list is "(*.txt
        // *.csv)", and the filter becomes "Text (*.txt *.csv)"; "PDF (*.pdf)|*.pdf" stays "PDF
        // (*.pdf)".
        const QString list = QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
        // The descriptions already end in their patterns.
        filters << (description.endsWith(list) ? description : description + QLatin1Char(' ') + list);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace talvero
