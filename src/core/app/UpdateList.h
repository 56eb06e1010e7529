// The update list: its first line is the newest version, the further lines up
// to the first empty one name the files of the update, relative to the list's
// folder on the server; the first file is the installer.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace talvero {

// Whether a name taken from the update list or from a download address may
// be used as the name of a file in the program's folders: not empty, not "."
// or "..", no separator ("/" or "\"), no drive or stream colon, no control
// character, at most 255 bytes.
bool isPlainFileName(QStringView name);

// Whether a file name ends in ".lst" (any case): such a download is a list.
bool isListFileName(QStringView name);

// The lines of a list up to its first empty line, the version line and at
// least one file. nullopt, with the reason, when there is no file, or when a
// file line is no plain file name or is itself a list (a list naming a list
// would start the downloads over without end).
std::optional<QStringList> updateListLines(const QStringList& lines, QString* error = nullptr);

} // namespace talvero
