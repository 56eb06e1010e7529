// Where the program keeps its files: beside the executable and under the
// user's documents folder.
#pragma once

#include <QString>

namespace talvero {

// The folder of the executable; tests may point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& folder);

// The user's documents folder and the program's folders under it.
QString documentsFolder();
QString dataFolder();        // .../TORVA/N-VOX/Data
QString boreholeLogFolder(); // .../TORVA/N-VOX/Borehole Log
QString manualsFolder();     // .../TORVA/N-VOX/Documents

// Joins a folder and a file name with one separator.
QString pathBeside(const QString& folder, const QString& name);

// Creates the folder and its parents when missing; false when it cannot.
bool ensureFolder(const QString& folder);

} // namespace talvero
