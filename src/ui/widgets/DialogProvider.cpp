/*
 * Default dialog provider: each chooser builds its Qt dialog on the stack, runs it through the
 * virtual exec, and turns a rejected dialog into an empty result. Every chooser goes through exec
 * rather than calling QDialog::exec itself, so a subclass that overrides exec alone can answer all
 * of them. qtFileFilter turns the catalogue's "|"-separated filter into Qt's ";;" form for every
 * chooser. prepare applies the shared FileDialogSettings for the open-many and save choosers.
 */
#include "ui/widgets/DialogProvider.h"

#include "core/platform/FileDialogSettings.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QRegularExpression>

namespace talvero {

namespace {

// Optional settings are applied only when non-empty, so an empty filter, suffix or file name
// leaves Qt's own default.
void prepare(QFileDialog& dialog, const FileDialogSettings& settings)
{
    dialog.setWindowTitle(settings.title);
    dialog.setDirectory(settings.folder);
    const QString filter = qtFileFilter(settings.filter);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!settings.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(settings.defaultSuffix);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
}

} // namespace

int DialogProvider::exec(QDialog& dialog)
{
    return dialog.exec();
}

QString DialogProvider::openFileName(QWidget* parent, const OpenFileRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, qtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Unlike prepare, the suffix is set even when empty.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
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
    // The overwrite prompt is turned off exactly when the settings do not ask for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    if (exec(dialog) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

std::optional<QColor> DialogProvider::chooseColour(QWidget* parent, const QColor& initial)
{
    QColorDialog dialog(initial, parent);
    if (exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

QString qtFileFilter(const QString& catalogueFilter)
{
    // A description that shows its patterns in its own way ("(*.pilx;*.pil)")
    // gives way to the list Qt reads.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Example: "PDF File (*.pdf) |*.pdf;|All File (*.*) |*.*;" splits into four parts. Pair 0/1
    // trims to "PDF File (*.pdf)", loses its shown patterns and becomes "PDF File (*.pdf)" again
    // from the list; pair 2/3 likewise. The result is "PDF File (*.pdf);;All File (*.*)".
    const QStringList parts = catalogueFilter.split(QLatin1Char('|'));
    QStringList filters;
    // The i + 1 bound drops a trailing description that has no pattern part.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << p.trimmed();
        // A pair whose pattern part is empty or holds only separators adds no filter.
        if (patterns.isEmpty())
            continue;
        description.remove(shownPatterns);
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace talvero
