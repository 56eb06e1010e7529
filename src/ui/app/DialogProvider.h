// How the windows run their modal dialogs. The program's provider shows them
// to the user; tests hand the windows a provider that answers by script. The
// main window owns the program's provider and gives it to the windows it
// makes, so no window reaches for a global hook.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace talvero {

struct FileDialogSettings;

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // Runs a prepared modal dialog and returns its result code.
    virtual int exec(QDialog& dialog);
    // Runs a file chooser to open files: the chosen files (at most one unless
    // the settings ask for several), none when the user cancelled.
    virtual QStringList openFileNames(QWidget* parent, const FileDialogSettings& settings);
    // Runs a file chooser to save a file: the chosen name, empty when the
    // user cancelled.
    virtual QString saveFileName(QWidget* parent, const FileDialogSettings& settings);
};

// A filter as the catalogue holds it ("name|patterns|name|patterns", each
// patterns entry ";"-separated) as the name filters of a Qt file dialog:
// "name (pattern pattern)".
QStringList fileDialogNameFilters(const QString& filter);

} // namespace talvero
