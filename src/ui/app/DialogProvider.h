// How the windows run their modal dialogs. The program's provider shows them
// to the user; tests hand the windows a provider that answers by script. The
// main window owns the program's provider and gives it to the windows it
// makes, so no window reaches for a global hook.
#pragma once

class QDialog;

namespace talvero {

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // Runs a prepared modal dialog and returns its result code.
    virtual int exec(QDialog& dialog);
};

} // namespace talvero
