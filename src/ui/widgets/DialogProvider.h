// How the windows run their modal dialogs. The program's provider shows them
// to the user; tests hand the windows a provider that answers by script. The
// main window owns the program's provider and gives it to the windows it
// makes, so no window reaches for a global hook.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

namespace talvero {

struct FileDialogSettings;

// What an open-file dialog offers.
struct OpenFileRequest {
    QString title;
    QString folder;        // where it starts
    QString filter;        // in the form of the catalogue: "PDF File (*.pdf) |*.pdf;|All File (*.*) |*.*;"
    QString defaultSuffix; // added to a typed name without one, such as "pdf"
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // Runs a prepared modal dialog and returns its result code.
    virtual int exec(QDialog& dialog);
    // Lets the user pick an existing file; empty when the dialog was cancelled.
    virtual QString openFileName(QWidget* parent, const OpenFileRequest& request);
    // The file choosers a window keeps the settings of: to open files (at
    // most one unless the settings ask for several; none when cancelled), and
    // to save one (empty when cancelled).
    virtual QStringList openFileNames(QWidget* parent, const FileDialogSettings& settings);
    virtual QString saveFileName(QWidget* parent, const FileDialogSettings& settings);
    // Lets the user pick a colour, starting at the given one; none when the
    // dialog was cancelled.
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial);
};

// A filter in the catalogue's form (description and patterns alternating,
// separated by "|", patterns separated by ";") in the form of Qt's file
// dialogs: "PDF File (*.pdf);;All File (*.*)".
QString qtFileFilter(const QString& catalogueFilter);

} // namespace talvero
