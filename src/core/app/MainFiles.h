// The files of the user folder that the main window reads at start and
// writes at close: the settings file, the PPT parameter file, the default
// borehole log and the application-mode file.
#pragma once

#include <QList>
#include <QString>

struct TNVOXSetup;
class TPIn_Histogram;

namespace talvero {

// The record reset to its defaults, then filled from the settings file and
// the PPT parameter file where they exist. A settings file that
// cannot be read leaves the defaults; a PPT parameter file that cannot be
// read leaves what the record held.
void loadSettingsAtStart(TNVOXSetup& setup);

// The default borehole log from "536F696C" in the folder, when the file
// exists; a file that cannot be read leaves the log empty.
void loadDefaultBoreholeLog(TPIn_Histogram& soil);

// One file written at close, in the order of writing.
struct ClosingFile {
    QString name;
    bool written = false;
    QString error; // why it could not be written
};

// Writes the files of the close in their order and reports each one: the
// settings file, the PPT parameter file only when it does not exist yet (its
// constants are the user's to edit), the default borehole log and the
// application-mode file. Every
// file is attempted even when one before it failed, so a full disk costs as
// little as possible.
QList<ClosingFile> saveFilesAtClose(const TNVOXSetup& setup, TPIn_Histogram& soil);

} // namespace talvero
