#include "ui/app/DialogProvider.h"

#include "core/platform/FileDialogSettings.h"

#include <QDialog>
#include <QFileDialog>

namespace talvero {

namespace {

void prepare(QFileDialog& dialog, const FileDialogSettings& settings)
{
    dialog.setWindowTitle(settings.title);
    dialog.setDirectory(settings.folder);
    const QStringList filters = fileDialogNameFilters(settings.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!settings.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(settings.defaultSuffix);
}

} // namespace

int DialogProvider::exec(QDialog& dialog)
{
    return dialog.exec();
}

QStringList DialogProvider::openFileNames(QWidget* parent, const FileDialogSettings& settings)
{
    QFileDialog dialog(parent);
    prepare(dialog, settings);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (exec(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString DialogProvider::saveFileName(QWidget* parent, const FileDialogSettings& settings)
{
    QFileDialog dialog(parent);
    prepare(dialog, settings);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    if (exec(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QStringList fileDialogNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        // The name shows its patterns already; Qt reads them from the
        // brackets, separated by blanks.
        const qsizetype bracket = name.indexOf(QLatin1Char('('));
        if (bracket >= 0)
            name = name.left(bracket).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        patterns.removeAll(QString());
        if (!patterns.isEmpty())
            filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

} // namespace talvero
