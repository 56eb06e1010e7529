// Where the program keeps its files. Read-only resources (catalogue,
// pictures, pattern lists, default files) lie beside the executable; every
// file the program writes "beside the program" goes to a per-user folder,
// because a program is usually installed where its user cannot write. The
// documents folders hold the user's own data.
#pragma once

#include <QString>

namespace talvero {

// The folder of the executable.
QString resourceFolder();

// The per-user folder for the files the program writes (settings, PPT
// parameters, application mode, default borehole log, communication settings,
// temporary logs, conversion copies): the application's local data location,
// created when missing. Tests point it elsewhere through XDG_DATA_HOME.
QString userFolder();

// A file of the user folder. When it does not exist yet and the resources
// hold a default of that name, the default is copied there first, so that a
// fresh user starts from the installed defaults.
QString userFilePath(const QString& name);

// The user's documents folder and the program's folders under it.
QString documentsFolder();
QString dataFolder();        // .../TORVA/N-VOX/Data
QString boreholeLogFolder(); // .../TORVA/N-VOX/Borehole Log
QString manualsFolder();     // .../TORVA/N-VOX/Documents

// Joins a folder and a file name with one separator.
QString pathBeside(const QString& folder, const QString& name);

// Creates the folder and its parents when missing; false when it cannot.
[[nodiscard]] bool ensureFolder(const QString& folder);

// Whether a new file can be made in the folder: tried, not guessed from
// permission bits, so that a missing folder, a read-only medium and a
// folder of another user all count as not writable.
[[nodiscard]] bool canCreateFilesIn(const QString& folder);

} // namespace talvero
