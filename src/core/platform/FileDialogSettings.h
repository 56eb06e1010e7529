// What a window keeps of one of its file dialogs between uses: title, filter,
// start folder and options. The dialog itself is made when it runs, through
// the window's dialog provider.
#pragma once

#include <QString>

namespace talvero {

struct FileDialogSettings {
    QString title;
    // As the catalogue holds it: "name|patterns|name|patterns..."; each
    // patterns entry is a ";"-separated list.
    QString filter;
    QString folder;
    QString defaultSuffix; // without the dot
    QString fileName;      // a save dialog's proposed name, in the folder
    bool save = false;
    bool confirmOverwrite = false;
    bool multiSelect = false;
};

} // namespace talvero
